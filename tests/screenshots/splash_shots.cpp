#include "shot_registry.h"

// Halfway into the fade-in: the brand at about half opacity.
XIANLU_SCREENSHOT_EVERY_SIZE(splash_mid_fade) {
  stage.go("scenes/splash");
  stage.advance(0.63);
}
