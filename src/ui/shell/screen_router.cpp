#include "shell/screen_router.h"

#include <QFile>
#include <QMetaObject>

#include "core/log.h"

namespace xianlu {

ScreenRouter::ScreenRouter(QObject* parent) : QObject(parent) {}

QString ScreenRouter::normalised(const QString& path) {
  QString p = path.trimmed();
  if (p.startsWith(QStringLiteral("res://"))) p = p.mid(6);
  if (p.endsWith(QStringLiteral(".qml")) || p.endsWith(QStringLiteral(".tscn"))) p.truncate(p.lastIndexOf(u'.'));
  return p;
}

QUrl ScreenRouter::layout_url(const QString& path) {
  const QString p = normalised(path);
  if (p.isEmpty() || p.contains(QStringLiteral(".."))) return {};
  const QString file = QStringLiteral(":/Xianlu/") + p + QStringLiteral(".qml");
  if (!QFile::exists(file)) return {};
  return QUrl(QStringLiteral("qrc") + file);
}

bool ScreenRouter::change_scene(const QString& requested_path) {
  const QString path = normalised(requested_path);
  _requested = path;
  Q_EMIT requested(path);
  const QUrl url = layout_url(path);
  if (url.isEmpty()) {
    logf("ScreenRouter: no screen at \"%s\"; staying on \"%s\"", path.toStdString(), _current.toStdString());
    return false;
  }
  // Only the newest request lands when several come in one turn.
  const quint64 generation = ++_generation;
  QMetaObject::invokeMethod(
      this,
      [this, path, url, generation] {
        if (generation == _generation) apply(path, url);
      },
      Qt::QueuedConnection);
  return true;
}

void ScreenRouter::apply(const QString& path, const QUrl& url) {
  // The same screen again is a fresh build (the title after deleting all
  // data): the loader lets go of the old one first.
  if (url == _source) {
    _source = QUrl();
    Q_EMIT scene_changed(_current);
  }
  _current = path;
  _source = url;
  Q_EMIT scene_changed(path);
}

}  // namespace xianlu
