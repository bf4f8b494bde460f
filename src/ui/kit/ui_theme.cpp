/*
 * Shows the theme manager's state to QML: names, colours, the font size mode and the variation
 * records read from the theme's QML resource. The setters only pass a request on; a theme change
 * comes back through the manager's signal, and reload() then reads the variations and notifies the
 * bindings. Without services the getters answer fallbacks and the setters return false.
 */
#include "kit/ui_theme.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

#include "core/log.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"

namespace xianlu {

UiTheme* UiTheme::create(QQmlEngine* qml, QJSEngine*) {
  AppContext* context = AppContext::instance();
  // The running app's services come first, then the current ones; the constructor also takes null.
  return new UiTheme(qml, context ? &context->services() : Services::current());
}

UiTheme::UiTheme(QQmlEngine* engine, Services* services) : _engine(engine), _services(services) {
  if (_services) {
    // The callbacks capture this object, so their connections are kept for the destructor to undo.
    _connection = _services->theme_manager().theme_changed.connect([this](const std::string&) { reload(); });
    _font_connection = _services->theme_manager().font_size_changed.connect(
        [this](const std::string&) { Q_EMIT font_size_changed(); });
  }
  // The first load happens here, since no change signal has come yet.
  reload();
}

UiTheme::~UiTheme() {
  // The pointer is compared before it is followed: services that are no longer current may already
  // be destroyed, and their theme manager with them.
  if (_services && Services::current() == _services) {
    _services->theme_manager().theme_changed.disconnect(_connection);
    _services->theme_manager().font_size_changed.disconnect(_font_connection);
  }
}

QString UiTheme::theme_id() const {
  return QString::fromStdString(_services ? _services->theme_manager().get_theme_id() : ThemeManager::DEFAULT_THEME_ID);
}

QString UiTheme::display_name() const {
  return _services ? QString::fromStdString(_services->theme_manager().get_display_name()) : QString();
}

bool UiTheme::is_jiaomo_xuanjing() const { return _services && _services->theme_manager().is_jiaomo_xuanjing(); }

QString UiTheme::resource() const {
  // The first entry of the theme table is the fallback, so reload() has a resource to load even
  // without services.
  return QString::fromStdString(_services ? _services->theme_manager().get_theme_resource()
                                          : std::string(ThemeManager::THEMES[0].theme_resource));
}

bool UiTheme::set_theme(const QString& theme_id) {
  return _services && _services->theme_manager().set_theme(theme_id.toStdString());
}

bool UiTheme::set_font_size_mode(const QString& mode) {
  return _services && _services->theme_manager().set_font_size_mode(mode.toStdString());
}

QString UiTheme::font_size_mode() const {
  return QString::fromStdString(_services ? _services->theme_manager().get_font_size_mode()
                                          : ThemeManager::FONT_SIZE_NORMAL);
}

QColor UiTheme::color(const QString& token) const {
  if (!_services) return QColor(Qt::white);
  const ThemeColor c = _services->theme_manager().get_color(token.toStdString());
  return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                          static_cast<float>(c.a));
}

UiThemeColors UiTheme::colors() const {
  // The tokens ThemeManager colours; any other answers white through color().
  UiThemeColors out;
  out.primary_text = color(QStringLiteral("primary_text"));
  out.secondary_text = color(QStringLiteral("secondary_text"));
  out.accent = color(QStringLiteral("accent"));
  out.background = color(QStringLiteral("background"));
  out.overlay_backdrop = color(QStringLiteral("overlay_backdrop"));
  out.danger_border = color(QStringLiteral("danger_border"));
  return out;
}

QVariantMap UiTheme::load_variations(QQmlEngine& engine, const QString& resource) {
  // The resource is a path without its extension: "a/b" becomes "qrc:/Xianlu/a/b.qml".
  QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Xianlu/") + resource + QStringLiteral(".qml")));
  // The created object belongs to the caller; it is needed only until its property is read, and is
  // freed on return.
  std::unique_ptr<QObject> theme(component.create());
  // A failed load is logged and gives an empty map, which replaces the earlier variations in
  // reload().
  if (!theme) {
    logf("UiTheme: cannot load %s: %s", resource.toStdString(), component.errorString().toStdString());
    return {};
  }
  QVariant variations = theme->property("variations");
  // A JavaScript object held in a QML property can arrive as a QJSValue, so it is unwrapped before
  // being read as a map.
  if (variations.canConvert<QJSValue>()) variations = variations.value<QJSValue>().toVariant();
  return variations.toMap();
}

void UiTheme::reload() {
  // The new map is in place before the signal, so bindings that read it again get the new records.
  _variations = _engine ? load_variations(*_engine, resource()) : QVariantMap();
  Q_EMIT theme_changed();
}

}  // namespace xianlu
