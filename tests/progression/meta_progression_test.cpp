// The rules of progress across lives: milestones, prices, the record's
// normalisation and the sand of a finished life.

#include <gtest/gtest.h>

#include "progression/fulfillment_tier_definitions.h"
#include "progression/meta_progression_definitions.h"

namespace xianlu {
namespace {

using MPD = MetaProgressionDefinitions;

// The 38 milestones in the order they are listed, with threshold, enable
// price and early-unlock price (-1: none; features have no prices).
struct Row {
  // The key has the form kind:category:id for contents and kind:id for features. A price of 0
  // means free to enable, which is separate from the threshold: exile_people is free but needs
  // progress 22.
  const char* key;
  int threshold;
  int price;
  int early;
};
// Rows run by rising threshold, and the first fourteen have threshold 0. The tests below compare
// lists with this table by index, so a row added or moved here must match the order of the
// milestone list itself.
const Row MILESTONES[] = {
    {"content:origin:clan_branch", 0, 0, -1},
    {"content:talent:shuanglinggen", 0, 0, -1},
    {"content:possession:pill_fire_ember", 0, 30, -1},
    {"content:origin:rural", 0, 0, -1},
    {"content:talent:zhuolinggen", 0, 0, -1},
    {"content:origin:hanmen", 0, 0, -1},
    {"feature:possession_selection", 0, 0, -1},
    {"content:possession:none", 0, 0, -1},
    {"content:talent:zalinggen", 0, 0, -1},
    {"content:possession:supreme_boiled_egg", 0, 25, -1},
    {"content:possession:fortune_longevity_gourd", 0, 10, -1},
    {"content:possession:peachwood_sword", 0, 0, -1},
    {"feature:dao_marks_screen", 0, 0, -1},
    {"content:possession:dao_invitation_card", 0, 20, -1},
    {"content:possession:qi_gathering_amber", 8, 10, 30},
    {"feature:origin_selection", 10, 0, -1},
    {"feature:talent_selection", 12, 0, -1},
    {"content:talent:danlinggen", 20, 15, 45},
    {"content:origin:exile_people", 22, 0, -1},
    {"content:talent:yilinggen", 30, 20, 80},
    {"content:origin:daoist_disciple", 30, 15, 45},
    {"content:possession:dragon_seeking_disc", 31, 15, 60},
    {"feature:second_possession_slot", 33, 0, -1},
    {"content:possession:substitute_scarecrow", 35, 20, 80},
    {"content:origin:medicine_child", 36, 20, 80},
    {"content:talent:jianlinggen", 37, 40, 240},
    {"content:possession:meridian_silver_needle", 38, 20, 80},
    {"content:possession:styx_life_talisman", 40, 25, 100},
    {"content:possession:pure_heart_bell", 41, 25, 100},
    {"content:talent:tianlinggen", 42, 50, 400},
    {"content:talent:xuanlinggen", 44, 30, 240},
    {"content:origin:royal_orphan", 46, 25, 150},
    {"content:origin:tomb_guardian", 47, 15, -1},
    {"content:possession:twin_fish_jade", 48, 30, 180},
    {"content:possession:breakthrough_talisman", 50, 40, 240},
    {"content:origin:sect_heaven_chosen", 52, 35, 350},
    {"content:talent:xulinggen", 55, 40, 400},
    {"content:possession:nameless_heart_sutra", 90, 60, 600},
};

// Cuts a key at each colon: "content:origin:rural" gives three parts and
// "feature:origin_selection" gives two. The piece after the last colon is added after the loop, so
// the result has at least one part and parts[0] can be read without a check.
std::vector<std::string> split_key(const std::string& key) {
  std::vector<std::string> parts;
  std::size_t start = 0, pos;
  while ((pos = key.find(':', start)) != std::string::npos) {
    parts.push_back(key.substr(start, pos - start));
    start = pos + 1;
  }
  parts.push_back(key.substr(start));
  return parts;
}

TEST(MetaProgression, AllMilestonesInOrderWithTheirPrices) {
  Json all = MPD::get_all_milestones();
  // The loop indexes MILESTONES by the size of this list, so a wrong size has to stop the test
  // here; a longer list would read past the end of the table.
  ASSERT_EQ(all.size(), 38u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Row& row = MILESTONES[i];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(MPD::get_milestone_key(all[i]), row.key);
    EXPECT_EQ(json::get_int(all[i], "threshold"), row.threshold);
    std::vector<std::string> parts = split_key(row.key);
    // A feature key has no third part, so parts[2] may be read in this branch but not in the other
    // one.
    if (parts[0] == "content") {
      EXPECT_EQ(MPD::get_content_threshold(parts[1], parts[2]), row.threshold);
      EXPECT_EQ(MPD::get_content_enable_cost(parts[1], parts[2]), row.price);
      EXPECT_EQ(MPD::get_content_early_unlock_cost(parts[1], parts[2]), row.early);
      // A price to enable does not imply an early unlock: tomb_guardian costs 15 but has -1 here,
      // so it has to wait for progress 47.
      EXPECT_EQ(MPD::is_content_early_unlockable(parts[1], parts[2]), row.early > 0);
      EXPECT_EQ(MPD::is_free_content(parts[1], parts[2]), row.price == 0);
    } else {
      EXPECT_EQ(MPD::get_feature_enable_cost(parts[1]), 0);
    }
  }
  // The two kinds split the full list without overlap: 5 features and 33 contents make 38.
  EXPECT_EQ(MPD::get_feature_milestones().size(), 5u);
  EXPECT_EQ(MPD::get_content_milestones().size(), 33u);
}

TEST(MetaProgression, WhatProgressUnlocks) {
  std::vector<std::string> at_zero = MPD::get_unlocked_milestone_keys(0);
  ASSERT_EQ(at_zero.size(), 14u);
  // The start milestones are the head of the table, so the same index works for both lists.
  for (std::size_t i = 0; i < at_zero.size(); ++i) EXPECT_EQ(at_zero[i], MILESTONES[i].key);
  // 90 is the highest threshold, and reaching a threshold exactly is enough.
  EXPECT_EQ(MPD::get_unlocked_milestone_keys(90).size(), 38u);

  // The next unlock is the first one still ahead, so the fourteen at threshold 0 are skipped and 8
  // is the answer. Past the last threshold the result is an empty object.
  Json next = MPD::get_next_unlock(0);
  EXPECT_EQ(json::get_string(next, "id"), "qi_gathering_amber");
  EXPECT_EQ(json::get_int(next, "threshold"), 8);
  EXPECT_TRUE(MPD::get_next_unlock(90).empty());
  // A latched key counts as already unlocked, so the search goes past threshold 8 to the feature
  // at 10.
  EXPECT_EQ(json::get_string(MPD::get_next_unlock(0, {"content:possession:qi_gathering_amber"}), "id"),
            "origin_selection");

  // Moving from 0 to 12 passes the thresholds 8, 10 and 12. The one at 10 is latched and so not
  // new, which leaves two.
  Json fresh = MPD::get_newly_unlocked_milestones(0, 12, {"feature:origin_selection"});
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0]["id"], "qi_gathering_amber");
  EXPECT_EQ(fresh[1]["id"], "talent_selection");
  EXPECT_TRUE(MPD::get_newly_unlocked_milestones(0, 7).empty());
  // Starting from -1, a plain range check would find -1 < 0 <= 7 and report all fourteen start
  // milestones.
  EXPECT_TRUE(MPD::get_newly_unlocked_milestones(-1, 7).empty());  // the start ones are never new

  EXPECT_FALSE(MPD::is_feature_unlocked("origin_selection", 9));
  EXPECT_TRUE(MPD::is_feature_unlocked("origin_selection", 10));
  // A latched key opens the feature whatever the progress is, here at 0 against a threshold of 10.
  EXPECT_TRUE(MPD::is_feature_unlocked("origin_selection", 0, {"feature:origin_selection"}));
  EXPECT_FALSE(MPD::is_feature_unlocked("no_such_feature", 999));
  EXPECT_TRUE(MPD::is_content_progress_unlocked("origin", "royal_orphan", 0, {"content:origin:royal_orphan"}));
  // The category is trimmed, and a Chinese display name is accepted in place of an id. Progress 52
  // is just enough, and 51 in the next check is not.
  EXPECT_TRUE(MPD::is_content_progress_unlocked(" origin ", "宗门天骄", 52));
  EXPECT_FALSE(MPD::is_content_progress_unlocked("origin", "sect_heaven_chosen", 51));

  EXPECT_EQ(MPD::get_possession_slot_count(0), 1);
  EXPECT_EQ(MPD::get_possession_slot_count(33), 2);
  // The second slot hangs on its feature milestone, so latching the key gives it at progress 0
  // just as reaching 33 does.
  EXPECT_EQ(MPD::get_possession_slot_count(0, {"feature:second_possession_slot"}), 2);
}

TEST(MetaProgression, UnknownContentIsNeverUnlockedOrPriced) {
  // Unknown content gets a threshold far out of reach instead of an error, so comparing it with
  // progress, even 100000 below, leaves it locked.
  EXPECT_EQ(MPD::get_content_threshold("origin", "no_such_origin"), 999999);
  EXPECT_EQ(MPD::get_content_threshold("weapon", "sword"), 999999);
  EXPECT_FALSE(MPD::is_content_progress_unlocked("origin", "no_such_origin", 100000));
  EXPECT_EQ(MPD::normalize_category("weapon"), "");
  // An unknown possession falls back to "none", which is itself a listed content with threshold 0,
  // whereas an unknown category becomes an empty text.
  EXPECT_EQ(MPD::normalize_content_id("possession", "no_such_relic"), "none");
  EXPECT_EQ(MPD::get_content_early_unlock_cost("talent", "no_such_talent"), -1);
  // The 0 here does not make the content available; its threshold still keeps it locked. For the
  // early price, unknown content gives -1, the same value as content that cannot be unlocked
  // early.
  EXPECT_EQ(MPD::get_content_enable_cost("weapon", "sword"), 0);
  EXPECT_EQ(MPD::get_content_name("possession", "none"), "无根灵草");
  EXPECT_EQ(MPD::get_feature_enable_label("second_possession_slot"), "获异宝");
  EXPECT_EQ(MPD::get_feature_enable_label("dao_marks_screen"), "启用");
}

TEST(MetaProgression, OwnedContentsAreTheFreeOnesReached) {
  Json meta = MPD::default_meta_progression();
  EXPECT_EQ(MPD::get_owned_content_ids(meta, "origin", 0),
            (std::vector<std::string>{"clan_branch", "rural", "hanmen"}));
  // Owned means free to enable and reached. Progress 22 adds exile_people, but pill_fire_ember,
  // for instance, is open from 0 and still has to be bought.
  EXPECT_EQ(MPD::get_owned_content_ids(meta, "origin", 22),
            (std::vector<std::string>{"clan_branch", "rural", "hanmen", "exile_people"}));
  // The latch stands in for the missing progress, so the fourth origin is owned at 0 as well.
  meta["milestone_latched_keys"] = {"content:origin:exile_people"};
  EXPECT_EQ(MPD::get_owned_content_ids(meta, "origin", 0).size(), 4u);
  // Every milestone is reached at 90, yet just two possessions have price 0. They come in table
  // order.
  EXPECT_EQ(MPD::get_owned_content_ids(meta, "possession", 90),
            (std::vector<std::string>{"none", "peachwood_sword"}));
}

TEST(MetaProgression, RecordNormalisation) {
  Json fresh = MPD::default_meta_progression();
  EXPECT_EQ(fresh["reincarnation_sand"], 100);
  EXPECT_EQ(fresh["dao_progress"], 0);
  EXPECT_EQ(fresh["unlocked_milestones"].size(), 14u);
  EXPECT_EQ(fresh.size(), 11u);

  // An old table's unlock is latched for good; the current table's is not.
  Json old_table{{"unlocked_milestones", {"content:talent:danlinggen"}}};
  // This record carries no milestone_table_version, so its unlock counts as one from an old table.
  // danlinggen has threshold 20 and would be lost if the list were rebuilt from progress alone;
  // latching it keeps it.
  Json a = MPD::normalize_meta_progression(old_table, 0, 5);
  EXPECT_EQ(json::string_list(a["milestone_latched_keys"]),
            std::vector<std::string>{"content:talent:danlinggen"});
  EXPECT_EQ(a["unlocked_milestones"].back(), "content:talent:danlinggen");
  EXPECT_EQ(a["milestone_table_version"], 5);
  Json current = old_table;
  // With the current version stored, the unlocked list is worked out afresh, and danlinggen drops
  // out because neither progress nor a latch supports it.
  current["milestone_table_version"] = 5;
  Json b = MPD::normalize_meta_progression(current, 0, 5);
  EXPECT_TRUE(b["milestone_latched_keys"].empty());
  EXPECT_EQ(b["unlocked_milestones"].size(), 14u);

  // Each field breaks one rule: an unknown key, a repeat and a number among the latched keys, a
  // fractional and a negative amount, a number for a flag, and a field that does not belong to the
  // record.
  Json messy{{"milestone_latched_keys", {"feature:origin_selection", "bogus", "feature:origin_selection", 7}},
             {"dao_progress", 80},
             {"dao_points_available", 900},
             {"reincarnation_sand", 4321.9},
             {"ad_sand_count", -3},
             {"about_sand_claimed", 1},
             {"stray", "x"}};
  Json c = MPD::normalize_meta_progression(messy, -4, 3);
  EXPECT_EQ(json::string_list(c["milestone_latched_keys"]),
            std::vector<std::string>{"feature:origin_selection"});
  // The stored progress and points do not survive: 80 becomes 3, the third argument, and 900
  // becomes 0 when -4 is passed as the second.
  EXPECT_EQ(c["dao_progress"], 3);
  EXPECT_EQ(c["dao_points_available"], 0);
  // The fraction is cut off, not rounded: 4321.9 becomes 4321.
  EXPECT_EQ(c["reincarnation_sand"], 4321);  // never capped here
  EXPECT_EQ(c["ad_sand_count"], 0);
  // The stored 1 has to come out as a real boolean, since a Json number 1 does not compare equal
  // to true.
  EXPECT_EQ(c["about_sand_claimed"], true);
  EXPECT_FALSE(c.contains("stray"));

  // A bare text is not taken as a list of one key, even though the key itself is valid.
  Json d = MPD::normalize_meta_progression(Json{{"milestone_latched_keys", "feature:origin_selection"}}, 0, 0);
  EXPECT_TRUE(d["milestone_latched_keys"].empty());
  // A record without a sand field receives the starting 100, while a stored amount, as above, is
  // kept.
  EXPECT_EQ(MPD::normalize_meta_progression(Json{{"x", 1}}, 0)["reincarnation_sand"], 100);
}

// Judges every life it is asked about as a sect founder (bonus 4).
class FakeTierJudge : public FulfillmentTierDefinitions::TierEvaluator {
 public:
  // Ignores its arguments, so a result of sect_founder shows that the judge was asked. The
  // built-in rules would give content for the bare lives used below.
  std::string evaluate_tier(const Json&, const Json&, const Json&) const override {
    return "sect_founder";
  }
};

// Rows differ so that each influence shows. A title alone is worth 1 for sanxian_slaughter at
// realm 5: 11 with it and 10 without. In the last row 1000 events and 9 marks still end at 8, so
// both terms are bounded, and realm -1 does no harm.
TEST(MetaProgression, SandOfAFinishedLife) {
  struct Case {
    int realm;
    Json ending;
    int events;
    int marks;
    int sand;
  } cases[] = {
      {5, {{"type", "ascended"}}, 120, 5, 21},
      {0, {{"type", "combat_death"}}, 10, 0, 2},
      {5, {{"type", "sanxian_slaughter"}, {"title", "屠城散仙"}}, 0, 0, 11},
      {5, {{"type", "sanxian_slaughter"}}, 0, 0, 10},
      {2, {{"type", "half_ascended"}}, 39, 1, 9},
      {3, {{"type", "legacy_seated"}}, 40, 0, 10},  // judged a lineage life: bonus 3
      {4, {{"type", "mortal_old_age"}}, 79, -2, 10},
      {1, {{"type", "brand_new_type"}, {"title", "  "}}, 80, 3, 9},
      {-1, {{"type", "brand_new_type"}, {"title", "孤舟"}}, 1000, 9, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending.dump());
    EXPECT_EQ(MPD::calculate_reincarnation_sand(Json{{"realm", c.realm}}, c.ending, c.events, c.marks),
              c.sand);
  }
}

// At realm 0 with no events or marks a life brings 2 sand before its bonus. A stored lineage adds
// 3 for 5, the fake judge's sect_founder adds 4 for 6, and content adds 1 for 3. The stored tier
// is used first: had the judge been asked in the first row, it would give 6. combat_death stays at
// 2 and sanxian_slaughter at 3 even with ascended_dao stored.
TEST(MetaProgression, FulfilmentTierRaisesTheEndingBonus) {
  struct Case {
    const char* name;
    Json ending;
    bool judge;
    int sand;
  } cases[] = {
      {"stored tier raises", {{"type", "mortal_old_age"}, {"fulfillment_tier", "lineage"}}, true, 5},
      {"judged when none is stored", {{"type", "mortal_old_age"}}, true, 6},
      {"no judge: the lowest tier", {{"type", "mortal_old_age"}}, false, 3},
      {"unknown tier counts as content", {{"type", "run_cap"}, {"fulfillment_tier", "bogus"}}, true, 3},
      {"never lowers", {{"type", "ascended"}, {"fulfillment_tier", "renown"}}, true, 8},
      {"zero type never raised", {{"type", "combat_death"}, {"fulfillment_tier", "ascended_dao"}}, true, 2},
      {"sanxian slaughter never raised",
       {{"type", "sanxian_slaughter"}, {"title", "x"}, {"fulfillment_tier", "ascended_dao"}}, true, 3},
  };
  FakeTierJudge judge;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Null brings back the built-in evaluator, which finds nothing above content in these lives.
    FulfillmentTierDefinitions::set_tier_evaluator(c.judge ? &judge : nullptr);
    EXPECT_EQ(MPD::calculate_reincarnation_sand(Json{{"realm", 0}}, c.ending, 0, 0), c.sand);
  }
  // The evaluator is shared by the whole program and judge lives on this test's stack, so it has
  // to be taken out before the test returns.
  FulfillmentTierDefinitions::set_tier_evaluator(nullptr);
  EXPECT_EQ(FulfillmentTierDefinitions::normalize_tier("lineage"), "lineage");
  EXPECT_EQ(FulfillmentTierDefinitions::normalize_tier("Lineage"), "content");
}

}  // namespace
}  // namespace xianlu
