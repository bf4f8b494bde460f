// The shipped breakthrough content: the five gates' card texts, their reveal,
// setback and ripple lines, and every assist chain as cards of its realm.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content_check.h"
#include "core/content.h"
#include "event/breakthrough/breakthrough_aftermath.h"
#include "event/breakthrough/breakthrough_event.h"
#include "event/event_pool.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using content_check::Faults;

// The gate ids double as keys into every content file read below, so one spelled differently here
// shows up as missing content.
const std::vector<std::string> TARGETS = {"qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation"};

// An unreadable file, or one whose root is not an object, becomes an empty object, so the tests
// report missing entries instead of crashing. The root is returned by value: callers copy the part
// they need, because a reference into the temporary could dangle once the statement ends.
Json read_root(const char* path) {
  JsonRead r = ContentDir::read_json(path);
  return r.ok() && r.value.is_object() ? r.value : Json::object();
}

bool text_at(const Json& rec, std::string_view key) { return !json::get_string(rec, key).empty(); }

TEST(ContentBreakthrough, EveryGateHoldsEveryKeyOfItsCard) {
  const Json targets = json::object_ref(read_root(BreakthroughEvent::CONTENT_PATH), "targets");
  // Faults are gathered over all gates and asserted once at the end, so a single run lists
  // everything there is to mend.
  Faults faults;
  std::vector<std::string> postures;
  for (const Json& p : NumericModel::get_breakthrough_options()) postures.push_back(json::get_string(p, "id"));
  // Stops the test here, because with no postures a gate without any choices would compare equal
  // further down and pass.
  ASSERT_FALSE(postures.empty());
  // The loop below looks up only the gates of TARGETS; comparing the sizes is what catches an
  // extra gate in the file.
  EXPECT_EQ(targets.size(), TARGETS.size());
  for (const std::string& t : TARGETS) {
    const Json& rec = json::object_ref(targets, t);
    const char* file = "breakthrough.json";
    if (rec.empty()) {
      faults.add(file, t, "missing gate");
      continue;
    }
    for (const char* key : {"id", "title", "text", "variant_footnote", "pity_hint", "confirm_text", "roll_text"})
      if (!text_at(rec, key)) faults.add(file, t, std::string("no text under '") + key + "'");
    if (json::get_string(rec, "variant_footnote").find("{n}") == std::string::npos)
      faults.add(file, t, "the footnote names no attempt '{n}'");
    const Json& variants = json::array_ref(rec, "text_variants");
    if (variants.size() != 4) faults.add(file, t, "needs four text variants");
    for (const Json& v : variants)
      if (!v.is_string() || v.get<std::string>().empty()) faults.add(file, t, "an empty text variant");
    // The ids are kept in file order and compared as whole vectors, so a missing, doubled or
    // swapped choice all count. Postures a, b, c against choices a, c, b is a fault even though
    // the sets agree.
    std::vector<std::string> ids;
    for (const Json& c : json::array_ref(rec, "choices")) {
      ids.push_back(json::get_string(c, "id"));
      if (!text_at(c, "result_success") || !text_at(c, "result_failure"))
        faults.add(file, t, "posture " + json::get_string(c, "id") + " lacks a result text");
    }
    if (ids != postures) faults.add(file, t, "choices do not follow the postures");
    const Json& delay = json::object_ref(rec, "delay_choice");
    if (json::get_string(delay, "label") != BreakthroughEvent::DEFAULT_DELAY_LABEL || !text_at(delay, "result_text"))
      faults.add(file, t, "the delay keeps its fixed label and needs a result text");
    const Json& burn = json::object_ref(rec, "burn_choice");
    for (const char* key : {"label", "result_success", "result_failure"})
      if (!text_at(burn, key)) faults.add(file, t, std::string("burn choice lacks '") + key + "'");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentBreakthrough, RevealsCoverEveryTierAndSetbacksBothStages) {
  const Json reveals = json::object_ref(read_root(BreakthroughReveals::CONTENT_PATH), "targets");
  const Json setbacks = json::object_ref(read_root(BreakthroughSetbacks::CONTENT_PATH), "targets");
  const Json ripples = json::object_ref(read_root(BreakthroughRippleEvent::CONTENT_PATH), "groups");
  Faults faults;
  std::set<std::string> ripple_ids;
  for (const std::string& t : TARGETS) {
    // The tiers a gate must have lines for: two common to all gates, one more for qi, and those of
    // the numeric model. Being a set, it merges a tier named by more than one source.
    std::set<std::string> tiers = {"default", "demon"};
    if (t == "qi") tiers.insert("initiation");
    for (const Json& row : NumericModel::get_quality_tiers_for(t)) tiers.insert(json::get_string(row, "id"));
    // A gate with tiers falls back to its built-in one below them all.
    if (NumericModel::has_quality_tier(t)) tiers.insert(json::get_string(NumericModel::get_quality_tier(-1.0, t), "id"));
    // A row without an id would leave an empty name here, and a reveal group would then be
    // demanded under an empty key.
    tiers.erase("");
    const Json& groups = json::object_ref(json::object_ref(reveals, t), "tiers");
    for (const std::string& tier : tiers) {
      const Json& g = json::object_ref(groups, tier);
      // An absent group reads as zero lines, so a missing tier and a tier with too few lines meet
      // the same fault.
      const std::size_t n = json::array_ref(g, "lines").size();
      if (n < 3 || n > 5) faults.add("breakthrough_reveals.json", t + "/" + tier, "needs 3 to 5 lines");
      if (!text_at(g, "history_line")) faults.add("breakthrough_reveals.json", t + "/" + tier, "no history line");
    }
    const Json& stages = json::object_ref(json::object_ref(setbacks, t), "stages");
    for (const char* stage : {"first", "repeat"})
      if (json::array_ref(json::object_ref(stages, stage), "lines").size() != 4)
        faults.add("breakthrough_setbacks.json", t + "/" + stage, "needs 4 lines");
    const Json& group = json::array_ref(ripples, t);
    if (group.size() < 3 || group.size() > 5) faults.add("breakthrough_ripples.json", t, "needs 3 to 5 ripples");
    // The id set is shared by all gates, so a repeat across two gates is caught as well. It must
    // be complete before the branch check after this loop, since a branch may name a ripple of any
    // group.
    for (const Json& r : group)
      if (!ripple_ids.insert(json::get_string(r, "id")).second)
        faults.add("breakthrough_ripples.json", json::get_string(r, "id"), "id repeated or empty");
    // The budget a success spends: without one the group is never drawn; one
    // past the cards it may draw lapses unseen.
    const std::int64_t budget = NumericModel::get_breakthrough_ripple_count(t);
    // Ripples marked queue_only do not count towards what the budget can draw. With four ripples
    // of which one is queue_only, three are drawable: a budget of 3 passes, 4 is too much, and 0
    // is a fault. A budget of 0 passes only when nothing is drawable.
    const auto drawable = std::count_if(group.begin(), group.end(), [](const Json& r) { return !json::get_bool(r, "queue_only"); });
    if (budget <= 0 && drawable > 0) faults.add("numeric_contract.json", t, "no ripple budget: its ripples never show");
    if (budget > drawable)
      faults.add("numeric_contract.json", t, "ripple budget " + std::to_string(budget) + " is more than its " +
                                                  std::to_string(drawable) + " drawable ripples");
  }
  // A choice ripple's branches queue ripples that exist.
  for (const auto& [group_id, group] : ripples.items())
    for (const Json& r : group)
      for (const Json& c : json::array_ref(r, "choices"))
        for (const Json& next : json::array_ref(c, "branch_next"))
          if (!ripple_ids.count(json::loose_text(next)))
            faults.add("breakthrough_ripples.json", json::get_string(r, "id"), "branch_next names no ripple");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// Ties an assist file to the realm whose pool must hold its cards and to the prefix of their
// lanes. The realm is the one before the gate: the foundation assists are looked up among the "qi"
// cards.
struct Family {
  const char* assists_path;
  const char* realm_segment;
  const char* lane_prefix;
};

TEST(ContentBreakthrough, EveryAssistChainIsCardsOfItsLaneLinkedToTheNext) {
  EventPool::reset_for_tests();
  EventPool pools;
  pools.initialize();
  const Family families[] = {{NumericModel::FOUNDATION_ASSISTS_PATH, "qi", "found"},
                             {NumericModel::GOLDEN_CORE_ASSISTS_PATH, "fd", "core"},
                             {NumericModel::NASCENT_SOUL_ASSISTS_PATH, "gc", "nascent"},
                             {NumericModel::SPIRIT_ASSISTS_PATH, "ys", "spirit"}};
  Faults faults;
  std::size_t ids = 0;
  for (const Family& f : families) {
    // Picks the pool by realm segment. The last branch takes whatever is not qi, fd or gc, so a
    // new family needs its own case here.
    auto find = [&](const std::string& id) {
      const std::string seg = f.realm_segment;
      return seg == "qi" ? pools.find_qi_event_by_id(id)
             : seg == "fd" ? pools.find_fd_event_by_id(id)
             : seg == "gc" ? pools.find_gc_event_by_id(id)
                           : pools.find_ys_event_by_id(id);
    };
    const Json root = read_root(f.assists_path);
    for (const Json& category : json::array_ref(root, "categories")) {
      for (const Json& variant : json::array_ref(category, "variants")) {
        const std::vector<std::string> chain = json::string_list(json::array_ref(variant, "chain"));
        const std::string name = json::get_string(variant, "name");
        for (std::size_t i = 0; i < chain.size(); ++i) {
          // Counted before the lookup, so an id without a card still adds to the total checked at
          // the end.
          ++ids;
          const std::string& id = chain[i];
          const Json event = find(id);
          if (event.empty()) {
            faults.add(f.assists_path, id, "no card of its realm holds this id");
            continue;
          }
          // The last position is tested before the first. A chain of three in the "found" family
          // needs lanes found_open, found_mid and found_assist; a chain of one needs only
          // found_assist.
          const bool last = i + 1 == chain.size();
          const std::string lane =
              std::string(f.lane_prefix) + (last ? "_assist" : i == 0 ? "_open" : "_mid");
          if (json::get_string(event, "lane") != lane) faults.add(f.assists_path, id, "not of lane " + lane);
          if (last) {
            if (json::get_string(event, "mode") != "silent") faults.add(f.assists_path, id, "a final is a silent card");
            continue;
          }
          const Json& options = json::array_ref(event, "choices");
          // Points into this step's event, which lives until the end of the iteration. If several
          // options lead to the next id, the last one is the one examined for the grant.
          const Json* passing = nullptr;
          for (const Json& o : options)
            if (json::get_string(o, "chain_next") == chain[i + 1]) passing = &o;
          if (!passing) {
            faults.add(f.assists_path, id, "no option leads to " + chain[i + 1]);
            continue;
          }
          // A tag_add without a category counts as "suo", so the shorter form in the content is
          // accepted as a grant.
          const bool grants = std::any_of(
              json::array_ref(*passing, "effects").begin(), json::array_ref(*passing, "effects").end(),
              [&](const Json& e) {
                return json::get_string(e, "type") == "tag_add" && json::get_string(e, "tag") == name &&
                       json::get_string(e, "category", "suo") == "suo";
              });
          // The comparison catches both errors: a tag granted too early and one not granted when
          // due. In a chain of three, i = 1 satisfies i + 2 == 3 and must grant the name, while i
          // = 0 must not.
          if ((i + 2 == chain.size()) != grants)
            faults.add(f.assists_path, id, "only the step completing the chain grants '" + name + "'");
        }
      }
    }
  }
  // Guards against an empty pass: a file that failed to load would give no categories and so no
  // faults. Adding or removing a chain step in the content means changing this number too.
  EXPECT_EQ(ids, 64u);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentBreakthrough, EveryChainLinkOfTheRealmFilesResolves) {
  EventPool::reset_for_tests();
  EventPool pools;
  pools.initialize();
  Faults faults;
  const std::vector<content_check::EventFile> files =
      content_check::load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH);
  // All ids are collected before any link is followed, because a card may lead to one in a file
  // loaded later.
  std::set<std::string> known;
  for (const auto& f : files)
    for (const Json& e : content_check::events_of(f)) known.insert(json::get_string(e, "id"));
  for (const auto& f : files) {
    for (const Json& e : content_check::events_of(f)) {
      for (const Json& o : json::array_ref(e, "choices")) {
        const Json* next = json::find(o, "chain_next");
        if (!next) continue;
        // A link is either one id or an array of branches that each carry an id; both are
        // flattened so that every branch has to resolve.
        std::vector<std::string> targets;
        if (next->is_string()) targets.push_back(next->get<std::string>());
        if (next->is_array())
          for (const Json& b : *next) targets.push_back(json::get_string(b, "id"));
        for (const std::string& t : targets)
          if (!known.count(t)) faults.add(f.name, json::get_string(e, "id"), "chain_next names no card: " + t);
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
