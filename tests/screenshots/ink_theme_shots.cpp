// Screens on the ink theme (paper, ink and cinnabar): the title's overlays,
// the about page, the ending screen, the past lives and the setup's layers.
#include <QMetaObject>
#include <QQuickItem>

#include "core/config_file.h"
#include "core/content.h"
#include "core/random.h"
#include "data/title_background_pool.h"
#include "ending/ending_screen.h"
#include "past_lives/past_lives_screen.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shot_registry.h"
#include "store/save_manager.h"
#include "support/profile_progress.h"
#include "ui/past_lives/past_lives_fixture.h"

namespace {

// Each shot puts its saved data and the theme in place before it opens a scene, then steps the
// stage's clock until the state to be pictured is reached. The helpers for the title, the ending
// and the past lives carry that sequence for their screens, and the shots add the last step by
// invoking a method by name or calling the typed screen model. Nothing here renders: the picture
// is taken after the body returns, so whatever a body leaves open is what is compared.
void ink(xianlu::test::ShotStage& stage) {
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
}

// The title over a fixed background, consent given, entry animation over.
void ink_title(xianlu::test::ShotStage& stage, bool consent = true) {
  // Saved before the scene opens, with a single background left in the list, so the title has no
  // other one to draw.
  xianlu::ConfigFile cfg;
  cfg.set_value(xianlu::TitleBackgroundPool::SECTION, "remaining",
                xianlu::Json::array({"assets/ui/backgrounds/bg_ending_ascend_v2.png"}));
  cfg.save(stage.context().services().data_dir() / xianlu::TitleBackgroundPool::CFG_FILE_NAME);
  ink(stage);
  if (consent) stage.context().services().taptap_service().set_privacy_consent_granted(true);
  stage.go("scenes/start_screen");
  // Three seconds in frame-sized steps: advance() handles pending events after each one, which a
  // single jump of 3.0 would do just once.
  for (int i = 0; i < 180; ++i) stage.advance(1.0 / 60.0);
}

// A null item is passed over silently, so a missing overlay shows up only as a changed picture.
// The method is looked up by name at run time, and must be invokable without arguments.
void call(QObject* item, const char* method) {
  if (item) QMetaObject::invokeMethod(item, method);
}

void ink_ending_archive(xianlu::test::ShotStage& stage) {
  const xianlu::JsonRead read =
      xianlu::read_json_file(std::filesystem::path(XIANLU_FIXTURES_DIR) / "ending/fresh_life.json");
  // An unreadable fixture becomes an empty object, so the erase below still has an object to work
  // on.
  xianlu::Json entry = read.ok() ? read.value : xianlu::Json::object();
  entry.erase("_fresh_settlement");
  ink(stage);
  xianlu::SaveManager& save = stage.context().services().save_manager();
  // The entry and its return scene are staged before go(), because the ending screen is opened by
  // path alone and gets no arguments.
  save.stage_ending_entry_for_view(entry);
  save.set_staged_ending_return_scene("scenes/past_lives_screen");
  stage.go("scenes/ending_screen");
  stage.advance(5.0);
}

// May return null when the open screen has another model type, so callers test it.
xianlu::PastLivesScreen* ink_past_lives(xianlu::test::ShotStage& stage) {
  // Seeded before the scene opens, since the star layout draws from the process-wide generator.
  xianlu::seed_global_rng(54);
  ink(stage);
  xianlu::test::seed_past_lives(stage.context().services().save_manager(), xianlu::test::seven_star_lives());
  stage.go("scenes/past_lives_screen");
  stage.advance(1.5);
  return stage.screen_model<xianlu::PastLivesScreen>();
}

}  // namespace

XIANLU_SCREENSHOT(ink_title_consent) { ink_title(stage, false); }

// The gear's panel: switches, sliders and buttons in paper and cinnabar.
XIANLU_SCREENSHOT(ink_title_settings_panel) {
  ink_title(stage);
  call(stage.model("AudioSettingsOverlay"), "toggle_panel");
  stage.advance(0.1);
}

XIANLU_SCREENSHOT(ink_title_delete_dialog) {
  ink_title(stage);
  QObject* overlay = stage.model("AudioSettingsOverlay");
  call(overlay, "toggle_panel");
  // The dialog belongs to the settings overlay, so the panel is opened first.
  call(overlay, "open_delete_dialog");
  stage.advance(0.1);
}

// The last deletion question, its buttons armed.
XIANLU_SCREENSHOT(ink_title_final_delete) {
  ink_title(stage);
  QObject* overlay = stage.model("AudioSettingsOverlay");
  call(overlay, "toggle_panel");
  call(overlay, "open_delete_dialog");
  call(overlay, "confirm_delete_dialog");
  // Longer than the 0.1 the other panels get, so that the buttons are armed in the picture.
  stage.advance(0.6);
}

XIANLU_SCREENSHOT(ink_about_new_profile) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 0, 100);
  ink(stage);
  stage.go("scenes/about_screen");
  stage.advance(0.1);
}

XIANLU_SCREENSHOT(ink_about_changelog) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 0, 100);
  ink(stage);
  stage.go("scenes/about_screen");
  call(stage.model(), "_on_changelog_pressed");
  stage.advance(0.1);
}

XIANLU_SCREENSHOT(ink_ending_archive_view) { ink_ending_archive(stage); }

XIANLU_SCREENSHOT(ink_ending_fate_modal) {
  ink_ending_archive(stage);
  if (auto* screen = stage.screen_model<xianlu::EndingScreen>()) screen->open_fate();
  stage.advance(0.1);
}

// The stars stay on the night sky; the way back wears a paper plate.
XIANLU_SCREENSHOT(ink_past_lives_seven_stars) { ink_past_lives(stage); }

XIANLU_SCREENSHOT(ink_past_lives_list_by_realm) {
  if (auto* screen = ink_past_lives(stage)) {
    // The list has to be open before it is sorted.
    screen->_on_review_pressed();
    screen->_on_sort_pressed("realm");
  }
  stage.advance(0.1);
}

XIANLU_SCREENSHOT(ink_past_lives_gallery) {
  if (auto* screen = ink_past_lives(stage)) screen->_on_gallery_pressed();
  // 30 steps of 0.016 make 0.48 seconds, with events handled between them so that queued work can
  // finish along the way.
  for (int i = 0; i < 30; ++i) stage.advance(0.016);
}

// The inheritance layers keep the setup screen's dark plate.
XIANLU_SCREENSHOT(ink_setup_yize_panel) {
  xianlu::test::set_profile_progress(stage.context().services().save_manager(), 0, 100);
  xianlu::seed_global_rng(4711);
  ink(stage);
  stage.go("scenes/character_setup");
  stage.advance(0.4);
  call(stage.model(), "_open_yize_panel");
  stage.advance(0.05);
}
