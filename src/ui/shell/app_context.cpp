/*
 * Joins the services to QML through one process-wide context: file URLs, sounds and the frame
 * loop. The first context constructed fills a shared pointer that both C++ and the QML singleton
 * factory read, so it must exist before QML first asks for it.
 */
#include "shell/app_context.h"

#include <QJSEngine>
#include <QQmlEngine>

#include "services/audio/audio_manager.h"
#include "services/services.h"

namespace xianlu {

namespace {
AppContext* g_current = nullptr;
}

AppContext::AppContext(Services& services, QObject* parent) : QObject(parent), _services(services) {
  if (!g_current) g_current = this;
}

AppContext::~AppContext() {
  if (g_current == this) g_current = nullptr;
}

AppContext* AppContext::instance() { return g_current; }

AppContext* AppContext::create(QQmlEngine*, QJSEngine*) {
  // Otherwise the engine would own the returned singleton and could delete an object its maker
  // also destroys.
  if (g_current) QJSEngine::setObjectOwnership(g_current, QJSEngine::CppOwnership);
  return g_current;
}

QUrl AppContext::asset_url(const QString& content_path) const {
  const auto path = _services.content_root() / content_path.toStdString();
  return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

void AppContext::configure_engine(QQmlEngine& engine) {
  // A static module's qmldir lies at qrc:/Xianlu/qmldir.
  engine.addImportPath(QStringLiteral("qrc:/"));
}

void AppContext::play_sfx(const QString& id) {
  _services.audio_manager().play_sfx(id.toStdString());
  Q_EMIT sfx_requested(id);
}

void AppContext::play_click() { play_sfx(QStringLiteral("button_click")); }

void AppContext::start_frames() {
  // Once the clock is realtime, a second connection would run process_frame twice per tick.
  if (_clock.is_realtime()) return;
  connect(&_clock, &UiClock::ticked, this, [this] { _services.process_frame(); });
  _clock.start_realtime();
}

}  // namespace xianlu
