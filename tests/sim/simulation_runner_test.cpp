// The batch runner: its loop on scripted event sides, its summary, and a
// batch of real lives that leaves the player's files and life untouched.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "character/character_generator.h"
#include "character/setup_dice.h"
#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "data/name_forge.h"
#include "data/origin_definitions.h"
#include "data/run_name_sampler.h"
#include "endings/ending_text_variants.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "flow/event_runtime.h"
#include "numeric/numeric_model.h"
#include "services/services.h"
#include "sim/simulation_runner.h"
#include "state/game_state.h"
#include "state/platform_sink.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Drives SimulationRunner in two ways: with scripted life drivers that fix which cards appear and
// when a life ends, and with lives on the game's real content. The scripted tests pin the loop,
// the card keys and the summary, while the real ones compare whole batches by seed, by carried
// memory and by who reads the cards. The fixture opens a player's session of its own, so tests can
// check that a batch, which plays on a separate GameState, hands the current session and the
// player's files back unchanged. Observers passed to run() look at a batch's state while it is
// still open.
Json card(int options) {
  Json choices = Json::array();
  // The options share one text because the scripted tests care only about how many there are; zero
  // options leaves an empty array, not a missing key.
  for (int i = 0; i < options; ++i) choices.push_back(Json{{"text", "选项"}});
  return Json{{"id", "scripted"}, {"choices", choices}};
}

// Presents the scripted answers in turn, then the last one for ever; a
// choice may end the life with the next ending type of `endings`.
class ScriptedDriver final : public SimulationRunner::LifeDriver {
 public:
  // An end_after of 0 means the script never ends the life itself, so the loop has to stop on the
  // cap or on a presentation it will not play. Otherwise the life ends while answer number
  // end_after is being resolved.
  ScriptedDriver(GameState& state, std::vector<Json> presentations, std::string ending, int end_after)
      : _state(state), _presentations(std::move(presentations)), _ending(std::move(ending)), _end_after(end_after) {}
  void initialize() override { ++initialized; }
  void begin_run() override { ++begun; }
  Json get_next_presentation() override {
    // Needs at least one presentation: size() - 1 on an empty vector would wrap round. With two
    // cards the shown sequence is 0, 1, 1, 1 and so on.
    const Json next = _presentations[std::min(_shown, _presentations.size() - 1)];
    ++_shown;
    return next;
  }
  Json resolve_choice(std::int64_t choice_index) override {
    // The answer is noted before the end check, so an end_after of 4 ends the life on the fourth
    // answer and that answer is still in the list.
    choices.push_back(choice_index);
    if (_end_after > 0 && static_cast<int>(choices.size()) == _end_after) _state.end_game(Json{{"type", _ending}});
    return Json{{"result_text", "然后"}};
  }
  int initialized = 0, begun = 0;
  std::vector<std::int64_t> choices;

 private:
  GameState& _state;
  std::vector<Json> _presentations;
  std::size_t _shown = 0;
  std::string _ending;
  int _end_after;
};

Json ready(const Json& event) { return Json{{"status", "event_ready"}, {"event", event}}; }

class SimulationRunnerTest : public ::testing::Test {
 protected:
  // Declaration order matters: services opens on the folder that data makes, and state refers into
  // services. Members are destroyed in reverse, so the session closes while its folder still
  // exists.
  test::TempDir data;
  LogCapture log;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
};

TEST_F(SimulationRunnerTest, ALifeStillGoingAtTwoHundredEventsIsRecordedWithoutAnEnding) {
  // With end_after at 0 nothing ends this life, so it runs until the runner's own cap of 200
  // events, and the state must still be active afterwards.
  SimulationRunner runner;
  ScriptedDriver* driver = nullptr;
  runner.set_driver_factory([&](GameState& s) {
    // The first card has three options and the second has none. The second then repeats, so
    // answers 2 to 200 are all given to a card without options.
    auto d = std::make_unique<ScriptedDriver>(s, std::vector<Json>{ready(card(3)), ready(card(0))}, "", 0);
    // The driver belongs to the runner once returned. The raw pointer is read after play_life,
    // while the runner is still in scope, and stays null if the factory was never called.
    driver = d.get();
    return d;
  });
  seed_global_rng(3);
  state.start_new_game();
  // play_life plays on a state that has already been started, which is why start_new_game comes
  // first; the record is then compared with what that same state holds.
  const Json record = runner.play_life(state);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->initialized, 1);
  EXPECT_EQ(driver->begun, 1);
  EXPECT_EQ(json::get_string(record, "ending_type"), "no_ending");
  EXPECT_EQ(json::get_int(record, "events"), SimulationRunner::MAX_SIMULATED_EVENTS);
  EXPECT_TRUE(state.is_game_active());
  EXPECT_EQ(json::get_int(record, "age"), state.get_age());
  EXPECT_EQ(json::get_bool(record, "dao_initiated"), state.is_dao_initiated());
  EXPECT_EQ(json::get_int(record, "realm"), state.get_realm_index());
  ASSERT_EQ(driver->choices.size(), 200u);
  // Only the first answer had a real range, 0 to 2. A card with no options must still be answered,
  // and with index 0, so the loop never asks for an option out of range.
  EXPECT_LT(driver->choices[0], 3);
  for (std::size_t i = 1; i < driver->choices.size(); ++i) EXPECT_EQ(driver->choices[i], 0) << "a card without options";
}

TEST_F(SimulationRunnerTest, APresentationThatIsNoReadyCardEndsTheLoop) {
  struct Case {
    const char* what;
    Json stop;
  };
  // Both parts of a presentation count: the status must be event_ready and the event must be a
  // non-empty object. Each case breaks one of them, and two cases carry a playable card under a
  // wrong or absent status.
  const Case cases[] = {
      {"ended", Json{{"status", "ended"}, {"event", Json::object()}}},
      {"another status", Json{{"status", "content_gap"}, {"event", card(2)}}},
      {"no status", Json{{"event", card(2)}}},
      {"empty event", Json{{"status", "event_ready"}, {"event", Json::object()}}},
      {"no event", Json{{"status", "event_ready"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationRunner runner;
    runner.set_driver_factory([&](GameState& s) {
      // The stopping presentation comes third and would repeat for ever, so a loop that played on
      // would run past the expected count of 2. It also shows that the presentation which stops
      // the loop is not counted as an event.
      return std::make_unique<ScriptedDriver>(s, std::vector<Json>{ready(card(2)), ready(card(1)), c.stop}, "", 0);
    });
    state.start_new_game();
    const Json record = runner.play_life(state);
    EXPECT_EQ(json::get_int(record, "events"), 2);
    EXPECT_EQ(json::get_string(record, "ending_type"), "no_ending");
  }
}

// Holds the incense stain for one answer and washes it off before the life ends.
class StainForAWhileDriver final : public SimulationRunner::LifeDriver {
 public:
  StainForAWhileDriver(GameState& state, bool stain) : _state(state), _stain(stain) {}
  void initialize() override {}
  void begin_run() override {}
  Json get_next_presentation() override { return ready(card(2)); }
  Json resolve_choice(std::int64_t) override {
    // The increment stands on the left of the && so that answers are counted in the unstained case
    // too; otherwise the second answer would never be reached and the life would not end.
    if (++_answers == 1 && _stain) _state.add_tag("香火失信");
    if (_answers == 2) {
      // The tag goes before end_game, so whatever looks at the finished life finds no stain. Only
      // a check made between the two answers can have lit the mark.
      _state.remove_tag("香火失信");
      _state.end_game(Json{{"type", "mortal_old_age"}});
    }
    return Json{{"result_text", "然后"}};
  }

 private:
  GameState& _state;
  bool _stain;
  int _answers = 0;
};

// A dao mark earned by a passing condition must be lit while the condition holds, not worked out
// from the finished life. The test looks in two places: the runner's list of lit marks and the
// marks kept on the character.
TEST_F(SimulationRunnerTest, ACarriedLifeLightsAMarkItHeldOnlyMidWayAsPlayDoes) {
  struct Case {
    const char* what;
    bool stain;
    bool lit;
  };
  const Case cases[] = {{"stained for a while", true, true}, {"never stained", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationRunner runner;
    // The mark looked for belongs to this origin, so the batch is held to it instead of drawing
    // one.
    runner.set_origins({"daoist_disciple"});
    runner.set_carry_memory(true);
    runner.set_driver_factory([&](GameState& s) { return std::make_unique<StainForAWhileDriver>(s, c.stain); });
    bool recorded = false;  // the live character holds the mark it lit mid-way, as the run screen records it
    runner.run(1, {}, [&](GameState& batch_state, const Json&) {
      EXPECT_FALSE(batch_state.has_tag("香火失信")) << "the life ends without the stain";
      for (const Json& mark : json::array_ref(batch_state.character(), "dao_marks_earned"))
        recorded = recorded || json::get_string(mark, "id") == "daoist_incense_debt_stain";
    });
    const auto& lit = runner.lit_dao_marks();
    // Comparing the count with exactly 1 also catches a mark listed twice, which would make the
    // left side false in the case that expects it lit.
    EXPECT_EQ(std::count(lit.begin(), lit.end(), "daoist_incense_debt_stain") == 1, c.lit);
    EXPECT_EQ(recorded, c.lit);
  }
}

TEST_F(SimulationRunnerTest, BatchCountsEndingsInTheOrderTheyFirstOccur) {
  SimulationRunner runner;
  // The factory takes one ending per life, so the queue must hold as many entries as lives are
  // run; front() on an empty deque is undefined.
  std::deque<std::string> endings{"ending_a", "ending_b", "ending_a"};
  runner.set_driver_factory([&](GameState& s) {
    std::string type = endings.front();
    endings.pop_front();
    return std::make_unique<ScriptedDriver>(s, std::vector<Json>{ready(card(2))}, type, 4);
  });
  runner.run(3);
  ASSERT_EQ(runner.records().size(), 3u);
  for (const Json& r : runner.records()) EXPECT_EQ(json::get_int(r, "events"), 4);
  const std::vector<std::string> lines = log.lines();
  // Gives a line's position in the log, or lines.size() when it is absent. An absent line would
  // therefore compare as later than every real one, which is why the start line and the ending
  // lines are first checked against n.
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto n = static_cast<std::ptrdiff_t>(lines.size());
  ASSERT_LT(at("══════ V19 自动模拟开始：3 局 ══════"), n);
  ASSERT_LT(at("  ending_a: 2"), n);
  ASSERT_LT(at("  ending_b: 1"), n);
  EXPECT_LT(at("══════ V19 自动模拟开始：3 局 ══════"), at("── 结局分布 ──"));
  EXPECT_LT(at("── 结局分布 ──"), at("  ending_a: 2"));
  // ending_a comes first because the first life ended with it. The count of 2 is not the only
  // possible reason here, but the panel test below separates first occurrence from the other
  // fields.
  EXPECT_LT(at("  ending_a: 2"), at("  ending_b: 1"));
  EXPECT_LT(at("  ending_b: 1"), at("平均事件数: 4.0"));
  EXPECT_LT(at("平均事件数: 4.0"), at("══════ 模拟结束 ══════"));
}

TEST_F(SimulationRunnerTest, CardsMetAreKeyedByTheFormTheirLifeMeets) {
  // An opening is its origin's own card, an epilogue its group's and tone's;
  // an id that is no text, or an empty one, is no card met.
  const std::vector<Json> shown = {
      ready(Json{{"id", "open"}, {"_v19_kind", "opening"}}),
      ready(Json{{"id", "open.stage"}, {"stage", "opening"}}),
      ready(Json{{"id", 5}}),
      ready(Json{{"id", ""}}),
      ready(Json{{"id", "plain"}, {"choices", Json::array({Json{{"text", "选项"}}})}}),
      ready(Json{{"id", "end"}, {"_v19_kind", "ending_epilogue"}, {"_v19_epilogue_group", "qi"},
                 {"_v19_epilogue_tone", "calm"}}),
  };
  // Every card in the list is shown once per life, since the life ends on the answer to the last
  // of them. Six cards are shown, two have unusable ids, and four keys remain.
  SimulationRunner runner;
  runner.set_driver_factory([&](GameState& s) {
    return std::make_unique<ScriptedDriver>(s, shown, "ending_a", static_cast<int>(shown.size()));
  });
  // One origin per life: the first life is hanmen and the second rural, so an opening card gets a
  // different key in each.
  runner.set_origins({"hanmen", "rural"});
  runner.set_life_seeds(3);
  runner.run(2);
  const ReplayVariety::MetCards& met = runner.life_cards();
  ASSERT_EQ(met.size(), 2u);
  for (const auto& [life, origin] : {std::pair<std::size_t, std::string>{0, "hanmen"}, {1, "rural"}}) {
    // The scripted lives never leave realm 0, so all their keys sit in the first list, in the
    // order shown. Both ways of marking an opening, by _v19_kind and by stage, get the origin
    // after an @, while the epilogue gets group/tone.
    EXPECT_EQ(met.origin(life), origin);
    EXPECT_EQ(met.life(life).by_realm[0], (std::vector<std::string>{"open@" + origin, "open.stage@" + origin, "plain",
                                                                     "end@qi/calm"}))
        << origin;
  }
  // Both lives' plain cards are one card; their openings are not.
  EXPECT_EQ(met.cards(0, 0)[2], met.cards(1, 0)[2]);
  // Index 0 holds open@hanmen in one life and open@rural in the other, whereas index 2 is the key
  // plain in both.
  EXPECT_NE(met.cards(0, 0)[0], met.cards(1, 0)[0]);
}

TEST_F(SimulationRunnerTest, ABatchThatKeepsNoLivesCountsAsOneThatKeepsThem) {
  // The same scripted batch twice: once keeping every record and card, once
  // keeping only the counters; the summary and the coverage read the same.
  auto batch = [](bool keep) {
    SimulationRunner runner;
    std::deque<std::string> endings{"ending_a", "ending_b", "ending_a", "ending_c"};
    int life = 0;
    runner.set_driver_factory([&](GameState& s) {
      std::string type = endings.front();
      endings.pop_front();
      ++life;
      // life is already raised when it is read, so the four lives last 3, 4, 5 and 6 events. That
      // makes 18 in all and the mean of 4.5 looked for below.
      return std::make_unique<ScriptedDriver>(s, std::vector<Json>{ready(card(2))}, type, 2 + life);
    });
    runner.set_keep_records(keep);
    runner.set_keep_life_cards(keep);
    runner.set_life_seeds(7);
    runner.run(4);
    // Everything is read out before the runner goes out of scope. Without kept records there is
    // nothing to build a summary from, so the last element stays empty and is not compared.
    return std::make_tuple(runner.records().size(), runner.life_cards().size(),
                           runner.tally().summary_lines(),
                           SimulationRunner::coverage_lines(runner.tally(), {}),
                           keep ? SimulationRunner::summary_lines(runner.records()) : std::vector<std::string>{});
  };
  const auto [kept_records, kept_cards, kept_summary, kept_coverage, from_records] = batch(true);
  const auto [records, cards, summary, coverage, none] = batch(false);
  EXPECT_EQ(kept_records, 4u);
  EXPECT_EQ(kept_cards, 4u);
  EXPECT_EQ(records, 0u);
  EXPECT_EQ(cards, 0u);
  // The running tally must give the same lines as a summary built from the full records; the next
  // check then carries that result over to the batch that kept nothing.
  EXPECT_EQ(kept_summary, from_records);
  EXPECT_EQ(summary, kept_summary);
  EXPECT_EQ(coverage, kept_coverage);
  EXPECT_NE(std::find(summary.begin(), summary.end(), "  ending_a: 2"), summary.end());
  EXPECT_NE(std::find(summary.begin(), summary.end(), "平均事件数: 4.5"), summary.end());
}

TEST(SimulationRunnerSummary, ReadsAsThePanelOfABatch) {
  auto rec = [](const char* type, int events, int age, bool initiated, int realm) {
    return Json{{"ending_type", type}, {"events", events}, {"age", age}, {"dao_initiated", initiated}, {"realm", realm}};
  };
  // Foundation counts every life that reached the foundation realm or above, whatever its ending.
  const std::vector<Json> batch = {rec("natural_death", 10, 60, false, 0), rec("golden_core_lifespan_end", 30, 81, true, 3),
                                   rec("natural_death", 21, 70, true, 2), rec("qi_lifespan_end", 20, 70, true, 1)};
  // Worked numbers: 81 events over 4 lives is 20.25, shown as 20.2, and ages of 281 over 4 give
  // 70.25, shown as 70.2. Foundation counts realms 2 and 3 but not 1, so 2 of 4. Endings stand in
  // order of first occurrence.
  EXPECT_EQ(SimulationRunner::summary_lines(batch),
            (std::vector<std::string>{"── 结局分布 ──", "  natural_death: 2", "  golden_core_lifespan_end: 1",
                                      "  qi_lifespan_end: 1", "入道局数: 3 / 4", "筑基成功: 2 / 4", "平均事件数: 20.2",
                                      "平均卒年: 70.2", "══════ 模拟结束 ══════"}));
  // An empty batch must not divide by zero: both averages read 0.0 and the ending list has its
  // heading but no entries.
  EXPECT_EQ(SimulationRunner::summary_lines({}),
            (std::vector<std::string>{"── 结局分布 ──", "入道局数: 0 / 0", "筑基成功: 0 / 0", "平均事件数: 0.0",
                                      "平均卒年: 0.0", "══════ 模拟结束 ══════"}));
}

// Maps each regular file's path, relative to dir, to its full content. Comparing two such maps
// shows a file added, removed or changed; a folder with no files in it leaves no trace here.
std::map<std::string, std::string> files_under(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    // The session's log takes the batch's summary lines; the stores must not change.
    if (e.path().parent_path().filename() == "logs") continue;
    // Binary mode keeps the bytes as they are, so the comparison is of the stored files and not of
    // translated text.
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out[std::filesystem::relative(e.path(), dir).string()] = text.str();
  }
  return out;
}

std::vector<std::string> batch_folders() {
  std::vector<std::string> out;
  // The process id in the prefix keeps folders of other test processes running at the same time
  // out of the result. The rfind with position 0 below is a starts-with check.
  const std::string prefix = "xianlu_sim_" + std::to_string(::getpid()) + "_";
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
  return out;
}

TEST_F(SimulationRunnerTest, ABatchLeavesThePlayersFilesAndLifeAsTheyWere) {
  SaveManager& saves = services.save_manager();
  seed_global_rng(11);
  // One archived life, then a life in progress with its run save.
  state.start_new_game();
  // Ends the first life at once so that it can be archived; the second start then leaves a life in
  // progress, and the player has a profile, a run save and an archive to be disturbed.
  state.force_run_cap_ending();
  ASSERT_TRUE(saves.archive_finished_life(state.get_character(), state.get_last_ending(), 1));
  state.start_new_game();
  ASSERT_TRUE(saves.save_current_game("main"));
  ASSERT_TRUE(std::filesystem::exists(saves._run_save_path()));
  ASSERT_TRUE(std::filesystem::exists(saves._user_profile_path()));
  ASSERT_TRUE(std::filesystem::exists(saves._ending_archive_path()));
  // Taken after all the setup writes and before any batch, so whatever differs at the end comes
  // from the batches.
  const auto files_before = files_under(data.path());
  // Held by value: a reference into the state would change along with it and the comparison at the
  // end could not fail.
  const Json character_before = state.get_character();
  const std::filesystem::path content_before = ContentDir::root();
  // Turned on beforehand so that two things can be seen: the batch plays with variants off, and
  // the setting is on again afterwards. If it were off from the start, neither check would tell
  // anything.
  EndingTextVariants::set_display_available(true);

  // A carried batch archives every life, in its own folder only.
  for (const bool carry : {false, true}) {
    SimulationRunner runner;
    runner.set_carry_memory(carry);
    int lives_seen = 0;
    runner.run(3, {}, [&](GameState& batch_state, const Json&) {
      ++lives_seen;
      EXPECT_NE(&batch_state, &state);
      // During a batch the process-wide current state is the batch's own, so code that looks it up
      // does not reach the player's life.
      EXPECT_EQ(GameState::current(), &batch_state);
      EXPECT_FALSE(EndingTextVariants::variants_enabled()) << "text variants are off in a batch";
    });
    EXPECT_EQ(lives_seen, 3);
    EXPECT_TRUE(EndingTextVariants::display_available());
  }
  // The flag is shared by the whole process, so it is put back before the remaining checks and
  // does not carry over into later tests.
  EndingTextVariants::set_display_available(false);

  EXPECT_EQ(files_under(data.path()), files_before) << "profile, run save and archive byte for byte";
  // From here on each check covers one process-wide pointer, handler or path that a batch's
  // session takes over and must hand back. One still aimed at the batch would dangle, because the
  // batch's state is gone by now.
  EXPECT_EQ(Services::current(), &services);
  EXPECT_TRUE(PlatformSink::has_track_event_handler()) << "the game's reports reach its platform service again";
  EXPECT_EQ(GameState::current(), &state);
  EXPECT_EQ(RunNameSampler::run_view(), &state);
  EXPECT_EQ(NumericModel::tuning_run_view(), &state);
  EXPECT_EQ(NumericModel::breakthrough_run_view(), &state);
  EXPECT_EQ(ContentDir::root(), content_before);
  EXPECT_TRUE(state.is_game_active());
  EXPECT_EQ(state.get_character(), character_before);
  EXPECT_TRUE(batch_folders().empty()) << "the batch's folder is removed";
}

// Points the temporary folder elsewhere for one scope.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const std::filesystem::path& dir) {
    // The value is copied into a string at once, because the setenv call that follows may
    // invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TMPDIR")) _old = old;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~ScopedTmpDir() {
    // A variable that was unset must be unset again, not set to an empty string; the optional
    // keeps those two apart. The environment belongs to the whole process, so nothing else should
    // read TMPDIR on another thread meanwhile.
    if (_old) ::setenv("TMPDIR", _old->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> _old;
};

TEST_F(SimulationRunnerTest, ABatchKeepsItsFilesInMemoryAndWritesNoneAnywhere) {
  // Made before TMPDIR is redirected, so this folder itself lies in the usual place. It also
  // outlives the redirection, since locals are destroyed in reverse order.
  test::TempDir tmp;
  const auto player_files = files_under(data.path());
  const ScopedTmpDir scoped(tmp.path());
  SimulationRunner runner;
  runner.set_carry_memory(true);
  int lives = 0;
  runner.run(2, {}, [&](GameState&, const Json&) {
    ++lives;
    // A failed ASSERT inside this lambda leaves only the lambda, not the test. It stands before
    // the next line because an equal pointer would mean looking at the player's own save manager.
    ASSERT_NE(Services::current(), &services);
    SaveManager& batch_saves = Services::current()->save_manager();
    EXPECT_TRUE(batch_saves.in_memory());
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "nothing written while the batch plays";
  });
  // Guards the checks inside the callback: had it never been called, they would all have passed
  // unnoticed.
  EXPECT_EQ(lives, 2);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "no folder made, no file left behind";
  EXPECT_EQ(files_under(data.path()), player_files);
}

TEST(NestedServices, TheNewestStillOpenIsCurrentWhateverTheOrderTheyClose) {
  test::TempDir a_dir, b_dir, c_dir;
  // Held by unique_ptr so that each session can be closed at a chosen moment; plain locals could
  // only close in reverse order.
  auto a = std::make_unique<Services>(ServicesConfig{a_dir.path(), test::repo_root()});
  auto b = std::make_unique<Services>(ServicesConfig{b_dir.path(), test::repo_root()});
  auto c = std::make_unique<Services>(ServicesConfig{c_dir.path(), test::repo_root()});
  b.reset();  // out of order: the newest stays current
  EXPECT_EQ(Services::current(), c.get());
  EXPECT_EQ(GameState::current(), &c->game_state());
  c.reset();  // its predecessor is gone: the next one still open takes over
  EXPECT_EQ(Services::current(), a.get());
  EXPECT_EQ(GameState::current(), &a->game_state());
  EXPECT_EQ(RunNameSampler::run_view(), &a->game_state());
  // Closing the last session must leave null behind, not a pointer to a destroyed object.
  a.reset();
  EXPECT_EQ(Services::current(), nullptr);
  EXPECT_EQ(GameState::current(), nullptr);
}

TEST_F(SimulationRunnerTest, ChosenLivesTakeTheirOriginsInTurnAndRememberEachOtherOnlyWhenCarried) {
  for (const bool carry : {false, true}) {
    SCOPED_TRACE(carry ? "carried" : "not carried");
    // Two generators are reseeded, since text variants draw from one of their own. Both settings
    // of carry thus start from the same point.
    seed_global_rng(5);
    TextVariantRng::reseed(5);
    SimulationRunner runner;
    // An origin may be given by id or by its Chinese name; the second one comes back as rural
    // below. Two origins over three lives wrap round, so the third life is hanmen again.
    runner.set_origins({"hanmen", "乡野出身"});
    runner.set_talent("danlinggen");
    runner.set_carry_memory(carry);
    std::vector<std::string> origins, talents;
    std::vector<std::size_t> remembered;  // ids of the life before found in the memory a life starts with
    runner.run(3, {}, [&](GameState& batch_state, const Json& record) {
      // Counted into the life as play counts it, so its archive entry and sand are play's.
      EXPECT_EQ(batch_state.get_run_event_count(), json::get_int(record, "events"));
      origins.push_back(batch_state.get_origin_id());
      talents.push_back(batch_state.get_talent_id());
      const IdSet& memory = batch_state.get_recent_run_event_ids();
      // Stays 0 for the first life, which has none before it. Later the life being reported is
      // already noted, so the one before it is at size() - 2, and its card ids are looked up
      // across all realms.
      std::size_t found = 0;
      // The life just played is the last one noted.
      if (runner.life_cards().size() > 1)
        for (const auto& ids : runner.life_cards().life(runner.life_cards().size() - 2).by_realm)
          for (const std::string& id : ids) found += memory.contains(id);
      remembered.push_back(found);
    });
    EXPECT_EQ(origins, (std::vector<std::string>{"hanmen", "rural", "hanmen"}));
    EXPECT_EQ(talents, (std::vector<std::string>{"danlinggen", "danlinggen", "danlinggen"}));
    ASSERT_EQ(runner.life_cards().size(), 3u);
    EXPECT_EQ(runner.life_cards().origin(1), "rural");
    EXPECT_EQ(remembered[0], 0u);
    for (std::size_t i = 1; i < remembered.size(); ++i) {
      if (carry)
        EXPECT_GT(remembered[i], 0u) << "life " << i + 1 << " remembers the cards of the life before";
      else
        EXPECT_EQ(remembered[i], 0u) << "life " << i + 1;
    }
  }
}

TEST_F(SimulationRunnerTest, ACarriedLifeIsArchivedWholeWithTheCardsItWasShown) {
  seed_global_rng(9);
  TextVariantRng::reseed(9);
  SimulationRunner runner;
  runner.set_carry_memory(true);
  struct Life {
    std::string name;
    std::int64_t events;
    std::size_t history;
  };
  std::vector<Life> lives;
  std::vector<Json> archives;  // the archive as each life ends, before that life goes in
  runner.run(3, {}, [&](GameState& batch_state, const Json& record) {
    // The callback runs before the life just played is archived, so the three snapshots hold 0, 1
    // and 2 entries.
    archives.push_back(Services::current()->save_manager().archive_store().get_archived_endings());
    lives.push_back({json::get_string(batch_state.character(), "name"), json::get_int(record, "events"),
                     json::array_ref(batch_state.character(), "history").size()});
  });
  ASSERT_EQ(archives.size(), 3u);
  for (std::size_t i = 0; i < archives.size(); ++i) {
    ASSERT_EQ(archives[i].size(), i) << "every life before this one is archived";
    for (const Json& entry : archives[i]) {
      const Json& character = json::object_ref(entry, "character");
      const std::string name = json::get_string(character, "name");
      // Archive entries are matched to lives by character name, so the test does not lean on the
      // order of the archive. It does need the three names to differ, as the first match is taken.
      const auto life = std::find_if(lives.begin(), lives.end(), [&](const Life& l) { return l.name == name; });
      ASSERT_NE(life, lives.end()) << name;
      // The archive must agree with the batch's record on the event count and keep the whole
      // history, so an entry shortened on its way in would show up here.
      EXPECT_EQ(json::get_int(entry, "event_count"), life->events) << name;
      EXPECT_EQ(json::array_ref(character, "history").size(), life->history) << name;
    }
  }
}

TEST_F(SimulationRunnerTest, DiceLivesAreSetUpAsTheSetupScreenWouldWithinTheBatchsSand) {
  seed_global_rng(11);
  TextVariantRng::reseed(11);
  SimulationRunner runner;
  runner.set_setup_dice(true);
  runner.set_carry_memory(true);
  std::vector<std::string> origins;
  std::vector<std::int64_t> all_random;  // the profile's count of lives left wholly to chance
  std::int64_t relics = 0;
  // The first observer runs once per life, after its setup: six lives give six entries, and the
  // counter already includes a life that was itself left to chance.
  runner.set_state_observers([&](const GameState& batch_state) {
    origins.push_back(batch_state.get_origin_id());
    all_random.push_back(batch_state.get_meta_counter("random_all.starts"));
    const Json ids = json::get_array(batch_state.get_character(), "prelude_relic_ids");
    EXPECT_FALSE(ids.empty()) << "every life has its possession slot";
    // The id none marks an empty possession slot, so only real relics are added up. The total is
    // taken over the whole batch because a single life may well have none.
    for (const Json& id : ids) relics += id != "none";
  }, {});
  runner.run(6);
  ASSERT_EQ(origins.size(), 6u);
  for (const std::string& origin : origins) EXPECT_TRUE(OriginDefinitions::is_playable_origin(origin)) << origin;
  EXPECT_GT(relics, 0) << "the dice land a starting relic now and then";
  // The expected counters are written out for an interval of 4; changing the constant stops the
  // build here instead of failing with a puzzling list.
  static_assert(SimulationRunner::ALL_RANDOM_EVERY == 4);
  EXPECT_EQ(all_random, (std::vector<std::int64_t>{0, 0, 0, 1, 1, 1})) << "the fourth life presses 全部随机";

  // A chosen origin stands in for the dice's.
  SimulationRunner chosen;
  chosen.set_setup_dice(true);
  chosen.set_origins({"medicine_child"});
  std::vector<std::string> picked;
  std::int64_t counted = 0;
  chosen.set_state_observers([&](const GameState& batch_state) {
    picked.push_back(batch_state.get_origin_id());
    counted = batch_state.get_meta_counter("random_all.starts");
  }, {});
  // Four lives are needed because the fourth is the one that would be left wholly to chance. With
  // one chosen origin it must keep that origin and leave the counter at 0.
  chosen.run(4);
  EXPECT_EQ(picked, std::vector<std::string>(4, "medicine_child"));
  EXPECT_EQ(counted, 0) << "a chosen origin is no start left wholly to chance";

  // A batch of every playable origin leaves the 全部随机 life's origin to the
  // dice; the other lives still take the origins in turn.
  SimulationRunner every;
  every.set_setup_dice(true);
  every.set_carry_memory(true);
  const auto& ids = OriginDefinitions::PLAYABLE_ORIGIN_IDS;
  every.set_origins({ids.begin(), ids.end()});
  std::vector<std::string> in_turn;
  counted = 0;
  every.set_state_observers([&](const GameState& batch_state) {
    const std::int64_t now = batch_state.get_meta_counter("random_all.starts");
    // An unchanged counter means this life was not the one left to chance, so its origin came from
    // the list. The counter is compared before it is updated, and it was set back to 0 for this
    // new runner.
    if (now == counted) in_turn.push_back(batch_state.get_origin_id());
    counted = now;
  }, {});
  every.run(8);
  EXPECT_EQ(counted, 2) << "lives 4 and 8 press 全部随机 and are counted";
  // Eight lives less the fourth and the eighth leave six, and these take the first six origins
  // without a gap: life 5 gets the fourth origin, so a life left to chance uses up no turn.
  EXPECT_EQ(in_turn, std::vector<std::string>(ids.begin(), ids.begin() + 6));
}

TEST_F(SimulationRunnerTest, APickedStartStandsInForTheBatchsAndAChooserReadsEachOptionWhole) {
  seed_global_rng(13);
  TextVariantRng::reseed(13);
  SimulationRunner runner;
  runner.set_setup_dice(true);
  runner.set_carry_memory(true);
  runner.set_origins({"hanmen"});
  // An empty pick keeps the batch's own origin and the dice's root.
  runner.set_start_picker([](std::int64_t index) {
    // The index counts from 0, so only the second life is replaced.
    return index == 1 ? SimulationRunner::StartPick{"royal_orphan", "tianlinggen"} : SimulationRunner::StartPick{};
  });
  std::size_t options = 0, worded = 0;
  runner.set_chooser([&](const Json& card, const GameState&) {
    for (const Json& c : json::array_ref(card, "choices")) {
      ++options;
      worded += !json::get_string(c, "text").empty();
    }
    // The chooser only looks: -1 is the index of no option, and all three lives still reach their
    // end callback with it.
    return std::int64_t{-1};
  });
  std::vector<std::string> origins, talents;
  runner.run(3, {}, [&](GameState& batch_state, const Json&) {
    origins.push_back(batch_state.get_origin_id());
    talents.push_back(batch_state.get_talent_id());
  });
  EXPECT_EQ(origins, (std::vector<std::string>{"hanmen", "royal_orphan", "hanmen"}));
  ASSERT_EQ(talents.size(), 3u);
  // Only the picked life has a known root; the other two come from the dice, so just their number
  // is checked.
  EXPECT_EQ(talents[1], "tianlinggen");
  // Without this the equality below would also hold at 0 and 0, that is, if the chooser had never
  // been asked.
  ASSERT_GT(options, 0u);
  EXPECT_EQ(worded, options) << "a chooser is shown each option as a card observer is, not an empty place";
}

TEST_F(SimulationRunnerTest, RealLivesEndAndTheSameSeedGivesTheSameBatch) {
  // Both generators are reseeded inside the lambda, because the first batch moves them on and the
  // second call must start from the same place.
  auto batch = [&] {
    seed_global_rng(7);
    TextVariantRng::reseed(7);
    SimulationRunner runner;
    runner.run(4);
    return runner.records();
  };
  const std::vector<Json> first = batch();
  ASSERT_EQ(first.size(), 4u);
  for (const Json& r : first) {
    EXPECT_GT(json::get_int(r, "events"), 3) << r.dump();
    EXPECT_LE(json::get_int(r, "events"), SimulationRunner::MAX_SIMULATED_EVENTS);
    EXPECT_FALSE(json::get_string(r, "ending_type").empty());
    EXPECT_GE(json::get_int(r, "age"), 14);
  }
  EXPECT_EQ(batch(), first);
}

// A batch that shows its cards to no one leaves their texts and options
// unbuilt: it plays the same lives as one that shows every card, whose texts
// and options are whole.
TEST_F(SimulationRunnerTest, ABatchWithoutACardObserverPlaysTheLivesOfOneWithIt) {
  // One body serves both runs. Fixed life seeds give them the same lives to play, so any
  // difference comes from whether a card observer is attached.
  auto batch = [&](bool observed) {
    SimulationRunner runner;
    runner.set_life_seeds(11);
    std::vector<std::int64_t> picked;
    std::int64_t options = 0, whole = 0, told = 0;
    if (observed) {
      runner.run(
          5,
          [&](const Json& card, std::int64_t, std::int64_t choice, const Json&) {
            picked.push_back(choice);
            if (!json::get_text(card, "description_template").empty()) ++told;
            for (const Json& option : json::array_ref(card, "choices")) {
              ++options;
              if (option.is_object() && json::has(option, "text")) ++whole;
            }
          },
          {});
    } else {
      runner.run(5);
    }
    // In the run without an observer both counts are 0 and this holds trivially; the stricter
    // checks below apply only to the observed run.
    EXPECT_EQ(whole, options) << "an observed card's options are whole";
    if (observed) {
      EXPECT_GT(options, 20);
      EXPECT_EQ(told, static_cast<std::int64_t>(picked.size())) << "an observed card's text is told";
    }
    return std::make_tuple(runner.records(), runner.life_cards(), SimulationRunner::summary_lines(runner.records()),
                           picked.size());
  };
  const auto [records, cards, summary, shown] = batch(true);
  const auto [plain_records, plain_cards, plain_summary, unused] = batch(false);
  (void)unused;
  EXPECT_EQ(plain_records, records);
  EXPECT_EQ(plain_summary, summary);
  ASSERT_EQ(plain_cards.size(), cards.size());
  // Adds up the card ids noted in all lives and realms. The sum must equal the number of cards the
  // observer saw, so each card shown is noted once.
  std::size_t counted = 0;
  for (std::size_t life = 0; life < cards.size(); ++life) {
    EXPECT_EQ(plain_cards.origin(life), cards.origin(life));
    EXPECT_EQ(plain_cards.life(life).by_realm, cards.life(life).by_realm) << "life " << life;
    for (const auto& ids : cards.life(life).by_realm) counted += ids.size();
  }
  EXPECT_EQ(counted, shown);
}

// The event side as the game's flow holds it: every card and outcome built
// whole and new, none given back.
class FreshRecordsDriver final : public SimulationRunner::LifeDriver {
 public:
  explicit FreshRecordsDriver(GameState& game) : _runtime(game, EventRuntime::StartsLife{}) {}
  void initialize() override { _runtime.initialize(); }
  void begin_run() override { _runtime.begin_run(); }
  Json get_next_presentation() override { return _runtime.get_next_presentation(); }
  Json resolve_choice(std::int64_t choice_index) override { return _runtime.resolve_choice(choice_index); }
  const std::vector<std::string>& played_event_ids() override { return _runtime.event_state().played_ids.keys(); }
  // A life still going at the event cap gets a closing card: the next card of the tribulation
  // endgame if that is under way, otherwise the demon's final card is forced.
  Json presentation_at_cap() override {
    if (_runtime.is_tribulation_endgame_active()) return _runtime.get_next_presentation();
    return _runtime.present_demon_final_card_forced();
  }

 private:
  EventRuntime _runtime;
};

// The batch builds its cards and outcomes for no reader in the storage of the
// last ones and leaves out what no one reads; a batch whose every card and
// outcome is read gets them whole. Both play the lives of the game's own
// flow, which builds every record new: the character before every card and at
// every life's end is the same, and a read card and outcome equal a new one.
TEST_F(SimulationRunnerTest, ABatchThatReadsNoRecordLivesTheLivesOfOneThatBuildsEveryRecordNew) {
  struct Config {
    const char* what;
    bool carried;
  };
  struct Played {
    std::vector<Json> states;  // before every card, and each life's last
    std::vector<Json> cards, outcomes;
    std::vector<Json> records;
  };
  // unread attaches no card observer, read attaches one, and fresh attaches one too but swaps in
  // the driver that builds everything new. Fresh is the yardstick for the other two.
  enum class Path { unread, read, fresh };
  // The marks a carried life lights carry the wall clock's second, which may
  // tick between two plays of the same seeds.
  const auto without_clock = [](Json record) {
    // The lambda receives itself as a parameter because it cannot name itself. It goes through
    // nested objects and arrays, so a clock value is found at any depth.
    const auto strip = [](const auto& self, Json& j) -> void {
      if (j.is_object()) {
        // The loop header has no step on purpose: erase already returns the next position, and the
        // other branch moves on as it recurses. Stepping in the header as well would skip the
        // entry after each erased one.
        for (auto it = j.begin(); it != j.end();)
          if (it.key().ends_with("_at_unix")) it = j.erase(it);
          else self(self, *it++);
      } else if (j.is_array()) {
        for (Json& v : j) self(self, v);
      }
    };
    strip(strip, record);
    return record;
  };
  const auto play = [&](const Config& config, Path path) {
    // The name forge keeps its draws by the life's name salt, so the same
    // seeds played again in one process forge on from where the last play
    // left off: each play starts as a new process would.
    NameForge::reset_for_tests();
    Played p;
    SimulationRunner runner;
    // The seeds are set per life, so the three paths can be compared state by state and not only
    // in their totals.
    runner.set_life_seeds(23);
    runner.set_carry_memory(config.carried);
    if (config.carried) {
      runner.set_setup_dice(true);
      runner.set_origins({"hanmen", "rural", "clan_branch", "exile_people", "royal_orphan", "medicine_child",
                          "daoist_disciple", "sect_heaven_chosen"});
    }
    if (path == Path::fresh)
      runner.set_driver_factory([](GameState& s) { return std::make_unique<FreshRecordsDriver>(s); });
    // This second observer runs before each card. The end callback passed to run() adds each
    // life's last state to the same list, which is therefore longer than the list of cards.
    runner.set_state_observers({}, [&](const GameState& s) { p.states.push_back(without_clock(s.character())); });
    // Left empty for the unread path, which tells the runner that nobody reads the cards and
    // outcomes.
    SimulationRunner::CardObserver on_card;
    if (path != Path::unread)
      on_card = [&](const Json& card, std::int64_t, std::int64_t, const Json& outcome) {
        p.cards.push_back(card);
        p.outcomes.push_back(outcome);
      };
    runner.run(6, on_card, [&](GameState& s, const Json&) { p.states.push_back(without_clock(s.character())); });
    p.records = runner.records();
    return p;
  };
  const Config configs[] = {{"plain lives", false}, {"carried lives with dice", true}};
  for (const Config& config : configs) {
    SCOPED_TRACE(config.what);
    const Played fresh = play(config, Path::fresh);
    const Played read = play(config, Path::read);
    const Played unread = play(config, Path::unread);
    // Six lives must give more than 60 states, or the comparison would cover too little play to
    // mean much.
    ASSERT_GT(fresh.states.size(), 60u);
    EXPECT_EQ(read.records, fresh.records);
    EXPECT_EQ(unread.records, fresh.records);
    // The lengths are asserted before the loop indexes both lists together; a shorter one would be
    // read past its end.
    ASSERT_EQ(read.states.size(), fresh.states.size());
    ASSERT_EQ(unread.states.size(), fresh.states.size());
    for (std::size_t i = 0; i < fresh.states.size(); ++i) {
      EXPECT_EQ(read.states[i], fresh.states[i]) << "state " << i;
      EXPECT_EQ(unread.states[i], fresh.states[i]) << "state " << i;
    }
    ASSERT_EQ(read.cards.size(), fresh.cards.size());
    // Equal outcomes prove little if they are nearly all bare, so those with chips are counted and
    // must be more than half.
    std::size_t chipped = 0;
    for (std::size_t i = 0; i < fresh.cards.size(); ++i) {
      EXPECT_EQ(read.cards[i], fresh.cards[i]) << "card " << i;
      EXPECT_EQ(read.outcomes[i], fresh.outcomes[i]) << "outcome " << i;
      if (!json::array_ref(fresh.outcomes[i], "chips").empty()) ++chipped;
    }
    EXPECT_GT(chipped, fresh.cards.size() / 2) << "most outcomes carry chips to compare";
  }
}

// What a life can start with or meet shows up in a small seeded batch: a
// starting relic from the dice and the ripples after a success; and a
// sword-root life set up with the nameless sutra and the egg meets the
// sutra's card, the awakening it relays to and the egg before a breakthrough.
TEST_F(SimulationRunnerTest, ASmallBatchMeetsRelicsTheEggRipplesTheSutraAndTheSwordAwakening) {
  // Both generators get fixed seeds because the test asks for things that turn up by chance; the
  // same lives come up at every run.
  seed_global_rng(5);
  TextVariantRng::reseed(5);
  std::map<std::string, int> seen;
  // Shared by both runners below, so all sightings go into one map. A label never seen reads as 0
  // when looked up, which the final checks rely on.
  const auto count_card = [&](const Json& card, std::int64_t, std::int64_t, const Json&) {
    const std::string id = json::get_string(card, "id");
    if (id == EventScheduler::SUTRA_CHOICE_EVENT_ID) ++seen["sutra card"];
    if (id == EventScheduler::EGG_OFFER_EVENT_ID) ++seen["egg offer"];
    if (id == "event:v19.talent.sword.awaken.choice") ++seen["sword awakening"];
    if (id.starts_with("event:v19.ripple.")) ++seen["ripple"];
  };
  SimulationRunner dice;
  dice.set_setup_dice(true);
  dice.set_carry_memory(true);
  dice.set_start_observer([&](GameState& batch_state) {
    for (const Json& id : json::array_ref(batch_state.get_character_ref(), "prelude_relic_ids"))
      if (id != "none") ++seen["relic"];
  });
  dice.run(40, count_card, {});
  for (const char* what : {"relic", "ripple"}) EXPECT_GT(seen[what], 0) << what << " never appeared";

  // The sutra and the egg are rare picks of the dice: these lives hold them as a setup that chose them would.
  SimulationRunner sutra;
  for (int life = 0; life < 6; ++life) {
    // The talent is fixed to the sword root, since the awakening card looked for belongs to it.
    // The rest of the character is generated as usual.
    Json character = CharacterGenerator().generate(Json{{"talent_tags", Json::array({"jianlinggen"})}});
    // The possessions go onto the character before the life starts with it, as a setup screen's
    // choice would.
    SetupDice::apply_possessions(character, {"nameless_heart_sutra", "supreme_boiled_egg"});
    state.start_new_game(character);
    // These lives are played directly on the fixture's own state, not in a batch session, so each
    // one needs the start_new_game above it.
    sutra.play_life(state, count_card);
  }
  for (const char* what : {"sutra card", "sword awakening", "egg offer"}) EXPECT_GT(seen[what], 0) << what << " never appeared";
}

}  // namespace
}  // namespace xianlu
