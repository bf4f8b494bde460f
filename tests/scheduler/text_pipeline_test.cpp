// The text pipeline: variants, gated and sampled options, quality rolls and
// the name steps, on a live GameState.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/text_variant.h"
#include "data/sect_name_generator.h"
#include "data/skill_archetypes.h"
#include "data/skill_names.h"
#include "data/talisman_definitions.h"
#include "event/scheduler/text_pipeline.h"
#include "event/tree/theme_tree_runtime.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

using test::SchedulerLife;
using test::ShippedContentWith;

// A sect-name list with no names at all.
class SectNamesOverlayEmpty : public ShippedContentWith {
 public:
  // Hands the base class three things: the content path to stand in for, the replacement text with
  // an empty name list, and the generator's own reset function. An overlay is declared ahead of
  // the SchedulerLife in a test, so that it is destroyed after it, locals going in reverse order.
  SectNamesOverlayEmpty()
      : ShippedContentWith(SectNameGenerator::SECT_NAMES_PATH, R"({"version": 1, "names": []})",
                           SectNameGenerator::reset_for_tests) {}
};

// Builds one option record whose id doubles as its text. The extra fields are written last and win
// over both, so option("b", {{"text", "x"}}) shows "x" while a bare option("b") shows "b".
Json option(const std::string& id, const Json& extra = Json::object()) {
  Json o = {{"id", id}, {"text", id}};
  for (const auto& [k, v] : extra.items()) o[k] = v;
  return o;
}

// Lists option ids in card order, which lets a test check both membership and position. The event
// must have a choices list, as at() throws without one, and its entries must be records: value()
// throws on a bare string, so a list holding such an entry is read by index instead.
std::vector<std::string> ids_of(const Json& event) {
  std::vector<std::string> ids;
  for (const Json& o : event.at("choices")) ids.push_back(o.value("id", ""));
  return ids;
}

// Builds a skill grant as it stands in an effects list. Passing a token such as {fresh_skill_name}
// as the name is what makes the name steps act on it, and extra fields such as demon_named are
// added last, overriding the defaults.
Json gain(const std::string& name, const std::string& rarity = "blue", const Json& extra = Json::object()) {
  Json g = {{"type", "possession_gain"}, {"name", name}, {"content_type", "skills"}, {"rarity", rarity}};
  for (const auto& [k, v] : extra.items()) g[k] = v;
  return g;
}

TEST(TextPipelineVariants, TagTextWinsOverVariantsForAHolderOnly) {
  // The record carries both rules at once, so the result shows which one is taken. The tag rule
  // comes first for a holder and leaves text_variants in place untouched; a life without the tag
  // falls through to the variants.
  const Json event = {{"id", "e"},
                      {"text", "原文"},
                      {"text_by_tag", {{"tag", "剑心通明"}, {"text", "剑意冲霄"}, {"result_text", "剑鸣不止"}}},
                      {"text_variants", {"其一", "其二", "其三"}}};
  SchedulerLife holder;
  holder.state.add_tag("剑心通明");
  const Json held = holder.sched.text_pipeline()._roll_text_variants(event);
  EXPECT_EQ(held["text"], "剑意冲霄");
  EXPECT_EQ(held["result_text"], "剑鸣不止");
  EXPECT_FALSE(held.contains("text_by_tag"));
  EXPECT_TRUE(held.contains("text_variants")) << "the first rule that applies decides";

  SchedulerLife other;
  std::set<std::string> seen;
  // Three variants over 60 rolls: with an even draw the chance that one never comes up is about 3
  // * (2/3)^60, under one in a billion. The seen set must not hold the record's own text either,
  // since text_variants replaces it and does not count it as a candidate.
  for (int i = 0; i < 60; ++i) {
    const Json rolled = other.sched.text_pipeline()._roll_text_variants(event);
    EXPECT_FALSE(rolled.contains("text_variants"));
    seen.insert(rolled["text"].get<std::string>());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"其一", "其二", "其三"}));
}

TEST(TextPipelineVariants, RealmTextAppliesFromItsMinimumRealmAndZeroNever) {
  const auto event_for = [](std::int64_t min_realm) {
    // Option a carries a list of failure texts and option b a single one, because the realm's
    // fail_result_text treats the two differently.
    return Json{{"id", "e"},
                {"text", "旧"},
                {"text_by_realm", {{"min_realm", min_realm}, {"text", "新"}, {"fail_result_text", "败"}}},
                {"choices",
                 Json::array({option("a", {{"fail_result_texts", {"x", "y"}}}), option("b", {{"fail_result_text", "keep"}})})}};
  };
  for (int realm = 0; realm <= 5; ++realm) {
    SCOPED_TRACE(realm);
    SchedulerLife life(realm, 20);
    // A minimum realm of 0 counts as no rule at all. It does not apply even at realm 0, where a
    // plain realm >= min_realm comparison would hold.
    const Json never = life.sched.text_pipeline()._roll_text_variants(event_for(0));
    EXPECT_EQ(never["text"], "旧");
    const Json from_core = life.sched.text_pipeline()._roll_text_variants(event_for(3));
    EXPECT_EQ(from_core["text"], realm >= 3 ? "新" : "旧");
    if (realm >= 3) {
      // The realm's failure text replaces the whole list on option a: the single text is set and
      // the list is erased, so that no later pick from the list can bring back the old wording.
      EXPECT_EQ(from_core["choices"][0]["fail_result_text"], "败");
      EXPECT_FALSE(from_core["choices"][0].contains("fail_result_texts"));
      EXPECT_EQ(from_core["choices"][1]["fail_result_text"], "keep") << "only options with a list change";
    }
  }
}

TEST(TextPipelineVariants, VariantSetsCarryTextAndResultTogether) {
  SchedulerLife life;
  // The record's own text is one more candidate here, unlike with text_variants. A set without a
  // result_text leaves the record's own result in place, and an entry that is not a record is
  // ignored, so the draw has three outcomes: 甲 with 甲果, 乙 with 本果, and 本 with 本果.
  const Json event = {{"id", "e"},
                      {"text", "本"},
                      {"result_text", "本果"},
                      {"variant_sets", {{{"text", "甲"}, {"result_text", "甲果"}}, {{"text", "乙"}}, "not a record"}}};
  std::map<std::string, std::string> pairs;
  // Each roll starts again from the unrolled event. With 80 even draws among three outcomes,
  // missing one of them is too unlikely to make the test flicker.
  for (int i = 0; i < 80; ++i) {
    const Json rolled = life.sched.text_pipeline()._roll_text_variants(event);
    EXPECT_FALSE(rolled.contains("variant_sets"));
    pairs[rolled["text"]] = rolled["result_text"];
  }
  EXPECT_EQ(pairs, (std::map<std::string, std::string>{{"甲", "甲果"}, {"乙", "本果"}, {"本", "本果"}}));
}

TEST(TextPipelineGates, FailingOptionsAreDroppedUnlessAllFail) {
  SchedulerLife life;
  // With fortune at 10, option a (needs 5) passes, b (50) and d (99) fail, and c has no
  // requirement, which leaves a and c in their old order.
  life.state.set_stat("fortune", 10);
  const auto req = [](std::int64_t gte) { return Json{{"require", {{"stat", "fortune"}, {"gte", gte}}}}; };
  const Json two_fail = {{"id", "e"},
                         {"choices", Json::array({option("a", req(5)), option("b", req(50)), option("c"),
                                                  option("d", req(99))})}};
  EXPECT_EQ(ids_of(life.sched.text_pipeline()._filter_require_gated_choices(two_fail)),
            (std::vector<std::string>{"a", "c"}));

  // When every option fails its requirement the list is left whole, because dropping them all
  // would give the player a card with nothing to choose.
  const Json all_fail = {{"id", "e"},
                         {"choices", Json::array({option("a", req(50)), option("b", req(60)), option("c", req(70)),
                                                  option("d", req(80))})}};
  EXPECT_EQ(ids_of(life.sched.text_pipeline()._filter_require_gated_choices(all_fail)),
            (std::vector<std::string>{"a", "b", "c", "d"}));

  // Three other gates on one card. An empty requires_tags_visible list hides its option instead of
  // letting it through, "held" appears once 剑心 is added to the life, and "item" goes because the
  // life does not have the possession it asks for.
  const Json visible = {{"id", "e"},
                        {"choices", Json::array({option("none", {{"requires_tags_visible", Json::array()}}),
                                                 option("held", {{"requires_tags_visible", {"散修", "剑心"}}}),
                                                 option("item", {{"require_possession", "青铜古镜"}}), "loose"})}};
  life.state.add_tag("剑心");
  const Json shown = life.sched.text_pipeline()._filter_require_gated_choices(visible);
  ASSERT_EQ(shown["choices"].size(), 2u);
  EXPECT_EQ(shown["choices"][0]["id"], "held");
  EXPECT_EQ(shown["choices"][1], "loose") << "entries that are not records stay";
}

TEST(TextPipelineGates, RequirementsScaleForTheStage) {
  SchedulerLife life;
  // One row per check: the stat to set, its value, the combat and fortune factors, and whether the
  // requirement should then be met.
  struct Case {
    const char* stat;
    std::int64_t value;
    double combat, fortune;
    bool met;
  };
  const Json need_combat = {{"require", {{"stat", "combat_power"}, {"gte", 10}}}};
  const Json need_fortune = {{"require", {{"stat", "fortune"}, {"gte", 10}}}};
  // Each factor multiplies the threshold of its own stat. Combat power 10 * 1.25 gives 12.5, so 12
  // falls short and 13 meets it; fortune 10 * 1.5 gives 15, so 14 falls short and exactly 15 is
  // enough.
  for (const Case& c : {Case{"combat_power", 12, 1.25, 1.0, false}, Case{"combat_power", 13, 1.25, 1.0, true},
                        Case{"combat_power", 10, 1.0, 1.0, true}, Case{"fortune", 14, 1.0, 1.5, false},
                        Case{"fortune", 15, 1.0, 1.5, true}}) {
    life.state.set_stat(c.stat, c.value);
    const Json& choice = std::string(c.stat) == "fortune" ? need_fortune : need_combat;
    EXPECT_EQ(TextPipeline::choice_requirement_met(life.state, choice, c.combat, c.fortune), c.met)
        << c.stat << " " << c.value;
  }
  // A require that is not a record, or one that names no stat, gates nothing and counts as met, so
  // malformed content leaves an option open. A well-formed one is enforced, even on a stat this
  // test has never raised.
  EXPECT_TRUE(TextPipeline::choice_requirement_met(life.state, Json{{"require", "oops"}}));
  EXPECT_TRUE(TextPipeline::choice_requirement_met(life.state, Json{{"require", {{"gte", 5}}}}));
  EXPECT_FALSE(TextPipeline::choice_requirement_met(life.state, Json{{"require", {{"stat", "charm"}, {"gte", 1}}}}));
}

TEST(TextPipelineSampling, PinsFrameTheDrawnOptions) {
  SchedulerLife life;
  // The four plain options are the candidates and the other three are fixed. Those framing the
  // card at the front and the back come on top of choice_count, while the one pinned "any" uses up
  // a place in it. An option marked always without a pin goes to the end.
  const Json pinned = {{"id", "e"},
                       {"choice_count", 2},
                       {"choices", Json::array({option("c1"), option("first", {{"always", true}, {"pin", "first"}}),
                                                option("c2"), option("any", {{"always", true}, {"pin", "any"}}),
                                                option("c3"), option("last", {{"always", true}}), option("c4")})}};
  std::set<std::string> drawn;
  std::set<int> any_positions;
  for (int i = 0; i < 80; ++i) {
    const Json s = life.sched.text_pipeline()._sample_choice_pool(pinned);
    EXPECT_FALSE(s.contains("choice_count"));
    const std::vector<std::string> ids = ids_of(s);
    // first + one drawn (2 minus the "any" option) + any + last.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.front(), "first");
    EXPECT_EQ(ids.back(), "last");
    // The two middle places hold the "any" option and the one drawn candidate in either order.
    // Finding the first tells where the second is: if "any" stands at 1 the drawn one is at 2,
    // otherwise it is at 1.
    const int any_at = ids[1] == "any" ? 1 : 2;
    EXPECT_EQ(ids[any_at], "any");
    any_positions.insert(any_at);
    drawn.insert(ids[any_at == 1 ? 2 : 1]);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"c1", "c2", "c3", "c4"}));
  EXPECT_EQ(any_positions, (std::set<int>{1, 2})) << "the middle is shuffled";

  // Asking for five out of three candidates gives all three rather than an error or a repeat. The
  // ids are sorted before the comparison because the draw does not promise to keep their order.
  const Json short_pool = {{"id", "e"}, {"choice_count", 5}, {"choices", Json::array({option("a"), option("b"), option("c")})}};
  std::vector<std::string> ids = ids_of(life.sched.text_pipeline()._sample_choice_pool(short_pool));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));

  // Two "any" options against a choice_count of 1 leave 1 - 2 = -1 places to draw for. This must
  // act as zero, so c is left out, yet both fixed options stay and the card ends up with more
  // options than the count.
  const Json only_any = {{"id", "e"},
                         {"choice_count", 1},
                         {"choices", Json::array({option("x", {{"always", true}, {"pin", "any"}}), option("c"),
                                                  option("y", {{"always", true}, {"pin", "any"}})})}};
  ids = ids_of(life.sched.text_pipeline()._sample_choice_pool(only_any));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"x", "y"})) << "no candidate is drawn";
}

TEST(TextPipelineSampling, OptionTextVariantsAndQualityRolls) {
  SchedulerLife life;
  // The card's own effect holds a roll with two rarities, and option b an effect whose roll is
  // empty. The second has nothing to pick from, so it must come through with its green rarity and
  // its key unchanged.
  const Json event = {{"id", "e"},
                      {"effects", Json::array({Json{{"type", "possession_gain"}, {"name", "古剑"}, {"quality_roll", {"blue", "purple"}}}})},
                      {"choices", Json::array({option("a", {{"choice_text_variants", {"左", "右"}}}),
                                               option("b", {{"effects", Json::array({Json{{"rarity", "green"}, {"quality_roll", Json::array()}}})}})})}};
  std::set<std::string> texts, rarities;
  for (int i = 0; i < 60; ++i) {
    Json out = life.sched.text_pipeline()._roll_choice_text_variants(event);
    texts.insert(out["choices"][0]["text"].get<std::string>());
    EXPECT_FALSE(out["choices"][0].contains("choice_text_variants"));
    // Starts again from the original event and not from the step above, so each step is checked by
    // itself.
    out = life.sched.text_pipeline()._resolve_quality_rolls(event);
    rarities.insert(out["effects"][0]["rarity"].get<std::string>());
    EXPECT_FALSE(out["effects"][0].contains("quality_roll"));
    EXPECT_EQ(out["choices"][1]["effects"][0],
              (Json{{"rarity", "green"}, {"quality_roll", Json::array()}}))
        << "an empty roll keeps its rarity and its key";
  }
  EXPECT_EQ(texts, (std::set<std::string>{"左", "右"}));
  EXPECT_EQ(rarities, (std::set<std::string>{"blue", "purple"}));
}

TEST(TextPipelineSkills, TheCardTextNamingTheSkillGivesEveryOptionTheSameOne) {
  // A {fresh_skill_name} in the card's text is what makes the skill common to the whole card: the
  // player has already read its name before choosing. Option b uses {skill_name} instead and must
  // still get the same skill.
  const Json shared = {{"id", "e"},
                       {"text", "残卷上写着《{fresh_skill_name}》，讲的是{skill_theme}之道。"},
                       {"choices", Json::array({option("a", {{"effects", {gain("{fresh_skill_name}")}}}),
                                                option("b", {{"effects", {gain("{skill_name}")}}, {"text", "修{skill_name}"}}),
                                                option("c", {{"effects", {gain("{fresh_skill_name}")}}})})}};
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    SchedulerLife life(2, 60, Json{{"origin_id", "hanmen"}}, seed);
    const Json out = life.sched.text_pipeline()._inject_pending_skill_names(shared, life.events);
    const Json& first = out["choices"][0]["effects"][0];
    const std::string name = first["name"];
    const std::string archetype = first["archetype"];
    EXPECT_FALSE(name.empty());
    for (const Json& o : out["choices"]) {
      EXPECT_EQ(o["effects"][0]["name"], name);
      EXPECT_EQ(o["effects"][0]["archetype"], archetype);
    }
    // The theme in the text is looked up from the archetype written on the grants, so the card
    // cannot describe one kind of skill and hand over another.
    EXPECT_EQ(out["text"], "残卷上写着《" + name + "》，讲的是" + SkillDefinitions::get_archetype_theme(archetype) + "之道。");
    EXPECT_EQ(out["choices"][1]["text"], "修" + name);
  }
}

TEST(TextPipelineSkills, WithoutItEachOptionOffersItsOwnSkill) {
  // No token stands in the card's text, so the draw is made per option. The {skill_name} in the
  // text of option a must then name the skill that option a itself grants.
  const Json per_option = {{"id", "e"},
                           {"text", "三卷功法摆在案上。"},
                           {"choices", Json::array({option("a", {{"effects", {gain("{fresh_skill_name}")}}, {"text", "取《{skill_name}》"}}),
                                                    option("b", {{"effects", {gain("{fresh_skill_name}")}}}),
                                                    option("c", {{"effects", {gain("{skill_name}")}}})})}};
  // Each seed starts a new life, and in each of them the three options must differ in both name
  // and archetype. Independent draws that could repeat would be likely to collide somewhere over
  // 30 seeds.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SchedulerLife life(2, 60, Json{{"origin_id", "hanmen"}}, seed);
    const Json out = life.sched.text_pipeline()._inject_pending_skill_names(per_option, life.events);
    std::set<std::string> names, archetypes;
    for (const Json& o : out["choices"]) {
      names.insert(o["effects"][0]["name"].get<std::string>());
      archetypes.insert(o["effects"][0]["archetype"].get<std::string>());
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(archetypes.size(), 3u);
    EXPECT_EQ(out["choices"][0]["text"], "取《" + out["choices"][0]["effects"][0]["name"].get<std::string>() + "》");
    EXPECT_EQ(out["text"], "三卷功法摆在案上。");
  }
}

TEST(TextPipelineSkills, DemonNamedGainsDrawDemonNames) {
  // The two gains differ only in the demon_named mark and share the rarity blue, so any difference
  // in the names comes from the mark.
  const Json event = {{"id", "e"},
                      {"text", "血色玉简"},
                      {"choices", Json::array({option("a", {{"effects", {gain("{fresh_skill_name}", "blue", {{"demon_named", true}})}}}),
                                               option("b", {{"effects", {gain("{fresh_skill_name}", "blue")}}})})}};
  SchedulerLife life;
  // Membership in this list is how a drawn name is recognised. The negative check below therefore
  // needs the ordinary blue names and the demon ones to have none in common; a name added to both
  // lists could make it fail now and then.
  const std::vector<std::string> demon = SkillDefinitions::raw_demon_skill_names("blue");
  const auto is_demon = [&](const Json& o) {
    const std::string n = o["effects"][0]["name"];
    return std::find(demon.begin(), demon.end(), n) != demon.end();
  };
  for (int i = 0; i < 10; ++i) {
    const Json out = life.sched.text_pipeline()._inject_pending_skill_names(event, life.events);
    EXPECT_TRUE(is_demon(out["choices"][0]));
    EXPECT_FALSE(is_demon(out["choices"][1])) << "off the demon path only the marked gain";
  }
  // The tag makes the whole life a demonic one, so option b, which has no mark, now draws from the
  // demon names as well.
  life.state.add_tag("魔道中人");
  const Json out = life.sched.text_pipeline()._inject_pending_skill_names(event, life.events);
  EXPECT_TRUE(is_demon(out["choices"][1])) << "on the demon path every gain";
}

TEST(TextPipelineNames, SectLaneCardsNameTheSectAndItsSkill) {
  SchedulerLife life;
  life.events.qi_state["sect_name"] = "落霞宗";
  life.events.qi_state["skill_name"] = "落霞诀";
  life.events.qi_state["skill_rarity"] = "purple";
  // On the sect lane {skill_name} means the skill kept in qi_state and not a newly drawn one. The
  // grant takes its rarity from skill_rarity there too, so what the player receives agrees with
  // what the sect is said to teach.
  const Json event = {{"id", "e"},
                      {"lane", "sect"},
                      {"text", "{sect_name}传功长老召你入殿。"},
                      {"choices", Json::array({option("a", {{"effects", {gain("{skill_name}", "")}}, {"result_text", "习得{skill_name}"}})})}};
  const Json out = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
  EXPECT_EQ(out["text"], "落霞宗传功长老召你入殿。");
  EXPECT_EQ(out["choices"][0]["result_text"], "习得落霞诀");
  EXPECT_EQ(out["choices"][0]["effects"][0]["name"], "落霞诀");
  EXPECT_EQ(out["choices"][0]["effects"][0]["rarity"], "purple");
}

TEST(TextPipelineNames, OneTalismanNameServesEveryGainOfAnOption) {
  SchedulerLife life;
  const Json talisman = {{"type", "possession_gain"}, {"name", "{talisman_name}"}, {"content_type", "talismans"}};
  // The token stands in four places of one option: its text, its success effects, its failure
  // effects and a list of failure texts. All must show the same name, or the player would read of
  // one talisman and be given another.
  const Json event = {{"id", "e"},
                      {"choices", Json::array({option("a", {{"text", "接过{talisman_name}"},
                                                            {"effects", {talisman}},
                                                            {"fail_effects", {talisman}},
                                                            {"fail_result_texts", {"{talisman_name}碎了"}}})})}};
  const Json out = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
  const Json& o = out["choices"][0];
  const std::string name = o["effects"][0]["name"];
  EXPECT_FALSE(name.empty());
  EXPECT_NE(name, "{talisman_name}");
  EXPECT_EQ(o["fail_effects"][0]["name"], name);
  EXPECT_EQ(o["text"], "接过" + name);
  EXPECT_EQ(o["fail_result_texts"][0], name + "碎了");
}

TEST(TextPipelineNames, ARoleTalismanComesFromItsRoleListAndTwoOptionsDiffer) {
  SchedulerLife life;
  // The role narrows the draw to the guard names of the given rarity. It is an instruction to the
  // draw only, so the finished grant must no longer carry it.
  const Json guard = {{"type", "possession_gain"}, {"name", "{talisman_name}"}, {"content_type", "talismans"},
                      {"rarity", "blue"}, {"talisman_role", "guard"}};
  const Json event = {{"id", "e"},
                      {"choices", Json::array({option("a", {{"text", "取{talisman_name}"}, {"effects", {guard}}}),
                                               option("b", {{"text", "取{talisman_name}"}, {"effects", {guard}}})})}};
  const std::vector<std::string> guards = TalismanDefinitions::role_talisman_names("blue", "guard");
  // With fewer than two guard names the two options could not differ, so the test stops here
  // instead of failing later on the size of the set.
  ASSERT_GE(guards.size(), 2u);
  for (int i = 0; i < 20; ++i) {
    const Json out = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
    std::set<std::string> names;
    for (const Json& o : out["choices"]) {
      const Json& g = o["effects"][0];
      const std::string name = g["name"];
      EXPECT_NE(std::find(guards.begin(), guards.end(), name), guards.end()) << name;
      EXPECT_FALSE(g.contains("talisman_role")) << "the role is spent on the draw";
      EXPECT_EQ(o["text"], "取" + name);
      names.insert(name);
    }
    EXPECT_EQ(names.size(), 2u) << "a name given to one option is not offered again";
  }
}

TEST(TextPipelineNames, WithoutSectNamesTheHighSectTokenStays) {
  // Must stand before the life, so that the empty list is in place when the card is built.
  SectNamesOverlayEmpty overlay;
  SchedulerLife life;
  const Json event = {{"id", "e"}, {"text", "{high_sect_name}的使者登门。"}};
  const Json out = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
  EXPECT_EQ(out["text"], "{high_sect_name}的使者登门。");
  // A failed draw must leave no name behind. A stored one would be taken as the courting sect by
  // every later card.
  EXPECT_EQ(json::get_string(life.events.gc_state, "poach_sect_name"), "") << "nothing is fixed for the life";
}

TEST(TextPipelineNames, TheFirstHighSectCardFixesTheSectForTheLife) {
  SchedulerLife life;
  // The player's own sect is a name the draw has to leave out, as a sect would not come to court
  // its own disciple.
  life.events.qi_state["sect_name"] = "太虚剑宗";
  const Json event = {{"id", "e"},
                      {"text", "{high_sect_name}的使者登门。"},
                      {"choices", Json::array({option("a", {{"result_text", "你随{high_sect_name}而去"}})})}};
  const Json first = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
  const std::string sect = life.events.gc_state["poach_sect_name"];
  EXPECT_FALSE(sect.empty());
  EXPECT_NE(sect, "太虚剑宗");
  EXPECT_EQ(first["text"], sect + "的使者登门。");
  EXPECT_EQ(first["choices"][0]["result_text"], "你随" + sect + "而去");
  // The first card wrote its sect to gc_state, and later cards read it from there. Ten more builds
  // would very likely show another name if each drew its own.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(event, life.events)["text"],
              sect + "的使者登门。");
}

class SectNamesOverlay : public ShippedContentWith {
 public:
  // Takes the list as Json and serialises it, so a test can spell out just the sects it needs. The
  // text must keep the version and names fields of the real list.
  explicit SectNamesOverlay(const Json& names)
      : ShippedContentWith(SectNameGenerator::SECT_NAMES_PATH, names.dump(), SectNameGenerator::reset_for_tests) {}
};

TEST(TextPipelineNames, AllianceLeavesOutOwnCourtingAndDemonicSects) {
  const auto sect = [](const char* name, const char* tier, const char* alignment) {
    return Json{{"name", name}, {"tier", tier}, {"alignment", alignment}};
  };
  // Five sects of which a single one can qualify: 万法仙门 is the player's own, 天机阁 is courting the
  // player, and 血煞殿 and 九幽魔宗 are demonic. Only 太虚剑宗 is left, which makes the expected text exact
  // without fixing a seed.
  SectNamesOverlay overlay(Json{{"version", 1},
                                {"names", Json::array({sect("天机阁", "orange", "orthodox"), sect("万法仙门", "orange", "orthodox"),
                                                       sect("血煞殿", "orange", "demonic"), sect("太虚剑宗", "orange", "orthodox"),
                                                       sect("九幽魔宗", "purple", "demonic")})}});
  SchedulerLife life;
  life.events.qi_state["sect_name"] = "万法仙门";
  life.events.gc_state["poach_sect_name"] = "天机阁";
  const Json event = {{"id", "e"}, {"text", "{alliance_names}结为同盟。"}};
  const Json out = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
  EXPECT_EQ(out["text"], "太虚剑宗结为同盟。");
  // The alliance is kept as a list of names in ys_state, even when it has one member, and the next
  // card is built from that list.
  EXPECT_EQ(life.events.ys_state["sanxiu_alliance"], Json::array({"太虚剑宗"}));
  EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(event, life.events)["text"], "太虚剑宗结为同盟。");
}

TEST(TextPipelineNames, TheLifesSectNamesOutlastASavedAndContinuedRun) {
  SchedulerLife life;
  life.events.qi_state["sect_name"] = "落霞宗";
  const Json event = {{"id", "e"}, {"text", "{high_sect_name}与{alliance_names}遣使而来。"}};
  const std::string first = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events)["text"];
  // Both tokens must be filled before the comparison below means anything: a token left standing
  // would be equal to itself after the restore.
  ASSERT_EQ(first.find('{'), std::string::npos) << first;

  EventState restored;
  // Goes through text and back, as a real save does, so a name held only in memory or in a form
  // that does not survive JSON would be lost and drawn anew. The cards below are built from the
  // restored state, not from life.events.
  restored.restore_from_save_data(Json::parse(life.events.get_save_data().dump()));
  life.sched.restore_after_continue();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(event, restored)["text"], first)
        << "the courting sect and the alliance are drawn once per life";
}

TEST(TextPipelineNames, PillNamesPerOptionOnlyInTheRealmStages) {
  SchedulerLife life;
  // The same record is built once as mortal, where the token has to stay as it is, and then on
  // copies with the stage set to qi, where each option is given its own pill.
  const Json event = {{"id", "e"},
                      {"stage", "mortal"},
                      {"choices", Json::array({option("a", {{"text", "服下{pill_name}"}}), option("b", {{"result_texts", {"{pill_name}入腹"}}})})}};
  const Json mortal = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
  EXPECT_EQ(mortal["choices"][0]["text"], "服下{pill_name}");

  for (int i = 0; i < 20; ++i) {
    // Emptied each round so that names used by earlier cards do not pile up over the 20 rounds,
    // and so that the size check at the end counts this card alone.
    life.sched.text_pipeline().pill_names_used_run.clear();
    Json qi = event;
    qi["stage"] = "qi";
    const Json out = life.sched.text_pipeline()._resolve_event_placeholders(qi, life.events);
    // Cuts the fixed words off the front to leave the pill's name. The length is in bytes, six for
    // the two characters in UTF-8, so taking it from the string itself keeps the cut on a
    // character boundary.
    const std::string a = out["choices"][0]["text"].get<std::string>().substr(std::string("服下").size());
    const std::string b = out["choices"][1]["result_texts"][0].get<std::string>();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a.find("{pill_name}"), std::string::npos);
    EXPECT_EQ(b.find("{pill_name}"), std::string::npos);
    EXPECT_NE(b, a + "入腹") << "two options, two pills";
    EXPECT_GE(life.sched.text_pipeline().pill_names_used_run.size(), 2u);
  }
}

TEST(TextPipelineNames, MutantGrantPaysMoreInTheUpperTiers) {
  // The step recognises this card by its id, so the constant is used here. In the purple and
  // orange tiers the skill goes from blue to purple and the cultivation gain from 15 to 30; in the
  // blue tier both stay as written.
  const Json event = {{"id", EventScheduler::MUTANT_GRANT_EVENT_ID},
                      {"choices", Json::array({option("a", {{"effects", {gain("异灵诀", "blue"),
                                                                         Json{{"type", "stat_delta"}, {"stat", "cultivation"}, {"delta", 15}}}}})})}};
  for (const char* tier : {"blue", "purple", "orange"}) {
    SchedulerLife life;
    life.events.qi_state["sect_tier"] = tier;
    const Json out = life.sched.text_pipeline()._resolve_event_placeholders(event, life.events);
    const bool upper = std::string(tier) != "blue";
    EXPECT_EQ(out["choices"][0]["effects"][0]["rarity"], upper ? "purple" : "blue") << tier;
    EXPECT_EQ(out["choices"][0]["effects"][1]["delta"], upper ? 30 : 15) << tier;
  }
}

TEST(TextPipelineNames, WardOptionNeedsADaoistWithAWardAndComesOncePerRealm) {
  const Json trial = {{"id", "e"}, {"lane", "demon_trial"}, {"stage", "qi"}, {"choices", Json::array({option("hold")})}};
  // Of the right origin and on the right lane, but with no ledger reader set, so the option is not
  // offered.
  SchedulerLife plain(1, 30, Json{{"origin_id", "daoist_disciple"}});
  EXPECT_EQ(plain.sched.text_pipeline()._resolve_event_placeholders(trial, plain.events)["choices"].size(), 1u)
      << "without a talisman ledger there is nothing to burn";

  SchedulerLife life(1, 30, Json{{"origin_id", "daoist_disciple"}});
  Json ledger = {{"ward", 1}};
  // The lambda captures the ledger by reference, which lets the test change the stock later
  // without setting the reader again. The ledger must therefore stay alive for as long as any
  // scheduler holding this reader, or a copy of it, may call it.
  life.sched.text_pipeline().origin_ledger_reader = [&](std::string_view key) {
    return key == "talisman_ledger" ? ledger : Json::object();
  };
  const Json out = life.sched.text_pipeline()._resolve_event_placeholders(trial, life.events);
  ASSERT_EQ(out["choices"].size(), 2u);
  const Json& ward = out["choices"][1];
  EXPECT_EQ(ward["id"], "burn_ward_trial");
  EXPECT_EQ(ward["text"], "焚符镇心：烧一道镇符");
  EXPECT_EQ(ward["effects"], Json::array({Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", -8}}}));
  EXPECT_EQ(ward["talisman_ward_trial"], true);
  EXPECT_FALSE(ward["result_text"].get<std::string>().empty());
  EXPECT_FALSE(ward["fail_text"].get<std::string>().empty());
  // Feeds the finished card back in. The ward option is already there, so the step has to notice
  // it and add no second one.
  EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(out, life.events)["choices"].size(), 2u)
      << "never twice";

  // Marks the ward as spent for the qi trial. The foundation trial below is still offered one, as
  // it does not look at this count.
  life.events.qi_state["daoist_ward_trial_used"] = 1;
  EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(trial, life.events)["choices"].size(), 1u);
  Json fd_trial = trial;
  fd_trial["stage"] = "foundation";
  EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(fd_trial, life.events)["choices"].size(), 2u)
      << "the count is kept per realm";
  // The ledger now reports no wards, so even a realm whose trial has not used one gets the plain
  // card.
  ledger["ward"] = 0;
  EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(fd_trial, life.events)["choices"].size(), 1u);
  SchedulerLife other(1, 30, Json{{"origin_id", "hanmen"}});
  other.sched.text_pipeline().origin_ledger_reader = life.sched.text_pipeline().origin_ledger_reader;
  EXPECT_EQ(other.sched.text_pipeline()._resolve_event_placeholders(trial, other.events)["choices"].size(), 1u);
}

TEST(TextPipelineCopies, TheGivenRecordIsNeverChanged) {
  SchedulerLife life;
  life.state.set_stat("fortune", 3);
  // One record that gives many steps something to change at once: text variants, a gated option, a
  // sampled and pinned list, quality rolls and several name tokens. A step that wrote through to
  // its input instead of to a copy would show in the comparison with the saved record.
  const Json rich = {
      {"id", "e"},
      {"lane", "sect"},
      {"stage", "qi"},
      {"title", "{sect_name}"},
      {"text", "{high_sect_name}与{alliance_names}，《{fresh_skill_name}》"},
      {"text_variants", {"{high_sect_name}与{alliance_names}，《{fresh_skill_name}》"}},
      {"choice_count", 2},
      {"effects", Json::array({Json{{"type", "possession_gain"}, {"name", "甲"}, {"quality_roll", {"red"}}}})},
      {"choices", Json::array({option("a", {{"effects", {gain("{fresh_skill_name}")}}, {"choice_text_variants", {"x", "y"}}}),
                               option("b", {{"require", {{"stat", "fortune"}, {"gte", 99}}}}),
                               option("c", {{"text", "{pill_name}"}, {"always", true}, {"pin", "first"}}),
                               option("d", {{"effects", {Json{{"type", "possession_gain"}, {"name", "{talisman_name}"}}}}})})}};
  const Json before = rich;
  const Json out = life.sched.text_pipeline()._resolve_event_placeholders(rich, life.events);
  EXPECT_EQ(rich, before);
  EXPECT_NE(out, before);
  // Searching the whole dump covers the title, the texts, the options and their effects in one go.
  EXPECT_EQ(out.dump().find("{fresh_skill_name}"), std::string::npos);
  EXPECT_EQ(out.dump().find("{high_sect_name}"), std::string::npos);

  // A record with no variants, gates, rolls or tokens has to come out equal to what went in.
  const Json plain = {{"id", "p"}, {"text", "平常一日。"}, {"choices", Json::array({option("a")})}};
  EXPECT_EQ(life.sched.text_pipeline()._resolve_event_placeholders(plain, life.events), plain);
}

// A record kept beside its word takes the name steps by the word until a step
// changes it; then its copy is read only for the tokens the word lists. A
// token that only an earlier step brings into place (from a variant, past a
// dropped option) must still be filled in on the card.
TEST(TextPipelineCopies, AChangedCopyOfAWordKeptRecordTakesEveryNameItsTextsCallFor) {
  struct Case {
    const char* what;
    Json record;
    const char* filled;  // the token that must be gone from the card's event
    // The token bit the word must hold for this record, even though the token may sit where no
    // text is shown until an earlier step has acted.
    std::uint32_t listed;
  };
  const Json talisman = Json{{"type", "possession_gain"}, {"name", "{talisman_name}"}, {"content_type", "talismans"},
                             {"rarity", "blue"}};
  const std::vector<Case> cases = {
      {"an option's text variant names a pill",
       {{"id", "e1"}, {"mode", "choice"}, {"stage", "qi"},
        {"choices", Json::array({option("a", {{"choice_text_variants", {"服下{pill_name}"}}}), option("b")})}},
       "{pill_name}", T_PILL_NAME},
      {"a variant set names the courting sect",
       {{"id", "e2"}, {"mode", "choice"}, {"stage", "qi"}, {"text", "平常一日。"},
        {"variant_sets", Json::array({Json{{"text", "{high_sect_name}来人"}}})}, {"choices", Json::array({option("a")})}},
       "{high_sect_name}", T_HIGH_SECT_NAME},
      {"the realm's text names the alliance",
       {{"id", "e3"}, {"mode", "choice"}, {"stage", "nascent_soul"}, {"text", "平常一日。"},
        {"text_by_realm", {{"min_realm", 1}, {"text", "{alliance_names}共议"}}}, {"choices", Json::array({option("a")})}},
       "{alliance_names}", T_ALLIANCE_NAMES},
      {"a dropped option leaves one granting a talisman",
       {{"id", "e4"}, {"mode", "choice"}, {"stage", "qi"},
        {"choices", Json::array({option("a", {{"require", {{"stat", "fortune"}, {"gte", 99}}}}),
                                 option("b", {{"effects", Json::array({talisman})}})})}},
       "{talisman_name}", T_TALISMAN_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Realm 2 satisfies the min_realm of 1 in the realm case, and the fortune of this life is left
    // far enough below 99 for the gated option to be dropped.
    SchedulerLife life(2, 40);
    life.events.qi_state["sect_name"] = "落霞宗";
    KeptTreeCard kept{c.record};
    SchedulerTestPeer(life.sched).build_presentation(kept.record, kept.note, "choice", true, life.events);
    // The word is in two parts: step bits below NOTE_TOKENS_SHIFT and token bits from there up.
    // Shifting right leaves just the tokens, which must agree with a full scan of the untouched
    // record.
    EXPECT_EQ(kept.note >> NOTE_TOKENS_SHIFT, EventScheduler::_scan_pipeline_tokens(c.record))
        << "the word lists the tokens its record holds";
    EXPECT_TRUE((kept.note >> NOTE_TOKENS_SHIFT) & c.listed);
    const Json& event = life.sched.current_event;
    EXPECT_NE(&event, &kept.record) << "a step changed the record";
    EXPECT_EQ(event.dump().find(c.filled), std::string::npos) << event.dump();
    // The kept record and its word are used again for later cards, so names drawn for this one
    // must not be written into it.
    EXPECT_EQ(kept.record, c.record);
  }
}

}  // namespace
}  // namespace xianlu
