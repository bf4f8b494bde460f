// The texts of the Dao-mark rows: the fixed titles, unique titles of the
// allowed lengths, summaries and hints in their forms, and hints of
// counter-anchored marks that name their count (and, for counters kept in
// the profile, that the count runs across lives).

#include <set>

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/rarity_table.h"
#include "dao_marks/dao_mark_definitions.h"

namespace xianlu {
namespace {

namespace DMD = DaoMarkDefinitions;

// Sentence ends of Chinese prose.
int sentence_ends(const std::string& s) {
  int n = 0;
  // The marks are multi-byte in UTF-8, so the text is split into whole characters before
  // comparing. Each comparison adds 0 or 1.
  for (const auto& ch : text::chars(s)) n += ch == "。" || ch == "！" || ch == "？";
  return n;
}

// Accepts the same three marks as sentence_ends, so the two checks can be combined; a mark added
// to one belongs in the other as well.
bool ends_a_sentence(const std::string& s) {
  return text::ends_with(s, "。") || text::ends_with(s, "！") || text::ends_with(s, "？");
}

TEST(DaoMarkTexts, FixedTitlesStandAtTheirRows) {
  struct Case {
    // Counted from 1, while NODES() is indexed from 0: row 86 is read at index 85. Inserting or
    // moving a catalogue row ahead of one of these breaks the case.
    int row;
    const char* id;
    const char* title;
  };
  const Case cases[] = {
      {1, "clan_branch_immortal_clan_risen", "仙族鼎盛"},
      {86, "single_one_path", "一线到底"},
      {90, "fellow_jiwen", "集闻"},
      {102, "random_all_first_throw", "天机一掷"},
      {103, "random_all_twenty_rolls", "局局新生"},
      {104, "random_all_fifty_paths", "不问前路"},
      {215, "demonic_sect_orthodox_heart", "身在魔门心在道"},
  };
  for (const auto& c : cases) {
    const Json& row = DMD::NODES().at(static_cast<std::size_t>(c.row - 1));
    EXPECT_EQ(json::get_string(row, "id"), c.id) << c.row;
    EXPECT_EQ(json::get_string(row, "title"), c.title) << c.row;
  }
}

TEST(DaoMarkTexts, TitlesAreUniqueAndMostlyOfFourCharacters) {
  std::set<std::string> titles;
  int four = 0;
  for (const auto& row : DMD::NODES()) {
    std::string id = json::get_string(row, "id");
    std::string title = json::get_string(row, "title");
    // insert reports false in second when the title is already in the set, so the later of two
    // equal titles is the one that fails.
    EXPECT_TRUE(titles.insert(title).second) << "title twice: " << title;
    // Length in characters, not bytes: 集闻 counts 2 and 身在魔门心在道 counts 7. A title of 6 fails below.
    std::size_t len = text::length(title);
    if (len == 4)
      ++four;
    else
      EXPECT_TRUE(len == 2 || len == 3 || len == 5 || len == 7) << id << ": " << title;
    EXPECT_FALSE(text::is_ascii(title)) << id;
  }
  // An exact count, so even a change from four characters to another allowed length, such as five,
  // must be matched here.
  EXPECT_EQ(four, 221);
}

TEST(DaoMarkTexts, SummariesAndHintsKeepTheirForms) {
  int to_you = 0;
  for (const auto& row : DMD::NODES()) {
    std::string id = json::get_string(row, "id");
    SCOPED_TRACE(id);
    std::string summary = json::get_string(row, "summary");
    std::string hint = json::get_string(row, "unlock_hint");
    std::size_t s_len = text::length(summary);
    std::size_t h_len = text::length(hint);
    // Both bounds are inclusive: 13 and 69 characters pass, 12 and 70 fail.
    EXPECT_GE(s_len, 13u) << summary;
    EXPECT_LE(s_len, 69u) << summary;
    EXPECT_GE(sentence_ends(summary), 1) << summary;
    EXPECT_LE(sentence_ends(summary), 3) << summary;
    EXPECT_TRUE(ends_a_sentence(summary)) << summary;
    EXPECT_GE(h_len, 5u) << hint;
    EXPECT_LE(h_len, 36u) << hint;
    // Exactly one mark, which the next check requires at the very end, so a hint is a single
    // sentence with nothing after it.
    EXPECT_EQ(sentence_ends(hint), 1) << hint;
    EXPECT_TRUE(ends_a_sentence(hint)) << hint;
    // Player text never shows an id or a stray Latin word.
    for (const std::string& t : {summary, hint})
      for (char c : t) EXPECT_FALSE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') << t;
    // Adds at most 1 per summary, however often the word occurs in it.
    to_you += text::contains(summary, "你");
  }
  EXPECT_GT(to_you, 120) << "most summaries speak to the player";
}

TEST(DaoMarkTexts, AnchoredHintsNameTheirCount) {
  int anchored = 0;
  for (const auto& row : DMD::NODES()) {
    const Json* anchor = json::find(row, "counter_anchor");
    if (!anchor) continue;
    ++anchored;
    std::string id = json::get_string(row, "id");
    std::string hint = json::get_string(row, "unlock_hint");
    // An anchor without a min counts as 1, so its hint must still name that number.
    std::int64_t min = json::get_int(*anchor, "min", 1);
    // The number may stand in digits or in Chinese numerals as age_to_chinese writes them; either
    // form is enough.
    bool names_count = text::contains(hint, std::to_string(min)) ||
                       text::contains(hint, RarityTable::age_to_chinese(min));
    EXPECT_TRUE(names_count) << id << ": " << hint;
    if (json::get_string(*anchor, "scope") == "profile") {
      EXPECT_TRUE(text::contains(hint, "历世")) << id << " counts across lives: " << hint;
    }
  }
  // Keeps the loop from passing with no anchor examined, and makes adding or removing an anchored
  // mark a deliberate change here.
  EXPECT_EQ(anchored, 8);
}

}  // namespace
}  // namespace xianlu
