/*
 * Holds the state of one option button and turns changes to it into signals for the layout's
 * bindings. Style, opacity and cursor are worked out from the disabled, pressed and hovered flags
 * at each read, so a changed flag reaches the layout only once refresh_look announces it. Text,
 * width, margin and font scale all end in fit_font, which chooses the drawn text size. A pointer
 * press is a pair: press starts a hold, and release ends it and announces `pressed` if the point
 * still hits.
 */
#include "choice_button.h"

#include <Qt>

#include "kit/text_measure.h"
#include "kit/ui_fonts.h"
#include "kit/ui_typography.h"
#include "ui_rules/run/choice_button_rules.h"

namespace xianlu {

namespace {

using namespace ChoiceButtonRules;

// The option text is drawn in the body face.
const TextMeasurer& body_width() {
  // Built on the first call and kept for later ones; the 16 only serves to get a font whose family
  // can be read.
  static const TextMeasurer measure = font_measurer(UiFonts::body_font(16).family());
  return measure;
}

// Sets the field; true when that changed it.
template <typename T>
bool change(T& field, T value) {
  // Compares exactly, doubles included, so setting the same value again sends no signal.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

ChoiceButton::ChoiceButton(QObject* parent) : QObject(parent) {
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
  // Disabling ends a hold, so the release that follows announces nothing.
  if (_disabled) _pressed = false;
  refresh_look();
}

void ChoiceButton::set_danger_level(int level) {
  // Clamped before the comparison, so an out-of-range level that lands on the current one causes
  // no redraw.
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
bool ChoiceButton::pointing_hand() const { return look_for(_disabled, _pressed, _hovered).pointing_hand; }
int ChoiceButton::hint_font_size() const { return UiTypography::scaled(UiTypography::META); }

void ChoiceButton::set_content_margin(double margin) {
  if (margin == _margin) return;
  _margin = margin;
  // This is the margin's own notify signal; fit_font sends it a second time if the text size
  // changes as well.
  Q_EMIT font_changed();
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
  // Sent even when the fit changes nothing: hint_font_size is computed on reading, and the layout
  // must be told to read it again.
  Q_EMIT font_changed();
  fit_font();
}

void ChoiceButton::refresh_look() {
  Q_EMIT look_changed();
  // Replaces any opacity a fade has set, so a caller that fades the button must set its value
  // after a change of look.
  set_opacity(look_opacity());
  // The outline width depends on the disabled flag as well as the danger level, so a new look
  // redraws the border too.
  redraw_border();
}

void ChoiceButton::redraw_border() {
  ++_redraws;
  Q_EMIT danger_changed();
}

void ChoiceButton::fit_font() {
  if (_text.isEmpty() || _width <= 0) return;
  // The margin counts on both sides: a width of 300 with a margin of 22 leaves 256 for the text.
  const double available = _width - 2.0 * _margin;
  if (available <= 0) return;
  // Starts from the base size, not the current one, so text that had shrunk can grow back when the
  // button widens.
  const int size = fit_font_size(_text.toStdString(), available, _base_size, body_width());
  if (size == _text_size) return;
  _text_size = size;
  Q_EMIT font_changed();
}

void ChoiceButton::set_width(double width) {
  if (!change(_width, width)) return;
  Q_EMIT size_changed();
  fit_font();
}

void ChoiceButton::set_height(double height) {
  if (change(_height, height)) Q_EMIT size_changed();
}

void ChoiceButton::set_shown(bool shown) {
  if (change(_shown, shown)) Q_EMIT shown_changed();
}

void ChoiceButton::set_opacity(double opacity) {
  if (change(_opacity, opacity)) Q_EMIT opacity_changed();
}

void ChoiceButton::set_accepting(bool accepting) {
  if (change(_accepting, accepting)) Q_EMIT input_changed();
}

void ChoiceButton::set_focusable(bool focusable) {
  if (focusable == _focusable) return;
  // Sent while `focusable` still reads true.
  if (!focusable) Q_EMIT focus_dropped();
  _focusable = focusable;
  Q_EMIT focusable_changed();
}

bool ChoiceButton::contains(const QPointF& point) const {
  return hits(point.x(), point.y(), _width, _height, !_disabled);
}

bool ChoiceButton::press() {
  if (_disabled) return false;
  _pressed = true;
  refresh_look();
  return true;
}

void ChoiceButton::release(const QPointF& point) {
  if (_disabled || !_pressed) return;
  // The hold ends before the hit test, so a release outside still restores the look.
  _pressed = false;
  refresh_look();
  // A release that slid off the button (and out of its slop) is no press.
  if (!contains(point)) return;
  Q_EMIT pressed();
}

void ChoiceButton::cancel_press() {
  if (!_pressed) return;
  _pressed = false;
  refresh_look();
}

void ChoiceButton::set_hover(bool hovered) {
  _hovered = hovered;
  if (!hovered) _pressed = false;
  // Closed to presses, it keeps the opacity its card gave it: a pointer resting where an
  // option will stand neither shows it before its reveal nor brings back one fading out.
  if (_accepting) refresh_look();
}

bool ChoiceButton::key_press(int key) {
  if (_disabled || (key != Qt::Key_Return && key != Qt::Key_Space)) return false;
  Q_EMIT pressed();
  return true;
}

std::optional<QPointF> ChoiceButton::scene_centre() {
  // Forgets the previous answer, so without a reply during the signal the result is empty, not an
  // outdated point.
  _centre.reset();
  Q_EMIT centre_wanted();
  return _centre;
}

}  // namespace xianlu
