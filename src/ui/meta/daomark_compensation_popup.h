#pragma once
// The Dao-mark compensation notice "天机补录": once per app version the
// archived lives are judged again (SaveManager::settle_dao_mark_compensation)
// and, when that granted marks, the title shows them as mark cards whose run
// source opens the life that earned them. The grant is saved before the
// notice shows, so closing it in any way loses nothing. Not an item: the
// title's view-model holds one as `compensation`, and its layout makes the
// overlay (`scenes/ui/DaomarkCompensationOverlay`) while `shown`.

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <string_view>

#include "core/json.h"
#include "meta/dao_mark_node_row_factory.h"
#include "meta/dao_mark_row_model.h"

namespace xianlu {

// The notice's view-model: the cards, the summary line, accept with its
// light-up on the UI clock, and put away.
class DaomarkCompensationOverlay : public QObject {
  Q_OBJECT
  // Its layout, scenes/ui/DaomarkCompensationOverlay.qml, is the QML type DaomarkCompensationOverlay.
  QML_NAMED_ELEMENT(DaomarkCompensationModel)
  QML_UNCREATABLE("the title's view-model holds one")
  Q_PROPERTY(bool shown READ shown NOTIFY state_changed)
  // Where it stacks on the title: above the refund notice.
  Q_PROPERTY(int layer READ layer CONSTANT)
  // The framed panel every Dao-mark list shares.
  Q_PROPERTY(xianlu::DetailPanelStyle panel_style READ panel_style CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
  Q_PROPERTY(QString accept_text READ accept_text CONSTANT)
  Q_PROPERTY(QString put_away_text READ put_away_text CONSTANT)
  Q_PROPERTY(QString summary_text READ summary_text NOTIFY payload_changed)
  Q_PROPERTY(bool buttons_enabled READ buttons_enabled NOTIFY state_changed)
  Q_PROPERTY(bool lighting READ lighting NOTIFY state_changed)
  // The granted marks' cards.
  Q_PROPERTY(xianlu::DaoMarkRowModel* rows READ rows CONSTANT)

 public:
  explicit DaomarkCompensationOverlay(QObject* parent = nullptr);
  ~DaomarkCompensationOverlay() override;
  static DetailPanelStyle panel_style();
  static int layer();

  // Runs the compensation for the build's version; true when the notice shows.
  bool try_show();
  // The same for a given version (an empty one never compensates).
  bool try_show_for_version(std::string_view app_version);
  // Shows a payload without running the compensation, in place of any shown.
  void show_payload(const Json& payload);
  Q_INVOKABLE void accept();
  Q_INVOKABLE void put_away() { close(); }
  // A tap on the veil, in any state.
  Q_INVOKABLE void close();

  bool shown() const { return _shown; }
  bool closed() const { return !_shown; }
  QString title() const;
  QString subtitle() const;
  QString accept_text() const;
  QString put_away_text() const;
  QString summary_text() const { return _summary; }
  bool buttons_enabled() const { return !_lighting; }
  bool lighting() const { return _lighting; }
  DaoMarkRowModel* rows() { return &_rows; }

 Q_SIGNALS:
  void payload_changed();
  void state_changed();

 private:
  void set_payload(const Json& payload);
  void stop_light_up();
  void on_tick(double now);

  DaoMarkRowModel _rows;
  QString _summary;
  bool _shown = false;
  bool _lighting = false;
  double _lit_started = 0;
  std::uint64_t _close_token = 0;
  QMetaObject::Connection _tick;
};

}  // namespace xianlu
