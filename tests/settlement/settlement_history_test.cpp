/*
 * Pins how settled cards become history entries. One group of tests calls the text helpers
 * directly: headlines and narratives are shortened by counting characters, and the quicker paths
 * for narratives and labels are held against a plain reference, the full walk or text::trim.
 * Another group settles whole cards through SettlementScene and reads the last entry, which is
 * either a regular entry with a weight or a milestone entry with a category and no weight. The
 * rest covers the chips for assists, lost items and added tags, and the filling in of
 * placeholders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "settlement/settlement_support.h"

namespace xianlu {
namespace {

using test::choice_card;
using test::SettlementScene;
using test::stat_effect;

// The keys of a saved record, in their order.
std::vector<std::string> keys_of(const Json& record) {
  // Comparing this list pins the order in which an entry's keys were written, which a check of
  // single keys would miss.
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.items()) keys.push_back(key);
  return keys;
}

// n characters of filler with the given marks at the given positions.
std::string text_with_marks(std::size_t n, const std::vector<std::pair<std::size_t, std::string>>& marks) {
  // Each element is one whole character, so positions count characters and not bytes. A mark
  // replaces the filler at its place, which keeps the length at n, and its position must be below
  // n.
  std::vector<std::string> chars(n, "山");
  for (const auto& [pos, mark] : marks) chars[pos] = mark;
  return text::join(chars, "");
}

TEST(SettlementHistory, CondensingAHeadline) {
  struct Case {
    std::string text;
    std::int64_t limit;
    std::string expected;
    const char* why;
  };
  // One stop lies within the limit of 24 and one beyond it. The cut goes after the first, so
  // characters 0 to 10 remain, 11 in all.
  const std::string two_stops = text_with_marks(30, {{10, "。"}, {28, "。"}});
  // The rows follow the order in which the rules give way to one another: a sentence end within
  // the limit, a sentence end past it, a dash, then a clause mark. In the clause row the marks at
  // 5 and 20 both fit, and the later one wins, which leaves 21 characters.
  const std::vector<Case> cases = {
      {two_stops, 24, text::substr(two_stops, 0, 11), "cut after the last sentence end within the limit"},
      {text_with_marks(30, {}), 24, text_with_marks(30, {}), "no mark keeps the whole text"},
      {text_with_marks(30, {{27, "！"}}), 24, text_with_marks(28, {{27, "！"}}), "else the first end further on"},
      {text_with_marks(10, {}) + "——" + text_with_marks(20, {}), 24, text_with_marks(10, {}),
       "else the text before an early dash"},
      {"——" + text_with_marks(30, {}), 24, "——" + text_with_marks(30, {}), "a dash at 0 does not count"},
      {text_with_marks(30, {{5, "，"}, {20, "、"}}), 24, text_with_marks(21, {{5, "，"}, {20, "、"}}),
       "else after the last clause mark within the limit"},
      {"  短句  ", 24, "短句", "a short text is trimmed and kept"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EventSettlement::_condense_history_content(c.text, c.limit), c.expected) << c.why;
  // The length is counted in characters. The same headline takes 33 bytes, as each of these
  // characters is three bytes long in UTF-8.
  EXPECT_EQ(text::length(EventSettlement::_condense_history_content(two_stops, 24)), 11u);
}

TEST(SettlementHistory, AHeadlineIsCutOnlyPastItsLimitInCharacters) {
  // A stop at character 10 of texts just within and just past the limit,
  // some led by ASCII so the characters fall across the bytes differently.
  for (const std::string& lead : {std::string(), std::string("a"), std::string("ab"), std::string("abc")})
    for (std::size_t n : {22u, 23u, 24u, 25u, 26u}) {
      // The lead is ASCII, so its byte size equals its number of characters. Taking it off both
      // the length and the position keeps the text at n characters with the stop at character 10.
      const std::string text = lead + text_with_marks(n - lead.size(), {{10 - lead.size(), "。"}});
      ASSERT_EQ(text::length(text), n);
      // The limit itself still fits: 24 characters are kept whole, while 25 are cut after the stop
      // to 11.
      const std::string expected = n <= 24 ? text : text::substr(text, 0, 11);
      EXPECT_EQ(EventSettlement::_condense_history_content(text, 24), expected) << lead << " " << n;
    }
}

TEST(SettlementHistory, CondensingANarrative) {
  // Commas at 12 and 35 in a 60-character sentence: the first 35 characters and a stop.
  const std::string long_sentence = text_with_marks(60, {{12, "，"}, {35, "，"}, {59, "。"}});
  // The comma at 35 is dropped and a stop put in its place, so the result has 36 characters. A
  // headline cut at a clause mark keeps the mark instead.
  EXPECT_EQ(EventSettlement::_condense_narrative(long_sentence), text::substr(long_sentence, 0, 35) + "。");

  // The first sentence end sits inside an open quote: the cut waits for it to close.
  const std::string quoted = "他说：“走吧。别回头。”你点头。后来的事谁也说不清了。";
  // Two stops fall inside the quotation and are passed over. The first one after the closing mark
  // ends 你点头, and the text is cut there.
  EXPECT_EQ(EventSettlement::_condense_narrative(quoted), "他说：“走吧。别回头。”你点头。");

  EXPECT_EQ(EventSettlement::_condense_narrative("一句话。\n第二句。"), "一句话。");
  // Lines of nothing but space give an empty narrative.
  EXPECT_EQ(EventSettlement::_condense_narrative("\n  \n"), "");
  EXPECT_EQ(EventSettlement::_condense_narrative("没有句号的短话"), "没有句号的短话");
  const std::string no_marks = text_with_marks(50, {});
  EXPECT_EQ(EventSettlement::_condense_narrative(no_marks), no_marks) << "nothing to cut at";

  // Spaced ends are trimmed, and a broken byte reads as the replacement
  // character wherever it sits: before the cut it shows, after it nothing changes.
  EXPECT_EQ(EventSettlement::_condense_narrative("\u3000 第一句。后文。  "), "第一句。");
  EXPECT_EQ(EventSettlement::_condense_narrative("第一句。\xFF后文。"), "第一句。");
  // The broken byte turns into one replacement character and the walk goes on to the stop after
  // it; it neither ends the text nor swallows the character that follows.
  EXPECT_EQ(EventSettlement::_condense_narrative("第\xFF一句。后文。"), "第\uFFFD一句。");
  EXPECT_EQ(EventSettlement::_condense_narrative("没有句号\xFF"), "没有句号\uFFFD");
  EXPECT_EQ(EventSettlement::_condense_narrative("\xFF第一句。后文。"), "\uFFFD第一句。");
}

TEST(SettlementHistory, AKeptNarrativeIsTheWalksAnswer) {
  // Two texts of one length whose first, middle and last words agree: only
  // the whole text tells them apart (a stop at character 13 in the second).
  const std::string cut_at_comma = text_with_marks(60, {{35, "，"}, {59, "。"}});
  const std::string cut_at_stop = text_with_marks(60, {{13, "。"}, {35, "，"}, {59, "。"}});
  ASSERT_EQ(cut_at_comma.size(), cut_at_stop.size());
  const std::vector<std::string> texts = {
      cut_at_comma, cut_at_stop, cut_at_comma,
      "他说：“走吧。别回头。”你点头。后来的事谁也说不清了。",
      "一句话。\n第二句。", "\u3000 第一句。后文。  ", "第\xFF一句。后文。", "\n  \n", "短", ""};
  // Each text at two limits, then again: the second reading is the kept one.
  for (int round = 0; round < 2; ++round)
    for (const std::string& text : texts)
      for (std::int64_t limit : {40, 12}) {
        // The walk works the answer out afresh and serves as the reference for both the first and
        // the repeated reading.
        const std::string walked = EventSettlement::_condense_narrative_walk(text, limit);
        EXPECT_EQ(EventSettlement::_condense_narrative(text, limit), walked)
            << testing::PrintToString(text) << " limit " << limit << " round " << round;
      }
  // The stop at 13 ends the sentence, so 14 characters remain. The twin text has no stop there and
  // falls back to its comma at 35.
  EXPECT_EQ(EventSettlement::_condense_narrative(cut_at_stop), text::substr(cut_at_stop, 0, 14));
  EXPECT_EQ(EventSettlement::_condense_narrative(cut_at_comma), text::substr(cut_at_comma, 0, 35) + "。");

  // One buffer rewritten in place reads as its new words.
  std::string buffer = cut_at_comma;
  EXPECT_EQ(EventSettlement::_condense_narrative(buffer), text::substr(cut_at_comma, 0, 35) + "。");
  // The new words have the same size and may well sit at the same address as the old ones, so a
  // kept answer found by address and length alone would be stale.
  buffer = cut_at_stop;
  EXPECT_EQ(EventSettlement::_condense_narrative(buffer), text::substr(cut_at_stop, 0, 14));

  // Far more texts than are kept at once: each still reads as the walk does.
  for (std::size_t i = 0; i < 5000; ++i) {
    // The filler is 20 to 59 characters long and the comma stays below 20, so it lies inside the
    // text for every i. The number at the end makes each text different from the others.
    const std::string text = text_with_marks(20 + i % 40, {{i % 20, "，"}}) + std::to_string(i) + "。";
    ASSERT_EQ(EventSettlement::_condense_narrative(text, 12), EventSettlement::_condense_narrative_walk(text, 12)) << i;
  }
  // Read again after the flood: whether its answer was still kept or had to be worked out anew, it
  // must be the same.
  EXPECT_EQ(EventSettlement::_condense_narrative(cut_at_stop), text::substr(cut_at_stop, 0, 14));
}

TEST(SettlementHistory, ALabelIsTrimmedAsTextTrimDoes) {
  // Labels whose two ends are ideographs are kept as they are; every space
  // next to one, of any width, still goes.
  const std::vector<std::string> labels = {
      "离开", "甲", "拜师学艺", "拜师 学艺", "离开 ", " 离开", "离开\u3000", "\u3000离开", "离开\uFEFF",
      "\uFEFF离开", "离开\u2003", "离开\n", "\t离开", "离开。", "「离开」", "离开a", "a离开", "离开\xE4\xB8"};
  for (const std::string& label : labels) {
    const Json card{{"choices", Json::array({Json{{"text", label}}})}};
    // The expected value is worked out by text::trim itself, so the test asks for agreement with
    // it and not for a spelled-out answer.
    EXPECT_EQ(EventSettlement::_picked_choice_text(card, 0), text::trim(label)) << testing::PrintToString(label);
  }
}

TEST(SettlementHistory, ABrokenThreeByteFormReadsAsWhenTheTextIsTrimmedFirst) {
  // A leading space sends the text through text::trim; without it the
  // condensing reads the bytes in place. Both must agree on every three-byte
  // form the in-place walk takes at once or refuses: any lead from E1 to EF
  // but ED with two continuation bytes, and the overlong, surrogate, cut and
  // stray forms around it, at the ends of a text too, and as either of two
  // ideographs the walk may read in one word.
  const std::vector<std::string> forms = {
      "\xE1\x80\x80", "\xEC\xBF\xBF", "\xEE\x80\x80", "\xEF\xBF\xBD", "\xE4\xB8\x80",
      "\xE0\x80\x80", "\xE0\xA0\x80", "\xED\xA0\x80", "\xED\x9F\xBF", "\xE4\xB8",
      "\xE4\x41\x80", "\xE4\xB8\x41", "\x80\x80", "\xF0\x9F\x98\x80", "\xC3\xA9",
      // The ideographs' leads E4..E9 are taken at once; E3 and EA are read as any other lead.
      "\xE9\xBF\xBF", "\xE9\xBF", "\xE9\x41\x80", "\xE3\x81\x82", "\xEA\x80\x80", "\xE4"};
  // Places every form in the middle, at the end, at the start, and directly after an ideograph
  // both with and without text to follow.
  for (const std::string& form : forms)
    for (const std::string& text :
         {"第一句" + form + "。后文。", "开头。" + form, form + "第一句。", "甲" + form, "甲" + form + "乙丙丁。后文。"}) {
      // The added space must not change the result, because it is trimmed away; a difference means
      // that the two ways of reading judge the bytes differently.
      EXPECT_EQ(EventSettlement::_condense_narrative(text), EventSettlement::_condense_narrative(" " + text))
          << testing::PrintToString(text);
      const Json card{{"choices", Json::array({Json{{"text", text}}})}};
      // The same texts serve as option labels, which have a quick path of their own at both ends.
      EXPECT_EQ(EventSettlement::_picked_choice_text(card, 0), text::trim(text)) << testing::PrintToString(text);
    }
}

TEST(SettlementHistory, SentenceEndsAndQuotes) {
  // The result is the character position just after the mark: 甲乙。 ends at 3. Searching on from 3
  // finds the next end at 5, so a result can serve as the next start.
  EXPECT_EQ(EventSettlement::_first_sentence_end("甲乙。丙！", 0), 3);
  EXPECT_EQ(EventSettlement::_first_sentence_end("甲乙。丙！", 3), 5);
  // A negative start counts as the beginning of the text, and -1 below means that no end was
  // found.
  EXPECT_EQ(EventSettlement::_first_sentence_end("甲乙。丙！", -4), 3);
  EXPECT_EQ(EventSettlement::_first_sentence_end("甲乙", 0), -1);
  // Covers the paired marks and the straight ones. Straight quotes look the same on both sides, so
  // an odd number of them is what leaves one open.
  EXPECT_TRUE(EventSettlement::_quotes_balanced("“甲”「乙」『丙』\"x\"'y'"));
  EXPECT_FALSE(EventSettlement::_quotes_balanced("“甲"));
  EXPECT_FALSE(EventSettlement::_quotes_balanced("「甲"));
  EXPECT_FALSE(EventSettlement::_quotes_balanced("\"甲"));
  EXPECT_FALSE(EventSettlement::_quotes_balanced("'甲"));
}

TEST(SettlementHistory, RegularEntryOfAChoiceCard) {
  SettlementScene scene(1, 30);
  const Json card = choice_card(
      "event:v19.test.inn",
      Json::array({Json{{"text", "  留宿一夜  "},
                        {"advance_override", 0},
                        {"effects", Json::array({Json{{"type", "tag_add"}, {"tag", "江湖旧识"}}})},
                        {"result_text", "店家多送了你一壶酒，说是看你面善，又絮絮地讲了许多旧事。你听着，不觉已是深夜，窗外落起雨来。"}}}),
      Json{{"title", "  雨夜客栈  "}});
  scene.settle("choice", card, 0);
  const Json entry = scene.last_entry();
  // The spaces around the title are gone, and the headline is the title alone. A milestone entry
  // joins title and option instead.
  EXPECT_EQ(entry["content"], "雨夜客栈") << "the option is not added to the content";
  EXPECT_EQ(entry["title"], "雨夜客栈");
  EXPECT_EQ(entry["choice"], "留宿一夜");
  // The narrative ends after its first sentence; what follows in the result text is left out.
  EXPECT_EQ(entry["result"], "店家多送了你一壶酒，说是看你面善，又絮絮地讲了许多旧事。");
  EXPECT_EQ(entry["weight"], 2) << "a tag was added";
  // The added tag raises the weight but gets no chip on an ordinary card.
  EXPECT_EQ(entry["chips"], Json::array());
  EXPECT_EQ(entry["hide_year"], false);
  EXPECT_EQ(entry["card_owned"], true);
  EXPECT_EQ(entry["age"], 30);
  EXPECT_FALSE(entry.contains("milestone"));
  EXPECT_EQ(keys_of(entry), (std::vector<std::string>{"age", "content", "chips", "hide_year", "title", "choice",
                                                      "result", "weight", "card_owned"}));
}

TEST(SettlementHistory, RegularEntryWeightAndContentFallbacks) {
  // An ending and a gained item both weigh 3, and an item outranks the tag that comes with it. An
  // empty ending record doesn't count as an ending, so the tag's 2 stands.
  EXPECT_EQ(EventSettlement::_regular_entry_weight(Json{{"ending", Json{{"type", "heng_death"}}}}), 3);
  EXPECT_EQ(EventSettlement::_regular_entry_weight(Json{{"gained_names", Json::array({"玉佩"})},
                                                        {"tags_added", Json::array({"甲"})}}),
            3);
  EXPECT_EQ(EventSettlement::_regular_entry_weight(Json{{"tags_added", Json::array({"甲"})}, {"ending", Json::object()}}),
            2);
  EXPECT_EQ(EventSettlement::_regular_entry_weight(Json::object()), 0);

  {
    SettlementScene scene(1, 30);
    const std::size_t before = scene.history_size();
    Json card = choice_card("event:v19.test.blank", Json::array({Json{{"text", "走"}, {"advance_override", 0}}}));
    card.erase("title");
    // Blank text counts as no text. With the title gone as well there is nothing to use as a
    // headline, so the entry is left out altogether.
    card["text"] = "  ";
    scene.settle("choice", card, 0);
    EXPECT_EQ(scene.history_size(), before) << "no title and no text: no entry";
  }
  {
    SettlementScene scene(1, 30);
    Json card = choice_card("event:v19.test.first_line", Json::array({Json{{"text", "走"}, {"advance_override", 0}}}));
    card["title"] = "";
    // An empty title lets the first line of the text take its place, without the wide space in
    // front and without the second line.
    card["text"] = "　山门外落了一场雪。\n第二行不入标题。";
    scene.settle("choice", card, 0);
    EXPECT_EQ(scene.last_entry()["content"], "山门外落了一场雪。");
  }
  {
    SettlementScene scene(1, 30);
    const std::size_t before = scene.history_size();
    scene.settle("silent", Json{{"id", "event:v19.test.s"}, {"mode", "silent"}, {"title", "静"}, {"advance_override", 0}});
    EXPECT_EQ(scene.history_size(), before) << "a silent card without category writes nothing";
  }
}

TEST(SettlementHistory, AnEndingChoiceStillWritesItsEntry) {
  SettlementScene scene(1, 30);
  const Json card = choice_card("event:v19.test.cliff",
                                Json::array({Json{{"text", "纵身一跃"},
                                                  {"advance_override", 0},
                                                  {"effects", Json::array({Json{{"type", "forced_ending"}}})},
                                                  {"result_text", "崖下云深，再无回音。"}}}));
  // The forced ending names none, and heng_death is what the outcome carries. The history entry is
  // written even though the life ends on this card.
  const Json outcome = scene.settle("choice", card, 0);
  EXPECT_EQ(outcome["ending"]["type"], "heng_death");
  const Json entry = scene.last_entry();
  EXPECT_EQ(entry["content"], "山道偶遇");
  EXPECT_EQ(entry["weight"], 3);
}

TEST(SettlementHistory, MilestoneEntryWithCategoryLabelAndChoice) {
  SettlementScene scene(1, 30);
  const Json card = choice_card(
      "event:v19.test.duel",
      Json::array({Json{{"text", "应战"}, {"advance_override", 0}, {"result_text", "一剑过后，对手收刀而退。"}}}),
      Json{{"milestone", " battle "}, {"title", "擂台"}});
  // The category is written with spaces around it and is stored trimmed, which also lets it find
  // its label for the chip.
  scene.settle("choice", card, 0);
  Json entry = scene.last_entry();
  EXPECT_EQ(entry["milestone"], "battle");
  EXPECT_EQ(entry["chips"], Json::array({Json{{"kind", "milestone"}, {"text", "生死一战"}}}));
  EXPECT_EQ(entry["content"], "擂台——应战");
  EXPECT_EQ(entry["choice"], "应战");
  EXPECT_EQ(entry["result"], "一剑过后，对手收刀而退。");
  // Milestone entries have a category where regular ones have a weight; the key list below shows
  // the same exchange.
  EXPECT_FALSE(entry.contains("weight"));
  EXPECT_EQ(entry["title"], "擂台");
  EXPECT_EQ(entry["age"], 30);
  EXPECT_EQ(entry["hide_year"], false);
  EXPECT_EQ(entry["card_owned"], true);
  EXPECT_EQ(keys_of(entry), (std::vector<std::string>{"age", "content", "chips", "hide_year", "milestone", "title",
                                                      "choice", "result", "card_owned"}));

  // A category without a label shows itself; a silent card with a category writes too.
  scene.settle("silent", Json{{"id", "event:v19.test.omen"}, {"mode", "silent"}, {"milestone", "omen"},
                              {"text", "　天边一道赤光。"}, {"advance_override", 0}});
  entry = scene.last_entry();
  EXPECT_EQ(entry["chips"], Json::array({Json{{"kind", "milestone"}, {"text", "omen"}}}));
  EXPECT_EQ(entry["content"], "天边一道赤光。");
  EXPECT_EQ(entry["result"], "天边一道赤光。") << "the card text stands in for an empty result";
}

TEST(SettlementHistory, GoldenCoreTitleCardShowsTheTitleThenTheLabel) {
  SettlementScene scene(3, 150);
  // The title has to be set before the card is settled, because the entry's first chip reads it
  // from the state.
  scene.state.set_dao_title("玄霄子", "weiming");
  const Json card = choice_card("event:v19.gc.daohao",
                                Json::array({Json{{"text", "便以此号行世"}, {"advance_override", 0}}}),
                                Json{{"title", "取号"}});
  scene.settle("choice", card, 0);
  const Json entry = scene.last_entry();
  // The card names no milestone, so the category is found by the engine from the card itself.
  EXPECT_EQ(entry["milestone"], "dao");
  EXPECT_EQ(entry["chips"],
            Json::array({Json{{"kind", "tag_added"}, {"text", "玄霄子"}, {"rarity", scene.state.get_dao_title_rarity()}},
                         Json{{"kind", "milestone"}, {"text", "取号定名"}}}));
}

TEST(SettlementHistory, EngineCategories) {
  struct Case {
    std::string kind;
    Json card;
    std::int64_t index;
    Json outcome;
    std::string expected;
  };
  // One card serves three rows: only the refine option gives the category, and only while the
  // outcome doesn't say that it failed. An outcome without success counts as not failed.
  const Json refine_card{{"lane", "demon_trial"}, {"choices", Json::array({Json{{"id", "refine"}}, Json{{"id", "flee"}}})}};
  // The category can come from the lane, the kind, the tree stage or the event id. The rows with
  // an empty result show near misses that have to stay regular.
  const std::vector<Case> cases = {
      {"choice", Json{{"lane", "gc_last_stand"}}, 0, Json::object(), "last_stand"},
      {"choice", refine_card, 0, Json::object(), "refine"},
      {"choice", refine_card, 0, Json{{"success", false}}, ""},
      {"choice", refine_card, 1, Json::object(), ""},
      {"tribulation", Json::object(), 0, Json::object(), "tribulation"},
      {"theme_tree", Json{{"tree_stage", "finale"}}, 0, Json::object(), "finale"},
      {"theme_tree", Json{{"tree_stage", "trial"}}, 0, Json::object(), ""},
      {"silent", Json{{"id", "event:v19.ys.shentong"}}, 0, Json::object(), "shentong"},
      {"silent", Json{{"id", "event:v19.st.daoze"}}, 0, Json::object(), "daoze"},
      {"choice", Json{{"id", "event:v19.qi.regular.x"}}, 0, Json::object(), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EventSettlement::_engine_milestone_category(c.kind, c.card, c.index, c.outcome), c.expected)
        << c.kind << " " << c.card.dump();
}

TEST(SettlementHistory, CeremonyCardMarksTheAssistOnceAndNamesEachLoss) {
  SettlementScene scene(1, 40);
  // Both items are owned before the card takes them, each with its own rarity, which the loss
  // chips have to show although the items are gone by the end.
  scene.state.add_possession("聚灵玉", "possessions", "blue");
  scene.state.add_possession("护脉丹", "pills", "purple");
  const Json ceremony{{"id", "event:v19.qi.found.assist.test"},
                      {"mode", "silent"},
                      {"lane", "found_assist"},
                      {"advance_override", 0},
                      {"result_text", "护法已定。"},
                      {"effects", Json::array({Json{{"type", "possession_remove"}, {"name", "聚灵玉"}},
                                               Json{{"type", "possession_remove"}, {"name", "护脉丹"}}})}};
  Json outcome = scene.settle("silent", ceremony, 0);
  const Json expected = Json::array({Json{{"kind", "assist"}, {"text", "破境助力"}},
                                     Json{{"kind", "item_lost"}, {"text", "失:聚灵玉"}, {"rarity", "blue"}},
                                     Json{{"kind", "item_lost"}, {"text", "失:护脉丹"}, {"rarity", "purple"}}});
  EXPECT_EQ(outcome["chips"], expected);

  // Starts from an outcome that already has the marker and calls the step directly, so the
  // unchanged count of 1 shows that the step looks for an existing marker.
  Json again{{"chips", Json::array({Json{{"kind", "assist"}, {"text", "破境助力"}}})}};
  scene.settlement.apply_assist_marker_chip(ceremony, again);
  EXPECT_EQ(again["chips"].size(), 1u) << "a second marker is never added";
}

TEST(SettlementHistory, NonCeremonyAssistCardNeedsAGainedSuoTag) {
  SettlementScene scene(1, 40);
  // The two options give tags of different kinds: the first names no category, the second says
  // ming. Only the first kind earns the marker.
  const Json card{{"lane", "found_mid"},
                  {"choices", Json::array({Json{{"effects", Json::array({Json{{"type", "tag_add"}, {"tag", "地火淬骨"}}})}},
                                           Json{{"effects", Json::array({Json{{"type", "tag_add"},
                                                                              {"tag", "名传一方"},
                                                                              {"category", "ming"}}})}}})}};
  struct Case {
    Json outcome;
    bool marked;
  };
  // The second and third rows show which list is read. Once tags_added is present it decides, even
  // when empty, and tags_new is used only when tags_added is missing.
  for (const Case& c : {Case{Json{{"tags_added", Json::array({"地火淬骨"})}}, true},
                        Case{Json{{"tags_added", Json::array()}, {"tags_new", Json::array({"地火淬骨"})}}, false},
                        Case{Json{{"tags_new", Json::array({"地火淬骨"})}}, true},
                        Case{Json{{"tags_added", Json::array({"名传一方"})}}, false},
                        Case{Json::object(), false}}) {
    // The step writes its chip into the outcome, so each case works on a copy and the original
    // stays as it was for the message.
    Json outcome = c.outcome;
    scene.settlement.apply_assist_marker_chip(card, outcome);
    EXPECT_EQ(!json::array_ref(outcome, "chips").empty(), c.marked) << c.outcome.dump();
  }
  Json other_lane{{"chips", Json::array()}, {"tags_added", Json::array({"地火淬骨"})}};
  Json plain = card;
  // Same tag and same options in another lane: without an assist lane the marker is not given.
  plain["lane"] = "regular";
  scene.settlement.apply_assist_marker_chip(plain, other_lane);
  EXPECT_TRUE(other_lane["chips"].empty());
}

TEST(SettlementHistory, SpiritRootTrialCardsChipEveryTagAdded) {
  SettlementScene scene(0, 16);
  const Json card = choice_card(
      "event:v19.test.dual",
      Json::array({Json{{"text", "引火入水"},
                        {"advance_override", 0},
                        {"effects", Json::array({Json{{"type", "tag_add"}, {"tag", "坎离相谐"}}})}},
                   Json{{"text", "守住本心"}, {"advance_override", 0}}}),
      Json{{"dual_pool", "sheng"}});
  scene.settle("choice", card, 0);
  EXPECT_EQ(scene.last_entry()["chips"], Json::array({Json{{"kind", "tag_added"}, {"text", "坎离相谐"}}}));
  // The second option lists no effects, yet its entry chips 守衡. That tag comes from the settlement
  // of the trial card, and it is chipped like one from an effect.
  scene.settle("choice", card, 1);
  EXPECT_EQ(scene.last_entry()["chips"], Json::array({Json{{"kind", "tag_added"}, {"text", "守衡"}}}));
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

using test::choice_card;
using test::SettlementScene;

TEST(SettlementHistory, EntriesNeverKeepAnIdentityPlaceholder) {
  // Runs both ways of writing an entry: without a category as a regular entry, and with battle as
  // a milestone whose headline joins title and option.
  for (const char* milestone : {"", "battle"}) {
    SettlementScene scene(1, 30);
    scene.state.get_character_ref()["name"] = "林照";
    const Json card = choice_card(
        "event:v19.test.named",
        Json::array({Json{{"text", "{player_name}拔剑"}, {"advance_override", 0}, {"result_text", "{player_name}赢了。"}}}),
        Json{{"title", "{player_name}的{realm_name}之路"}, {"milestone", milestone}});
    scene.settle("choice", card, 0);
    const Json entry = scene.last_entry();
    for (const char* key : {"content", "title", "choice", "result"}) {
      // A search for the bare brace catches any placeholder left over, {realm_name} in the title
      // included, and not only the player's name.
      EXPECT_EQ(json::get_string(entry, key).find('{'), std::string::npos) << milestone << " " << key << ": " << entry.dump();
      // The name must also be there, so a placeholder that was simply cut out would fail here.
      EXPECT_NE(json::get_string(entry, key).find("林照"), std::string::npos) << milestone << " " << key;
    }
  }
  {
    SettlementScene scene(1, 30);
    scene.state.get_character_ref()["name"] = "林照";
    scene.settle("silent", Json{{"id", "event:v19.test.omen"}, {"mode", "silent"}, {"milestone", "fortune"},
                                {"text", "　{player_name}梦见一只白鹤。"}, {"advance_override", 0}});
    // The card has no result text, so its own text stands in. The name has to be filled in on that
    // path too.
    EXPECT_EQ(scene.last_entry()["result"], "林照梦见一只白鹤。") << "the card-text fallback is resolved too";
  }
}

}  // namespace
}  // namespace xianlu
