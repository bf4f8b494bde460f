/*
 * Keeps one process-wide font scale; zero, negative or NaN input resets it to 1.0.
 */
#include "run_typography.h"

namespace xianlu::RunTypography {

namespace {
double g_scale = 1.0;
}

double font_scale() { return g_scale; }
void set_font_scale(double scale) { g_scale = scale > 0.0 ? scale : 1.0; }

}  // namespace xianlu::RunTypography
