#pragma once
// The Dao-mark compensation popup: once per app version the archived lives
// are judged again (SaveManager::settle_dao_mark_compensation) and, when that
// granted marks, `try_show` puts "天机补录" over the title screen, listing them
// as mark cards whose run source opens the life that earned them. The grant
// is saved before the popup shows, so closing it in any way loses nothing.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string_view>

#include "meta/dao_mark_node_row_factory.h"
#include "core/json.h"
#include "meta/dao_mark_row_model.h"

namespace xianlu {

class DaomarkCompensationPopup : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit DaomarkCompensationPopup(QObject* parent = nullptr) : QObject(parent) {}

  // Runs the compensation for the build's version; true when a popup was put on the screen.
  Q_INVOKABLE static bool try_show(QQuickItem* screen);
  // The same for a given version (an empty one never compensates).
  static bool try_show_for_version(QQuickItem* screen, std::string_view app_version);
  // The popup over a payload, without running the compensation; nullptr when it cannot be made.
  static QQuickItem* show_payload(QQuickItem* screen, const Json& payload);
};

// The popup's view-model, handed to its layout
// (`scenes/ui/DaomarkCompensationOverlay`) as `model`: the cards, the summary
// line, accept with its light-up on the UI clock, and put away. Closing
// removes the layout's root, its `page`.
class DaomarkCompensationOverlay : public QObject {
  Q_OBJECT
  // Its layout, scenes/ui/DaomarkCompensationOverlay.qml, is the QML type DaomarkCompensationOverlay.
  QML_NAMED_ELEMENT(DaomarkCompensationModel)
  QML_UNCREATABLE("made by DaomarkCompensationPopup")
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
  static DetailPanelStyle panel_style();
  ~DaomarkCompensationOverlay() override;

  void set_payload(const Json& payload);
  void set_page(QQuickItem* page) { _page = page; }
  Q_INVOKABLE void accept();
  Q_INVOKABLE void put_away() { close(); }
  // A tap on the veil, in any state.
  Q_INVOKABLE void close();

  QString title() const;
  QString subtitle() const;
  QString accept_text() const;
  QString put_away_text() const;
  QString summary_text() const { return _summary; }
  bool buttons_enabled() const { return !_lighting; }
  bool lighting() const { return _lighting; }
  bool closed() const { return _closed; }
  DaoMarkRowModel* rows() { return &_rows; }

 Q_SIGNALS:
  void payload_changed();
  void state_changed();

 private:
  void on_tick(double now);

  DaoMarkRowModel _rows;
  QString _summary;
  bool _lighting = false;
  bool _closed = false;
  double _lit_started = 0;
  std::uint64_t _close_token = 0;
  QPointer<QQuickItem> _page;
};

}  // namespace xianlu
