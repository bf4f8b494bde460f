#include "shot_registry.h"

#include "core/random.h"
#include "past_lives/ending_gallery_overlay_base.h"
#include "past_lives/past_lives_screen.h"
#include "services/services.h"
#include "ui/past_lives/past_lives_fixture.h"
#include "ui/support/visual_child.h"

namespace {

// The star layout and the ambience draw from the process-wide generator.
void open_past_lives(xianlu::test::ShotStage& stage, bool with_lives) {
  xianlu::seed_global_rng(54);
  if (with_lives) xianlu::test::seed_past_lives(stage.context().services().save_manager(), xianlu::test::seven_star_lives());
  stage.go("scenes/past_lives_screen");
}

}  // namespace

// Nothing archived: the empty sky, the neutral dust, the random life disabled.
XIANLU_SCREENSHOT(past_lives_empty) {
  open_past_lives(stage, false);
  stage.advance(1.5);
}

// Seven stars of the best lives under the ascended sky, the entry done.
XIANLU_SCREENSHOT(past_lives_seven_stars) {
  open_past_lives(stage, true);
  stage.advance(1.5);
}

// The list of every life, in realm order.
XIANLU_SCREENSHOT_EVERY_SIZE(past_lives_list_by_realm) {
  open_past_lives(stage, true);
  stage.advance(1.5);
  if (auto* screen = stage.screen_model<xianlu::PastLivesScreen>()) {
    screen->_on_review_pressed();
    screen->_on_sort_pressed("realm");
  }
  stage.advance(0.1);
}

// The gallery over the same lives, every thumbnail filled.
XIANLU_SCREENSHOT(past_lives_gallery) {
  open_past_lives(stage, true);
  stage.advance(1.5);
  auto* screen = stage.screen_model<xianlu::PastLivesScreen>();
  if (!screen) return;
  screen->_on_gallery_pressed();
  for (int i = 0; i < 30; ++i) stage.advance(0.016);
}

// A tile's art in the viewer, faded in, its chrome shown by a tap.
XIANLU_SCREENSHOT(past_lives_art_viewer) {
  open_past_lives(stage, true);
  stage.advance(1.5);
  auto* screen = stage.screen_model<xianlu::PastLivesScreen>();
  if (!screen) return;
  screen->_on_gallery_pressed();
  auto* gallery = qobject_cast<xianlu::EndingGalleryOverlayBase*>(screen->gallery());
  if (!gallery) return;
  gallery->open_art(0);
  stage.advance(2.1);
  // The viewer is a Repeater's delegate, no QObject's child.
  if (QQuickItem* viewer = xianlu::test::visual_child(stage.screen(), "EndingArtViewer"))
    QMetaObject::invokeMethod(viewer->property("model").value<QObject*>(), "_on_backdrop_pressed");
  stage.advance(0.1);
}
