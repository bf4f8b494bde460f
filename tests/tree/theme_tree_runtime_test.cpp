// Theme trees: the phase machine of answered cards, the draws of offers,
// stage cards and finales, the closures and the demon-path budget.

#include <gtest/gtest.h>

#include <algorithm>

#include "event/tree/theme_tree_runtime.h"
#include "state/game_state.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

// Keys in extra are written last and so replace the defaults: an extra with choices takes the
// place of the empty array, while a new key such as mode is simply added. The parameter is taken
// by value, so the caller's object stays as it was.
Json tree_card(const std::string& id, const std::string& stage, Json extra = Json::object()) {
  Json card = {{"id", id}, {"tree_stage", stage}, {"text", "卡面"}, {"choices", Json::array()}};
  for (auto& [k, v] : extra.items()) card[k] = v;
  return card;
}

// Numbers run from 0 to n - 1, so tree t, stage trial and n = 2 give event:v19.tree.t.trial0 and
// event:v19.tree.t.trial1. TreeLife::answer_n builds its ids by the same pattern, and the two must
// stay in step for an answer to name a card the tree has.
Json stage_cards(const std::string& tree, const std::string& stage, int n) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i) out.push_back(tree_card("event:v19.tree." + tree + "." + stage + std::to_string(i), stage));
  return out;
}

// A life in the qi realm with enough cultivation for every tree to start;
// only the trees a test registers exist.
struct TreeLife : test::StateFixture {
  // The records of the run, keyed by tree id and handed to each runtime call. It starts empty,
  // which the runtime reads as every tree being idle.
  Json trees = Json::object();

  // Realm 1 is the realm "qi" that add_tree fills in by default; the demon-path tests pass 4 for
  // nascent_soul. The age of 30 is the base for tests that reckon the years since a tree's last
  // step.
  explicit TreeLife(std::int64_t realm = 1) {
    start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}});
    Json& c = state.get_character_ref();
    c["realm"] = realm;
    c["age"] = 30;
    c["stats"]["cultivation"] = 100000;
    c["stats"]["lifespan"] = 300;
    // The runtime calls take the records but no game state, so the life has to be published as the
    // current one before a test draws a card.
    GameState::set_current(&state);
    ThemeTreeRuntime::reset_for_tests(false);
  }
  // The pointer is cleared here because the state belongs to the base class and is destroyed only
  // after this body has run. Both the current state and the registered trees are global, so tests
  // keep one TreeLife alive at a time.
  ~TreeLife() {
    GameState::set_current(nullptr);
    ThemeTreeRuntime::reset_for_tests();
  }
  // A tree of the realm with `n` cards in each stage, plus what `stages` adds.
  void add_tree(const std::string& id, Json config = Json::object(), Json stages = Json::object(), int n = 3) {
    // The id is set over whatever the config holds, so that the record key, the card ids and the
    // definition agree. Both objects are copies, and a caller can pass the same config to several
    // lives.
    config["id"] = id;
    if (!config.contains("realm")) config["realm"] = "qi";
    // Only a stage missing from the object is filled: an empty array counts as present and leaves
    // the tree without cards there. The cooled stage is not in the list, so a tree has closure
    // cards only when a test passes them.
    for (const char* stage : {"offer", "support", "trial", "finale"})
      if (!stages.contains(stage)) stages[stage] = stage_cards(id, stage, n);
    ThemeTreeRuntime::register_probe_tree(config, stages);
  }
  // Indexing creates a missing entry, so a test that must show a tree has no record asks
  // trees.contains instead of calling this.
  Json& rec(const std::string& id) { return trees[id]; }
  // Plays the player's side: the outcome is the tree_outcome of the choice taken, and passed tells
  // whether its check succeeded. Nothing has to be drawn first, so tests can reach a phase without
  // waiting for counters.
  void answer(const std::string& id, const std::string& stage, const std::string& card, const std::string& outcome,
              bool passed = true) {
    ThemeTreeRuntime::on_resolved(trees, id, stage, card, outcome, passed);
  }
  // Accepting the offer moves the tree from idle to support and notes offer0 among its accepted
  // offers, which closure cards are later matched against.
  void open_tree(const std::string& id) { answer(id, "offer", "event:v19.tree." + id + ".offer0", "accept"); }
  // The position in the list is also the card number, so a second call for the same stage would
  // answer the same cards again. Each pair holds the outcome and whether the check passed.
  void answer_n(const std::string& id, const std::string& stage, const std::vector<std::pair<std::string, bool>>& a) {
    for (std::size_t i = 0; i < a.size(); ++i)
      answer(id, stage, "event:v19.tree." + id + "." + stage + std::to_string(i), a[i].first, a[i].second);
  }
};

TEST(ThemeTreeSupport, TheSupportStageIsJudgedAfterItsDraws) {
  struct Case {
    const char* name;
    Json config;
    std::vector<std::string> outcomes;
    std::string phase;
    std::int64_t draws;
  };
  // Three draws make a full support stage. Three accepts open the trials and the draws restart at
  // 0; accept, refuse, accept is judged only at the third draw and cools the tree with draws left
  // at 3. After accept and refuse the stage is still open at 2. With support_instant_break the
  // first refusal cools it at 1.
  const std::vector<Case> cases = {
      {"three accepted", {}, {"accept", "accept", "accept"}, "trial", 0},
      {"two and a refusal", {}, {"accept", "refuse", "accept"}, "cooled", 3},
      {"two so far", {}, {"accept", "refuse"}, "support", 2},
      {"instant break", {{"support_instant_break", true}}, {"refuse"}, "cooled", 1},
  };
  for (const Case& c : cases) {
    // A new life for each case keeps the records and registered trees of one case out of the next.
    TreeLife life;
    life.add_tree("t", c.config);
    life.open_tree("t");
    ASSERT_EQ(ThemeTreeRuntime::peek_phase(life.trees, "t"), "support") << c.name;
    std::vector<std::pair<std::string, bool>> a;
    // Each answer counts as passed, so only the accepts and refusals decide the stage here.
    for (const std::string& o : c.outcomes) a.emplace_back(o, true);
    life.answer_n("t", "support", a);
    EXPECT_EQ(life.rec("t")["phase"], c.phase) << c.name;
    EXPECT_EQ(life.rec("t")["draws"], c.draws) << c.name;
    // The threshold is checked against a lower bound only, and it holds in each phase reached
    // above, the cooled one included.
    EXPECT_GE(life.rec("t")["threshold"].get<std::int64_t>(), 2) << c.name;
  }
  TreeLife life;
  life.add_tree("t", {{"support_instant_break", true}});
  life.open_tree("t");
  // An empty outcome still spends the card: it lands in used. The offer does not appear there,
  // since accepted offers are kept in a list of their own.
  life.answer("t", "support", "event:v19.tree.t.support1", "");
  EXPECT_EQ(life.rec("t")["used"], Json::array({"event:v19.tree.t.support1"}));
  EXPECT_EQ(life.rec("t")["accepted_offer_ids"], Json::array({"event:v19.tree.t.offer0"}));
}

TEST(ThemeTreeTrials, EachPolicyJudgesItsTrialsIntoAPhaseAndGroup) {
  using Answers = std::vector<std::pair<std::string, bool>>;
  struct Case {
    const char* name;
    Json config;
    // A group can be chosen only if a finale card carries it, so the same answers end differently
    // with and without it: loss, win, avoid gives 败阵 when such a finale exists and cost when it
    // does not.
    Json finales;  // finale groups the tree has
    Answers answers;
    std::string phase;
    std::string group;
  };
  const Json war = {{"trial_policy", "war"}};
  // Two passes reach the min of 2 and give group a; one pass falls short of it and lands in b,
  // which has no min and so catches the rest.
  const Json graded = {{"trial_policy", "graded"},
                       {"finale_group_rule", {{"tiers", Json::array({{{"group", "a"}, {"min", 2}}, {{"group", "b"}}})}}}};
  // Under war two avoids settle the matter after two answers, while a single avoid among three
  // lets the loss count decide: no loss gives 让阵 if the tree has that finale, else triumph. With
  // no policy set, two passes bring the finale with no group, and one accepted but failed trial
  // ends the tree at once.
  const std::vector<Case> cases = {
      {"war: two avoids", war, {}, {{"avoid", true}, {"avoid", true}}, "finale_due", "evade"},
      {"war: loss, win, avoid with 败阵", war, {"败阵"}, {{"accept", false}, {"accept", true}, {"avoid", true}},
       "finale_due", "败阵"},
      {"war: loss, win, avoid without 败阵", war, {}, {{"accept", false}, {"accept", true}, {"avoid", true}},
       "finale_due", "cost"},
      {"war: one avoid, no loss, with 让阵", war, {"让阵"}, {{"avoid", true}, {"accept", true}, {"accept", true}},
       "finale_due", "让阵"},
      {"war: one avoid, no loss", war, {}, {{"avoid", true}, {"accept", true}, {"accept", true}}, "finale_due",
       "triumph"},
      {"graded: two passes", graded, {}, {{"accept", true}, {"accept", true}}, "finale_due", "a"},
      {"graded: one pass", graded, {}, {{"accept", true}, {"accept", false}}, "finale_due", "b"},
      {"fail: two passes", {}, {}, {{"accept", true}, {"accept", true}}, "finale_due", ""},
      {"fail: accepted but failed", {}, {}, {{"accept", false}}, "failed", ""},
  };
  for (const Case& c : cases) {
    TreeLife life;
    // The array is passed on even when it stays empty, which keeps add_tree from adding its own
    // finales; the tree then has exactly the groups the case names.
    Json finale = Json::array();
    for (const Json& g : c.finales) finale.push_back(tree_card("event:v19.tree.t.f." + g.get<std::string>(), "finale",
                                                               {{"finale_group", g}}));
    life.add_tree("t", c.config, {{"finale", finale}});
    life.open_tree("t");
    // Three accepts are needed to leave support; with fewer the trial answers below would meet a
    // tree in the wrong phase.
    life.answer_n("t", "support", {{"accept", true}, {"accept", true}, {"accept", true}});
    life.answer_n("t", "trial", c.answers);
    EXPECT_EQ(life.rec("t")["phase"], c.phase) << c.name;
    EXPECT_EQ(json::get_string(life.rec("t"), "finale_group"), c.group) << c.name;
  }
}

TEST(ThemeTreeTrials, ABreakingWarCardEndsTheTrialsInItsGroupOrFailsThem) {
  for (bool has_group : {true, false}) {
    TreeLife life;
    Json trial = stage_cards("t", "trial", 3);
    // The flag lets this one card end the trials, and refuse_finale_group names the finale that
    // turning it down leads to.
    trial[0]["fail_breaks_chain"] = true;
    trial[0]["refuse_finale_group"] = "flee";
    // In the second run the tree does have a finale, but of group x. What fails the tree is the
    // lack of a finale for flee, not the lack of finales.
    Json finale = Json::array({tree_card("event:v19.tree.t.f", "finale", {{"finale_group", has_group ? "flee" : "x"}})});
    life.add_tree("t", {{"trial_policy", "war"}}, {{"trial", trial}, {"finale", finale}});
    life.open_tree("t");
    life.answer_n("t", "support", {{"accept", true}, {"accept", true}, {"accept", true}});
    // A single avoid is enough here, whereas an unflagged war trial needs a second answer before
    // the stage is judged.
    life.answer("t", "trial", "event:v19.tree.t.trial0", "avoid");
    EXPECT_EQ(life.rec("t")["phase"], has_group ? "finale_due" : "failed");
  }
}

TEST(ThemeTreeFinale, AChoiceFinaleKeepsTheFinaleDueAndARetryReopensTheTrials) {
  TreeLife life;
  // The tree_outcome of the choice is the link to the rule: sword is looked up in picks when the
  // card is answered.
  const Json choice = tree_card("event:v19.tree.t.choose", "finale",
                                {{"finale_mode", "choice"}, {"choices", Json::array({{{"tree_outcome", "sword"}}})}});
  const Json retry = tree_card("event:v19.tree.t.retry", "finale", {{"finale_retry", true}, {"mode", "silent"}});
  // Sword leads to group 剑. The default group 凡 differs from it on purpose of the check: the group
  // found in the record shows that the pick was used and not the fallback.
  Json rule = {{"mode", "choice"}, {"picks", {{"sword", Json::array({{{"group", "剑"}}})}}}, {"default_group", "凡"}};
  // Four trials let two rounds of two go by without a repeat: the first road uses trial0 and
  // trial1, which leaves trial2 and trial3 for the second.
  life.add_tree("t", {{"finale_mode", "choice"}, {"finale_group_rule", rule}},
                {{"trial", stage_cards("t", "trial", 4)}, {"finale", Json::array({choice, retry})}});
  life.open_tree("t");
  life.answer_n("t", "support", {{"accept", true}, {"accept", true}, {"accept", true}});
  life.answer_n("t", "trial", {{"accept", true}, {"accept", true}});
  life.answer("t", "finale", "event:v19.tree.t.choose", "sword");
  // A choice finale only settles the group. The phase has to stay finale_due so that the finale of
  // that group can still be drawn, and choice_done records that the choice has been made.
  EXPECT_EQ(life.rec("t")["phase"], "finale_due");
  EXPECT_EQ(life.rec("t")["choice_done"], true);
  EXPECT_EQ(life.rec("t")["finale_group"], "剑");
  life.answer("t", "finale", "event:v19.tree.t.retry", "accept");
  EXPECT_EQ(life.rec("t")["phase"], "trial");
  // The draws go back to 0 because the trial policy judges a round by its draws; the two from the
  // first road must not count towards the second.
  EXPECT_EQ(life.rec("t")["draws"], 0);
  // The second road draws trials not met on the first; the retry is spent.
  const Json used = life.rec("t")["used"];
  EXPECT_TRUE(std::find(used.begin(), used.end(), Json("event:v19.tree.t.retry")) != used.end());
  // Bringing the counter up to the threshold makes the next trial due at once, without advancing
  // beats.
  life.rec("t")["counter"] = life.rec("t")["threshold"];
  // Drawing without answering spends nothing, so each of the ten draws picks from the same two
  // unmet trials. Repeating it guards against a met trial turning up only now and then.
  for (int i = 0; i < 10; ++i) {
    const Json next = ThemeTreeRuntime::next_event(life.trees);
    EXPECT_EQ(next["tree_stage"], "trial");
    EXPECT_TRUE(next["id"] == "event:v19.tree.t.trial2" || next["id"] == "event:v19.tree.t.trial3") << next["id"];
  }
}

// A trial pool too small for a second round is dealt afresh rather than left dry.
TEST(ThemeTreeFinale, ARetryWithTooFewUnmetTrialsDealsTheTrialsAgain) {
  TreeLife life;
  const Json retry = tree_card("event:v19.tree.t.retry", "finale", {{"finale_retry", true}, {"mode", "silent"}});
  // Both trials of this pool are met on the first road, so none is left for the second round.
  life.add_tree("t", Json::object(), {{"trial", stage_cards("t", "trial", 2)}, {"finale", Json::array({retry})}});
  life.open_tree("t");
  life.answer_n("t", "support", {{"accept", true}, {"accept", true}, {"accept", true}});
  life.answer_n("t", "trial", {{"accept", true}, {"accept", true}});
  life.answer("t", "finale", "event:v19.tree.t.retry", "accept");
  const Json used = life.rec("t")["used"];
  // The trial is gone from used, which is what makes it drawable again; without that the stage
  // would find no usable card.
  EXPECT_TRUE(std::find(used.begin(), used.end(), Json("event:v19.tree.t.trial0")) == used.end());
  life.rec("t")["counter"] = life.rec("t")["threshold"];
  EXPECT_EQ(ThemeTreeRuntime::next_event(life.trees)["tree_stage"], "trial");
}

TEST(ThemeTreeFinale, AChoiceFinaleComesFirstThenAnOutcomeFinaleOfTheChosenGroup) {
  TreeLife life;
  const Json choice = tree_card("event:v19.tree.t.choose", "finale",
                                {{"finale_mode", "choice"}, {"choices", Json::array({{{"tree_outcome", "a"}}})}});
  Json finale = Json::array({choice, tree_card("event:v19.tree.t.fa", "finale", {{"finale_group", "A"}}),
                             tree_card("event:v19.tree.t.fb", "finale", {{"finale_group", "B"}})});
  // Outcome a leads to group A, so of the two outcome finales fa fits and fb does not.
  Json rule = {{"mode", "choice"}, {"picks", {{"a", Json::array({{{"group", "A"}}})}}}};
  life.add_tree("t", {{"finale_group_rule", rule}}, {{"finale", finale}});
  // The record is written by hand to start at the finale, with no choice_done in it, so the choice
  // is still open.
  life.trees["t"] = {{"phase", "finale_due"}, {"draws", 2}, {"accepted", 3}, {"used", Json::array()}};
  const Json first = ThemeTreeRuntime::next_event(life.trees);
  EXPECT_EQ(first["id"], "event:v19.tree.t.choose");
  EXPECT_EQ(first["_tree_id"], "t");
  life.answer("t", "finale", "event:v19.tree.t.choose", "a");
  // Ten draws without an answer must all give fa. A draw that ignored the chosen group would
  // sooner or later show fb.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ThemeTreeRuntime::next_event(life.trees)["id"], "event:v19.tree.t.fa");
  // Answering an outcome finale closes the tree, unlike the choice finale before it, which left
  // the phase unchanged.
  life.answer("t", "finale", "event:v19.tree.t.fa", "accept");
  EXPECT_EQ(life.rec("t")["phase"], "completed");
}

TEST(ThemeTreeState, PhasesOfUnseenTreesAndForcedCooling) {
  TreeLife life;
  life.add_tree("a");
  life.add_tree("b");
  EXPECT_EQ(ThemeTreeRuntime::peek_phase(life.trees, "never"), "idle");
  // A record that is not an object has no phase to read and counts as idle instead of raising an
  // error.
  life.trees["odd"] = 5;
  EXPECT_EQ(ThemeTreeRuntime::peek_phase(life.trees, "odd"), "idle");
  life.open_tree("a");
  life.answer("b", "offer", "event:v19.tree.b.offer0", "no");
  // The result is the number of trees cooled. Only a is active; b turned its offer down, so it is
  // not counted and keeps its declined phase.
  EXPECT_EQ(ThemeTreeRuntime::force_cool_active_trees(life.trees), 1);
  EXPECT_EQ(life.rec("a")["phase"], "cooled");
  EXPECT_EQ(life.rec("b")["phase"], "declined");
  // An answer for a tree nobody defined changes nothing.
  life.answer("ghost", "offer", "x", "accept");
  EXPECT_FALSE(life.trees.contains("ghost"));
}

TEST(ThemeTreeDraws, TheCapOfActiveTreesHoldsBackAThirdOffer) {
  TreeLife life;
  life.add_tree("a");
  life.add_tree("b");
  life.add_tree("c");
  const Json offer = ThemeTreeRuntime::next_event(life.trees);
  // All three trees are idle and could be offered; the first one registered comes first.
  EXPECT_EQ(offer["_tree_id"], "a");
  // The offer on screen leaves the tree idle: it does not count yet.
  EXPECT_EQ(ThemeTreeRuntime::peek_phase(life.trees, "a"), "idle");
  EXPECT_EQ(ThemeTreeRuntime::next_event(life.trees)["_tree_id"], "a");
  life.open_tree("a");
  life.open_tree("b");
  // The far thresholds hold back the support cards of a and b. The empty draw that follows can
  // then only mean that two active trees leave no room for the offer of c.
  for (const char* id : {"a", "b"}) life.rec(id)["threshold"] = 99;
  EXPECT_TRUE(ThemeTreeRuntime::next_event(life.trees).empty());
  // An offer held back leaves no trace: the tree gets no record and can still be offered later.
  EXPECT_FALSE(life.trees.contains("c"));
}

TEST(ThemeTreeDraws, ASupportCardWaitsForItsCounter) {
  TreeLife life;
  life.add_tree("t");
  life.open_tree("t");
  // One advance brings the counter from 1 to 2, still short of 3, and the second reaches 3, which
  // is enough. The draws between the advances must not move the counter themselves.
  life.rec("t")["counter"] = 1;
  life.rec("t")["threshold"] = 3;
  EXPECT_TRUE(ThemeTreeRuntime::next_event(life.trees).empty());
  ThemeTreeRuntime::advance_counters(life.trees);
  EXPECT_TRUE(ThemeTreeRuntime::next_event(life.trees).empty());
  ThemeTreeRuntime::advance_counters(life.trees);
  const Json card = ThemeTreeRuntime::next_event(life.trees);
  EXPECT_EQ(card["tree_stage"], "support");
  EXPECT_EQ(card["_tree_id"], "t");
}

TEST(ThemeTreeDraws, TheDuePassNeverStartsATreeAndHoldsAFinaleBackUnlessLetThrough) {
  struct Case {
    const char* name;
    Json config;
    // Passed as the last argument given to next_event below; it lets a finale through even for a
    // tree whose config would hold it back.
    bool window;
    bool shown;
  };
  // The same finale is due in each case. Besides the window, a strict realm, a tail rush or trials
  // with an interval of 0 let it through; the plain tree has none of these and must wait for an
  // ordinary draw.
  const std::vector<Case> cases = {
      {"plain", {}, false, false},
      {"tribulation window", {}, true, true},
      {"strict realm", {{"strict_realm", true}}, false, true},
      {"tail rush", {{"tail_rush_beats", 1}}, false, true},
      {"continuous trial", {{"stage_overrides", {{"trial", {{"interval_min", 0}, {"interval_max", 0}}}}}}, false, true},
  };
  for (const Case& c : cases) {
    TreeLife life;
    life.add_tree("t", c.config);
    // This tree could be offered in an ordinary draw, so its missing record afterwards shows that
    // the due pass offered nothing.
    life.add_tree("idle_one");
    life.trees["t"] = {{"phase", "finale_due"}, {"used", Json::array()}};
    const Json card = ThemeTreeRuntime::next_event(life.trees, "", false, true, true, c.window);
    EXPECT_EQ(!card.empty(), c.shown) << c.name;
    EXPECT_FALSE(life.trees.contains("idle_one")) << c.name;
  }
}

TEST(ThemeTreeDraws, ATreeLeftLyingGoesOnBeforeTheNextCardsCouldMakeItADecade) {
  // Qi cards span two to five years: a step five years back is due now, as
  // one more card could make it ten; looking two cards ahead, two years is.
  struct Case {
    const char* name;
    std::string phase;
    std::int64_t last_step_age;  // -1: never noted
    // How many cards ahead the draw looks. With 0 the overdue rule is off, so even a step seven
    // years back brings nothing.
    std::int64_t overdue_beats;
    bool shown;
  };
  // The life is 30 years old. A step at 25 is 5 years back, and one more card of up to 5 years
  // makes 10, so it is due; a step at 26 gives 4 + 5 = 9 and waits. The finale seven years back
  // comes through although the due pass would otherwise hold it.
  const std::vector<Case> cases = {
      {"support, five years on", "support", 25, 1, true},
      {"support, four years on", "support", 26, 1, false},
      {"support, two years on, two cards ahead", "support", 28, 2, true},
      {"support, a chained card waits", "support", 23, 0, false},
      {"support, step never noted", "support", -1, 1, false},
      {"finale due, seven years on", "finale_due", 23, 1, true},
  };
  for (const Case& c : cases) {
    TreeLife life;
    life.add_tree("t");
    // A counter of 0 against a threshold of 9 rules out the ordinary wait, so a support card can
    // come only because the tree has lain too long.
    life.trees["t"] = {{"phase", c.phase}, {"counter", 0}, {"threshold", 9}, {"used", Json::array()}};
    // For -1 the field is left out altogether. A tree with no noted step is not treated as
    // overdue.
    if (c.last_step_age >= 0) life.trees["t"]["step_age"] = c.last_step_age;
    const Json card = ThemeTreeRuntime::next_event(life.trees, "", false, true, true, false, c.overdue_beats);
    EXPECT_EQ(!card.empty(), c.shown) << c.name;
    // The step shown is noted at the age it is shown.
    if (c.shown) {
      EXPECT_EQ(json::get_int(life.rec("t"), "step_age"), 30) << c.name;
    }
  }
}

TEST(ThemeTreeDraws, StagesWithoutUsableCardsEndTheTreeWithALogLine) {
  struct Case {
    std::string phase;
    std::string after;
    std::string line;
  };
  // What an empty stage leads to depends on how far the tree came: a dry support breaks the arc
  // and cools it, a dry trial stage still goes on to the finale, and a missing offer or finale
  // completes the tree, so it is not tried again.
  const std::vector<Case> cases = {
      {"idle", "completed", "ThemeTreeRuntime: t 缺 offer 事件"},
      {"support", "cooled", "ThemeTreeRuntime: t 阶段 support 事件池耗尽"},
      {"trial", "finale_due", "ThemeTreeRuntime: t 阶段 trial 事件池耗尽"},
      {"finale_due", "completed", "ThemeTreeRuntime: t 缺 finale 事件"},
  };
  for (const Case& c : cases) {
    TreeLife life;
    // The card requires a tag the life does not have. The stage is therefore not empty, yet holds
    // nothing usable, and the runtime must treat that like an empty one.
    Json gated = Json::array({tree_card("event:v19.tree.t.g", "x", {{"requires_tags", {"无人有之"}}})});
    Json stages = Json::object();
    for (const char* s : {"offer", "support", "trial", "finale"}) {
      // The stage is rewritten before the array is copied into stages, so each stage gets a card
      // labelled as its own.
      gated[0]["tree_stage"] = s;
      stages[s] = gated;
    }
    life.add_tree("t", {}, stages);
    // Counter 5 is past threshold 2, so the draw does reach the card pool instead of stopping at
    // the wait. The idle case keeps no record, as a tree not yet offered.
    if (c.phase != "idle") life.trees["t"] = {{"phase", c.phase}, {"counter", 5}, {"threshold", 2}};
    EXPECT_TRUE(ThemeTreeRuntime::next_event(life.trees).empty()) << c.phase;
    EXPECT_EQ(life.rec("t")["phase"], c.after) << c.phase;
    EXPECT_TRUE(life.log.contains(c.line)) << c.phase;
  }
}

TEST(ThemeTreeDraws, LeavingTheRealmOrTakingAForbiddenTagCoolsARunningTree) {
  TreeLife life;
  // The life is in the qi realm, so a strict tree of foundation is out of its realm from the
  // start.
  life.add_tree("strict", {{"strict_realm", true}, {"realm", "foundation"}, {"candidate_tag", "候选之人"}});
  life.add_tree("forbid", {{"forbid_tags", {"背盟"}}});
  life.state.add_tag("候选之人");
  life.state.add_tag("背盟");
  // Even a failed tree is cooled on leaving its realm, and its candidate tag is taken away with
  // it.
  life.trees["strict"] = {{"phase", "failed"}};
  // The counter is far from its threshold, so the forbidden tag has to be noticed without any card
  // of this tree being due.
  life.trees["forbid"] = {{"phase", "trial"}, {"counter", 0}, {"threshold", 9}};
  EXPECT_TRUE(ThemeTreeRuntime::next_event(life.trees).empty());
  EXPECT_EQ(life.rec("strict")["phase"], "cooled");
  EXPECT_FALSE(life.state.has_tag("候选之人"));
  EXPECT_EQ(life.rec("forbid")["phase"], "cooled");
}

// The lower bound keeps a finale of tiny weight drawable: 0.04 still gets one entry. The upper
// bound stops a large weight from swelling the draw: 7.0 gets 50.
TEST(ThemeTreeFinale, AWeightedFinaleEntersTheDrawByItsWeightWithinOneAndFifty) {
  EXPECT_EQ(ThemeTreeRuntime::weighted_entries(0.04), 1);
  EXPECT_EQ(ThemeTreeRuntime::weighted_entries(0.25), 3);
  EXPECT_EQ(ThemeTreeRuntime::weighted_entries(7.0), 50);
}

TEST(ThemeTreeClosure, TheClosureCardFitsHowFarTheArcCame) {
  struct Case {
    const char* name;
    Json cooled;
    std::int64_t accepted;
    std::string expect;
  };
  auto c = [](const char* id, Json extra = Json::object()) { return tree_card(id, "cooled", extra); };
  const std::string offer = "event:v19.tree.t.offer0";
  // Among neutral cards the accepted count picks the place, n1 at 0 and n2 at 2, and a lone card
  // serves both. Among cards aimed at the accepted offer, closure_midway true fits an arc with 2
  // accepted; at 0 a card without the flag goes before one with the wrong value, which is used
  // only when nothing better is left.
  const std::vector<Case> cases = {
      {"neutral, none accepted", Json::array({c("n1"), c("n2")}), 0, "n1"},
      {"neutral, two accepted", Json::array({c("n1"), c("n2")}), 2, "n2"},
      {"one neutral, midway", Json::array({c("n1")}), 2, "n1"},
      {"targeted by midway", Json::array({c("n1"), c("early", {{"closure_for", {offer}}, {"closure_midway", false}}),
                                          c("late", {{"closure_for", {offer}}, {"closure_midway", true}})}),
       2, "late"},
      {"targeted without the flag", Json::array({c("other", {{"closure_for", {offer}}, {"closure_midway", true}}),
                                                 c("open", {{"closure_for", {offer}}})}),
       0, "open"},
      {"targeted, other value last", Json::array({c("other", {{"closure_for", {offer}}, {"closure_midway", true}})}),
       0, "other"},
  };
  for (const Case& k : cases) {
    TreeLife life;
    life.add_tree("t", {}, {{"cooled", k.cooled}});
    // Opening the tree first puts offer0 among the accepted offers, without which no closure_for
    // could match. The count and the phase are then set by hand.
    life.open_tree("t");
    life.rec("t")["accepted"] = k.accepted;
    life.rec("t")["phase"] = "cooled";
    // Peeking must not use the closure up, since the take that follows still has to return it. The
    // second take is empty because each broken arc is closed once.
    EXPECT_TRUE(ThemeTreeRuntime::peek_closure(life.trees)) << k.name;
    const Json card = ThemeTreeRuntime::take_closure_event(life.trees);
    EXPECT_EQ(card["id"], k.expect) << k.name;
    EXPECT_EQ(card["_tree_id"], "t") << k.name;
    EXPECT_TRUE(ThemeTreeRuntime::take_closure_event(life.trees).empty()) << k.name;
  }
}

TEST(ThemeTreeClosure, OnTheDemonPathOnlyDemonTreesAreClosed) {
  // Realm 4 matches the demon tree's nascent_soul.
  TreeLife life(4);
  const Json cooled = Json::array({tree_card("n1", "cooled")});
  life.add_tree("plain", {}, {{"cooled", cooled}});
  life.add_tree("demon", {{"demon_path", true}, {"realm", "nascent_soul"}}, {{"cooled", cooled}});
  life.state.add_tag("魔道中人");
  ASSERT_TRUE(life.state.is_demon_path_active());
  life.trees["plain"] = {{"phase", "cooled"}};
  // The plain tree is cooled and has a closure card, so the demon path alone is what keeps it from
  // being told.
  EXPECT_TRUE(ThemeTreeRuntime::take_closure_event(life.trees).empty());
  life.trees["demon"] = {{"phase", "cooled"}};
  EXPECT_EQ(ThemeTreeRuntime::take_closure_event(life.trees)["_tree_id"], "demon");
}

TEST(ThemeTreeDemon, TheBudgetCountsRemainingBeatsAgainstTheYearsLeft) {
  TreeLife life(4);
  life.add_tree("demon", {{"demon_path", true}, {"realm", "nascent_soul"}});
  EXPECT_EQ(ThemeTreeRuntime::peek_demon_tree_phase(life.trees), "idle");
  life.state.get_character_ref()["stats"]["lifespan"] = 30;
  EXPECT_TRUE(ThemeTreeRuntime::demon_tree_budget_exhausted(life.trees));  // 30 < 9 x 7
  // The lifespan is compared as it stands: the age of 30 is not taken off, or the 40 remaining
  // would fall short of 63.
  life.state.get_character_ref()["stats"]["lifespan"] = 70;
  EXPECT_FALSE(ThemeTreeRuntime::demon_tree_budget_exhausted(life.trees));  // 70 >= 63
  // In support with the counter far off, few years left still bring the card.
  life.state.get_character_ref()["stats"]["lifespan"] = 30;
  // With the offer behind it the tree needs one beat fewer than when idle, 8 instead of 9, which
  // makes 56 years; 30 are still too few.
  life.trees["demon"] = {{"phase", "support"}, {"draws", 0}, {"counter", 0}, {"threshold", 9}, {"used", Json::array()}};
  EXPECT_TRUE(ThemeTreeRuntime::demon_tree_budget_exhausted(life.trees));  // 30 < 8 x 7
  EXPECT_TRUE(ThemeTreeRuntime::next_event(life.trees).empty());           // not a demon-only call
  // The third argument asks for demon trees only. Under it the short budget overrides the wait,
  // and the support card comes with the counter at 0 of 9.
  EXPECT_EQ(ThemeTreeRuntime::next_event(life.trees, "", true)["tree_stage"], "support");
  life.trees["demon"]["phase"] = "finale_due";
  // A finale already due is not held against the budget, even with the same 30 years that were too
  // few in support.
  EXPECT_FALSE(ThemeTreeRuntime::demon_tree_budget_exhausted(life.trees));
  EXPECT_TRUE(ThemeTreeRuntime::demon_tree_finale_due(life.trees));
  // Below its realm the demon tree is out of reach: the phase reads none, and the budget counts as
  // exhausted whatever years are left.
  life.state.get_character_ref()["realm"] = 3;
  EXPECT_EQ(ThemeTreeRuntime::peek_demon_tree_phase(life.trees), "none");
  EXPECT_TRUE(ThemeTreeRuntime::demon_tree_budget_exhausted(life.trees));
}

TEST(ThemeTreeLoad, TreeFilesSortTheirCardsByStageAndDropTheRest) {
  // Three entries must be dropped: the 7, which is no object, the card of an unknown stage, and
  // the one with no stage at all.
  const Json doc = {{"events", Json::array({tree_card("o", "offer"), 7, tree_card("s", "support"),
                                            tree_card("x", "nowhere"), Json{{"id", "bare"}}, tree_card("c", "cooled")})}};
  const ThemeTreeDef def = ThemeTreeRuntime::parse_tree_file(doc);
  EXPECT_EQ(def.config, Json::object());
  EXPECT_EQ(def.stages["offer"].size(), 1u);
  EXPECT_EQ(def.stages["support"].size(), 1u);
  // The list must exist even with no card in it: the definition is const, and looking up a missing
  // key in it would not be a valid read.
  EXPECT_EQ(def.stages["trial"].size(), 0u);
  EXPECT_EQ(def.stages["cooled"][0]["id"], "c");
}

// The one-pass phases must answer like asking each tree's record, also for
// two trees of one id, records of no tree, broken records, trees added later
// and after a record changes.
TEST(ThemeTreePhases, OnePassAnswersLikeEachTreesOwnRecord) {
  TreeLife life;
  life.add_tree("a");
  life.add_tree("b");
  life.add_tree("a");
  // The record of a serves both definitions of that id, stray belongs to no tree, and the 5 under
  // b is not an object.
  life.trees = Json{{"a", Json{{"phase", "trial"}}}, {"stray", Json{{"phase", "support"}}}, {"b", 5}};
  std::vector<std::string_view> phases;
  // The vector is reused from call to call, so the length check also catches entries left over
  // from an earlier pass. The phases are views and are read anew after each change of the records.
  auto expect_same = [&](const char* when) {
    ThemeTreeRuntime::phases_by_definition(life.trees, phases);
    const std::vector<ThemeTreeDef>& defs = ThemeTreeRuntime::definitions();
    ASSERT_EQ(phases.size(), defs.size()) << when;
    for (std::size_t i = 0; i < defs.size(); ++i)
      EXPECT_EQ(phases[i], ThemeTreeRuntime::peek_phase_view(life.trees, defs[i].id)) << when << " " << defs[i].id;
  };
  expect_same("start");
  EXPECT_EQ(phases[0], "trial");
  EXPECT_EQ(phases[1], "idle");
  life.trees["b"] = Json{{"phase", "cooled"}};
  life.add_tree("c");
  // A record with a counter but no phase reads as idle. Its tree is the fourth definition, after
  // a, b and the second a, hence index 3 below.
  life.trees["c"] = Json{{"counter", 1}};
  expect_same("after changes");
  EXPECT_EQ(phases[1], "cooled");
  EXPECT_EQ(phases[3], "idle");
  life.trees = Json::array();
  expect_same("no records");
}

// The due pass goes on only for a tree in trial or finale_due, or in a
// support stage with no wait between its cards: anything else is no due card.
TEST(ThemeTreePhases, OnlyATrialAFinaleAContinuousSupportOrAClosureMayBeDue) {
  TreeLife life;
  life.add_tree("slow");
  life.add_tree("steady", Json{{"stage_overrides", Json{{"support", Json{{"interval_min", 0}}}}}});
  // Neither tree has a closure card, yet a cooled record without closure_done still answers true:
  // the check goes by the records and the intervals, not by the card pools. A true answer
  // therefore means that a draw is worth trying, not that a card will come.
  const struct {
    const char* name;
    Json records;
    bool due;
  } cases[] = {
      {"no records", Json::object(), false},
      {"trial", Json{{"slow", Json{{"phase", "trial"}}}}, true},
      {"finale due", Json{{"slow", Json{{"phase", "finale_due"}}}}, true},
      {"support with a wait", Json{{"slow", Json{{"phase", "support"}}}}, false},
      {"continuous support", Json{{"steady", Json{{"phase", "support"}}}}, true},
      {"support of no tree", Json{{"stray", Json{{"phase", "support"}}}}, false},
      {"resting and broken", Json{{"slow", Json{{"phase", "cooled"}, {"closure_done", true}}}, {"steady", "support"}},
       false},
      {"broken off, its closure untold", Json{{"slow", Json{{"phase", "cooled"}}}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ThemeTreeRuntime::may_be_due(c.records), c.due) << c.name;
}

// The walk looks only at the trees of the realm and the trees whose record is
// not idle: the list must hold exactly those, in definition order, also for
// two trees of one id, a realm no tree has, broken records and trees added later.
TEST(ThemeTreePhases, VisitListHoldsTheRealmsTreesAndEveryMovedOne) {
  TreeLife life;
  life.add_tree("a");
  life.add_tree("far", Json{{"realm", "fd"}});
  life.add_tree("a", Json{{"realm", "gc"}});
  life.add_tree("idle_far", Json{{"realm", "fd"}});
  struct Case {
    const char* name;
    Json records;
    const char* realm;
  };
  // Definitions run a, far, a, idle_far, as 0 to 3. For the shared id moved with realm fd, the
  // running trees are 0 and 2, and with idle ones let in all four are listed. For the far tree
  // moved with realm qi the lists are 1 alone, then 0 and 1.
  const Case cases[] = {
      {"no records", Json::object(), "qi"},
      {"moved far tree", Json{{"far", Json{{"phase", "support"}}}}, "qi"},
      {"idle record of far tree", Json{{"idle_far", Json{{"phase", "idle"}}}}, "qi"},
      {"shared id moved", Json{{"a", Json{{"phase", "trial"}}}, {"b", 5}}, "fd"},
      {"realm of no tree", Json{{"far", Json{{"phase", "cooled"}}}, {"idle_far", "broken"}}, "st"},
      {"records not an object", Json::array(), "fd"},
  };
  std::vector<std::string_view> phases;
  std::vector<std::size_t> visit;
  auto expect_scan = [&](const Case& c) {
    // The pass with idle trees runs last, so visit still holds that wider list when the lambda
    // returns; the final check of the test reads it.
    for (const bool idle_too : {false, true}) {
      ThemeTreeRuntime::trees_to_visit(c.records, c.realm, phases, visit, idle_too);
      const std::vector<ThemeTreeDef>& defs = ThemeTreeRuntime::definitions();
      // The expected list is built by walking all definitions in order, the slow way that
      // trees_to_visit has to agree with.
      std::vector<std::size_t> scan;
      for (std::size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(phases[i], ThemeTreeRuntime::peek_phase_view(c.records, defs[i].id)) << c.name << " " << i;
        if ((idle_too && defs[i].realm == c.realm) || phases[i] != "idle") scan.push_back(i);
      }
      EXPECT_EQ(visit, scan) << c.name << (idle_too ? "" : " (running trees only)");
    }
  };
  for (const Case& c : cases) expect_scan(c);
  life.add_tree("late", Json{{"realm", "st"}});
  // The same records and realm st as before, but now a tree of that realm exists at index 4. A
  // lookup by realm kept from the earlier calls and not renewed would miss it.
  expect_scan(cases[4]);
  EXPECT_EQ(visit, (std::vector<std::size_t>{1, 4})) << "the far tree moved, and the tree added later";
}

TEST(ThemeTreeKeptCards, AKeptCardIsTheCopyTheDrawWouldShowAndKeepsItsForm) {
  TreeLife life;
  Json stages = Json::object();
  // The three offers cover a mode that silent must replace, one that is silent already, and a card
  // with no mode, where the key has to be added.
  stages["offer"] = Json::array({tree_card("event:v19.tree.k.offer0", "offer", {{"mode", "choice"}}),
                                 tree_card("event:v19.tree.k.offer1", "offer", {{"mode", "silent"}}),
                                 tree_card("event:v19.tree.k.offer2", "offer")});
  life.add_tree("k", Json::object(), stages);
  const ThemeTreeDef& def = ThemeTreeRuntime::definitions().back();
  const Json& offers = def.stages["offer"];
  for (std::size_t i = 0; i < offers.size(); ++i) {
    for (const bool silent : {false, true}) {
      SCOPED_TRACE(testing::Message() << "card " << i << (silent ? " shown silent" : " shown as it is"));
      // A reference into the definition, not a copy: the kept records are told apart by the card
      // record they were made from.
      const Json& card = offers[i];
      Json expected = ThemeTreeRuntime::card_of({&def, &card});
      EXPECT_EQ(expected["_tree_id"], "k");
      if (silent) expected["mode"] = "silent";
      const KeptTreeCard& kept = def.kept.shown(card, def.id, silent);
      EXPECT_EQ(kept.record, expected);
      // Key order too: the settlement and the history walk the record.
      EXPECT_EQ(kept.record.dump(), expected.dump());
      EXPECT_EQ(&def.kept.shown(card, def.id, silent), &kept) << "made once";
      EXPECT_NE(&def.kept.shown(card, def.id, !silent), &kept) << "each form has its own record";
      // The index wraps round, so the last card is compared with the first.
      EXPECT_NE(&def.kept.shown(offers[(i + 1) % offers.size()], def.id, silent), &kept) << "each card its own";
    }
  }
  // A copied definition's cards are other records: it keeps its own.
  const ThemeTreeDef copy = def;
  const Json& copied = copy.stages["offer"][0];
  const KeptTreeCard& own = copy.kept.shown(copied, copy.id, false);
  // The texts are equal but the addresses differ: sharing records with def would tie the copy to
  // the lifetime of another definition.
  EXPECT_NE(&own, &def.kept.shown(offers[0], def.id, false));
  EXPECT_EQ(own.record, def.kept.shown(offers[0], def.id, false).record);
}

}  // namespace
}  // namespace xianlu
