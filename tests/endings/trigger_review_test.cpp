// Trigger endings and the late-life review.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "core/text.h"
#include "data/rarity_table.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_review.h"
#include "endings/late_game_trigger_endings.h"

namespace xianlu {
namespace {

using namespace LateGameDefinitions;

// Checks the ending catalogue, the texts built from it and the review lines that late lives
// receive. Slot counting guards the catalogue's templates, since a wording with more or fewer "%s"
// than its entry's slots can't be filled properly. The review tests build small characters with
// top() and compare whole strings against anchors fetched by plain(), so both the choice of lines
// and their order are pinned. The last tests add the group number, which picks among the wordings
// of one line.
std::size_t slots_in(std::string_view s) {
  std::size_t n = 0;
  // Each search resumes two characters on, past the "%s" just found, so "%s、%s" counts 2.
  for (std::size_t at = s.find("%s"); at != std::string_view::npos; at = s.find("%s", at + 2)) ++n;
  return n;
}

TEST(TriggerEnding, CatalogueCoversEveryTypeWithItsSlots) {
  const auto& cat = trigger_catalogue();
  EXPECT_EQ(cat.size(), 57u);
  EXPECT_EQ(SANXIAN_DOMINION_TEXTS().size(), 9u);
  EXPECT_EQ(SANXIAN_SLAUGHTER_TEXTS().size(), 5u);
  EXPECT_EQ(SANXIAN_HERMIT_TEXTS().size(), 5u);
  EXPECT_EQ(SANXIAN_TRUCE_TEXTS().size(), 5u);
  // Both lists live outside the loop, so a wording may not recur under another type either, not
  // just within its own entry.
  std::vector<std::string_view> seen, wordings;
  for (const TriggerEntry& e : cat) {
    EXPECT_FALSE(listed(seen, e.type)) << e.type;
    seen.push_back(e.type);
    for (std::string_view w : e.wordings) {
      EXPECT_EQ(slots_in(w), e.slots.size()) << e.type << ": " << w;
      EXPECT_FALSE(listed(wordings, w)) << "repeated wording of " << e.type;
      wordings.push_back(w);
    }
  }
  // Both slots take the character's name, which is why the lineage cases below can fill a text by
  // replacing every "%s" with one value.
  for (std::string_view w : SECT_HEAVEN_LINEAGE_TEXTS()) EXPECT_EQ(slots_in(w), 2u);
}

TEST(TriggerEnding, FallbackLineageAndCauses) {
  // An unknown type is kept as given while title and text fall back to an accidental death. A
  // missing age reads as zero, and a missing name as 修士.
  const Json unknown = build_trigger_ending(Json{{"name", "周七"}}, "no_such_end");
  EXPECT_EQ(unknown, (Json{{"type", "no_such_end"}, {"title", "意外身亡"}, {"text", "周七在零岁意外身亡。"}}));
  EXPECT_EQ(build_trigger_ending(Json::object(), "x")["text"], "修士在零岁意外身亡。");

  const auto& lineage = SECT_HEAVEN_LINEAGE_TEXTS();
  struct Case {
    Json character;
    std::string_view wording;
  };
  // Expectation 3 takes the first text, 8 the second and 7 the third, so the upper cut lies
  // between 7 and 8. A ledger that is a bare number, or absent, reads like the middle case.
  const Case cases[] = {
      {Json{{"cangzhuo_ledger", Json{{"expectation", 3}}}}, lineage[0]},
      {Json{{"cangzhuo_ledger", Json{{"expectation", 8}}}}, lineage[1]},
      {Json{{"cangzhuo_ledger", Json{{"expectation", 7}}}}, lineage[2]},
      {Json{{"cangzhuo_ledger", 2}}, lineage[2]},
      {Json::object(), lineage[2]},
  };
  for (const Case& c : cases) {
    Json who = c.character;
    who["name"] = "白芷";
    const Json r = build_trigger_ending(who, "sect_heaven_lineage");
    EXPECT_EQ(r["title"], "山门传名");
    EXPECT_EQ(r["text"], text::replace_all(std::string(c.wording), "%s", "白芷")) << who.dump();
  }

  // Four tags yield three causes before the name. With the tags emptied the prefix goes entirely
  // and the text opens on the name.
  Json demon = Json{{"name", "甲"}, {"age", 40}, {"tags", Json::array({"拜门被拒", "嫡庶压迫", "追杀在身", "杀心深重"})}};
  const std::string text = json::get_string(build_trigger_ending(demon, "inner_demon_death"), "text");
  EXPECT_TRUE(text::starts_with(text, "其心魔多由贫弱执念、错失仙缘、家族怨结而起，甲")) << text;
  demon["tags"] = Json::array();
  EXPECT_TRUE(text::starts_with(json::get_string(build_trigger_ending(demon, "inner_demon_death"), "text"), "甲"));

  // The age of 80 is supplied on purpose: this ending must neither carry an age member nor spell
  // the age in its text.
  const Json founder = build_trigger_ending(Json{{"name", "何山"}, {"age", 80}}, "hanmen_school_founder");
  EXPECT_FALSE(founder.contains("age"));
  EXPECT_FALSE(text::contains(json::get_string(founder, "text"), "八十"));
  EXPECT_EQ(build_trigger_ending(Json{{"name", "何山"}}, "killed_by_enemy")["title"],
            build_trigger_ending(Json{{"name", "何山"}}, "battle_death")["title"]);
}

// Realm 5 is the default because realm 4 gets no review at all. Tags and chains are plain Json so
// that a test can also pass something that isn't an array.
Json top(Json tags, Json chains = Json::array(), std::int64_t realm = 5) {
  return Json{{"realm", realm}, {"tags", std::move(tags)}, {"chain_flags", std::move(chains)}};
}

std::string plain(std::size_t line) { return std::string(ECHO_SKINS()[line - 1].anchor); }

TEST(LateReview, LinesInTableOrderAtMostThree) {
  const Json every = Json::array({"九雷终章", "全步入门", "末讲成脉", "清白因果"});
  EXPECT_EQ(late_tree_ending_review(top(every, Json::array(), 4)), "");
  EXPECT_EQ(late_tree_ending_review(top(every)), plain(1) + plain(2) + plain(3));
  EXPECT_EQ(late_tree_ending_review(top(Json::array({"杀心深重"}), Json::array({"killing_karma"}))), plain(13));
  EXPECT_EQ(late_tree_ending_review(top(Json::array({"杀心深重"}))), plain(14));
  EXPECT_EQ(late_tree_ending_review(top(Json::array({"永失道侣"}))), plain(15));
  // One chain flag can earn two lines, here 11 and 17.
  EXPECT_EQ(late_tree_ending_review(top(Json::array(), Json::array({"clan_line"}))), plain(11) + plain(17));
  // Two settled debts the review row reads clean, and no row of their own.
  const Json settled = Json::array({"补偿荒村", "履秘境约"});
  // A chain flag may be an object with a chain_id or a bare string; both forms must give the same
  // line.
  EXPECT_EQ(late_tree_ending_review(top(settled, Json::array({Json{{"chain_id", "good_karma"}}}))), plain(24));
  EXPECT_EQ(late_tree_ending_review(top(settled, Json::array({"good_karma"}))), plain(24));
  EXPECT_EQ(late_tree_ending_review(top("not an array", "nor this")), "");
}

// The clean karma's line stands beside the review's karma row: where that row
// reads "犹有旧账" or "因果缠身", the line tells debts settled, not all of them.
TEST(LateReview, ACleanKarmaIsToldCleanOnlyWhereTheKarmaRowReadsClean) {
  struct Case {
    const char* what;
    Json tags;
    Json chains;
    const char* row;
  };
  const Case cases[] = {
      {"the chain alone", Json::array(), Json::array({"good_karma"}), "因果：因果缠身"},
      {"one settled debt", Json::array({"清白因果"}), Json::array(), "因果：犹有旧账"},
      {"two settled debts", Json::array({"清白因果", "旧债已清"}), Json::array(), "因果：因果两清"},
      {"two settled, one owed", Json::array({"清白因果", "旧债已清", "情债未了"}), Json::array(), "因果：犹有旧账"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json life = top(c.tags, c.chains);
    const std::vector<std::string> rows = tribulation_review_lines(life);
    // The karma row may stand alone or go on after a "——", so either an exact match or that prefix
    // is accepted.
    ASSERT_TRUE(std::find(rows.begin(), rows.end(), c.row) != rows.end() ||
                text::starts_with(rows[1], std::string(c.row) + "——"))
        << rows[1];
    const bool clean = std::string_view(c.row) == "因果：因果两清";
    for (int g = 0; g < 3; ++g) {
      const std::string review = late_tree_ending_review(life, g);
      EXPECT_EQ(review == _echo_skin(plain(24), g), clean) << review;
      EXPECT_EQ(review == KARMA_PARTLY_SETTLED[static_cast<std::size_t>(g)], !clean) << review;
    }
  }
}

TEST(LateReview, EchoSkinsByGroup) {
  ASSERT_EQ(ECHO_SKINS().size(), 26u);
  std::size_t total = 0;
  for (const EchoSkin& s : ECHO_SKINS()) {
    total += s.wordings.size();
    // The first wording equals the anchor, so the anchor is both a line's key and one of its
    // possible readings.
    EXPECT_EQ(s.wordings[0], s.anchor);
    for (std::string_view w : s.wordings) EXPECT_TRUE(text::ends_with(w, "。")) << w;
  }
  EXPECT_EQ(total, 66u);
  struct Case {
    std::size_t line;
    std::array<std::size_t, 3> wording;  // for g = 0, 1, 2
  };
  const Case cases[] = {{1, {0, 1, 0}}, {11, {0, 1, 2}}, {18, {0, 2, 1}}, {20, {1, 0, 1}}, {22, {1, 2, 0}}};
  for (const Case& c : cases)
    for (int g = 0; g < 3; ++g)
      EXPECT_EQ(_echo_skin(plain(c.line), g), ECHO_SKINS()[c.line - 1].wordings[c.wording[static_cast<std::size_t>(g)]])
          << "line " << c.line << " g " << g;
  // A text that is no row's anchor comes back unchanged.
  EXPECT_EQ(_echo_skin("无此行。", 2), "无此行。");
  EXPECT_EQ(late_tree_ending_review(top(Json::array({"凡族之长"}))), ECHO_SKINS()[21].wordings[1])
      << "the default group 0 reads line 22 varied";
  EXPECT_TRUE(text::starts_with(late_tree_ending_review(top(Json::array({"凡族之长"})), 2), "白手起家")) << "line 22 is the fist school";
}

}  // namespace
}  // namespace xianlu
