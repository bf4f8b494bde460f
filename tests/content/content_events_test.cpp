// The shipped event files, read and routed by the real loaders: every fault
// names its file and event, and one test prints how full each pool is.

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>

#include "content/content_check.h"
#include "content/near_duplicates.h"
#include "content/option_checks.h"
#include "core/log.h"
#include "event/event_pool.h"
#include "services/content_loader.h"

namespace xianlu {
namespace {

using namespace content_check;

// Loads the event files once per suite and lets each test walk them through each_event, which
// hands over file, record and label so that a fault can name its place. ContentEvents judges the
// records as written; ContentRouting adds an initialized EventPool and checks what becomes of them
// there. Tests collect faults and assert at the end. The shared files must stay unchanged during a
// suite, because some tests keep pointers into them.
class ContentEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files() = load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH);
  }
  // A static inside the function gives one list for the whole program, which SetUpTestSuite fills
  // anew for each suite.
  static std::vector<EventFile>& files() {
    static std::vector<EventFile> f;
    return f;
  }
  // Runs `fn(file, event, label)` over every event record of every file.
  template <typename Fn>
  static void each_event(Fn fn) {
    for (const EventFile& f : files()) {
      const Json& events = events_of(f);
      // Non-objects are skipped, yet i still counts them, so the label is made with the record's
      // true position in the file.
      for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].is_object()) fn(f, events[i], label_of(events[i], i));
    }
  }
};

TEST_F(ContentEvents, EveryFileParsesAndHoldsAnEventArray) {
  Faults faults;
  // Starts from the expected paths and not from what was loaded, so that a file absent from
  // files() is noticed.
  std::vector<std::string> wanted = EventPool::realm_files();
  wanted.push_back(EventPool::TALENT_EVENTS_PATH);
  for (const std::string& path : wanted) {
    const bool found = std::any_of(files().begin(), files().end(), [&](const EventFile& f) { return f.path == path; });
    if (!found) faults.add(path, "-", "is missing: the game logs it and runs without");
  }
  for (const EventFile& f : files()) {
    if (f.status != ReadStatus::ok) {
      // The checks go from the outside in, and each stops at the first that fails, since the next
      // one would have nothing sound to look at.
      faults.add(f.name, "-", std::string("does not parse (") + read_status_name(f.status) + ")");
      continue;
    }
    if (!f.root.is_object()) {
      faults.add(f.name, "-", "root is not an object: no event loads");
      continue;
    }
    const Json* events = json::find(f.root, "events");
    if (!events || !events->is_array()) {
      faults.add(f.name, "-", "has no \"events\" array: no event loads");
      continue;
    }
    for (const auto& [key, v] : f.root.items())
      if (key != "events") faults.add(f.name, "-", "top-level key " + q(key) + " is ignored by the loader");
    // Reported counting from one: the record at index 0 is called "event #1".
    for (std::size_t i = 0; i < events->size(); ++i)
      if (!(*events)[i].is_object()) faults.add(f.name, "event #" + std::to_string(i + 1), "is not an object: skipped");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentEvents, IdsAreUniqueAndFollowTheScheme) {
  Faults faults;
  std::map<std::string, std::string> first_file;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    check_id(event, f.kind, f.name, label, faults);
    const std::string id = json::get_string(event, "id");
    // Records without an id leave here; otherwise the second of them would count as a repeat of
    // the first.
    if (id.empty()) return;
    // emplace leaves an existing entry alone, so the message names the file where the id was first
    // met, even for a third copy.
    auto [it, fresh] = first_file.emplace(id, f.name);
    if (!fresh) faults.add(f.name, id, "id repeats (first in " + it->second + ")");
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentEvents, EventsAndOptionsHaveTheirShape) {
  Faults faults;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    check_event_shape(event, f.name, label, faults);
    // Side files are exempt from the stage rule; records of the other kinds must name one of
    // life_stages().
    if (f.kind != FileKind::side) {
      const std::string stage = json::get_string(event, "stage");
      if (!in(life_stages(), stage)) faults.add(f.name, label, "stage " + q(stage) + " is no life stage: never offered");
    }
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentEvents, EffectsUseKnownTypesStatsRaritiesAndContentTypes) {
  Faults faults;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    check_effects(event, f.name, label, faults);
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentEvents, PlaceholdersAreKnownAndFilledWhereTheyStand) {
  Faults faults;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    check_placeholders(event, f.name, label, faults);
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// Every option must be worth picking: none is matched or beaten on every stat
// by a sibling in the same roll while doing nothing else.
TEST_F(ContentEvents, NoOptionIsDominatedByASibling) {
  Faults faults;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    for (const Dominated& d : dominated_options(event)) {
      std::string stats;
      // Puts a comma before every name but the first, so two stats read as "a, b".
      for (const std::string& s : d.worse_on) stats += (stats.empty() ? "" : ", ") + s;
      faults.add(f.name, label,
                 option_label(event, d.option) + " is no better than " + option_label(event, d.by) +
                     " on any stat and worse on " + stats);
    }
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// An option that can fail tells its own failure.
TEST_F(ContentEvents, OptionsThatCanFailHaveTheirOwnFailureText) {
  Faults faults;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    // The numbers returned count from one and are lowered for option_label: 1 becomes index 0. A 0
    // must not arrive here, as std::size_t would wrap around.
    for (const std::size_t i : options_failing_without_text(event))
      faults.add(f.name, label, option_label(event, i - 1) + " can fail but has no fail_result_text");
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// A result line that hands over an object must come with the possession.
TEST_F(ContentEvents, ObjectsHandedOverAreGranted) {
  Faults faults;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    for (const BrokenPromise& p : broken_object_promises(event))
      faults.add(f.name, label, p.where + " hands over " + q(p.phrase) + " but no possession_gain grants it");
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// No two realm or talent events tell one story twice, or offer one choice
// list twice in other words.
TEST_F(ContentEvents, NoTwoEventsAreNearDuplicates) {
  std::vector<const Json*> events;
  // near_duplicates gives back labels only, so this map leads from a label to its file for the
  // message.
  std::map<std::string, std::string, std::less<>> file_of;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    // Side files are left out of the comparison altogether, also against realm and talent events.
    if (f.kind == FileKind::side) return;
    events.push_back(&event);
    file_of.emplace(label, f.name);
  });
  Faults faults;
  for (const NearDuplicate& d : near_duplicates(events)) {
    std::ostringstream share;
    share << std::fixed << std::setprecision(2) << d.overlap;
    // The options flag tells the two findings apart: a shared list of choices or a story that
    // reads alike. The overlap is printed with two decimals.
    faults.add(file_of[d.first], d.first,
               std::string(d.options ? "options repeat those of " : "reads like ") + d.second + " (" +
                   file_of[d.second] + "), trigram overlap " + share.str());
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// A gain without a name draws a generated item of its type and rarity; with
// none to draw, the player gets nothing.
TEST_F(ContentEvents, UnnamedGainsFindGeneratedItems) {
  // Declared before the loader so that it is already in place when the loader is built and during
  // the lookups.
  LogCapture quiet;
  ContentLoader loader;
  Faults faults;
  each_event([&](const EventFile& f, const Json& event, const std::string& label) {
    auto check = [&](const Json& list, const std::string& where) {
      for (const Json& e : list) {
        if (!e.is_object() || json::get_string(e, "type") != "possession_gain") continue;
        const std::string type = json::get_string(e, "content_type");
        // Only unnamed gains with a content type are looked up. Named gains, those without a type
        // and talismans are passed over.
        if (!text::trim(json::get_string(e, "name")).empty() || type.empty() || type == "talismans") continue;
        // A quality_roll takes the place of rarity, which in turn falls back to "white". Each
        // rarity in the roll needs an item: with three listed and one without items, that one is a
        // fault although the other two can be drawn.
        std::vector<std::string> rarities = json::string_list(json::array_ref(e, "quality_roll"));
        if (rarities.empty()) rarities.push_back(json::get_string(e, "rarity", "white"));
        for (const std::string& r : rarities)
          if (loader.get_by_rarity(type, r).empty())
            faults.add(f.name, label, where + "no generated " + q(type) + " of rarity " + q(r) + " to gain");
      }
    };
    // Effects of the event itself carry no place prefix; those under a choice, on success or
    // failure, get the choice's position.
    check(json::array_ref(event, "effects"), "");
    const Json& choices = json::array_ref(event, "choices");
    for (std::size_t i = 0; i < choices.size(); ++i) {
      check(json::array_ref(choices[i], "effects"), at_choice(i));
      check(json::array_ref(choices[i], "fail_effects"), at_choice(i));
    }
  });
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// The pool as the game builds it; every realm-file event must land in one.
class ContentRouting : public ContentEvents {
 protected:
  // This hides the base version, so the base has to be called by name to fill files(). The reset
  // comes before initialize(), and the capture must be in place by then, or the load messages that
  // the first test searches would be missed. The lines are copied out because the capture ends
  // with this function.
  static void SetUpTestSuite() {
    ContentEvents::SetUpTestSuite();
    EventPool::reset_for_tests();
    LogCapture capture;
    pool().initialize();
    log_lines() = capture.lines();
  }
  // Resets again so that suites running later don't start from what this one loaded.
  static void TearDownTestSuite() { EventPool::reset_for_tests(); }
  static EventPool& pool() {
    static EventPool p;
    return p;
  }
  static std::vector<std::string>& log_lines() {
    static std::vector<std::string> l;
    return l;
  }
};

TEST_F(ContentRouting, EveryRealmEventLandsInAPoolUnderItsCap) {
  Faults faults;
  // A realm file the pool could not read loses all its events.
  for (const std::string& line : log_lines())
    for (const std::string& path : EventPool::realm_files())
      if (text::contains(line, path)) faults.add(path, "-", "logged " + q(line));

  check_routing(files(), pool(), faults);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentRouting, SectTierGatesStandOnlyWhereATierIsPassed) {
  Faults faults;
  check_tier_gates_reachable(pool(), faults);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST_F(ContentRouting, TalentEventsLoadAndEachFitsSomeTalent) {
  auto f = std::find_if(files().begin(), files().end(),
                        [](const EventFile& x) { return x.path == EventPool::TALENT_EVENTS_PATH; });
  // Has to stop the test here, since f is dereferenced from the next lines on.
  ASSERT_NE(f, files().end());
  std::size_t records = 0;
  // Counts objects only, so a stray non-object in the file doesn't make the expected number too
  // high.
  for (const Json& e : events_of(*f)) records += e.is_object() ? 1 : 0;
  EXPECT_EQ(pool().talent_events().size(), records) << "events_talent.json: the pool did not load every event";

  // Every talent as a life begins it.
  struct Talent {
    std::string id, rank, type;
  };
  std::vector<Talent> talents;
  for (std::string_view id : TalentDefinitions::ALL_TALENT_IDS) {
    // Rank and type come from the data built for a new character; a talent without a rank counts
    // as "white", the same fallback for all.
    Json data = TalentDefinitions::build_character_talent_data(id);
    talents.push_back({std::string(id), json::get_string(data, "talent_rank", "white"),
                       json::get_string(data, "talent_type")});
  }
  Faults faults;
  const Json& events = events_of(*f);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Json& event = events[i];
    if (!event.is_object()) continue;
    const std::string label = label_of(event, i);
    // For rank and type the key's presence is enough, but a null requires_talent_id counts as no
    // gate. has() is asked before the key is read.
    const bool gated = json::has(event, "talent_rank") || json::has(event, "min_talent_rank") ||
                       json::has(event, "talent_type") ||
                       (json::has(event, "requires_talent_id") && !event["requires_talent_id"].is_null());
    if (!gated) {
      faults.add(f->name, label, "has no talent gate: every talent meets it");
      // An ungated event is already a fault, so it isn't tried against the talents as well.
      continue;
    }
    std::vector<std::string> fits;
    for (const Talent& t : talents) {
      bool kept = false;
      // The rank and type gates are judged by the pool's own filter, and the event is recognized
      // in its result by id.
      for (const Json* kept_by : pool().filter_talent_events(t.rank, t.type))
        if (json::get_string(*kept_by, "id") == json::get_string(event, "id")) kept = true;
      // Both must agree for the same talent: a rank met by one talent and an id met by another
      // don't make the event reachable.
      if (kept && EventPool::matches_talent_id(event, t.id)) fits.push_back(t.id);
    }
    if (fits.empty()) faults.add(f->name, label, "no talent fits its rank, type and talent gates");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// Not a check: the table shows at a glance which pools are thin.
TEST_F(ContentRouting, PrintsEventsPerPool) {
  std::ostringstream table;
  table << "events per pool (empty pools left out)\n";
  // Adds up pool sizes, so an event standing in two pools counts twice; the total isn't the number
  // of distinct events.
  int total = 0;
  for (const auto& [name, events] : all_pools(pool())) {
    if (events->empty()) continue;
    table << "  " << std::left << std::setw(28) << name << std::right << std::setw(5) << events->size() << "\n";
    total += static_cast<int>(events->size());
  }
  // Talent events are listed apart from all_pools, split by their stage and shown with the prefix
  // "talent.".
  std::map<std::string, int> by_stage;
  for (const Json& e : pool().talent_events()) ++by_stage[json::get_string(e, "stage")];
  for (const auto& [stage, n] : by_stage) {
    table << "  " << std::left << std::setw(28) << ("talent." + stage) << std::right << std::setw(5) << n << "\n";
    total += n;
  }
  table << "  " << std::left << std::setw(28) << "total" << std::right << std::setw(5) << total << "\n";
  std::cout << table.str();
  // Fails only when there isn't a single event; thin pools are left for the reader of the table to
  // judge.
  EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace xianlu
