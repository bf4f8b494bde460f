// The tag store, the sect tags, the demon-death check and the assist summary.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/random.h"
#include "data/stat_table.h"
#include "data/tag_table.h"
#include "services/services.h"
#include "state/game_state.h"
#include "state/game_state_support.h"
#include "store/save_manager.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using test::ModifierOverlay;

// Each test gets a started life of its own, with added and removed collecting the tag signals. The
// listeners join after the start, so the tags a life is born with are not in those lists. Tests
// that need other tables or another origin build a GameState of their own beside it.
class TagStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_global_rng(11);
    state.start_new_game(Json{
        {"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
    ASSERT_TRUE(state.is_game_active());
    state.tag_added.connect([this](const std::string& t) { added.push_back(t); });
    state.tag_removed.connect([this](const std::string& t) { removed.push_back(t); });
  }
  std::int64_t stored(const char* stat) const {
    return json::get_int(json::object_ref(state.get_character(), "stats"), stat);
  }

  GameState state;
  std::vector<std::string> added, removed;
};

TEST_F(TagStoreTest, AddTrimsAndRemovalMatchesExactly) {
  // add_tag trims what it is given, while has_tag and remove_tag compare it as it stands. So the
  // padded name finds nothing, and removing it changes nothing and sends no signal.
  state.add_tag(" 救人一命 ");
  EXPECT_TRUE(state.has_tag("救人一命"));
  EXPECT_FALSE(state.has_tag(" 救人一命 "));
  state.remove_tag(" 救人一命 ");
  EXPECT_TRUE(state.has_tag("救人一命"));
  EXPECT_TRUE(removed.empty());

  const Json c = state.get_character();
  EXPECT_EQ(json::get_string(c["tag_categories"], "救人一命"), "suo");
  EXPECT_EQ(json::get_int(c["tag_obtained_at"], "救人一命", -1), state.get_event_count());
  EXPECT_EQ(added, std::vector<std::string>{"救人一命"});

  state.add_tag("   ");
  EXPECT_EQ(added.size(), 1u);
}

// A lease held for a term lapses once its years pass, keeps its term across a
// save, and a grant without a term makes it for good.
TEST_F(TagStoreTest, ATagGrantedForATermLapsesWhenItsYearsPass) {
  // A grant of 0 leaves the years key out, which is how an effect gives the tag for good.
  const auto grant = [this](int years) {
    Json effect{{"type", "tag_add"}, {"tag", "洞府之主"}};
    if (years > 0) effect["years"] = years;
    state.apply_v19_effects(Json::array({effect}));
  };
  struct Case {
    const char* what;
    std::function<void()> between;
    int years_on;
    bool held;
  };
  // The first grant at age 30 runs to 33, so two years on the tag is held and three years on it is
  // gone: the year it falls due already ends it. A second term of one year would end at 31, yet
  // the tag is still there at 32, so the later end wins.
  const std::vector<Case> cases = {
      {"inside the term", [] {}, 2, true},
      {"the term run out", [] {}, 3, false},
      {"kept across a save", [this] {
         // The term goes out to another state and back, so it has to survive two saves and two
         // loads.
         GameState loaded;
         ASSERT_TRUE(loaded.restore_from_save_data(state.to_save_data()));
         ASSERT_TRUE(state.restore_from_save_data(loaded.to_save_data()));
       }, 4, false},
      {"a second term does not shorten it", [&grant] { grant(1); }, 2, true},
      {"made its own for good", [&grant] { grant(0); }, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one state. Dropping the tag and setting the age back to 30 keeps what one
    // case left behind from reaching the next.
    state.remove_tag("洞府之主");
    state.set_age(30);
    grant(3);
    c.between();
    ASSERT_TRUE(state.has_tag("洞府之主"));
    state.advance_years(c.years_on, c.years_on);
    EXPECT_EQ(state.has_tag("洞府之主"), c.held);
    if (!c.held) {
      EXPECT_FALSE(json::object_ref(state.get_character(), "tag_expires_at").contains("洞府之主"));
    }
  }
}

TEST_F(TagStoreTest, RepeatGainsCountAndOnlyAnAllPositiveRepeatTagStacks) {
  struct Case {
    const char* label;
    Json mods;
    std::int64_t fortune_gain_after_two;
  };
  // One zero among the modifiers is enough to stop stacking: the first case gains 2 + 2, the
  // second only the first 2.
  const std::vector<Case> cases = {
      {"all positive stacks", Json{{"fortune", 2}}, 4},
      {"a zero value does not stack", Json{{"fortune", 2}, {"calamity", 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Made before the state and so destroyed after it: the life plays wholly under the merged
    // table, and the shipped one returns at the end of the case.
    ModifierOverlay overlay(Json{{"救人一命", c.mods}});
    GameState gs;
    gs.start_new_game(Json{{"name", "陆青"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
    int signals = 0;
    gs.tag_added.connect([&](const std::string&) { ++signals; });
    const std::int64_t before = gs.get_stat("fortune");
    gs.add_tag("救人一命", "ming", "blue");
    // Trimmed, this is the tag already held, so it counts as a repeat and sends no second
    // tag_added.
    gs.add_tag(" 救人一命 ", "suo", "red");
    EXPECT_EQ(gs.get_stat("fortune") - before, c.fortune_gain_after_two);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(gs.get_tag_stack_count("救人一命"), 2);
    EXPECT_EQ(gs.format_tag_pill_label("救人一命"), "救人一命 ×2");
    // A repeat never refreshes category or rarity.
    EXPECT_EQ(gs.get_tag_category("救人一命"), "ming");
    EXPECT_EQ(gs.get_tag_rarity("救人一命"), "blue");
    // The total applied so far is kept per tag, 4 or 2 here, not the size of the last gain.
    EXPECT_EQ(json::get_int(gs.get_character()["tag_applied_modifiers"]["救人一命"], "fortune"),
              c.fortune_gain_after_two);
  }
}

TEST_F(TagStoreTest, RepeatOfAnOrdinaryTagOnlyCounts) {
  // The modifier is positive throughout, so it is not a zero or negative value that stops this tag
  // from stacking, but that the tag is not of the repeat kind.
  ModifierOverlay overlay(Json{{"曾见仙踪", Json{{"fortune", 1}}}});
  GameState gs;
  gs.start_new_game(Json{{"name", "陆青"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
  gs.add_tag("曾见仙踪");
  const std::int64_t fortune = gs.get_stat("fortune");
  gs.add_tag("曾见仙踪");
  EXPECT_EQ(gs.get_stat("fortune"), fortune);
  EXPECT_EQ(gs.get_tag_stack_count("曾见仙踪"), 1);
  EXPECT_EQ(gs.format_tag_pill_label("曾见仙踪"), "曾见仙踪");
  // The counter holds repeats alone: after two gains it reads 1, and the stack count stays at 1 as
  // well.
  EXPECT_EQ(json::get_int(gs.get_character()["dao_counters"], "tag.repeat:曾见仙踪"), 1);
  EXPECT_EQ(GameState::tag_stack_count_in(gs.get_character(), "未有之签"), 0);
}

TEST_F(TagStoreTest, SecondDualLadderTagDropsTheFirstQuietlyAndKeepsItsStats) {
  ModifierOverlay overlay(Json{{"薪火不绝", Json{{"fortune", 3}}}});
  GameState gs;
  gs.start_new_game(Json{{"name", "陆青"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
  std::vector<std::string> gone;
  gs.tag_removed.connect([&](const std::string& t) { gone.push_back(t); });
  gs.add_tag("薪火不绝", "ming", "purple");
  // Read after the first tag's 3 fortune went in, so an unchanged value later means they were not
  // taken back when the tag was dropped.
  const std::int64_t fortune = gs.get_stat("fortune");
  gs.add_tag("肃金降润");

  EXPECT_FALSE(gs.has_tag("薪火不绝"));
  EXPECT_TRUE(gs.has_tag("肃金降润"));
  // A tag pushed out by its rival leaves without tag_removed, unlike one taken by remove_tag.
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(gs.get_stat("fortune"), fortune);
  const Json c = gs.get_character();
  for (const char* key : {"tag_categories", "tag_obtained_at", "tag_rarities", "tag_applied_modifiers"})
    EXPECT_FALSE(json::has(json::object_ref(c, key), "薪火不绝")) << key;
}

TEST_F(TagStoreTest, CategoryAndRarityAreStoredAsGiven) {
  // 命 is not a category key used by the store and reads back as suo. An empty rarity is not stored
  // at all, so the answer comes from the tag table.
  state.add_tag("散修", "命", "");
  EXPECT_EQ(state.get_tag_category("散修"), "suo");
  EXPECT_FALSE(json::has(json::object_ref(state.get_character(), "tag_rarities"), "散修"));
  EXPECT_EQ(state.get_tag_rarity("散修"), TagTable::get_tag_rarity("散修"));
  state.add_tag("傲骨", "ming", "Purple");
  // The rarity keeps its capital letter. Here the padded name does match, as get_tag_rarity trims
  // its argument where has_tag does not.
  EXPECT_EQ(state.get_tag_rarity(" 傲骨 "), "Purple");
  EXPECT_EQ(state.get_tag_category("傲骨"), "ming");
  EXPECT_EQ(state.get_tag_rarity("  "), "white");
  EXPECT_EQ(state.get_tag_category("未有之签"), "suo");
}

TEST_F(TagStoreTest, CombatModifierIsFixedAtTheRealmOfGainAndRemovalKeepsStats) {
  // The realm has to be set first, since the scale in force at the gain decides the amount: 2 x
  // 2.6 = 5.2, kept as 5. The baseline is read after it, so nothing the realm change does is
  // counted.
  state.set_realm(2);
  const std::int64_t combat = stored("combat_power");
  state.add_tag("拳脚根底");  // {combat_power: 2} at scale 2.6
  EXPECT_EQ(stored("combat_power") - combat, 5);
  EXPECT_EQ(json::get_int(state.get_character()["tag_applied_modifiers"]["拳脚根底"], "combat_power"), 5);

  // Only the tag and its entry of applied modifiers go; the 5 points stay in the stat.
  state.remove_tag("拳脚根底");
  EXPECT_EQ(stored("combat_power") - combat, 5);
  EXPECT_FALSE(json::has(json::object_ref(state.get_character(), "tag_applied_modifiers"), "拳脚根底"));
  EXPECT_EQ(removed, std::vector<std::string>{"拳脚根底"});
}

TEST_F(TagStoreTest, RemovedTagTexts) {
  EXPECT_EQ(GameState::format_removed_tag_text("婴伤"), "修复：婴伤");
  EXPECT_EQ(GameState::format_removed_tag_text("经脉受损"), "修复：经脉受损");
  EXPECT_EQ(GameState::format_removed_tag_text("散修"), "失：散修");
}

TEST_F(TagStoreTest, TagEntriesCarryRarityAndGainTime) {
  state.add_tag("散修");
  state.add_tag("傲骨", "suo", "orange");
  std::vector<GameState::TagEntry> entries = state.get_tag_entries();
  auto find = [&](const std::string& t) {
    for (const auto& e : entries)
      if (e.id == t) return e;
    return GameState::TagEntry{};
  };
  EXPECT_EQ(find("散修").rarity, TagTable::get_tag_rarity("散修"));
  EXPECT_EQ(find("傲骨").rarity, "orange");
  EXPECT_EQ(find("傲骨").name, "傲骨");
  EXPECT_EQ(find("傲骨").obtained_at, state.get_event_count());
}

// --- sects

TEST_F(TagStoreTest, TransferSectWithEmptyTierAndSwordName) {
  // The old sect is blue, so the purple found later cannot have been carried over from it; it
  // answers the empty tier.
  state.add_tag("落霞宗", "ming", "blue");
  state.add_tag("内门弟子");
  std::vector<Json> sect_signals;
  state.sect_affiliation_changed.connect([&](const Json& j) { sect_signals.push_back(j); });

  // One call drops the old sect and its rank tag, adds the new sect, and adds the sword tag, as
  // the name has 剑 in it. The new member starts at the outer rank, whatever was held before.
  state.transfer_sect("落霞宗", "清溪剑派", "");

  EXPECT_FALSE(state.has_tag("落霞宗"));
  EXPECT_FALSE(state.has_tag("内门弟子"));
  EXPECT_TRUE(state.has_tag("清溪剑派"));
  EXPECT_EQ(state.get_tag_rarity("清溪剑派"), "purple");
  EXPECT_EQ(state.get_tag_category("清溪剑派"), "ming");
  EXPECT_TRUE(state.has_tag(GameState::SWORD_SECT_TAG));
  EXPECT_EQ(state.get_tag_rarity(GameState::SWORD_SECT_TAG), "blue");
  EXPECT_FALSE(state.has_tag(GameState::DEMONIC_SECT_TAG));
  EXPECT_EQ(TagTable::get_tag_description("清溪剑派"), "转投的一方山门，如今写在命数里。");
  EXPECT_EQ(state.get_sect_name_display(), "清溪剑派");
  EXPECT_EQ(state.get_sect_tier_display(), "purple");
  ASSERT_EQ(sect_signals.size(), 1u);
  EXPECT_EQ(sect_signals[0], (Json{{"sect_name", "清溪剑派"}, {"state", "member"}, {"rank", "outer"}}));
  // The transfer gave the table a description for the new sect. The table is shared by the whole
  // process, so it is reset before another test reads it.
  TagTable::reset_for_tests();
}

TEST_F(TagStoreTest, SectTagsFollowTheSectName) {
  // The result lists the tags whose presence changed, gained and lost alike. A second call with
  // the same name therefore returns nothing.
  EXPECT_EQ(state.sync_demonic_sect_tag("九幽魔宗"), std::vector<std::string>{"魔门弟子"});
  EXPECT_EQ(state.sync_demonic_sect_tag("九幽魔宗"), std::vector<std::string>{});
  EXPECT_EQ(state.sync_demonic_sect_tag("寒铁剑门"), (std::vector<std::string>{"魔门弟子", "剑宗门下"}));
  EXPECT_TRUE(state.has_tag("剑宗门下"));
  // Turning a sect down with no sect clears both.
  state.add_tag("魔门弟子");
  EXPECT_EQ(state.sync_demonic_sect_tag(""), (std::vector<std::string>{"魔门弟子", "剑宗门下"}));
  EXPECT_FALSE(state.has_tag("魔门弟子"));
  EXPECT_FALSE(state.has_tag("剑宗门下"));
}

TEST_F(TagStoreTest, PlainSectDisplaySettersEmitNothing) {
  int signals = 0;
  state.sect_affiliation_changed.connect([&](const Json&) { ++signals; });
  // Unlike transfer_sect, these two change the shown texts without telling the listeners.
  state.set_sect_name_display("白石观");
  state.set_sect_tier_display("blue");
  EXPECT_EQ(state.get_sect_name_display(), "白石观");
  EXPECT_EQ(state.get_sect_tier_display(), "blue");
  EXPECT_EQ(signals, 0);
}

// --- the demon path

TEST_F(TagStoreTest, DemonStainStageIsTheHighestStainHeld) {
  EXPECT_EQ(state.demon_stain_stage(), 0);
  state.add_tag("魔染道基");
  EXPECT_EQ(state.demon_stain_stage(), 2);
  // A lower stain gained later does not pull the stage down from 2: the highest one counts, not
  // the latest.
  state.add_tag("心生魔种");
  EXPECT_EQ(state.demon_stain_stage(), 2);
  state.add_tag("半魔之躯");
  EXPECT_EQ(state.demon_stain_stage(), 3);
  EXPECT_FALSE(state.is_demon_path_active());
  state.add_tag("魔道中人");
  EXPECT_TRUE(state.is_demon_path_active());
  // The stage picks the bonus, so with stage 3 held the line is the base plus the bonus for 3.
  EXPECT_EQ(state.get_effective_demon_death_threshold(),
            NumericModel::get_inner_demon_death_threshold() + NumericModel::get_demon_death_line_bonus(3));
}

TEST_F(TagStoreTest, DemonDeathCheck) {
  enum class Outcome { nothing, choice_armed, deferred, jade_saves };
  struct Case {
    const char* label;
    int realm;
    std::vector<std::string> tags;
    bool at_line;
    bool jade;
    bool grace;
    Outcome outcome;
  };
  // The choice takes both realm 4 and a stain: realm 3 with a stain and realm 4 without one are
  // each put off instead. The jade goes before either, with a stain in realm 5 and without one in
  // realm 2.
  const std::vector<Case> cases = {
      {"below the line", 4, {"心生魔种"}, false, false, false, Outcome::nothing},
      {"on the demon path", 4, {"心生魔种", "魔道中人"}, true, false, false, Outcome::nothing},
      {"grace after a breakthrough", 4, {"心生魔种"}, true, false, true, Outcome::nothing},
      {"realm 3 with a stain and no save", 3, {"心生魔种"}, true, false, false, Outcome::deferred},
      {"realm 4 without a stain", 4, {}, true, false, false, Outcome::deferred},
      {"realm 4 with a stain and no save", 4, {"心生魔种"}, true, false, false, Outcome::choice_armed},
      {"realm 5 with a stain and the jade", 5, {"魔染道基"}, true, true, false, Outcome::jade_saves},
      {"realm 2 with the jade", 2, {}, true, true, false, Outcome::jade_saves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameState gs;
    gs.start_new_game(Json{{"name", "陆青"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
    gs.set_realm(c.realm);
    for (const std::string& t : c.tags) gs.add_tag(t);
    if (c.jade) {
      ASSERT_TRUE(gs.add_possession("双鱼玉佩", "possessions", "purple", "twin_fish_jade"));
    }
    if (c.grace) gs.mark_demon_check_grace();
    // The line is read after realm, tags and possessions are in place, because stains can move it,
    // and inner_demon is set last so that nothing gained shifts it. The line itself counts as
    // crossed; line - 1 does not.
    const std::int64_t line = gs.get_effective_demon_death_threshold();
    gs.set_stat("inner_demon", c.at_line ? line : line - 1);
    int updates = 0;
    gs.character_updated.connect([&] { ++updates; });

    gs.check_v19_aftermath();

    EXPECT_EQ(gs.is_demon_choice_pending(), c.outcome == Outcome::choice_armed);
    EXPECT_EQ(gs.deferred_deaths().is_demon_death_deferred(), c.outcome == Outcome::deferred);
    // The jade the check counted on is the one the death spends.
    EXPECT_EQ(gs.relics().has_relic("twin_fish_jade"), c.jade && c.outcome != Outcome::jade_saves);
    if (c.outcome == Outcome::jade_saves) {
      EXPECT_EQ(gs.take_relic_save_notice(), "玉碎惊魂，魔念俱散——双鱼玉佩替你挡下了这场走火之劫。");
      // Spending the jade also brings inner_demon below the line, or the next check would meet the
      // same death again.
      EXPECT_LT(gs.get_stat("inner_demon"), line);
    } else {
      // Arming the choice sends one update; putting the death off sends none, just as doing
      // nothing does.
      EXPECT_EQ(updates, c.outcome == Outcome::choice_armed ? 1 : 0);
    }
    EXPECT_TRUE(gs.is_game_active());
  }
}

TEST_F(TagStoreTest, ArmedDemonChoiceIsSetOnceAndCleared) {
  state.set_realm(4);
  state.add_tag("心生魔种");
  state.set_stat("inner_demon", state.get_effective_demon_death_threshold() + 5);
  int updates = 0;
  state.character_updated.connect([&] { ++updates; });
  state.check_v19_aftermath();
  // The second check finds the choice already armed and sends no further update.
  state.check_v19_aftermath();
  EXPECT_TRUE(state.is_demon_choice_pending());
  EXPECT_EQ(updates, 1);
  state.clear_demon_choice_pending();
  EXPECT_FALSE(state.is_demon_choice_pending());
  EXPECT_FALSE(json::has(state.get_character(), "demon_choice_pending"));
}

TEST_F(TagStoreTest, DemonDeathAfterTheJadeIsGoneIsDeferred) {
  state.set_realm(4);
  state.add_tag("心生魔种");
  ASSERT_TRUE(state.add_possession("双鱼玉佩", "possessions", "purple", "twin_fish_jade"));
  state.set_stat("inner_demon", 99);
  state.check_v19_aftermath();
  EXPECT_TRUE(state.is_game_active());
  EXPECT_FALSE(state.relics().has_relic("twin_fish_jade"));
  // The next time the line is crossed there is nothing left to spend.
  state.set_stat("inner_demon", 99);
  state.check_v19_aftermath();
  EXPECT_TRUE(state.is_game_active());
  // The table in DemonDeathCheck shows a choice for realm 4 with a stain; here either that or a
  // put-off death will do, as long as the crossing is not passed over.
  EXPECT_TRUE(state.is_demon_choice_pending() || state.deferred_deaths().is_demon_death_deferred());
}

// --- assists

TEST_F(TagStoreTest, PendingAssistSummaryAnswersTheFirstGateWithAssists) {
  EXPECT_EQ(state.gate_assists().get_pending_assist_summary(), Json::object());
  // Golden core is filed after nascent soul and before foundation, so the answer follows neither
  // the first nor the last filing. Foundation comes earlier on the ladder but has no assists and
  // is passed over.
  state.gate_assists().sync_pending_assist_view("nascent_soul", Json::array({"a"}), Json{{"a", "甲"}}, Json::object());
  state.gate_assists().sync_pending_assist_view("golden_core", Json::array({"x", "y"}),
                                                Json{{"x", "凝丹草"}, {"y", ""}}, Json::object());
  state.gate_assists().sync_pending_assist_view("foundation", Json::array(), Json::object(), Json::object());

  const Json summary = state.gate_assists().get_pending_assist_summary();
  EXPECT_EQ(json::get_string(summary, "target"), "golden_core");
  EXPECT_EQ(json::get_string(summary, "gate_name"), NumericModel::get_realm_name(3));
  // Both ids count and both enter the bonus, but y has an empty name and is left out of names.
  EXPECT_EQ(json::get_int(summary, "count"), 2);
  EXPECT_EQ(summary["names"], Json::array({"凝丹草"}));
  EXPECT_DOUBLE_EQ(json::get_real(summary, "bonus"),
                   NumericModel::get_assists_rate_bonus(Json::array({"x", "y"}), "white", "golden_core"));
  EXPECT_EQ(GateAssists::assist_gate_display_name("qi"), "");
}

TEST_F(TagStoreTest, ConsumedAssistsOnlyGrowWithRecordEntries) {
  int updates = 0;
  state.character_updated.connect([&] { ++updates; });
  state.gate_assists().record_consumed_assists(Json::array());
  EXPECT_EQ(updates, 0);
  // The bare 7 is not a record and is dropped, so two entries passed in leave one; the batch sends
  // a single update.
  state.gate_assists().record_consumed_assists(
      Json::array({Json{{"target", "foundation"}, {"category", "c"}, {"name", "筑基丹"}, {"age", 30}}, 7}));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(state.gate_assists().get_consumed_assists().size(), 1u);
  EXPECT_TRUE(state.gate_assists().is_assist_consumed("筑基丹"));
  EXPECT_FALSE(state.gate_assists().is_assist_consumed("凝丹草"));
}

// --- what the event pools read of recent lives

// A life begun on a fixed seed, as each case of the tables below begins.
void start_plain_life(GameState& state) {
  seed_global_rng(5);
  state.start_new_game(Json{{"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}});
}

// A new tag's keyed records are looked for where the record last held them.
// After the record changes under them (a member before them gone, one of them
// gone, made no record or moved, the record restored or begun again), the tag
// must land where a plain look-up finds each record, never in the member now
// standing at the old place; and a term must still lapse.
TEST(TagRecords, ANewTagIsWrittenWhereAPlainLookUpFindsItsRecords) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](GameState&) {}},
      {"a member before them erased", [](GameState& s) { s.get_character_ref().erase("name"); }},
      {"the categories erased", [](GameState& s) { s.get_character_ref().erase("tag_categories"); }},
      {"the rarities made a list", [](GameState& s) { s.get_character_ref()["tag_rarities"] = Json::array(); }},
      {"the gain times moved to the end",
       [](GameState& s) {
         Json& c = s.get_character_ref();
         // Copied out before the erase, which destroys the member; assigned again under the same
         // key, it comes back after the others.
         Json times = c["tag_obtained_at"];
         c.erase("tag_obtained_at");
         c["tag_obtained_at"] = std::move(times);
       }},
      {"the terms erased", [](GameState& s) { s.get_character_ref().erase("tag_expires_at"); }},
      {"the life restored from its save",
       [](GameState& s) { ASSERT_TRUE(s.restore_from_save_data(s.to_save_data())); }},
      {"a new life started",
       [](GameState& s) { s.start_new_game(Json{{"name", "沈霜"}, {"gender", "female"}, {"origin_id", "hanmen"}}); }},
  };
  // A made-up tag: no table gives it modifiers, so only its records change.
  const std::string tag = "试剑石前";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture quiet;
    GameState state;
    start_plain_life(state);
    // Every record is found once before the change, so each place is kept.
    state.add_tag("旧伤", "ming", "blue");
    // This makes tag_expires_at exist before the change, so that record's place has been found as
    // well. Forty years are too long to run out here.
    state.note_tag_term("旧伤", 40, false);
    state.advance_years(1);
    ASSERT_TRUE(state.has_tag("旧伤"));
    c.change(state);

    // Taken after the change but before add_tag, then completed by hand with look-ups by key.
    // ensure_object also covers the cases where a record was erased or made a list, giving an
    // object to write in.
    Json expected = state.get_character();
    state.add_tag(tag, "suo", "purple");
    json::ensure_array(expected, "tags").push_back(tag);
    json::ensure_object(expected, "tag_categories")[tag] = "suo";
    json::ensure_object(expected, "tag_obtained_at")[tag] = state.get_event_count();
    json::ensure_object(expected, "tag_rarities")[tag] = "purple";
    // The whole record is compared, so a value written into a neighbouring member shows as well as
    // one that is missing.
    EXPECT_EQ(state.get_character(), expected);

    // A term of 1 is overdue once 2 years pass; where the terms were erased, it also has to make
    // their record again.
    state.note_tag_term(tag, 1, false);
    state.advance_years(2);
    EXPECT_FALSE(state.has_tag(tag));
    const Json after = state.get_character();
    for (const char* key : {"tag_categories", "tag_obtained_at", "tag_rarities", "tag_expires_at"})
      EXPECT_FALSE(json::object_ref(after, key).contains(tag)) << key;
  }
}

// Years pass on most cards and most lives hold no term, so the state keeps
// whether its record may hold one. A term that comes into a record seen to
// hold none, by any road, must still lapse when its years pass.
TEST(TagTerms, ATermLapsesHoweverItCameIntoTheRecord) {
  const std::string tag = "洞府之主";
  struct Case {
    const char* what;
    std::function<void(GameState&)> give;
  };
  // All three roads set the same due year, the current age plus 2, so the checks below can be
  // shared.
  const std::vector<Case> cases = {
      {"granted by the state", [&tag](GameState& s) { s.note_tag_term(tag, 2, false); }},
      {"written through the live record",
       [&tag](GameState& s) { s.get_character_ref()["tag_expires_at"] = Json{{tag, s.get_age() + 2}}; }},
      {"restored from a save that holds it",
       [&tag](GameState& s) {
         Json save = s.to_save_data();
         save["character"]["tag_expires_at"] = Json{{tag, s.get_age() + 2}};
         ASSERT_TRUE(s.restore_from_save_data(save));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture quiet;
    GameState state;
    start_plain_life(state);
    state.add_tag(tag);
    state.advance_years(1);  // years pass over a record holding no term
    ASSERT_FALSE(state.get_character().contains("tag_expires_at"));
    c.give(state);
    state.advance_years(1);
    EXPECT_TRUE(state.has_tag(tag));
    state.advance_years(1);
    EXPECT_FALSE(state.has_tag(tag));
    EXPECT_FALSE(json::object_ref(state.get_character(), "tag_expires_at").contains(tag));
  }
}

TEST(GameStateRecentRuns, IdSetsComeFromTheProfileSplitAtTheBoundary) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  Json profile = services.save_manager().profile_store().get_user_profile();
  // An id met again past the boundary stays new only.
  profile["recent_run_event_ids"] = Json::array({"e1", " e2 ", "e3", "e4", "e2"});
  // The first two ids are the new ones and the rest are old. Ids are trimmed, so the last e2
  // matches the padded one before the boundary and is kept out of the old set, which leaves e3 and
  // e4.
  profile["recent_run_boundary"] = 2;
  // Saved before the view is first asked, because the first answer is the one it keeps.
  ASSERT_TRUE(services.save_manager().profile_store().save_user_profile(profile));

  const EventRunView& view = services.game_state();
  EXPECT_EQ(view.get_recent_run_event_ids(), (IdSet{"e1", "e2", "e3", "e4"}));
  EXPECT_EQ(view.get_recent_run_new_ids(), (IdSet{"e1", "e2"}));
  EXPECT_EQ(view.get_recent_run_old_ids(), (IdSet{"e3", "e4"}));

  // Read once: a later profile change is not seen by this life.
  profile["recent_run_event_ids"] = Json::array({"x"});
  ASSERT_TRUE(services.save_manager().profile_store().save_user_profile(profile));
  EXPECT_EQ(view.get_recent_run_event_ids().size(), 4u);
}

TEST_F(TagStoreTest, HerbPoisonMarksTheMedicineChildsLedger) {
  GameState gs;
  gs.start_new_game(
      Json{{"name", "陆青"}, {"origin_id", "medicine_child"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
  ASSERT_EQ(json::get_int(gs.get_character()["herb_ledger"], "toxin_ever", -1), 0);
  gs.add_tag("丹毒入脉");
  EXPECT_EQ(json::get_int(gs.get_character()["herb_ledger"], "toxin_ever"), 1);

  // This life is of rural origin and has no ledger, and the poison must not create one.
  state.add_tag("丹毒入脉");
  EXPECT_FALSE(json::has(state.get_character(), "herb_ledger"));
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// The held tags are answered from a set kept beside the record: every way the
// list changes must show at once, including a record of the same length put
// in the list's place (a stale set would answer for the old one), and must
// move the set's version on, which answers kept beside the state compare.
TEST(HeldTagSet, EveryChangeOfTheListShowsInTheAnswers) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
    std::vector<std::string> held;
    std::vector<std::string> not_held;
  };
  const Json other = Json{{"name", "沈霜"}, {"gender", "female"}, {"origin_id", "hanmen"}};
  const std::vector<Case> cases = {
      {"added", [](GameState& s) { s.add_tag("灵台清明"); }, {"旧伤", "灵台清明"}, {}},
      {"removed", [](GameState& s) { s.remove_tag("旧伤"); }, {"剑意"}, {"旧伤"}},
      {"rival rung replaces the first",
       [](GameState& s) {
         // The question between the two gains makes the set answer for the first rung, so it has
         // to notice when that rung is replaced.
         s.add_tag("薪火不绝");
         ASSERT_TRUE(s.has_tag("薪火不绝"));
         s.add_tag("肃金降润");
       },
       {"肃金降润", "旧伤"}, {"薪火不绝"}},
      {"written through the live record",
       [](GameState& s) {
         // Only the reference is asked of the state here; the tag is then rewritten with the
         // list's length unchanged, so a count would not give the change away.
         for (Json& t : s.get_character_ref()["tags"])
           if (t == "旧伤") t = "换骨";
       },
       {"换骨", "剑意"}, {"旧伤"}},
      {"a saved life of as many tags restored over it",
       [](GameState& s) {
         Json save = s.to_save_data();
         Json& tags = save["character"]["tags"];
         for (Json& t : tags)
           if (t == "旧伤") t = "心魔初生";
         ASSERT_TRUE(s.restore_from_save_data(save));
       },
       {"心魔初生", "剑意"}, {"旧伤"}},
      {"a new life started over it",
       [&other](GameState& s) { s.start_new_game(other); }, {}, {"旧伤", "剑意"}},
      // The demon path's answer is kept apart from the set: it must follow too.
      {"demon path taken", [](GameState& s) { s.add_tag("魔道中人"); }, {"魔道中人"}, {}},
      {"demon path left",
       [](GameState& s) {
         // Asked while on the path, so an answer of true is there to go stale when the tag is
         // removed.
         s.add_tag("魔道中人");
         ASSERT_TRUE(s.is_demon_path_active());
         s.remove_tag("魔道中人");
       },
       {"旧伤"}, {"魔道中人"}},
      {"demon path written through the live record",
       [](GameState& s) {
         for (Json& t : s.get_character_ref()["tags"])
           if (t == "剑意") t = "魔道中人";
       },
       {"魔道中人"}, {"剑意"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture quiet;
    GameState state;
    start_plain_life(state);
    state.add_tag("旧伤");
    state.add_tag("剑意");
    ASSERT_TRUE(state.has_tag("旧伤"));  // the set is built before the change
    // Has the demon path's answer of false read once before the change as well.
    ASSERT_FALSE(state.is_demon_path_active());
    const std::uint64_t version = state.held_tags_version();
    EXPECT_EQ(state.held_tags_version(), version);  // reading changes nothing
    c.change(state);
    EXPECT_NE(state.held_tags_version(), version);
    const std::vector<std::string> listed = state.get_tags();
    for (const std::string& t : c.held) {
      EXPECT_TRUE(state.has_tag(t)) << t;
      EXPECT_NE(std::find(listed.begin(), listed.end(), t), listed.end()) << t;
    }
    for (const std::string& t : c.not_held) EXPECT_FALSE(state.has_tag(t)) << t;
    // Whatever the set says, the list says.
    for (const std::string& t : listed) EXPECT_TRUE(state.has_tag(t)) << t;
    // Asked in every case, so the path's separate answer must agree with the list even where the
    // change had nothing to do with it.
    EXPECT_EQ(state.is_demon_path_active(), std::find(listed.begin(), listed.end(), "魔道中人") != listed.end());
  }
}

}  // namespace
}  // namespace xianlu
