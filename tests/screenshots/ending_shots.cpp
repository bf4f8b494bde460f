#include "shot_registry.h"

#include "core/content.h"
#include "ending/ending_screen.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "store/save_manager.h"

namespace {

xianlu::Json ending_fixture(bool fresh) {
  const xianlu::JsonRead read =
      xianlu::read_json_file(std::filesystem::path(XIANLU_FIXTURES_DIR) / "ending/fresh_life.json");
  xianlu::Json entry = read.ok() ? read.value : xianlu::Json::object();
  if (!fresh) entry.erase("_fresh_settlement");
  return entry;
}

void open_ending(xianlu::test::ShotStage& stage, bool fresh) {
  xianlu::SaveManager& save = stage.context().services().save_manager();
  save.stage_ending_entry_for_view(ending_fixture(fresh));
  if (!fresh) save.set_staged_ending_return_scene("scenes/past_lives_screen");
  stage.go("scenes/ending_screen");
}

// An archived life with the biography open on its chronicle tab.
void open_bio_chronicle(xianlu::test::ShotStage& stage) {
  open_ending(stage, false);
  stage.advance(5.0);
  if (auto* screen = stage.screen_model<xianlu::EndingScreen>()) {
    screen->open_bio();
    screen->set_bio_tab(1);
  }
  stage.advance(0.1);
}

}  // namespace

// A fresh settlement once the claim popup has opened by itself, its introduction showing.
XIANLU_SCREENSHOT(ending_fresh_claim_popup) {
  open_ending(stage, true);
  stage.advance(8.0);
}

// An archived life reopened from the past lives, the entry done.
XIANLU_SCREENSHOT(ending_archive_view) {
  open_ending(stage, false);
  stage.advance(5.0);
}

// The fate modal of an archived life: tags, possessions and Dao marks.
XIANLU_SCREENSHOT(ending_fate_modal) {
  open_ending(stage, false);
  stage.advance(5.0);
  if (auto* screen = stage.screen_model<xianlu::EndingScreen>()) screen->open_fate();
  stage.advance(0.1);
}

// The biography modal on its chronicle tab.
XIANLU_SCREENSHOT_EVERY_SIZE(ending_bio_chronicle) { open_bio_chronicle(stage); }

// The biography's chronicle on the ink theme: headings in the seal's red on paper.
XIANLU_SCREENSHOT(ending_bio_chronicle_jiaomo) {
  stage.context().services().theme_manager().set_theme("jiaomo_xuanjing");
  open_bio_chronicle(stage);
}
