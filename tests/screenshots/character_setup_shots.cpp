#include "core/random.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "support/profile_progress.h"

#include "shell/app_context.h"
#include "shot_registry.h"

namespace {
// The setup screen faded in over a profile at `progress`, with the candidate
// drawn from a fixed seed so every render is the same life.
void setup_at(xianlu::test::ShotStage& stage, int progress, std::int64_t sand) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), progress, sand);
  xianlu::seed_global_rng(4711);
  stage.go("scenes/character_setup");
  stage.advance(0.4);
}
}  // namespace

// A first life: no row buttons but the possession's, one slot, 100 sand.
XIANLU_SCREENSHOT_EVERY_SIZE(setup_progress_0) { setup_at(stage, 0, 100); }

// The ink theme's setup: ink and cinnabar on paper, the theme's boxes for frames.
XIANLU_SCREENSHOT(ink_setup_progress_60) {
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
  setup_at(stage, 60, 480);
}

// Sixty lit marks: every row button and the second slot.
XIANLU_SCREENSHOT(setup_progress_60) { setup_at(stage, 60, 480); }

// The name and gender editor open over the screen, the name locked.
XIANLU_SCREENSHOT_EVERY_SIZE(setup_name_editor) {
  setup_at(stage, 0, 100);
  QMetaObject::invokeMethod(stage.model(), "show_name_editor");
  QMetaObject::invokeMethod(stage.model(), "toggle_identity_lock", Q_ARG(QString, QStringLiteral("name")));
  stage.advance(0.05);
}

// The early-unlock confirmation when the balance falls short.
XIANLU_SCREENSHOT(setup_early_unlock_short) {
  setup_at(stage, 51, 120);
  QMetaObject::invokeMethod(stage.model(), "early_unlock_pressed", Q_ARG(QString, QStringLiteral("origin")),
                            Q_ARG(QString, QStringLiteral("sect_heaven_chosen")), Q_ARG(int, 350));
  stage.advance(0.05);
}
