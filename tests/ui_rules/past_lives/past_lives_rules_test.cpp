// The past-lives screen's rules: the statistics text, the list's orders and
// rows, which entry a delete means, the random life and the entry timing.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui_rules/past_lives/past_lives_rules.h"

namespace xianlu {
namespace {

namespace R = PastLivesRules;

// Name, age, title and score are fixed so that tests can compare whole texts. Id, realm, type,
// completion time and tags are what vary between lives.
Json life(const std::string& id, std::int64_t realm, const std::string& type, std::int64_t at,
          Json tags = Json::array()) {
  return Json{{"id", id},
              {"completed_at_unix", at},
              {"character", {{"name", "林照"}, {"realm", realm}, {"age", 64}, {"tags", tags}}},
              {"ending", {{"type", type}, {"title", "炼气寿尽"}, {"score", 10}}}};
}

// Returns line n, counted from 0, and needs n to be below the number of lines. For the last line
// find gives npos, and substr cuts the resulting huge length down to the end of the text.
std::string line(const std::string& text, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(PastLivesStats, NothingArchivedAndNoCountsShowsTheEmptySky) {
  EXPECT_EQ(R::stats_text(Json::array(), Json::object(), Json::object()), "[center]星河尚待第一笔[/center]");
}

// The total adds up the profile's counts, 4 + 6 = 10, although the archive holds a single life.
// The two sanxian types share one alias and give 2 + 3 = 5. The number of endings is the length of
// the lifetime list, so the archived type is not added to it.
TEST(PastLivesStats, LifetimeCountsOfOneAliasAddUpAndLeaveTheAscensions) {
  const Json counts = {{"ascended_dao", 4}, {"content", 6}};
  const Json lifetime = {{"ending_type_counts", {{"sanxian_hermit", 2}, {"sanxian_truce", 3}, {"xu_departure", 1}}},
                         {"ending_types", Json::array({"a", "b", "c"})},
                         {"demon_deaths", 2},
                         {"max_realm", 2}};
  const std::string text = R::stats_text(Json::array({life("1", 1, "qi_lifespan_end", 5)}), counts, lifetime);
  EXPECT_EQ(line(text, 0), "[center]星河已记下 [color=#f0d58c]10[/color] 世轮回[/center]");
  // "xu_departure" is an ascension shown under its alias: 4 - 1 ascensions.
  EXPECT_EQ(line(text, 1),
            "[center]飞升 [color=#f0d58c]3[/color] 次 · 归墟 [color=#f0d58c]1[/color] 次 · 散仙 "
            "[color=#f0d58c]5[/color] 次 · 走火入魔 [color=#f0d58c]2[/color] 回[/center]");
  // The lifetime realm is above the archive's: its plain name, in gold.
  EXPECT_EQ(line(text, 2),
            "[center]已见证 [color=#f0d58c]3[/color] 种命途结局 · 最高抵达 [color=#f0d58c]筑基[/color][/center]");
}

// With both count records empty, everything is taken from the four archived lives. An alias with a
// count of zero is left out, which is why no 归墟 part appears here.
TEST(PastLivesStats, WithoutLifetimeCountsTheArchiveSpeaks) {
  // Two lives share the top realm 5. The one completed at 30 is newer than the one at 20, so its
  // ending names the highest realm.
  const Json archive = Json::array({life("3", 5, "demonic_ascension", 30), life("2", 5, "ascended", 20),
                                    life("1", 3, "sanxian_truce", 10), life("0", 2, "demon_death", 5)});
  const std::string text = R::stats_text(archive, Json::object(), Json::object());
  EXPECT_NE(line(text, 0).find("]4[/color] 世轮回"), std::string::npos);
  // One archived "ascended" counts; the aliases show their archive counts once.
  EXPECT_EQ(line(text, 1),
            "[center]飞升 [color=#f0d58c]1[/color] 次 · 散仙 [color=#f0d58c]1[/color] 次 · 堕魔 "
            "[color=#f0d58c]1[/color] 次 · 走火入魔 [color=#f0d58c]1[/color] 回[/center]");
  // The newest top-realm life names the realm, in pink.
  EXPECT_NE(line(text, 2).find("]4[/color] 种命途结局 · 最高抵达 [color=#f5a0c0]堕魔[/color]"), std::string::npos);
}

// The archive is empty but the counts are not, so the full text appears in place of the empty sky.
TEST(PastLivesStats, TheProfileTotalOutlivesDeletedLives) {
  const std::string text = R::stats_text(Json::array(), Json{{"content", 3}}, Json{{"max_realm", 9}});
  EXPECT_NE(line(text, 0).find("]3[/color]"), std::string::npos);
  EXPECT_NE(line(text, 2).find("[color=#f0d58c]化神[/color]"), std::string::npos) << "clamped to the ladder";
}

// The recent order keeps the archive's own order and does not sort by time: "a" stays first
// although "c" was completed later. The realm order puts 9 and 4 first, then the two lives of
// realm 2 with the one completed at 40 before the one at 10, giving "dbca".
TEST(PastLivesList, RealmOrderPutsTheNewerOfOneRealmFirst) {
  const Json archive =
      Json::array({life("a", 2, "x", 10), Json("broken"), life("b", 4, "x", 5), life("c", 2, "x", 40), life("d", 9, "x", 1)});
  const Json recent = R::sorted_entries(archive, R::SORT_RECENT);
  // The broken entry is dropped, so positions in the sorted list are not positions in the archive.
  // A delete therefore has to look the life up by its id.
  ASSERT_EQ(recent.size(), 4u);
  EXPECT_EQ(recent[0]["id"], "a");
  const Json realm = R::sorted_entries(archive, R::SORT_REALM);
  std::string order;
  for (const Json& e : realm) order += e["id"].get<std::string>();
  EXPECT_EQ(order, "dbca");
}

// The row joins name, realm name, ending title and the age in Chinese numerals, so 64 becomes 六十四.
// A missing title is replaced by a general phrase.
TEST(PastLivesList, RowsAndDeletesFindTheirLife) {
  Json entry = life("7", 4, "sanxian_hermit", 1, Json::array({"散修"}));
  EXPECT_EQ(R::list_row_text(entry), "林照 · 元婴 · 炼气寿尽 · 六十四岁");
  entry["ending"].erase("title");
  EXPECT_NE(R::list_row_text(entry).find("人生落幕"), std::string::npos);

  // The returned index counts all entries, including the string that is no record, because it has
  // to be valid for the archive itself. The numeric id 42 is matched by the text "42".
  const Json archive = Json::array({Json("x"), Json{{"id", 42}}, life("7", 1, "x", 1)});
  EXPECT_EQ(R::delete_index(archive, "42"), 1);
  EXPECT_EQ(R::delete_index(archive, "7"), 2);
  // -1 means no life has this id, and nothing may be erased then.
  EXPECT_EQ(R::delete_index(archive, "nope"), -1);
}

// The number in the archive must never be drawn. The fixed seed makes the fifty draws repeatable,
// and that many are ample for both lives to turn up.
TEST(PastLivesList, EveryRecordCanBeTheRandomLife) {
  Rng rng(3);
  const Json archive = Json::array({Json(1), life("a", 1, "x", 1), life("b", 1, "x", 2)});
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) seen.insert(R::random_entry(archive, rng)["id"].get<std::string>());
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
  // An archive without a single record gives an empty value, which the caller has to check before
  // reading an id.
  EXPECT_TRUE(R::random_entry(Json::array({Json(1)}), rng).empty());
}

// Without stars the entry still takes 0.45, so the total does not shrink to the end of the star
// fades. With seven stars their staggered fades run on to 0.88, the first of them starting at
// 0.27.
TEST(PastLivesEntry, SevenStarsTakeLongerThanTheVeil) {
  EXPECT_NEAR(R::entry_total_seconds(7), 0.88, 1e-9);
  EXPECT_NEAR(R::entry_total_seconds(0), 0.45, 1e-9);
  EXPECT_NEAR(R::star_fade_delay(0), 0.27, 1e-9);
}

}  // namespace
}  // namespace xianlu
