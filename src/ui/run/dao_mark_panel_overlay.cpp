/*
 * Gathers the character and the two stored profiles, lets `DaoMarkPanelState` turn them into rows,
 * and publishes rows, hint and panel size to the layout. Opening and switching tabs both run
 * `_render_list`, then `changed`, then a scroll reset, so the layout reads finished values. The
 * shown flag also guards the input dispatcher's modal entry, added and removed once per showing.
 * Separately, a clock-driven ripple keeps an elapsed time that its canvas reads at each repaint.
 */
#include "run/dao_mark_panel_overlay.h"

#include <QPainter>

#include "meta/dao_mark_node_row_factory.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/save_manager.h"

namespace xianlu {

DaoMarkPanelOverlayBase::DaoMarkPanelOverlayBase(QObject* parent) : RunOverlay(parent) {}

DaoMarkPanelOverlayBase::~DaoMarkPanelOverlayBase() {
  // A panel destroyed while still shown takes itself off the dispatcher, which was handed this
  // pointer in `open`.
  if (is_shown())
    if (AppContext* ctx = AppContext::instance()) ctx->input()->close_modal(this);
}

// Reads everything anew at each call; without an application context the result stays
// default-constructed.
DaoMarkPanelState::Sources DaoMarkPanelOverlayBase::sources() const {
  DaoMarkPanelState::Sources s;
  if (AppContext* ctx = AppContext::instance()) {
    Services& services = ctx->services();
    s.character = services.game_state().get_character();
    s.dao_mark_profile = services.save_manager().profile_store().get_dao_mark_profile();
    s.user_profile = services.save_manager().profile_store().get_user_profile();
  }
  return s;
}

void DaoMarkPanelOverlayBase::open() {
  // A layout that is not applied keeps the previous size, at first the maximum set in the header.
  if (const auto size = DaoMarkPanelState::_apply_responsive_layout(_room.width(), _room.height()); size.applied)
    _size = size;
  // Refresh comes before rendering, as the rows are filtered from the state's data. Opening again
  // while shown refreshes the list but adds no second modal entry.
  _state._refresh_data(sources());
  _render_list();
  if (!is_shown()) {
    set_shown(true);
    if (AppContext* ctx = AppContext::instance()) ctx->input()->open_modal(this);
  }
  Q_EMIT changed();
  scroll_to_top();
}

void DaoMarkPanelOverlayBase::close() {
  _state.close();
  if (is_shown()) {
    set_shown(false);
    if (AppContext* ctx = AppContext::instance()) ctx->input()->close_modal(this);
  }
  Q_EMIT changed();
}

DetailPanelStyle DaoMarkPanelOverlayBase::panel_style() { return DaoMarkNodeRowFactory::make_detail_panel_style(); }

bool DaoMarkPanelOverlayBase::close_if_open() {
  if (!is_shown()) return false;
  close();
  return true;
}

void DaoMarkPanelOverlayBase::handle_back(const QString&) { close_if_open(); }

bool DaoMarkPanelOverlayBase::detect_reach_change() { return _state.detect_reach_change(sources()); }

void DaoMarkPanelOverlayBase::_on_tab_pressed(const QString& tab) {
  if (!_state._on_tab_pressed(tab.toStdString())) return;
  _render_list();
  Q_EMIT changed();
  scroll_to_top();
}

void DaoMarkPanelOverlayBase::_render_list() {
  const Json rows = _state._filtered_nodes();
  std::vector<DaoMarkRowModel::Row> cards;
  for (const Json& node : rows)
    cards.push_back(DaoMarkRowModel::make(node, json::get_string(node, "axis"), _state._row_options(node)));
  _rows.set_rows(std::move(cards));
  _list_empty = rows.empty();
  _hint = QString::fromStdString(_state._tab_hint(_state.count_rows(rows)));
}

// The queued call has this object as its context, so Qt drops it if the panel is destroyed first.
void DaoMarkPanelOverlayBase::scroll_to_top() {
  Q_EMIT scroll_reset();
  // Once more after the layout pass, when the new cards have their heights.
  QMetaObject::invokeMethod(this, [this] { Q_EMIT scroll_reset(); }, Qt::QueuedConnection);
}

DaoMarkIconRipple::DaoMarkIconRipple(QObject* parent) : RunRipple(parent) {
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
}

void DaoMarkIconRipple::play() {
  _t = 0.0;
  // A call during a run only rewinds the time; `running` is already true, so its signal is not
  // repeated.
  if (!_running) {
    _running = true;
    Q_EMIT running_changed();
  }
  Q_EMIT frame();
}

void DaoMarkIconRipple::on_tick(double delta) {
  if (!_running) return;
  // The time stops exactly at the end: with 0.1 left, a delta of 0.25 adds only 0.1.
  _t = std::min(_t + delta, DaoMarkIconRippleRules::DURATION);
  // `_running` falls before the last `frame`, so the repaint that signal asks for finds the ripple
  // stopped and draws nothing, which clears the final circles.
  if (_t >= DaoMarkIconRippleRules::DURATION) {
    _running = false;
    Q_EMIT running_changed();
  }
  Q_EMIT frame();
}

DaoMarkIconRippleCanvas::DaoMarkIconRippleCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setAcceptedMouseButtons(Qt::NoButton);
}

void DaoMarkIconRippleCanvas::set_ripple(DaoMarkIconRipple* ripple) {
  if (_ripple == ripple) return;
  // Without this the old ripple's frames would go on repainting the canvas.
  if (_ripple) disconnect(_ripple, nullptr, this, nullptr);
  _ripple = ripple;
  if (_ripple) connect(_ripple, &DaoMarkIconRipple::frame, this, [this] { update(); });
  Q_EMIT ripple_changed();
  update();
}

void DaoMarkIconRippleCanvas::paint(QPainter* painter) {
  if (!_ripple || !_ripple->running()) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(width() / 2, height() / 2);
  const QColor gold(QString::fromLatin1(DaoMarkIconRippleRules::GOLD.data(),
                                        static_cast<qsizetype>(DaoMarkIconRippleRules::GOLD.size())));
  for (const auto& circle : DaoMarkIconRippleRules::frame(_ripple->elapsed())) {
    QColor k = gold;
    k.setAlphaF(static_cast<float>(circle.alpha));
    if (circle.filled) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(k);
    } else {
      painter->setPen(QPen(k, circle.width));
      painter->setBrush(Qt::NoBrush);
    }
    painter->drawEllipse(c, circle.radius, circle.radius);
  }
}

}  // namespace xianlu
