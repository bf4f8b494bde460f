#include "kit/ui_button_metrics.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace xianlu {

QSizeF UiButtonMetrics::floored_minimum(QSizeF minimum_size, double floor_height) {
  return {std::max(minimum_size.width(), 0.0), std::max(minimum_size.height(), floor_height)};
}

void UiButtonMetrics::apply_variation(QQuickItem* button, const char* variation, QSizeF minimum_size,
                                      double floor_height, int font_size) {
  if (!button) return;
  button->setProperty("theme_variation", QString::fromLatin1(variation));
  if (font_size > 0) {
    QFont font = button->property("font").value<QFont>();
    font.setPixelSize(font_size);
    button->setProperty("font", font);
  }
  button->setProperty("minimum_size", floored_minimum(minimum_size, floor_height));
  button->setCursor(Qt::PointingHandCursor);
}

void UiButtonMetrics::apply_dialog_button(QQuickItem* button, QSizeF minimum_size, int font_size) {
  apply_variation(button, "DialogButton", minimum_size, DIALOG_HEIGHT, font_size);
}

void UiButtonMetrics::apply_choice_compact_button(QQuickItem* button, QSizeF minimum_size, int font_size) {
  apply_variation(button, "ChoiceCompactButton", minimum_size, CHOICE_COMPACT_HEIGHT, font_size);
}

void UiButtonMetrics::apply_choice_mini_button(QQuickItem* button, QSizeF minimum_size, int font_size) {
  apply_variation(button, "ChoiceMiniButton", minimum_size, CHOICE_MINI_HEIGHT, font_size);
}

double UiButtonMetrics::text_safe_width_for(double caption_width, double minimum_width, double extra_width) {
  return std::max(minimum_width, std::ceil(caption_width + extra_width));
}

double UiButtonMetrics::text_safe_width(QQuickItem* button, double minimum_width, double extra_width) {
  if (!button) return minimum_width;
  const QVariant font = button->property("font");
  const QString caption = button->property("text").toString();
  const double width = font.isValid() ? QFontMetricsF(font.value<QFont>()).horizontalAdvance(caption) : 0.0;
  return text_safe_width_for(width, minimum_width, extra_width);
}

QVariantMap UiButtonMetrics::cloud_skin() {
  // The margins are counted from the inner edge of the plaque's curled ends,
  // which take `curl_ratio` of the button's height on each side.
  return {
      {"texture", CLOUD_ICON},
      {"texture_width", CLOUD_TEXTURE_WIDTH},
      {"texture_height", CLOUD_TEXTURE_HEIGHT},
      {"curl_ratio", CLOUD_CURL_RATIO},
      {"normal", 0.6},
      {"hover", 0.72},
      {"pressed", 0.78},
      {"disabled", 0.42},
      {"focus", 0.72},
      {"margin_left", 18},
      {"margin_right", 18},
      {"margin_top", 6},
      {"margin_bottom", 6},
      {"font_color", QColor::fromRgbF(0.96f, 0.94f, 0.88f, 1.0f)},
      {"outline_color", QColor::fromRgbF(0.05f, 0.05f, 0.05f, 0.92f)},
      {"outline_size", 6},
  };
}

double UiButtonMetrics::cloud_side_padding(double height, double margin) {
  return std::ceil(std::max(height, 0.0) * CLOUD_CURL_RATIO) + margin;
}

void UiButtonMetrics::apply_cloud_skin(QQuickItem* button) {
  if (!button) return;
  // KitButton pads the caption clear of the curls at whatever height it gets.
  button->setProperty("skin_style", cloud_skin());
  button->setProperty("skin", QStringLiteral("cloud"));
}

}  // namespace xianlu
