// The mortal road's content files: the fate chain, the invitation quizzes,
// the first whispers and the injury-recovery cards, each record checked for
// its shape, its ids, its right answer, its triggers and its effects.

#include <gtest/gtest.h>

#include <set>

#include "content/content_check.h"
#include "content/near_duplicates.h"
#include "core/content.h"
#include "data/origin_definitions.h"
#include "data/stat_table.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

using namespace content_check;

// The read is checked with EXPECT because gtest's fatal ASSERT macros work only in functions
// returning void. After a failed read the caller therefore goes on with whatever value came back,
// and its own checks add their faults to the read error.
Json read_shipped(const char* rel) {
  JsonRead read = read_json_file(test::repo_root() / rel);
  EXPECT_TRUE(read.ok()) << rel << ": " << read.error;
  return read.value;
}

// One right answer, unless the card passes any answer; each option says what it costs.
void check_quiz_card(const Json& card, const std::string& file, Faults& out, std::set<std::string>& ids) {
  const std::string id = json::get_string(card, "id");
  // An empty id is reported but not skipped: it still enters ids, so a second card without an id
  // is also reported as a duplicate.
  if (id.empty()) out.add(file, "(no id)", "card has no id");
  // The set belongs to the caller, so ids must be unique over all cards checked with the same set,
  // not just within one list.
  if (!ids.insert(id).second) out.add(file, id, "id used twice");
  if (text::trim(json::get_string(card, "text")).empty()) out.add(file, id, "card has no text");
  const Json& choices = json::array_ref(card, "choices");
  if (choices.size() < 3 || choices.size() > 4) out.add(file, id, "card should offer 3 or 4 answers");
  int right = 0;
  for (const Json& c : choices) {
    if (json::get_bool(c, "correct")) ++right;
    if (text::trim(json::get_string(c, "text")).empty() || text::trim(json::get_string(c, "result_text")).empty())
      out.add(file, id, "an answer lacks its text or its result");
  }
  // A lucky_pass card may mark any number of answers right, even none. Any other card fails with 0
  // or 2 marked, and the count goes into the message.
  if (right != 1 && !json::get_bool(card, "lucky_pass"))
    out.add(file, id, "card marks " + std::to_string(right) + " right answers, not exactly one");
  check_effects(card, file, id, out);
}

TEST(ContentRoad, FateChainStagesHoldPairedVariantsWithOneRightAnswer) {
  const char* file = "fate_chain.json";
  const Json root = read_shipped("assets/data/v19/fate_chain.json");
  // Faults are gathered and asserted once at the end, so a single run lists every bad record
  // instead of stopping at the first.
  Faults faults;
  std::set<std::string> ids;
  // Used for the default set and for each origin's set. It captures ids by reference, so an
  // origin's card may not reuse an id from the default set or from another origin.
  auto check_set = [&](const Json& set, const std::string& owner) {
    for (const char* stage : {"youth", "mid", "old"}) {
      const Json* s = json::at_path(set, {"stages", stage});
      if (!s || !s->is_object()) {
        faults.add(file, owner, std::string("set lacks the stage ") + q(stage));
        continue;
      }
      const Json& a1 = json::array_ref(*s, "a1");
      const Json& a2 = json::array_ref(*s, "a2");
      // Only the counts are compared: 3 and 3 pass, while 2 and 2 or 3 and 4 are reported. The
      // cards are still checked one by one afterwards.
      if (a1.size() < 3 || a1.size() != a2.size())
        faults.add(file, owner + "/" + stage, "a1 and a2 should pair at least three variants");
      for (const Json& card : a1) check_quiz_card(card, file, faults, ids);
      for (const Json& card : a2) {
        check_quiz_card(card, file, faults, ids);
        // lucky_pass would lift the one-right-answer rule in check_quiz_card, so barring it here
        // is what holds every a2 card to exactly one.
        if (json::get_bool(card, "lucky_pass")) faults.add(file, json::get_string(card, "id"), "a2 cannot be lucky");
      }
    }
  };
  check_set(json::object_ref(root, "default"), "default");
  for (const auto& [origin, set] : json::object_ref(root, "origins").items()) {
    const auto& playable = OriginDefinitions::PLAYABLE_ORIGIN_IDS;
    if (std::find(playable.begin(), playable.end(), origin) == playable.end())
      faults.add(file, origin, "no playable origin has this id");
    // A set under an unknown origin id is still checked, so its card faults show up in the same
    // run.
    check_set(set, origin);
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

// No riddle of the fate chain or the invitation is another in other words.
TEST(ContentRoad, NoTwoRiddleCardsReadAlike) {
  const Json chain = read_shipped("assets/data/v19/fate_chain.json");
  const Json quizzes = read_shipped("assets/data/v19/dao_initiation.json");
  // These point into chain and quizzes, so both documents must stay alive and unmodified until
  // near_duplicates has run, and the loops below must bind cards by reference, not by copy.
  std::vector<const Json*> cards;
  auto add_set = [&](const Json& set) {
    for (const auto& [stage, steps] : json::object_ref(set, "stages").items())
      for (const char* step : {"a1", "a2"})
        for (const Json& card : json::array_ref(steps, step)) cards.push_back(&card);
  };
  add_set(json::object_ref(chain, "default"));
  for (const auto& [origin, set] : json::object_ref(chain, "origins").items()) add_set(set);
  // Quiz cards join the same list as the chain cards, so a riddle is also compared across the two
  // files.
  for (const Json& card : json::array_ref(quizzes, "events")) cards.push_back(&card);
  Faults faults;
  for (const NearDuplicate& d : near_duplicates(cards))
    faults.add("fate_chain.json, dao_initiation.json", d.first, "reads like " + d.second);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentRoad, InvitationQuizzesEachMarkOneRightAnswer) {
  const char* file = "dao_initiation.json";
  const Json root = read_shipped("assets/data/v19/dao_initiation.json");
  const Json& events = json::array_ref(root, "events");
  // Without this floor an empty or missing event list would pass, since the loop below would have
  // nothing to check.
  EXPECT_GE(events.size(), 3u);
  Faults faults;
  std::set<std::string> ids;
  for (const Json& card : events) {
    check_quiz_card(card, file, faults, ids);
    if (json::get_bool(card, "lucky_pass")) faults.add(file, json::get_string(card, "id"), "a quiz is never lucky");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentRoad, WhispersCoverEveryStatBothWaysAndTheirKinds) {
  const char* file = "first_whispers.json";
  const Json root = read_shipped("assets/data/v19/first_whispers.json");
  ASSERT_TRUE(root.is_array());
  Faults faults;
  // triggers holds keys of two forms, stat|direction and kind|name, which the coverage loops after
  // this pass look up.
  std::set<std::string> ids, triggers;
  for (const Json& e : root) {
    const std::string id = json::get_string(e, "id");
    if (!ids.insert(id).second) faults.add(file, id, "id used twice");
    if (text::trim(json::get_string(e, "tone")).empty()) faults.add(file, id, "whisper has no text");
    const Json& t = json::object_ref(e, "trigger");
    const std::string type = json::get_string(t, "type");
    if (type == "stat_first") {
      const std::string stat = json::get_string(t, "stat");
      // A missing direction counts as up, so a whisper that omits it collides with one for the
      // same stat that says up.
      const std::string dir = json::get_string(t, "direction", "up");
      if (!is_stat(stat)) faults.add(file, id, "unknown stat " + q(stat));
      if (dir != "up" && dir != "down") faults.add(file, id, "unknown direction " + q(dir));
      if (!triggers.insert(stat + "|" + dir).second) faults.add(file, id, "a second whisper for " + stat + " " + dir);
    } else if (type == "kind_first") {
      triggers.insert("kind|" + json::get_string(t, "kind"));
    } else if (id != "whisper:demon_mood") {
      // A missing or misspelt trigger type also lands here, so only the whisper with this one id
      // may go without a known trigger.
      faults.add(file, id, "whisper has no trigger and is not the demon mood");
    }
  }
  // Coverage follows the stat table: a stat added to STAT_NAMES needs both an up and a down
  // whisper before this test passes.
  for (std::string_view stat : StatTable::STAT_NAMES)
    for (const char* dir : {"up", "down"})
      if (!triggers.count(std::string(stat) + "|" + dir))
        faults.add(file, std::string(stat), std::string("no whisper for ") + dir);
  for (const char* kind : {"kind|breakthrough_card", "kind|sanxiu_refuse"})
    if (!triggers.count(kind)) faults.add(file, kind, "no whisper for this kind");
  if (!ids.count("whisper:demon_mood")) faults.add(file, "whisper:demon_mood", "missing");
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(ContentRoad, RecoveryGroupsHoldQuietAndOptionedCards) {
  const char* file = "injury_recovery.json";
  const Json root = read_shipped("assets/data/v19/injury_recovery.json");
  Faults faults;
  // Collects cards from all groups and both modes, as pointers into root, for the wording
  // comparison after the loops.
  std::vector<const Json*> all;
  for (const char* group : {"qi", "foundation", "golden_core", "nascent_soul"}) {
    const Json* g = json::at_path(root, {"groups", group});
    if (!g || !g->is_object()) {
      faults.add(file, group, "group is missing");
      continue;
    }
    for (const char* mode : {"silent", "choice"}) {
      const Json& list = json::array_ref(*g, mode);
      if (list.size() < 3) faults.add(file, group, std::string("fewer than 3 ") + mode + " variants");
      // A fresh set for each list: the same id may appear in another mode or group without a
      // fault.
      std::set<std::string> ids;
      for (const Json& v : list) {
        const std::string id = json::get_string(v, "id");
        all.push_back(&v);
        if (!ids.insert(id).second) faults.add(file, id, "id used twice in its list");
        // Each card repeats the name of the list it stands in, so moving a card between silent and
        // choice means changing its mode too.
        if (json::get_string(v, "mode") != mode) faults.add(file, id, std::string("mode should be ") + mode);
        check_event_shape(v, file, id, faults);
        check_effects(v, file, id, faults);
        for (const Json& c : json::array_ref(v, "choices")) {
          // The rate is optional, and an option without one is not checked further.
          if (!c.contains("rate")) continue;
          // The key exists here, so the fallback matters only for a value that cannot be read as a
          // number; -1 lies outside the range and gets it reported. A rate of 1 passes, 0 does
          // not.
          const double rate = json::get_real(c, "rate", -1);
          if (rate <= 0 || rate > 1) faults.add(file, id, "a rate outside (0, 1]");
        }
      }
    }
  }
  for (const NearDuplicate& d : near_duplicates(all))
    faults.add(file, d.first, "reads like " + d.second);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
