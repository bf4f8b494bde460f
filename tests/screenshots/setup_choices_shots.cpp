#include "core/random.h"
#include "services/services.h"
#include "support/profile_progress.h"

#include "setup/character_setup.h"
#include "shell/app_context.h"
#include "shot_registry.h"

namespace {
// The setup screen over a profile with every selector open to it, one
// selector shown on the fixed-seed candidate.
void selector_at(xianlu::test::ShotStage& stage, const char* category, int slot) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 60, 480);
  xianlu::seed_global_rng(4711);
  stage.go("scenes/character_setup");
  stage.advance(0.4);
  QMetaObject::invokeMethod(stage.model(), "show_selector", Q_ARG(QString, QString::fromLatin1(category)),
                            Q_ARG(int, slot));
  stage.advance(0.05);
}
}  // namespace

XIANLU_SCREENSHOT(setup_origin_selector) { selector_at(stage, "origin", 0); }
XIANLU_SCREENSHOT(setup_talent_selector) { selector_at(stage, "talent", 0); }
XIANLU_SCREENSHOT_EVERY_SIZE(setup_possession_selector) { selector_at(stage, "possession", 1); }

// A paid pick short of sand: the dialog with its watch button.
XIANLU_SCREENSHOT(setup_insufficient_sand) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 60, 5);
  xianlu::seed_global_rng(4711);
  stage.go("scenes/character_setup");
  stage.advance(0.4);
  auto* screen = qobject_cast<xianlu::CharacterSetup*>(stage.model());
  screen->show_selector("talent");
  screen->session()._on_paid_content_pressed([] {}, 15);
  stage.advance(0.05);
}

// The inheritance layers panel after the first visit's gift.
XIANLU_SCREENSHOT(setup_yize_panel) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 0, 100);
  xianlu::seed_global_rng(4711);
  stage.go("scenes/character_setup");
  stage.advance(0.4);
  QMetaObject::invokeMethod(stage.model(), "_open_yize_panel");
  stage.advance(0.05);
}
