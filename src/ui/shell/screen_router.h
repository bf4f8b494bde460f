#pragma once
// Switches the whole-window screen by its screen path ("scenes/start_screen").
// The layout of a path is qrc:/Xianlu/<path>.qml; a path without a layout is
// logged and the current screen stays. The switch lands on the next turn of
// the event loop, so a screen may ask for it from inside its own handlers.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class ScreenRouter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The router belongs to AppContext")
  Q_PROPERTY(QString current_path READ current_path NOTIFY scene_changed)
  Q_PROPERTY(QUrl source READ source NOTIFY scene_changed)
  Q_PROPERTY(QString requested_path READ requested_path NOTIFY requested)

 public:
  explicit ScreenRouter(QObject* parent = nullptr);

  // A path as the router names it: "res://scenes/x.qml" is "scenes/x".
  static QString normalised(const QString& path);
  // The layout URL of a screen path; empty when the path has no layout.
  static QUrl layout_url(const QString& path);

  Q_INVOKABLE bool has_layout(const QString& path) const { return !layout_url(path).isEmpty(); }
  // Asks for the screen at `path`; false (and a log line) when it has none.
  Q_INVOKABLE bool change_scene(const QString& path);

  QString current_path() const { return _current; }
  QUrl source() const { return _source; }
  // The last path asked for, shown or not.
  QString requested_path() const { return _requested; }

 Q_SIGNALS:
  void scene_changed(const QString& path);
  void requested(const QString& path);

 private:
  void apply(const QString& path, const QUrl& url);
  QString _current;
  QString _requested;
  QUrl _source;
  quint64 _generation = 0;
};

}  // namespace xianlu
