// The theme-tree files as shipped: each tree can be met (an id, a realm, gates
// some character can hold), holds the stages and finale groups its policy can
// reach, and its cards keep the standard of the realm pools.

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "content/content_check.h"
#include "content/near_duplicates.h"
#include "content/option_checks.h"
#include "data/talent_definitions.h"
#include "event/tree/theme_tree_runtime.h"
#include "character/character_generator.h"

namespace xianlu {
namespace {

using namespace content_check;

// These names serve twice: as the allowed values of a card's tree_stage, and as the keys under
// which the loader test counts the sorted cards. A stage left out here makes its cards fail both
// checks.
constexpr std::array<std::string_view, 5> TREE_STAGES = {"offer", "support", "trial", "finale", "cooled"};
// Both a tree's starting realm and a finale's tree_realm_ascend must be one of these.
constexpr std::array<std::string_view, 5> TREE_REALMS = {"qi", "foundation", "golden_core", "nascent_soul",
                                                         "spirit_transformation"};
// Keys only the trees read; the realm-pool shape check does not know them.
constexpr std::array<std::string_view, 12> TREE_ONLY_KEYS = {
    "finale_group",   "finale_weight",     "fortune_lean",     "finale_retry",        "tree_axis",
    "fail_breaks_chain", "fail_finale_group", "refuse_finale_group", "closure_for", "closure_midway",
    "origin",         "forbid_tags"};

// Owns the parsed JSON of one file. tree() and events() hand out references, not copies, so a
// TreeFile has to outlive whatever is taken from it.
struct TreeFile {
  std::string name;
  Json root;
  const Json& tree() const { return json::object_ref(root, "tree"); }
  const Json& events() const { return json::array_ref(root, "events"); }
};

// Finds the trees by scanning the directory for theme_tree_*.json instead of asking the runtime
// for its list, so a file that the runtime does not name still turns up here and can be reported.
// A directory that cannot be opened gives an empty list, not an exception.
std::vector<TreeFile> load_tree_files() {
  std::vector<TreeFile> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (!text::starts_with(name, "theme_tree_") || !text::ends_with(name, ".json")) continue;
    files.push_back({name, ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value});
  }
  // Directory iteration has no fixed order; sorting by name keeps the fault report the same from
  // one machine to the next.
  std::sort(files.begin(), files.end(), [](const TreeFile& a, const TreeFile& b) { return a.name < b.name; });
  return files;
}

// The pointers lead into f's own JSON, so they hold only while the loaded file list stays alive
// and unchanged.
std::vector<const Json*> stage_cards(const TreeFile& f, std::string_view stage) {
  std::vector<const Json*> out;
  for (const Json& e : f.events())
    if (e.is_object() && json::get_string(e, "tree_stage") == stage) out.push_back(&e);
  return out;
}

// The draws the runtime waits for when the config leaves them out.
std::int64_t trial_draws_of(const Json& tree) {
  // A configured trial_draws wins over this fallback. A war tree without one counts 3 draws and so
  // needs 5 trial cards below; any other policy counts 2 and needs 4.
  const std::int64_t fallback = json::get_string(tree, "trial_policy") == "war" ? 3 : 2;
  return json::get_int(tree, "trial_draws", fallback);
}

// The finale groups the tree's policy and rule can name.
std::set<std::string> reachable_groups(const Json& tree, const std::vector<const Json*>& trials) {
  // Stays empty for a tree whose policy is neither war nor graded and whose rule mode is not
  // choice. The caller then asks for no particular group, only that some finale exists.
  std::set<std::string> groups;
  const std::string policy = json::get_string(tree, "trial_policy", "fail");
  if (policy == "war") {
    // War always contributes these three groups, and each trial card may add its own through its
    // fail or refuse key.
    groups.insert({"evade", "cost", "triumph"});
    for (const Json* t : trials)
      for (const char* key : {"fail_finale_group", "refuse_finale_group"})
        if (!json::get_string(*t, key).empty()) groups.insert(json::get_string(*t, key));
  }
  const Json& rule = json::object_ref(tree, "finale_group_rule");
  auto add_tiers = [&](const Json& tiers) {
    for (const Json& tier : tiers)
      if (tier.is_object() && !json::get_string(tier, "group").empty()) groups.insert(json::get_string(tier, "group"));
  };
  // The choice mode is tested before the policy, so a graded tree in choice mode draws its groups
  // from the tier list of each pick and from default_group, and its top-level tiers are not read.
  if (json::get_string(rule, "mode", "trial_passed") == "choice") {
    for (const auto& [pick, tiers] : json::object_ref(rule, "picks").items()) add_tiers(tiers);
    if (!json::get_string(rule, "default_group").empty()) groups.insert(json::get_string(rule, "default_group"));
  } else if (policy == "graded") {
    add_tiers(json::array_ref(rule, "tiers"));
  }
  return groups;
}

// With accept true, looks for an option whose tree_outcome is "accept"; with accept false, for one
// whose outcome is anything else, a missing one included. A card without options fails both ways.
bool has_outcome(const Json& card, bool accept) {
  for (const Json& c : json::array_ref(card, "choices"))
    if ((json::get_string(c, "tree_outcome") == "accept") == accept) return true;
  return false;
}

// Every shipped event id, realm and side files and trees alike.
std::multiset<std::string> all_event_ids(const std::vector<TreeFile>& trees) {
  // A multiset, because the count of an id is what reveals a clash: a count of 2 means that two
  // cards share it, be they in one tree, in two trees or in a tree and a realm file.
  std::multiset<std::string> ids;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) ids.insert(json::get_string(e, "id"));
  for (const TreeFile& f : trees)
    for (const Json& e : f.events()) ids.insert(json::get_string(e, "id"));
  return ids;
}

// Works in two passes: the ids of all files are gathered first, since the uniqueness and
// reward_chain checks look beyond the tree at hand, and then each tree is checked alone. Faults
// pile up and are reported together at the end.
TEST(ContentThemeTrees, EachTreeHoldsTheStagesAndFinalesItsPolicyReaches) {
  const std::vector<TreeFile> files = load_tree_files();
  const std::multiset<std::string> ids = all_event_ids(files);
  std::set<std::string> qi_ids;
  // Only cards in files of the realm kind with stage "qi" count, so a reward_chain that names a
  // side-file card is still a fault.
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f))
      if (f.kind == FileKind::realm && json::get_string(e, "stage") == "qi") qi_ids.insert(json::get_string(e, "id"));
  std::set<std::string> tree_ids;
  Faults faults;
  for (const TreeFile& f : files) {
    const Json& tree = f.tree();
    const std::string id = json::get_string(tree, "id");
    // The later checks build on the id, such as the prefix each card id must carry, so a tree
    // without one is reported once and skipped.
    if (!f.root.is_object() || id.empty()) {
      faults.add(f.name, "tree", "has no tree id, so it never plays");
      continue;
    }
    if (!tree_ids.insert(id).second) faults.add(f.name, id, "tree id used by another file");
    if (!in(TREE_REALMS, json::get_string(tree, "realm")))
      faults.add(f.name, id, "realm " + q(json::get_string(tree, "realm")) + " is no realm a tree starts in");
    for (const Json& e : f.events()) {
      const std::string eid = json::get_string(e, "id");
      if (!in(TREE_STAGES, json::get_string(e, "tree_stage"))) faults.add(f.name, eid, "has no known tree_stage");
      // The closing dot matters: for a tree "a", the card id "event:v19.tree.ab.x" is refused,
      // though it would pass as a prefix match without the dot.
      if (!text::starts_with(eid, "event:v19.tree." + id + ".")) faults.add(f.name, eid, "id is not under its tree");
      if (ids.count(eid) > 1) faults.add(f.name, eid, "id is used twice");
    }
    const auto offers = stage_cards(f, "offer");
    const auto supports = stage_cards(f, "support");
    const auto trials = stage_cards(f, "trial");
    const auto finales = stage_cards(f, "finale");
    const auto closures = stage_cards(f, "cooled");
    if (offers.empty() || offers.size() > 2) faults.add(f.name, id, "needs one or two offers");
    const std::int64_t support_draws = json::get_int(tree, "support_draws", 3);
    // The count must match exactly, so a surplus card is a fault as much as a missing one. With
    // the default of 3 draws, the tree needs 5 cards, which leaves two undrawn.
    if (std::int64_t(supports.size()) != support_draws + 2)
      faults.add(f.name, id, "needs " + std::to_string(support_draws + 2) + " support cards");
    if (std::int64_t(trials.size()) != trial_draws_of(tree) + 2)
      faults.add(f.name, id, "needs " + std::to_string(trial_draws_of(tree) + 2) + " trial cards");
    if (closures.size() != 2) faults.add(f.name, id, "needs two closure cards");
    // Finales and closures are left out of this list: they need not offer both outcomes.
    for (const auto* list : {&offers, &supports, &trials})
      for (const Json* c : *list)
        if (!has_outcome(*c, true) || !has_outcome(*c, false))
          faults.add(f.name, json::get_string(*c, "id"), "needs an option that takes the arc and one that does not");
    for (const std::string& group : reachable_groups(tree, trials)) {
      // A finale with no finale_group serves every group, so a single such card satisfies the
      // whole loop. Choice finales are not counted here and have their own check below.
      const bool met = std::any_of(finales.begin(), finales.end(), [&](const Json* c) {
        const std::string g = json::get_string(*c, "finale_group");
        return json::get_string(*c, "finale_mode") != "choice" && (g.empty() || g == group);
      });
      if (!met) faults.add(f.name, id, "no finale for the group " + q(group));
    }
    if (finales.empty()) faults.add(f.name, id, "has no finale");
    // The tree's finale_mode asks for at least one finale in the same mode that also has options,
    // because an empty choices list leaves nothing to choose.
    if (json::get_string(tree, "finale_mode") == "choice" &&
        std::none_of(finales.begin(), finales.end(), [](const Json* c) {
          return json::get_string(*c, "finale_mode") == "choice" && !json::array_ref(*c, "choices").empty();
        }))
      faults.add(f.name, id, "a choice-finale tree needs a choice finale");
    for (const Json* c : finales) {
      const std::string ascend = json::get_string(*c, "tree_realm_ascend");
      if (!ascend.empty() && !in(TREE_REALMS, ascend))
        faults.add(f.name, json::get_string(*c, "id"), "ascends to an unknown realm " + q(ascend));
      // The settlement arms it in the qi realm's chain slot.
      const std::string chain = json::get_string(*c, "reward_chain");
      if (!chain.empty() && !qi_ids.count(chain))
        faults.add(f.name, json::get_string(*c, "id"), "reward_chain " + q(chain) + " is no shipped qi card");
    }
    // One flagged card is enough, and it may stand in any stage.
    if (json::get_bool(tree, "demon_path") &&
        std::none_of(f.events().begin(), f.events().end(),
                     [](const Json& e) { return json::get_bool(e, "tribulation_review"); }))
      faults.add(f.name, id, "a demon-path tree reviews the tribulation on some card");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// The runtime's own list names every shipped tree file, and its loader sorts
// every card of each into a stage.
TEST(ContentThemeTrees, TheRuntimeLoadsEveryCardOfEveryFile) {
  Faults faults;
  for (const TreeFile& f : load_tree_files()) {
    const std::string path = std::string(EVENT_DIR) + "/" + f.name;
    if (!in(ThemeTreeRuntime::TREE_FILES, path)) faults.add(f.name, "tree", "is not among the runtime's tree files");
    const ThemeTreeDef def = ThemeTreeRuntime::parse_tree_file(f.root);
    // Compares the cards held in the known stages with the cards in the file: 20 in the file and
    // 19 sorted is reported as 1 dropped.
    std::size_t sorted = 0;
    for (std::string_view stage : TREE_STAGES) sorted += json::array_ref(def.stages, stage).size();
    if (sorted != f.events().size())
      faults.add(f.name, json::get_string(f.tree(), "id"),
                 std::to_string(f.events().size() - sorted) + " card(s) the loader drops");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentThemeTrees, CardsKeepTheStandardOfTheRealmPools) {
  Faults faults;
  for (const TreeFile& f : load_tree_files()) {
    for (const Json& e : f.events()) {
      const std::string id = json::get_string(e, "id");
      // The tree-only keys are erased from a copy, so that the checks after check_event_shape
      // still see the card with all its keys.
      Json shape = e;
      for (std::string_view k : TREE_ONLY_KEYS) shape.erase(std::string(k));
      check_event_shape(shape, f.name, id, faults);
      check_effects(e, f.name, id, faults);
      check_placeholders(e, f.name, id, faults);
      for (const Dominated& d : dominated_options(e))
        faults.add(f.name, id, option_label(e, d.option) + " is beaten on every stat by " + option_label(e, d.by));
      for (const BrokenPromise& p : broken_object_promises(e))
        faults.add(f.name, id, p.where + " hands over " + q(p.phrase) + " but no possession_gain grants it");
      // These numbers run one above the index that option_label takes, hence the minus one; the
      // indexes in Dominated are passed on as they are.
      for (const std::size_t i : options_failing_without_text(e))
        faults.add(f.name, id, option_label(e, i - 1) + " can fail but has no fail_result_text");
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// A tree or card gate some character can meet; a granted tag the player can read about.
TEST(ContentThemeTrees, GateTagsHaveGrantersAndGrantedTagsAreDescribed) {
  const std::vector<TreeFile> files = load_tree_files();
  std::map<std::string, std::string> granted;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) collect_granted_tags(e, f.name, granted);
  // Kept apart from granted because the rarity and description checks at the end cover only what
  // tree cards grant.
  std::map<std::string, std::string> tree_granted;
  for (const TreeFile& f : files)
    for (const Json& e : f.events()) collect_granted_tags(e, f.name, tree_granted);
  // The grants of all trees are merged before any gate is checked, so a tree may wait for a tag
  // that a later file grants. insert keeps the source already recorded for a tag.
  granted.insert(tree_granted.begin(), tree_granted.end());
  // Tags of identity and root come from the character's own definitions, so they are added by
  // hand; without them, gates on them would be reported as unmet.
  for (const std::string& t : CharacterGenerator::get_known_identity_tags()) granted.emplace(t, "identity");
  for (std::string_view kind : {"single", "mutant", "dual"})
    for (const std::string& t : TalentDefinitions::ROOT_ELEMENT_TAGS(kind)) granted.emplace(t, "root");
  granted.emplace("散修", "engine");

  const Json rarity = ContentDir::read_json("assets/data/v19/tag_rarity_map.json").value;
  const Json descriptions = ContentDir::read_json("assets/data/v19/tag_descriptions.json").value;
  Faults faults;
  // Each listed tag needs a granter, under any_tags too: if one of two alternatives is granted,
  // the other is still a fault.
  auto gates = [&](const Json& owner, const std::string& file, const std::string& id) {
    for (const char* key : {"any_tags", "requires_tags"})
      for (const std::string& t : json::string_list(json::array_ref(owner, key)))
        if (!granted.count(t)) faults.add(file, id, "gate tag " + q(t) + " is granted nowhere");
  };
  for (const TreeFile& f : files) {
    gates(f.tree(), f.name, json::get_string(f.tree(), "id"));
    for (const Json& e : f.events()) gates(e, f.name, json::get_string(e, "id"));
  }
  for (const auto& [tag, source] : tree_granted) {
    if (!json::find(rarity, tag)) faults.add(source, tag, "missing from tag_rarity_map.json");
    if (!json::find(descriptions, tag)) faults.add(source, tag, "missing from tag_descriptions.json");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// No tree card tells the story of another tree card or of a realm-pool card.
TEST(ContentThemeTrees, NoCardReadsLikeAnother) {
  // Holds pointers into files and realm, which is why both stay as named locals until the
  // comparison is done.
  std::vector<const Json*> cards;
  const std::vector<TreeFile> files = load_tree_files();
  for (const TreeFile& f : files)
    for (const Json& e : f.events()) cards.push_back(&e);
  // Must be taken before the realm cards are appended: the entries below this index are the tree
  // cards, and tree_ids is built from exactly those.
  const std::size_t tree_count = cards.size();
  const std::vector<EventFile> realm = load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH);
  for (const EventFile& f : realm)
    if (f.kind != FileKind::side)
      for (const Json& e : events_of(f)) cards.push_back(&e);
  // A near-duplicate pair names its cards by id, so ids are needed to tell whether a tree card
  // takes part.
  std::set<std::string> tree_ids;
  for (std::size_t i = 0; i < tree_count; ++i) tree_ids.insert(json::get_string(*cards[i], "id"));
  Faults faults;
  for (const NearDuplicate& d : near_duplicates(cards)) {
    if (!tree_ids.count(d.first) && !tree_ids.count(d.second)) continue;  // the realm check reports those
    std::ostringstream share;
    share << std::fixed << std::setprecision(2) << d.overlap;
    // Either card of the pair may be the tree card, so the id reported first can belong to a realm
    // pool.
    faults.add("tree", d.first,
               std::string(d.options ? "options repeat those of " : "reads like ") + d.second + " (" + share.str() + ")");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
