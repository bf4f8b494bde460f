#include "tag_pill.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>

#include "shell/app_context.h"
#include "json_variant.h"
#include "text_measure.h"
#include "ui_typography.h"
#include "ui_fonts.h"
#include "kit/design_viewport.h"

namespace xianlu {

namespace {

// The options as a record; colours as hex text, the tap action left out.
Json options_record(QVariantMap options) {
  options.remove(QStringLiteral("on_tap"));
  return to_json(QVariant(options));
}

TextMeasurer tag_measurer() { return font_measurer(TagPill::tag_font_family()); }

// Every tooltip of any pill that stands on the window's root.
void remove_open_tooltips(QQuickWindow* window) {
  if (!window) return;
  QQuickItem* root = window->contentItem();
  if (DesignViewport* viewport = DesignViewport::in_window(window)) root = viewport;
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() != QLatin1String(TagPill::TOOLTIP_NAME)) continue;
    child->setVisible(false);
    child->setParentItem(nullptr);
    child->deleteLater();
  }
}

}  // namespace

TagPill::TagPill(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setFiltersChildMouseEvents(false);
  _look = TagPillStyle::resolve("", Json::object(), tag_measurer());
}

TagPill::~TagPill() { close_tooltip(); }

QString TagPill::tag_font_family() { return UiFonts::family_for(UiTypography::TAG_FONT_PATH); }

double TagPill::measure_text_width(const QString& text_value, int font_size) {
  static const TextMeasurer measure = tag_measurer();
  return measure ? measure(text_value.toStdString(), font_size) : 0.0;
}

QColor TagPill::to_qcolor(const Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }
QColor TagPill::pill_color() const { return to_qcolor(_look.colour); }
QColor TagPill::text_color() const { return to_qcolor(_look.text_colour); }
QColor TagPill::background_color() const { return to_qcolor(_look.background); }
QColor TagPill::border_color() const { return to_qcolor(_look.border_colour); }

void TagPill::setup(const QString& text_value, const QVariantMap& options) {
  _text = text_value;
  store_options(options);
  if (isComponentComplete()) apply();
}

void TagPill::set_text(const QString& text_value) {
  if (text_value == _text) return;
  _text = text_value;
  if (isComponentComplete()) apply();
}

void TagPill::set_options(const QVariantMap& options) {
  if (store_options(options) && isComponentComplete()) apply();
}

bool TagPill::store_options(const QVariantMap& options) {
  const QVariant tap = options.value(QStringLiteral("on_tap"));
  _on_tap_js = tap.canConvert<QJSValue>() ? tap.value<QJSValue>() : QJSValue();
  if (!_on_tap_js.isCallable()) _on_tap_js = QJSValue();
  if (options == _options_map) return false;
  _options_map = options;
  _options = options_record(options);
  Q_EMIT options_changed();
  return true;
}

// A declared pill is measured once, with its text and options both set.
void TagPill::componentComplete() {
  QQuickItem::componentComplete();
  apply();
}

void TagPill::set_variation_style(const QVariantMap& style) {
  if (style == _variation_style) return;
  _variation_style = style;
  Q_EMIT variation_style_changed();
  if (isComponentComplete()) apply();
}

// Text, options and the theme's frame are applied whole each time any changes.
void TagPill::apply() {
  const std::string before = _look.theme_variation;
  _look = TagPillStyle::resolve(_text.toStdString(), _options, tag_measurer(),
                                TagPillStyle::theme_base(to_json(QVariant(_variation_style))));
  setImplicitWidth(_look.min_width);
  setImplicitHeight(_look.min_height);
  if (_look.theme_variation != before) Q_EMIT theme_variation_changed();
  Q_EMIT look_changed();
}

void TagPill::mousePressEvent(QMouseEvent* event) {
  _armed = true;
  _press_point = event->scenePosition();
  event->accept();
}

void TagPill::mouseReleaseEvent(QMouseEvent* event) {
  const bool armed = _armed;
  _armed = false;
  const QPointF at = event->scenePosition();
  if (!armed || std::hypot(at.x() - _press_point.x(), at.y() - _press_point.y()) > TagPillStyle::TAP_SLOP_PX) return;
  Q_EMIT tapped();
  if (_on_tap_js.isCallable()) {
    _on_tap_js.call();
  } else if (_on_tap_native) {
    _on_tap_native();
  } else {
    toggle_tooltip(at);
  }
}

void TagPill::mouseUngrabEvent() { _armed = false; }

void TagPill::toggle_tooltip(const QPointF& window_point) {
  if (QString::fromStdString(_look.tooltip).trimmed().isEmpty()) return;
  if (_popup) {
    close_tooltip();
    return;
  }
  remove_open_tooltips(window());
  open_tooltip(window_point);
}

void TagPill::open_tooltip(const QPointF& window_point) {
  close_tooltip();
  QQuickWindow* win = window();
  QQmlEngine* engine = qmlEngine(this);
  if (!win || !engine) return;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/TagPillTouchTooltip.qml")));
  QQuickItem* viewport = DesignViewport::viewport_of(this);
  const QVariantMap initial{{QStringLiteral("text"), tooltip()},
                            {QStringLiteral("text_width"), TagPillStyle::tooltip_text_width(viewport->width())},
                            {QStringLiteral("visible"), false}};
  auto* popup = qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial, qmlContext(this)));
  if (!popup) return;
  QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
  popup->setObjectName(QLatin1String(TOOLTIP_NAME));
  popup->setParent(viewport);
  popup->setParentItem(viewport);
  popup->setZ(10000);
  _popup = popup;
  Q_EMIT tooltip_open_changed();
  // Shown a frame later, once its text has been laid out.
  QPointer<QQuickItem> guard = popup;
  QTimer::singleShot(0, this, [this, guard, window_point] {
    if (!guard || guard != _popup) return;
    show_popup(window_point);
  });
}

void TagPill::show_popup(const QPointF& window_point) {
  QQuickItem* viewport = DesignViewport::viewport_of(this);
  if (!viewport || !_popup) return;
  const double w = std::ceil(_popup->implicitWidth());
  const double h = std::ceil(_popup->implicitHeight());
  _popup->setSize(QSizeF(w, h));
  const QPointF at = viewport->mapFromScene(window_point);
  _popup->setPosition(QPointF(TagPillStyle::tooltip_axis(at.x(), w, viewport->width()),
                              TagPillStyle::tooltip_axis(at.y(), h, viewport->height())));
  _popup->setVisible(true);
  if (AppContext* app = AppContext::instance()) {
    app->clock()->cancel(_dismiss_token);
    _dismiss_token = app->clock()->after(TagPillStyle::TOOLTIP_DISMISS_SECONDS, this, [this] { close_tooltip(); });
  }
}

void TagPill::close_tooltip() {
  if (AppContext* app = AppContext::instance(); app && _dismiss_token) app->clock()->cancel(_dismiss_token);
  _dismiss_token = 0;
  if (!_popup) return;
  QQuickItem* popup = _popup;
  _popup = nullptr;
  popup->setVisible(false);
  popup->setParentItem(nullptr);
  popup->deleteLater();
  Q_EMIT tooltip_open_changed();
}

void TagPill::itemChange(ItemChange change, const ItemChangeData& value) {
  // A pill that leaves the screen takes its tooltip with it.
  if ((change == ItemSceneChange && !value.window) || (change == ItemVisibleHasChanged && !value.boolValue))
    close_tooltip();
  QQuickItem::itemChange(change, value);
}

}  // namespace xianlu
