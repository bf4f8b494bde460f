#include "ui_typography.h"

namespace xianlu::UiTypography {

namespace {
double g_scale = 1.0;
}

double ui_scale() { return g_scale; }
void set_ui_scale(double scale) { g_scale = scale > 0.0 ? scale : 1.0; }

}  // namespace xianlu::UiTypography
