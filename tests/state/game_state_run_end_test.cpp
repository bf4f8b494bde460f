// The end of a life and what it keeps: the death-save chain, the one ending
// of a life, relic uses and their reveal cards, the reveal budget, the run
// snapshot and the one-shot notices.

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>

#include "data/possession_definitions.h"
#include "data/stat_table.h"
#include "data/tag_table.h"
#include "services/services.h"
#include "state/game_state_support.h"
#include "store/save_manager.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using test::StateFixture;

// Replaces the whole relic list with the one jade. The record comes in by value, so a caller's
// literal stays as it was and the changed copy is handed back for fx.start().
Json with_jade(Json character) {
  character["prelude_relic_ids"] = Json::array({"twin_fish_jade"});
  return character;
}

// Matches on the stored id, not the shown name. The distinction matters here because
// remove_possession() is called elsewhere in these tests with the shown name.
bool holds(const GameState& state, const char* id) {
  for (const Json& p : state.get_possessions())
    if (json::get_string(p, "id") == id) return true;
  return false;
}

// Keeps the chips in payload order, so the comparisons below also pin the order in which a card
// lists its gains and losses.
std::vector<std::string> chip_texts(const Json& payload) {
  std::vector<std::string> out;
  for (const Json& c : json::array_ref(payload, "chips")) out.push_back(json::get_string(c, "text"));
  return out;
}

// The title is built from the type, so "heng_death" gives 结局·heng_death, the text the log check
// further down counts.
Json ending_of(const char* type) { return Json{{"type", type}, {"title", std::string("结局·") + type}}; }

// Runs the same end_game() call over a table of deaths. The cases differ in what the life holds
// and how it dies, and the columns say whether the life goes on, what it reads as notice, and
// which possessions stay or go.
TEST(DeathSaves, EachDeathTriesOnlyItsOwnSaves) {
  struct Case {
    const char* name;
    Json character;
    std::function<void(GameState&)> prepare;
    const char* type;
    bool saved;
    const char* notice;
    std::vector<const char*> kept;   // possession ids still held afterwards
    std::vector<const char*> spent;  // possession ids given up
  };
  const auto none = [](GameState&) {};
  // The first two rows fix the order of the chain: with both jade and token a violent death breaks
  // the jade and leaves the token, and only without the jade does the token go. The pursuit rows
  // show that the royal seal answers that death while the jade does not. The last two rows hold
  // the jade and still end, with nothing spent.
  const Case cases[] = {
      {"violent death of an exile with jade and token", with_jade(Json{{"origin_id", "exile_people"}}), none,
       "heng_death", true, "千钧一发之际，双鱼玉佩应声碎裂——你死里逃生。", {"origin_exile_rust_token"},
       {"twin_fish_jade"}},
      {"violent death of an exile with the token only", Json{{"origin_id", "exile_people"}}, none, "heng_death",
       true, "千钧一发之际，怀中锈铁号牌碎裂——你死里逃生。", {}, {"origin_exile_rust_token"}},
      {"pursuit of a royal orphan with the seal", Json{{"origin_id", "royal_orphan"}}, none, "pursuit_death", true,
       "千钧一发之际，怀中残印碎裂——你死里逃生。", {}, {"origin_royal_broken_seal"}},
      {"pursuit of a royal orphan who gave the seal up", Json{{"origin_id", "royal_orphan"}},
       [](GameState& s) { s.remove_possession("残缺王印"); }, "pursuit_death", false, "", {}, {}},
      {"pursuit of a jade holder of another origin", with_jade(Json{{"origin_id", "hanmen"}}), none, "pursuit_death",
       false, "", {"twin_fish_jade"}, {}},
      {"breakthrough death with the jade", with_jade(Json{{"origin_id", "hanmen"}}), none, "breakthrough_death",
       false, "", {"twin_fish_jade"}, {}},
      {"run cap with the jade", with_jade(Json{{"origin_id", "exile_people"}}), none, "run_cap", false, "",
       {"twin_fish_jade", "origin_exile_rust_token"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per row, since a save spends a possession and would otherwise change what
    // the next row starts with.
    StateFixture fx;
    fx.start(c.character);
    // Runs after the start because the keepsakes are possessions of a running life. The seal can
    // only be given up once it has been handed out.
    c.prepare(fx.state);
    // Counted after the preparation, so an entry written while preparing could not be mistaken for
    // the one the save writes.
    const std::size_t history = fx.state.get_history_snapshot().size();
    fx.state.end_game(ending_of(c.type));
    EXPECT_EQ(fx.state.is_game_active(), c.saved);
    EXPECT_EQ(fx.state.take_relic_save_notice(), c.notice);
    EXPECT_EQ(fx.state.take_relic_save_notice(), "") << "the notice is read once";
    for (const char* id : c.kept) EXPECT_TRUE(holds(fx.state, id)) << id;
    for (const char* id : c.spent) EXPECT_FALSE(holds(fx.state, id)) << id;
    const Json reveals = fx.state.relics().take_possession_triggers();
    // The emptiness test must come first, because spent[0] does not exist in the rows that give
    // nothing up. The std::string makes this a comparison of text instead of pointers.
    if (!c.spent.empty() && std::string(c.spent[0]) == "twin_fish_jade") {
      ASSERT_EQ(reveals.size(), 1u);
      // After a violent death the inner demon rises by 2. The demon death tested next is the case
      // where the same jade lowers it.
      EXPECT_EQ(chip_texts(reveals[0]), (std::vector<std::string>{"寿元 +1", "心魔 +2", "失：双鱼玉佩"}));
    } else {
      EXPECT_TRUE(reveals.empty()) << "an origin keepsake plays no relic card";
    }
    if (c.saved) {
      EXPECT_EQ(fx.state.get_history_snapshot().size(), history + 1) << "the save writes its entry";
      EXPECT_GE(fx.stat("lifespan"), 1);
      // A survived death must leave no trace as an ending: the stored one is still the empty
      // object, not the ending that was passed in.
      EXPECT_EQ(fx.state.get_last_ending(), Json::object());
    } else {
      EXPECT_EQ(json::get_string(fx.state.get_last_ending(), "type"), c.type);
    }
  }
}

// The demon starts at 80. A relief of 30 alone would leave 50, still over the warning line of 30,
// so the plain case has to go further and lands at 29, one below the line. With the frost tag the
// jade takes 46 instead of 51 and leaves 34.
TEST(DeathSaves, TheJadeTakesTheDemonBelowItsWarningLineAndShowsWhatItTook) {
  // The 29 and 34 in the table were worked out from these two values. If the content changes them,
  // the test stops here with a clear cause instead of failing on the results.
  ASSERT_EQ(NumericModel::get_twin_fish_demon_relief(), 30);
  ASSERT_EQ(NumericModel::get_inner_demon_warning_threshold(), 30);
  struct Case {
    bool frost_lock;
    std::int64_t left;
  };
  for (const Case& c : {Case{false, 29}, Case{true, 34}}) {
    SCOPED_TRACE(c.frost_lock);
    StateFixture fx;
    fx.start(with_jade(Json{{"origin_id", "hanmen"}}));
    // The tag goes in before the stat is set, so the 80 written next is the value the relief
    // starts from in both cases.
    if (c.frost_lock) fx.state.add_tag("霜锁万机");
    fx.state.set_stat("inner_demon", 80);
    fx.state.end_game(ending_of("demon_death"));
    ASSERT_TRUE(fx.state.is_game_active());
    EXPECT_EQ(fx.stat("inner_demon"), c.left);
    // The amount really taken, 51 without the tag and 46 with it. The history chip and the card
    // are both held to this number, not to the nominal relief of 30.
    const std::int64_t taken = 80 - c.left;
    const Json entry = fx.state.get_history_snapshot().back();
    // The history chip writes the loss with the typographic minus sign, while the card checked
    // below uses a plain hyphen. The two texts look alike but are different strings. The history
    // chip also carries the stat and the signed delta as data.
    EXPECT_EQ(entry["chips"][0], (Json{{"kind", "stat"},
                                       {"text", "心魔 −" + std::to_string(taken)},
                                       {"stat", "inner_demon"},
                                       {"delta", -taken}}));
    const Json reveals = fx.state.relics().take_possession_triggers();
    ASSERT_EQ(reveals.size(), 1u);
    // For a demon death the demon chip leads and the lifespan chip follows, the reverse of the
    // order after a violent death.
    EXPECT_EQ(chip_texts(reveals[0]),
              (std::vector<std::string>{"心魔 -" + std::to_string(taken), "寿元 +1", "失：双鱼玉佩"}))
        << "the chip shows the relief really applied";
  }
}

// Calls the aftermath check twice with the demon at its threshold. With the jade held the death is
// met at once and the life goes on. With the jade gone the same check only marks the death as
// deferred.
TEST(DeathSaves, TheDemonCheckSpendsTheSaveItCountsOn) {
  StateFixture fx;
  fx.start(with_jade(Json{{"origin_id", "hanmen"}}));
  // Sets the stat to exactly the threshold, so reaching it must already count, not only passing
  // it. The value is asked from the state because it is the effective one for this life.
  fx.state.set_stat("inner_demon", fx.state.get_effective_demon_death_threshold());
  fx.state.check_v19_aftermath();
  EXPECT_TRUE(fx.state.is_game_active());
  EXPECT_FALSE(fx.state.deferred_deaths().is_demon_death_deferred());
  EXPECT_FALSE(holds(fx.state, "twin_fish_jade")) << "the save it counted on was spent";

  // Raised again because the jade has lowered the demon. The threshold is read anew instead of
  // being reused from before the save.
  fx.state.set_stat("inner_demon", fx.state.get_effective_demon_death_threshold());
  fx.state.check_v19_aftermath();
  EXPECT_TRUE(fx.state.deferred_deaths().is_demon_death_deferred()) << "without a save the death waits for its card";
  // A deferred death is not yet an ending, so nothing with a type may be stored at this point.
  EXPECT_FALSE(fx.state.get_last_ending().contains("type"));
}

// Sends three endings at one life. The first closes it, and the two later calls must neither
// announce again nor replace what was stored.
TEST(EndOfLife, OnlyTheFirstEndingCountsAndListenersGetTheirOwnCopy) {
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  std::vector<Json> announced;
  // Connected before any ending is sent, so the list holds every announcement of this life. The
  // copy is pushed before the argument is altered, which keeps the added text out of it.
  fx.state.game_ended.connect([&](const Json& e) {
    announced.push_back(e);
    // Plays a listener that writes into what it receives. The check on "epilogue" below would fail
    // if the signal handed out the stored ending itself.
    const_cast<Json&>(e)["epilogue"] = "屏幕自己添上的尾声";
  });
  // Finalizing without a deferral returns an empty object and leaves the life running. It is
  // called first, while there is still a life it could wrongly end.
  EXPECT_EQ(fx.state.deferred_deaths().finalize_deferred_demon_death(), Json::object()) << "no deferral: nothing ends";
  EXPECT_TRUE(fx.state.is_game_active());

  fx.state.end_game(ending_of("heng_death"));
  fx.state.end_game(ending_of("demon_death"));
  fx.state.force_run_cap_ending();
  ASSERT_EQ(announced.size(), 1u);
  const Json last = fx.state.get_last_ending();
  EXPECT_EQ(json::get_string(last, "type"), "heng_death");
  // ending_of() supplies only a type and a title, so a tier found here was added while the life
  // was being closed.
  EXPECT_FALSE(json::get_string(last, "fulfillment_tier").empty());
  EXPECT_FALSE(last.contains("epilogue")) << "the stored ending is not the screen's copy";
  EXPECT_EQ(fx.log.count("GameState: 游戏结束 — 结局·heng_death"), 1);
}

// A judge that awards the same two marks whatever it is given, and keeps the list it was shown.
// The spaces around the second id let the test see that the record stores the mark as it was
// awarded.
class FakeMarks : public DaoMarkEvaluatorView {
 public:
  Json evaluate(const Json& character, const Json&) const override {
    // What the judge reads is the list as the life left it, before the close adds to it.
    seen = json::array_ref(character, "dao_marks_earned");
    return Json::array({Json{{"id", "mark_a"}}, Json{{"id", " mark_b "}}});
  }
  // Mutable because evaluate() is const. It holds the list from the latest call only, so it has to
  // be checked before another life ends.
  mutable Json seen;
};

// With mark_a already recorded in mid-life, the judge's mark_a is dropped and its mark_b appended,
// which makes two entries. Without a mid-life list the judge still runs, yet the record gains no
// dao_marks_earned key.
TEST(EndOfLife, EndOfLifeMarksJoinTheMidLifeOnesOncePerId) {
  FakeMarks marks;
  for (bool mid_life : {true, false}) {
    SCOPED_TRACE(mid_life);
    StateFixture fx;
    fx.start(Json{{"origin_id", "hanmen"}});
    // The state is given a plain pointer. The judge is declared outside the loop and therefore
    // outlives each fixture that uses it.
    fx.state.set_dao_mark_evaluator(&marks);
    if (mid_life) fx.state.record_mid_run_dao_marks(Json::array({Json{{"id", "mark_a"}, {"note", "mid"}}}));
    fx.state.end_game(ending_of("heng_death"));
    const Json record = fx.state.get_character();
    if (mid_life) {
      ASSERT_TRUE(record["dao_marks_earned"].is_array());
      ASSERT_EQ(record["dao_marks_earned"].size(), 2u);
      // The note tells the two mark_a records apart, since the judge's has none. Finding it proves
      // that the earlier record was kept and not replaced by one with the same id.
      EXPECT_EQ(record["dao_marks_earned"][0]["note"], "mid") << "the mid-life record stays";
      EXPECT_EQ(record["dao_marks_earned"][1]["id"], " mark_b ");
      EXPECT_EQ(marks.seen, Json::array({Json{{"id", "mark_a"}, {"note", "mid"}}})) << "the judge reads the mid-life list";
    } else {
      // A record that has no such list is shown to the judge as an empty array.
      EXPECT_EQ(marks.seen, Json::array());
      EXPECT_FALSE(record.contains("dao_marks_earned"));
    }
  }
}

// Calls the revival directly instead of going through end_game(). It must restore years, write its
// history entry and spend the jade, without leaving the tag that marks a life as defying its hard
// limit.
TEST(EndOfLife, TheJadesLifespanRevivalAddsItsYearsWithoutTheDefyingTag) {
  StateFixture fx;
  fx.start(with_jade(Json{{"origin_id", "hanmen"}}));
  // Starting from zero makes the resulting lifespan equal to the revival years alone, so the check
  // needs no other number.
  fx.state.set_stat("lifespan", 0);
  ASSERT_TRUE(fx.state._try_twin_fish_lifespan_revival());
  EXPECT_EQ(fx.stat("lifespan"), NumericModel::get_twin_fish_revival_years());
  EXPECT_FALSE(fx.state.has_tag(GameState::HARD_LIMIT_DEFYING_TAG));
  EXPECT_EQ(fx.state.get_history_snapshot().back()["chips"][0]["text"],
            "寿元 +" + std::to_string(NumericModel::get_twin_fish_revival_years()));
  EXPECT_FALSE(fx.state._try_twin_fish_lifespan_revival()) << "the jade is gone";
}

// --- relics and the reveal queue

Json payload(const char* title) { return Json{{"title", title}, {"icon_path", "assets/ui/icons/x.png"}}; }

// Follows two limits at once: two reveals for the identity tier and three over all budgeted tiers.
// 甲 and 乙 fill the identity tier, so 丙 is refused. 丁 takes the third global place, so 戊 is
// refused. 己 and 庚 pass afterwards because their tiers draw on no budget.
TEST(RevealQueue, BudgetedTiersDegradeOverTheirLimitsAndRelicsNeverCount) {
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  GameState& s = fx.state;
  EXPECT_TRUE(s.relics().queue_reveal(payload("甲"), GameState::REVEAL_TIER_IDENTITY));
  EXPECT_TRUE(s.relics().queue_reveal(payload("乙"), GameState::REVEAL_TIER_IDENTITY));
  EXPECT_FALSE(s.relics().queue_reveal(payload("丙"), GameState::REVEAL_TIER_IDENTITY)) << "a third identity";
  // The numbers show which limit applied: the tier stands at 2 of 2 while the global count is
  // still 2 of 3.
  EXPECT_EQ(fx.log.count("GameState.queue_reveal: 预算池降级一件（tier=identity 2/2，全局 2/3）"), 1);
  EXPECT_TRUE(s.relics().queue_reveal(payload("丁"), GameState::REVEAL_TIER_MECHANISM));
  EXPECT_FALSE(s.relics().queue_reveal(payload("戊"), GameState::REVEAL_TIER_ACHIEVEMENT))
      << "the global budget is used up";
  EXPECT_TRUE(s.relics().queue_reveal(payload("己"), GameState::REVEAL_TIER_POSSESSION));
  EXPECT_TRUE(s.relics().queue_reveal(payload("庚"), "legendary")) << "an unknown tier has no budget";
  // A payload without an icon is turned away even in a tier that has no budget. It is a rejection,
  // not a degradation, so degraded_count below stays at 2.
  EXPECT_FALSE(s.relics().queue_reveal(Json{{"title", "无图"}}, GameState::REVEAL_TIER_POSSESSION));
  EXPECT_EQ(fx.log.count("GameState.queue_reveal: 载荷缺题字/图标，拒收（tier=possession）"), 1);

  // Only reveals that were let in are counted. The refused achievement has no entry under "used",
  // and neither the possession nor the unknown tier appears there.
  EXPECT_EQ(s.relics().get_reveal_budget_state(),
            (Json{{"used", {{"identity", 2}, {"mechanism", 1}}}, {"global_used", 3}, {"degraded_count", 2}}));
  // Peeking leaves the queue alone, as the take that follows still finds all five. The take
  // returns them in the order they were queued and empties the queue.
  EXPECT_EQ(s.relics().peek_possession_triggers().size(), 5u);
  std::vector<std::string> queued;
  for (const Json& p : s.relics().take_possession_triggers()) queued.push_back(json::get_string(p, "title"));
  EXPECT_EQ(queued, (std::vector<std::string>{"甲", "乙", "丁", "己", "庚"}));
  EXPECT_TRUE(s.relics().take_possession_triggers().empty());
  // The two degraded reveals wait in a list of their own, which is also emptied by reading it.
  // They never mix with the cards taken above.
  EXPECT_EQ(s.relics().take_reveal_degraded().size(), 2u);
  EXPECT_TRUE(s.relics().take_reveal_degraded().empty());
}

// Fills the three global places with two identities and one mechanism, then asks for one reveal of
// each other budgeted tier used here. Both are refused, whichever of the two comes next.
TEST(RevealQueue, BudgetedIdentityIdentityMechanismLeaveTheNextDegraded) {
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  GameState& s = fx.state;
  EXPECT_TRUE(s.relics().queue_reveal(payload("甲"), GameState::REVEAL_TIER_IDENTITY));
  EXPECT_TRUE(s.relics().queue_reveal(payload("乙"), GameState::REVEAL_TIER_IDENTITY));
  EXPECT_TRUE(s.relics().queue_reveal(payload("丙"), GameState::REVEAL_TIER_MECHANISM));
  EXPECT_FALSE(s.relics().queue_reveal(payload("丁"), GameState::REVEAL_TIER_ACHIEVEMENT));
  EXPECT_FALSE(s.relics().queue_reveal(payload("戊"), GameState::REVEAL_TIER_MECHANISM));
}

// Knows a single id and answers with an empty object for the rest, which queue_reveal_once() has
// to treat as unknown.
class FakeRevealCatalog : public RevealCatalogView {
 public:
  Json get_payload(const std::string& id) const override {
    if (id != "demon_path") return Json::object();
    return Json{{"id", id}, {"kind", "identity"}, {"title", "入魔"}, {"line", "原句"}, {"icon_path", "x.png"}};
  }
};

// The result of queue_reveal_once() says that the id has fired, now or earlier, not that a card
// was added. That is why the test counts the queue: two calls return true and one card is waiting.
TEST(RevealQueue, OnceIdsFireOncePerLifeAcrossARestore) {
  FakeRevealCatalog catalog;
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  GameState& s = fx.state;
  EXPECT_FALSE(s.relics().queue_reveal_once("demon_path", "identity")) << "no catalogue: every id is unknown";
  s.set_reveal_catalog(&catalog);
  EXPECT_FALSE(s.relics().queue_reveal_once("no_such_reveal", "identity"));
  // The extra fields are laid over the catalogue's payload. The line becomes the new one, while
  // the title, not given here, still comes from the catalogue.
  EXPECT_TRUE(s.relics().queue_reveal_once("demon_path", "identity", Json{{"line", "新句"}}));
  EXPECT_TRUE(s.relics().queue_reveal_once("demon_path", "identity")) << "fired before";
  const Json queued = s.relics().take_possession_triggers();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]["line"], "新句");
  EXPECT_EQ(queued[0]["title"], "入魔");

  const Json snapshot = s.to_save_data();
  EXPECT_EQ(snapshot["reveal_once_fired"], (Json{{"demon_path", true}}));
  // The snapshot carries the fired ids but not the budget, so restoring resets the one and keeps
  // the other.
  ASSERT_TRUE(s.restore_from_save_data(snapshot));
  EXPECT_EQ(s.relics().get_reveal_budget_state()["global_used"], 0) << "a restored life starts a fresh budget";
  EXPECT_TRUE(s.relics().queue_reveal_once("demon_path", "identity"));
  EXPECT_TRUE(s.relics().take_possession_triggers().empty()) << "but the id stays fired";
}

// Traces a relic with two uses. The first leaves it at 1 of 2, not triggered and still held. The
// second brings it to 2 of 2, marks it triggered and removes it from the possessions, after which
// a third attempt is refused.
TEST(Relics, TheScarecrowSpendsTwoUsesThenLeaves) {
  StateFixture fx;
  Json character{{"origin_id", "hanmen"}, {"prelude_relic_ids", Json::array({"substitute_scarecrow"})}};
  fx.start(character);
  GameState& s = fx.state;
  ASSERT_TRUE(s.relics().has_relic("substitute_scarecrow"));
  // The last argument is the total number of uses. It is stored with this first use, and later
  // calls cannot change it.
  ASSERT_TRUE(s.relics().try_consume_relic("substitute_scarecrow", "战斗检定失败", 2));
  // The id is asked with spaces around it, so the lookup has to trim.
  EXPECT_TRUE(s.relics().has_relic(" substitute_scarecrow ")) << "one use left";
  Json state = s.relics().get_prelude_relic_state("substitute_scarecrow");
  EXPECT_EQ(state["uses_used"], 1);
  EXPECT_EQ(state["uses_total"], 2);
  EXPECT_FALSE(json::get_bool(state, "triggered"));
  Json reveals = s.relics().take_possession_triggers();
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_EQ(chip_texts(reveals[0]), (std::vector<std::string>{"替劫·壹", "损伤减半"}));
  EXPECT_EQ(reveals[0]["kind"], "possession");
  EXPECT_EQ(reveals[0]["merge_into_breakthrough"], false);

  // Passes a total of 1 and a fact claiming 99 uses. Had either been taken over, the state would
  // not read 2 of 2 afterwards.
  ASSERT_TRUE(s.relics().try_consume_relic("substitute_scarecrow", "战斗检定失败", 1, Json{{"uses_used", 99}}));
  state = s.relics().get_prelude_relic_state("substitute_scarecrow");
  EXPECT_EQ(state["uses_used"], 2) << "a fact never overwrites a stored key";
  EXPECT_EQ(state["uses_total"], 2) << "the stored total stands";
  EXPECT_TRUE(json::get_bool(state, "triggered"));
  reveals = s.relics().take_possession_triggers();
  ASSERT_EQ(reveals.size(), 1u);
  // The numeral on the card moves from 壹 to 贰, and the chip for the loss appears only with the use
  // that spends the relic.
  EXPECT_EQ(chip_texts(reveals[0]), (std::vector<std::string>{"替劫·贰", "损伤减半", "失：替劫草人"}));
  EXPECT_FALSE(holds(s, "substitute_scarecrow"));
  EXPECT_FALSE(s.relics().has_relic("substitute_scarecrow"));
  EXPECT_FALSE(s.relics().try_consume_relic("substitute_scarecrow", "战斗检定失败", 2)) << "used up";
  EXPECT_FALSE(s.relics().try_consume_relic("none"));
  // A relic this life never had still gets an answer, an untriggered state carrying its id, so
  // callers need no separate test for a missing one.
  EXPECT_EQ(s.relics().get_prelude_relic_state("twin_fish_jade"),
            (Json{{"triggered", false}, {"id", "twin_fish_jade"}}));
}

// Uses its own content so the numbers are known: a combat modifier of 10 at a scale of 1.5 must
// show as 15, while fortune stays at 2. A tag without combat must not gain the key, and an unknown
// tag gives an empty object.
TEST(Relics, TagModifiersShowCombatAtTheCurrentRealm) {
  test::TempDir dir;
  // The temporary root holds only what is put there, so the three tag files are copied from the
  // repository beside the two files written below.
  for (const char* rel : {"assets/data/v19/tag_rarity_map.json", "assets/data/v19/hidden_tags.json",
                          "assets/data/v19/tag_descriptions.json"}) {
    // copy_file does not create folders, so the path has to exist before the copy.
    std::filesystem::create_directories((dir / rel).parent_path());
    std::filesystem::copy_file(test::repo_root() / rel, dir / rel);
  }
  dir.write("assets/data/v19/tag_stat_modifiers.json",
            R"({"试剑十式": {"combat_power": 10, "fortune": 2}, "心如止水": {"fortune": 2}})");
  dir.write(NumericModel::CONTRACT_PATH, R"({"magnitude": {"combat_scale_by_stage": {"foundation": 1.5}}})");
  // The three tables are shared by the whole process and keep what they have loaded, so changing
  // the content root has no effect on them until they are reset.
  auto reset = [] {
    NumericModel::reset_for_tests();
    StatTable::reset_for_tests();
    TagTable::reset_for_tests();
  };
  {
    // The inner block ends the changed root before the last reset. In the other order the tables
    // could load from the temporary folder again and pass its numbers on to later tests.
    test::ScopedContentRoot root(dir.path());
    reset();
    StateFixture fx;
    fx.start(Json{{"origin_id", "hanmen"}});
    fx.state.set_realm(2);
    ASSERT_DOUBLE_EQ(NumericModel::get_combat_scale_for_realm(2), 1.5);
    fx.state.add_tag("试剑十式");
    fx.state.add_tag("心如止水");
    EXPECT_EQ(fx.state.get_tag_applied_modifiers("试剑十式")["combat_power"], 15);
    EXPECT_EQ(fx.state.get_tag_applied_modifiers("试剑十式")["fortune"], 2);
    EXPECT_FALSE(fx.state.get_tag_applied_modifiers("心如止水").contains("combat_power"));
    EXPECT_EQ(fx.state.get_tag_applied_modifiers("无此标签"), Json::object());
  }
  reset();
}

// --- the run snapshot and the notices

TEST(RunSnapshot, ABareCharacterRestoresAnActiveLifeWithEverythingElseAtItsStart) {
  // The life is ended first so that the restore has something to undo. On a fresh state the checks
  // for an active life and an empty ending would pass without proving anything.
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  fx.state.end_game(ending_of("heng_death"));
  ASSERT_FALSE(fx.state.is_game_active());

  Json character = fx.record();
  character["possessions"] = Json::array({Json{{"name", "旧蒲团"}}});
  // With the counter at 7, the possession without a uid receives 7 and the counter moves on to 8,
  // so the next possession cannot get the same number.
  character["ledger_uid_next"] = 7;
  // The snapshot holds nothing but the character. Every other member has to fall back to its
  // starting value instead of keeping that of the ended life.
  ASSERT_TRUE(fx.state.restore_from_save_data(Json{{"character", character}}));
  EXPECT_TRUE(fx.state.is_game_active());
  EXPECT_EQ(fx.state.get_last_ending(), Json::object());
  EXPECT_EQ(fx.state.get_event_count(), 0);
  EXPECT_TRUE(fx.state.get_run_choice_log().empty());
  EXPECT_FALSE(fx.state.deferred_deaths().is_natural_death_deferred());
  EXPECT_FALSE(fx.state.deferred_deaths().is_demon_death_deferred());
  EXPECT_FALSE(fx.state.is_voluntary_death_requested());
  EXPECT_FALSE(fx.state.consume_fresh_history_animation_pending());
  EXPECT_EQ(fx.state.get_possessions()[0]["uid"], 7) << "a possession without uid gets the next one";
  EXPECT_EQ(fx.record()["ledger_uid_next"], 8);
}

TEST(RunSnapshot, ASnapshotRoundTripsAndABadOneChangesNothing) {
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  fx.state.record_run_choice("event:v19.qi.regular.x", "choice", 1);
  fx.state.deferred_deaths().defer_natural_death();
  const Json saved = fx.state.to_save_data();
  for (const char* key : {"character", "event_count", "fresh_history_animation_pending", "natural_death_deferred",
                          "voluntary_death_requested", "demon_death_deferred", "choice_log", "reveal_once_fired"})
    EXPECT_TRUE(saved.contains(key)) << key;

  // The run save writes the same snapshot member by member, keys ascending.
  Json visited = Json::object();
  std::vector<std::string> keys;
  // Collects the visited members twice: the keys as they arrive, to check their order, and the
  // values in an object, to compare with the full snapshot. The key is a view, so it is copied
  // into a string.
  fx.state.visit_save_data([&](std::string_view key, const Json& value) {
    keys.emplace_back(key);
    visited[std::string(key)] = value;
  });
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(SaveManager::_file_order(visited), SaveManager::_file_order(saved));

  // An empty snapshot, a character that is not a record, and a snapshot without a character. Each
  // must be refused before anything is written, as the state still saves to exactly the same data
  // afterwards.
  for (const Json& bad : {Json::object(), Json{{"character", "不是记录"}}, Json{{"event_count", 4}}}) {
    EXPECT_FALSE(fx.state.restore_from_save_data(bad)) << bad.dump();
    EXPECT_EQ(fx.state.to_save_data(), saved) << "nothing changed";
  }
  // Cleared first, so that what is found after the restore must have come from the snapshot and
  // not from the life that was still in memory.
  fx.state.clear_current_run();
  ASSERT_TRUE(fx.state.restore_from_save_data(saved));
  Json expected = saved;
  expected["character"]["ledger"] = Json::array();  // a restored record always has its ledger
  EXPECT_EQ(fx.state.to_save_data(), expected);
  EXPECT_TRUE(fx.state.deferred_deaths().is_natural_death_deferred());
}

// Fills several things that are kept beside the character, checks that they are there, and expects
// clear_current_run() to forget them all.
TEST(RunSnapshot, ClearingForgetsTheNoticesTheCeremonyAndTheEpicMarksPlayed) {
  StateFixture fx;
  fx.start(with_jade(Json{{"origin_id", "hanmen"}}));
  // The jade saves this life, which leaves a notice to read and a card in the reveal queue. Both
  // are left unread so the clearing has to remove them.
  fx.state.end_game(ending_of("heng_death"));  // the jade leaves its notice
  fx.state.breakthroughs().stage_tribulation_ceremony(true);
  fx.state.register_epic_dao_mark_played("mark_x");
  // This check and the one on the marks make the later ones meaningful: they prove that the values
  // were set before the clearing.
  ASSERT_FALSE(fx.state.breakthroughs().peek_breakthrough_reveal().empty());
  const Json marks = Json::array({Json{{"id", "mark_x"}}});
  ASSERT_TRUE(fx.state.filter_unplayed_epic_marks(marks).empty());

  fx.state.clear_current_run();
  EXPECT_EQ(fx.state.take_relic_save_notice(), "");
  EXPECT_TRUE(fx.state.breakthroughs().peek_breakthrough_reveal().empty());
  EXPECT_EQ(fx.state.filter_unplayed_epic_marks(marks), marks);
  EXPECT_TRUE(fx.state.relics().take_possession_triggers().empty());
  EXPECT_FALSE(fx.state.is_game_active());
}

// Ids are compared trimmed. A new id sends dao_mark_earned, while character_updated is sent for a
// list that is not empty even if it brings nothing new.
TEST(RunSnapshot, MidLifeMarksAreRecordedOncePerIdAndFilterTheEpicReveals) {
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  int earned = 0, updated = 0;
  fx.state.dao_mark_earned.connect([&](const Json&) { ++earned; });
  fx.state.character_updated.connect([&] { ++updated; });

  fx.state.record_mid_run_dao_marks(Json::array());
  EXPECT_EQ(earned + updated, 0) << "an empty list emits nothing";
  // Four entries give one mark: " a " is recorded, the bare string and the empty id are skipped,
  // and "a" is the same id as the first. Both signals are sent once.
  fx.state.record_mid_run_dao_marks(Json::array({Json{{"id", " a "}}, "no record", Json{{"id", ""}}, Json{{"id", "a"}}}));
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(updated, 1);
  fx.state.record_mid_run_dao_marks(Json::array({Json{{"id", "a"}}}));
  EXPECT_EQ(earned, 1) << "already earned";
  EXPECT_EQ(updated, 2);
  EXPECT_EQ(fx.state.get_run_earned_dao_mark_ids(), (Json{{"a", true}}));

  fx.state.register_epic_dao_mark_played(" b ");
  const Json marks = Json::array({Json{{"id", "a"}}, Json{{"id", "b"}}, Json{{"id", "c"}}, 3, Json{{"id", "d"}}});
  // Of the five entries, a drops out as earned in mid-life, b as already played, and 3 because it
  // is no record. The remaining two keep their order.
  EXPECT_EQ(fx.state.filter_unplayed_epic_marks(marks), Json::array({Json{{"id", "c"}}, Json{{"id", "d"}}}));
}

// Gains add up per source. The relief of 4 is not set against the aging of 3, which would have
// given −1. After reading, both keys are still present with zero.
TEST(RunSnapshot, TheDemonPressureNoticeIsReadOnce) {
  StateFixture fx;
  fx.start(Json{{"origin_id", "hanmen"}});
  fx.state._apply_inner_demon_with_notice(3, "age");
  fx.state._apply_inner_demon_with_notice(2, "jieqi");
  fx.state._apply_inner_demon_with_notice(-4, "age");
  EXPECT_EQ(fx.state.take_demon_pressure_notice(), (Json{{"age", 3}, {"jieqi", 2}}));
  EXPECT_EQ(fx.state.take_demon_pressure_notice(), (Json{{"age", 0}, {"jieqi", 0}}));
}

// The aging not yet told belongs to the life it came in: whatever ends or
// replaces the life leaves none for the next one's first beat.
TEST(RunSnapshot, TheDemonPressureNoticeDoesNotOutliveItsLife) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
  };
  // Three ways for a life to be replaced or forgotten. Each starts with 3 and 2 still unread, and
  // each must leave both at zero.
  const std::vector<Case> cases = {
      {"a new life", [](GameState& s) { s.start_new_game(Json{{"origin_id", "rural"}}); }},
      {"the run cleared", [](GameState& s) { s.clear_current_run(); }},
      {"the memory of past runs reset", [](GameState& s) { s.reset_cross_run_memory(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateFixture fx;
    fx.start(Json{{"origin_id", "hanmen"}});
    fx.state._apply_inner_demon_with_notice(3, "age");
    fx.state._apply_inner_demon_with_notice(2, "jieqi");
    c.change(fx.state);
    const GameState::DemonPressure left = fx.state.take_demon_pressure();
    EXPECT_EQ(left.age, 0);
    EXPECT_EQ(left.jieqi, 0);
  }
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// Runs on the full services because cross-life counters are kept in the saved profile, which the
// bare fixture does not show. The profile is read back from its store to prove where the value
// went.
TEST(RunCounters, LifeCountersLiveInTheRecordAndCrossLifeOnesInTheProfile) {
  // Declared before the services, so the folder still exists while they are being destroyed.
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& s = services.game_state();
  LogCapture quiet;
  seed_global_rng(3);
  s.start_new_game(Json{{"origin_id", "hanmen"}});

  s.record_dao_counter("exile.struggle");
  // The first call uses the default step of 1, so the count becomes 1 + 2 = 3. The meta counter
  // below reaches 5 the same way, from 1 + 4.
  s.record_dao_counter("exile.struggle", 2);
  EXPECT_EQ(s.get_dao_counter("exile.struggle"), 3);
  EXPECT_EQ(s.get_dao_counter("never.counted"), 0);

  EXPECT_TRUE(s.record_meta_counter("fellow.interest"));
  EXPECT_TRUE(s.record_meta_counter("fellow.interest", 4));
  EXPECT_EQ(s.get_meta_counter("fellow.interest"), 5);
  EXPECT_EQ(
      json::get_int(services.save_manager().profile_store().get_user_profile()["meta_counters"], "fellow.interest"), 5);

  EXPECT_FALSE(s.is_first_whisper_shown("whisper:demon_mood"));
  EXPECT_TRUE(s.mark_first_whisper_shown("whisper:demon_mood"));
  // Marking twice reports success both times but leaves a single entry in the stored list.
  EXPECT_TRUE(s.mark_first_whisper_shown("whisper:demon_mood")) << "already shown";
  EXPECT_TRUE(s.is_first_whisper_shown("whisper:demon_mood"));
  EXPECT_EQ(services.save_manager().profile_store().get_user_profile()["first_whispers_shown"],
            Json::array({"whisper:demon_mood"}));

  EXPECT_FALSE(s.is_bell_muted_noticed());
  s.mark_bell_muted_notice();
  EXPECT_TRUE(s.is_bell_muted_noticed());
  // Both kinds survive the snapshot: the record's counters inside it, the profile's beside it.
  ASSERT_TRUE(s.restore_from_save_data(s.to_save_data()));
  EXPECT_EQ(s.get_dao_counter("exile.struggle"), 3);
  EXPECT_TRUE(s.is_bell_muted_noticed());
  EXPECT_EQ(s.get_meta_counter("fellow.interest"), 5);
}

// The shown-whisper answer is asked on most cards: it must follow the copy in
// memory however that copy is replaced, and the small saves made in it.
TEST(RunCounters, TheShownWhisperAnswerFollowsEveryChangeOfTheProfile) {
  // Changes the profile in several ways, by a mark, a small save, a whole save and a deletion, and
  // asks after each one. An answer remembered from before a change would be wrong at one of these
  // steps.
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& s = services.game_state();
  SaveManager& saves = services.save_manager();
  LogCapture quiet;
  seed_global_rng(5);
  s.start_new_game(Json{{"origin_id", "rural"}});
  const std::string up = "whisper:fortune_up";
  const std::string down = "whisper:fortune_down";

  EXPECT_FALSE(s.is_first_whisper_shown(up));
  ASSERT_TRUE(s.mark_first_whisper_shown(up));
  EXPECT_TRUE(s.is_first_whisper_shown(up));
  EXPECT_TRUE(s.is_first_whisper_shown(" " + up + " ")) << "asked trimmed";
  // Small saves of other parts keep the copy; the answer stays.
  ASSERT_TRUE(s.record_meta_counter("fellow.interest"));
  EXPECT_TRUE(s.is_first_whisper_shown(up));
  EXPECT_FALSE(s.is_first_whisper_shown(down));

  // A whole save with another list replaces the copy.
  Json profile = saves.profile_store().get_user_profile();
  // The new list names only the other whisper, so both answers have to turn over: the shown one
  // becomes unshown and the unshown one shown.
  profile["first_whispers_shown"] = Json::array({down});
  ASSERT_TRUE(saves.profile_store().save_user_profile(profile));
  EXPECT_FALSE(s.is_first_whisper_shown(up));
  EXPECT_TRUE(s.is_first_whisper_shown(down));

  // Deleting all data leaves nothing shown.
  ASSERT_TRUE(saves.delete_all_data());
  EXPECT_FALSE(s.is_first_whisper_shown(down));
  // Marking must work again after the deletion, which shows that the emptied profile can still be
  // written to.
  ASSERT_TRUE(s.mark_first_whisper_shown(up));
  EXPECT_TRUE(s.is_first_whisper_shown(up));
}

}  // namespace
}  // namespace xianlu
