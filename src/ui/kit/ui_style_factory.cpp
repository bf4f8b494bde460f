/*
 * Builds style boxes as plain maps; the pill box is the flat box with its four margins
 * overwritten.
 */
#include "kit/ui_style_factory.h"

namespace xianlu {

// A negative radius becomes 0, while the border width goes in as given.
QVariantMap UiStyleFactory::bordered_flat(const QColor& bg_color, const QColor& border_color, int border_width,
                                          int corner_radius) {
  return {
      {"bg_color", bg_color},
      {"border_color", border_color},
      {"border_width", border_width},
      {"corner_radius", corner_radius > 0 ? corner_radius : 0},
      {"content_margin_left", -1},
      {"content_margin_right", -1},
      {"content_margin_top", -1},
      {"content_margin_bottom", -1},
  };
}

QVariantMap UiStyleFactory::pill_style(const QColor& bg_color, const QColor& border_color, int border_width) {
  // No radius is passed, so the record carries the default of 0.
  QVariantMap style = bordered_flat(bg_color, border_color, border_width);
  style["content_margin_left"] = 10;
  style["content_margin_right"] = 10;
  style["content_margin_top"] = 4;
  style["content_margin_bottom"] = 4;
  return style;
}

}  // namespace xianlu
