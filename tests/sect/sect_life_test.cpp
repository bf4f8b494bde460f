// Seeded lives through the real services, card by card as the run screen
// plays them: a sect is joined, its entry and sect cards come, and in the
// foundation realm the appointment, the companion's line and the origin's
// story line follow.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "support/services_life.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

struct LifeSeen {
  std::vector<std::string> qi_chain;
  std::vector<std::string> fd_chain;
  std::map<std::string, int> fd_lanes;  // chain cards shown per lane
  bool joined = false;
  bool died_mortal = false;  // a card of the mortal years ended the life before any sect came
  bool companion_tag = false;  // "道侣同修" or "永失道侣" at the end of the spouse line
  int realm = 0;
};

// The wanted option, else the first whose gate the life can pass, else the first.
std::int64_t sect_life_choice(const Json& card, GameState& state) {
  const Json& choices = json::array_ref(card, "choices");
  for (const char* wanted : {"join", "join_a", "steady"})
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (json::get_string(choices[i], "id") == wanted) return static_cast<std::int64_t>(i);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const Json& require = json::object_ref(choices[i], "require");
    const std::string stat = json::get_string(require, "stat");
    if (json::get_bool(choices[i], "disabled")) continue;
    if (stat.empty() || state.get_stat(stat) >= json::get_int(require, "gte")) return static_cast<std::int64_t>(i);
  }
  return 0;
}

// A life from the real start request. A mortal enters the Dao the way the
// invitation card takes it in; cultivation and lifespan are fed through the
// stat calls so the qi and foundation realms last long enough to show their
// lines, the foundation kept below its gate.
LifeSeen drive_life(const char* origin_tag, std::uint64_t seed, int max_cards = 320) {
  test::ServicesLife life(origin_tag, seed);
  EXPECT_TRUE(life.started);
  GameState& state = life.state;
  GameFlowController& flow = life.flow;
  life.begin();
  if (!state.is_dao_initiated()) state.dao_entry().initiate_dao();
  state.set_stat("fortune", std::max<std::int64_t>(state.get_stat("fortune"), 35));

  LifeSeen seen;
  const std::int64_t qi_t = NumericModel::get_transition_cultivation_threshold(1, true);
  const std::int64_t fd_t = NumericModel::get_transition_cultivation_threshold(2, true);
  int qi_cards = 0;
  for (int turn = 0; turn < max_cards && state.get_realm_index() <= 2; ++turn) {
    const Json next = flow.advance_event_result();
    if (json::get_string(next, "status") != "event_ready") break;
    const Json& card = next["event"];
    const std::string kind = flow.runtime().scheduler().current_kind;
    const Json event = flow.runtime().scheduler().current_event;
    const std::string id = json::get_string(event, "id");
    if (kind == "qi_chain") seen.qi_chain.push_back(id);
    if (kind == "fd_chain") {
      seen.fd_chain.push_back(id);
      ++seen.fd_lanes[json::get_string(event, "lane")];
    }
    if (json::get_bool(card, "silent") && json::get_string(card, "_v19_kind") != "ending_epilogue") flow.roll_silent_year();
    const Json selected = flow.select_choice(sect_life_choice(card, state));
    EXPECT_FALSE(selected.empty()) << id;
    if (!state.is_game_active()) break;
    if (state.get_stat("lifespan") < 200) state.add_stat("lifespan", 200);
    const int realm = state.get_realm_index();
    if (realm <= 1 && ++qi_cards > 40 && state.get_stat("cultivation") < qi_t)
      state.add_stat("cultivation", qi_t - state.get_stat("cultivation"));
    if (realm == 2) {
      // A tenth of the gate each card, up to nine tenths: every milestone comes, the gate does not.
      const std::int64_t cap = fd_t * 9 / 10;
      const std::int64_t c = state.get_stat("cultivation");
      if (c < cap) state.add_stat("cultivation", std::min(fd_t / 10, cap - c));
    }
  }
  seen.joined = json::get_bool(flow.runtime().get_qi_state(), "sect_joined");
  seen.died_mortal = !state.is_game_active() && state.get_realm_index() == 0;
  seen.companion_tag = state.has_tag("道侣同修") || state.has_tag("永失道侣");
  seen.realm = state.get_realm_index();
  return seen;
}

bool holds_prefix(const std::vector<std::string>& ids, std::string_view prefix) {
  return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return id.rfind(prefix, 0) == 0; });
}

TEST(SectLife, SeededLivesJoinASectAndMeetItsCardsThenTheFoundationChains) {
  int reached_foundation = 0;
  int died_mortal = 0;
  bool spouse_line = false;
  bool story_line = false;
  // Lives are played until some meet the companion and the story line: a
  // companion comes to fewer than half of them.
  for (std::uint64_t seed = 1; seed <= 40 && !(seed > 4 && spouse_line && story_line); ++seed) {
    SCOPED_TRACE(seed);
    const LifeSeen seen = drive_life("寒门", seed);
    if (seen.died_mortal && !seen.joined) {
      ++died_mortal;
      continue;
    }
    EXPECT_TRUE(seen.joined);
    EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.open.") ||
                holds_prefix(seen.qi_chain, "event:v19.qi.sect.trio."));
    EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.entry")) << "the entry card follows the join";
    EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.line.")) << "and its short line";
    if (seen.realm < 2) continue;
    ++reached_foundation;
    ASSERT_FALSE(seen.fd_chain.empty());
    EXPECT_TRUE(holds_prefix(seen.fd_chain, "event:v19.fd.sect.appointment")) << "a member is appointed first";
    EXPECT_GT(seen.fd_lanes.count("sect_role"), 0u);
    const auto first_of = [&](std::string_view prefix) {
      return std::find_if(seen.fd_chain.begin(), seen.fd_chain.end(),
                          [&](const std::string& id) { return id.rfind(prefix, 0) == 0; });
    };
    const auto appointed = first_of("event:v19.fd.sect.appointment");
    EXPECT_LT(appointed, first_of("event:v19.fd.spouse.")) << "the companion waits for the appointment";
    EXPECT_LT(appointed, first_of("event:v19.fd.hanmen."));
    // A line that opened went on past its opening card.
    if (seen.fd_lanes.count("spouse")) {
      spouse_line = true;
      EXPECT_GE(seen.fd_lanes.at("spouse"), 2);
      EXPECT_TRUE(seen.companion_tag) << "the companion's line ends with the companion kept or lost";
    }
    if (seen.fd_lanes.count("hanmen")) {
      story_line = true;
      EXPECT_TRUE(holds_prefix(seen.fd_chain, "event:v19.fd.hanmen."));
      EXPECT_GE(seen.fd_lanes.at("hanmen"), 2);
    }
  }
  EXPECT_GT(reached_foundation, 0);
  // A risky card of the mortal years may end a life before the sect comes, never most of them.
  EXPECT_LE(died_mortal, 2);
  EXPECT_TRUE(spouse_line) << "some life meets its companion";
  EXPECT_TRUE(story_line) << "some life meets its origin's story line";
}

TEST(SectLife, AHeavenChosenDiscipleMeetsTheTianjiaoEntryAndItsLine) {
  const LifeSeen seen = drive_life("宗门天骄", 11);
  EXPECT_TRUE(seen.joined);
  ASSERT_FALSE(seen.qi_chain.empty());
  EXPECT_EQ(seen.qi_chain.front(), "event:v19.qi.sect.entry.tianjiao");
  EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.line.tianjiao."));
}

}  // namespace
}  // namespace xianlu
