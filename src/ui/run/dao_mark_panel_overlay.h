#pragma once
// The in-run Dao-mark panel: a modal over the run screen listing the unlit
// marks under three tabs (the origin's own, those this life has shown within
// reach, all unlit), over `DaoMarkPanelState`. After each settled choice the
// run screen asks `detect_reach_change` and ripples its Dao-mark button
// (`DaoMarkIconRipple`) when it answers true.

#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "meta/dao_mark_node_row_factory.h"
#include "meta/dao_mark_row_model.h"
#include "run/run_layers.h"
#include "ui_rules/run/dao_mark_panel_rules.h"

namespace xianlu {

class DaoMarkPanelOverlayBase : public xianlu::RunOverlay {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool panel_visible READ panel_visible NOTIFY changed)
  Q_PROPERTY(QString active_tab READ active_tab NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(bool list_empty READ list_empty NOTIFY changed)
  Q_PROPERTY(int panel_width READ panel_width NOTIFY changed)
  Q_PROPERTY(int list_height READ list_height NOTIFY changed)
  Q_PROPERTY(xianlu::DetailPanelStyle panel_style READ panel_style CONSTANT)
  // The cards of the tab shown.
  Q_PROPERTY(xianlu::DaoMarkRowModel* rows READ rows CONSTANT)

 public:
  explicit DaoMarkPanelOverlayBase(QQuickItem* parent = nullptr);
  ~DaoMarkPanelOverlayBase() override;

  Q_INVOKABLE void open() override;
  Q_INVOKABLE void close() override;
  Q_INVOKABLE bool close_if_open();
  Q_INVOKABLE bool detect_reach_change() override;
  Q_INVOKABLE void _on_tab_pressed(const QString& tab);
  // The back keys while the panel is shown (the input dispatcher's modal).
  Q_INVOKABLE void handle_back(const QString& action);

  bool panel_visible() const { return _shown; }
  QString active_tab() const { return QString::fromStdString(_state.active_tab()); }
  QString hint() const { return _hint; }
  bool list_empty() const { return _list_empty; }
  int panel_width() const { return _size.panel_width; }
  int list_height() const { return _size.list_height; }
  static DetailPanelStyle panel_style();
  const DaoMarkPanelState& state() const { return _state; }
  DaoMarkRowModel* rows() { return &_rows; }

 Q_SIGNALS:
  void changed();
  // The list goes back to its top (the layout does it now and once more after its layout pass).
  void scroll_reset();

 private:
  DaoMarkPanelState::Sources sources() const;
  void _render_list();
  void scroll_to_top();

  DaoMarkPanelState _state;
  DaoMarkRowModel _rows;
  DaoMarkPanelState::PanelSize _size{DaoMarkPanelState::PANEL_MAX_WIDTH, DaoMarkPanelState::SCROLL_MAX_HEIGHT, false};
  bool _shown = false;
  bool _list_empty = false;
  QString _hint;
};

// The gold flash and two rings around the Dao-mark button when the marks
// within reach changed; `play` starts it over.
class DaoMarkIconRipple : public xianlu::RunRipple {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool running READ running NOTIFY running_changed)

 public:
  explicit DaoMarkIconRipple(QQuickItem* parent = nullptr);
  Q_INVOKABLE void play() override;
  bool running() const { return _running; }
  double elapsed() const { return _t; }

 Q_SIGNALS:
  void running_changed();

 protected:
  void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

 private:
  void on_tick(double delta);
  QQuickPaintedItem* _painter = nullptr;
  double _t = DaoMarkIconRippleRules::DURATION;
  bool _running = false;
};

}  // namespace xianlu
