// The life log's keys, replay and commit plan, the card's texts and the
// result records, as the run screen reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/services_life.h"
#include "ui_rules/run/run_log_rules.h"

namespace xianlu {
namespace {

using namespace RunLogRules;

// Each entry carries one proper chip and one plain string, so every key built from it also checks
// that the string is passed over.
Json entry(const std::string& content, std::int64_t age, bool owned = false) {
  return Json{{"content", content}, {"age", age}, {"card_owned", owned},
              {"chips", Json::array({Json{{"kind", "stat"}, {"text", "体+1"}}, "not a chip"})}};
}

// A missing age is written as -1, and an entry without chips still ends in a bar, so the key keeps
// its four parts. An entry that is a bare string is taken as the content.
TEST(RunLogKeys, KeyNamesPositionAgeContentAndChips) {
  EXPECT_EQ(history_entry_key(3, entry("入山", 12)), "3|12|入山|stat:体+1");
  EXPECT_EQ(history_entry_key(0, Json{{"content", "无"}}), "0|-1|无|");
  EXPECT_EQ(history_entry_key(1, Json("散句")), "1|-1|散句|");
  // The same entry at two places keys differently.
  const Json twin = Json::array({entry("同", 5), entry("同", 5)});
  const auto keys = history_keys(twin);
  EXPECT_NE(keys[0], keys[1]);
}

// The second list extends the first if it begins with all of its keys in the same order. An entry
// put in front breaks this, as in the last case. An empty list is extended by another empty one
// but not by a list with entries.
TEST(RunLogKeys, ExtensionTest) {
  struct Case { std::vector<std::string> a, b; bool extends; };
  const std::vector<Case> cases = {
      {{}, {}, true}, {{}, {"x"}, false}, {{"x"}, {"x"}, true}, {{"x"}, {"x", "y"}, true},
      {{"x", "y"}, {"x"}, false}, {{"x"}, {"z", "x"}, false}};
  for (const Case& c : cases) EXPECT_EQ(keys_extend(c.a, c.b), c.extends) << c.a.size() << "/" << c.b.size();
}

// The tail is the number of newest entries still to be played in. With five keys and a tail of 2,
// "a" to "c" count as shown. A negative tail is treated as 0, and one longer than the list leaves
// nothing shown.
TEST(RunLogKeys, RestoredRevealLeavesTheTailToPlayIn) {
  const std::vector<std::string> keys = {"a", "b", "c", "d", "e"};
  struct Case { std::int64_t tail; std::size_t shown; };
  for (const Case& c : std::vector<Case>{{2, 3}, {0, 5}, {-4, 5}, {5, 0}, {9, 0}}) {
    const auto shown = restored_revealed_keys(keys, c.tail);
    EXPECT_EQ(shown.size(), c.shown) << c.tail;
    if (c.tail == 2) {
      EXPECT_TRUE(shown.contains("c"));
      EXPECT_FALSE(shown.contains("d"));
    }
  }
}

// The first number is the history's length before the commit, so entries from that index on are
// new. If the newest of them belongs to the card, the card claims it and it is left out of the
// injected rows, or it would appear twice. A negative length is treated as 0.
TEST(RunLogCommitPlan, ClaimAndInjectByTheNewestEntry) {
  struct Case {
    std::int64_t pre;
    bool last_owned;
    std::int64_t claim;
    std::vector<std::int64_t> inject;
  };
  const std::vector<Case> cases = {
      {2, true, 4, {2, 3}},      // two rows stand above the card, which takes the newest
      {2, false, -1, {2, 3, 4}},  // every new entry goes below the card
      {5, true, -1, {}},          // no new entry: the card stays unkeyed
      {-3, false, -1, {0, 1, 2, 3, 4}}};
  for (const Case& c : cases) {
    Json history = Json::array();
    // Ownership can only fall on the last of the five entries, the one the plan looks at for the
    // claim.
    for (int i = 0; i < 5; ++i) history.push_back(entry("事" + std::to_string(i), i, i == 4 && c.last_owned));
    const CommitPlan plan = plan_commit_rendering(c.pre, history, history_keys(history));
    EXPECT_EQ(plan.claim_index, c.claim) << c.pre;
    EXPECT_EQ(plan.inject_indices, c.inject) << c.pre;
  }
  EXPECT_EQ(plan_commit_rendering(0, Json::array(), {}).claim_index, -1);
}

// Silence can come from the event mode or from the flag, but only the mode makes a card
// persistent. The kinds that answer for themselves are not silent even in silent mode. Of these
// the assist ceremony stays persistent, so neither result can be worked out from the other.
TEST(RunCardRules, WhoAnswersAndWhoIsSilent) {
  struct Case { Json event; bool silent; bool persistent; };
  const std::vector<Case> cases = {
      {Json{{"event_mode", "silent"}}, true, true},
      {Json{{"silent", true}}, true, false},
      {Json{{"event_mode", "silent"}, {"_v19_kind", "opening"}}, false, false},
      {Json{{"event_mode", "silent"}, {"_v19_kind", "breakthrough_roll"}}, false, false},
      {Json{{"event_mode", "silent"}, {"_v19_kind", "assist_ceremony"}}, false, true},
      {Json{{"event_mode", "choice"}}, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(is_silent_card(c.event), c.silent) << c.event.dump();
    EXPECT_EQ(is_persistent_silent(c.event), c.persistent) << c.event.dump();
  }
  EXPECT_TRUE(is_self_answering_kind("assist_ceremony"));
  EXPECT_FALSE(is_self_answering_kind("tribulation_roll"));
  EXPECT_TRUE(silent_years_relabel(Json{{"_v19_kind", "daily"}}, 3));
  // This kind does not answer for itself, as checked above, and yet takes no relabelling: the two
  // rules use different lists.
  EXPECT_FALSE(silent_years_relabel(Json{{"_v19_kind", "tribulation_roll"}}, 3));
  EXPECT_FALSE(silent_years_relabel(Json{{"_v19_kind", "ending_epilogue"}}, 3));
  EXPECT_FALSE(silent_years_relabel(Json::object(), 0));
}

TEST(RunCardRules, YearLineAndWhisperNote) {
  EXPECT_EQ(year_line(17), "[u]第 17 年[/u]");
  EXPECT_EQ(year_line(0), "");
  // A card that passes years names them once; a single year reads as the age.
  struct Span {
    std::int64_t from, to;
    const char* said;
  };
  // The arrow needs a gap of at least two years: 86 to 88 has it, while 86 to 87 reads as 86. An
  // end of 0 means that there is none.
  for (const Span& c : {Span{86, 90, "86→90"}, Span{86, 88, "86→88"}, Span{86, 87, "86"}, Span{86, 86, "86"},
                        Span{86, 0, "86"}})
    EXPECT_EQ(age_span(c.from, c.to), c.said) << c.from << "→" << c.to;
  EXPECT_EQ(year_line(86, 90), "[u]第 86→90 年[/u]");
  // A start of 0 gives no line, even when an end is given.
  EXPECT_EQ(year_line(0, 4), "");
  EXPECT_EQ(whisper_note_markup("", 20), "");
  // Only the opening bracket is escaped, as [lb]. That is enough to stop the note's own text from
  // starting a tag, and the loose closing bracket shows as it is.
  EXPECT_EQ(whisper_note_markup("松下[b]有人", 20),
            "\n\n[font_size=20][color=#9a8a5f]低语注·松下[lb]b]有人[/color][/font_size]");
}

// Empty tags are dropped before the list is judged, so two of them add no line at all. A comment
// is set off by a blank line, while tags without a comment follow straight after the text.
TEST(RunCardRules, EndingTextCarriesItsEpilogue) {
  struct Case { Json epilogue; std::string text; };
  const std::vector<Case> cases = {
      {Json::object(), "坐化。"},
      {Json{{"comment", ""}, {"tags", Json::array({"", ""})}}, "坐化。"},
      {Json{{"comment", ""}, {"tags", Json::array({"a", "b"})}}, "坐化。\n此生所负：a、b。"},
      {Json{{"comment", "一生清苦"}, {"tags", Json::array({"a"})}}, "坐化。\n\n「一生清苦」\n此生所负：a。"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ending_story_text(Json{{"text", "坐化。"}, {"epilogue", c.epilogue}}), c.text);
  }
}

// A chip counts as already shown if both its kind and its text match one in the preview. A tag
// chip is held back although the preview lacks it. A preview that is not a list is treated as
// empty, so the chip goes through.
TEST(RunCardRules, SilentChipsAreForwardedOnceAndOnlyOfTheirKinds) {
  const Json preview = Json::array({Json{{"kind", "stat"}, {"text", "体+1"}}});
  EXPECT_FALSE(silent_submit_chip_should_forward(Json{{"kind", "stat"}, {"text", "体+1"}}, preview));
  EXPECT_TRUE(silent_submit_chip_should_forward(Json{{"kind", "stat"}, {"text", "体+2"}}, preview));
  EXPECT_FALSE(silent_submit_chip_should_forward(Json{{"kind", "tag_added"}, {"text", "x"}}, preview));
  EXPECT_TRUE(silent_submit_chip_should_forward(Json{{"kind", "stat"}, {"text", "体+1"}}, Json("none")));
}

TEST(RunResultRecords, EntryContextAndEpilogueOfALife) {
  test::ServicesLife life("寒门", 7);
  ASSERT_TRUE(life.started);
  const Json outcome = {{"result_text", "你退了一步。"},
                        {"stat_changes", {{"fortune", 2}, {"combat_power", 0}, {"health", -3}}},
                        {"chips", Json::array({Json{{"kind", "stat"}, {"stat", "health"}, {"text", "命-3"}}})},
                        {"removed_names", Json::array({"", "木剑"})}};
  const Json fb = build_feedback_entry(outcome, life.state);
  EXPECT_EQ(fb["content"], "你退了一步。");
  // The zero change is skipped, and health gets no second chip because the outcome brings one of
  // its own. That leaves fortune, then the one named loss, since the empty name is skipped, and
  // last the outcome's own chip.
  ASSERT_EQ(fb["chips"].size(), 3u);
  EXPECT_EQ(fb["chips"][0]["stat"], "fortune");
  EXPECT_EQ(fb["chips"][1]["text"], "失：木剑");
  EXPECT_EQ(fb["chips"][1]["rarity"], "");
  EXPECT_EQ(fb["chips"][2]["text"], "命-3");
  // A life whose realm fell since the choice began is no rise.
  const Json ctx = build_feedback_context(Json::object(), life.state.get_realm_index() + 1, life.state);
  EXPECT_FALSE(ctx["realm_changed"].get<bool>());
  EXPECT_FALSE(ctx["suppress_tag_gain_sfx"].get<bool>());
  // An earlier index of -1 lies below the life's present realm, so this counts as a rise.
  EXPECT_TRUE(build_feedback_context(Json::object(), -1, life.state)["realm_changed"].get<bool>());

  EXPECT_TRUE(EndingEpilogueFormatter::build(Json::object(), Json{{"text", "x"}}).empty());
  EXPECT_TRUE(EndingEpilogueFormatter::build(Json{{"character", Json::object()}}, Json{{"text", "x"}}).empty());
  const Json epi = EndingEpilogueFormatter::build(
      Json{{"character", life.state.get_character()}}, Json{{"text", "寿尽。"}, {"type", "lifespan"}});
  // The formatter may return nothing for this life, so the tags are checked only if there is an
  // epilogue.
  if (!epi.empty()) {
    EXPECT_LE(epi["tags"].size(), MAX_KEY_TAGS);
    for (const Json& t : epi["tags"]) EXPECT_FALSE(t.get<std::string>().empty());
  }
}

}  // namespace
}  // namespace xianlu
