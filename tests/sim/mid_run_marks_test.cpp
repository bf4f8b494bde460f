// The marks settled after every answer of a carried life: the settlement
// passes over the marks the profile already holds that are never revealed
// again, and judges again only the rows that read what the answer moved, and
// must answer and save just what judging every row does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "dao_marks/dao_mark_evaluator.h"
#include "dao_marks/dao_mark_mid_run_judge.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "services/services.h"
#include "sim/simulation_runner.h"
#include "state/game_state.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(MidRunMarks, PassingLitMarksOverSettlesAsJudgingEveryRow) {
  for (const std::uint64_t seed : {3u, 8u}) {
    SCOPED_TRACE(seed);
    test::TempDir data;
    LogCapture quiet;
    Services services(ServicesConfig{data.path(), test::repo_root()});
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    SimulationRunner runner;
    runner.set_carry_memory(true);
    int answers = 0, with_lit_marks = 0, lighting = 0;
    const auto on_card = [&](const Json&, std::int64_t, std::int64_t, const Json&) {
      GameState& state = Services::current()->game_state();
      if (!state.is_game_active()) return;
      SaveManager& saves = Services::current()->save_manager();
      saves.set_clock_for_tests([] { return 1234.0; });
      ProfileStore& store = saves.profile_store();
      const ProfileStore::View held = store.get_user_profile_view();
      ASSERT_TRUE(store.marks_normalized_in(held));
      // Every row judged, on a copy of the profile: nothing is written.
      Json profile = *held;
      Json marks = std::move(profile["dao_marks"]);
      if (!json::object_ref(marks, "nodes").empty()) ++with_lit_marks;
      const Json whole = saves.dao_settlement().settle_normalized_dao_marks(
          std::move(profile), std::move(marks), state.character(), Json::object(), 1234, 0, false, true, false);

      const Json settled = saves.dao_settlement().settle_mid_run_dao_marks(state.character());
      ASSERT_TRUE(json::get_bool(settled, "ok"));
      for (const char* key : {"earned", "meta_unlocks", "achieved_epic"})
        ASSERT_EQ(json::array_ref(settled, key).dump(), json::array_ref(whole, key).dump()) << key << ", answer " << answers;
      const Json& earned = json::array_ref(settled, "earned");
      if (!earned.empty()) {
        ++lighting;
        // The same marks saved, in the file's key order.
        EXPECT_EQ(SaveManager::_file_order(json::object_ref(*store.get_user_profile_view(), "dao_marks")).dump(),
                  SaveManager::_file_order(json::object_ref(json::object_ref(whole, "profile"), "dao_marks")).dump());
        // As the batch records it: its own settlement after this one lights nothing.
        state.record_mid_run_dao_marks(earned);
      }
      ++answers;
    };
    runner.run(8, on_card, [](GameState&, const Json&) {});
    EXPECT_GT(answers, 200);
    EXPECT_GT(with_lit_marks, answers / 2);
    EXPECT_GT(lighting, 3);
  }
}

// The judge that keeps what it read, over every answer of carried lives of
// every origin, dice-rolled: with no row passed over, and with the lit marks
// passed over as the settlement passes them, it answers as the whole judge,
// while judging again only a small share of the rows. So does one told by
// the life, as the batch tells it, when its tags, records and possessions
// are as before: a write in play that moved none of its marks would show here.
TEST(MidRunMarks, KeptJudgeAnswersAsTheWholeJudgeAtEveryAnswer) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  seed_global_rng(5);
  TextVariantRng::reseed(5);
  SimulationRunner runner;
  runner.set_carry_memory(true);
  runner.set_setup_dice(true);
  runner.set_origins({"hanmen", "rural", "clan_branch", "exile_people", "royal_orphan", "medicine_child",
                      "daoist_disciple", "sect_heaven_chosen"});
  DaoMarkMidRunJudge every_row, lit_passed_over, told;
  std::size_t answers = 0, judged = 0, rows = 0, passing = 0, records_unmoved = 0, possessions_unmoved = 0;
  struct {
    const GameState* life = nullptr;
    std::uint64_t tags = 0, records = 0, possessions = 0;
  } told_last;
  const auto on_card = [&](const Json&, std::int64_t, std::int64_t, const Json&) {
    GameState& state = Services::current()->game_state();
    if (!state.is_game_active()) return;
    const ProfileStore::View held = Services::current()->save_manager().profile_store().get_user_profile_view();
    const Json& counters = json::object_ref(*held, "meta_counters");
    std::vector<std::string> lit;
    for (const auto& [id, entry] : json::object_ref(json::object_ref(*held, "dao_marks"), "nodes").items())
      lit.push_back(id);
    const std::vector<unsigned char> passed = DaoMarkEvaluator::catalogue_rows_of(lit);
    if (!lit.empty()) ++passing;
    const Json& life = state.character();
    ASSERT_EQ(every_row.evaluate(life, counters, {}).dump(), DaoMarkEvaluator::evaluate_mid_run(life, counters).dump())
        << "answer " << answers;
    ASSERT_EQ(lit_passed_over.evaluate(life, counters, passed).dump(),
              DaoMarkEvaluator::evaluate_mid_run(life, counters, passed).dump())
        << "answer " << answers;
    told.tags_as_before = told_last.life == &state && told_last.tags == state.held_tags_version();
    told.records_as_before = told_last.life == &state && told_last.records == state.records_version();
    told.possessions_as_before = told_last.life == &state && told_last.possessions == state.possessions_epoch();
    if (told.records_as_before) ++records_unmoved;
    if (told.possessions_as_before) ++possessions_unmoved;
    told_last = {&state, state.held_tags_version(), state.records_version(), state.possessions_epoch()};
    ASSERT_EQ(told.evaluate(life, counters, passed).dump(),
              DaoMarkEvaluator::evaluate_mid_run(life, counters, passed).dump())
        << "answer " << answers << " told by the life";
    judged += every_row.rows_judged();
    rows += DaoMarkEvaluator::catalogue_rows_of({}).size();
    ++answers;
  };
  runner.run(12, on_card, [](GameState&, const Json&) {});
  EXPECT_GT(answers, 300u);
  EXPECT_GT(passing, answers / 2);
  EXPECT_LT(judged * 10, rows) << "judged " << judged << " of " << rows;
  // Most answers write none of the records, nor the possessions.
  EXPECT_GT(records_unmoved * 2, answers);
  EXPECT_GT(possessions_unmoved * 2, answers);
}

// The kept judge reads the profile's counters again only when the store's
// copy may have changed: a small save of one counter is such a change, so
// the mark that counter reaches lights at the very next answer.
TEST(MidRunMarks, ACounterASmallSaveMovesLightsItsMarkAtTheNextAnswer) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  seed_global_rng(4);
  GameState& state = services.game_state();
  state.start_new_game();
  SaveManager& saves = services.save_manager();
  ProfileStore& store = saves.profile_store();
  const auto lights_lore_mark = [&] {
    const DaoMarkSettlement::MidRunSettled settled = saves.dao_settlement().settle_mid_run(state.character(), false);
    EXPECT_TRUE(settled.ok);
    const Json& earned = settled.earned.is_array() ? settled.earned : json::empty_array();
    return std::any_of(earned.begin(), earned.end(),
                       [](const Json& m) { return json::get_text(m, "id") == "fellow_jiwen"; });
  };
  EXPECT_FALSE(lights_lore_mark());
  EXPECT_FALSE(lights_lore_mark());
  ASSERT_TRUE(store.add_meta_counter("fellow.lore", 4));
  EXPECT_FALSE(lights_lore_mark());
  const std::uint64_t before = store.held_change_serial();
  ASSERT_TRUE(store.add_meta_counter("fellow.lore", 1));
  EXPECT_NE(store.held_change_serial(), before);
  EXPECT_TRUE(lights_lore_mark());
}

// A clan life of its own store, started; each answer is settled under the
// life's marks and set beside the whole judge's.
struct MarkedLife {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  SaveManager& saves = services.save_manager();
  MarkedLife() {
    seed_global_rng(6);
    state.start_new_game();
  }
  // The ids the settlement lights now (under the tags mark, the records mark
  // when `records` and the possessions mark when `possessions`), and those
  // the whole judge lights that the profile does not hold yet.
  std::pair<std::vector<std::string>, std::vector<std::string>> settle(bool records, bool possessions = false) {
    const ProfileStore::View held = saves.profile_store().get_user_profile_view();
    const Json& nodes = json::object_ref(json::object_ref(*held, "dao_marks"), "nodes");
    std::vector<std::string> expected;
    for (const Json& mark :
         DaoMarkEvaluator::evaluate_mid_run(state.character(), json::object_ref(*held, "meta_counters")))
      if (!nodes.contains(json::get_string(mark, "id"))) expected.push_back(json::get_string(mark, "id"));
    DaoMarkSettlement::TagsMark mark{.life = &state, .version = state.held_tags_version(), .records = {}, .possessions = {}};
    if (records) mark.records = state.records_version();
    if (possessions) mark.possessions = state.possessions_epoch();
    const DaoMarkSettlement::MidRunSettled settled = saves.dao_settlement().settle_mid_run(state.character(), false, mark);
    EXPECT_TRUE(settled.ok);
    std::vector<std::string> earned;
    for (const Json& m : settled.earned.is_array() ? settled.earned : json::empty_array())
      earned.push_back(json::get_string(m, "id"));
    return {earned, expected};
  }
  // A write of the life: whether the mark followed must move, and whether
  // the step must light a mark.
  struct Step {
    const char* what;
    std::function<void(GameState&)> change;
    bool writes = true;
    bool lights = false;
  };
  // Each step, then a settlement as `settle` makes it: `mark` moves exactly at
  // the steps that write, and the settlement lights what the whole judge lights.
  void play(const std::vector<Step>& steps, std::uint64_t (GameState::*mark)() const, bool possessions) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      const std::uint64_t before = (state.*mark)();
      step.change(state);
      EXPECT_EQ((state.*mark)() != before, step.writes);
      const auto [earned, expected] = settle(true, possessions);
      EXPECT_EQ(earned, expected);
      if (step.lights) {
        EXPECT_FALSE(earned.empty());
      }
    }
  }
};

// Under the life's tags mark the settlement compares the tags only when the
// life says they may have moved; a tag written straight into the live record,
// added, overwritten in place or brought by a new life is still seen, and the
// mark it reaches lights at the very next answer, as the whole judge lights it.
TEST(MidRunMarks, TagsTheLifeMarksUnmovedAreNotComparedAndEveryWriteIsSeen) {
  MarkedLife life;
  ASSERT_EQ(life.state.get_origin_id(), "clan_branch");
  const auto overwrite = [](GameState& s, const char* from, const char* to) {
    for (Json& t : s.get_character_ref()["tags"])
      if (t == from) t = to;
  };
  struct Step {
    const char* what;
    std::function<void(GameState&)> change;
    bool lights = false;  // the step must light a mark
  };
  const std::vector<Step> steps = {
      {"the first answer", [](GameState&) {}},
      {"nothing moved", [](GameState&) {}},
      {"a tag through the state", [](GameState& s) { s.add_tag("道心坚定"); }},
      {"a tag written straight into the live record",
       [](GameState& s) { s.get_character_ref()["tags"].push_back("族谱留名"); }, true},
      {"nothing moved again", [](GameState&) {}},
      {"a tag's text overwritten in place", [&](GameState& s) { overwrite(s, "道心坚定", "仙族鼎盛"); }, true},
      {"a new life", [](GameState& s) { s.start_new_game(); }},
      {"its tag written straight in", [](GameState& s) { s.get_character_ref()["tags"].push_back("族谱留名"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(life.state);
    const auto [earned, expected] = life.settle(false);
    EXPECT_EQ(earned, expected);
    if (step.lights) {
      EXPECT_FALSE(earned.empty());
    }
  }
}

// Under the life's records mark the settlement compares the realm, who the
// life is and its records only when the life says they were written. Each
// write below, through the state or straight into the live record, moves the
// mark, and what it reaches lights at the very next answer, as the whole
// judge lights it; an answer with nothing written leaves the mark alone.
TEST(MidRunMarks, RecordsTheLifeMarksUnwrittenAreNotComparedAndEveryWriteIsSeen) {
  MarkedLife life;
  ASSERT_EQ(life.state.get_origin_id(), "clan_branch");
  Json saved;
  const std::vector<MarkedLife::Step> steps = {
      {"the first answer", [](GameState&) {}, false},
      {"the realm through the state", [](GameState& s) { s.set_realm(3); }, true, true},
      {"nothing written", [](GameState&) {}, false},
      {"a chain flag through the state", [](GameState& s) { s.record_chain_flag("clan_line"); }, true, true},
      {"the realm written straight into the live record",
       [&](GameState& s) {
         saved = s.to_save_data();
         s.get_character_ref()["realm"] = 5;
       },
       true, true},
      {"nothing written again", [](GameState&) {}, false},
      {"a Dao counter through the state", [](GameState& s) { s.record_dao_counter("test.count", 1); }},
      {"a relic's state through the state", [](GameState& s) { s.dao_entry().mark_dao_invitation_used(); }},
      {"the terminal state through the state", [](GameState& s) { s.breakthroughs().set_terminal_state("pending"); }},
      {"the origin written straight in", [](GameState& s) { s.get_character_ref()["origin_id"] = "hanmen"; }, true,
       true},
      {"a ledger of the new origin through the state", [](GameState& s) { s.ledgers().add_resolve(50); }},
      {"a life restored from before", [&](GameState& s) { ASSERT_TRUE(s.restore_from_save_data(saved)); }},
      {"a new life", [](GameState& s) { s.start_new_game(); }},
  };
  life.play(steps, &GameState::records_version, false);
}

// Under the life's possessions mark the settlement compares the possessions
// only when the life says they were written. Each write below, through the
// state or straight into the live record, moves the mark, and what it
// reaches lights at the very next answer, as the whole judge lights it; an
// answer with nothing written leaves the mark alone.
TEST(MidRunMarks, PossessionsTheLifeMarksUnwrittenAreNotComparedAndEveryWriteIsSeen) {
  MarkedLife life;
  const auto set_rarity = [](GameState& s, const char* name, const char* rarity) {
    for (Json& p : s.get_character_ref()["possessions"])
      if (json::get_string(p, "name") == name) p["rarity"] = rarity;
  };
  const std::vector<MarkedLife::Step> steps = {
      {"the first answer", [](GameState&) {}, false},
      {"a plain skill gained through the state", [](GameState& s) { s.add_possession("青木诀", "skills", "white", "t_skill"); }},
      {"nothing written", [](GameState&) {}, false},
      {"a red treasure gained through the state",
       [](GameState& s) { s.add_possession("赤霄残片", "treasures", "red", "t_red"); }, true, true},
      {"the skill advanced a stage through the state",
       [](GameState& s) { ASSERT_TRUE(json::get_bool(s.skills_held().stage_up_skill("t_skill"), "ok")); }},
      {"the treasure lost through the state", [](GameState& s) { ASSERT_TRUE(s.remove_possession("赤霄残片")); }},
      {"nothing written again", [](GameState&) {}, false},
      {"the skill made red straight in the live record", [&](GameState& s) { set_rarity(s, "青木诀", "red"); }, true,
       true},
      {"a new life", [](GameState& s) { s.start_new_game(); }},
  };
  life.play(steps, &GameState::possessions_epoch, true);
}

}  // namespace
}  // namespace xianlu
