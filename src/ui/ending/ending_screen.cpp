/*
 * Presents the end of a life and lets the player claim its reincarnation sand. build() takes a
 * staged entry from the save manager, or else the life held by GameState, and turns it into texts,
 * pills and a background; render_card then scores the life and creates the SandClaim. That object
 * decides what a roll, a direct claim or an ad leads to, while this class keeps the popup, the
 * timers and the messages. Animated getters compare `_now` with stored start times, where a
 * negative start means not started, and clock ticks move `_now` and emit the signals that make
 * bindings read again.
 */
#include "ending/ending_screen.h"

#include <algorithm>
#include <cmath>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "economy/sand_economy.h"
#include "kit/json_variant.h"
#include "kit/ui_typography.h"
#include "progression/meta_progression_definitions.h"
#include "progression/fulfillment_tier_definitions.h"
#include "progression/run_score_definitions.h"
#include "platform/taptap_service.h"
#include "run/history_log_model.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "endings/biography_builder.h"
#include "title/start_screen.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"
#include "ui_rules/ending/ending_screen_rules.h"
#include "ui_rules/ending/sand_claim.h"

namespace xianlu {

namespace R = EndingScreenRules;

namespace {

constexpr int CHIP_FONT = 18;
constexpr double FLICKER_STEP = 0.09;
// Seven steps of 0.09 s make the dice flicker for 0.63 s before they settle.
constexpr int FLICKER_COUNT = 7;
constexpr double SETTLE_SECONDS = SandClaimMotion::FINISH_AFTER_SETTLE;
using Motion = SandClaimMotion;

// Flattens the pills into maps with `text` and `options`, the form QML can read.
QVariantList to_pill_list(const std::vector<R::PillLook>& pills) {
  QVariantList out;
  for (const R::PillLook& p : pills)
    out.push_back(QVariantMap{{"text", QString::fromStdString(p.text)}, {"options", to_variant(p.options)}});
  return out;
}

// Both curves clamp their input, so callers may pass a time before the start or after the end.
// Halfway through, sine_in_out gives 0.5 and sine_out about 0.71.
double sine_in_out(double t) { return 0.5 - 0.5 * std::cos(M_PI * std::clamp(t, 0.0, 1.0)); }
double sine_out(double t) { return std::sin(M_PI / 2 * std::clamp(t, 0.0, 1.0)); }

// An age of 0 or less leaves the age text empty; 18 gives "18岁". An empty colour means that the
// line names none of its own.
QVariantMap line(const QString& kind, const std::string& text, const QString& color = {}, int age = 0) {
  return QVariantMap{{"kind", kind}, {"text", QString::fromStdString(text)}, {"color", color},
                     {"age", age > 0 ? QStringLiteral("%1岁").arg(age) : QString()}};
}

Services* services() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services() : nullptr;
}

}  // namespace

EndingScreen::EndingScreen(QObject* parent) : QObject(parent) {}

// A room without width still reports its change, but layout_changed waits for a positive width.
void EndingScreen::set_room(QSizeF room) {
  if (room == _room) return;
  _room = room;
  Q_EMIT room_changed();
  if (room.width() > 0) Q_EMIT layout_changed();
}

// The signal handlers and timers capture `this`, so they are taken down here. A zero connection or
// token means there is nothing to undo.
EndingScreen::~EndingScreen() {
  if (Services* s = services()) {
    if (_granted_conn) s->save_manager().sand().sand_ad_granted.disconnect(_granted_conn);
    if (_result_conn) s->save_manager().sand().sand_ad_result.disconnect(_result_conn);
  }
  if (AppContext* ctx = AppContext::instance())
    for (std::uint64_t t : {_error_token, _float_token, _notice_token, _ad_token, _toast_token, _auto_token, _roll_token})
      if (t) ctx->clock()->cancel(t);
}

// The fresh flag is tested first because a fresh settlement is also a staged view.
QString EndingScreen::mode() const {
  if (_is_fresh_settlement) return QStringLiteral("fresh_settlement");
  return _is_staged_view ? QStringLiteral("archive_view") : QStringLiteral("unstaged_view");
}

QUrl EndingScreen::background_url() const {
  AppContext* ctx = AppContext::instance();
  return ctx && !_background.isEmpty() ? ctx->asset_url(_background) : QUrl();
}

QUrl EndingScreen::sand_icon_url() const {
  AppContext* ctx = AppContext::instance();
  return ctx ? ctx->asset_url(SandClaim::REINCARNATION_SAND_ICON) : QUrl();
}

QUrl EndingScreen::watch_ad_url() const {
  AppContext* ctx = AppContext::instance();
  return ctx ? ctx->asset_url(SandClaim::WATCH_AD_BUTTON_TEXTURE) : QUrl();
}

int EndingScreen::bio_modal_width() const { return R::bio_modal_width(width()); }
int EndingScreen::fate_modal_width() const { return R::fate_modal_width(width()); }
int EndingScreen::modal_scroll_min_height() const { return R::modal_scroll_min_height(height()); }

// Building waits for completion, when QML has set the initial properties.
void EndingScreen::componentComplete() { build(); }

void EndingScreen::build() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  Services& s = ctx->services();
  SaveManager& save = s.save_manager();
  GameState& state = s.game_state();

  // A missing or empty entry selects the unstaged view, which reads the life from GameState
  // instead. The fresh flag is set in the staged branch alone, so an unstaged view never counts as
  // a fresh settlement.
  const Json entry = save.consume_staged_ending_entry();
  _is_staged_view = entry.is_object() && !entry.empty();
  BiographyBuilder bio;
  if (_is_staged_view) {
    _is_fresh_settlement = json::get_bool(entry, "_fresh_settlement");
    if (_is_fresh_settlement) _fresh_settlement_toasts = R::build_fresh_settlement_toasts(entry);
    _character = json::get_object(entry, "character");
    _ending = json::get_object(entry, "ending");
    _narrative = R::stored_narrative(entry);
    _dao_marks = json::get_array(entry, "dao_marks_earned");
  } else {
    _character = state.get_character();
    _ending = state.get_last_ending();
    // Later code reads both as objects, so any other JSON type is replaced by an empty object.
    if (!_character.is_object()) _character = Json::object();
    if (!_ending.is_object()) _ending = Json::object();
  }
  // A stored narrative wins over a newly built one. The blocks and chronicle rows below are built
  // anew from the character and the ending in either case.
  if (_narrative.empty() && !_character.empty()) _narrative = bio.build_narrative(_character, _ending);
  if (!_character.empty()) {
    _narrative_blocks = bio.build_narrative_blocks(_character, _ending);
    _chronicle_rows = bio.build_chronicle_rows(_character, _ending);
    _chronicle_subtitle = bio.chronicle_subtitle(_character, json::get_string(_ending, "type"));
  }

  const std::string type = json::get_string(_ending, "type");
  const std::string title = json::get_string(_ending, "title");
  _title = QString::fromStdString(title.empty() ? "人生落幕" : title);
  _title_color = QString::fromStdString(R::title_color(type));
  _summary = QString::fromStdString(R::summary_line(_character, _ending));
  _tag_pills = to_pill_list(R::tag_pills(_character, CHIP_FONT));
  _possession_pills = to_pill_list(R::possession_pills(_character, CHIP_FONT));
  // The tier comes before the steps that use it: it picks the highlight axes, which the mark pills
  // need, and it takes part in the choice of background.
  _fulfillment_tier = R::resolve_tier(_character, _ending, entry, _dao_marks);
  _tier_highlight_axes = FulfillmentTierDefinitions::get_highlight_axes(_fulfillment_tier);
  const bool female = json::get_string(_character, "gender", "male") == "female";
  _background = QString::fromStdString(R::pick_ending_background(
      type, _fulfillment_tier, json::get_string(entry, "id"), female, json::get_array(_character, "tags"),
      [](std::string_view rel) { return ContentDir::exists(rel); }));
  _dao_mark_pills = to_pill_list(R::dao_mark_pills(_dao_marks, _tier_highlight_axes, CHIP_FONT));
  _body = QString::fromStdString(R::_format_ending_body_text(json::get_string(_ending, "text")));
  render_bio_tab();
  render_card(entry);

  // Ad answers arrive through the save manager's sand signals. The claim judges whether an answer
  // concerns it; if it is not handled, the screen stays as it is.
  _granted_conn = save.sand().sand_ad_granted.connect([this](const Json& p) {
    if (!_claim) return;
    const SandClaim::Outcome out = _claim->on_ad_granted(p);
    if (out.handled) after_claim_step(out.error, out.notice);
  });
  _result_conn = save.sand().sand_ad_result.connect([this](const Json& p) {
    if (!_claim) return;
    const SandClaim::Outcome out = _claim->on_ad_result(p);
    if (out.handled) after_claim_step(out.error, out.notice);
  });

  s.audio_manager().duck_bgm(0.35, 0.8, 6.0, 2.5);
  s.audio_manager().switch_bgm_track(0.8);

  UiClock* clock = ctx->clock();
  // A replay sets its start time in the past, so its first frame already stands REPLAY_ENTRY_SKIP
  // seconds into the entry animation.
  _entry_started = clock->now() - (_is_fresh_settlement ? 0.0 : R::REPLAY_ENTRY_SKIP);
  _now = clock->now();
  // `_now` moves on every tick, but entry_changed stops once the cover is down. The flag falls
  // before the last signal, so that final read already finds the cover alpha at 0.
  connect(clock, &UiClock::ticked, this, [this](double now) {
    _now = now;
    if (!_cover_active) return;
    if (_now - _entry_started >= R::entry_total_seconds()) _cover_active = false;
    Q_EMIT entry_changed();
  });
  // The claim's motions ask for frames only while one of them runs.
  connect(clock, &UiClock::ticked, this, [this](double now) {
    // The extra 0.05 s lets a tick just past the end through, so that the getters are read once
    // more at their final values. A motion of 1 s still reports a tick at 1.03 s.
    const auto running = [now](double since, double seconds) { return since >= 0 && now - since <= seconds + 0.05; };
    if (running(_roll_at, Motion::SETTLE_AT + Motion::SPIN_SECONDS) ||
        running(_settled_at, Motion::BOUNCE_SECONDS) || running(_rolled_at, Motion::DOUBLE_FADE_IN) ||
        running(_float_at, Motion::float_seconds()) || running(_notice_at, Motion::notice_seconds()) ||
        running(_finished_at, Motion::FLASH_SECONDS)) {
      _now = now;
      Q_EMIT motion_changed();
    }
  });
  const bool had_toasts = !_fresh_settlement_toasts.empty();
  // The toasts wait until the first layer has faded in completely.
  if (had_toasts)
    _toast_token = clock->after(R::ENTRY_FULL_LAYER_DELAY + R::ENTRY_FULL_LAYER_FADE, this, [this] { show_toasts(); });
  const Json plan = R::build_sand_claim_auto_plan(_is_fresh_settlement, save.has_sand_claim_intro_done());
  // The checks run when the timer fires, not when it is set, since by then the player may have
  // opened the popup, finished the claim or left the screen's view.
  if (json::get_bool(plan, "auto_open"))
    _auto_token = clock->after(R::auto_open_delay(had_toasts), this, [this] {
      if (!isVisible() || !_claim || _claim->finished() || _popup_visible) return;
      open_claim(QStringLiteral("auto"));
    });
  // The signals come last, when the fields they announce are filled.
  Q_EMIT built();
  Q_EMIT entry_changed();
  Q_EMIT claim_changed();
}

// Rebuilds the whole line list for the chosen tab. Tab 1 shows the chronicle; the other tab shows
// the narrative blocks, or the plain narrative when there are no blocks. Colours are stored in the
// lines, so they are those of the theme at the time of the call.
void EndingScreen::render_bio_tab() {
  using namespace std::string_literals;
  auto colour = [](std::string_view night) { return QString::fromUtf8(night.data(), night.size()); };
  QString section = colour(R::BIO_SECTION_COLOR), meta = colour(R::BIO_META_COLOR);
  QString high = colour(R::BIO_HIGHLIGHT_COLOR), detail = colour(R::BIO_DETAIL_COLOR);
  if (Services* s = services(); s && s->theme_manager().is_jiaomo_xuanjing()) {
    // The night's pale golds cannot be read on paper: headings take the seal's red, notes the grey ink.
    const ThemeManager& theme = s->theme_manager();
    section = high = QString::fromStdString(theme.get_color("accent").to_html());
    meta = detail = QString::fromStdString(theme.get_color("secondary_text").to_html());
  }
  QVariantList out;
  if (_bio_tab == 1) {
    out.push_back(line("heading", tfmt("《%s · 生平行略》", GameState::resolve_display_name(_character)), high));
    if (!_chronicle_subtitle.empty()) out.push_back(line("meta", _chronicle_subtitle, meta));
    out.push_back(line("rule", ""));
    // An empty chronicle still gets its heading and rule, followed by one line of fixed text.
    if (!_chronicle_rows.is_array() || _chronicle_rows.empty()) {
      out.push_back(line("detail", std::string(R::EMPTY_CHRONICLE_TEXT), detail));
    } else {
      for (const Json& row : _chronicle_rows) {
        QVariantMap l = line("row", text::trim(json::get_string(row, "title")), {},
                             static_cast<int>(json::get_int(row, "age")));
        l["detail"] = QString::fromStdString(text::trim(json::get_string(row, "detail")));
        l["detail_color"] = detail;
        QVariantList pills;
        // A chip that yields an empty pill is left out.
        for (const Json& chip : json::get_array(row, "chips"))
          if (QVariantMap pill = HistoryLogModel::pill_of(chip); !pill.isEmpty()) pills.push_back(pill);
        l["chips"] = pills;
        out.push_back(l);
      }
    }
  } else if (!_narrative_blocks.is_array() || _narrative_blocks.empty()) {
    // The first line with text becomes the verdict and later ones indented prose. The text "A", a
    // blank line and "B" gives a verdict "A" and a prose line "B".
    bool first = true;
    for (const std::string& part : text::split(_narrative, "\n")) {
      const std::string t = text::trim(part);
      if (t.empty()) continue;
      out.push_back(first ? line("verdict", t, high) : line("prose", "\u3000\u3000"s + t));
      first = false;
    }
  } else {
    for (const Json& block : _narrative_blocks) {
      const std::string t = text::trim(json::get_string(block, "text"));
      if (t.empty()) continue;
      // An unknown kind is shown as prose. A "line" block without a tier counts as "highlight" and
      // so gets no colour; "realm" gets the highlight colour.
      const std::string kind = json::get_string(block, "kind");
      if (kind == "section")
        out.push_back(line("section", t, section));
      else if (kind == "line")
        out.push_back(line("line", t, json::get_string(block, "tier", "highlight") == "realm" ? high : QString(),
                           static_cast<int>(json::get_int(block, "age"))));
      else if (kind == "closing")
        out.push_back(line("closing", t, detail));
      else if (kind == "verdict")
        out.push_back(line("verdict", t, high));
      else
        out.push_back(line("prose", "\u3000\u3000"s + t));
    }
  }
  _bio_lines = out;
  Q_EMIT bio_changed();
}

void EndingScreen::render_card(const Json& entry) {
  Services* s = services();
  // Here -1 stands for no recorded amount, which is different from a recorded 0. An entry whose
  // amount is absent or not a number is forced to -1 and counted afresh below. For a record of 12
  // earned and 5 claimed, a replay shows 17 and a fresh settlement 12.
  std::int64_t sand = json::get_int(entry, "reincarnation_sand_earned", -1);
  if (!entry.is_object() || !entry.contains("reincarnation_sand_earned") ||
      !entry["reincarnation_sand_earned"].is_number())
    sand = -1;
  // A replay shows what the player took in all: the dice and an ad's double too.
  if (sand >= 0 && !_is_fresh_settlement)
    sand += std::max<std::int64_t>(0, json::get_int(entry, "reincarnation_sand_claimed", 0));
  if (sand < 0) {
    // Counted from the shown life's record, not the life GameState holds.
    std::int64_t events = json::get_int(_character, "event_count", -1);
    // A character record without its own event count falls back to the one in GameState, or to 0
    // without services.
    if (events < 0) events = s ? s->game_state().get_event_count() : 0;
    sand = MetaProgressionDefinitions::calculate_reincarnation_sand(_character, _ending, events,
                                                                    static_cast<std::int64_t>(_dao_marks.size()));
  }
  const Json run = RunScoreDefinitions::evaluate_run(_character, _ending, _dao_marks, json::get_int(_character, "age"));
  const std::int64_t score = json::get_int(run, "score", 0);
  const std::string grade = json::get_string(run, "grade", "D");
  const double percentile = json::get_real(run, "percentile", 0.0);
  // The percentile keeps one decimal, so 87.34 reads "超过 87.3% 的道友".
  _percentile = QString::fromStdString(tfmt("超过 %.1f%% 的道友", percentile));
  _score = QString::fromStdString(tfmt("评分 %d/100", score));
  _grade = QString::fromStdString(grade);
  _grade_color = QString::fromStdString(R::grade_color(grade));
  std::string comment = json::get_string(run, "short_comment");
  // The extra line appears for a count above 0; older text in the comment is kept and the line is
  // added below it.
  if (const std::int64_t first = json::get_int(entry, "first_seen_count"); first > 0)
    comment += tfmt("\n此世初历 %d 段未见之世", first);
  _comment = QString::fromStdString(comment);
  _key_tag_pills = to_pill_list(R::key_tag_pills(_character, json::get_array(run, "key_tag_entries"), CHIP_FONT));
  _key_possession_pills =
      to_pill_list(R::key_possession_pills(_character, json::get_array(run, "key_possession_entries"), CHIP_FONT));
  if (s) {
    TapTapService& taptap = s->taptap_service();
    // Without services no claim exists, which is why the getters and actions below test `_claim`
    // first. The tracking callback refers to the TapTap service itself, so that service must
    // outlive the claim.
    _claim = std::make_unique<SandClaim>(
        s->save_manager(), [&taptap](const std::string& name, const Json& props) { taptap.track_event(name, props); },
        sand, _is_fresh_settlement);
    if (_is_fresh_settlement) _claim->set_archive_entry(std::string(json::get_text(entry, "id")));
    // Replays send no settlement event, so viewing a life again does not count it twice.
    if (_is_fresh_settlement)
      taptap.track_event("run_settled", Json{{"ending_type", json::get_string(_ending, "type")},
                                             {"score", score},
                                             {"grade", grade},
                                             {"percentile", percentile},
                                             {"reincarnation_sand_earned", sand}});
  }
}

// Runs once for a settlement: the list is emptied before the signals go out, so another call
// returns at the first test. If the screen is hidden, it returns with the list intact.
void EndingScreen::show_toasts() {
  if (_fresh_settlement_toasts.empty() || !isVisible()) return;
  Services* s = services();
  EpicMarkSplit split = DaoMarkEpicRules::split_epic_marks(_fresh_settlement_toasts);
  // Epic marks are filtered through GameState to those not yet played; ordinary toasts are passed
  // on unfiltered.
  if (s) split.epic = s->game_state().filter_unplayed_epic_marks(split.epic);
  _fresh_settlement_toasts = Json::array();
  // The layout hands the toasts to `scenes/ui/DaoMarkToast` and the epic
  // marks to `scenes/ui/DaoMarkEpicReveal` where those layers exist.
  QVariantList toasts, epic, shown;
  for (const Json& t : split.toasts) toasts.push_back(to_variant(t));
  for (const Json& e : split.epic) epic.push_back(to_variant(e));
  // This joins the elements of both lists into one, toasts first and epic marks after them.
  shown << toasts << epic;
  _shown_toasts = shown;
  if (!toasts.isEmpty()) Q_EMIT toast_marks_due(toasts);
  if (!epic.isEmpty()) Q_EMIT epic_marks_due(epic);
  if (!shown.isEmpty()) Q_EMIT toasts_shown();
}

// Falls from 1 to 0 over the black fade and passes 0.5 halfway. Once the cover is inactive it is 0
// whatever the time.
double EndingScreen::cover_alpha() const {
  if (!_cover_active) return 0.0;
  return 1.0 - sine_in_out((_now - _entry_started) / R::ENTRY_FULL_BLACK_FADE);
}

// Shrinks from the start scale to exactly 1, fast at first and slower towards the end, and the
// clamp in sine_out holds it there.
double EndingScreen::background_scale() const {
  const double t = (_now - _entry_started) / R::ENTRY_FULL_BG_PUSH;
  return R::ENTRY_BG_START_SCALE - (R::ENTRY_BG_START_SCALE - 1.0) * sine_out(t);
}

// Until the black fade and the hold are over, the time passed in is negative, which the clamp
// turns into an alpha of 0.
double EndingScreen::dim_alpha() const {
  const double start = R::ENTRY_FULL_BLACK_FADE + R::ENTRY_FULL_HOLD;
  return R::ENTRY_DIM_ALPHA * sine_in_out((_now - _entry_started - start) / R::ENTRY_DIM_FADE);
}

// The layers appear one after another: each start is one fade plus one interval after the last.
// Layer 2 thus begins two fades and two intervals after layer 0.
QVariantList EndingScreen::layer_alpha() const {
  QVariantList out;
  for (int i = 0; i < R::ENTRY_LAYER_COUNT; ++i) {
    const double start = R::ENTRY_FULL_LAYER_DELAY + i * (R::ENTRY_FULL_LAYER_FADE + R::ENTRY_FULL_LAYER_INTERVAL);
    out.push_back(sine_in_out((_now - _entry_started - start) / R::ENTRY_FULL_LAYER_FADE));
  }
  return out;
}

QString EndingScreen::sand_text() const { return _claim ? QString::number(_claim->final_sand()) : QStringLiteral("0"); }
bool EndingScreen::claim_link_visible() const { return _claim && _claim->link_visible(); }
QString EndingScreen::total_text() const { return _claim ? QString::fromStdString(_claim->total_text()) : QString(); }
int EndingScreen::claim_bonus() const { return _claim ? static_cast<int>(_claim->bonus()) : 0; }
// The roll button and the direct claim exclude each other, split by rolled(); with no claim both
// are hidden.
bool EndingScreen::roll_visible() const { return _claim && !_claim->rolled(); }
bool EndingScreen::direct_visible() const { return _claim && _claim->rolled(); }
bool EndingScreen::double_visible() const { return _claim && _claim->double_offered(); }
bool EndingScreen::claim_buttons_enabled() const { return _claim && _claim->buttons_enabled(); }
bool EndingScreen::rolling() const { return _claim && _claim->rolling(); }

QUrl EndingScreen::first_die_url() const {
  AppContext* ctx = AppContext::instance();
  // While the dice flicker, a random face covers the claim's real one. Without a claim the die
  // shows 1.
  const int face = _flickering ? _flicker[0] : (_claim ? static_cast<int>(_claim->first_face()) : 1);
  return ctx ? ctx->asset_url(QString::fromStdString(SandClaim::dice_face_texture(face))) : QUrl();
}

QUrl EndingScreen::second_die_url() const {
  AppContext* ctx = AppContext::instance();
  const int face = _flickering ? _flicker[1] : (_claim ? static_cast<int>(_claim->second_face()) : 1);
  return ctx ? ctx->asset_url(QString::fromStdString(SandClaim::dice_face_texture(face))) : QUrl();
}

// The window's back keys reach the screen while one of its modals is open.
void EndingScreen::modals_moved() {
  if (AppContext* ctx = AppContext::instance()) {
    if (_bio_open || _fate_open)
      ctx->input()->open_modal(this);
    else
      ctx->input()->close_modal(this);
  }
  // Callers set both flags first, because this derives the modal state from them and tells the
  // layout afterwards.
  Q_EMIT modals_changed();
}

void EndingScreen::open_bio() {
  _fate_open = false;
  _bio_open = true;
  modals_moved();
}

// Closing the other modal in the same step keeps at most one open.
void EndingScreen::open_fate() {
  _bio_open = false;
  _fate_open = true;
  modals_moved();
  // The short delay gives the layout time to react to modals_changed before it is asked to fit the
  // mark grid.
  if (AppContext* ctx = AppContext::instance())
    ctx->clock()->after(0.02, this, [this] { Q_EMIT fit_grid_requested(); });
}

// Turns the pill boxes measured by the layout into the form the rules take. A missing key reads as
// 0.
double EndingScreen::fit_dao_grid(const QVariantList& boxes, double flow_width, double grid_min_width) const {
  std::vector<R::PillBox> pills;
  for (const QVariant& b : boxes) {
    const QVariantMap m = b.toMap();
    pills.push_back({m.value("x").toDouble(), m.value("y").toDouble(), m.value("width").toDouble()});
  }
  return R::fit_dao_grid_width(pills, flow_width, grid_min_width);
}

void EndingScreen::close_modals() {
  _bio_open = _fate_open = false;
  modals_moved();
}

void EndingScreen::set_bio_tab(int tab) {
  // Any value other than 1 selects tab 0, so a stray 7 shows the narrative.
  _bio_tab = tab == 1 ? 1 : 0;
  render_bio_tab();
}

// With no modal open it returns without a signal. Otherwise one press closes the open one.
void EndingScreen::handle_back(const QString&) {
  if (_fate_open)
    _fate_open = false;
  else if (_bio_open)
    _bio_open = false;
  else
    return;
  modals_moved();
}

void EndingScreen::open_claim(const QString& source) {
  if (!_claim) return;
  // The claim decides whether it may open and is told if the popup is already up. A refusal leaves
  // the popup state and its messages alone.
  const SandClaim::Opening opening = _claim->open(source.toStdString(), _popup_visible);
  if (!opening.opened) return;
  _popup_visible = true;
  _intro_visible = opening.intro_shown;
  _error.clear();
  _float.clear();
  Q_EMIT claim_changed();
}

// Starts a roll whose result is settled at once: the claim gets both faces here, and the flicker
// that follows is only for show. finish_roll() comes when the dice have come to rest.
void EndingScreen::roll_dice() {
  AppContext* ctx = AppContext::instance();
  if (!_claim || !ctx) return;
  Rng& rng = global_rng();
  const std::int64_t a = rng.range(1, 6);
  const std::int64_t b = rng.range(1, 6);
  // If the claim refuses the roll, no animation state has been touched yet.
  if (!_claim->begin_roll(a, b)) return;
  _flickering = true;
  UiClock* clock = ctx->clock();
  // `_now` is moved together with the start time. Left at the last tick, it could lie before
  // `_roll_at` and give a negative elapsed time.
  _now = _roll_at = clock->now();
  // Resetting these stops the bounce and the double button's fade of an earlier roll from being
  // read as still running.
  _settled_at = _rolled_at = -1.0;
  Q_EMIT claim_changed();
  for (int i = 1; i <= FLICKER_COUNT; ++i)
    clock->after(FLICKER_STEP * i, this, [this, i] {
      // A closed popup makes the remaining steps do nothing.
      if (!_popup_visible) return;
      Rng& r = global_rng();
      _flicker[0] = static_cast<int>(r.range(1, 6));
      _flicker[1] = static_cast<int>(r.range(1, 6));
      // The seventh step, at 0.63 s, ends the flicker, so the getters switch to the claim's faces
      // and the bounce starts from this moment.
      if (i == FLICKER_COUNT) {
        _flickering = false;
        if (AppContext* c = AppContext::instance()) _settled_at = c->clock()->now();
      }
      Q_EMIT claim_changed();
    });
  // The roll finishes SETTLE_SECONDS after the last flicker step, so the faces can be seen before
  // the bonus text appears.
  _roll_token = clock->after(FLICKER_STEP * FLICKER_COUNT + SETTLE_SECONDS, this, [this] {
    if (!_popup_visible || !_claim) return;
    _flickering = false;
    // The claim closes the roll before the bonus is read and before bindings learn of the change.
    _claim->finish_roll();
    _float = QString::fromStdString(tfmt("额外获得 %d 点轮回沙", _claim->bonus()));
    Q_EMIT claim_changed();
    if (AppContext* c = AppContext::instance()) {
      _rolled_at = _float_at = c->clock()->now();
      Q_EMIT motion_changed();
    }
    if (AppContext* c = AppContext::instance())
      _float_token = c->clock()->after(Motion::float_seconds(), this, [this] {
        _float.clear();
        Q_EMIT claim_changed();
      });
  });
}

// The common end of a handled claim step. It shows the messages, closes the popup if the claim is
// finished, drops an ad timeout that is no longer needed and then lets the bindings read the claim
// again.
void EndingScreen::after_claim_step(const std::string& error, const std::string& notice) {
  if (!error.empty()) show_error(QString::fromStdString(error));
  if (!notice.empty()) show_notice(QString::fromStdString(notice));
  if (_claim && _claim->finished()) {
    // The flash starts when the popup closes, or on the first finish if it was already closed. A
    // further step after that leaves the start time alone, so the flash does not play again.
    if (_popup_visible || _finished_at < 0)
      if (AppContext* ctx = AppContext::instance()) _finished_at = _now = ctx->clock()->now();
    _popup_visible = false;
    Q_EMIT motion_changed();
  }
  // A token of 0 means that no timeout is set, so it is cleared together with the cancelled timer.
  if (_claim && !_claim->ad_pending() && _ad_token)
    if (AppContext* ctx = AppContext::instance()) ctx->clock()->cancel(_ad_token), _ad_token = 0;
  Q_EMIT claim_changed();
}

void EndingScreen::claim_direct() {
  if (!_claim) return;
  const SandClaim::Outcome out = _claim->claim_direct();
  if (out.handled) after_claim_step(out.error, out.notice);
}

void EndingScreen::claim_double() {
  if (!_claim) return;
  const SandClaim::Outcome out = _claim->claim_double();
  if (!out.handled) return;
  // This comes before the timer is set. If the ad is already settled by then, ad_pending() is
  // false and no timeout is started.
  after_claim_step(out.error, out.notice);
  if (_claim->ad_pending())
    if (AppContext* ctx = AppContext::instance())
      _ad_token = ctx->clock()->after(SandClaim::AD_PENDING_TIMEOUT, this, [this] {
        // The timer has fired, so its token is dropped first; otherwise after_claim_step would
        // cancel a spent one.
        _ad_token = 0;
        const SandClaim::Outcome lost = _claim->give_up_pending_ad();
        if (lost.handled) after_claim_step(lost.error, lost.notice);
      });
}

void EndingScreen::show_error(const QString& text) {
  AppContext* ctx = AppContext::instance();
  _error = text;
  if (!ctx) return;
  // Without the cancel, the timer of an earlier error would wipe the new text too soon. Showing
  // the text is left to the caller's claim_changed.
  if (_error_token) ctx->clock()->cancel(_error_token);
  _error_token = ctx->clock()->after(SandClaim::ERROR_SECONDS, this, [this] {
    _error_token = 0;
    _error.clear();
    Q_EMIT claim_changed();
  });
}

void EndingScreen::show_notice(const QString& text) {
  AppContext* ctx = AppContext::instance();
  _notice = text;
  if (!ctx) return;
  // Sets the fade's start and `_now` to the same moment, so the first read has an elapsed time of
  // 0.
  _notice_at = _now = ctx->clock()->now();
  if (_notice_token) ctx->clock()->cancel(_notice_token);
  _notice_token = ctx->clock()->after(Motion::notice_seconds(), this, [this] {
    _notice_token = 0;
    _notice.clear();
    Q_EMIT claim_changed();
  });
}

// die_angle works in radians and the result is turned into degrees: a quarter turn, π/2, becomes
// 90. The first argument tells the two dice apart, and -1 stands for a die not yet rolled.
double EndingScreen::first_die_rotation() const {
  return Motion::die_angle(0, _roll_at < 0 ? -1.0 : _now - _roll_at) * 180.0 / M_PI;
}
double EndingScreen::second_die_rotation() const {
  return Motion::die_angle(1, _roll_at < 0 ? -1.0 : _now - _roll_at) * 180.0 / M_PI;
}
double EndingScreen::die_scale() const { return Motion::die_scale(_settled_at < 0 ? -1.0 : _now - _settled_at); }
// The text is tested along with the start time, because the timer clears the text but leaves
// `_float_at` set.
double EndingScreen::float_alpha() const {
  return _float.isEmpty() || _float_at < 0 ? 0.0 : Motion::float_alpha(_now - _float_at);
}
double EndingScreen::notice_alpha() const {
  return _notice.isEmpty() || _notice_at < 0 ? 0.0 : Motion::notice_alpha(_now - _notice_at);
}
double EndingScreen::double_alpha() const { return Motion::double_alpha(_rolled_at < 0 ? -1.0 : _now - _rolled_at); }
QColor EndingScreen::sand_color() const {
  const QColor gold(QString::fromLatin1(SandClaim::SAND_CLAIM_GOLD));
  const Motion::Tint t = Motion::sand_flash(_finished_at < 0 ? -1.0 : _now - _finished_at);
  // The flash multiplies the gold's channels, and the clamp keeps them valid for fromRgbF: 0.8
  // times 1.5 would be 1.2 and becomes 1.
  const auto tint = [](double channel, double m) { return std::clamp(channel * m, 0.0, 1.0); };
  return QColor::fromRgbF(static_cast<float>(tint(gold.redF(), t.r)), static_cast<float>(tint(gold.greenF(), t.g)),
                          static_cast<float>(tint(gold.blueF(), t.b)));
}

void EndingScreen::leave() {
  AppContext* ctx = AppContext::instance();
  // Leaving is ignored during the entry cover and while the claim popup is open, and `_leaving`
  // makes a second press do nothing.
  if (!ctx || _leaving || _cover_active || _popup_visible) return;
  _leaving = true;
  Services& s = ctx->services();
  // The stored return scene is consumed for a staged view alone; the unstaged view passes an empty
  // one to the rules.
  const R::LeaveTarget target =
      R::leave_target(_is_staged_view, _is_staged_view ? s.save_manager().consume_staged_ending_return_scene() : "");
  // The run is cleared and the return marked before the router is asked to change scene, so both
  // are in place by then.
  if (target.clear_run) s.game_state().clear_current_run();
  if (target.mark_return_entry) StartScreen::mark_return_entry();
  ctx->router()->change_scene(QString::fromStdString(target.scene));
}

}  // namespace xianlu
