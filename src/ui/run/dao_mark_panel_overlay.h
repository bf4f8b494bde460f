#pragma once
// The in-run Dao-mark panel: a modal over the run screen listing the unlit
// marks under three tabs (the origin's own, those this life has shown within
// reach, all unlit), over `DaoMarkPanelState`. After each settled choice the
// run screen asks `detect_reach_change` and ripples its Dao-mark button
// (`DaoMarkIconRipple`) when it answers true. Both are controllers their
// layouts (scenes/ui/DaoMarkPanelOverlay, scenes/ui/DaoMarkIconRipple) hold
// as `model`.

#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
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
  // The screen's size, which fits the panel.
  Q_PROPERTY(QSizeF room MEMBER _room NOTIFY room_changed)
  Q_PROPERTY(QString active_tab READ active_tab NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(bool list_empty READ list_empty NOTIFY changed)
  Q_PROPERTY(int panel_width READ panel_width NOTIFY changed)
  Q_PROPERTY(int list_height READ list_height NOTIFY changed)
  Q_PROPERTY(xianlu::DetailPanelStyle panel_style READ panel_style CONSTANT)
  // The cards of the tab shown.
  Q_PROPERTY(xianlu::DaoMarkRowModel* rows READ rows CONSTANT)

 public:
  explicit DaoMarkPanelOverlayBase(QObject* parent = nullptr);
  ~DaoMarkPanelOverlayBase() override;

  Q_INVOKABLE void open() override;
  Q_INVOKABLE void close() override;
  Q_INVOKABLE bool close_if_open();
  Q_INVOKABLE bool detect_reach_change() override;
  Q_INVOKABLE void _on_tab_pressed(const QString& tab);
  // The back keys while the panel is shown (the input dispatcher's modal).
  Q_INVOKABLE void handle_back(const QString& action);

  bool panel_visible() const { return is_shown(); }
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
  void room_changed();
  // The list goes back to its top (the layout does it now and once more after its layout pass).
  void scroll_reset();

 private:
  DaoMarkPanelState::Sources sources() const;
  void _render_list();
  void scroll_to_top();

  DaoMarkPanelState _state;
  DaoMarkRowModel _rows;
  DaoMarkPanelState::PanelSize _size{DaoMarkPanelState::PANEL_MAX_WIDTH, DaoMarkPanelState::SCROLL_MAX_HEIGHT, false};
  QSizeF _room;
  bool _list_empty = false;
  QString _hint;
};

// The gold flash and two rings around the Dao-mark button when the marks
// within reach changed; `play` starts it over.
class DaoMarkIconRipple : public xianlu::RunRipple {
  Q_OBJECT
  QML_NAMED_ELEMENT(DaoMarkIconRippleBase)
  Q_PROPERTY(bool running READ running NOTIFY running_changed)

 public:
  explicit DaoMarkIconRipple(QObject* parent = nullptr);
  Q_INVOKABLE void play() override;
  bool running() const { return _running; }
  double elapsed() const { return _t; }

 Q_SIGNALS:
  void running_changed();
  // A frame passed: the canvas redraws.
  void frame();

 private:
  void on_tick(double delta);
  double _t = DaoMarkIconRippleRules::DURATION;
  bool _running = false;
};

// The painted circles of a DaoMarkIconRipple, around the canvas's centre.
class DaoMarkIconRippleCanvas : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(xianlu::DaoMarkIconRipple* ripple READ ripple WRITE set_ripple NOTIFY ripple_changed)

 public:
  explicit DaoMarkIconRippleCanvas(QQuickItem* parent = nullptr);
  DaoMarkIconRipple* ripple() const { return _ripple; }
  void set_ripple(DaoMarkIconRipple* ripple);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void ripple_changed();

 private:
  QPointer<DaoMarkIconRipple> _ripple;
};

}  // namespace xianlu
