// The divine-ability index and the shipped tuning contract: shape, names,
// tags known to the tag tables, and modest breakthrough-rate sections.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content_check.h"
#include "core/log.h"
#include "data/tag_table.h"
#include "state/game_state.h"
#include "store/profile_store.h"
#include "numeric/numeric_contract.h"

namespace xianlu {
namespace {

using namespace content_check;

// Holds the divine-ability index against the two tag tables, and the numeric contract against the
// few sections and ranges it may have. These two tests gather faults and report them together,
// after a hard stop if the file is no JSON object at all. The last test then builds a game state
// and adds tags to it, to see that the shipped numbers really lift the breakthrough rate. The six
// names here are sought among the plain abilities, and one of them is the ability that the last
// test awakens.
constexpr std::array<std::string_view, 6> SWORD_ABILITIES = {"万剑归宗", "一剑开天", "断岳听雷",
                                                             "剑破万法", "斩念灭魂", "心剑合一"};

// Gives only the value and drops the read's status; the tests check the shape of each root object
// themselves.
Json read(const char* path) { return ContentDir::read_json(path).value; }

TEST(ContentShentong, AbilitiesHaveTheirShapeAndKnownTags) {
  const char* file = "shentong.json";
  const Json root = read(GameState::SHENTONG_PATH);
  ASSERT_TRUE(root.is_object()) << file << " is not a JSON object";
  const Json rarity_map = read(TagTable::TAG_RARITY_MAP_PATH);
  const Json descriptions = read(TagTable::TAG_DESCRIPTIONS_PATH);
  Faults faults;
  // Declared outside the loop over the lists, so a demon ability may not reuse a name or tag of a
  // plain one either.
  std::set<std::string> names, tags;
  const std::pair<const char*, std::size_t> lists[] = {{"shentong", 14}, {"demon_shentong", 10}};
  for (const auto& [list, least] : lists) {
    const Json& entries = json::array_ref(root, list);
    if (entries.size() < least)
      faults.add(file, list, "holds " + std::to_string(entries.size()) + ", fewer than " + std::to_string(least));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Json& e = entries[i];
      const std::string where = std::string(list) + "[" + std::to_string(i) + "]";
      if (!e.is_object()) {
        // The checks below index by key, which only works on an object, so any other entry is
        // reported once and skipped.
        faults.add(file, where, "is not an object");
        continue;
      }
      // The key is looked up before it is indexed, because indexing a const object by a missing
      // key is not allowed. A text of spaces alone counts as blank.
      for (const char* key : {"name", "tag", "stat", "rarity", "result_text"})
        if (!json::find(e, key) || !e[key].is_string() || text::trim(e[key].get<std::string>()).empty())
          faults.add(file, where, std::string("needs a non-blank text ") + q(key));
      // Only a JSON integer will do: 5 and -5 pass, while 5.0, "5" and 0 do not.
      if (!json::find(e, "delta") || !e["delta"].is_number_integer() || e["delta"].get<std::int64_t>() == 0)
        faults.add(file, where, "needs a non-zero whole 'delta'");
      const std::string name = json::get_string(e, "name");
      const std::string tag = json::get_string(e, "tag");
      const std::string rarity = json::get_string(e, "rarity");
      if (!names.insert(name).second) faults.add(file, where, "repeats the name " + q(name));
      if (!tags.insert(tag).second) faults.add(file, where, "repeats the tag " + q(tag));
      if (!is_rarity(rarity)) faults.add(file, where, "rarity " + q(rarity) + " is not one of the seven");
      if (!is_stat(json::get_string(e, "stat"))) faults.add(file, where, "unknown stat " + q(json::get_string(e, "stat")));
      // The rarity stands both in the index and in the tag table, so changing it in one place
      // means changing the other.
      if (json::get_string(rarity_map, tag) != rarity)
        faults.add("tag_rarity_map.json", tag, "should hold the ability's rarity " + q(rarity));
      if (text::trim(json::get_string(descriptions, tag)).empty())
        faults.add("tag_descriptions.json", tag, "no description for the ability");
    }
  }
  const std::pair<const char*, std::size_t> text_lists[] = {{"texts", 4}, {"demon_texts", 3}};
  for (const auto& [list, least] : text_lists) {
    const Json& lines = json::array_ref(root, list);
    if (lines.size() < least) faults.add(file, list, "needs at least " + std::to_string(least) + " opening texts");
    for (const Json& line : lines)
      if (!line.is_string() || text::trim(line.get<std::string>()).empty()) faults.add(file, list, "holds a blank text");
  }
  // The sword cultivator's pick finds its six among the plain abilities,
  // each named as its tag.
  for (std::string_view sword : SWORD_ABILITIES) {
    bool found = false;
    // The entry with the right name decides by its tag, so the right name with another tag still
    // counts as missing. The demon list is not searched.
    for (const Json& e : json::array_ref(root, "shentong"))
      if (json::get_string(e, "name") == sword) found = json::get_string(e, "tag") == sword;
    if (!found) faults.add(file, sword, "sword ability missing from 'shentong' or its tag differs from its name");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentShentong, ContractHoldsOnlyModestRelicRates) {
  const char* file = "numeric_contract.json";
  const Json root = read(NumericModel::CONTRACT_PATH);
  ASSERT_TRUE(root.is_object()) << file << " is not a JSON object";
  Faults faults;
  // Used twice: as the list of sections allowed at the top level, and further down as the list of
  // sections that must be there.
  const std::set<std::string> sections = {"possession_talisman_rate_bonus", "shentong_rate_bonus", "ming_rate_bonus"};
  for (const auto& [key, value] : root.items())
    if (!sections.count(key) && key != "breakthrough") faults.add(file, key, "is not one of the relic-rate sections");
  // Besides the relic rates, only the quality tiers whose tags a breakthrough
  // grants and the ripple budgets (held to their cards by the breakthrough check).
  const Json& breakthrough = json::object_ref(root, "breakthrough");
  for (const auto& [key, value] : breakthrough.items())
    if (key != "quality_tiers_by_target" && key != "ripple_counts")
      faults.add(file, "breakthrough." + key, "only quality tiers and ripple budgets are shipped");
  for (const auto& [target, tiers] : json::object_ref(breakthrough, "quality_tiers_by_target").items()) {
    const auto& all = ProfileStore::YIZE_TARGETS;
    if (std::find(all.begin(), all.end(), target) == all.end()) faults.add(file, target, "is no breakthrough target");
    bool floor = false;
    // Tiers that are not an array are walked as an empty one. `floor` then stays false, so the
    // target is still reported.
    for (const Json& tier : tiers.is_array() ? tiers : json::empty_array()) {
      // The default of -1 lies outside the range, so a tier that leaves out its rate is reported
      // like one with a bad rate.
      const double min_rate = json::get_real(tier, "min_rate", -1.0);
      if (min_rate < 0.0 || min_rate > 1.0) faults.add(file, target, "a tier's min_rate should be a rate in 0..1");
      floor = floor || min_rate == 0.0;
      for (const char* k : {"id", "name", "tag"})
        if (text::trim(json::get_string(tier, k)).empty()) faults.add(file, target, std::string("a tier needs ") + q(k));
    }
    // Without a tier at 0 a low score falls to the built-in tier, which grants no tag.
    if (!floor) faults.add(file, target, "needs a tier at min_rate 0");
  }
  for (const std::string& key : sections) {
    const Json& section = json::object_ref(root, key);
    if (section.empty()) {
      faults.add(file, key, "is missing or not an object");
      continue;
    }
    const Json& table = json::object_ref(section, "bonus_by_rarity");
    if (table.empty()) faults.add(file, key, "needs a 'bonus_by_rarity' object");
    for (const auto& [rarity, bonus] : table.items()) {
      if (!is_rarity(rarity)) faults.add(file, key, "rarity " + q(rarity) + " is not one of the seven");
      if (!bonus.is_number() || bonus.get<double>() < 0.0 || bonus.get<double>() > 1.0)
        faults.add(file, key, "bonus of " + q(rarity) + " should be a rate in 0..1");
    }
    // The cap may be left out, but one that is given must lie in 0..0.1: 0.05 passes and 0.15 does
    // not.
    const Json* cap = json::find(section, "cap");
    if (cap && (!cap->is_number() || cap->get<double>() < 0.0 || cap->get<double>() > 0.1))
      faults.add(file, key, "cap should be a rate of 0.1 or below");
  }
  const Json* targets = json::find(json::object_ref(root, "possession_talisman_rate_bonus"), "targets");
  // The order matters: the null test comes first, so a missing list is reported and never
  // dereferenced.
  if (!targets || !targets->is_array() || targets->empty())
    faults.add(file, "possession_talisman_rate_bonus", "needs a non-empty 'targets' list: without one no gate counts");
  else
    for (const Json& t : *targets) {
      const auto& all = ProfileStore::YIZE_TARGETS;
      // The type is tested first because reading a non-string as a string throws. The message uses
      // dump(), which can print any value.
      if (!t.is_string() || std::find(all.begin(), all.end(), t.get<std::string>()) == all.end())
        faults.add(file, "possession_talisman_rate_bonus", "target " + q(t.dump()) + " is no breakthrough target");
    }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// As shipped, an awakened ability and a fate tag each lift the rate once,
// within the contract's caps.
TEST(ContentShentong, ShippedAbilityAndFateTagPriceTheRate) {
  LogCapture quiet;
  // The model's state is shared between tests, so it is reset before and after. The checks in
  // between do not leave the test on failure, so the last reset is still reached.
  NumericModel::reset_for_tests();
  GameState state;
  state.start_new_game(Json{{"name", "陆青"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}});
  // The starting point is exactly zero, so whatever is measured next comes from the tag added
  // below.
  EXPECT_EQ(state.get_shentong_breakthrough_bonus(), 0.0);
  // Added under "ming" on purpose for the checks below: the ability bonus must see it, and the
  // fate bonus must not count it again.
  state.add_tag("万剑归宗", "ming", "pink");
  const double ability = state.get_shentong_breakthrough_bonus();
  EXPECT_GT(ability, 0.0);
  // The fallback of 0.1 is the highest cap that the contract test lets through.
  EXPECT_LE(ability, json::get_real(NumericModel::get_shentong_rate_params(), "cap", 0.1));
  EXPECT_EQ(state.get_ming_breakthrough_bonus(), 0.0);  // counted once, as an ability
  state.add_tag(GameState::HARD_LIMIT_DEFYING_TAG, "ming", "purple");
  EXPECT_GT(state.get_ming_breakthrough_bonus(), 0.0);
  NumericModel::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
