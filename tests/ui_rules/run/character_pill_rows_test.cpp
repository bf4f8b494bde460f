// The character panel's pill rows: the two-line fit, limits with the pinned
// title and overflow pill, identity pills and the empty rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "data/talent_definitions.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"
#include "ui_rules/run/character_pill_rows.h"

namespace xianlu {
namespace {

using namespace CharacterPillRows;

// Checks how pills are chosen for a row, from the width of a single pill up to whole rows built
// from a life. The first tests feed made-up names and entries to the width estimate, the two-line
// fit and the row assembly. The later ones edit a life's character record and read the finished
// tag and possession rows. A row is cut either by a fixed limit or, when the limit is zero, by
// what fits the width.
std::vector<std::string> names_of(int count, const std::string& name) { return std::vector<std::string>(count, name); }

// Name and text are alike here, so these entries cannot show which of the two is measured; the
// life tests below cover that.
std::vector<IdentityPillEntry> entries_of(int count) {
  std::vector<IdentityPillEntry> out;
  for (int i = 0; i < count; ++i) {
    IdentityPillEntry e;
    e.name = e.text = "签" + std::to_string(i);
    e.kind = "tag";
    out.push_back(e);
  }
  return out;
}

std::vector<std::string> texts(const std::vector<IdentityPillEntry>& row) {
  std::vector<std::string> out;
  for (const IdentityPillEntry& e : row) out.push_back(e.text);
  return out;
}

// The values fit 22 plus 20 for each character, held between 54 and 220. Two characters give 62
// and four give 102; one would give 42 and is raised to 54, eleven would give 242 and are cut to
// 220.
TEST(CharacterPillRows, TheEstimateCountsCharactersWithinItsBounds) {
  EXPECT_EQ(estimate_pill_width("剑心"), 62);
  EXPECT_EQ(estimate_pill_width("剑"), 54);
  EXPECT_EQ(estimate_pill_width("一二三四五六七八九十一"), 220);
  EXPECT_EQ(estimate_pill_width("四字标签"), 102);
}

TEST(CharacterPillRows, TheTwoLineFitLeavesRoomForTheOverflowPill) {
  struct Case {
    std::vector<std::string> names;
    double width;
    std::size_t kept;
    int overflow;
  };
  // With a gap of 8, six pills of 102 take 652 of 720, so two lines hold twelve. Twelve names
  // therefore all stay, while a thirteenth leaves eleven kept and two summed up. In these
  // overflowing cases the kept count is one below what two lines hold: five-character pills are
  // 122 wide, five to a line, and nine of the ten remain.
  const Case cases[] = {
      {names_of(13, "四字标签"), 720, 11, 2},
      {names_of(12, "四字标签"), 720, 12, 0},
      {names_of(12, "五字的标签"), 720, 9, 3},
      {names_of(13, "四字标签"), 0, 11, 2},  // not laid out: as if 720 wide
      {names_of(3, "四字标签"), 200, 1, 2},  // the pill fits beside the first
      {names_of(4, "一二三四五六七八九十一"), 230, 1, 3},  // one per line: the pill takes the second line
      {{}, 720, 0, 0},
  };
  for (const Case& c : cases) {
    const FlowFit fit = collect_flow_visible(c.names, c.width, 8, 2);
    EXPECT_EQ(fit.kept, c.kept) << c.names.size() << " at " << c.width;
    EXPECT_EQ(fit.overflow, c.overflow) << c.names.size() << " at " << c.width;
  }
  // A measurer of the row's own font replaces the estimate.
  const WidthMeasurer wide = [](std::string_view) { return 300.0; };
  // By the estimate five pills of 54 would fit on one line. At 300 each only two fit a line and
  // four fit in all, so three kept and two over proves that the measurer was used.
  const FlowFit measured = collect_flow_visible(names_of(5, "剑"), 720, 8, 2, wide);
  EXPECT_EQ(measured.kept, 3u);
  EXPECT_EQ(measured.overflow, 2);
}

TEST(CharacterPillRows, ALimitKeepsThePinnedPillsAndSumsUpTheRest) {
  IdentityPillEntry title;
  title.name = title.text = "青玄子";
  title.kind = "identity";
  title.identity_kind = "dao_title";
  RowLayout five;
  five.limit = 5;
  // The limit covers the second list only: the pinned title comes on top of it, so the row has one
  // title, five tags and a summary for the remaining 8 - 5 = 3.
  const auto row = assemble_row({title}, entries_of(8), five, MAX_TAG_ROWS, "tags");
  EXPECT_EQ(texts(row), (std::vector<std::string>{"青玄子", "签0", "签1", "签2", "签3", "签4", "+3"}));
  EXPECT_EQ(row.back().kind, "summary");
  EXPECT_EQ(row.back().tooltip, "另有3道命格余痕未显示");
  EXPECT_EQ(row.back().overflow_kind, "tags");

  // A list exactly at the limit gets no summary pill; a single entry more is summed up as "+1" and
  // not shown.
  EXPECT_EQ(assemble_row({}, entries_of(5), five, MAX_TAG_ROWS, "tags").size(), 5u);
  EXPECT_EQ(assemble_row({}, entries_of(6), five, MAX_TAG_ROWS, "tags").back().text, "+1");

  RowLayout ink_possessions;
  ink_possessions.limit = 3;
  // The row kind passed last selects the tooltip's wording and is handed on in the summary pill.
  const auto items = assemble_row({}, entries_of(7), ink_possessions, MAX_POSSESSION_ROWS, "possessions");
  EXPECT_EQ(texts(items), (std::vector<std::string>{"签0", "签1", "签2", "+4"}));
  EXPECT_EQ(items.back().tooltip, "另有4件随身遗物未显示");
  EXPECT_EQ(items.back().overflow_kind, "possessions");
}

TEST(CharacterPillRows, NegativeLimitsCountAsFit) {
  DisplayLimits limits;
  // A negative limit is stored as zero, the value that means fit to the width, while a positive
  // one is kept as given.
  limits.set_display_item_limits(-1, 2);
  EXPECT_EQ(limits.tags, 0);
  EXPECT_EQ(limits.possessions, 2);
}

class CharacterPillRowsLife : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_global_rng(5);
    state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
  }
  // Asked for at each use, so it is taken after the test has edited the character.
  Json summary() const { return state.get_character_summary(); }
  CharacterRecord& character() { return state.get_character_ref(); }

  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
};

TEST_F(CharacterPillRowsLife, EmptyRowsShowTheirPlaceholder) {
  character()["tags"] = Json::array();
  // Without initiation and with an empty title no identity pill is due, which leaves the row truly
  // empty. The placeholder is itself a pill, marked by its kind.
  character()["dao_initiated"] = false;
  character()["dao_title"] = Json::object();
  character()["possessions"] = Json::array();
  const auto tags = tag_row(state, summary(), RowLayout{});
  ASSERT_EQ(texts(tags), (std::vector<std::string>{"初入道途"}));
  EXPECT_EQ(tags[0].kind, "empty");
  EXPECT_EQ(tags[0].tooltip, "无直接属性影响");
  EXPECT_EQ(texts(possession_row(state, RowLayout{})), (std::vector<std::string>{"尚无所得"}));
}

TEST_F(CharacterPillRowsLife, TheDaoTitleStandsFirstAndAStackIsMeasuredByItsName) {
  character()["dao_initiated"] = false;
  character()["tags"] = Json::array({"救人一命", "剑心", "道心坚", "山中客", "夜读", "旧伤", "听雨"});
  // The counter holds repeats beyond the first gain, so 2 makes the pill read ×3.
  character()["dao_counters"]["tag.repeat:救人一命"] = 2;
  state.set_dao_title("青玄子");
  RowLayout five;
  five.limit = 5;
  const auto row = tag_row(state, summary(), five);
  // One title, five of the seven tags and the summary make seven pills.
  ASSERT_EQ(row.size(), 7u);
  EXPECT_EQ(row[0].text, "青玄子");
  EXPECT_EQ(row[0].identity_kind, "dao_title");
  EXPECT_EQ(row[0].tooltip, "修行名号\n本名：沈青\n道号：青玄子");
  EXPECT_EQ(row.back().text, "+2");

  // The fit measures "救人一命", never the " ×3" the pill reads.
  std::vector<std::string> measured;
  RowLayout fit;
  // Records what the fit asks about and returns one flat width, so the strings alone are under
  // test.
  fit.measure = [&](std::string_view s) {
    measured.emplace_back(s);
    return 60.0;
  };
  const auto all = tag_row(state, summary(), fit);
  const auto stack = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.name == "救人一命"; });
  // Must stop the test on a miss, since the lines below dereference the iterator.
  ASSERT_NE(stack, all.end());
  EXPECT_EQ(stack->text, "救人一命 ×3");
  EXPECT_NE(std::find(measured.begin(), measured.end(), "救人一命"), measured.end());
  EXPECT_EQ(std::find(measured.begin(), measured.end(), "救人一命 ×3"), measured.end());
}

TEST_F(CharacterPillRowsLife, ARootDisplayHeldAsATagShowsTheTagAndNoTalentPill) {
  character()["dao_initiated"] = true;
  character()["talent_id"] = "shuanglinggen";
  // Differs from the root display on purpose of the check: the pill must carry the two elements,
  // not this tag.
  character()["talent_tag"] = "双灵根";
  character()["talent_root"] = Json{{"dual", {"木", "火"}}};
  const std::string root = TalentDefinitions::talent_root_display(json::get_object(character(), "talent_root"));
  ASSERT_EQ(root, "木火灵根");
  // The tag equals the root display, and the row shows that text once, as a plain tag.
  character()["tags"] = Json::array({root});
  const auto row = tag_row(state, summary(), RowLayout{});
  EXPECT_EQ(texts(row), (std::vector<std::string>{root}));
  EXPECT_EQ(row[0].kind, "tag");

  // Without the tag the root display becomes the talent pill.
  character()["tags"] = Json::array();
  const auto identity = identity_tag_entries(state, summary());
  ASSERT_EQ(identity.size(), 1u);
  EXPECT_EQ(identity[0].name, root);
  EXPECT_EQ(identity[0].identity_kind, "talent");
}

}  // namespace
}  // namespace xianlu
