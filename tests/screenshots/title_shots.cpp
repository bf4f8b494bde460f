#include <QMetaObject>
#include <QQuickItem>

#include "core/config_file.h"
#include "data/title_background_pool.h"
#include "services/services.h"
#include "platform/taptap_service.h"
#include "services/theme_manager.h"
#include "state/game_state.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "shot_registry.h"

namespace {

// The bag holds one known image, so every render draws the same background.
void fix_background(xianlu::test::ShotStage& stage) {
  xianlu::ConfigFile cfg;
  cfg.set_value(xianlu::TitleBackgroundPool::SECTION, "remaining",
                xianlu::Json::array({"assets/ui/backgrounds/bg_ending_ascend_v2.png"}));
  cfg.save(stage.context().services().data_dir() / xianlu::TitleBackgroundPool::CFG_FILE_NAME);
}

// Frame by frame until the entry animation and the background's load and
// fade are over, however the background load went (at most 120 frames).
void settle(xianlu::test::ShotStage& stage) {
  for (int i = 0; i < 180; ++i) stage.advance(1.0 / 60.0);
}

}  // namespace

// Signed in on the desktop, entry animation over, background faded in.
XIANLU_SCREENSHOT(title_ready) {
  fix_background(stage);
  stage.context().services().taptap_service().set_privacy_consent_granted(true);
  stage.go("scenes/start_screen");
  settle(stage);
}

XIANLU_SCREENSHOT(title_ink_theme) {
  fix_background(stage);
  stage.context().services().taptap_service().set_privacy_consent_granted(true);
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
  stage.go("scenes/start_screen");
  settle(stage);
}

// First start: the consent overlay over the title.
XIANLU_SCREENSHOT_EVERY_SIZE(title_consent) {
  fix_background(stage);
  stage.go("scenes/start_screen");
  settle(stage);
}

// The ink theme with a saved life: continue and a new life side by side.
XIANLU_SCREENSHOT_EVERY_SIZE(title_ink_saved_life) {
  fix_background(stage);
  xianlu::Services& services = stage.context().services();
  services.taptap_service().set_privacy_consent_granted(true);
  services.theme_manager().set_theme("jiaomo_xuanjing");
  services.game_state().start_new_game();
  services.save_manager().save_current_game();
  stage.go("scenes/start_screen");
  settle(stage);
}

// The privacy policy's text, wrapped inside its panel.
XIANLU_SCREENSHOT_EVERY_SIZE(title_privacy_policy) {
  fix_background(stage);
  stage.go("scenes/start_screen");
  settle(stage);
  if (QObject* title = stage.model()) QMetaObject::invokeMethod(title, "show_privacy_policy");
  stage.advance(0.1);
}

// The gear's panel open over the title.
XIANLU_SCREENSHOT_EVERY_SIZE(title_settings_panel) {
  fix_background(stage);
  stage.context().services().taptap_service().set_privacy_consent_granted(true);
  stage.go("scenes/start_screen");
  settle(stage);
  if (QObject* overlay = stage.model("AudioSettingsOverlay")) QMetaObject::invokeMethod(overlay, "toggle_panel");
  stage.advance(0.1);
}

// The first deletion dialog over the gear's panel.
XIANLU_SCREENSHOT(title_delete_dialog) {
  fix_background(stage);
  stage.context().services().taptap_service().set_privacy_consent_granted(true);
  stage.go("scenes/start_screen");
  settle(stage);
  if (QObject* overlay = stage.model("AudioSettingsOverlay")) {
    QMetaObject::invokeMethod(overlay, "toggle_panel");
    QMetaObject::invokeMethod(overlay, "open_delete_dialog");
  }
  stage.advance(0.1);
}

// A refund notice over the title as the entry animation ends.
XIANLU_SCREENSHOT(title_refund_notice) {
  fix_background(stage);
  stage.context().services().taptap_service().set_privacy_consent_granted(true);
  stage.context().services().save_manager().profile_store().set_pending_possession_refund(
      xianlu::Json{{"sand", 45}, {"items", {"青玉葫芦", "护心镜"}}});
  stage.go("scenes/start_screen");
  settle(stage);
}
