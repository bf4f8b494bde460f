// The achievement service: gauge tiers from the lit marks, the unlock plan,
// the settlement hook on a phone whose bridge is a fake singleton, and the
// platform's confirmations.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/log.h"
#include "dao_marks/dao_mark_definitions.h"
#include "platform/achievement_service.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "store/save_manager.h"

namespace xianlu {
namespace {

using test::PlatformRig;

// Follows an achievement from lit marks to gauge tiers, from tiers to the keys still to be
// unlocked, and from there to the bridge request and the stored list. The planning tests call the
// static computations on hand-made profiles, while the settlement tests run the hook against a
// fake bridge and a real save folder and then look at both ends. The confirmation tests go the
// other way, from a bridge event to the announced id. This list is the shared yardstick, and its
// order matters because JSON arrays compare element by element.
const Json SIX_TIER_ZERO =
    Json::array({"total_0", "dao_heart_0", "obsession_0", "karma_0", "fame_0", "fate_0"});

// The ids of the first `n` catalogue rows with that axis.
std::vector<std::string> marks_of_axis(const std::string& axis, std::size_t n) {
  // Rows are taken in catalogue order, and an axis with fewer than the wanted number simply yields
  // all it has.
  std::vector<std::string> out;
  for (const Json& row : DaoMarkDefinitions::NODES())
    if (json::get_string(row, "axis") == axis && out.size() < n) out.push_back(json::get_string(row, "id"));
  return out;
}

// The cap only has to exceed the number of catalogue rows, so that the count comes out complete.
std::size_t axis_size(const std::string& axis) { return marks_of_axis(axis, 100000).size(); }

// Builds the keyed form of the nodes, where a repeated id collapses into one entry. An empty list
// gives an empty object, which means no marks lit.
Json profile_with(const std::vector<std::string>& ids) {
  Json nodes = Json::object();
  for (const std::string& id : ids) nodes[id] = Json{{"id", id}};
  return Json{{"dao_marks", {{"nodes", nodes}}}};
}

TEST(AchievementPlan, EveryLowerTierOfEveryGaugeInGaugeOrder) {
  struct Case {
    Json tiers;
    Json unlocked;
    Json plan;
  };
  // The plan lists all tiers up to the reached one, gauge by gauge, minus those already unlocked.
  // In the second case total 3 stands for total_0 to total_3 and fate 1 for fate_0 and fate_1;
  // with total_0 and the other gauges' zero tiers already held, five keys remain.
  const Case cases[] = {
      // No marks at all still reaches tier 0 of all six gauges.
      {Json::object(), Json::array(), SIX_TIER_ZERO},
      {Json{{"total", 3}, {"fate", 1}}, Json::array({"total_0", "dao_heart_0", "obsession_0", "karma_0", "fame_0"}),
       Json::array({"total_1", "total_2", "total_3", "fate_0", "fate_1"})},
      // Tiers are held to 0..4.
      {Json{{"total", 9}, {"dao_heart", -2}}, SIX_TIER_ZERO, Json::array({"total_1", "total_2", "total_3", "total_4"})},
      // An unlocked value that is not a list counts as empty.
      {Json::object(), Json("total_0"), SIX_TIER_ZERO},
      {Json::object(), SIX_TIER_ZERO, Json::array()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AchievementService::compute_unlock_plan(c.tiers, c.unlocked), c.plan) << c.tiers.dump();
}

TEST(AchievementGauges, TotalBandsAxisSharesAndUnknownMarks) {
  // A profile without marks still yields all six gauges at 0, so readers need not handle a missing
  // key.
  const Json nothing = AchievementService::compute_gauge_tiers(Json::object());
  EXPECT_EQ(nothing, (Json{{"total", 0}, {"dao_heart", 0}, {"obsession", 0}, {"karma", 0}, {"fame", 0}, {"fate", 0}}));

  // Unknown ids count towards the total only: 30 stay at tier 0, 31 open tier 1.
  std::vector<std::string> unknown;
  for (int i = 0; i < 31; ++i) unknown.push_back("retired_mark_" + std::to_string(i));
  const Json thirty = AchievementService::compute_gauge_tiers(
      profile_with(std::vector<std::string>(unknown.begin(), unknown.begin() + 30)));
  EXPECT_EQ(thirty["total"], 0);
  const Json thirty_one = AchievementService::compute_gauge_tiers(profile_with(unknown));
  EXPECT_EQ(thirty_one["total"], 1);
  for (const char* axis : {"dao_heart", "obsession", "karma", "fame", "fate"}) EXPECT_EQ(thirty_one[axis], 0) << axis;
  EXPECT_EQ(AchievementService::compute_unlock_plan(thirty_one, Json::array()),
            Json::array({"total_0", "total_1", "dao_heart_0", "obsession_0", "karma_0", "fame_0", "fate_0"}));

  // An axis at a fifth of its catalogue count is at tier 1; one mark fewer is not.
  for (const char* axis : {"dao_heart", "karma", "fate"}) {
    const std::size_t size = axis_size(axis);
    // More than five marks makes the fifth at least 2, so the lower probe still has a mark lit and
    // is not just the empty profile again.
    ASSERT_GT(size, 5u) << axis;
    // Integer division rounded up: an axis of 11 gives 3, since 3 of 11 is about 0.27 while 2 of
    // 11 is about 0.18 and falls short.
    const std::size_t fifth = (size + 4) / 5;  // the least count whose share reaches 0.2
    EXPECT_EQ(AchievementService::compute_gauge_tiers(profile_with(marks_of_axis(axis, fifth)))[axis], 1) << axis;
    EXPECT_EQ(AchievementService::compute_gauge_tiers(profile_with(marks_of_axis(axis, fifth - 1)))[axis], 0) << axis;
  }

  // The nodes may be stored as a list of entries carrying their ids.
  Json listed = Json::array();
  // Lighting the whole axis gives a share of 1 and so the top tier, while the marks of one axis
  // leave another axis at 0.
  for (const std::string& id : marks_of_axis("fame", axis_size("fame"))) listed.push_back(Json{{"id", id}});
  const Json all_fame = AchievementService::compute_gauge_tiers(Json{{"dao_marks", {{"nodes", listed}}}});
  EXPECT_EQ(all_fame["fame"], 4);
  EXPECT_EQ(all_fame["dao_heart"], 0);
}

// A phone with consent and a signal-mode bridge.
struct PhoneRig : PlatformRig {
  // Consent, local configuration and the bridge's answer to initialise are all in place before the
  // service starts, so it comes up ready to send requests. The save manager works on the same data
  // folder.
  PhoneRig() {
    with_singleton();
    dirs.write_consent(test::CONSENT_V4);
    dirs.write_local(test::CONFIGURED);
    singleton.answers["initialize"] = Json{{"ok", true}};
    tap = &make();
    tap->start();
    saves = std::make_unique<SaveManager>(dirs.data.path());
  }
  // Returns the requested keys in the order sent. The call log keeps growing, so a test that wants
  // only the latest settlement clears it first.
  std::vector<std::string> unlock_requests() const {
    std::vector<std::string> out;
    for (const auto& c : singleton.calls)
      if (c.method == "achievement_unlock") out.push_back(c.args[0].get<std::string>());
    return out;
  }
  // Gives a null value when the field was never written, which a test can tell apart from an empty
  // list.
  Json stored_unlocked() { return saves->profile_store().get_user_profile().value("achievement_unlocked", Json()); }

  // Points at the service made by the base rig and does not own it. The achievement service is
  // built on this and on the save manager, so tests declare it after the rig and it goes first.
  TapTapService* tap = nullptr;
  std::unique_ptr<SaveManager> saves;
};

TEST(AchievementSettlement, FirstSettlementRequestsTheSixTierZeroKeysAndRecordsThem) {
  PhoneRig rig;
  AchievementService achievements(*rig.tap, *rig.saves);
  // Constructing the service already sends the toast setting, before any settlement.
  ASSERT_EQ(rig.singleton.count_calls("achievement_set_toast"), 1);
  EXPECT_EQ(rig.singleton.calls.back().args, Json::array({true})) << "the platform shows its own notice";

  achievements.on_dao_marks_settled();
  EXPECT_EQ(rig.unlock_requests(), json::string_list(SIX_TIER_ZERO));
  EXPECT_EQ(rig.stored_unlocked(), SIX_TIER_ZERO);

  // Nothing changed: no request and no profile write.
  const std::filesystem::path profile = rig.dirs.data.path() / SaveManager::USER_PROFILE_FILE;
  ASSERT_TRUE(std::filesystem::exists(profile));
  // An unchanged modification time shows that the profile file was not written again.
  const auto written = std::filesystem::last_write_time(profile);
  rig.singleton.calls.clear();
  achievements.on_dao_marks_settled();
  EXPECT_TRUE(rig.unlock_requests().empty());
  EXPECT_EQ(std::filesystem::last_write_time(profile), written);

  // 31 lit marks raise the total gauge: only total_1 is new.
  Json p = rig.saves->profile_store().get_user_profile();
  std::vector<std::string> unknown;
  for (int i = 0; i < 31; ++i) unknown.push_back("retired_mark_" + std::to_string(i));
  // The 31 ids are in no catalogue row, so only the total rises. The plan is the six zero tiers
  // plus total_1, and all but the last are already held.
  p["dao_marks"] = profile_with(unknown)["dao_marks"];
  ASSERT_TRUE(rig.saves->profile_store().save_user_profile(p));
  achievements.on_dao_marks_settled();
  EXPECT_EQ(rig.unlock_requests(), std::vector<std::string>{"total_1"});
  // New keys are appended to the stored list, so total_1 comes last and not beside total_0.
  Json expected = SIX_TIER_ZERO;
  expected.push_back("total_1");
  EXPECT_EQ(rig.stored_unlocked(), expected);
}

TEST(AchievementSettlement, ARefusedRequestIsPlannedAgainAndAJunkListIsReplaced) {
  PhoneRig rig;
  bool refuse_fame = true;
  // The flag is captured by reference, so clearing it later changes the bridge's answer without
  // installing a new function.
  rig.singleton.answer_fn["achievement_unlock"] = [&](const Json& args) {
    return refuse_fame && args[0] == "fame_0" ? Json{{"ok", false}, {"code", "E_BUSY"}} : Json{{"ok", true}};
  };
  Json p = rig.saves->profile_store().get_user_profile();
  p["achievement_unlocked"] = "total_0";
  ASSERT_TRUE(rig.saves->profile_store().save_user_profile(p));
  AchievementService achievements(*rig.tap, *rig.saves);

  achievements.on_dao_marks_settled();
  EXPECT_EQ(rig.unlock_requests(), json::string_list(SIX_TIER_ZERO)) << "a text counts as no list";
  // A refusal affects its own key only: fate_0 comes after fame_0 in the plan and is still
  // requested and recorded.
  EXPECT_EQ(rig.stored_unlocked(), Json::array({"total_0", "dao_heart_0", "obsession_0", "karma_0", "fate_0"}));

  refuse_fame = false;
  rig.singleton.calls.clear();
  // The plan is worked out from the stored list, so the key left out last time is the only one
  // asked for now.
  achievements.on_dao_marks_settled();
  EXPECT_EQ(rig.unlock_requests(), std::vector<std::string>{"fame_0"});
  EXPECT_EQ(rig.stored_unlocked().size(), 6u);
}

TEST(AchievementSettlement, WithoutConsentNothingIsRecorded) {
  PhoneRig rig;
  // Consent is withdrawn after the platform has started, so the hook has to heed the present state
  // and not the one at start-up.
  rig.tap->set_privacy_consent_granted(false);
  AchievementService achievements(*rig.tap, *rig.saves);
  achievements.on_dao_marks_settled();
  EXPECT_TRUE(rig.unlock_requests().empty());
  // The field is absent altogether; not even an empty list is written.
  EXPECT_FALSE(rig.saves->profile_store().get_user_profile().contains("achievement_unlocked"));
}

TEST(AchievementConfirmations, OnlyUnlockResultsThatSucceededAreAnnounced) {
  PhoneRig rig;
  AchievementService achievements(*rig.tap, *rig.saves);
  std::vector<std::string> announced;
  achievements.achievement_unlocked.connect([&](const std::string& id) { announced.push_back(id); });
  struct Case {
    Json result;
    bool announces;
  };
  // An unlock is recognised by its op or, where there is no op, by the success code, and ok must
  // be true in both forms. The fourth case is ok but has neither sign, so it stays silent.
  const Case cases[] = {
      {Json{{"op", "unlock"}, {"ok", true}, {"achievement_id", "karma_2"}}, true},
      {Json{{"ok", true}, {"code", "achievement_unlock_success"}, {"achievement_id", "fate_1"}}, true},
      {Json{{"ok", false}, {"code", "achievement_failure_network"}, {"achievement_id", "fate_1"}}, false},
      {Json{{"ok", true}, {"code", "something_else"}, {"achievement_id", "fate_1"}}, false},
      {Json{{"op", "show"}, {"ok", true}}, false},
      {Json{{"op", "unlock"}, {"ok", false}, {"achievement_id", "fame_3"}}, false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the count belongs to this result alone.
    announced.clear();
    rig.singleton.emit("achievement_result", c.result);
    EXPECT_EQ(announced.size(), c.announces ? 1u : 0u) << c.result.dump();
  }
  rig.singleton.emit("achievement_result", Json{{"op", "unlock"}, {"ok", true}});
  EXPECT_EQ(announced, std::vector<std::string>{""}) << "a confirmation without an id announces the empty text";
}

TEST(AchievementDesktop, NothingConnectedTheHookIdleTheComputationsAvailable) {
  PlatformRig rig("Linux");
  rig.dirs.write_consent(test::CONSENT_V4);
  TapTapService& tap = rig.make();
  tap.start();
  SaveManager saves(rig.dirs.data.path());
  AchievementService achievements(tap, saves);
  int announced = 0;
  achievements.achievement_unlocked.connect([&](const std::string&) { ++announced; });
  achievements.on_dao_marks_settled();
  EXPECT_FALSE(saves.profile_store().get_user_profile().contains("achievement_unlocked"));
  // The same result would be announced on a phone. Here it is emitted on the platform's own signal
  // to show that the service is not listening to it on a desktop.
  tap.achievement_result.emit(Json{{"op", "unlock"}, {"ok", true}, {"achievement_id", "total_0"}});
  EXPECT_EQ(announced, 0);
  const Json shown = achievements.show_achievements();
  EXPECT_EQ(shown["code"], "achievement_unavailable_desktop");
  EXPECT_EQ(shown["op"], "show");
  // The two computations are static and need no bridge, so they give the usual answer here as
  // well.
  EXPECT_EQ(AchievementService::compute_unlock_plan(AchievementService::compute_gauge_tiers(Json::object()),
                                                    Json::array()),
            SIX_TIER_ZERO);
  // The registered ids: thirty, each its own key.
  EXPECT_EQ(AchievementService::ACHIEVEMENT_IDS().size(), 30u);
  for (const auto& [key, id] : AchievementService::ACHIEVEMENT_IDS()) EXPECT_EQ(key, id);
}

}  // namespace
}  // namespace xianlu
