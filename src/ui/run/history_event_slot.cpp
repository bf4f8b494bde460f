/*
 * Holds the state of one history card (story, chips, choice buttons and result) as properties for
 * a layout to draw. set_committed restores a whole card from a record like the one face_record
 * gives, while the two setup record methods start a live card with its text unrevealed, to be
 * typed, popped and answered through the setters. A live card must be on screen before wrap_body
 * can break its lines and lock its height, and wait_for_height_lock lets a caller hold back until
 * then. Most changes are announced through face_changed for content and reveal_changed for
 * progress.
 */
#include "history_event_slot.h"

#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

#include "choice_button.h"
#include "history_log_model.h"
#include "history_panel.h"
#include "history_slot.h"
#include "kit/json_variant.h"
#include "kit/text_measure.h"
#include "kit/ui_fonts.h"
#include "kit/ui_typography.h"
#include "run_sequence.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "state/game_state.h"
#include "event/choice_hint_formatter.h"
#include "ui_rules/kit/bbcode_text.h"
#include "ui_rules/run/history_slot_rules.h"
#include "ui_rules/run/run_log_rules.h"

namespace xianlu {

namespace {

// Null when there is no AppContext, so callers must cope without a game state.
const GameState* live_state() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().game_state() : nullptr;
}

int visible_count(const QString& markup) {
  return static_cast<int>(BBCodeText::visible_length(markup.toStdString()));
}

// face_record writes these keys and set_committed reads them back. Sharing the constants keeps the
// two in step: a key renamed in one place only would lose its value on restoring.
const QString K_YEAR = QStringLiteral("year");
const QString K_BODY = QStringLiteral("body");
const QString K_BODY_SIZE = QStringLiteral("body_size");
const QString K_PLAIN = QStringLiteral("plain");
const QString K_YEAR_SIZE = QStringLiteral("year_size");
const QString K_CHIPS = QStringLiteral("chips");
const QString K_TOP = QStringLiteral("top_spacer");
const QString K_RESULT = QStringLiteral("result");
const QString K_RESULT_TEXT = QStringLiteral("result_text");
const QString K_RESULT_TONE = QStringLiteral("result_tone");
const QString K_RESULT_CHIPS = QStringLiteral("result_chips");

}  // namespace

HistoryEventSlot::HistoryEventSlot(QObject* parent) : QObject(parent) {}

HistoryEventSlot::HistoryEventSlot(HistoryPanel* panel) : QObject(panel), _panel(panel) {}

void HistoryEventSlot::set_opacity(double opacity) {
  if (_opacity == opacity) return;
  _opacity = opacity;
  Q_EMIT opacity_changed();
}

void HistoryEventSlot::set_on_screen(bool on_screen) {
  if (_on_screen == on_screen) return;
  _on_screen = on_screen;
  Q_EMIT on_screen_changed();
  // A card set up off screen could not be measured, since wrap_body refuses to run there. Coming
  // on screen makes up for it one turn later.
  if (_on_screen && _measure_pending) after_frames(1, [this] { wrap_body(); });
}

void HistoryEventSlot::set_width(double width) {
  if (_width == width) return;
  const double old = _width;
  _width = width;
  Q_EMIT width_changed();
  // The old width goes along because 0 marks the first layout, which is handled differently from a
  // later resize.
  width_changed_from(old);
}

// An empty record clears the slot: it is no longer shown, its texts are empty, the sizes fall back
// to 26 and 21, and the top spacer stays.
void HistoryEventSlot::set_committed(const QVariantMap& record) {
  _committed = record;
  _shown = !record.isEmpty();
  _year_text = record.value(K_YEAR).toString();
  _display_text = record.value(K_BODY).toString();
  _unwrapped_text = record.value(K_PLAIN).toString();
  _body_size = record.value(K_BODY_SIZE, 26).toInt();
  _year_size = record.value(K_YEAR_SIZE, 21).toInt();
  // -1 means no limit, the whole text; from 0 up it is the number of characters revealed so far.
  _body_revealed = -1;
  _chip_pills = record.value(K_CHIPS).toList();
  _chips_state = HistoryLogModel::Shown;
  _chip_pops.clear();
  _divider_shown = false;
  _options.clear();
  // The old buttons leave the list now but are deleted only after options_changed, so the layout
  // can let go of them first.
  const QList<ChoiceButton*> old_buttons = std::exchange(_buttons, {});
  _choices_shown = false;
  _top_spacer_shown = record.value(K_TOP, true).toBool();
  _collapse_shown = false;
  _collapse_height = 0.0;
  _result_shown = record.value(K_RESULT).toBool();
  _result_opacity = 1.0;
  _result_text = record.value(K_RESULT_TEXT).toString();
  _result_tone = record.value(K_RESULT_TONE).value<QColor>();
  _result_chips = record.value(K_RESULT_CHIPS).toList();
  _result_revealed = -1;
  _result_state = HistoryLogModel::Shown;
  _result_pops.clear();
  // A restored card counts as measured, so wait_for_height_lock calls back at once.
  _height_locked = true;
  Q_EMIT options_changed();
  for (ChoiceButton* b : old_buttons) b->deleteLater();
  Q_EMIT face_changed();
  Q_EMIT reveal_changed();
  Q_EMIT collapse_height_changed();
  Q_EMIT result_opacity_changed();
}

// Both forms of the story are kept: the wrapped body can be drawn as it is, and the plain text is
// what a new width is wrapped from. Reveal counts and pops are left out, because a restored card
// is shown whole.
QVariantMap HistoryEventSlot::face_record() const {
  return QVariantMap{{K_YEAR, _year_text},
                     {K_BODY, _display_text},
                     {K_BODY_SIZE, _body_size},
                     {K_PLAIN, _unwrapped_text},
                     {K_YEAR_SIZE, _year_size},
                     {K_CHIPS, _chip_pills},
                     {K_TOP, _top_spacer_shown},
                     {K_RESULT, _result_shown},
                     {K_RESULT_TEXT, _result_text},
                     {K_RESULT_TONE, _result_tone},
                     {K_RESULT_CHIPS, _result_chips}};
}

void HistoryEventSlot::setup_event(const QVariant& event, int display_age) {
  setup_event_record(to_json(event), display_age);
}
void HistoryEventSlot::setup_ending(const QVariant& ending, int display_age) {
  setup_ending_record(to_json(ending), display_age);
}

// Resets what event and ending cards share and emits nothing. The caller sends the signals once
// its own texts are set, so no listener sees a half-filled card.
void HistoryEventSlot::begin_setup() {
  _shown = true;
  _span_years = 0;
  _chip_pills.clear();
  // Popping with an empty pop list keeps the pills back until pop_preview_chip or the Shown state
  // brings them out.
  _chips_state = HistoryLogModel::Popping;
  _chip_pops.clear();
  _divider_shown = false;
  _divider_opacity = 0.0;
  _choices_shown = true;
  _top_spacer_shown = true;
  _collapse_shown = false;
  _collapse_height = 0.0;
  _result_shown = false;
  _result_text.clear();
  _result_chips.clear();
}

void HistoryEventSlot::setup_event_record(const Json& event, int display_age) {
  begin_setup();
  _story_text = QString::fromStdString(json::get_string(event, "description_template"));
  _whisper_note = QString::fromStdString(json::get_string(event, "_v19_note"));
  _display_age = display_age;
  // Reads the story, the note and the age, so those three must be set first.
  build_year_and_body();
  _silent = RunLogRules::is_silent_card(event);
  if (const Json* chips = json::find(event, "preview_chips"); chips && chips->is_array())
    for (const Json& chip : *chips)
      if (QVariantMap pill = HistoryLogModel::pill_of(chip); !pill.isEmpty()) _chip_pills.push_back(pill);
  Json options = json::array_ref(event, "choices");
  // A silent card ignores its own choices and gets a single button to go on. A label that is
  // missing or empty becomes 继续, so the button always has a text.
  if (_silent) {
    const std::string label = json::get_string(event, "continue_button_text", "继续");
    options = Json::array({Json{{"text", label.empty() ? std::string("继续") : label}}});
  }
  // These two flags tell wrap_body that its next run is the first measurement, which resets the
  // reveal and locks the height.
  _height_locked = false;
  _measure_pending = true;
  Q_EMIT face_changed();
  Q_EMIT reveal_changed();
  build_buttons(options, event);
  // build_buttons leaves a live card's buttons unseen. The silent card's one button is visible
  // from the start, though it still takes no presses until the choices are enabled.
  if (_silent && !_buttons.isEmpty()) _buttons.front()->set_opacity(1.0);
  Q_EMIT setup_done();
  // Off screen nothing is queued; the pending flag stays and set_on_screen picks it up.
  if (on_screen()) after_frames(1, [this] { wrap_body(); });
}

void HistoryEventSlot::setup_ending_record(const Json& ending, int display_age, bool with_choice) {
  begin_setup();
  _story_text = QString::fromStdString(RunLogRules::ending_story_text(ending));
  _whisper_note.clear();
  _display_age = display_age;
  _silent = false;
  build_year_and_body();
  _height_locked = false;
  _measure_pending = true;
  Q_EMIT face_changed();
  Q_EMIT reveal_changed();
  // Without a choice the empty array still goes through build_buttons, which then clears the
  // buttons of the card before and makes no new ones.
  build_buttons(with_choice ? Json::array({Json{{"text", "查看结局"}}}) : Json::array(), Json::object());
  Q_EMIT setup_done();
  if (on_screen()) after_frames(1, [this] { wrap_body(); });
}

void HistoryEventSlot::build_year_label() {
  // The second age is passed only for a span: age 12 with a span of 3 gives year_line(12, 15), and
  // without a span year_line(12, 0).
  _year_text = QString::fromStdString(
      RunLogRules::year_line(_display_age, _span_years > 0 ? _display_age + _span_years : 0));
  Q_EMIT face_changed();
}

void HistoryEventSlot::build_year_and_body() {
  _year_text = QString::fromStdString(
      RunLogRules::year_line(_display_age, _span_years > 0 ? _display_age + _span_years : 0));
  _display_text = QString::fromStdString(
      HistorySlotRules::decorate_for_ground(_story_text.toStdString(), live_state(), HistorySlot::on_paper()) +
      RunLogRules::whisper_note_markup(_whisper_note.toStdString(), UiTypography::scaled(UiTypography::SECONDARY)));
  // Wrapping always starts from this copy. Wrapping _display_text again would keep the breaks made
  // for an earlier width.
  _unwrapped_text = _display_text;
  _body_size = UiTypography::scaled(UiTypography::READING_BODY);
  _year_size = UiTypography::scaled(21);
  // Starts the typing over, so a caller that rebuilds a card already revealed must put its count
  // back, as refresh_font_scale does.
  _body_revealed = 0;
}

void HistoryEventSlot::build_buttons(const Json& options, const Json& event) {
  const QList<ChoiceButton*> old_buttons = std::exchange(_buttons, {});
  QVariantList made;
  if (options.is_array() && !options.empty()) {
    _divider_shown = true;
    _divider_opacity = 0.0;
    const GameState* game = live_state();
    const Json character = game ? Json(game->get_character_with_live_stats()) : Json::object();
    for (const Json& raw : options) {
      // An option that is not an object is taken as its own label, so "go" is handled as {"text":
      // "go"}.
      const Json option = raw.is_object() ? raw : Json{{"text", json::loose_text(raw)}};
      const ChoiceHintFormatter::ChoiceParts parts =
          ChoiceHintFormatter::format_choice_parts(option, character, event);
      made.push_back(QVariantMap{{QStringLiteral("text"), QString::fromStdString(parts.text)},
                                 {QStringLiteral("hint"), QString::fromStdString(parts.hint)},
                                 {QStringLiteral("danger"), static_cast<int>(parts.danger_level)}});
      // Each button waits, unseen and closed to presses, for the choices to be revealed.
      auto* button = new ChoiceButton(this);
      button->setup(QString::fromStdString(parts.text), QString::fromStdString(parts.hint), true);
      button->set_danger_level(static_cast<int>(parts.danger_level));
      // On a slot that holds a committed record the buttons are visible at once; on a live card
      // they wait at 0.
      button->set_opacity(_committed.isEmpty() ? 0.0 : 1.0);
      button->set_accepting(false);
      // The index is captured by value and is the option's position, so choice_selected reports
      // the place in the list that was passed in. Skipping an option in this loop would shift the
      // later numbers.
      const int index = static_cast<int>(_buttons.size());
      connect(button, &ChoiceButton::pressed, this, [this, index] {
        if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("choice_confirm"));
        Q_EMIT choice_selected(index);
      });
      _buttons.push_back(button);
    }
  }
  _options = made;
  Q_EMIT face_changed();
  Q_EMIT divider_opacity_changed();
  Q_EMIT options_changed();
  // Gone once the layout's repeater has let go of the items made for them.
  for (ChoiceButton* b : old_buttons) b->deleteLater();
}

// Counted on the text as wrapped now, so ask again after a wrap: the breaks can change the number.
int HistoryEventSlot::get_reveal_char_count() const { return visible_count(_display_text); }

ChoiceButton* HistoryEventSlot::reveal_choice(int index) const {
  return index >= 0 && index < _buttons.size() ? _buttons[index] : nullptr;
}

// With 3 pills and 3 pops, a new pill gets a fourth pop at -1.0 lasting 0 seconds, so it is
// already over. With 3 pills and 2 pops it gets none and waits for the Shown state.
void HistoryEventSlot::add_preview_chip_record(const Json& chip) {
  const QVariantMap pill = HistoryLogModel::pill_of(chip);
  if (pill.isEmpty()) return;
  // A chip added once the card's pills are out stands at once; one added
  // while they pop in shows with the rest when the options are ready.
  if (_chips_state != HistoryLogModel::Shown && _chip_pops.size() >= _chip_pills.size())
    _chip_pops.push_back(HistoryLogModel::pop_of(-1.0, 0.0));
  _chip_pills.push_back(pill);
  Q_EMIT face_changed();
  Q_EMIT reveal_changed();
}

void HistoryEventSlot::set_body_revealed(int count) {
  if (_body_revealed == count) return;
  _body_revealed = count;
  Q_EMIT reveal_changed();
}

void HistoryEventSlot::pop_preview_chip(double at, double seconds) {
  // Pops pair with pills by position, so this is to be called once for each pill, in their order.
  _chip_pops.push_back(HistoryLogModel::pop_of(at, seconds));
  Q_EMIT reveal_changed();
}

void HistoryEventSlot::set_chips_state(int state) {
  _chips_state = state;
  // Once all pills are shown the single pops have no more use; left in place they would carry over
  // into a later popping.
  if (state == HistoryLogModel::Shown) _chip_pops.clear();
  Q_EMIT reveal_changed();
}

void HistoryEventSlot::set_result_revealed(int count) {
  if (_result_revealed == count) return;
  _result_revealed = count;
  Q_EMIT reveal_changed();
}

void HistoryEventSlot::pop_result_chip(double at, double seconds) {
  _result_pops.push_back(HistoryLogModel::pop_of(at, seconds));
  Q_EMIT reveal_changed();
}

void HistoryEventSlot::set_result_state(int state) {
  _result_state = state;
  // Shown also lifts the typing limit, so setting it ends a result still being typed and shows the
  // whole text.
  if (state == HistoryLogModel::Shown) {
    _result_pops.clear();
    _result_revealed = -1;
  }
  Q_EMIT reveal_changed();
}

void HistoryEventSlot::set_divider_opacity(double opacity) {
  _divider_opacity = opacity;
  Q_EMIT divider_opacity_changed();
}

void HistoryEventSlot::set_result_opacity(double opacity) {
  _result_opacity = opacity;
  Q_EMIT result_opacity_changed();
}

void HistoryEventSlot::set_collapse_height(double height) {
  _collapse_height = height;
  Q_EMIT collapse_height_changed();
}

int HistoryEventSlot::result_char_count() const { return visible_count(_result_text); }

// Counts turns of the event loop, not drawn frames. With 1 the callback runs on the next turn,
// with 0 inside this very call, so the caller must be ready for both. If the slot is deleted
// meanwhile, the callback is dropped.
void HistoryEventSlot::after_frames(int frames, std::function<void()> then) {
  if (frames <= 0) {
    then();
    return;
  }
  QPointer<HistoryEventSlot> self = this;
  QTimer::singleShot(0, this, [self, frames, then = std::move(then)]() mutable {
    if (self) self->after_frames(frames - 1, std::move(then));
  });
}

void HistoryEventSlot::width_changed_from(double old_width) {
  // Several width changes within one turn share one queued wrap, which uses the width current when
  // it runs.
  if (_rewrap_queued) return;
  if (_measure_pending && on_screen()) {
    after_frames(1, [this] { wrap_body(); });
    return;
  }
  if (!_committed.isEmpty()) {
    // A committed card is whole: its story wraps again for the new width at once.
    if (old_width > 0 && !_unwrapped_text.isEmpty()) wrap_body();
    return;
  }
  // An old width of 0 is the first layout, not a resize, and an unlocked card is still to be
  // wrapped by its first measurement.
  if (old_width <= 0 || !_height_locked) return;
  _rewrap_queued = true;
  QPointer<HistoryEventSlot> self = this;
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    // Cleared before the typing check, or the retry below would be turned away at the top and the
    // card never wrapped again.
    self->_rewrap_queued = false;
    // Still typing: its count runs over the present breaks, so wrap once it is done.
    if (self->_body_revealed >= 0 && self->_body_revealed < self->get_reveal_char_count()) {
      // Checks again every 100 ms until the typing is over. The 1.0 is no real width; it only has
      // to be above 0 to pass the first-layout test.
      QTimer::singleShot(100, self.data(), [self] {
        if (self) self->width_changed_from(1.0);
      });
      return;
    }
    self->wrap_body();
  });
}

// Serves both the first measurement and later rewraps. It returns true only if the displayed text
// changed, and off screen it leaves everything as it was, the pending flag included.
bool HistoryEventSlot::wrap_body() {
  if (!on_screen()) return false;
  const double width = _width - BODY_SIDE_MARGINS;
  // Below the minimum width, or without a font size, the text is left unwrapped.
  const QString wrapped = width >= REWRAP_MIN_WIDTH && _body_size > 0
                              ? CJKTextWrapItem::wrap_bbcode(_unwrapped_text, width, UiFonts::INSTALLED_SERIF, _body_size)
                              : _unwrapped_text;
  const bool changed = wrapped != _display_text;
  _display_text = wrapped;
  // The first measurement always locks the height and signals, even if the text came out the same,
  // because typing may be waiting for the lock. The count goes to 0 so that typing starts on the
  // final breaks.
  if (_measure_pending) {
    _measure_pending = false;
    _body_revealed = 0;
    _height_locked = true;
    Q_EMIT face_changed();
    Q_EMIT reveal_changed();
    Q_EMIT height_locked_changed();
    return changed;
  }
  if (changed) {
    // The old count belonged to the old breaks, so after a rewrap the story is shown whole.
    _body_revealed = -1;
    Q_EMIT face_changed();
    Q_EMIT reveal_changed();
  }
  return changed;
}

// Runs the callback at once if the height is locked, otherwise checks again on each turn. The
// callback also runs if the card leaves the screen or HEIGHT_LOCK_MAX_FRAMES checks have passed,
// so it must not take the lock for granted. If the slot is deleted it does not run at all.
void HistoryEventSlot::wait_for_height_lock(std::function<void()> then) {
  if (_height_locked) {
    then();
    return;
  }
  auto frames = std::make_shared<int>(0);
  // The function holds itself only weakly, since a strong pointer would form a cycle that is never
  // freed. Between turns the queued timer holds the strong one.
  auto step = std::make_shared<std::function<void()>>();
  QPointer<HistoryEventSlot> self = this;
  *step = [self, frames, weak_step = std::weak_ptr(step), then] {
    const auto step = weak_step.lock();  // held by whoever calls it
    if (!self) return;
    if (self->_height_locked || !self->on_screen() || ++*frames >= HEIGHT_LOCK_MAX_FRAMES) {
      then();
      drop_later(step);
      return;
    }
    QTimer::singleShot(0, self.data(), [step] {
      if (*step) (*step)();
    });
  };
  (*step)();
}

void HistoryEventSlot::finish_choice_visuals() {
  for (ChoiceButton* b : _buttons)
    if (b->shown()) b->set_opacity(1.0);
}

void HistoryEventSlot::set_choices_enabled(bool enabled) {
  bool any_was_disabled = false;
  for (ChoiceButton* b : _buttons) {
    if (!b->shown()) continue;
    // Read before set_disabled overwrites it. The glow then plays only when a button really goes
    // from disabled to enabled, not on a repeated call.
    any_was_disabled = any_was_disabled || b->disabled();
    b->set_disabled(!enabled);
    b->set_accepting(enabled);
  }
  if (enabled && any_was_disabled) play_tint("glow", "glow_factor", QVector3D(1.28f, 1.22f, 1.04f), 0.3);
}

// Closes the buttons to presses and focus without marking them disabled, unlike
// set_choices_enabled(false).
void HistoryEventSlot::lock_choices_for_resolution() {
  for (ChoiceButton* b : _buttons) {
    if (!b->shown()) continue;
    b->set_accepting(false);
    b->set_focusable(false);
  }
}

void HistoryEventSlot::hide_choice_buttons() {
  // _choices_shown is left alone, so a later begin_choice_collapse can still take over the height
  // of the choices.
  _divider_shown = false;
  Q_EMIT face_changed();
  for (ChoiceButton* b : _buttons) {
    b->set_disabled(true);
    b->set_accepting(false);
    b->set_shown(false);
  }
}

void HistoryEventSlot::begin_choice_collapse() {
  // The buttons' room stays as a spacer that the result then eats into.
  _collapse_height = _choices_shown ? _choices_height : 0.0;
  _top_spacer_shown = false;
  _collapse_shown = true;
  _divider_shown = false;
  // Must come after the collapse height is read, because that depends on this flag. A second call
  // finds it false and sets the height to 0.
  _choices_shown = false;
  for (ChoiceButton* b : _buttons) b->set_shown(false);
  Q_EMIT face_changed();
  Q_EMIT collapse_height_changed();
}

void HistoryEventSlot::prepare_result_feedback(const Json& entry) {
  const HistoryLogModel::Row row = HistoryLogModel::entry_row(entry, true, false);
  _divider_shown = false;
  _result_text = row.text;
  _result_tone = row.tone;
  _result_chips = row.chips;
  // The result is filled in but unseen, with no characters revealed and opacity 0. The caller then
  // raises the opacity, types the text and pops the chips, and set_result_state with Shown
  // completes it.
  _result_revealed = 0;
  _result_state = HistoryLogModel::Typing;
  _result_pops.clear();
  _result_shown = true;
  _result_opacity = 0.0;
  Q_EMIT face_changed();
  Q_EMIT reveal_changed();
  Q_EMIT result_opacity_changed();
}

// Any index may be passed. One out of range, a hidden button or a button without a scene centre
// falls back to the panel's view, and without a panel to (0, 0).
QPointF HistoryEventSlot::get_choice_anchor_global_position(int choice_index) {
  ChoiceButton* b = reveal_choice(choice_index);
  if (b && b->shown())
    if (const std::optional<QPointF> centre = b->scene_centre()) return *centre;
  // No button to start from: the panel's view stands for the card.
  return _panel ? _panel->view_centre() : QPointF();
}

// glow names the property that fades from 1 to 0, while factor selects which colour is set; any
// name but glow_factor means the body. The colour is announced before the tween starts, so the
// fade runs in the new tint.
void HistoryEventSlot::play_tint(const char* glow, const char* factor, QVector3D colour, double seconds) {
  if (qstrcmp(factor, "glow_factor") == 0) _glow_factor = colour;
  else _body_glow_factor = colour;
  Q_EMIT glow_changed();
  clock_tween(this, glow, 1.0, 0.0, seconds);
}

void HistoryEventSlot::flash_body() { play_tint("body_glow", "body_glow_factor", QVector3D(1.35f, 1.22f, 0.9f), 0.26); }

void HistoryEventSlot::set_year_span(int years) {
  _span_years = years;
  // Rebuilds the year line alone. build_year_and_body would also set the typed count back to 0.
  build_year_label();
}

void HistoryEventSlot::set_first_choice_text(const QString& text) {
  if (!_buttons.isEmpty()) _buttons.front()->set_choice_text(text);
}

void HistoryEventSlot::refresh_font_scale() {
  // Kept because both calls below may overwrite it: with 12 characters typed it goes to 0 in
  // build_year_and_body, to -1 if the wrap changes the text, and back to 12 at the end. The
  // closing signals then announce the restored count.
  const int shown = _body_revealed;
  build_year_and_body();
  for (ChoiceButton* b : _buttons) b->refresh_font_scale();
  wrap_body();
  _body_revealed = shown;
  Q_EMIT face_changed();
  Q_EMIT reveal_changed();
}

}  // namespace xianlu
