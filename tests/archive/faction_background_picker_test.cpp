// The faction of the past-lives star field: the seven best lives by score
// (newer first on a tie) and the faction most of them hold.

#include <gtest/gtest.h>

#include "progression/faction_background_picker.h"

namespace xianlu {
namespace {

namespace FBP = FactionBackgroundPicker;

// Builds just the fields the picker is tested on. `at` matters when scores are equal and may be
// left at 0 elsewhere.
Json life(std::int64_t score, std::int64_t realm, const std::string& type, double at = 0) {
  return Json{{"completed_at_unix", at}, {"character", {{"realm", realm}}}, {"ending", {{"type", type}, {"score", score}}}};
}

TEST(FactionBackgroundPicker, BestLivesByScoreThenNewer) {
  // The text entry is skipped. Of the scores 10, 90 and 10, the 90 comes first, and of the two
  // tens the one from time 3 beats the one from time 1, so "b" is second.
  Json entries = Json::array({life(10, 5, "ascended", 1), Json("x"), life(90, 1, "a", 2), life(10, 5, "b", 3)});
  auto top = FBP::top_star_entries(entries, 2);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ((*top[0])["ending"]["score"], 90);
  EXPECT_EQ((*top[1])["ending"]["type"], "b");
  EXPECT_TRUE(FBP::top_star_entries(entries, 0).empty());
  // A record where a list is expected gives an empty result, not an error.
  EXPECT_TRUE(FBP::top_star_entries(Json::object(), 3).empty());
}

TEST(FactionBackgroundPicker, OnlyTheLastRealmHasAFaction) {
  struct Case {
    Json entry;
    const char* faction;
  };
  // Both the realm and the ending type must fit: "ascended" counts at realm 5 but not at 4. An
  // entry without a character has no realm and so no faction.
  const std::vector<Case> cases = {
      {life(1, 5, "demonic_ascension"), "堕魔"}, {life(1, 5, "sanxian_hermit"), "散仙"},
      {life(1, 5, "ascended"), "飞升"},          {life(1, 4, "ascended"), ""},
      {life(1, 5, "mortal_old_age"), ""},        {Json{{"ending", {{"type", "ascended"}}}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FBP::faction_of(c.entry), c.faction) << c.entry.dump();
}

TEST(FactionBackgroundPicker, TheMostHeldFactionOfTheSevenBestWins) {
  Json entries = Json::array();
  // Four at 80 and three at 70 make up the seven. The five ascended lives at 10 would win by five
  // to four if they were counted.
  for (int i = 0; i < 4; ++i) entries.push_back(life(80, 5, "demonic_ascension", i));
  for (int i = 0; i < 3; ++i) entries.push_back(life(70, 5, "sanxian_truce", i));
  // Below the seven best: never counted.
  for (int i = 0; i < 5; ++i) entries.push_back(life(10, 5, "ascended", i));
  EXPECT_EQ(FBP::pick_faction(entries), "堕魔");

  // One against one is a tie and gives no faction; the third life has none and cannot settle it.
  Json tied = Json::array({life(50, 5, "demonic_ascension"), life(50, 5, "sanxian_truce"), life(40, 2, "x")});
  EXPECT_EQ(FBP::pick_faction(tied), "");
  EXPECT_EQ(FBP::pick_faction(Json::array({life(50, 3, "ascended")})), "");
  EXPECT_EQ(FBP::pick_faction(Json::array()), "");
}

TEST(FactionBackgroundPicker, ATieAtTheTopVoidsWhateverTheLowerCounts) {
  // Two against two at the top, with one ascended below. The tie must not hand the win to that
  // single life.
  Json tie = Json::array({life(90, 5, "sanxian_hermit"), life(90, 5, "sanxian_truce"), life(90, 5, "demonic_ascension"),
                          life(90, 5, "demonic_ascension"), life(90, 5, "ascended")});
  EXPECT_EQ(FBP::pick_faction(tie), "");
  Json lone = Json::array({life(90, 5, "ascended")});
  // Six lives at realm 4 fill the remaining places without a faction, so one life wins by one to
  // nothing; no majority of the seven is needed.
  for (int i = 0; i < 6; ++i) lone.push_back(life(80, 4, "sanxian_hermit", i));
  EXPECT_EQ(FBP::pick_faction(lone), "飞升");
}

// Only three factions carry a picture and a tint; "归墟" and "" carry neither.
TEST(FactionBackgroundPicker, PicturesAndTintsBelongToThreeFactions) {
  EXPECT_EQ(FBP::background_texture("散仙"), "assets/ui/backgrounds/bg_past_lives_sanxian_heilan.png");
  // An ASSERT, because the next line reads through this pointer.
  ASSERT_NE(FBP::shader_tint("堕魔"), nullptr);
  EXPECT_DOUBLE_EQ(FBP::shader_tint("堕魔")->glow[1], 0.45);
  for (const char* none : {"归墟", ""}) {
    EXPECT_TRUE(FBP::background_texture(none).empty()) << none;
    EXPECT_EQ(FBP::shader_tint(none), nullptr) << none;
  }
}

}  // namespace
}  // namespace xianlu
