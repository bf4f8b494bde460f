// The spirit roots' side files: flavour cards stand in every realm their
// line runs in and carry the tags their picker needs; the xu arcs, the
// observations and the guandao and youji families are there; every trial
// pool, combination and element the trial windows ask for has a card.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/content_check.h"
#include "core/text.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "event/spirit_root/spirit_root_lines.h"

namespace xianlu {
namespace {

using namespace content_check;

// Reads the spirit roots' event files from disk through root_file and walks their "events" arrays,
// so the tests judge the raw JSON and not the pool built from it. Cards are told apart by markers
// in their ids, by the realm that EventPool reads out of their stage, or by their trial pool
// fields. What the arcs and the dual trials need is taken from the scheduler's and the root lines'
// own tables, so a new entry there asks for cards here. Each test gathers its findings in one
// Faults list and asserts once at the end, so a single run reports them together.
Json root_file(const std::string& name) {
  return ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value;
}

// Matches the marker at any place in the id. Callers pass both dots with it, so ".arc." is found
// in "a.arc.b" but not in "a.arcane.b".
bool has_marker(const Json& e, std::string_view marker) {
  return text::contains(json::get_string(e, "id"), marker);
}

// Cards of the file in the realm that pass `keep`.
template <typename Keep>
int count_in_realm(const Json& root, int realm, Keep keep) {
  // The tests run left to right: `keep` sees only objects whose realm already matches, so it may
  // read fields without checking the type again.
  int n = 0;
  for (const Json& e : json::array_ref(root, "events"))
    if (e.is_object() && EventPool::flavor_stage_realm(json::get_string(e, "stage")) == realm && keep(e)) ++n;
  return n;
}

TEST(ContentRootLines, EveryFlavourLineHasTwoCardsInEachRealmItRunsInWithItsGate) {
  struct Line {
    const char* file;
    // Lowest realm that must have cards; the count runs from here up to 5. Cards below it are not
    // asked for, but those that exist still have their stage and gate checked.
    int first_realm;
    std::vector<std::string> gate;  // empty: the picker reads the character's tag, not the card's
  };
  const std::vector<std::string> elements = {"金灵根", "木灵根", "水灵根", "火灵根", "土灵根"};
  const Line lines[] = {
      {"events_sword_flavor.json", 1, {}},
      {"events_nameless_flavor.json", 1, {}},
      {"events_heaven_flavor.json", 1, {"锋芒初露", "双骄之上", "真传弟子", "一生之敌", "知音"}},
      {"events_mystic_flavor.json", 0, {"九玄护身"}},
      {"events_xu_flavor.json", 0, {"墟灵根"}},
      {"events_void_flavor.json", 1, {"再游初见", "供奉上宾", "观道有得"}},
  };
  Faults faults;
  // Arc and awakening cards share these files. Counting them would let a realm pass with too few
  // plain flavour cards.
  auto is_flavour = [](const Json& e) { return !has_marker(e, ".arc.") && !has_marker(e, ".awaken."); };
  for (const Line& line : lines) {
    const Json root = root_file(line.file);
    for (const Json& e : json::array_ref(root, "events")) {
      // A negative realm means the stage was not recognised. This is asked of arc and awakening
      // cards too, as it comes before the flavour filter.
      if (EventPool::flavor_stage_realm(json::get_string(e, "stage")) < 0)
        faults.add(line.file, label_of(e, 0), "stage names no realm a picker reads");
      if (line.gate.empty() || !is_flavour(e)) continue;
      const Json& req = json::array_ref(e, "requires_tags");
      // The loop below has nothing to look at in an empty list, so a card without a required tag
      // needs a fault of its own.
      if (req.empty()) faults.add(line.file, label_of(e, 0), "has no requires_tags: never drawn");
      for (const std::string& t : json::string_list(req))
        if (!listed(line.gate, t)) faults.add(line.file, label_of(e, 0), q(t) + " is not a tag of the line's gate");
    }
    // A card has one stage and so counts for one realm. The xu line, which starts at 0, therefore
    // needs at least 6 x 2 = 12 flavour cards, and a line from 1 needs 10.
    for (int realm = line.first_realm; realm <= 5; ++realm)
      if (count_in_realm(root, realm, is_flavour) < 2)
        faults.add(line.file, "realm " + std::to_string(realm), "fewer than two flavour cards");
  }
  // The single line: every element tag meets two cards in every realm from the qi.
  const Json single = root_file("events_single_flavor.json");
  for (const std::string& element : elements)
    for (int realm = 1; realm <= 5; ++realm)
      if (count_in_realm(single, realm, [&](const Json& e) {
            // The element may be one of several required tags; a card that lists two elements
            // counts for both.
            return listed(json::string_list(json::array_ref(e, "requires_tags")), element);
          }) < 2)
        faults.add("events_single_flavor.json", element + " realm " + std::to_string(realm), "fewer than two cards");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// The heavenly and void lines open on tags of the roots' stories, which the
// Dao marks read too; the game itself grants only "真传弟子", "再游初见" and
// "观道有得", so a card or a theme tree must hand out each of the others.
TEST(ContentRootLines, TheStoryTagsTheLinesAndMarksReadCanBeGained) {
  // Keyed by tag. The cards and the theme trees fill the same map, so a tag passes whichever of
  // them grants it.
  std::map<std::string, std::string> granted;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH))
    for (const Json& e : events_of(f)) collect_granted_tags(e, f.name, granted);
  collect_theme_tree_granted_tags(granted);
  Faults faults;
  for (const char* tag : {"锋芒初露", "双骄之上", "不负众望", "一生之敌", "知音", "供奉上宾"})
    if (!granted.count(tag)) faults.add("content", tag, "no card or tree hands it out");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentRootLines, TheXuArcsObservationsAndFamiliesAreThere) {
  const Json xu = root_file("events_xu_flavor.json");
  const Json heaven = root_file("events_heaven_flavor.json");
  Faults faults;
  for (const auto& [arc, realms] : EventScheduler::XU_ARC_REALMS) {
    // The closing dot keeps an arc whose name begins another arc's name from being credited with
    // that one's cards.
    const std::string marker = ".arc." + std::string(arc) + ".";
    for (int realm : realms)
      if (count_in_realm(xu, realm, [&](const Json& e) {
            return has_marker(e, marker) && json::get_string(e, "mode") == "choice";
          }) < 1)
        faults.add("events_xu_flavor.json", std::string(arc) + " realm " + std::to_string(realm),
                   "no choice card for this step");
  }
  const std::pair<const Json*, const char*> obs[] = {{&xu, "events_xu_flavor.json"},
                                                     {&heaven, "events_heaven_flavor.json"}};
  // Observations must stand in realm 0. Their ids also hold ".awaken.", so they never fill up the
  // flavour count of the first test.
  for (const auto& [root, file] : obs)
    if (count_in_realm(*root, 0, [](const Json& e) { return has_marker(e, ".awaken.obs."); }) < 2)
      faults.add(file, "observations", "fewer than two before the Dao");
  const std::pair<const char*, int> families[] = {{".guandao.", 4}, {".youji.", 2}};
  for (const auto& [marker, least] : families) {
    int n = 0;
    // A family is counted over the whole file, whatever the realm. Arc cards that carry its marker
    // are left out, since they are steps of a story.
    for (const Json& e : json::array_ref(xu, "events"))
      if (has_marker(e, marker) && !has_marker(e, ".arc.")) ++n;
    if (n < least) faults.add("events_xu_flavor.json", marker, "fewer than " + std::to_string(least) + " cards");
  }
  // The names arc's stop tag can be gained.
  bool stop_granted = false;
  for (const Json& e : json::array_ref(xu, "events"))
    for (const Json& c : json::array_ref(e, "choices"))
      for (const Json& eff : json::array_ref(c, "effects"))
        if (json::get_string(eff, "tag") == "过门不入") stop_granted = true;
  if (!stop_granted) faults.add("events_xu_flavor.json", "过门不入", "nothing grants the names arc's stop tag");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentRootLines, EveryTrialPoolCombinationAndElementHasACard) {
  Faults faults;
  const Json dual = root_file("events_dual_trial.json");
  // Counts the cards of a dual pool; an empty `combo` stands for any combination, which is how the
  // hints are counted.
  auto dual_cards = [&](std::string_view pool, std::string_view combo) {
    int n = 0;
    for (const Json& e : json::array_ref(dual, "events"))
      if (json::get_string(e, "dual_pool") == pool && (combo.empty() || json::get_string(e, "dual_combo") == combo))
        ++n;
    return n;
  };
  if (dual_cards("hint", "") < 2) faults.add("events_dual_trial.json", "hint", "fewer than two hints");
  for (const Json& line : SpiritRootLines::_dual_trial_lines(EventState{})) {
    const std::string pool = json::get_string(line, "pool");
    for (const std::string& tag : json::string_list(json::array_ref(line, "tags"))) {
      const std::string combo = EventPool::dual_tag_combo(tag);
      // This must come before the count: dual_cards takes an empty combination as "any" and would
      // let the tag pass on the other combinations' cards.
      if (combo.empty()) faults.add("events_dual_trial.json", tag, "the tag has no combination");
      else if (dual_cards(pool, combo) < 2)
        faults.add("events_dual_trial.json", pool + "/" + combo, "fewer than two trials for " + tag);
    }
  }
  const Json mutant = root_file("events_mutant_trial.json");
  // Three pools by three elements give nine pairs, and a card names one of each, so the file needs
  // at least nine cards.
  for (const char* pool : {"mut_qi", "mut_fd", "mut_gc"})
    for (const char* element : {"ice", "thunder", "wind"}) {
      int n = 0;
      for (const Json& e : json::array_ref(mutant, "events"))
        if (json::get_string(e, "mut_pool") == pool && json::get_string(e, "mut_element") == element) ++n;
      if (n < 1) faults.add("events_mutant_trial.json", std::string(pool) + "/" + element, "no trial");
    }
  const Json sword = root_file("events_sword_trial.json");
  int qi_trials = 0, fd_trials = 0;
  for (const Json& e : json::array_ref(sword, "events")) {
    const std::string pool = json::get_string(e, "sword_pool");
    if (pool == "sword_fd") ++fd_trials;
    // Foundation trials are only counted; the checks of the answers below are for the qi trials
    // alone.
    if (pool != "sword_qi") continue;
    ++qi_trials;
    // Every qi trial makes a sword cultivator, and one answer asks the sword heart's question.
    bool all_sword = true, asks = false;
    // `all_sword` falls at the first answer without the tag, while `asks` needs just one answer in
    // the card. A card with no answers keeps `all_sword` true but is still reported, because
    // `asks` stays false.
    for (const Json& c : json::array_ref(e, "choices")) {
      bool sword_tag = false;
      for (const Json& eff : json::array_ref(c, "effects")) {
        sword_tag = sword_tag || json::get_string(eff, "tag") == "剑修";
        asks = asks || json::get_string(eff, "tag") == "叩问剑心";
      }
      all_sword = all_sword && sword_tag;
    }
    if (!all_sword) faults.add("events_sword_trial.json", label_of(e, 0), "an answer does not grant 剑修");
    if (!asks) faults.add("events_sword_trial.json", label_of(e, 0), "no answer grants 叩问剑心");
  }
  if (qi_trials < 2 || fd_trials < 2) faults.add("events_sword_trial.json", "-", "fewer than two trials per pool");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
