// The biography: narrative blocks, chronicle rows and their texts.

#include <gtest/gtest.h>

#include "core/text.h"
#include "endings/biography_builder.h"
#include "endings/ending_text_variants.h"

namespace xianlu {
namespace {

// Extra keys are written last, so they add to the entry and would also replace its age or content
// if they carried those names.
Json entry(std::int64_t age, std::string content, Json extra = Json::object()) {
  Json e = Json{{"age", age}, {"content", std::move(content)}};
  for (auto& [k, v] : extra.items()) e[k] = v;
  return e;
}
Json chip(std::string kind, std::string text) { return Json{{"kind", std::move(kind)}, {"text", std::move(text)}}; }

// The age of 88 is what the verdict tests look for, spelled out as 八十八. The history goes in
// unchecked, so a test can pass broken entries on purpose.
Json life_with(Json history) {
  return Json{{"name", "顾长生"}, {"age", 88}, {"realm", 2}, {"origin_id", "hanmen"}, {"origin_tag", "寒门"},
              {"history", std::move(history)}};
}

// Only blocks of kind line are read for an age; headings and paragraphs are passed over.
std::vector<std::int64_t> line_ages(const Json& blocks) {
  std::vector<std::int64_t> ages;
  for (const Json& b : blocks)
    if (b["kind"] == "line") ages.push_back(b["age"].get<std::int64_t>());
  return ages;
}

// One builder serves all the tests. It is const, so no test can leave anything in it for the next.
const BiographyBuilder bio;

TEST(Biography, RealmEntriesAndAnchor) {
  // The realm is read from the wording or from a realm chip: 金丹 is 3 and 天魔 is 5. A failed
  // breakthrough names no realm and gives -1.
  EXPECT_EQ(BiographyBuilder::_entry_realm_index(entry(30, "成功突破金丹，万象更新")), 3);
  EXPECT_EQ(BiographyBuilder::_entry_realm_index(entry(30, "x", Json{{"chips", Json::array({chip("realm", "跃升：天魔")})}})), 5);
  EXPECT_EQ(BiographyBuilder::_entry_realm_index(entry(30, "突破失败")), -1);

  // Foundation is entered twice, at 40 and 45, to see which entry counts as the last realm. Two
  // entries share age 45 to show that lines of equal age keep their order.
  const Json history = Json::array({
      entry(16, "仙缘入道：得见仙门", Json{{"chips", Json::array({chip("dao", "仙缘入道")})}}),
      entry(20, "气入丹田", Json{{"chips", Json::array({chip("realm", "突破：炼气")})}}),
      entry(40, "初筑道基", Json{{"chips", Json::array({chip("realm", "突破：筑基")})}, {"milestone", "turning"}}),
      entry(45, "道基重铸", Json{{"chips", Json::array({chip("realm", "突破：筑基")})}}),
      entry(45, "山道血战", Json{{"milestone", "battle"}}),
  });
  const Json blocks = bio.build_narrative_blocks(life_with(history), Json{{"type", "foundation_lifespan_end"}});
  EXPECT_EQ(line_ages(blocks), (std::vector<std::int64_t>{16, 20, 40, 45, 45}));
  // Tiers are compared in telling order. The Dao entry at 16 carries no realm chip but still ranks
  // as realm.
  std::vector<std::string> tiers;
  for (const Json& b : blocks)
    if (b["kind"] == "line") tiers.push_back(b["tier"]);
  EXPECT_EQ(tiers, (std::vector<std::string>{"realm", "realm", "highlight", "realm", "highlight"}))
      << "the earlier foundation entry is a highlight, the later the breakpoint";
}

TEST(Biography, HighlightsCutToEightByImportance) {
  Json history = Json::array();
  for (int i = 0; i < 10; ++i) history.push_back(entry(10 + i, "事" + std::to_string(i), Json{{"milestone", "choice"}}));
  // These two are the latest in the life, so they would survive the cut if age were weighed before
  // importance.
  history.push_back(entry(60, "小事一", Json{{"weight", 3}}));
  history.push_back(entry(61, "小事二", Json{{"weight", 1}}));
  const Json blocks = bio.build_narrative_blocks(life_with(history), Json::object());
  // Eight milestones of 50 beat weight 3 (24); among them the later ones win.
  EXPECT_EQ(line_ages(blocks), (std::vector<std::int64_t>{12, 13, 14, 15, 16, 17, 18, 19}));

  // Equal importance and age: the earlier entry wins the cut.
  Json same = Json::array();
  // Nine equal entries compete for eight places, so exactly one has to go, and 同岁8 is the last.
  for (int i = 0; i < 9; ++i) same.push_back(entry(30, "同岁" + std::to_string(i), Json{{"milestone", "fame"}}));
  const Json cut = bio.build_narrative_blocks(life_with(same), Json::object());
  std::vector<std::string> texts;
  for (const Json& b : cut)
    if (b["kind"] == "line") texts.push_back(b["text"]);
  // Stops the test here on a wrong count, since taking the front or back of an empty vector is
  // undefined.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts.front(), "同岁0。");
  EXPECT_EQ(texts.back(), "同岁7。");
}

TEST(Biography, LifeLinesCleaningAndPeriods) {
  // The dash becomes a comma and 你 is put before the rest unless it already starts with 你. Nothing
  // else about the subject is examined, which is why 他 gives 你他 here and the next line is not
  // doubled.
  EXPECT_EQ(bio._life_line_text(entry(5, "夜雨——他推门而入", Json{{"milestone", "choice"}})), "夜雨，你他推门而入。");
  EXPECT_EQ(bio._life_line_text(entry(5, "夜雨——你推门而入")), "夜雨，你推门而入。");
  // The dash is looked for after the first character, whatever its size.
  EXPECT_EQ(bio._life_line_text(entry(5, "——夜雨——推门")), "——夜雨，你推门。");
  // The letter a is one byte and a Chinese character three in UTF-8. The dash begins at byte 1
  // here, so a search starting at byte 3 would miss it.
  EXPECT_EQ(bio._life_line_text(entry(5, "a——推门")), "a，你推门。");
  // With a title and a result, the content c is not used. A result that already opens with the
  // title stands alone, as in 拜师成功; otherwise the two are joined by a comma.
  EXPECT_EQ(bio._life_line_text(entry(5, "c", Json{{"title", "拜师"}, {"result", "拜师成功"}})), "拜师成功。");
  EXPECT_EQ(bio._life_line_text(entry(5, "c", Json{{"title", "拜师"}, {"result", "被拒"}})), "拜师，被拒。");
  // A trailing comma is replaced by the full stop, while a mark that already ends a sentence is
  // kept.
  EXPECT_EQ(BiographyBuilder::_ensure_period("走了，"), "走了。");
  EXPECT_EQ(BiographyBuilder::_ensure_period("好！"), "好！");
  // Rarity labels, then ellipses, then each stray mark before a full stop,
  // one step after another.
  const std::vector<std::pair<std::string, std::string>> cleaned = {
      {"得一剑（古宝）…。", "得一剑。"}, {"且慢…再说，。", "且慢再说。"}, {"、，。", "。"},
      {"，，。", "，。"},                {"，、。", "，。"},                {"路，…。", "路。"},
      {"无句号，、", "无句号，、"},      {"（凡品）（良品）丹", "丹"},      {"（未知）…", "（未知）"},
      {"……。", "。"},                    {"；，。", "。"},
  };
  // The order of steps shows in two mirrored cases. 、，。 loses ， and then 、, leaving 。 alone. ，、。
  // has no ， directly before the stop when that step runs, so it loses only 、 and ends as ，。.
  // Marks go only before a full stop, and a label such as （未知） is kept.
  for (const auto& [in, out] : cleaned) EXPECT_EQ(BiographyBuilder::_clean(in), out) << in;
}

TEST(Biography, OriginParagraphWithoutTheDao) {
  const Json blocks = bio.build_narrative_blocks(life_with(Json::array()), Json::object());
  // Two blocks come before the opening paragraph, so adding one ahead of it shifts this index.
  const std::string opening = blocks[2]["text"];
  EXPECT_TRUE(text::ends_with(opening, "此生未得仙缘，一辈子都在凡尘中度过。"));
  // The text is longer than the fixed sentence, so an origin passage really does come before it.
  EXPECT_GT(opening.size(), std::string("此生未得仙缘，一辈子都在凡尘中度过。").size());
  Json no_origin = life_with(Json::array());
  no_origin.erase("origin_id");
  no_origin.erase("origin_tag");
  EXPECT_EQ(bio.build_narrative_blocks(no_origin, Json::object())[2]["text"], "此生未得仙缘，一辈子都在凡尘中度过。");
  EXPECT_TRUE(text::starts_with(bio.build_narrative(no_origin, Json::object()), "顾长生，出身世家旁支。"));
  // An origin worded with its own "出身" is not given a second one.
  Json rural = life_with(Json::array());
  // The tag's own ending is dropped, 乡野出身 to 乡野, or the head would read 出身乡野出身.
  rural["origin_tag"] = "乡野出身";
  EXPECT_TRUE(text::starts_with(bio.build_narrative(rural, Json::object()), "顾长生，出身乡野。"));
}

TEST(Biography, ClosingLines) {
  for (const auto& f : BiographyBuilder::CLOSING_FAMILIES())
    for (std::string_view line : {f.base, f.extra[0], f.extra[1]}) {
      // Length is counted in characters. In bytes, a ten-character Chinese line would already
      // measure 30.
      const std::size_t n = text::length(line);
      EXPECT_TRUE(n >= 10 && n <= 16 && text::ends_with(line, "。")) << line;
    }
  EXPECT_EQ(BiographyBuilder::CLOSING_FAMILIES().size(), 11u);
  const auto& ascend = BiographyBuilder::CLOSING_FAMILIES()[0];
  EXPECT_EQ(bio._closing_line("ascended", "ascended|300"), ascend.base) << "variants off";
  // This switch outlives the call, so it is reset below. The check in between is an EXPECT, which
  // does not end the test on failure, so the reset is still reached.
  EndingTextVariants::set_force_enabled(true);
  // The order base, first extra, second extra is part of the rule: the hash of the key modulo 3
  // indexes this list, so one key keeps choosing the same line.
  const std::array<std::string_view, 3> pool = {ascend.base, ascend.extra[0], ascend.extra[1]};
  EXPECT_EQ(bio._closing_line("ascended", "ascended|300"),
            pool[EndingTextVariants::hash_index("ending_closing_v1", {"ascended|300"}) % 3]);
  EndingTextVariants::reset_for_tests();
  const Json blocks = bio.build_narrative_blocks(life_with(Json::array()), Json{{"type", "xu_departure"}, {"title", "归去"}});
  // For this ending the closing line is made from the ending's own title, set between 最终， and a
  // full stop.
  EXPECT_EQ(blocks.back()["text"], "最终，归去。");
}

// A life that left the world alive (through the heavenly gate, a breach, the
// Xu) is not given a death's years in its verdict or its chronicle's head.
TEST(Biography, ALifeThatLeftTheWorldAliveIsNotToldItsYearsAsADeaths) {
  struct Case {
    const char* type;
    bool departed;
  };
  // half_ascended sounds like a departure but counts as a death, so the name of a type is no guide
  // to its group.
  const Case cases[] = {{"ascended", true},         {"demonic_ascension", true}, {"xu_ascending", true},
                        {"mortal_old_age", false},   {"half_ascended", false},    {"karma_tribulation_failed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const Json ending = Json{{"type", c.type}};
    const std::string narrative = bio.build_narrative(life_with(Json::array()), ending);
    const std::string subtitle = bio.chronicle_subtitle(life_with(Json::array()), c.type);
    // Each phrase is tested for presence in one group and absence in the other, so a text holding
    // both, or neither, fails.
    EXPECT_EQ(text::contains(narrative, "享年八十八岁"), !c.departed) << narrative;
    EXPECT_EQ(text::contains(narrative, "在人间八十八载"), c.departed) << narrative;
    EXPECT_EQ(text::starts_with(subtitle, "— 享年八十八岁"), !c.departed) << subtitle;
    EXPECT_EQ(text::starts_with(subtitle, "— 在人间八十八载"), c.departed) << subtitle;
  }
}

TEST(Biography, ChronicleRowsAndTrailer) {
  // The counts lie above, on and just below the limit of sixty rows. The earliest rows are kept:
  // with 75 entries the last title is 第59事, with 59 it is 第58事. The closing remark appears from
  // exactly 60 on.
  for (int count : {75, 60, 59}) {
    Json history = Json::array();
    for (int i = 0; i < count; ++i) history.push_back(entry(i + 1, "第" + std::to_string(i) + "事"));
    const Json rows = bio.build_chronicle_rows(life_with(history), Json::object());
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(std::min(count, 60)));
    EXPECT_EQ(rows.back()["title"], "第" + std::to_string(std::min(count, 60) - 1) + "事");
    const std::string text = bio.build_chronicle(life_with(history), Json::object());
    EXPECT_EQ(text::ends_with(text, "此后年月，另见于族谱的脚注之中。"), count >= 60) << count;
  }
  // One record has no content and the other entry is not a record. Neither makes a row, so the
  // chronicle falls back to its sentence for an uneventful life.
  const Json blanks = Json::array({Json{{"age", 3}}, "not a record"});
  const std::string plain = bio.build_chronicle(life_with(blanks), Json{{"type", "mortal_old_age"}});
  EXPECT_TRUE(text::ends_with(plain, "此生平淡，并无可细说之事。"));
  EXPECT_TRUE(text::starts_with(plain, "《顾长生 · 生平行略》\n— 享年八十八岁 · 终至"));

  const Json split = bio.build_chronicle_rows(
      life_with(Json::array({entry(9, "雨夜——救下一人"), entry(9, "c", Json{{"title", "比武"}, {"result", "比武，险胜"}})})),
      Json::object());
  // The dash splits plain content into title and detail. For a titled entry the detail is the
  // result, less the title repeated at its start: 比武，险胜 becomes 险胜.
  EXPECT_EQ(split[0]["title"], "雨夜");
  EXPECT_EQ(split[0]["detail"], "救下一人");
  EXPECT_EQ(split[1]["detail"], "险胜");

  // A line the life already listed word for word is listed once; the same
  // scene with another outcome is a line of its own.
  const Json again = bio.build_chronicle_rows(
      life_with(Json::array({entry(30, "岁月无声，劫气暗涌。"), entry(31, "丹火炼符——成"), entry(40, "岁月无声，劫气暗涌。"),
                             entry(45, "丹火炼符——败")})),
      Json::object());
  // The repeated line at 40 is gone, so index 1 is the entry at 31 and index 2 the one at 45.
  // Those two share a title and differ only in detail, so the comparison takes in both.
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[1]["detail"], "成");
  EXPECT_EQ(again[2]["detail"], "败");
}

// The archive builds both texts from one reading of the history; each must
// read as when built alone.
TEST(Biography, BothTextsAtOnceMatchEachAlone) {
  // The history mixes stray spaces, ellipses, a rarity label, a repeated title, a non-record and a
  // record without content, so that any step the shared reading handled differently would show up.
  const Json history = Json::array({
      entry(16, "仙缘入道：得见仙门", Json{{"chips", Json::array({chip("dao", "仙缘入道")})}}),
      entry(20, " 成功突破炼气…… ", Json{{"title", "引气"}}),
      entry(33, "雨夜——救下一人", Json{{"milestone", "bond"}}),
      entry(41, "c", Json{{"title", "比武（良品）"}, {"result", "比武，险胜，。"}, {"weight", 4}}),
      "not a record",
      Json{{"age", 50}},
  });
  const Json life = life_with(history);
  const Json ending{{"type", "foundation_lifespan_end"}, {"title", "寿尽"}};
  std::string narrative, chronicle;
  bio.build_texts(life, ending, narrative, chronicle);
  EXPECT_EQ(narrative, bio.build_narrative(life, ending));
  EXPECT_EQ(chronicle, bio.build_chronicle(life, ending));
  // The label has to leave the title before the result is compared with it: 比武（良品） is not how the
  // result begins, but 比武 is. What remains, 险胜，。, is then cleaned to 险胜。
  EXPECT_NE(chronicle.find("比武。险胜。"), std::string::npos) << chronicle;

  // A writer without its own shared build still gives both texts.
  struct Plain : BiographyWriter {
    // Only the three separate builders are overridden, so the `build_texts` called below is the
    // inherited one, and it has to fill both strings without a shared reading.
    std::string build(const Json& c, const Json& e) const override { return BiographyBuilder().build(c, e); }
    std::string build_narrative(const Json& c, const Json& e) const override {
      return BiographyBuilder().build_narrative(c, e);
    }
    std::string build_chronicle(const Json& c, const Json& e) const override {
      return BiographyBuilder().build_chronicle(c, e);
    }
  } plain;
  std::string n2, c2;
  plain.build_texts(life, ending, n2, c2);
  EXPECT_EQ(n2, narrative);
  EXPECT_EQ(c2, chronicle);
}

// A death save met inside a card is told by that card: the card's row keeps
// its age and takes the save's chips; a save no card told keeps its own row.
TEST(Biography, ADeathSaveIsPartOfTheCardItSaved) {
  const Json save_chips = Json::array({chip("stat", "寿元 +50")});
  // The card's result already tells of the save, so a separate row for it would tell the same
  // event twice.
  const Json card = entry(60, "枯井", Json{{"title", "枯井"}, {"result", "你在井边坐了一夜。玄机·玄道生息——大限当前，命运翻了这一页。"},
                                         {"card_owned", true}, {"chips", Json::array({chip("stat", "心魔 +1")})}});
  struct Case {
    const char* what;
    bool within_card;
    std::vector<std::int64_t> ages;
  };
  // The save stands before the card in the history although its age is higher. When both rows
  // stay, the ages read 62, 60: rows follow the history and are not sorted by age.
  for (const Case& c : std::vector<Case>{{"told by its card", true, {60}}, {"no card told it", false, {62, 60}}}) {
    Json save = entry(62, "大限将至的那一刻，井底忽然涌出一股暖流。", Json{{"death_save", true}, {"chips", save_chips}});
    // This flag is the only difference between the two cases, so it alone decides the merge.
    if (c.within_card) save["within_card"] = true;
    const Json life = life_with(Json::array({save, card}));
    const Json rows = bio.build_chronicle_rows(life, Json::object());
    std::vector<std::int64_t> ages;
    for (const Json& r : rows) ages.push_back(r["age"].get<std::int64_t>());
    EXPECT_EQ(ages, c.ages) << c.what;
    // The card comes second in the history, so its row is the last one whether or not the save has
    // a row.
    const Json& card_row = rows.back();
    EXPECT_EQ(card_row["title"], "枯井") << c.what;
    // One chip of its own plus one taken from the save makes two; unmerged, it keeps just its own.
    EXPECT_EQ(card_row["chips"].size(), c.within_card ? 2u : 1u) << c.what;
    const std::string text = bio.build_chronicle(life, Json::object());
    // When merged, the save's own wording disappears from the text and only its chips live on.
    EXPECT_EQ(text.find("大限将至的那一刻") == std::string::npos, c.within_card) << text;
    EXPECT_NE(text.find("六十岁 · 枯井。你在井边坐了一夜。玄机·玄道生息"), std::string::npos) << text;
  }
}

// The Dao found inside a card reads as that card; the engine's own entry reads as itself.
TEST(Biography, TheDaoFoundInACardIsToldByTheCard) {
  // Both entries carry this same chip, so the chip cannot decide the wording; the title, the
  // result and the card mark can.
  const Json dao_chip = Json::array({chip("tag_added", "仙缘入道")});
  const Json by_card = entry(14, "重编一部", Json{{"title", "重编一部"}, {"result", "你提笔写下《太初经》。"}, {"chips", dao_chip},
                                                  {"card_owned", true}});
  const Json by_engine = entry(14, "仙缘入道：你得授《太初经》，引气入体。", Json{{"chips", dao_chip}});
  // The card's line is its title and result joined by a comma, and the engine's is its content
  // unchanged. Both follow the age, so a line told without its year would not match.
  for (const auto& [e, line] : std::vector<std::pair<Json, std::string>>{
           {by_card, "重编一部，你提笔写下《太初经》。"}, {by_engine, "仙缘入道：你得授《太初经》，引气入体。"}}) {
    const std::string narrative = bio.build_narrative(life_with(Json::array({e})), Json::object());
    EXPECT_NE(narrative.find("十四岁，" + line), std::string::npos) << narrative;
  }
}

}  // namespace
}  // namespace xianlu
