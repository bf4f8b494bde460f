// The start request the setup screen builds, and the three opening cards a
// life begins with: files read once, pools and their twins, gaps in the ids.

#include <gtest/gtest.h>

#include <set>

#include "core/log.h"
#include "flow/opening_sequence.h"
#include "flow/start_run_coordinator.h"
#include "progression/meta_progression_definitions.h"
#include "store/save_manager.h"
#include "services/services.h"
#include "character/setup_dice.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

// Checks the way into a life: StartRunCoordinator turns a character record into a request or a
// refusal and charges the paid picks on entry, then OpeningSequence resolves the origin's opening
// file into the first cards. The opening tests write small JSON files into a temporary content
// root, start a life on the fixture and compare the cards that come back; the last test does the
// same with the shipped files. Opening files are kept for the whole process, so a test that
// rewrites one must call reset_for_tests before the new text can be seen. What went wrong in a
// read shows only in the captured log, which is joined into the failure messages.
std::string joined(const LogCapture& log) {
  std::string out;
  for (const std::string& line : log.lines()) out += line + "\n";
  return out;
}

TEST(StartRequest, TheOriginGateAdmitsPlayableOriginsOnly) {
  struct Case {
    const char* name;
    Json character;
    bool ok;
    const char* tag;  // the tag the request or the refusal names
  };
  // A missing tag and an empty one differ: without the key the request falls back to 世家旁支, while
  // an empty string is refused as it stands. A tag may be a name or an id, and the request carries
  // it in the form it was given.
  const Case cases[] = {
      {"no origin tag", Json{{"name", "沈砚"}}, true, "世家旁支"},
      {"legacy name", Json{{"origin_tag", "王族遗孤"}}, true, "王族遗孤"},
      {"origin id", Json{{"origin_tag", "royal_orphan"}}, true, "royal_orphan"},
      {"tomb guardian by name", Json{{"origin_tag", "守陵人"}}, false, "守陵人"},
      {"tomb guardian by id", Json{{"origin_tag", "tomb_guardian"}}, false, "tomb_guardian"},
      {"empty tag", Json{{"origin_tag", ""}}, false, ""},
      {"unknown origin", Json{{"origin_tag", "海外仙客"}}, false, "海外仙客"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json seed = "world:1:2:沈砚";
    // A copy to compare with after the call, since the setup screen's record has to come through
    // both an accepted and a refused request unchanged.
    const Json before = c.character;
    const Json result = StartRunCoordinator::build_request(c.character, Json::object(), seed);
    EXPECT_EQ(c.character, before) << "the caller's record is never changed";
    EXPECT_EQ(json::get_bool(result, "ok"), c.ok);
    if (c.ok) {
      EXPECT_EQ(result["request"]["character"]["origin_tag"], c.tag);
      EXPECT_EQ(result["request"]["seed"], seed) << "the seed passes through";
      EXPECT_TRUE(result["errors"].empty());
      EXPECT_EQ(result["diagnostics"], (Json{{"phase", "v19_start_request"}, {"origin", c.tag}}));
    } else {
      // A refusal carries an empty request, so nothing in it can be started by mistake. The tag
      // appears in both the error text and the diagnostics, even when it is empty.
      EXPECT_EQ(result["request"], Json::object());
      EXPECT_EQ(result["errors"], Json::array({std::string("E_V19_ORIGIN_LOCKED: 出身「") + c.tag + "」仍在制作中"}));
      EXPECT_EQ(result["diagnostics"], (Json{{"phase", "v19_origin_gate"}, {"origin_tag", c.tag}}));
    }
  }
}

TEST(StartRequest, AnAcceptedRequestStartsTheLifeOfItsOrigin) {
  test::StateFixture fx;
  // The request still holds the name 王族遗孤; it becomes the id royal_orphan only when the state
  // starts the life.
  const Json result = StartRunCoordinator::build_request(Json{{"origin_tag", "王族遗孤"}, {"talent_tag", "danlinggen"}});
  const Json started = fx.state.start_new_game_from_request(result);
  ASSERT_TRUE(json::get_bool(started, "ok")) << started.dump();
  EXPECT_EQ(fx.state.get_origin_id(), "royal_orphan");
}

TEST(EnterLife, PaidPicksAreChargedOnceAndNothingIsChargedWhenTheStartIsRefused) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  SaveManager& saves = services.save_manager();
  // Reads the profile again on each call, so every check sees the sand as it stands at that
  // moment.
  auto balance = [&] {
    return json::get_int(saves.profile_store().get_meta_progression_profile(), "reincarnation_sand");
  };
  const std::int64_t start = balance();
  const std::int64_t price = MetaProgressionDefinitions::get_content_enable_cost("possession", "supreme_boiled_egg");
  ASSERT_GT(price, 0);
  // The starting sand must exceed the price, or the paid entry below would be refused for lack of
  // sand and the test would show nothing about charging.
  ASSERT_LT(price, start);
  Json candidate{{"origin_tag", "寒门"}};
  // The pick goes onto the character here, and its payment is listed apart in charges; enter_life
  // needs both.
  SetupDice::apply_possessions(candidate, {"supreme_boiled_egg"});
  const Json charges = Json::array(
      {Json{{"kind", "content"}, {"category", "possession"}, {"content_id", "supreme_boiled_egg"}, {"slot", 0}}});

  // Refused at the gate: nothing charged.
  Json locked = candidate;
  locked["origin_tag"] = "守陵人";
  const Json refused = StartRunCoordinator::enter_life(state, saves, locked, charges);
  EXPECT_FALSE(json::get_bool(refused, "ok"));
  // The stage tells which step refused: "request" is the origin gate, and "sand" further down is
  // the balance.
  EXPECT_EQ(refused["stage"], "request");
  EXPECT_EQ(balance(), start);

  const Json entered = StartRunCoordinator::enter_life(state, saves, candidate, charges);
  ASSERT_TRUE(json::get_bool(entered, "ok")) << entered.dump();
  EXPECT_EQ(entered["spent"], price);
  EXPECT_EQ(balance(), start - price);
  // The price paid is kept on the character under the possession's id, so the life itself knows
  // what the pick cost.
  EXPECT_EQ(json::object_ref(state.get_character_ref(), "paid_possession_costs")["supreme_boiled_egg"], price);

  // Too little sand left: asked first, nothing charged, no life started over the old one.
  Json profile = saves.profile_store().get_user_profile();
  // The balance is set to exactly the price of the first pick. That pick alone could be paid, so a
  // refusal with the whole price still there shows that the sum is checked before the first charge
  // is taken.
  profile["meta_progression"]["reincarnation_sand"] = price;
  ASSERT_TRUE(saves.profile_store().save_user_profile(profile));
  const Json two = Json::array({charges[0], Json{{"kind", "content"}, {"category", "origin"}, {"content_id", "medicine_child"}}});
  const Json short_of_sand = StartRunCoordinator::enter_life(state, saves, candidate, two);
  EXPECT_FALSE(json::get_bool(short_of_sand, "ok"));
  EXPECT_EQ(short_of_sand["stage"], "sand");
  EXPECT_EQ(balance(), price);
}

// An origin's opening file in a content folder of its own, read afresh.
class OpeningFiles : public ::testing::Test {
 protected:
  OpeningFiles() : root(dir.path()) { OpeningSequence::reset_for_tests(); }
  ~OpeningFiles() override { OpeningSequence::reset_for_tests(); }

  // The path comes from the same lookup the reader uses. An origin without a file of its own would
  // therefore write the clan branch file.
  void write(const char* origin, const std::string& text) { dir.write(OpeningSequence::file_for_origin(origin), text); }
  // Starts a new life on each call but does not reset OpeningSequence, so a file already read for
  // this origin is used again.
  Json openings(const Json& character, std::uint64_t seed = 7) {
    fx.start(character, seed);
    return OpeningSequence::get_resolved_events(fx.state);
  }
  static std::vector<std::string> ids(const Json& events) {
    std::vector<std::string> out;
    for (const Json& e : events) out.push_back(json::get_string(e, "id"));
    return out;
  }

  // The order of these members matters: root is built from dir's path, and as members are
  // destroyed in reverse, the content root is given up before its folder goes.
  test::TempDir dir;
  test::ScopedContentRoot root;
  test::StateFixture fx;
};

TEST_F(OpeningFiles, SentencesBecomeSilentCardsAndSkippedOnesLeaveGaps) {
  struct Case {
    const char* name;
    const char* sentences;
    std::vector<std::string> ids;
  };
  // The number in an id is the place among the entries that are records. An empty record holds its
  // place and gives no card, so the ids are 0 and 2; a bare string is dropped before the
  // numbering, so 丙 moves up to 1.
  const Case cases[] = {
      {"two sentences", R"([{"text": "甲"}, {"text": "乙"}])", {"event:v19.opening.0", "event:v19.opening.1"}},
      {"an empty record", R"([{"text": "甲"}, {}, {"text": "丙"}])", {"event:v19.opening.0", "event:v19.opening.2"}},
      {"an entry that is no record", R"([{"text": "甲"}, "乙", {"text": "丙"}])",
       {"event:v19.opening.0", "event:v19.opening.1"}},
      {"more than three", R"([{"text": "甲"}, {"text": "乙"}, {"text": "丙"}, {"text": "丁"}])",
       {"event:v19.opening.0", "event:v19.opening.1", "event:v19.opening.2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the file of the first case would answer for all the others.
    OpeningSequence::reset_for_tests();
    write("hanmen", std::string(R"({"sentences": )") + c.sentences + "}");
    const Json events = openings(Json{{"origin_id", "hanmen"}});
    EXPECT_EQ(ids(events), c.ids);
  }
  const Json events = openings(Json{{"origin_id", "hanmen"}});
  ASSERT_FALSE(events.empty());
  // The whole record is compared, so a new or missing field fails here. The sentence gives only
  // its text; the empty effects, the age of 1 for the first card and the override of 0 are filled
  // in.
  EXPECT_EQ(events[0], (Json{{"id", "event:v19.opening.0"},
                             {"mode", "silent"},
                             {"stage", "opening"},
                             {"text", "甲"},
                             {"effects", Json::array()},
                             {"age", 1},
                             {"advance_override", 0}}));
}

TEST_F(OpeningFiles, PoolsDrawTheirTwinsForAHighRankAndAHiddenRoot) {
  write("sect_heaven_chosen", R"({
    "sentences": [{"text": "本句", "pool": "p"}, {"text": "次句", "pool": "q"}],
    "pools": {
      "p": [{"text": "常"}], "p_high": [{"text": "高"}], "p_cangzhuo": [{"text": "藏"}],
      "q": [{"text": "常二"}], "q_high": [], "q_cangzhuo": "no list"
    }})");
  write("hanmen", R"({"sentences": [{"text": "本句", "pool": "p"}, {"text": "次句", "pool": "gone", "year": 9}],
                      "pools": {"p": [{"text": "常", "year": 4}]}})");
  struct Case {
    const char* name;
    Json character;
    const char* first;   // text of card 0
    const char* second;  // text of card 1
    std::int64_t second_age;
  };
  // With tianlinggen the first sentence draws 高 from p_high, and the second finds q_high empty and
  // tells its own 次句, not 常二 from q. With the hidden root 藏 comes from p_cangzhuo, but the dropped
  // q_cangzhuo counts as no twin, so q is drawn and gives 常二. A sentence without a year gets its
  // place plus one, hence 2; the hanmen sentence sets 9 itself.
  const Case cases[] = {
      // An empty twin is still the twin: the sentence stands in for it. A twin
      // that is no list was dropped when the file was read.
      {"high rank", Json{{"origin_id", "sect_heaven_chosen"}, {"talent_tag", "tianlinggen"}}, "高", "次句", 2},
      {"hidden root", Json{{"origin_id", "sect_heaven_chosen"}, {"talent_tag", "zalinggen"}}, "藏", "常二", 2},
      {"plain rank", Json{{"origin_id", "sect_heaven_chosen"}, {"talent_tag", "danlinggen"}}, "常", "常二", 2},
      {"no twin, missing pool", Json{{"origin_id", "hanmen"}, {"talent_tag", "tianlinggen"}}, "常", "次句", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json events = openings(c.character);
    ASSERT_EQ(events.size(), 2u) << events.dump();
    EXPECT_EQ(events[0]["text"], c.first);
    EXPECT_EQ(events[1]["text"], c.second);
    EXPECT_EQ(events[1]["age"], c.second_age) << "a drawn entry without a year takes the sentence's";
  }
  // Starts the life of the hidden root case again, because the loop has since moved the fixture on
  // to another character.
  fx.start(Json{{"origin_id", "sect_heaven_chosen"}, {"talent_tag", "zalinggen"}});
  EXPECT_TRUE(fx.state.is_tianjiao_hidden_root()) << "the case above needs the hidden root";
  EXPECT_EQ(openings(Json{{"origin_id", "hanmen"}})[0]["age"], 4) << "an entry's own year stands";
}

TEST_F(OpeningFiles, AFixedLineAndADrawnEntryEachTellOneOfTheirTellings) {
  write("rural", R"({
    "sentences": [{"text": "甲", "text_variants": ["甲一", "甲二"]}, {"pool": "p"}],
    "pools": {"p": [{"text": "乙", "text_variants": ["乙一", "乙二"],
                     "effects": [{"type": "stat_delta", "stat": "fortune", "delta": 1}]}]}})");
  // The sets gather what 16 seeds tell, and both tellings must turn up in each. With even draws a
  // set would miss one of its two about once in 32768 tries, so a telling missing here points to
  // the draw and not to chance.
  std::set<std::string> line, entry;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    const Json events = openings(Json{{"origin_id", "rural"}}, seed);
    ASSERT_EQ(events.size(), 2u) << events.dump();
    // The list of tellings is used up in the choice and must not travel on with the card.
    for (const Json& e : events) EXPECT_FALSE(e.contains("text_variants")) << e.dump();
    line.insert(json::get_string(events[0], "text"));
    entry.insert(json::get_string(events[1], "text"));
    EXPECT_EQ(events[1]["effects"].size(), 1u) << "the drawn entry keeps its effects";
  }
  // Only the tellings are read, never the text they stand in for.
  EXPECT_EQ(line, (std::set<std::string>{"甲一", "甲二"}));
  EXPECT_EQ(entry, (std::set<std::string>{"乙一", "乙二"}));
}

TEST_F(OpeningFiles, AFileIsReadOncePerProcessEvenWhenItFailed) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* logged;
  };
  // A missing file has its own message, while valid JSON that is no object is logged just like
  // broken JSON.
  const Case cases[] = {
      {"missing", nullptr, "OpeningSequence: 缺少 assets/data/v19/opening_rural.json"},
      {"not an object", "[1, 2]", "OpeningSequence: assets/data/v19/opening_rural.json 解析失败"},
      {"broken", "{\"sentences\": ", "OpeningSequence: assets/data/v19/opening_rural.json 解析失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpeningSequence::reset_for_tests();
    // Removing a file that is not there is no error, so this also serves the first case, where
    // nothing has been written yet.
    std::filesystem::remove(dir / OpeningSequence::file_for_origin("rural"));
    if (c.text) write("rural", c.text);
    // The log is emptied for each case, since two of them expect the same line and would otherwise
    // be counted together.
    fx.log.clear();
    EXPECT_TRUE(openings(Json{{"origin_id", "rural"}}).empty());
    EXPECT_EQ(fx.log.count(c.logged), 1) << joined(fx.log);
    // A sound file written afterwards is not read: the failure is kept.
    write("rural", R"({"sentences": [{"text": "甲"}]})");
    // This call starts another life, so the failure is kept across lives and not just within one.
    // Only reset_for_tests lets the file be read again.
    EXPECT_TRUE(openings(Json{{"origin_id", "rural"}}).empty());
    EXPECT_EQ(fx.log.count(c.logged), 1) << "no second read";
  }
}

// No file is written here, so the path follows from the origin id alone and not from what lies in
// the folder. The id and the file name need not match: exile_people reads opening_exile.json.
TEST_F(OpeningFiles, AnOriginWithoutItsOwnFileUsesTheClanBranchFile) {
  EXPECT_EQ(OpeningSequence::file_for_origin("tomb_guardian"), "assets/data/v19/opening_clan_branch.json");
  EXPECT_EQ(OpeningSequence::file_for_origin("exile_people"), "assets/data/v19/opening_exile.json");
}

TEST(ShippedOpenings, EveryPlayableOriginOpensWithThreeCards) {
  // This test sets no content root of its own, so the reset makes sure the shipped files are read
  // and not texts kept from the temporary folders above.
  OpeningSequence::reset_for_tests();
  for (const char* origin : {"clan_branch", "hanmen", "exile_people", "rural", "medicine_child", "daoist_disciple",
                             "royal_orphan", "sect_heaven_chosen"}) {
    SCOPED_TRACE(origin);
    test::StateFixture fx;
    fx.start(Json{{"origin_id", origin}, {"talent_tag", "tianlinggen"}});
    const Json events = OpeningSequence::get_resolved_events(fx.state);
    ASSERT_EQ(events.size(), 3u);
    // Starting from 0 with a strict comparison, the first card must have an age of at least 1 and
    // no two cards may share a year.
    std::int64_t age = 0;
    for (const Json& e : events) {
      EXPECT_FALSE(json::get_string(e, "text").empty());
      EXPECT_GT(json::get_int(e, "age"), age) << "the years rise";
      age = json::get_int(e, "age");
    }
    // A missing or unreadable file would log a line with this name, so the count of 0 also covers
    // faults that still leave three cards.
    EXPECT_EQ(fx.log.count("OpeningSequence"), 0) << joined(fx.log);
  }
}

}  // namespace
}  // namespace xianlu
