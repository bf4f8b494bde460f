/*
 * Settles the Dao-mark compensation for an app version and presents the granted marks as cards. A
 * payload fills the summary and the rows first, and only then is the notice marked as shown.
 * Accepting starts a light-up: clock ticks tint the cards while a delayed call on the same clock
 * closes the notice. Closing and showing another payload both go through stop_light_up, so no tick
 * or timer of an earlier light-up reaches a later notice.
 */
#include "meta/daomark_compensation_popup.h"

#include "dao_settlement/dao_mark_settlement.h"
#include "meta/dao_mark_node_row_factory.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "store/save_manager.h"
#include "platform/diagnostics_builder.h"
#include "ui_rules/meta/dao_mark_compensation_rules.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu {

namespace Rules = DaoMarkCompensationRules;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// The light laid over a card at its brightest (a card's tint cannot rise above white).
constexpr double GLOW_PEAK_OPACITY = 0.4;

}  // namespace

DaomarkCompensationOverlay::DaomarkCompensationOverlay(QObject* parent) : QObject(parent) {}

DaomarkCompensationOverlay::~DaomarkCompensationOverlay() {
  // A close still pending would otherwise stay scheduled on the clock, which outlasts this notice.
  // The token is 0 while none is pending.
  if (AppContext* ctx = AppContext::instance()) ctx->clock()->cancel(_close_token);
}

int DaomarkCompensationOverlay::layer() { return Rules::LAYER; }

bool DaomarkCompensationOverlay::try_show() { return try_show_for_version(DiagnosticsBuilder::build_app_version()); }

bool DaomarkCompensationOverlay::try_show_for_version(std::string_view app_version) {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return false;
  const Json payload = ctx->services().save_manager().dao_settlement().settle_dao_mark_compensation(app_version);
  // An empty payload or one without nodes leaves a notice already on screen untouched.
  if (payload.empty() || json::array_ref(payload, "nodes").empty()) return false;
  show_payload(payload);
  return true;
}

void DaomarkCompensationOverlay::show_payload(const Json& payload) {
  // Must come first: a close timer left from the previous payload would shut the new notice early.
  stop_light_up();
  set_payload(payload);
  _shown = true;
  Q_EMIT state_changed();
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("panel_open"));
}

QString DaomarkCompensationOverlay::title() const { return QString::fromUtf8(Rules::TITLE); }
QString DaomarkCompensationOverlay::subtitle() const { return QString::fromUtf8(Rules::SUBTITLE); }
QString DaomarkCompensationOverlay::accept_text() const { return QString::fromUtf8(Rules::ACCEPT_TEXT); }
QString DaomarkCompensationOverlay::put_away_text() const { return QString::fromUtf8(Rules::PUT_AWAY_TEXT); }

void DaomarkCompensationOverlay::set_payload(const Json& payload) {
  _summary = q(Rules::summary_line(payload));
  AppContext* ctx = AppContext::instance();
  if (ctx) {
    SaveManager& saves = ctx->services().save_manager();
    std::vector<DaoMarkRowModel::Row> rows;
    for (const Json& row : Rules::granted_rows(payload)) {
      const std::string id = json::get_string(row, "id");
      DaoMarkNodeRowRules::RowOptions options;
      options.unlocked = true;
      options.description = DaoMarkNodeRowRules::build_description(row, true);
      options.show_source = true;
      options.source = DaoMarkNodeRowRules::archived_run_source(saves, id);
      DaoMarkRowModel::Row card = DaoMarkRowModel::make(row, json::get_string(row, "axis"), options,
                                                         [](const Json& entry) {
                                                           // Runs when the card's source is pressed, long after
                                                           // this method has returned, so it looks the context
                                                           // up again and does not capture the local saves
                                                           // reference.
                                                           AppContext* c = AppContext::instance();
                                                           if (!c) return;
                                                           SaveManager& s = c->services().save_manager();
                                                           // The return scene and the entry are staged before
                                                           // the scene change, so both are in place when the
                                                           // ending screen opens.
                                                           s.set_staged_ending_return_scene(Rules::RETURN_SCENE);
                                                           s.stage_ending_entry_for_view(entry);
                                                           c->router()->change_scene(QStringLiteral("scenes/ending_screen"));
                                                         });
      card.name = QStringLiteral("MarkCard_") + q(id);
      rows.push_back(std::move(card));
    }
    _rows.set_rows(std::move(rows));
  }
  Q_EMIT payload_changed();
}

void DaomarkCompensationOverlay::accept() {
  // A second press during the light-up is ignored; it would connect another tick handler and
  // overwrite the token of the first timer.
  if (_lighting || !_shown) return;
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  _lighting = true;
  _lit_started = ctx->clock()->now();
  Q_EMIT state_changed();
  _tick = connect(ctx->clock(), &UiClock::ticked, this, [this](double now, double) { on_tick(now); });
  _close_token = ctx->clock()->after(Rules::light_up_total_seconds(_rows.rowCount()), this, [this] { close(); });
}

// Works with no light-up running too. It emits nothing, so callers emit state_changed once they
// have set _shown.
void DaomarkCompensationOverlay::stop_light_up() {
  _lighting = false;
  disconnect(_tick);
  if (AppContext* ctx = AppContext::instance()) ctx->clock()->cancel(_close_token);
  _close_token = 0;
}

void DaomarkCompensationOverlay::on_tick(double now) {
  if (!_lighting || !_shown) return;
  for (int i = 0; i < _rows.rowCount(); ++i) {
    const Rules::Tint tint = Rules::card_tint(i, now - _lit_started);
    // The glow follows how far red has risen from 1.0 towards its peak. With a peak red of 1.5,
    // for example, a tint of 1.25 gives 0.25 / 0.5 * 0.4 = 0.2; an untinted card gets 0 and the
    // peak gives 0.4. PEAK_TINT.r must therefore differ from 1.0.
    _rows.set_light(i, QVariantList{tint.r, tint.g, tint.b, tint.a},
                    (tint.r - 1.0) / (Rules::PEAK_TINT.r - 1.0) * GLOW_PEAK_OPACITY);
  }
}

// Reached from the veil, the put-away button and the light-up timer; whichever comes second finds
// _shown false and emits nothing.
void DaomarkCompensationOverlay::close() {
  if (!_shown) return;
  stop_light_up();
  _shown = false;
  Q_EMIT state_changed();
}

DetailPanelStyle DaomarkCompensationOverlay::panel_style() { return DaoMarkNodeRowFactory::make_detail_panel_style(); }

}  // namespace xianlu
