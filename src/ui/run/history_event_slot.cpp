#include "history_event_slot.h"

#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

#include "choice_button.h"
#include "history_slot.h"
#include "run_sequence.h"
#include "kit/json_variant.h"
#include "kit/tag_pill.h"
#include "kit/text_measure.h"
#include "kit/ui_node_utils.h"
#include "kit/ui_typography.h"
#include "services/services.h"
#include "state/game_state.h"
#include "shell/app_context.h"
#include "systems/choice_hint_formatter.h"
#include "ui_rules/event_text_highlighter.h"
#include "ui_rules/history_slot_rules.h"
#include "ui_rules/run_log_rules.h"

namespace xianlu {

namespace {

const GameState* live_state() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().game_state() : nullptr;
}

QQuickItem* make_from_layout(QQuickItem* parent, const char* layout) {
  QQmlEngine* engine = qmlEngine(parent);
  if (!engine) return nullptr;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/") + QLatin1String(layout) +
                                       QStringLiteral(".qml")));
  QObject* made = component.beginCreate(qmlContext(parent));
  auto* item = qobject_cast<QQuickItem*>(made);
  if (!item) {
    delete made;
    return nullptr;
  }
  item->setParentItem(parent);
  item->setParent(parent);
  component.completeCreate();
  return item;
}

}  // namespace

HistoryEventSlot::HistoryEventSlot(QQuickItem* parent) : QQuickItem(parent) {}

QQuickItem* HistoryEventSlot::named(const char* name) const {
  return findChild<QQuickItem*>(QLatin1String(name));
}
QQuickItem* HistoryEventSlot::get_text_label() const { return named("EventBody"); }
QQuickItem* HistoryEventSlot::get_divider() const { return named("Divider"); }
QQuickItem* HistoryEventSlot::get_choice_collapse_spacer() const { return named("ChoiceCollapseSpacer"); }

void HistoryEventSlot::setup_event(const QVariant& event, int display_age) {
  setup_event_record(to_json(event), display_age);
}
void HistoryEventSlot::setup_ending(const QVariant& ending, int display_age) {
  setup_ending_record(to_json(ending), display_age);
}

void HistoryEventSlot::setup_event_record(const Json& event, int display_age) {
  _story_text = QString::fromStdString(json::get_string(event, "description_template"));
  _whisper_note = QString::fromStdString(json::get_string(event, "_v19_note"));
  _display_age = display_age;
  _span_years = 0;
  build_year_and_body();
  _silent = RunLogRules::is_silent_card(event);
  const Json* chips = json::find(event, "preview_chips");
  _preview_chips = chips && chips->is_array() ? *chips : Json::array();
  Json options = json::array_ref(event, "choices");
  if (_silent) {
    const std::string label = json::get_string(event, "continue_button_text", "继续");
    options = Json::array({Json{{"text", label.empty() ? std::string("继续") : label}}});
  }
  build_buttons(options, event);
  if (_silent && !_buttons.isEmpty() && _buttons.front()) {
    _buttons.front()->setOpacity(1.0);
  }
  if (_silent || !_preview_chips.empty()) prestage_preview_chips();
  _height_locked = false;
  _measure_pending = true;
  Q_EMIT setup_done();
  if (on_screen()) measure_height();
}

void HistoryEventSlot::setup_ending_record(const Json& ending, int display_age, bool with_choice) {
  _story_text = QString::fromStdString(RunLogRules::ending_story_text(ending));
  _whisper_note.clear();
  _display_age = display_age;
  _span_years = 0;
  _silent = false;
  _preview_chips = Json::array();
  build_year_and_body();
  build_buttons(with_choice ? Json::array({Json{{"text", "查看结局"}}}) : Json::array(), Json::object());
  _height_locked = false;
  _measure_pending = true;
  Q_EMIT setup_done();
  if (on_screen()) measure_height();
}

void HistoryEventSlot::build_year_label() {
  if (QQuickItem* year = named("YearLabel")) {
    const QString line = QString::fromStdString(
        RunLogRules::year_line(_display_age, _span_years > 0 ? _display_age + _span_years : 0));
    year->setProperty("font_pixel_size", UiTypography::scaled(21));
    year->setProperty("bbcode_text", line);
    year->setVisible(!line.isEmpty());
  }
}

void HistoryEventSlot::build_year_and_body() {
  build_year_label();
  _display_text = QString::fromStdString(
      HistorySlotRules::decorate_for_ground(_story_text.toStdString(), live_state(), HistorySlot::on_paper()) +
                                         RunLogRules::whisper_note_markup(_whisper_note.toStdString(),
                                                                          UiTypography::scaled(UiTypography::SECONDARY)));
  _unwrapped_text = _display_text;
  if (QQuickItem* body = get_text_label()) {
    body->setProperty("bbcode_text", _display_text);
    body->setProperty("visible_characters", 0);
    body->setProperty("font_pixel_size", UiTypography::scaled(UiTypography::READING_BODY));
  }
}

void HistoryEventSlot::clear_area(QQuickItem* area) {
  if (area) UiNodeUtils::clear_children(area);
}

void HistoryEventSlot::build_buttons(const Json& options, const Json& event) {
  QQuickItem* area = named("ChoicesArea");
  clear_area(area);
  _buttons.clear();
  if (!options.is_array() || options.empty() || !area) return;
  if (QQuickItem* divider = get_divider()) {
    divider->setVisible(true);
    divider->setOpacity(0.0);
  }
  const GameState* game = live_state();
  const Json character = game ? Json(game->get_character_with_live_stats()) : Json::object();
  int index = 0;
  for (const Json& raw : options) {
    const Json option = raw.is_object() ? raw : Json{{"text", json::loose_text(raw)}};
    const ChoiceHintFormatter::ChoiceParts parts = ChoiceHintFormatter::format_choice_parts(option, character, event);
    auto* button = qobject_cast<ChoiceButton*>(make_from_layout(area, "ChoiceButton"));
    if (!button) break;
    button->setWidth(area->width());
    button->setup(QString::fromStdString(parts.text), QString::fromStdString(parts.hint), true);
    button->set_danger_level(static_cast<int>(parts.danger_level));
    button->setOpacity(0.0);
    button->setAcceptedMouseButtons(Qt::NoButton);
    const int bound = index++;
    connect(button, &ChoiceButton::pressed, this, [this, bound] {
      if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("choice_confirm"));
      Q_EMIT choice_selected(bound);
    });
    _buttons.push_back(button);
  }
}

QString HistoryEventSlot::get_display_text() {
  if (_display_text.isEmpty() && !_story_text.isEmpty()) {
    _display_text = QString::fromStdString(
        HistorySlotRules::decorate_for_ground(_story_text.toStdString(), live_state(), HistorySlot::on_paper()));
  }
  return _display_text;
}

int HistoryEventSlot::get_reveal_char_count() const {
  return _reveal_total > 0 ? _reveal_total : static_cast<int>(_story_text.toStdU32String().size());
}

QVariantList HistoryEventSlot::get_preview_chips() const { return to_variant(_preview_chips).toList(); }

QList<ChoiceButton*> HistoryEventSlot::get_choice_buttons() const {
  QList<ChoiceButton*> out;
  for (const auto& b : _buttons)
    if (b) out.push_back(b.data());
  return out;
}

QQuickItem* HistoryEventSlot::reveal_choice(int index) const {
  if (index < 0 || index >= _buttons.size()) return nullptr;
  return _buttons[index].data();
}

TagPill* HistoryEventSlot::add_preview_chip(const QVariantMap& chip) {
  return add_preview_chip_record(to_json(QVariant(chip)));
}

TagPill* HistoryEventSlot::add_preview_chip_record(const Json& chip) {
  QQuickItem* flow = named("ChipsFlow");
  if (!flow) return nullptr;
  flow->setVisible(true);
  return HistorySlot::add_chip_to_flow(flow, chip);
}

QList<TagPill*> HistoryEventSlot::prestage_preview_chips() {
  QList<TagPill*> out;
  if (_prestaged.isEmpty()) {
    for (const Json& chip : _preview_chips) {
      if (!chip.is_object()) continue;
      if (TagPill* pill = add_preview_chip_record(chip)) {
        pill->setOpacity(0.0);
        _prestaged.push_back(pill);
      }
    }
  }
  for (const auto& p : _prestaged)
    if (p) out.push_back(p.data());
  return out;
}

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

void HistoryEventSlot::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if ((change == ItemSceneChange || change == ItemVisibleHasChanged) && _measure_pending && on_screen()) {
    measure_height();
  }
}

void HistoryEventSlot::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
  QQuickItem::geometryChange(new_geometry, old_geometry);
  if (new_geometry.width() == old_geometry.width() || old_geometry.width() <= 0 || !_height_locked || _rewrap_queued)
    return;
  _rewrap_queued = true;
  // After this turn, when the body has taken the card's new width.
  QTimer::singleShot(0, this, [this] {
    _rewrap_queued = false;
    rewrap_body();
  });
}

void HistoryEventSlot::rewrap_body() {
  QQuickItem* body = get_text_label();
  if (!body || !on_screen() || _unwrapped_text.isEmpty()) return;
  const int shown = body->property("visible_characters").toInt();
  if (shown >= 0 && shown < _reveal_total) {
    // Still typing: its count runs over the present breaks, so wrap once it is done.
    QPointer<HistoryEventSlot> self = this;
    QTimer::singleShot(100, this, [self] {
      if (self) self->rewrap_body();
    });
    return;
  }
  const double width = body->width();
  const int size = body->property("font_pixel_size").toInt();
  const QString wrapped = size > 0 && width >= REWRAP_MIN_WIDTH
                              ? CJKTextWrapItem::wrap_bbcode(_unwrapped_text, width,
                                                             body->property("font_family").toString(), size)
                              : _unwrapped_text;
  if (wrapped == _display_text) return;
  _display_text = wrapped;
  body->setProperty("min_height", BODY_MIN_HEIGHT);
  body->setProperty("bbcode_text", wrapped);
  body->setProperty("visible_characters", -1);
  after_frames(1, [this] {
    QQuickItem* body = get_text_label();
    if (!body) return;
    _reveal_total = body->property("visible_length").toInt();
    body->setProperty("min_height", std::max(body->property("content_height").toDouble(), BODY_MIN_HEIGHT));
  });
}

void HistoryEventSlot::measure_height() {
  if (_height_locked || !_measure_pending) return;
  _measure_pending = false;
  QQuickItem* body = get_text_label();
  if (!body) {
    _height_locked = true;
    Q_EMIT height_locked_changed();
    return;
  }
  body->setProperty("visible_characters", -1);
  after_frames(2, [this] {
    QQuickItem* body = get_text_label();
    if (!body || !on_screen()) {
      _height_locked = true;
      Q_EMIT height_locked_changed();
      return;
    }
    const double width = body->width();
    const int size = body->property("font_pixel_size").toInt();
    bool rewrapped = false;
    if (size > 0 && width >= REWRAP_MIN_WIDTH) {
      const QString current = body->property("bbcode_text").toString();
      const QString wrapped =
          CJKTextWrapItem::wrap_bbcode(current, width, body->property("font_family").toString(), size);
      if (wrapped != current) {
        body->setProperty("bbcode_text", wrapped);
        _display_text = wrapped;
        rewrapped = true;
      }
    }
    after_frames(rewrapped ? 1 : 0, [this] {
      QQuickItem* body = get_text_label();
      if (body) {
        _reveal_total = body->property("visible_length").toInt();
        body->setProperty("min_height",
                          std::max(body->property("content_height").toDouble(), BODY_MIN_HEIGHT));
        body->setProperty("visible_characters", 0);
      }
      _height_locked = true;
      Q_EMIT height_locked_changed();
    });
  });
}

void HistoryEventSlot::wait_for_height_lock(std::function<void()> then) {
  if (_height_locked) {
    then();
    return;
  }
  auto frames = std::make_shared<int>(0);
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
  for (ChoiceButton* b : get_choice_buttons())
    if (b->isVisible()) b->setOpacity(1.0);
}

void HistoryEventSlot::set_choices_enabled(bool enabled) {
  bool any_was_disabled = false;
  for (ChoiceButton* b : get_choice_buttons()) {
    if (!b->isVisible()) continue;
    any_was_disabled = any_was_disabled || b->disabled();
    b->set_disabled(!enabled);
    b->setAcceptedMouseButtons(enabled ? Qt::LeftButton : Qt::NoButton);
  }
  if (enabled && any_was_disabled) play_tint(this, 1.28, 1.22, 1.04, 0.3);
}

void HistoryEventSlot::lock_choices_for_resolution() {
  for (ChoiceButton* b : get_choice_buttons()) {
    if (!b->isVisible()) continue;
    b->setAcceptedMouseButtons(Qt::NoButton);
    b->setFocus(false);
    b->setActiveFocusOnTab(false);
  }
}

void HistoryEventSlot::hide_choice_buttons() {
  if (QQuickItem* d = get_divider()) d->setVisible(false);
  for (ChoiceButton* b : get_choice_buttons()) {
    b->set_disabled(true);
    b->setAcceptedMouseButtons(Qt::NoButton);
    b->setVisible(false);
  }
}

QQuickItem* HistoryEventSlot::begin_choice_collapse() {
  if (QQuickItem* top = named("ResultTopSpacer")) {
    top->setHeight(0);
    top->setVisible(false);
  }
  QQuickItem* area = named("ChoicesArea");
  QQuickItem* spacer = get_choice_collapse_spacer();
  if (spacer) {
    spacer->setHeight(area ? area->height() : 0.0);
    spacer->setVisible(true);
  }
  if (QQuickItem* d = get_divider()) d->setVisible(false);
  if (area) area->setVisible(false);
  for (ChoiceButton* b : get_choice_buttons()) b->setVisible(false);
  return spacer;
}

HistorySlot* HistoryEventSlot::prepare_result_feedback(const QVariant& entry) {
  if (QQuickItem* d = get_divider()) d->setVisible(false);
  QQuickItem* area = named("ResultArea");
  if (!area) return nullptr;
  clear_area(area);
  auto* row = qobject_cast<HistorySlot*>(make_from_layout(area, "HistorySlot"));
  if (!row) return nullptr;
  row->setWidth(area->width());
  row->setup(entry, true, true, false);
  area->setVisible(true);
  area->setOpacity(0.0);
  return row;
}

QPointF HistoryEventSlot::get_choice_anchor_global_position(int choice_index) const {
  QQuickItem* b = reveal_choice(choice_index);
  if (b && b->isVisible()) return b->mapToScene(QPointF(b->width() / 2, b->height() / 2));
  return mapToScene(QPointF(width() / 2, height() / 2));
}

void HistoryEventSlot::play_tint(QQuickItem* item, double r, double g, double b, double seconds) {
  // The layout draws a brightening wash of strength `glow` in the colour factors.
  item->setProperty("glow_factor", QVariant::fromValue(QVector3D(float(r), float(g), float(b))));
  clock_tween(item, "glow", 1.0, 0.0, seconds);
}

void HistoryEventSlot::flash_body() {
  if (QQuickItem* body = get_text_label()) play_tint(body, 1.35, 1.22, 0.9, 0.26);
}

void HistoryEventSlot::set_year_span(int years) {
  _span_years = years;
  build_year_label();
}

void HistoryEventSlot::set_first_choice_text(const QString& text) {
  if (!_buttons.isEmpty() && _buttons.front()) _buttons.front()->set_choice_text(text);
}

void HistoryEventSlot::refresh_font_scale() {
  QQuickItem* body = get_text_label();
  if (!body) return;
  const QVariant shown = body->property("visible_characters");
  build_year_and_body();
  body->setProperty("visible_characters", shown);
  for (ChoiceButton* b : get_choice_buttons()) b->refresh_font_scale();
  if (QQuickItem* area = named("ResultArea")) {
    for (QQuickItem* child : area->childItems())
      if (auto* row = qobject_cast<HistorySlot*>(child)) row->refresh_font_scale();
  }
  body->setProperty("visible_characters", -1);
  after_frames(2, [this, shown] {
    QQuickItem* body = get_text_label();
    if (!body || !on_screen()) return;
    body->setProperty("min_height", std::max(body->property("content_height").toDouble(), BODY_MIN_HEIGHT));
    body->setProperty("visible_characters", shown);
  });
}

}  // namespace xianlu
