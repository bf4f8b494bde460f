/*
 * Works out button sizes from a table of named variations, from caption widths and from the curled
 * ends of the cloud skin. The functions are static and keep no state between calls.
 */
#include "kit/ui_button_metrics.h"

#include <QColor>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace xianlu {

// The width is only kept from being negative, while the height is raised to the floor: (-1, 40) on
// a floor of 72 gives (0, 72).
QSizeF UiButtonMetrics::floored_minimum(QSizeF minimum_size, double floor_height) {
  return {std::max(minimum_size.width(), 0.0), std::max(minimum_size.height(), floor_height)};
}

namespace {
struct VariationSize {
  const char* name;
  QSizeF least;
  double floor;
};
// In each row the least height and the floor are the same constant, so a new height must be given
// in both places.
constexpr VariationSize VARIATIONS[] = {
    {"DialogButton",
     {UiButtonMetrics::DIALOG_MIN_WIDTH, UiButtonMetrics::DIALOG_HEIGHT},
     UiButtonMetrics::DIALOG_HEIGHT},
    {"ChoiceCompactButton",
     {UiButtonMetrics::CHOICE_COMPACT_MIN_WIDTH, UiButtonMetrics::CHOICE_COMPACT_HEIGHT},
     UiButtonMetrics::CHOICE_COMPACT_HEIGHT},
    {"ChoiceMiniButton",
     {UiButtonMetrics::CHOICE_MINI_MIN_WIDTH, UiButtonMetrics::CHOICE_MINI_HEIGHT},
     UiButtonMetrics::CHOICE_MINI_HEIGHT},
};
// The match is exact, case included. The pointer leads into the constant table and stays valid;
// null means an unknown name, which both callers turn into zeros.
const VariationSize* variation_size(const QString& variation) {
  for (const VariationSize& v : VARIATIONS)
    if (variation == QLatin1String(v.name)) return &v;
  return nullptr;
}
}  // namespace

QSizeF UiButtonMetrics::least_size_of(const QString& variation) {
  const VariationSize* v = variation_size(variation);
  return v ? v->least : QSizeF(0, 0);
}

double UiButtonMetrics::floor_height_of(const QString& variation) {
  const VariationSize* v = variation_size(variation);
  return v ? v->floor : 0.0;
}

double UiButtonMetrics::text_safe_width_for(double caption_width, double minimum_width, double extra_width) {
  // With the default 172 and 72, a caption of 100.4 gives 172.4, rounded up to 173 so no fraction
  // is cut off; a caption of 90 gives 162 and stays at 172.
  return std::max(minimum_width, std::ceil(caption_width + extra_width));
}

double UiButtonMetrics::caption_safe_width(const QString& caption, const QFont& font, double minimum_width,
                                           double extra_width) {
  return text_safe_width_for(QFontMetricsF(font).horizontalAdvance(caption), minimum_width, extra_width);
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
  // At height 64 the curl takes 29.33, rounded up to 30, and a margin of 18 makes 48. A negative
  // height counts as 0 and leaves the margin alone.
  return std::ceil(std::max(height, 0.0) * CLOUD_CURL_RATIO) + margin;
}

}  // namespace xianlu
