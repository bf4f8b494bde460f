/*
 * Turns a leaderboard session into bindable properties for a QML panel. Most getters read straight
 * through to the session, and the session's change callback refills the row model and then emits
 * view_changed, so the layout re-reads them. The session exists only from componentComplete on;
 * before that, or with no AppContext, the getters return fallbacks and the press methods do
 * nothing. UI clock ticks move the session's time forward until the panel is closed.
 */
#include "meta/daohen_board_overlay.h"

#include <QColor>

#include <cmath>

#include "meta/dao_mark_node_row_factory.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "shell/ui_clock.h"
#include "platform/diagnostics_builder.h"
#include "ui_rules/meta/dao_mark_board_session.h"

namespace xianlu {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

DaohenBoardOverlay::DaohenBoardOverlay(QObject* parent) : QObject(parent) {}

// Covers removal without close(). After an ordinary close() both calls here run a second time, so
// they must stay harmless when repeated.
DaohenBoardOverlay::~DaohenBoardOverlay() {
  if (_session) _session->close();
  if (AppContext* ctx = AppContext::instance()) ctx->input()->close_modal(this);
}

void DaohenBoardOverlay::componentComplete() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  Services& services = ctx->services();
  DaohenBoardSession::Options options;
  options.tier_index = _tier_index;
  // QML hands the counts over as doubles. Rounding to the nearest whole number turns 41.9999 into
  // 42, where a plain cast would give 41.
  options.my_progress = std::llround(_my_progress);
  options.my_points = std::llround(_my_points);
  options.load_timeout_sec = _load_timeout_sec;
  _session = std::make_unique<DaohenBoardSession>(services.leaderboard_service(), services.taptap_service(),
                                                  services.save_manager(), options);
  // Set before open(), so a change reported while opening is not lost. The rows are replaced
  // before the signal, so a handler of view_changed already finds the new ones.
  _session->changed = [this] {
    _row_model.set_records(row_records());
    Q_EMIT view_changed();
  };
  connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) {
    // A closed panel can outlive close() until its holder removes it; _closed keeps the session's
    // time from running on meanwhile.
    if (_session && !_closed) _session->advance(delta);
  });
  ctx->input()->open_modal(this);
  _session->open();
}

void DaohenBoardOverlay::press_tab(const QString& tab) {
  if (_session) _session->press_tab(tab.toStdString());
}
void DaohenBoardOverlay::press_refresh() {
  if (_session) _session->press_refresh();
}
void DaohenBoardOverlay::open_official() {
  if (_session) _session->open_official();
}

void DaohenBoardOverlay::close() {
  if (_closed) return;
  // Set before the calls below, so a nested close() returns at once and closed is emitted once.
  // That signal comes last because the holder reacts to it by removing the panel.
  _closed = true;
  if (_session) _session->close();
  if (AppContext* ctx = AppContext::instance()) ctx->input()->close_modal(this);
  Q_EMIT closed();
}

void DaohenBoardOverlay::handle_back(const QString&) { close(); }

QString DaohenBoardOverlay::tab() const { return _session ? q(_session->tab()) : QStringLiteral("tier"); }
QString DaohenBoardOverlay::title() const { return _session ? q(_session->title()) : QString(); }
QString DaohenBoardOverlay::rank_line() const { return _session ? q(_session->rank_line()) : QString(); }
QString DaohenBoardOverlay::pinned_text() const { return _session ? q(_session->pinned_text()) : QString(); }
bool DaohenBoardOverlay::hint_visible() const { return _session && _session->hint_visible(); }
QString DaohenBoardOverlay::hint() const { return _session ? q(_session->hint()) : QString(); }
QString DaohenBoardOverlay::list_text() const {
  return _session ? q(_session->list_text()) : QString::fromUtf8(DaohenBoardSession::LOADING_TEXT);
}
bool DaohenBoardOverlay::loading_done() const { return _session && _session->loading_done(); }

// The keys must match the role names given to _row_model in the header.
QList<QVariantMap> DaohenBoardOverlay::row_records() const {
  QList<QVariantMap> out;
  if (!_session) return out;
  for (const DaohenBoardSession::Row& r : _session->rows())
    out.push_back(QVariantMap{{"rank_text", q(r.rank_text)},
                              {"rank_color", QColor(q(r.rank_color))},
                              {"rank_outline", r.rank_outline},
                              {"name", q(r.name)},
                              {"own", r.own},
                              {"points_visible", r.points_visible},
                              {"points_text", q(r.points_text)},
                              {"score_text", q(r.score_text)},
                              {"bar_visible", r.bar_visible},
                              {"bar", r.bar}});
  return out;
}

QVariantList DaohenBoardOverlay::tabs() const {
  QVariantList out;
  for (const DaohenBoardSession::Tab& t : DaohenBoardSession::TABS())
    out.push_back(QVariantMap{{"id", QString::fromUtf8(t.id)}, {"button", QString::fromUtf8(t.button)}});
  return out;
}

QString DaohenBoardOverlay::version_text() const { return q(DiagnosticsBuilder::build_app_version()); }

DetailPanelStyle DaohenBoardOverlay::panel_style() { return DaoMarkNodeRowFactory::make_detail_panel_style(); }

}  // namespace xianlu
