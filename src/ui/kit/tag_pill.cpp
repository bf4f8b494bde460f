/*
 * Resolves a pill's text, options and theme frame into one look that its QML properties read, and
 * handles its taps and tooltip. Setters keep their value and call apply() only once the component
 * is complete; componentComplete() makes the first call. A press arms the pill, and a release
 * close enough to it runs the tap action or toggles the tooltip. The pills share one pointer to
 * the pill whose tooltip is open, and close_tooltip() serves every way of closing: a second tap,
 * the timer, another pill, or leaving the screen.
 */
#include "tag_pill.h"

#include <QMouseEvent>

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
  // The map is passed by value, so the caller's own keeps its `on_tap`.
  options.remove(QStringLiteral("on_tap"));
  return to_json(QVariant(options));
}

TextMeasurer tag_measurer() { return font_measurer(TagPill::tag_font_family()); }

// The one pill whose tooltip is open: opening another closes it.
QPointer<TagPill>& open_pill() {
  // A QPointer turns null when its pill is destroyed, so the destructor need not clear it.
  static QPointer<TagPill> pill;
  return pill;
}

}  // namespace

TagPill::TagPill(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setFiltersChildMouseEvents(false);
  // A look for empty text gives the getters values to answer with before the first apply().
  _look = TagPillStyle::resolve("", Json::object(), tag_measurer());
}

// Nothing is told on the way out: the declared tooltip goes with the pill.
TagPill::~TagPill() {
  if (AppContext* app = AppContext::instance(); app && _dismiss_token) app->clock()->cancel(_dismiss_token);
}

QString TagPill::tag_font_family() { return UiFonts::family_for(UiTypography::TAG_FONT_PATH); }

double TagPill::measure_text_width(const QString& text_value, int font_size) {
  // Built on the first call and kept, so the family is looked up once.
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
  // The result is ignored because the text may have changed even when the options have not.
  store_options(options);
  if (isComponentComplete()) apply();
}

void TagPill::set_text(const QString& text_value) {
  if (text_value == _text) return;
  _text = text_value;
  if (isComponentComplete()) apply();
}

void TagPill::set_options(const QVariantMap& options) {
  // The store comes first in the test so that it also runs before completion; componentComplete()
  // then applies what was kept.
  if (store_options(options) && isComponentComplete()) apply();
}

bool TagPill::store_options(const QVariantMap& options) {
  // The tap action is taken before the comparison below, so it is renewed even when the options
  // compare equal. A missing or uncallable value clears it, and taps fall through to the native
  // action or the tooltip.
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
  // The layout binds variation_style to theme_variation, so the signal below can come back through
  // set_variation_style() and apply again with the new frame. The look is stored before any signal
  // goes out, and the equality test in that setter ends the round.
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
  // Scene coordinates measure the finger's own travel, even if the pill moves beneath it.
  _press_point = event->scenePosition();
  // Accepting the press makes the pill the mouse grabber, which brings the release here.
  event->accept();
}

void TagPill::mouseReleaseEvent(QMouseEvent* event) {
  const bool armed = _armed;
  // Disarmed before any action runs, so one press gives at most one tap.
  _armed = false;
  const QPointF at = event->scenePosition();
  // Travel is the straight distance: 3 across and 4 down make 5. Travel equal to the limit still
  // counts as a tap.
  if (!armed || std::hypot(at.x() - _press_point.x(), at.y() - _press_point.y()) > TagPillStyle::TAP_SLOP_PX) return;
  // The signal goes out for every tap; then just one follows: the script action, else the native
  // one, else the tooltip.
  Q_EMIT tapped();
  if (_on_tap_js.isCallable()) {
    _on_tap_js.call();
  } else if (_on_tap_native) {
    _on_tap_native();
  } else {
    toggle_tooltip(at);
  }
}

// When another item takes the grab, such as a list that starts to scroll, the press no longer
// counts as a tap.
void TagPill::mouseUngrabEvent() { _armed = false; }

void TagPill::toggle_tooltip(const QPointF& window_point) {
  if (QString::fromStdString(_look.tooltip).trimmed().isEmpty()) return;
  if (_tooltip_open) {
    close_tooltip();
    return;
  }
  open_tooltip(window_point);
}

void TagPill::open_tooltip(const QPointF& window_point) {
  QQuickItem* layer = DesignViewport::viewport_of(this);
  if (!layer) return;
  // The other pill closes before this one takes the slot, so its layout hears of the closing
  // first.
  if (TagPill* other = open_pill(); other && other != this) other->close_tooltip();
  open_pill() = this;
  // Layer, point and width share one notify signal with the open flag, so all are set before it is
  // emitted.
  _tooltip_layer = layer;
  _tooltip_point = layer->mapFromScene(window_point);
  _tooltip_text_width = TagPillStyle::tooltip_text_width(layer->width());
  _tooltip_open = true;
  Q_EMIT tooltip_open_changed();
  if (AppContext* app = AppContext::instance()) {
    // Any earlier timer is dropped, so an old one cannot close the newly opened tooltip early.
    app->clock()->cancel(_dismiss_token);
    _dismiss_token = app->clock()->after(TagPillStyle::TOOLTIP_DISMISS_SECONDS, this, [this] { close_tooltip(); });
  }
}

int TagPill::tooltip_axis(double tap, double size, double room) {
  // The size is rounded up to a whole pixel before placing: 120.2 is laid as 121.
  return TagPillStyle::tooltip_axis(tap, std::ceil(size), room);
}

void TagPill::close_tooltip() {
  // This part runs even when no tooltip is open; the signal below is sent only for a real closing.
  if (AppContext* app = AppContext::instance(); app && _dismiss_token) app->clock()->cancel(_dismiss_token);
  _dismiss_token = 0;
  if (!_tooltip_open) return;
  if (open_pill() == this) open_pill() = nullptr;
  _tooltip_open = false;
  _tooltip_layer = nullptr;
  Q_EMIT tooltip_open_changed();
}

void TagPill::itemChange(ItemChange change, const ItemChangeData& value) {
  // A pill that leaves the screen takes its tooltip with it.
  if ((change == ItemSceneChange && !value.window) || (change == ItemVisibleHasChanged && !value.boolValue))
    close_tooltip();
  QQuickItem::itemChange(change, value);
}

}  // namespace xianlu
