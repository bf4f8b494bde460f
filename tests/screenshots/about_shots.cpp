#include "services/services.h"
#include "support/profile_progress.h"

#include "shell/app_context.h"
#include "shot_registry.h"

// A new profile: the claim open and the red dot on the update log.
XIANLU_SCREENSHOT(about_new_profile) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 0, 100);
  stage.go("scenes/about_screen");
  stage.advance(0.1);
}

// The update log over the about screen, its sand still on offer.
XIANLU_SCREENSHOT(about_changelog) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 0, 100);
  stage.go("scenes/about_screen");
  QMetaObject::invokeMethod(stage.model(), "_on_changelog_pressed");
  stage.advance(0.1);
}
