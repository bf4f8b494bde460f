// The ending screen in a window: its three modes, the entry's timing, the
// toasts and the automatic claim popup, the dice, the back keys and the way out.

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlEngine>

#include <cmath>
#include <string>
#include <vector>

#include "core/content.h"
#include "economy/sand_economy.h"
#include "ending/ending_screen.h"
#include "hooks/archive_hooks.h"
#include "platform/taptap_service.h"
#include "progression/meta_progression_definitions.h"
#include "services/services.h"
#include "kit/tag_pill.h"
#include "shell/input_dispatcher.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/ui_test_env.h"
#include "support/visual_child.h"
#include "ui_rules/ending/sand_claim.h"

namespace xianlu {
namespace {

// A file that can't be read gives an empty object. `open` stages nothing for that, so a lost
// fixture shows up as a wrong mode or a wrong text in the test.
Json fixture_entry() {
  const JsonRead read = read_json_file(test::fixtures_dir() / "ending/fresh_life.json");
  return read.ok() ? read.value : Json::object();
}

// The members are torn down in reverse order, so the window goes before the engine that built it,
// and the engine before the application context that both lean on.
class Ending : public ::testing::Test {
 protected:
  // The tracker is connected before a test opens the screen, so an event sent while the screen is
  // being built is counted too. The clock is reset at the same point, so the steps of a test add
  // up from the opening.
  Ending() {
    app.services.taptap_service().event_tracked.connect(
        [this](const std::string& name, const Json&) { events.push_back(name); });
    app.context.clock()->reset();
    // Analytics reach the platform only with consent.
    app.services.taptap_service().set_privacy_consent_granted(true);
  }
  SaveManager& save() { return app.services.save_manager(); }
  // Whatever the screen is to show is staged before the window is built, since the screen is made
  // along with it. An empty entry stages nothing, which is how a test asks for the unstaged view.
  // The result is null when the layout failed to load, so callers assert on it first and print the
  // window's errors.
  EndingScreen* open(const Json& entry, const QString& return_scene = {}) {
    if (!entry.empty()) save().stage_ending_entry_for_view(entry);
    if (!return_scene.isEmpty()) save().set_staged_ending_return_scene(return_scene.toStdString());
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/ending_screen.qml", 720, 1280);
    return window->root() ? window->root()->property("model").value<EndingScreen*>() : nullptr;
  }
  // Time moves by hand, so a test of thirty seconds waits for none of them. The events are run
  // afterwards, so that what the new time set off has happened before the next check.
  void advance(double seconds) {
    app.context.clock()->advance(seconds);
    test::process_events();
  }
  int count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }

  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;
  std::vector<std::string> events;
};

TEST_F(Ending, AFreshSettlementShowsToastsThenOpensTheClaimAtSevenPointEight) {
  EndingScreen* screen = open(fixture_entry());
  ASSERT_NE(screen, nullptr) << window->errors().toStdString();
  EXPECT_EQ(screen->mode(), "fresh_settlement");
  EXPECT_EQ(screen->restart_caption(), "返回");
  EXPECT_EQ(count("run_settled"), 1);
  EXPECT_TRUE(screen->cover_active());
  // The steps add up to just before and just after each moment: 2.49 and 2.51 seconds around the
  // first toast, 7.71 and 7.81 around the claim popup.
  advance(2.49);
  EXPECT_TRUE(screen->pending_toasts().isEmpty());
  advance(0.02);
  EXPECT_EQ(screen->pending_toasts().size(), 1);
  advance(5.2);
  EXPECT_FALSE(screen->popup_visible());
  advance(0.1);
  EXPECT_TRUE(screen->popup_visible());
  EXPECT_TRUE(screen->intro_visible());
  EXPECT_FALSE(screen->cover_active());
}

TEST_F(Ending, EpicMarksAlreadyPlayedStillHoldThePopupTillSevenPointEight) {
  Json entry = fixture_entry();
  // With no marks earned at the end there is nothing to toast, so what is left to test is whether
  // the epic list alone moves the popup.
  entry["dao_marks_end_earned"] = Json::array();
  // An epic mark the life earned before its end had its reveal then.
  entry["dao_marks_end_epic_achieved"] = Json::array({{{"id", ""}, {"title", "天命所归"}, {"points", 30}}});
  EndingScreen* screen = open(entry);
  ASSERT_NE(screen, nullptr);
  // At 2.6 seconds a toast would already be waiting, as the test above shows. The next step ends
  // at 7.9, just past the moment of the popup.
  advance(2.6);
  EXPECT_TRUE(screen->pending_toasts().isEmpty());
  EXPECT_FALSE(screen->popup_visible());
  advance(5.3);
  EXPECT_TRUE(screen->popup_visible());
}

TEST_F(Ending, AnArchiveViewOffersNoClaimAndReturnsToItsOpener) {
  Json entry = fixture_entry();
  // This flag alone turns the same entry from a fresh settlement into an archive view; the rest of
  // the life stays as it was.
  entry.erase("_fresh_settlement");
  EndingScreen* screen = open(entry, "scenes/start_screen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->mode(), "archive_view");
  // Seen again, the life starts showing at the tap: no black, no empty hold.
  advance(0.05);
  EXPECT_EQ(screen->cover_alpha(), 0.0);
  EXPECT_EQ(screen->layer_alpha().value(0).toDouble(), 1.0);
  // The total is now 10.05 seconds, well past the 7.8 at which a fresh settlement opens its popup,
  // so a popup that was merely late would be caught.
  advance(10.0);
  EXPECT_FALSE(screen->popup_visible());
  EXPECT_FALSE(screen->claim_link_visible());
  EXPECT_TRUE(screen->pending_toasts().isEmpty());
  EXPECT_EQ(count("run_settled"), 0);
  EXPECT_EQ(screen->sand_text(), "10");
  // Leaving goes to the scene staged in `open`. The events are run before the path is read,
  // because the request need not be there when the call returns.
  screen->leave();
  test::process_events();
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/start_screen");
}

TEST_F(Ending, WithNothingHeldTheUnstagedViewShowsAnEmptyLife) {
  // No game was started and no entry staged, so the screen has neither a held life nor a stored
  // one to read.
  EndingScreen* screen = open(Json::object());
  ASSERT_NE(screen, nullptr);
  screen->set_bio_tab(1);
  const QVariantList rows = screen->bio_lines();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].toMap()["text"].toString(), "《无名 · 生平行略》");
  EXPECT_EQ(rows[2].toMap()["text"].toString(), "一生平淡，无可详述之处。");
}

TEST_F(Ending, TheCardCountsTheShownLifesEventsNotTheHeldOnes) {
  Json entry = fixture_entry();
  // Without a stored amount the card has to work the sand out itself, and that sum depends on the
  // number of events.
  entry.erase("reincarnation_sand_earned");
  entry["character"]["event_count"] = 80;
  EndingScreen* screen = open(entry);
  ASSERT_NE(screen, nullptr);
  // The held game has 0 events and the shown life 80, so the two sources can't be mistaken for one
  // another.
  ASSERT_EQ(app.services.game_state().get_event_count(), 0);
  const std::int64_t expected = MetaProgressionDefinitions::calculate_reincarnation_sand(
      entry["character"], entry["ending"], 80, static_cast<std::int64_t>(entry["dao_marks_earned"].size()));
  EXPECT_EQ(screen->sand_text(), QString::number(expected));
  // This guards the test itself. If 0 and 80 events gave the same sand, the check above would pass
  // whichever count the card had used.
  EXPECT_NE(expected, MetaProgressionDefinitions::calculate_reincarnation_sand(
                          entry["character"], entry["ending"], 0,
                          static_cast<std::int64_t>(entry["dao_marks_earned"].size())));
}

TEST_F(Ending, TheUnstagedViewShowsTheHeldLifeAndStartsANewOne) {
  // A game is started but no entry staged, so the screen has to draw on the held life.
  app.services.game_state().start_new_game(Json{{"name", "沈青"}, {"origin_id", "hanmen"}});
  EndingScreen* screen = open(Json::object());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->mode(), "unstaged_view");
  EXPECT_EQ(screen->restart_caption(), "再来一世");
  EXPECT_EQ(screen->ending_title(), "人生落幕");
  EXPECT_TRUE(screen->summary().startsWith("沈青 · 享年"));
  // A life without marks still gets one pill, which carries a message in place of a mark.
  ASSERT_EQ(screen->dao_mark_pills().size(), 1);
  EXPECT_EQ(screen->dao_mark_pills()[0].toMap()["text"].toString(), "此世未留道痕");
  // No time has passed since the opening, so this press must do nothing. The same call at 4.95
  // seconds goes through.
  screen->leave();
  EXPECT_TRUE(app.context.router()->requested_path().isEmpty()) << "the cover still swallows the press";
  advance(4.95);
  screen->leave();
  test::process_events();
  EXPECT_EQ(app.context.router()->requested_path(), "scenes/character_setup");
  // Starting anew also clears the held character, so the setup scene doesn't begin with the life
  // that has just ended.
  EXPECT_TRUE(app.services.game_state().get_character().empty());
}

TEST_F(Ending, DiceRollOnceAndTheDirectClaimEndsTheCard) {
  EndingScreen* screen = open(fixture_entry());
  ASSERT_NE(screen, nullptr);
  advance(8.0);
  ASSERT_TRUE(screen->popup_visible());
  const double rest = screen->first_die_rotation();
  screen->roll_dice();
  // The second call falls while the first roll is running and must be dropped; the single dice
  // event counted further down proves that it was.
  screen->roll_dice();
  EXPECT_TRUE(screen->rolling());
  // A claim made during the roll is ignored too, since the bonus isn't settled until the dice
  // rest.
  screen->claim_direct();
  EXPECT_FALSE(screen->claim()->finished());
  // The dice turn while they flicker, jump up as they settle and rest at their angles.
  advance(0.3);
  EXPECT_NE(screen->first_die_rotation(), rest);
  advance(0.35);
  EXPECT_GT(screen->die_scale(), 1.1);
  advance(0.35);
  EXPECT_DOUBLE_EQ(screen->die_scale(), 1.0);
  // A die may have made several full turns before it rests. The remainder by 360 removes them, so
  // an angle of `rest` plus 720 counts as back at rest.
  EXPECT_NEAR(std::remainder(screen->first_die_rotation() - rest, 360.0), 0.0, 1e-6);
  EXPECT_GT(screen->float_alpha(), 0.0);
  EXPECT_EQ(count("ending_sand_dice_rolled"), 1);
  ASSERT_TRUE(screen->direct_visible());
  // The bonus is read before the claim, so the expected total doesn't hang on what the claim
  // leaves behind. The 10 added to it below is the sand of the fixture's life.
  const std::int64_t bonus = screen->claim()->bonus();
  screen->claim_direct();
  EXPECT_FALSE(screen->popup_visible());
  EXPECT_FALSE(screen->claim_link_visible());
  EXPECT_EQ(screen->sand_text(), QString::number(10 + bonus));
  // The sand line flashes warm and is gold again 0.7 s later.
  const QColor gold(SandClaim::SAND_CLAIM_GOLD);
  EXPECT_NE(screen->sand_color(), gold);
  advance(0.8);
  // `rgb()` compares the red, green and blue channels as whole numbers and leaves out alpha, so a
  // tiny fraction left over from the fade doesn't matter.
  EXPECT_EQ(screen->sand_color().rgb(), gold.rgb());
  // Once the claim is finished it can't be opened again, so the bonus isn't offered twice.
  screen->open_claim();
  EXPECT_FALSE(screen->popup_visible());
}

// A platform that takes the ad request and never answers.
class SilentAds : public SavePlatformView {
 public:
  void submit_daohen(std::int64_t, std::int64_t) override {}
  void submit_ending_score(std::int64_t) override {}
  void on_dao_marks_settled() override {}
  bool is_first_session() override { return false; }
  // The reply says that the request was queued, and nothing is ever called back after that. The
  // screen's own time limit is then the one thing that can end the wait.
  Json request_rewarded_ad(const std::string& placement, std::int64_t) override {
    return Json{{"ok", true}, {"code", "rewarded_ad_request_queued"}, {"placement", placement}};
  }
  std::string verified_account_id() override { return ""; }
};

TEST_F(Ending, AnAdThatNeverAnswersIsGivenUpAfterThirtySeconds) {
  SilentAds silent;
  save().sand().set_sand_ad_no_play_for_tests(false);
  save().set_platform(&silent);
  Json entry = fixture_entry();
  entry["reincarnation_sand_earned"] = 20;  // every roll offers the doubled claim
  EndingScreen* screen = open(entry);
  ASSERT_NE(screen, nullptr);
  advance(8.0);
  screen->roll_dice();
  // One second is enough for the dice to come to rest, as the dice test shows, and the claim
  // buttons appear after that.
  advance(1.0);
  ASSERT_TRUE(screen->double_visible());
  const std::int64_t before =
      json::get_int(save().profile_store().get_meta_progression_profile(), "reincarnation_sand");
  screen->claim_double();
  EXPECT_FALSE(screen->claim_buttons_enabled());
  // The wait is checked at 29.5 seconds and again at 30.5, on either side of the limit. Before it
  // the buttons stay locked and no error shows.
  advance(29.5);
  EXPECT_FALSE(screen->claim_buttons_enabled());
  EXPECT_TRUE(screen->error_text().isEmpty());
  advance(1.0);
  EXPECT_TRUE(screen->claim_buttons_enabled());
  EXPECT_TRUE(screen->popup_visible());
  EXPECT_EQ(screen->error_text(), "广告长时间未响应，请稍后再试。");
  // Giving up pays nothing: the sand in the profile is what it was before the double claim was
  // pressed.
  EXPECT_EQ(json::get_int(save().profile_store().get_meta_progression_profile(), "reincarnation_sand"), before);
  // The player can still take the bonus directly.
  screen->claim_direct();
  EXPECT_TRUE(screen->claim()->finished());
  // The save manager belongs to the fixture and outlives this local platform, so the pointer is
  // taken back before `silent` goes out of scope.
  save().set_platform(nullptr);
}

TEST_F(Ending, BackClosesTheTopModalAndNeverLeaves) {
  EndingScreen* screen = open(fixture_entry());
  ASSERT_NE(screen, nullptr);
  // Five seconds is past the cover, which swallows presses, and still before the popup at 7.8, so
  // the modals opened here are the ones that back has to deal with.
  advance(5.0);
  screen->open_bio();
  // Opening the fate modal closes the biography, so one back press is enough to leave none open.
  screen->open_fate();
  EXPECT_FALSE(screen->bio_open());
  EXPECT_TRUE(screen->fate_open());
  app.context.input()->dispatch("ui_back");
  EXPECT_FALSE(screen->fate_open());
  // With no modal left this press has nothing to close, and it must not turn into a way out. The
  // events are run first, so a request still on its way would be seen.
  app.context.input()->dispatch("ui_back");
  test::process_events();
  EXPECT_TRUE(app.context.router()->requested_path().isEmpty());
}

TEST_F(Ending, TheShownLifeFeedsTheBiographyAndPills) {
  EndingScreen* screen = open(fixture_entry());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->body_text(), "道基虽成\n终未能再进一步\n临终前\n她把剑诀留给了村里的孩子\n愿后来者走得更远");
  const QVariantList marks = screen->dao_mark_pills();
  ASSERT_EQ(marks.size(), 3);
  // The renown tier puts fame and karma first.
  EXPECT_TRUE(marks[0].toMap()["text"].toString().startsWith("名望"));
  EXPECT_TRUE(marks[1].toMap()["text"].toString().startsWith("因果"));
  screen->set_bio_tab(1);
  const QVariantList rows = screen->bio_lines();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows[0].toMap()["text"].toString(), "《沈青禾 · 生平行略》");
  // A chronicle row's chips come as the log's pills, and the row's flow holds one TagPill each.
  QVariantList chips;
  // The loop keeps the chips of the last row that has some, and the check below expects a single
  // chip there.
  for (const QVariant& row : rows)
    if (!row.toMap()["chips"].toList().isEmpty()) chips = row.toMap()["chips"].toList();
  ASSERT_EQ(chips.size(), 1);
  EXPECT_EQ(chips[0].toMap()["text"].toString(), "修为 +12");
  EXPECT_FALSE(chips[0].toMap()["options"].toMap().isEmpty());
  screen->open_bio();
  test::process_events();
  QList<TagPill*> shown;
  for (TagPill* pill : test::visual_children<TagPill>(window->find<QQuickItem>("BioContent")))
    if (pill->isVisible()) shown.push_back(pill);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->text(), "修为 +12");
  // A width above zero shows that the pill was laid out, not just given its text.
  EXPECT_GT(shown[0]->width(), 0);
}

}  // namespace
}  // namespace xianlu
