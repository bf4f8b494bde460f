// The epic reveal's queue and art scheme and the art viewer's pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/text.h"
#include "dao_marks/dao_mark_definitions.h"
#include "support/test_env.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"

namespace xianlu {
namespace {

using namespace DaoMarkEpicRules;
using test::ScopedContentRoot;
using test::TempDir;

// Reduces a list to one field, so that order and membership are checked together. The key is a
// parameter because marks carry "id" while viewer pages carry "node_id".
std::vector<std::string> ids_of(const Json& list, const char* key) {
  std::vector<std::string> out;
  for (const Json& e : list) out.push_back(json::get_string(e, key));
  return out;
}

// A full mark record. An empty title makes it an untitled mark, and the fixed evidence text is
// what the queue later shows as the summary.
Json mark(std::string id, std::int64_t points, std::string title, std::string axis = "fame") {
  return Json{{"id", id}, {"points", points}, {"title", title}, {"axis", axis}, {"evidence", "一世所证"}};
}

TEST(DaoMarkEpicRules, SplitSendsOnlyTitledMarksOfEnoughPointsToTheReveal) {
  // "a" has the points but no title, and "b" misses the default threshold by one point. "c" and
  // "d" pass, "d" with exactly 30.
  const Json entries = Json::array({mark("a", 30, ""), mark("b", 29, "乙"), "not a record", mark("c", 35, "丙"),
                                    mark("d", 30, "丁")});
  const EpicMarkSplit split = split_epic_marks(entries);
  EXPECT_EQ(ids_of(split.epic, "id"), (std::vector<std::string>{"c", "d"}));
  ASSERT_EQ(split.toasts.size(), 3u);
  EXPECT_EQ(json::get_string(split.toasts[0], "id"), "a");
  // What is not a record is passed on unchanged to the toasts, which keep the input order: a, b,
  // then this string.
  EXPECT_EQ(split.toasts[2], "not a record");
  // A caller's own threshold replaces the default; 36 is just above the best mark, "c" with 35.
  EXPECT_EQ(split_epic_marks(entries, 36).epic.size(), 0u);
}

TEST(DaoMarkEpicRules, SpiritRootCardsPlayFirstAndMarksStopAtThree) {
  const Json root1{{"kind", "linggen"}, {"title", "天灵根"}, {"subtitle", "灵根初显"}};
  const Json root2{{"kind", "linggen"}, {"title", "异灵根"}};
  const Json untitled{{"kind", "linggen"}, {"title", ""}};
  // The cards stand after three marks on purpose, so that their place at the front of the queue
  // cannot come from the input order.
  const Json entries = Json::array({mark("m1", 30, "一"), mark("m2", 30, "二"), mark("m3", 30, "三"), root1,
                                    untitled, root2, mark("m4", 30, "四"), 7, mark("m5", 30, "")});
  const EpicQueue queue = build_mixed_queue(entries);
  ASSERT_EQ(queue.items.size(), 5u);
  // A card enters the queue as it was given, and cards keep their order among themselves; marks
  // are rebuilt into items of another shape.
  EXPECT_EQ(queue.items[0], root1);
  EXPECT_EQ(queue.items[1], root2);
  EXPECT_EQ((std::vector<std::string>{json::get_string(queue.items[2], "node_id"),
                                      json::get_string(queue.items[3], "node_id"),
                                      json::get_string(queue.items[4], "node_id")}),
            (std::vector<std::string>{"m1", "m2", "m3"}));
  // The fourth mark, the non-record and the untitled mark; the untitled card does not count.
  EXPECT_EQ(queue.dropped, 3);
  // Compared as a whole object, so an added or missing field fails too. The id becomes "node_id",
  // the evidence becomes "summary", and the art path is formed from the id.
  const Json& item = queue.items[2];
  EXPECT_EQ(item, (Json{{"node_id", "m1"},
                        {"title", "一"},
                        {"axis", "fame"},
                        {"points", 30},
                        {"summary", "一世所证"},
                        {"art_path", "assets/ui/backgrounds/bg_dao_mark_epic_m1.jpg"}}));
  EXPECT_TRUE(build_mixed_queue(Json::array()).items.empty());
}

TEST(DaoMarkEpicRules, ArtPathsComeOnlyFromPlainIds) {
  struct Case {
    const char* id;
    const char* path;
  };
  // The id becomes part of a file name, so only lower-case letters, digits and underscores pass
  // here. A slash, a dot, a capital or a Chinese character gives an empty path, not a corrected
  // one.
  const Case cases[] = {
      {"fame_30_a", "assets/ui/backgrounds/bg_dao_mark_epic_fame_30_a.jpg"},
      {"", ""},
      {"../../secret", ""},
      {"a/b", ""},
      {"Fame", ""},
      {"x.jpg", ""},
      {"名望", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_art_path(c.id), c.path) << c.id;

  TempDir root;
  root.write("assets/ui/backgrounds/bg_dao_mark_epic_have_art.jpg", "jpg");
  // The file an empty id would lead to does exist, so has_epic_art("") must be false because of
  // the id, not for want of a file.
  root.write("assets/ui/backgrounds/bg_dao_mark_epic_.jpg", "jpg");
  ScopedContentRoot scope(root.path());
  EXPECT_TRUE(has_epic_art("have_art"));
  EXPECT_FALSE(has_epic_art("no_art"));
  EXPECT_FALSE(has_epic_art(""));
}

TEST(DaoMarkEpicRules, SublineAndWrapWidth) {
  EXPECT_EQ(subline_text(Json{{"axis", "fame"}, {"title", "T"}, {"points", 30}}), "名望·T +30");
  // A subtitle replaces the whole line, axis and title included.
  EXPECT_EQ(subline_text(Json{{"axis", "fame"}, {"title", "T"}, {"subtitle", "灵根初显"}}), "灵根初显");
  // Missing points count as 0 and are still written, as "+0".
  EXPECT_EQ(subline_text(Json{{"axis", "karma"}, {"title", "业"}}), "因果·业 +0");
  // 54 px are taken off: 720 gives 666. A width of 50 would go below zero and is raised to 1,
  // while a width of 0 or less gives 0.
  for (const auto& [width, wrap] : {std::pair{720, 666}, std::pair{50, 1}, std::pair{0, 0}, std::pair{-5, 0}}) {
    EXPECT_EQ(wrap_width(width), wrap) << width;
  }
}

// Five epic marks of the catalogue with art in a throwaway content folder.
class ArtViewerPages : public ::testing::Test {
 protected:
  // Takes the first five catalogue nodes with enough points and writes a dummy picture for each
  // into the temporary folder. The number of pages therefore does not depend on which pictures the
  // real content holds.
  void SetUp() override {
    for (const Json& node : DaoMarkDefinitions::get_nodes()) {
      if (json::get_int(node, "points", 0) < EPIC_POINTS) continue;
      if (with_art.size() < 5) {
        with_art.push_back(json::get_string(node, "id"));
        // resolve_art_path() gives a path relative to the content root, so it can be used directly
        // as the file's place in the folder.
        root.write(resolve_art_path(with_art.back()), "jpg");
      }
    }
  }
  // Must come before scope, which needs its path and has to be undone before the folder is
  // removed.
  TempDir root;
  ScopedContentRoot scope{root.path()};
  std::vector<std::string> with_art;
};

TEST_F(ArtViewerPages, TheMarksWithArtAreSortedByPointsAxisAndId) {
  // SetUp() finds fewer than five if the catalogue has fewer epic nodes; the test then stops here
  // and does not check a shorter list.
  ASSERT_EQ(with_art.size(), 5u);
  const Json nodes = epic_nodes_with_art();
  ASSERT_EQ(nodes.size(), 5u);
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const Json& a = nodes[i - 1];
    const Json& b = nodes[i];
    // The rank is the axis's position in AXIS_ORDER, not its alphabetical place. An unknown axis
    // gets the position past the end and so sorts last.
    const auto rank = [](const Json& n) {
      const auto& order = DaoMarkDefinitions::AXIS_ORDER;
      return std::find(order.begin(), order.end(), json::get_text(n, "axis")) - order.begin();
    };
    // Points are negated so that one ascending comparison puts high points first, then the axis
    // rank, then the id to settle ties.
    const auto key = [&](const Json& n) {
      return std::tuple{-json::get_int(n, "points"), rank(n), json::get_string(n, "id")};
    };
    // Strictly less, so the same node appearing twice would fail as well.
    EXPECT_LT(key(a), key(b));
  }
}

TEST_F(ArtViewerPages, LitPagesComeFirstAndLockedOnesHideTheirTitle) {
  const Json nodes = epic_nodes_with_art();
  ASSERT_EQ(nodes.size(), 5u);
  // Lighting the second and fourth nodes, not the first, makes the lit pages really move to the
  // front.
  const std::string second = json::get_string(nodes[1], "id");
  const std::string fourth = json::get_string(nodes[3], "id");
  // Three kinds of record: a full one, one with empty evidence and age 0, and an empty one. The
  // empty record does not light its page, while empty evidence alone does not keep a page locked.
  const Json lit{{second, Json{{"evidence", " 以身证道 "}, {"character_name", "林青"}, {"ending_title", "羽化"}, {"age", 88}}},
                 {fourth, Json{{"evidence", ""}, {"age", 0}, {"character_name", "柳"}}},
                 {json::get_string(nodes[0], "id"), Json::object()}};
  const Json pages = DaoMarkArtPages::build_items(lit);
  ASSERT_EQ(pages.size(), 5u);
  // Lit pages, then locked ones, each group in the catalogue order: nodes 2, 4, 1, 3, 5.
  EXPECT_EQ(ids_of(pages, "node_id"),
            (std::vector<std::string>{second, fourth, json::get_string(nodes[0], "id"), json::get_string(nodes[2], "id"),
                                      json::get_string(nodes[4], "id")}));
  EXPECT_EQ(DaoMarkArtPages::count_lit_pages(pages), 2);

  const Json& first = pages[0];
  EXPECT_TRUE(json::get_bool(first, "lit"));
  EXPECT_EQ(json::get_string(first, "title"), json::get_string(nodes[1], "title"));
  // The evidence was given with spaces around it; the page trims them.
  EXPECT_EQ(json::get_string(first, "line"), "以身证道");
  EXPECT_EQ(json::get_string(first, "source"), "林青 · 羽化 · 88 岁");
  EXPECT_EQ(json::get_string(first, "subline"), subline_text(nodes[1]));
  // Empty evidence falls back to the catalogue summary.
  EXPECT_EQ(json::get_string(pages[1], "line"), text::trim(json::get_text(nodes[3], "summary")));
  // No ending and an age of 0 are left out together with their separators.
  EXPECT_EQ(json::get_string(pages[1], "source"), "柳");

  const Json& locked = pages[2];
  EXPECT_FALSE(json::get_bool(locked, "lit"));
  EXPECT_EQ(json::get_string(locked, "title"), "???");
  // A locked page shows how to earn the mark where a lit one shows its evidence.
  EXPECT_EQ(json::get_string(locked, "line"), text::trim(json::get_text(nodes[0], "unlock_hint")));
  // Axis and points stay visible on a locked page; only the title gives way to "未留痕".
  EXPECT_EQ(json::get_string(locked, "subline"),
            DaoMarkDefinitions::get_axis_label(json::get_text(nodes[0], "axis")) + "·未留痕 +" +
                std::to_string(json::get_int(nodes[0], "points")));
  EXPECT_EQ(json::get_string(locked, "source"), "");

  DaoMarkArtViewerPaging viewer(pages, 0);
  EXPECT_EQ(viewer.pager(), "1 / 5");
  EXPECT_FALSE(viewer.previous_enabled());
  EXPECT_TRUE(viewer.next_enabled());
  EXPECT_TRUE(viewer.lit());
  EXPECT_EQ(viewer.art_path(), resolve_art_path(second));
  // step() tells whether it moved; at either end it refuses and does not wrap round.
  EXPECT_FALSE(viewer.step(-1));
  EXPECT_TRUE(viewer.step(+1));
  EXPECT_TRUE(viewer.step(+1));
  // Two steps from index 0 lead to index 2, the first locked page.
  EXPECT_EQ(viewer.title(), "???");
  EXPECT_FALSE(viewer.lit());
  // The picture file exists for this node, yet a locked page gives no path, so the art is not
  // shown early.
  EXPECT_EQ(viewer.art_path(), "");
  // A start index past the end is clamped to the last page, 4 for five pages.
  DaoMarkArtViewerPaging last(pages, 40);
  EXPECT_EQ(last.index(), 4);
  EXPECT_FALSE(last.next_enabled());
  EXPECT_FALSE(last.step(+1));
}

TEST(DaoMarkArtPages, PagerSourceAndTheEmptyViewer) {
  struct Case {
    std::int64_t index, total;
    const char* text;
  };
  // The index counts from 0 and the text from 1. The index is clamped first, so 7 of 5 reads "5 /
  // 5" and -3 reads "1 / 5". Without pages a dash stands instead of a "1 / 0".
  for (const Case c : {Case{7, 5, "5 / 5"}, Case{0, 5, "1 / 5"}, Case{-3, 5, "1 / 5"}, Case{2, 0, "—"},
                       Case{0, -1, "—"}}) {
    EXPECT_EQ(DaoMarkArtPages::pager_text(c.index, c.total), c.text) << c.index << "/" << c.total;
  }
  // Each part is trimmed before joining, and an age of 0 counts as unknown.
  EXPECT_EQ(DaoMarkArtPages::source_text(Json{{"character_name", " 林青 "}, {"ending_title", "羽化"}, {"age", 0}}),
            "林青 · 羽化");
  EXPECT_EQ(DaoMarkArtPages::source_text(Json{{"age", 120}}), "120 岁");
  EXPECT_EQ(DaoMarkArtPages::source_text(Json::object()), "");
  // The number 3 is no record and is passed over, so a damaged list can still be counted.
  EXPECT_EQ(DaoMarkArtPages::count_lit_pages(Json::array({Json{{"lit", true}}, 3, Json{{"lit", false}}})), 1);

  // With no pages the start index 3 falls to 0, although no page 0 exists. The viewer must then
  // answer from placeholders, with both directions off, and never read the list.
  DaoMarkArtViewerPaging empty(Json::array(), 3);
  EXPECT_EQ(empty.index(), 0);
  EXPECT_EQ(empty.title(), "暂无传世之痕");
  EXPECT_EQ(empty.pager(), "—");
  EXPECT_FALSE(empty.previous_enabled());
  EXPECT_FALSE(empty.next_enabled());
  EXPECT_FALSE(empty.lit());
  EXPECT_FALSE(empty.step(+1));
}

}  // namespace
}  // namespace xianlu
