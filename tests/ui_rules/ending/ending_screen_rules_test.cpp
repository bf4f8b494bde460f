// The ending screen's rules: toasts, the claim plan, the ending text, the
// pill lists, the grid fit, the modal widths, the background pick and the way out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/text.h"
#include "data/stat_table.h"
#include "support/test_env.h"
#include "endings/late_game_backgrounds.h"
#include "ui_rules/ending/ending_screen_rules.h"

namespace xianlu {
namespace {

namespace R = EndingScreenRules;

// The toasts of the entry's lists are joined into one array. The string in the middle field is
// skipped without losing the list after it, so the result is a, u, v.
TEST(EndingRules, FreshToastsKeepTheirOrderAndSkipWhatIsNoList) {
  const Json entry = {{"dao_marks_end_earned", Json::array({{{"id", "a"}}})},
                      {"dao_marks_end_epic_achieved", "broken"},
                      {"meta_unlocks_earned", Json::array({{{"id", "u"}}, {{"id", "v"}}})}};
  const Json toasts = R::build_fresh_settlement_toasts(entry);
  ASSERT_EQ(toasts.size(), 3u);
  EXPECT_EQ(toasts[0]["id"], "a");
  EXPECT_EQ(toasts[2]["id"], "v");
  EXPECT_TRUE(R::build_fresh_settlement_toasts(Json::object()).empty());

  // The second flag suppresses the introduction, and the first decides whether the claim opens by
  // itself. Without an automatic opening the introduction is off too, whatever the profile has
  // seen.
  EXPECT_EQ(R::build_sand_claim_auto_plan(true, false), (Json{{"auto_open", true}, {"show_intro", true}}));
  EXPECT_EQ(R::build_sand_claim_auto_plan(true, true), (Json{{"auto_open", true}, {"show_intro", false}}));
  EXPECT_EQ(R::build_sand_claim_auto_plan(false, false), (Json{{"auto_open", false}, {"show_intro", false}}));
  // Set against an entry of 4.9 seconds, the delay of 2.5 falls inside it and the delay of 7.8
  // outlasts it.
  EXPECT_DOUBLE_EQ(R::auto_open_delay(false), 2.5);
  EXPECT_DOUBLE_EQ(R::auto_open_delay(true), 7.8);
  EXPECT_NEAR(R::entry_total_seconds(), 4.9, 1e-9);
}

// A leading clause that runs a name straight into the age is dropped. A comma after the name, no
// name at all, or no number between the words keeps the clause. Commas, full stops and the long
// dash break lines, while the ellipsis and the title marks vanish without a break, so the fourth
// text ends in 人散归. Outer spaces and closing punctuation go as well.
TEST(EndingRules, EndingTextStandsOneClauseALine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"某某享年七十二岁，一生无憾。", "一生无憾"},
      {"某某，享年七十二岁，一生无憾。", "某某\n享年七十二岁\n一生无憾"},
      {"享年九十岁，寿终正寝。", "享年九十岁\n寿终正寝"},
      {"  李四享年88岁。剑折——人散……《归》  ", "剑折\n人散归"},
      {"某某享年岁，无名。", "某某享年岁\n无名"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(R::_format_ending_body_text(in), out) << in;
}

// The title colour depends on the ending type, and an empty type gets the default gold. In the
// summary, a record without fields still yields a name, an age of zero and the lowest realm.
TEST(EndingRules, TitleColourAndSummaryOfAnEmptyLife) {
  EXPECT_EQ(R::title_color("demon_death"), "#D86A5F");
  EXPECT_EQ(R::title_color("sanxian_truce"), "#53C6B8");
  EXPECT_EQ(R::title_color(""), "#F0D58C");
  EXPECT_EQ(R::summary_line(Json::object(), Json::object()), "无名 · 享年零岁 · 凡人");
  // The same record serves both endings below, so the differences come from the ending type alone:
  // the departure changes the wording of the years and shows 归墟 where realm 5 otherwise reads 化神.
  const Json xu = {{"name", "白衣"}, {"age", 105}, {"realm", 5}, {"tags", Json::array()}};
  // A life that left alive is given the years it spent in the world, as its biography gives them.
  EXPECT_EQ(R::summary_line(xu, Json{{"type", "xu_departure"}}), "白衣 · 在人间一百零五载 · 归墟");
  EXPECT_EQ(R::summary_line(xu, Json{{"type", "spirit_lifespan_end"}}), "白衣 · 享年一百零五岁 · 化神");
}

TEST(EndingRules, TagPillsStackAndFallBackToTheNameless) {
  // Neither tag earns a pill of its own, so the list is filled with one placeholder rather than
  // left empty.
  std::vector<R::PillLook> none = R::tag_pills(Json{{"tags", Json::array({"origin_x", "plain"})}}, 18);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].text, "无名散修");
  EXPECT_EQ(none[0].options["color"], "#B9B0A0");
  EXPECT_EQ(none[0].options["tooltip"], "无直接属性影响");

  // A possession may be a bare string instead of a record. It then becomes the pill's text and
  // takes the white rarity.
  const Json possessions = {{"possessions", Json::array({"旧剑"})}};
  std::vector<R::PillLook> items = R::possession_pills(possessions, 18);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "旧剑");
  EXPECT_EQ(items[0].options["rarity"], "white");
  // Unlike tags, possessions have no placeholder: a life without them gives an empty list.
  EXPECT_TRUE(R::possession_pills(Json::object(), 18).empty());
}

// Tag modifiers are read from what the life recorded as applied. The same tag on an empty
// character therefore shows none, which the second check confirms.
TEST(EndingRules, TooltipsReadTheShownLifesRecord) {
  const Json mods = {{"fortune", 2}};
  const Json character = {{"tags", Json::array({"孤灯守夜"})},
                          {"tag_applied_modifiers", {{"孤灯守夜", mods}}},
                          {"possessions", Json::array({{{"name", "灵狐"}, {"content_type", "creatures"},
                                                        {"stat_modifiers", {{"fortune", 1}}}}})}};
  EXPECT_NE(R::tag_tooltip(character, "孤灯守夜").find(StatTable::format_stat_modifiers(mods)), std::string::npos);
  EXPECT_EQ(R::tag_tooltip(Json::object(), "孤灯守夜").find(StatTable::format_stat_modifiers(mods)), std::string::npos);
  // A creature adds the modifiers of the tag of its own name, when the life holds that tag.
  Json with_tag = character;
  // with_tag is a copy, so character still lacks the creature's tag and can serve as the contrast
  // below.
  with_tag["tags"].push_back("灵狐");
  // The creature brings 1 fortune of its own and its tag 3, so the tooltip must show 4 as one sum.
  // Without the tag it shows just the 1.
  with_tag["tag_applied_modifiers"]["灵狐"] = Json{{"fortune", 3}};
  const Json fox = character["possessions"][0];
  EXPECT_NE(R::possession_tooltip(with_tag, fox).find(StatTable::format_stat_modifiers(Json{{"fortune", 4}})),
            std::string::npos);
  EXPECT_NE(R::possession_tooltip(character, fox).find(StatTable::format_stat_modifiers(Json{{"fortune", 1}})),
            std::string::npos);
  // A bare string carries no modifiers, so the tooltip is made of the two fallback lines.
  EXPECT_EQ(R::possession_tooltip(character, "旧灯笼"), "随身遗物\n无直接属性影响");
}

// Highlighted axes move to the front but keep the order of the marks. Karma comes before fame here
// although the axis list names fame first and fame has more points.
TEST(EndingRules, DaoMarkPillsPutHighlightedAxesFirst) {
  std::vector<R::PillLook> empty = R::dao_mark_pills(Json::array(), {"fame"}, 18);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].text, "此世未留道痕");
  EXPECT_EQ(empty[0].options["tooltip"], "本世未曾点亮道痕");

  // The string among the records is skipped, so four entries give three pills.
  const Json marks = Json::array({{{"axis", "dao_heart"}, {"title", "守一"}, {"points", 10}, {"evidence", "e1"}},
                                  "not a record",
                                  {{"axis", "karma"}, {"title", "还债"}, {"points", 15}},
                                  {{"axis", "fame"}, {"title", "扬名"}, {"points", 20}, {"evidence", "众口"}}});
  std::vector<R::PillLook> pills = R::dao_mark_pills(marks, {"fame", "karma"}, 18);
  ASSERT_EQ(pills.size(), 3u);
  EXPECT_EQ(pills[0].text, "因果·还债 +15");
  // A highlighted pill's tooltip opens with this line, and evidence follows on a second line when
  // the mark has some. The karma mark has none. A pill that is not highlighted shows its evidence
  // alone.
  EXPECT_EQ(pills[0].options["tooltip"], "此生圆满之证");
  EXPECT_EQ(pills[1].text, "名望·扬名 +20");
  EXPECT_EQ(pills[1].options["tooltip"], "此生圆满之证\n众口");
  EXPECT_EQ(pills[1].options["color"], "#8BB6F2");
  EXPECT_EQ(pills[2].options["tooltip"], "e1");
  EXPECT_EQ(pills[2].options["max_width"], 260);
}

// The first two boxes share a row, and 310 + 190 makes it end at 500. The next rows end at 499 and
// 501, so 501 is the widest of the close group, and the short last row does not pull it down.
TEST(EndingRules, GridFitsTheDominantRowEnd) {
  // Three rows ending within 2 of each other and a short last row.
  const std::vector<R::PillBox> rows = {{0, 0, 300}, {310, 0, 190}, {0, 40, 499}, {0, 80, 501}, {0, 120, 120}};
  EXPECT_DOUBLE_EQ(R::fit_dao_grid_width(rows, 600, 100), 501);
  // With 505 available the result is held to 497, which is 8 less than the space.
  EXPECT_DOUBLE_EQ(R::fit_dao_grid_width(rows, 505, 100), 497);
  // The last argument is a floor: 501 is raised to 540.
  EXPECT_DOUBLE_EQ(R::fit_dao_grid_width(rows, 600, 540), 540);
  // A negative result means that no width was fitted. It comes back for two rows ending 10 apart,
  // for no boxes and for no available width.
  EXPECT_LT(R::fit_dao_grid_width({{0, 0, 200}, {0, 40, 210}}, 600, 100), 0);
  EXPECT_LT(R::fit_dao_grid_width({}, 600, 100), 0);
  EXPECT_LT(R::fit_dao_grid_width(rows, 0, 100), 0);
}

// A viewport of 500 loses 32 and gives 468. The same margin on 300 would leave 268, so the floor
// of 320 applies, while wide viewports stop at 560 for one modal and 640 for the other.
TEST(EndingRules, ModalSizesFollowTheViewport) {
  EXPECT_EQ(R::bio_modal_width(300), 320);
  EXPECT_EQ(R::fate_modal_width(300), 320);
  EXPECT_EQ(R::bio_modal_width(720), 560);
  EXPECT_EQ(R::fate_modal_width(1280), 640);
  EXPECT_EQ(R::fate_modal_width(500), 468);
  EXPECT_EQ(R::modal_scroll_min_height(400), 280);
  EXPECT_EQ(R::modal_scroll_min_height(1280), 560);
}

// Points the content root at a temporary directory, so a picture exists for the rules only after
// add() has written it. root must be declared before scoped, which takes its path.
class Backgrounds : public ::testing::Test {
 protected:
  // The folders are created first because opening an output stream does not create them. One byte
  // is enough, since the pick asks whether a file exists and does not decode it.
  void add(const std::string& rel) {
    const std::filesystem::path p = root.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  // Passes the content lookup as a callback, so the rule sees the files written by the test.
  std::string pick(std::string_view type, std::string_view tier, std::string_view id, bool female, const Json& tags) {
    return R::pick_ending_background(type, tier, id, female, tags,
                                     [](std::string_view rel) { return ContentDir::exists(rel); });
  }
  test::TempDir root;
  test::ScopedContentRoot scoped{root.path()};
};

// Looks in the definitions for a type with both demon overrides and ordinary slot pictures.
// Without both, the test could not show that slots are passed over for a demon life.
TEST_F(Backgrounds, DemonLivesNeverShowSlotPictures) {
  std::string demon_type;
  for (const auto& [type, paths] : LateGameDefinitions::DEMON_ENDING_BG_OVERRIDES())
    if (!paths.empty() && !LateGameDefinitions::ending_background_candidates(type).empty()) demon_type = type;
  ASSERT_FALSE(demon_type.empty());
  // Every slot picture exists from here on, so getting the fallback next proves that slots were
  // refused rather than missing.
  for (const std::string& p : LateGameDefinitions::ending_background_candidates(demon_type)) add(p);
  const Json demon_tags = Json::array({"魔道中人"});
  const std::string tier_pic = LateGameDefinitions::ending_tier_background("renown", demon_type);
  EXPECT_EQ(pick(demon_type, "renown", "id1", false, demon_tags), LateGameDefinitions::ENDING_BACKGROUND_FALLBACK);
  // Once the tier picture exists it wins over the fallback for the same demon life.
  add(tier_pic);
  EXPECT_EQ(pick(demon_type, "renown", "id1", false, demon_tags), tier_pic);
  const std::set<std::string> slots = [&] {
    std::vector<std::string> v = LateGameDefinitions::ending_background_candidates(demon_type);
    return std::set<std::string>(v.begin(), v.end());
  }();
  // Without the demon tag the same type uses its slots again, even though the tier picture is
  // present.
  EXPECT_TRUE(slots.count(pick(demon_type, "renown", "id1", false, Json::array())));
}

TEST_F(Backgrounds, SeedsByIdOrTypeAndTierAndPrefersTheFemaleVariant) {
  const std::vector<std::string> slots = LateGameDefinitions::ending_background_candidates("mortal_old_age");
  ASSERT_EQ(slots.size(), 6u);
  for (const std::string& p : slots) add(p);
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) seen.insert(pick("mortal_old_age", "content", "life_" + std::to_string(i), false, {}));
  // Thirty ids over six pictures must reach more than one. How evenly they spread is left open.
  EXPECT_GT(seen.size(), 1u);
  EXPECT_EQ(pick("mortal_old_age", "content", "life_7", false, {}), pick("mortal_old_age", "content", "life_7", false, {}));
  // An empty id is replaced by the type and tier joined with a bar, so passing that string as the
  // id must pick the same picture.
  EXPECT_EQ(pick("mortal_old_age", "content", "", false, {}),
            R::pick_ending_background("mortal_old_age", "content", "mortal_old_age|content", false, {},
                                      [](std::string_view rel) { return ContentDir::exists(rel); }));
  // Cuts the last four characters, the ".png", before adding the suffix. The plain pictures stay
  // in place, so the next pick shows a preference and not a lack of choice.
  for (const std::string& p : slots) add(p.substr(0, p.size() - 4) + "_f.png");
  const std::string female = pick("mortal_old_age", "content", "life_7", true, {});
  EXPECT_NE(female.find("_f.png"), std::string::npos);
}

// With the first argument false the opener is ignored: the run is cleared and a new life begins.
// With it true and no opener, the title is the target and the return is marked, while a named
// opener is used without the mark.
TEST(EndingRules, LeavingGoesBackToTheOpenerTheTitleOrANewLife) {
  const R::LeaveTarget fresh = R::leave_target(true, "");
  EXPECT_EQ(fresh.scene, "scenes/start_screen");
  EXPECT_TRUE(fresh.mark_return_entry);
  const R::LeaveTarget title = R::leave_target(true, "scenes/start_screen");
  EXPECT_EQ(title.scene, "scenes/start_screen");
  EXPECT_FALSE(title.mark_return_entry);
  const R::LeaveTarget unstaged = R::leave_target(false, "scenes/past_lives_screen");
  EXPECT_EQ(unstaged.scene, "scenes/character_setup");
  EXPECT_TRUE(unstaged.clear_run);
}

// The ending, second argument, outranks the entry, third argument. A tier name that is not known
// is not passed on but becomes "content".
TEST(EndingRules, TierComesFromTheEndingThenTheEntry) {
  EXPECT_EQ(R::resolve_tier(Json::object(), Json{{"fulfillment_tier", "renown"}}, Json{{"fulfillment_tier", "lineage"}},
                            Json::array()),
            "renown");
  EXPECT_EQ(R::resolve_tier(Json::object(), Json::object(), Json{{"fulfillment_tier", "lineage"}}, Json::array()),
            "lineage");
  EXPECT_EQ(R::resolve_tier(Json::object(), Json{{"fulfillment_tier", "odd"}}, Json::object(), Json::array()),
            "content");
}

}  // namespace
}  // namespace xianlu
