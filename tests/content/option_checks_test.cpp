// The option rules on tiny events: which sibling makes an option pointless,
// and which result lines hand the character an object.

#include <gtest/gtest.h>

#include <cctype>

#include "content/option_checks.h"

namespace xianlu {
namespace {

using namespace content_check;

// Checks three kinds of rule on small hand-written events: which option a sibling makes pointless,
// which result lines promise an object that no effect grants, and which options can fail without a
// failure text. The dominance rows are table data: their JSON is assembled from string literals,
// parsed inside the test body, run through dominated_options and compared with the expected
// option, sibling and stats. The object rules are tested in two steps, first the phrase finder on
// bare sentences, then the check that uses whole events. The tests share no state, so they can run
// in any order.
struct DominanceCase {
  // Also becomes the generated test's name, so two rows must still differ once punctuation and
  // spaces have turned into underscores.
  const char* name;
  const char* choices;  // JSON array of options
  int option;           // 1-based option found dominated, 0 for none
  int by;               // 1-based sibling that dominates it
  // Compared as one string, so the order of the stats matters as well as their names.
  const char* worse_on; // comma-joined stats it is worse on
};

// The comma goes in only once something has been written, so an empty list gives an empty string
// and two stats give "cultivation,lifespan".
std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out;
}

class OptionDominance : public ::testing::TestWithParam<DominanceCase> {};

TEST_P(OptionDominance, FindsTheOptionNoPlayerWouldPick) {
  const DominanceCase& c = GetParam();
  Json event = {{"id", "event:v19.qi.regular.t"}, {"mode", "choice"}, {"choices", Json::parse(c.choices)}};
  std::vector<Dominated> found = dominated_options(event);
  // A row expecting no dominance stops here; its by and worse_on are never read.
  if (c.option == 0) {
    // The streamed part is evaluated only when the expectation fails, that is when found has an
    // element, so found[0] is not read from an empty vector.
    EXPECT_TRUE(found.empty()) << c.name << ": option " << found[0].option + 1 << " by " << found[0].by + 1;
    return;
  }
  // Must be an ASSERT: the lines below index found[0], and a mere EXPECT would carry on into an
  // empty vector.
  ASSERT_EQ(found.size(), 1u) << c.name;
  // The result counts options from 0 while the table counts from 1, hence the + 1 here and for the
  // sibling.
  EXPECT_EQ(found[0].option + 1, static_cast<std::size_t>(c.option)) << c.name;
  EXPECT_EQ(found[0].by + 1, static_cast<std::size_t>(c.by)) << c.name;
  EXPECT_EQ(joined(found[0].worse_on), c.worse_on) << c.name;
}

// Expands to adjacent string literals, so it can sit between the quoted pieces of a row. stat must
// therefore be a literal, and #d turns the number into text: SD("lifespan", -5) yields {"type":
// "stat_delta", "stat": "lifespan", "delta": -5}.
#define SD(stat, d) R"({"type": "stat_delta", "stat": ")" stat R"(", "delta": )" #d "}"

// The rows with a check are the subtle ones. A gamble giving cultivation 10 or lifespan -5 loses
// to a sure cultivation 20: success is 10 against 20, and failure is 0 against 20 with lifespan -5
// against 0, so both stats are listed. Raise the success to 50 against a sure 10 and the best case
// wins, so nothing is dominated. For inner_demon, mortal_heart and calamity the larger number is
// the worse one.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionDominance,
    ::testing::Values(
        DominanceCase{"less cultivation, same else",
                      "[{\"effects\": [" SD("cultivation", 10) "]}, {\"effects\": [" SD("cultivation", 20) "]}]", 1, 2,
                      "cultivation"},
        DominanceCase{"more inner demon is worse",
                      "[{\"effects\": [" SD("fortune", 1) "," SD("inner_demon", 2) "]},"
                      " {\"effects\": [" SD("fortune", 1) "]}]",
                      1, 2, "inner_demon"},
        DominanceCase{"more mortal heart is worse",
                      "[{\"effects\": [" SD("mortal_heart", 1) "]}, {\"effects\": [" SD("mortal_heart", -1) "]}]", 1,
                      2, "mortal_heart"},
        DominanceCase{"more calamity is worse",
                      "[{\"effects\": [" SD("calamity", 1) "," SD("lifespan", 3) "]},"
                      " {\"effects\": [" SD("lifespan", 3) "]}]",
                      1, 2, "calamity"},
        DominanceCase{"a trade-off is no dominance",
                      "[{\"effects\": [" SD("cultivation", 30) "," SD("inner_demon", 2) "]},"
                      " {\"effects\": [" SD("cultivation", 10) "]}]",
                      0, 0, ""},
        DominanceCase{"equal options are not strictly worse",
                      "[{\"effects\": [" SD("fortune", 1) "]}, {\"effects\": [" SD("fortune", 1) "]}]", 0, 0, ""},
        DominanceCase{"deltas of one stat are summed",
                      "[{\"effects\": [" SD("fortune", 1) "," SD("fortune", 1) "]}, {\"effects\": [" SD("fortune", 3) "]}]",
                      1, 2, "fortune"},
        DominanceCase{"a tag of its own is a gain the sibling lacks",
                      "[{\"effects\": [" SD("cultivation", 10) ", {\"type\": \"tag_add\", \"tag\": \"剑心\"}]},"
                      " {\"effects\": [" SD("cultivation", 20) "]}]",
                      0, 0, ""},
        DominanceCase{"a shared tag does not hide the stats",
                      "[{\"effects\": [{\"type\": \"tag_add\", \"tag\": \"剑心\"}," SD("cultivation", 10) "]},"
                      " {\"effects\": [" SD("cultivation", 20) ", {\"type\": \"tag_add\", \"tag\": \"剑心\"}]}]",
                      1, 2, "cultivation"},
        DominanceCase{"a possession of its own is a gain",
                      "[{\"effects\": [{\"type\": \"possession_gain\", \"name\": \"铁剑\", \"content_type\": "
                      "\"talismans\"}]}, {\"effects\": [" SD("fortune", 1) "]}]",
                      0, 0, ""},
        DominanceCase{"a checked option and a sure one of better odds are not compared",
                      "[{\"check\": {\"stat\": \"combat_power\"}, \"effects\": [" SD("cultivation", 50) "],"
                      " \"fail_effects\": [" SD("lifespan", -5) "]}, {\"effects\": [" SD("cultivation", 10) "]}]",
                      0, 0, ""},
        DominanceCase{"a gamble whose best case a sure sibling beats",
                      "[{\"check\": {\"stat\": \"fortune\"}, \"effects\": [" SD("cultivation", 10) "],"
                      " \"fail_effects\": [" SD("lifespan", -5) "]}, {\"effects\": [" SD("cultivation", 20) "]}]",
                      1, 2, "cultivation,lifespan"},
        DominanceCase{"the same check compares success with success and failure with failure",
                      "[{\"check\": {\"stat\": \"fortune\"}, \"effects\": [" SD("fortune", 2) "],"
                      " \"fail_effects\": [" SD("lifespan", -5) "]},"
                      " {\"check\": {\"stat\": \"fortune\"}, \"effects\": [" SD("fortune", 2) "],"
                      " \"fail_effects\": [" SD("lifespan", -2) "]}]",
                      1, 2, "lifespan"},
        DominanceCase{"different checks are different odds",
                      "[{\"check\": {\"stat\": \"fortune\"}, \"effects\": [" SD("fortune", 1) "]},"
                      " {\"check\": {\"stat\": \"combat_power\"}, \"effects\": [" SD("fortune", 2) "]}]",
                      0, 0, ""},
        DominanceCase{"a gated sibling is not always there",
                      "[{\"effects\": [" SD("fortune", 1) "]},"
                      " {\"require_tags\": [\"散修\"], \"effects\": [" SD("fortune", 2) "]}]",
                      0, 0, ""},
        DominanceCase{"a settlement hook of its own is a gain",
                      "[{\"transfer_sect\": true, \"effects\": [" SD("fortune", 1) "]}, {\"effects\": [" SD("fortune", 2) "]}]",
                      0, 0, ""},
        DominanceCase{"texts alone do not make options differ",
                      "[{\"text\": \"走\", \"result_text\": \"你走了。\", \"effects\": [" SD("fortune", 1) "]},"
                      " {\"text\": \"留\", \"result_text\": \"你留下。\", \"effects\": [" SD("fortune", 1) "," SD("cultivation", 5) "]}]",
                      1, 2, "cultivation"}),
    [](const ::testing::TestParamInfo<DominanceCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "less
      // cultivation, same else" becomes "less_cultivation__same_else".
      std::string name = info.param.name;
      // The cast matters because isalnum is undefined for a negative char other than EOF.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

#undef SD

struct PromiseCase {
  const char* text;
  const char* phrase;  // the promise found, "" for none
};

TEST(ObjectPromises, PhrasesThatHandTheCharacterAnObject) {
  // The expected phrase runs from the giving verb to the next punctuation, or from the counted
  // object when the verb follows it, as in the old book. The empty rows cover near misses: a
  // favour done for the character, the character as giver, a negated gift, spirit stones, a pill
  // swallowed on the spot, a share that goes to others, and an answer, which is no object.
  const PromiseCase cases[] = {
      {"临走前，他给了你一本薄薄的册子。", "给了你一本薄薄的册子"},
      {"他递给你一枚白玉令牌。你握着令牌。", "递给你一枚白玉令牌"},
      {"长老额外给了你一部正经的剑诀。", "给了你一部正经的剑诀"},
      {"他走时留下一枚玉简，是他宗门的心法。", "留下一枚玉简"},
      {"先生从箱底翻出一本旧书送给你，什么也没说。", "一本旧书送给你"},
      {"他给你一小卷残图。", "给你一小卷残图"},
      // No object reaches the character.
      {"他住了五天，每天都在给你洞府外的石阶除草。", ""},
      {"你给每个孩子发了一盏油灯。", ""},
      {"他没给你五块灵石，给了十块。", ""},
      {"掌柜说新手的第一张符灵力最干净，给了你两块灵石。", ""},
      {"你把玉坠送给了她。", ""},
      {"他递给你一枚丹药，你当场服下。", ""},
      {"三个弟子各分了一卷功法。", ""},
      {"你得到一个答案。", ""},
  };
  for (const PromiseCase& c : cases) EXPECT_EQ(promised_object(c.text), c.phrase) << c.text;
}

// Option 2 uses the same sentence as option 1, so the possession_gain alone makes the difference.
// Option 3 grants a possession on success but promises a charm in its failure line, and the
// success effects do not cover that branch.
TEST(ObjectPromises, AnOptionKeepsItsPromiseOnlyByGrantingAPossession) {
  Json event = Json::parse(R"({
    "mode": "choice",
    "choices": [
      {"text": "收下", "result_text": "他递给你一枚白玉令牌。",
       "effects": [{"type": "stat_delta", "stat": "fortune", "delta": 1}]},
      {"text": "也收下", "result_text": "他递给你一枚白玉令牌。",
       "effects": [{"type": "possession_gain", "name": "白玉令牌", "content_type": "talismans"}]},
      {"text": "赌一把", "check": {"stat": "fortune"}, "result_text": "你赢了。",
       "fail_result_text": "输了，他却塞给你一张护身符。",
       "effects": [{"type": "possession_gain", "name": "赌坊筹牌", "content_type": "materials"}]}
    ]
  })");
  std::vector<BrokenPromise> broken = broken_object_promises(event);
  // Stops the test before broken[1] is read if fewer faults come back.
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_EQ(broken[0].where, "option 1 result_text");
  EXPECT_EQ(broken[0].phrase, "递给你一枚白玉令牌");
  EXPECT_EQ(broken[1].where, "option 3 fail_result_text");

  // A silent event has no choices; its line and effects sit on the event itself, so the reported
  // place carries no option number.
  Json silent = {{"mode", "silent"}, {"result_text", "路边的老人塞给你一枚铜铃。"}, {"effects", Json::array()}};
  ASSERT_EQ(broken_object_promises(silent).size(), 1u);
  EXPECT_EQ(broken_object_promises(silent)[0].where, "result_text");
}

// An option can fail through a check, a rate, or a tag gate of either kind. Options 3 and 5 are
// excused by a failure text, given as a single string or as a list, and option 1 has nothing to
// fail.
TEST(OptionFailureText, AnOptionThatCanFailNeedsItsOwnLine) {
  const Json event = {
      {"choices",
       Json::parse(R"([
         {"text": "稳稳地走"},
         {"text": "赌一把", "check": {"type": "random_chance", "base_probability": 0.5}},
         {"text": "赌一把，也说了输的样子", "rate": 0.5, "fail_result_text": "没赌赢。"},
         {"text": "凭旧缘", "any_tags": ["旧缘"]},
         {"text": "凭旧缘，输了也有话说", "require_tags": ["旧缘"], "fail_result_texts": ["旧缘已尽。"]}
       ])")}};
  // These numbers count from 1, unlike the indices dominated_options returns.
  EXPECT_EQ(options_failing_without_text(event), (std::vector<std::size_t>{2, 4}));
}

}  // namespace
}  // namespace xianlu
