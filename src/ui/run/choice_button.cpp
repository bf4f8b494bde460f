#include "choice_button.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "kit/text_measure.h"
#include "kit/ui_fonts.h"
#include "kit/ui_typography.h"
#include "ui_rules/run/choice_button_rules.h"

namespace xianlu {

namespace {

using namespace ChoiceButtonRules;

// The option text is drawn in the body face.
const TextMeasurer& body_width() {
  static const TextMeasurer measure = font_measurer(UiFonts::body_font(16).family());
  return measure;
}

}  // namespace

ChoiceButton::ChoiceButton(QQuickItem* parent) : QQuickItem(parent) {
  setImplicitHeight(MIN_TOUCH_HEIGHT);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
  setActiveFocusOnTab(true);
  setFlag(ItemIsFocusScope, false);
  setCursor(Qt::PointingHandCursor);
  _base_size = UiTypography::scaled(UiTypography::READING_BODY);
  _text_size = _base_size;
  refresh_look();
}

void ChoiceButton::set_choice_text(const QString& text) {
  if (text == _text) return;
  _text = text;
  Q_EMIT text_changed();
  fit_font();
}

void ChoiceButton::set_hint_text(const QString& text) {
  if (text == _hint) return;
  _hint = text;
  Q_EMIT text_changed();
}

void ChoiceButton::set_disabled(bool disabled) {
  _disabled = disabled;
  if (_disabled) _pressed = false;
  refresh_look();
}

void ChoiceButton::set_danger_level(int level) {
  const int clamped = static_cast<int>(clamp_danger(level));
  if (clamped == _danger) return;
  _danger = clamped;
  redraw_border();
}

int ChoiceButton::danger_outline_width() const { return ChoiceButtonRules::danger_outline_width(_danger, _disabled); }
QString ChoiceButton::style_name() const {
  const auto look = look_for(_disabled, _pressed, _hovered);
  return QString::fromLatin1(look.style.data(), static_cast<qsizetype>(look.style.size()));
}
double ChoiceButton::look_opacity() const { return look_for(_disabled, _pressed, _hovered).opacity; }
int ChoiceButton::hint_font_size() const { return UiTypography::scaled(UiTypography::META); }

void ChoiceButton::set_content_margin(double margin) {
  if (margin == _margin) return;
  _margin = margin;
  fit_font();
}

void ChoiceButton::setup(const QString& text_value, const QString& hint_value, bool is_disabled) {
  set_choice_text(text_value);
  set_hint_text(hint_value);
  set_disabled(is_disabled);
}

void ChoiceButton::refresh_font_scale() {
  _base_size = UiTypography::scaled(UiTypography::READING_BODY);
  _text_size = _base_size;
  Q_EMIT font_changed();
  fit_font();
}

void ChoiceButton::refresh_look() {
  setCursor(look_for(_disabled, _pressed, _hovered).pointing_hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  Q_EMIT look_changed();
  redraw_border();
}

void ChoiceButton::redraw_border() {
  ++_redraws;
  Q_EMIT danger_changed();
}

void ChoiceButton::fit_font() {
  if (_text.isEmpty() || width() <= 0) return;
  const double available = width() - 2.0 * _margin;
  if (available <= 0) return;
  const int size = fit_font_size(_text.toStdString(), available, _base_size, body_width());
  if (size == _text_size) return;
  _text_size = size;
  Q_EMIT font_changed();
}

bool ChoiceButton::contains(const QPointF& point) const {
  return hits(point.x(), point.y(), width(), height(), !_disabled);
}

void ChoiceButton::mousePressEvent(QMouseEvent* event) {
  if (_disabled) {
    event->ignore();
    return;
  }
  forceActiveFocus(Qt::MouseFocusReason);
  _pressed = true;
  refresh_look();
  event->accept();
}

void ChoiceButton::mouseReleaseEvent(QMouseEvent* event) {
  if (_disabled || !_pressed) return;
  _pressed = false;
  refresh_look();
  // A release that slid off the button (and out of its slop) is no press.
  if (!contains(event->position())) return;
  Q_EMIT pressed();
}

void ChoiceButton::mouseUngrabEvent() {
  if (!_pressed) return;
  _pressed = false;
  refresh_look();
}

void ChoiceButton::hoverEnterEvent(QHoverEvent*) {
  _hovered = true;
  refresh_look();
}

void ChoiceButton::hoverLeaveEvent(QHoverEvent*) {
  _hovered = false;
  _pressed = false;
  refresh_look();
}

void ChoiceButton::keyPressEvent(QKeyEvent* event) {
  const bool main_enter = event->key() == Qt::Key_Return;
  if (!_disabled && (main_enter || event->key() == Qt::Key_Space)) {
    Q_EMIT pressed();
    event->accept();
    return;
  }
  event->ignore();
}

void ChoiceButton::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
  QQuickItem::geometryChange(new_geometry, old_geometry);
  if (new_geometry.width() != old_geometry.width()) fit_font();
}

}  // namespace xianlu
