/*
 * Checks the setup session from drawing a candidate to entering the life: paying for pending
 * choices, slot upkeep, unlock thresholds, the name editor with its identity locks, and the way
 * back to the title. A choice lives in two places, on the candidate and in the pending uses that
 * carry its price, and _on_enter_cultivation brings them together by charging the total and
 * starting the run. The fixture takes a progress figure, a sand balance and optionally latched
 * unlocks. After set_profile a test must call _apply_user_profile_unlocks before the session
 * follows the new numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "data/identity_lock.h"
#include "state/game_state.h"
#include "ui_rules/setup/setup_fixture.h"
#include "ui_rules/setup/setup_widget_rules.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu::test {
namespace {

using Setup = CharacterSetupSession;

// --- entering the life -------------------------------------------------

TEST(SetupEnter, APendingTalentCostingTheWholeBalanceEntersOneSandMoreChargesNothing) {
  struct Case {
    std::int64_t sand;
    bool enters;
  };
  // The charge is inclusive: 15 sand pays a price of 15 and leaves 0, while 14 is refused before
  // anything is taken.
  for (const Case c : {Case{15, true}, Case{14, false}}) {
    SetupFixture f(20, c.sand);  // 单灵根 (15 sand) is unlocked at 20
    f.setup._apply_talent_to_candidate("danlinggen");
    // Putting a talent on the candidate and recording its price are separate calls. The pending
    // use is what pending_total adds up and what the enter button shows as cost.
    f.setup._set_pending_single_run_use("talent", "danlinggen");
    EXPECT_EQ(f.setup._refresh_enter_button().cost_text, "15");
    EXPECT_EQ(f.setup._on_enter_cultivation(), c.enters) << c.sand;
    if (c.enters) {
      EXPECT_EQ(f.stored_sand(), 0);
      EXPECT_TRUE(f.insufficient.empty());
      EXPECT_EQ(f.setup._refresh_enter_button().text, "踏入仙途");
    } else {
      // The hook gets the full price of 15, not the 1 sand that is missing.
      EXPECT_EQ(f.insufficient, std::vector<std::int64_t>{15});
      EXPECT_EQ(f.stored_sand(), 14);
      EXPECT_TRUE(f.setup.enter_enabled());
      EXPECT_EQ(f.setup.pending_total(), 15);  // choices kept
      EXPECT_TRUE(f.scenes.empty());
    }
  }
}

TEST(SetupEnter, APaidOriginAndTwoPaidPossessionsAreChargedTogetherAndTheRunIsSavedBeforeTheSwitch) {
  SetupFixture f(60, 200);
  f.setup._apply_origin_to_candidate("daoist_disciple");                  // 15
  // The pending use accepts the display name here and the id elsewhere in this test; both lead to
  // the same content.
  f.setup._set_pending_single_run_use("origin", "道门弟子");
  f.setup._apply_possession_to_candidate("dragon_seeking_disc", 0);      // 15
  f.setup._set_pending_single_run_use("possession", "dragon_seeking_disc", 0);
  f.setup._apply_possession_to_candidate("fortune_longevity_gourd", 1);  // 10
  f.setup._set_pending_single_run_use("possession", "fortune_longevity_gourd", 1);
  // Applying the same possession to its own slot again must neither clear its price nor count it
  // twice: 15 + 15 + 10 stays 40.
  f.setup._apply_possession_to_candidate("fortune_longevity_gourd", 1);
  ASSERT_EQ(f.setup.pending_total(), 40);

  std::string phase_at_switch;
  // The check runs inside the switch itself: the saved game is restored at that moment, so the
  // phase can only read "main" if the run was written first. Replacing the hook also means
  // recording the path by hand.
  f.setup.hooks.change_scene = [&](const std::string& path) {
    f.scenes.push_back(path);
    phase_at_switch = f.saves.run_store().restore_saved_game().phase;
  };
  // Clears what the preparation logged, so the two lines looked for below must come from this
  // press.
  f.log.clear();
  ASSERT_TRUE(f.setup._on_enter_cultivation());
  EXPECT_EQ(f.stored_sand(), 160);
  EXPECT_TRUE(f.log.contains("CharacterSetup: V19 start request ok (v19_start_request)"));
  EXPECT_TRUE(f.log.contains("CharacterSetup: V19 run started"));
  EXPECT_EQ(phase_at_switch, "main");
  EXPECT_EQ(f.scenes, std::vector<std::string>{"scenes/main"});
  const CharacterRecord life = f.services.game_state().get_character();
  EXPECT_EQ(json::get_string(life, "origin_id"), "daoist_disciple");
  // With two possessions carried, the single relic field of the life holds the one from slot 0.
  EXPECT_EQ(json::get_string(life, "prelude_relic_id"), "dragon_seeking_disc");
  EXPECT_TRUE(f.setup.pending_single_run_uses().empty());
}

TEST(SetupEnter, ARefusedOriginShowsItsFeedbackAndBlankFeedbackShowsNothing) {
  SetupFixture f(60, 100);
  // Progress 60 and 100 sand don't help: this origin is refused at the start itself. The press
  // must take no sand and leave the button usable.
  f.setup._apply_origin_to_candidate("tomb_guardian");
  EXPECT_FALSE(f.setup._on_enter_cultivation());
  EXPECT_EQ(f.feedback, std::vector<std::string>{"该出身仍在制作中，暂未开放"});
  EXPECT_EQ(f.stored_sand(), 100);
  EXPECT_TRUE(f.setup.enter_enabled());

  // The log is emptied first because the refusal above may have written lines with the same
  // prefix, which would spoil the check for silence.
  f.log.clear();
  f.setup._show_setup_feedback("  \n ");
  EXPECT_EQ(f.feedback.size(), 1u);
  EXPECT_FALSE(f.log.contains("CharacterSetup:"));
}

TEST(SetupEnter, AFailedStartRefundsTheSandPastTheCapAndPutsThePaidPicksBack) {
  SetupFixture f(60, 3000);
  f.setup._apply_origin_to_candidate("sect_heaven_chosen");  // 35
  f.setup._set_pending_single_run_use("origin", "sect_heaven_chosen");
  // The hook takes the place of the real start and reports failure after the sand was charged, so
  // the sand goes from 3000 to 2965 and must come back to 3000.
  f.setup.hooks.start_life = [](const Json&) {
    return Json{{"ok", false}, {"errors", Json::array({"E_START_RUN: GameState rejected character"})}};
  };
  EXPECT_FALSE(f.setup._on_enter_cultivation());
  EXPECT_EQ(f.stored_sand(), 3000);
  EXPECT_EQ(f.setup.sand_balance(), 3000);
  EXPECT_EQ(f.feedback, std::vector<std::string>{"开局失败，请检查开发数据"});
  EXPECT_TRUE(f.log.contains("CharacterSetup: start_new_game_from_request failed"));
  // A second press charges the origin again rather than starting it for free.
  EXPECT_EQ(f.setup.pending_total(), 35);
  // With the hook empty the session uses its own start again. The origin is still pending at 35,
  // so this press leaves 3000 - 35 = 2965.
  f.setup.hooks.start_life = nullptr;
  ASSERT_TRUE(f.setup._on_enter_cultivation());
  EXPECT_EQ(f.stored_sand(), 2965);
}

TEST(SetupEnter, AFullyRandomLoadoutCountsTheStart) {
  SetupFixture f(0, 100);
  // At progress 0 there is one possession slot, so marking index 0 of the three categories makes
  // the loadout fully random. With a second slot open, possession index 1 would be needed too.
  for (const char* cat : {"origin", "talent", "possession"}) f.setup._set_random_slot(cat, 0, true);
  ASSERT_TRUE(f.setup._on_enter_cultivation());
  EXPECT_EQ(f.services.game_state().get_meta_counter("random_all.starts"), 1);
}

TEST(SetupRules, TheFullRandomTestNeedsEverySlotOfTheCount) {
  // Possession keys end in the slot index, so a count of 2 asks for possession_0 and possession_1.
  // A negative count is treated like one slot, which is why -3 passes with the single-slot map,
  // and a missing talent fails at any count.
  const std::map<std::string, bool> one{{"origin", true}, {"talent", true}, {"possession_0", true}};
  std::map<std::string, bool> two = one;
  two["possession_1"] = true;
  struct Case {
    const std::map<std::string, bool>& slots;
    std::int64_t count;
    bool full;
  };
  for (const Case& c : {Case{one, 1, true}, Case{one, 2, false}, Case{two, 2, true}, Case{one, -3, true},
                        Case{{{"origin", true}, {"possession_0", true}}, 1, false}})
    EXPECT_EQ(Setup::is_full_random_loadout(c.slots, c.count), c.full) << c.count;
}

// --- candidate and values ----------------------------------------------

TEST(SetupCandidate, ANewCandidateDrawsOnlyOwnedOriginsAndTalentsAndReadsAsAMortal) {
  SetupFixture f(0, 100);
  // Names for origins but ids for talents, since the first are compared with the shown row and the
  // second with the candidate's own field. Progress 0 leaves just these three of each to draw
  // from, and twelve draws give a stray one the chance to show up.
  const std::vector<std::string> free_origins{"乡野出身", "世家旁支", "寒门"};
  const std::vector<std::string> free_talents{"zalinggen", "zhuolinggen", "shuanglinggen"};
  for (int i = 0; i < 12; ++i) {
    f.setup._randomize_candidate();
    const auto values = f.setup._refresh_values();
    EXPECT_NE(std::find(free_origins.begin(), free_origins.end(), values.origin), free_origins.end())
        << values.origin;
    const std::string talent = json::get_string(f.setup.candidate(), "talent_id");
    EXPECT_NE(std::find(free_talents.begin(), free_talents.end(), talent), free_talents.end()) << talent;
    EXPECT_EQ(values.realm, "凡人");
    EXPECT_TRUE(values.possession_row_visible);
    EXPECT_FALSE(values.possession_second_row_visible);
  }
}

// The heir of a branch rolls up to twenty-two and an exile's child from twelve;
// the row shows the age the life then starts at, not the roll.
TEST(SetupCandidate, TheAgeRowShowsTheAgeTheLifeStartsAt) {
  SetupFixture f(0, 100);
  for (const std::int64_t rolled : {12, 15, 16, 18, 20, 21, 22}) {
    SCOPED_TRACE(rolled);
    f.setup._randomize_candidate();
    // The roll is overwritten, so both ends of the range are covered whatever the draw gave. The
    // expected age comes from a real GameState started with the same candidate, so a change to the
    // starting-age rule needs no new numbers here.
    f.setup.candidate_ref()["age"] = rolled;
    GameState life;
    life.start_new_game(f.setup.candidate());
    EXPECT_EQ(f.setup._refresh_values().age, std::to_string(life.get_age()) + " 岁");
  }
}

TEST(SetupCandidate, APendingPaidTalentSurvivesANewCandidateWithAFreshRoot) {
  SetupFixture f(30, 100);
  f.setup._apply_talent_to_candidate("yilinggen");
  f.setup._set_pending_single_run_use("talent", "异灵根");
  for (int i = 0; i < 5; ++i) {
    f.setup._randomize_candidate();
    EXPECT_EQ(json::get_string(f.setup.candidate(), "talent_id"), "yilinggen");
    // Only the presence of a root text is checked, not that it differs from the last; a kept
    // talent without one would leave the candidate incomplete.
    EXPECT_FALSE(json::get_string(f.setup.candidate(), "talent_root_display").empty());
  }
  // The row shows the talent's full title, longer than the short name used to record the price
  // above.
  EXPECT_EQ(f.setup._refresh_values().talent, "五行异变·异灵根");
}

// --- slots and pending uses ---------------------------------------------

TEST(SetupSlots, ListsAndUpkeepKeepOnePossessionPerSlot) {
  SetupFixture f(40, 100);  // two slots from 33
  ASSERT_EQ(f.setup.possession_slot_count(), 2);
  f.setup._apply_possessions_to_candidate({"dragon_seeking_disc", "dragon_seeking_disc"});
  // The second copy of an id in a list is replaced by "none", so the list keeps its length of two
  // and the first slot wins.
  EXPECT_EQ(f.setup.selected_possession_ids(), (std::vector<std::string>{"dragon_seeking_disc", "none"}));
  EXPECT_EQ(json::get_string(f.setup.candidate(), "prelude_relic_name"), "寻龙盘");
  // Both slots count in the states, even though only one possession is carried.
  EXPECT_EQ(json::get_object(f.setup.candidate(), "prelude_relic_states").size(), 2u);

  // Padding leaves a clash for the upkeep, which keeps the later slot.
  f.setup._apply_possession_to_candidate("peachwood_sword", 0);
  f.setup._apply_possessions_to_candidate({"peachwood_sword"});
  f.setup._ensure_selected_possession_slot_count();
  EXPECT_EQ(f.setup.selected_possession_ids(), (std::vector<std::string>{"none", "peachwood_sword"}));
  // The id of the other slot cannot be put in.
  f.setup._apply_possession_to_candidate("peachwood_sword", 0);
  // Slot 1 holds the sword, so the attempt on slot 0 is dropped and the slot stays as it was.
  EXPECT_EQ(f.setup.selected_possession_ids()[0], "none");
  EXPECT_TRUE(f.setup._possession_selected_in_other_slot("peachwood_sword", 0));
  // "none" is exempt from the duplicate rule; otherwise two slots could not be empty together.
  EXPECT_FALSE(f.setup._possession_selected_in_other_slot("none", 0));
}

TEST(SetupSlots, ASlotCountFallingToOneDropsTheSecondSlotAndItsPendingUse) {
  SetupFixture f(40, 100);
  f.setup._apply_possession_to_candidate("qi_gathering_amber", 0);
  f.setup._set_pending_single_run_use("possession", "qi_gathering_amber", 0);
  f.setup._apply_possession_to_candidate("dragon_seeking_disc", 1);
  f.setup._set_pending_single_run_use("possession", "dragon_seeking_disc", 1);
  ASSERT_EQ(f.setup.pending_total(), 25);
  // Progress 10 is below the 33 that opens the second slot. Storing the profile alone doesn't
  // touch the session; the next call re-reads it and trims the slots.
  f.set_profile(10, 100);
  f.setup._apply_user_profile_unlocks();
  EXPECT_EQ(f.setup.selected_possession_ids(), std::vector<std::string>{"qi_gathering_amber"});
  // The disc's 15 leaves with its slot: 25 - 15 = 10, the amber's price. A pending use left behind
  // would charge for something no longer carried.
  EXPECT_EQ(f.setup.pending_total(), 10);
  EXPECT_FALSE(f.setup._refresh_values().possession_second_row_visible);
}

TEST(SetupSlots, PendingUsesAreKeyedBySlotAndBecomeContentRequests) {
  SetupFixture f(60, 100);
  f.setup._set_pending_single_run_use("origin", "道门弟子");
  f.setup._set_pending_single_run_use("origin", "royal_orphan");  // replaces the first
  // A negative slot is taken as slot 0: the request below carries slot 0, and clearing with -1
  // later hits the same entry.
  f.setup._set_pending_single_run_use("possession", "twin_fish_jade", -2);
  // Neither an unknown category nor an unknown talent id records anything, so the total stays at
  // the origin's 25 and the jade's 30.
  f.setup._set_pending_single_run_use("weapon", "x");
  f.setup._set_pending_single_run_use("talent", "no_such_talent");
  EXPECT_EQ(f.setup.pending_total(), 25 + 30);
  EXPECT_EQ(f.setup._pending_content_id("origin"), "royal_orphan");
  const Json requests = f.setup._pending_single_run_request_array();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], (Json{{"kind", "content"}, {"category", "possession"}, {"content_id", "twin_fish_jade"},
                               {"slot", 0}}));
  f.setup._clear_pending_single_run_use("possession", -1);
  // Only the possession is cleared; what remains is the price of the second origin, so the first
  // one's 15 was replaced and not added.
  EXPECT_EQ(f.setup.pending_total(), 25);
}

// --- unlocks ---------------------------------------------------------------

TEST(SetupUnlocks, TheNextStepLineFollowsProgressAndLatches) {
  struct Case {
    int progress;
    std::vector<std::string> latched;
    const char* line;
  };
  // The line names the nearest threshold not yet reached: 33 + 2 = 35 for the scarecrow. Once that
  // item is latched it is skipped, and the next one at 36 gives 3 still to go. At 90 nothing is
  // left to name.
  for (const Case& c : {Case{0, {}, "下一步：凝气珀 · 还需 8"}, Case{29, {}, "下一步：五行异变·异灵根 · 还需 1"},
                        Case{33, {}, "下一步：替劫草人 · 还需 2"},
                        Case{33, {"content:possession:substitute_scarecrow"}, "下一步：药庐童子 · 还需 3"},
                        Case{90, {}, "局外内容已全部解锁"}}) {
    SetupFixture f(c.progress, 100, c.latched);
    EXPECT_EQ(f.setup.next_step_line(), c.line) << c.progress;
    // The same line has to appear in the tooltip, so the two displays can't drift apart.
    EXPECT_TRUE(text::contains(f.setup._refresh_dao_mark_points_inline().tooltip, c.line));
  }
}

TEST(SetupUnlocks, FreeLockedAndPaidItemsAtTheirThresholds) {
  // 21 and 22 lie on either side of one threshold. Below it the origin is locked, has no button
  // and is missing from the pool the candidate is drawn from; at it, all three turn together.
  SetupFixture at21(21, 100);
  EXPECT_FALSE(at21.setup._is_meta_content_unlocked("origin", "exile_people"));
  EXPECT_EQ(SetupWidgetRules::origin_info(at21.setup, "流放之民").action.mode, SetupWidgetRules::ActionMode::hidden);
  const Json pool21 = at21.setup._generation_options()["origin_tags"];
  EXPECT_EQ(std::count(pool21.begin(), pool21.end(), Json("流放之民")), 0);

  SetupFixture at22(22, 100);
  EXPECT_TRUE(at22.setup._is_meta_content_unlocked("origin", "exile_people"));
  // Unlocked means the progress is enough, owned that it can be used without sand. This origin is
  // both, which is what puts it in the draw pool.
  EXPECT_TRUE(at22.setup._is_meta_content_owned("origin", "exile_people"));
  const Json pool22 = at22.setup._generation_options()["origin_tags"];
  EXPECT_EQ(std::count(pool22.begin(), pool22.end(), Json("流放之民")), 1);

  for (const auto& [id, cost] : std::vector<std::pair<std::string, int>>{
           {"fortune_longevity_gourd", 10}, {"supreme_boiled_egg", 25}, {"dao_invitation_card", 20},
           {"pill_fire_ember", 30}}) {
    // Four possessions already open at 21 that still cost sand for each life. There is nothing to
    // buy early, so that button stays hidden while the enabling cost remains.
    EXPECT_TRUE(at21.setup._is_meta_content_unlocked("possession", id));
    EXPECT_EQ(at21.setup._meta_content_enable_cost("possession", id), cost);
    EXPECT_EQ(SetupWidgetRules::early_unlock_action("possession", id).mode, SetupWidgetRules::ActionMode::hidden);
  }
  // In production whatever the progress: never selectable, never bought early.
  SetupFixture at60(60, 1000);
  EXPECT_EQ(SetupWidgetRules::origin_cell(at60.setup, "守陵人", false).state_text, "制作中");
  EXPECT_EQ(SetupWidgetRules::early_unlock_action("origin", "tomb_guardian").mode,
            SetupWidgetRules::ActionMode::hidden);
}

TEST(SetupUnlocks, FeatureButtonsFollowTheirThresholds) {
  struct Case {
    int progress;
    std::vector<bool> visible;  // origin, talent, possession, second slot
  };
  // Origin and talent show at 12 but not at 0, the second slot shows at 33 but not at 12, and the
  // possession button is there from the start.
  for (const Case& c : {Case{0, {false, false, true, false}}, Case{12, {true, true, true, false}},
                        Case{33, {true, true, true, true}}}) {
    SetupFixture f(c.progress, 100);
    const auto buttons = f.setup._refresh_feature_enable_ui();
    // The buttons are read by position below, so their number must be settled before the loop
    // indexes them.
    ASSERT_EQ(buttons.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(buttons[i].visible, c.visible[i]) << c.progress << " " << i;
    EXPECT_EQ(buttons[2].label, "得奇物");
    EXPECT_EQ(buttons[3].tooltip, "显示第二所持列表");
  }
}

TEST(SetupUnlocks, AnEarlyUnlockAsksFirstAndLatchesTheItemForGood) {
  // One sand short of the 350 price. Progress 51 has not unlocked the origin yet, so an early
  // purchase is still on offer.
  SetupFixture f(51, 349);
  const auto poor = f.setup.early_unlock_dialog("origin", "sect_heaven_chosen", 350);
  EXPECT_EQ(poor.question, "花 350 轮回沙提前解锁「宗门天骄」？");
  EXPECT_EQ(poor.note, "（不需等道痕进度，开局启用仍需 35 轮回沙）");
  EXPECT_FALSE(poor.confirm_enabled);
  // Called although the dialog's button is disabled: the purchase checks the balance itself and
  // reports the full 350 instead of relying on the dialog.
  f.setup._confirm_early_unlock("origin", "sect_heaven_chosen", 350);
  EXPECT_EQ(f.insufficient, std::vector<std::int64_t>{350});

  f.set_profile(51, 400);
  f.setup._apply_user_profile_unlocks();
  EXPECT_TRUE(f.setup.early_unlock_dialog("origin", "sect_heaven_chosen", 350).confirm_enabled);
  EXPECT_TRUE(json::get_bool(f.setup._confirm_early_unlock("origin", "sect_heaven_chosen", 350), "ok"));
  EXPECT_EQ(f.feedback, std::vector<std::string>{"已提前解锁「宗门天骄」，永久可用"});
  // 400 - 350 = 50. The 35 for using the origin is not part of this purchase; it comes due when a
  // life is started.
  EXPECT_EQ(f.setup.sand_balance(), 50);
  EXPECT_TRUE(f.setup._is_meta_content_unlocked("origin", "sect_heaven_chosen"));
  // Unlocked is not free: each life still pays.
  EXPECT_EQ(SetupWidgetRules::origin_info(f.setup, "宗门天骄").action.cost_text, "35");
  // Asking again finds it unlocked and says nothing.
  f.setup._confirm_early_unlock("origin", "sect_heaven_chosen", 350);
  EXPECT_EQ(f.feedback.size(), 1u);
}

// --- name editor and lock ------------------------------------------------

TEST(SetupIdentity, LockingWhileTheEditorHoldsANewNameStoresTheOldOne) {
  SetupFixture f(0, 100);
  // The padding shows that the editor opens with a trimmed name, not with the raw field.
  f.setup.candidate_ref()["name"] = "  林清远  ";
  EXPECT_EQ(f.setup._show_name_editor(), "林清远");
  EXPECT_EQ(f.setup.lock_name_label(), "锁名字：关");
  // The editor now holds 苏慕白, unconfirmed.
  f.setup._on_toggle_identity_lock("name");
  EXPECT_EQ(f.setup.lock_name_label(), "锁名字：开");
  // The lock takes the candidate's name, so text still sitting in the editor can't slip in.
  // Confirming the editor afterwards writes through to the lock, which keeps the stored name and
  // the shown one the same.
  EXPECT_EQ(CharacterIdentityLock::load_state().name, "林清远");
  ASSERT_TRUE(f.setup._confirm_name_editor("苏慕白"));
  EXPECT_EQ(CharacterIdentityLock::load_state().name, "苏慕白");
  // Locked: the random name does nothing and new candidates keep it.
  f.setup._on_randomize_name();
  f.setup._randomize_candidate();
  EXPECT_EQ(json::get_string(f.setup.candidate(), "name"), "苏慕白");
}

TEST(SetupIdentity, AnEditedNameIsTrimmedCutToEightCodePointsAndNeverBlank) {
  SetupFixture f(0, 100);
  f.setup._set_editor_gender("female");
  // Whitespace alone is refused with false. The gender picked just before isn't lost by that; it
  // is on the candidate after the next confirm.
  EXPECT_FALSE(f.setup._confirm_name_editor("   "));
  ASSERT_TRUE(f.setup._confirm_name_editor(" 一二三四五六七八九十百千 "));
  // Trimming comes before cutting, so the leading blank uses up none of the eight places. The cut
  // counts characters: eight of these take 24 bytes in UTF-8, and a cut by bytes could split one.
  EXPECT_EQ(json::get_string(f.setup.candidate(), "name"), "一二三四五六七八");
  EXPECT_EQ(json::get_string(f.setup.candidate(), "gender"), "female");
  EXPECT_TRUE(f.setup._refresh_values().female);
  ASSERT_TRUE(f.setup._confirm_name_editor("<b>阿%s</b>"));
  // Tags and percent signs are kept as plain text and count like other characters: the eighth is
  // the slash, so the closing tag is cut in the middle.
  EXPECT_EQ(json::get_string(f.setup.candidate(), "name"), "<b>阿%s</");
}

TEST(SetupIdentity, AGenderLockPutsTheGenderOnEveryCandidate) {
  SetupFixture f(0, 100);
  f.setup.candidate_ref()["gender"] = "female";
  f.setup._on_toggle_identity_lock("gender");
  EXPECT_EQ(f.setup.lock_gender_label(), "锁性别：开");
  // Several draws, because a single one could come out female by chance even if the lock were
  // ignored.
  for (int i = 0; i < 8; ++i) {
    f.setup._randomize_candidate();
    EXPECT_EQ(json::get_string(f.setup.candidate(), "gender"), "female");
  }
  // Off and on again stores the value of that moment.
  f.setup._on_toggle_identity_lock("gender");
  // Changed while the lock is off. If switching on again brought back the earlier value, the state
  // would still read female.
  f.setup.candidate_ref()["gender"] = "male";
  f.setup._on_toggle_identity_lock("gender");
  EXPECT_EQ(CharacterIdentityLock::load_state().gender, "male");
}

}  // namespace
}  // namespace xianlu::test

namespace xianlu::test {
namespace {

TEST(SetupReturn, GoingBackToTheTitleSkipsItsEntryAnimationOnce) {
  SetupFixture f;
  // The reset comes before the return, so it clears what an earlier test left behind and not the
  // mark this test is about to set.
  TitleScreenModel::reset_for_tests();
  EXPECT_EQ(f.setup._on_return_title(), "scenes/start_screen");
  // The title model is built after the return, so the mark is kept outside the single instance.
  // The first build uses it up, and the second plays the animation as usual.
  TitleScreenModel title(f.services);
  EXPECT_TRUE(title.build().skip_entry_animation);
  EXPECT_FALSE(title.build().skip_entry_animation);
}

}  // namespace
}  // namespace xianlu::test
