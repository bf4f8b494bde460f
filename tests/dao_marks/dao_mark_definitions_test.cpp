// The Dao-mark catalogue: its rows and totals, the lookups, the origin and
// star-field lists, the signal vocabulary, the condition lists and the
// divine-ability tag names read from the content file.

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "dao_marks/dao_mark_definitions.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace DMD = DaoMarkDefinitions;

// Rows are numbered from 1 in these tests, so row 2 is index 1 of the catalogue. Zero would wrap
// to a huge std::size_t, which at() rejects instead of reading out of bounds. The result is a
// reference, not a copy, so the helper relies on NODES() handing out storage that outlives the
// call.
const Json& row_at(int number) { return DMD::NODES().at(static_cast<std::size_t>(number - 1)); }

std::string id_at(int number) { return json::get_string(row_at(number), "id"); }

// Builds a lit-marks object with every catalogue id as a key. The value is a filler, because the
// origin counter tested with it looks at keys alone.
Json all_ids_lit() {
  Json lit = Json::object();
  for (const auto& row : DMD::NODES()) lit[json::get_string(row, "id")] = Json{{"points", 0}};
  return lit;
}

TEST(DaoMarkCatalog, RowsRunInCatalogueOrderWithTheirTotals) {
  const Json nodes = DMD::get_nodes();
  // An ASSERT, since front() and back() below need a list that is not empty.
  ASSERT_EQ(nodes.size(), 240u);
  EXPECT_EQ(json::get_string(nodes.front(), "id"), "clan_branch_immortal_clan_risen");
  EXPECT_EQ(json::get_string(nodes.back(), "id"), "past_lives_sanxian_starfield");
  EXPECT_EQ(DMD::get_total_possible_points(), 4440);

  // Per axis: marks, points and the count of each point value 10..30.
  struct AxisTotals {
    int marks = 0, points = 0;
    std::map<int, int> by_value;
  };
  // Indexing creates a zeroed entry the first time an axis is met, so the tally loop needs no
  // set-up, and an unexpected axis name shows up as an extra key.
  std::map<std::string, AxisTotals> totals;
  std::map<int, int> all_values;
  for (const auto& row : nodes) {
    auto& t = totals[json::get_string(row, "axis")];
    int points = static_cast<int>(json::get_int(row, "points"));
    ++t.marks;
    t.points += points;
    ++t.by_value[points];
    ++all_values[points];
  }
  struct Expected {
    const char* axis;
    int marks, points, p10, p15, p20, p25, p30;
  };
  // Each line can be checked by hand. For dao_heart, 7+17+2+4+1 gives 31 marks and
  // 70+255+40+100+30 gives 495 points. The marks of the five lines add up to 240 and their points
  // to 4440, the totals asserted above, so a change to one row's points has to be carried into its
  // line, the grand total and the value counts below.
  const Expected table[] = {
      {"dao_heart", 31, 495, 7, 17, 2, 4, 1}, {"obsession", 29, 500, 6, 7, 13, 3, 0},
      {"karma", 64, 1130, 7, 29, 19, 5, 4},   {"fame", 50, 930, 5, 17, 19, 5, 4},
      {"fate", 66, 1385, 8, 10, 16, 25, 7},
  };
  // Checked before the table loop, because totals[e.axis] would insert a missing axis and so hide
  // its absence from a later size check.
  EXPECT_EQ(totals.size(), 5u) << "every row stands on one of the five axes";
  for (const auto& e : table) {
    SCOPED_TRACE(e.axis);
    auto& t = totals[e.axis];
    EXPECT_EQ(t.marks, e.marks);
    EXPECT_EQ(t.points, e.points);
    EXPECT_EQ(t.by_value[10], e.p10);
    EXPECT_EQ(t.by_value[15], e.p15);
    EXPECT_EQ(t.by_value[20], e.p20);
    EXPECT_EQ(t.by_value[25], e.p25);
    // A value that an axis does not use reads as 0 through operator[]. That is how the 0 for
    // obsession is met without a stored entry.
    EXPECT_EQ(t.by_value[30], e.p30);
  }
  // These are the column sums of the table, for example 7+6+7+5+8 = 33 rows worth 10. Comparing
  // whole maps also refuses a sixth point value: a row worth 12 would add a key.
  EXPECT_EQ(all_values, (std::map<int, int>{{10, 33}, {15, 80}, {20, 69}, {25, 42}, {30, 16}}));
}

TEST(DaoMarkCatalog, SixteenEpicRowsAndUniqueIds) {
  // Compared as a whole set further down, so an epic row missing from this list fails just as a
  // listed id that is no longer epic does.
  const std::set<std::string> epic_expected = {
      "sanxian_dominion_one_against_all", "dual_rivers_merge",        "mutant_ys_forest_self",
      "sword_st_forest_triumph",          "fellow_end_tongchuandu",   "fellow_end_chaodiao",
      "fellow_end_xuker",                 "random_all_fifty_paths",   "mystic_wonder_gate_mark",
      "void_return_joyful",               "heart_tribulation_clear",  "legacy_seated",
      "royal_restored_glory",             "sect_heaven_chosen_lineage_legacy", "sect_gate_lasts",
      "fate_gate_opened"};
  std::set<std::string> ids, epic;
  for (const auto& row : DMD::NODES()) {
    std::string id = json::get_string(row, "id");
    // insert() reports false in second when the id was already there, so a repeat is named at the
    // row where it occurs the second time.
    EXPECT_TRUE(ids.insert(id).second) << "id twice: " << id;
    // Needs its own check, because all_of is true for an empty string.
    EXPECT_FALSE(id.empty());
    // Explicit ranges keep the test independent of the locale. Capitals, hyphens, spaces and the
    // bytes of non-ASCII text all fail.
    EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }))
        << id;
    if (json::get_int(row, "points") == DMD::EPIC_POINTS) epic.insert(id);
  }
  EXPECT_EQ(epic, epic_expected);
}

TEST(DaoMarkCatalog, CompositeRowsAndStarFieldRowsSitAtTheEnd) {
  // Both ends are included, which makes 14 rows. That equals two composite marks for each of the
  // seven origins that have them in the origin-list test. These rows also account for 14 of the 25
  // fate marks worth 25 points.
  for (int n = 225; n <= 238; ++n) {
    SCOPED_TRACE(n);
    std::string id = id_at(n);
    EXPECT_NE(id.find("_zalinggen_"), std::string::npos) << id;
    EXPECT_EQ(json::get_string(row_at(n), "axis"), "fate");
    EXPECT_EQ(json::get_int(row_at(n), "points"), 25);
  }
  // An id that is not in the catalogue comes back from get_node as an empty object, so a mistyped
  // entry fails on its axis, with the faction named in the message.
  for (const auto& [faction, id] : DMD::STAR_FIELD_FACTION_NODES) {
    Json row = DMD::get_node(id);
    EXPECT_EQ(json::get_string(row, "axis"), "fate") << faction;
    EXPECT_EQ(json::get_int(row, "points"), 25) << faction;
  }
  // Together with the check on nodes.back() in the first test, this fixes both of the last two
  // rows, 239 and 240.
  EXPECT_EQ(id_at(239), "past_lives_demon_starfield");
}

TEST(DaoMarkCatalog, ProgressDisplaysAndCounterAnchorsOnTheirRows) {
  // Row number -> whether it carries a progress display or a counter anchor.
  const std::set<int> progress_rows = {2,  19, 22, 25, 26,  28,  30,  31,  32, 42,
                                       49, 113, 114, 115, 116, 122, 154, 171, 192};
  struct Anchor {
    int row;
    const char* scope;
    const char* name;
    int min;
  };
  // Rows 102 to 104 read one counter at three thresholds, so 23 starts satisfy the minimums of 5
  // and 20 but not 50. Rows 85 and 86 share a counter in the same way, at 1 and 4.
  const Anchor anchors[] = {
      {85, "run", "single.dividend", 1},       {86, "run", "single.dividend", 4},
      {88, "profile", "single.watch", 6},      {90, "profile", "fellow.lore", 5},
      {102, "profile", "random_all.starts", 5}, {103, "profile", "random_all.starts", 20},
      {104, "profile", "random_all.starts", 50}, {203, "run", "ming.overflow", 40},
  };
  int with_progress = 0, with_anchor = 0;
  for (int n = 1; n <= 240; ++n) {
    const Json& row = row_at(n);
    bool has_progress = json::has(row, "progress_spec");
    bool has_anchor = json::has(row, "counter_anchor");
    // The bools add as 0 or 1, which turns the loop into a count of the rows carrying each field.
    with_progress += has_progress;
    with_anchor += has_anchor;
    EXPECT_FALSE(has_progress && has_anchor) << "row " << n << " has both";
    // Works in both directions: a listed row without a display fails, and so does a display on an
    // unlisted row.
    EXPECT_EQ(has_progress, progress_rows.count(n) == 1) << "row " << n;
    if (has_progress) {
      // The row is const, so operator[] cannot create a missing key and needs it to exist. The
      // surrounding has_progress test guarantees that.
      const Json& progress = row["progress_spec"];
      std::string kind = json::get_string(progress, "kind");
      EXPECT_GT(json::get_int(progress, "min"), 0) << n;
      EXPECT_FALSE(json::get_string(progress, "label").empty()) << n;
      // The kind decides which fields must be filled. A counter display needs a scope and a
      // counter name, while a tag-count display needs the name of the tag list it counts against.
      // Counter displays written out in a row are limited to the run scope; the profile scope
      // appears here through anchors.
      if (kind == "counter") {
        EXPECT_EQ(json::get_string(progress, "scope"), "run") << n;
        EXPECT_FALSE(json::get_string(progress, "name").empty()) << n;
      } else {
        EXPECT_EQ(kind, "tag_count") << n;
        EXPECT_FALSE(json::get_string(progress, "source").empty()) << n;
      }
    }
  }
  EXPECT_EQ(with_progress, 19);
  // With eight rows counted and eight distinct rows in the table, no anchor can sit on a row that
  // the loop below does not compare.
  EXPECT_EQ(with_anchor, 8);
  for (const auto& a : anchors) {
    SCOPED_TRACE(a.row);
    const Json& anchor = row_at(a.row)["counter_anchor"];
    EXPECT_EQ(json::get_string(anchor, "scope"), a.scope);
    EXPECT_EQ(json::get_string(anchor, "name"), a.name);
    EXPECT_EQ(json::get_int(anchor, "min"), a.min);
  }
  // Two displays pinned whole: a tag-count one and a counter one.
  EXPECT_EQ(row_at(2)["progress_spec"],
            (Json{{"kind", "tag_count"}, {"source", "CLAN_BRANCH_ANCESTRAL_PATH_TAGS"}, {"min", 3}, {"label", "族藏"}}));
  EXPECT_EQ(row_at(19)["progress_spec"],
            (Json{{"kind", "counter"}, {"scope", "run"}, {"name", "daofu.draw"}, {"min", 5}, {"label", "符"}}));
}

TEST(DaoMarkCatalog, GetNodeMatchesExactlyAndHandsOutCopies) {
  // Unlike the axis and signal normalisers, the id lookup neither trims spaces nor folds case, so
  // one stray blank is enough to miss.
  for (const char* bad : {"", " hanmen_nascent_soul", "hanmen_nascent_soul ", "HANMEN_NASCENT_SOUL",
                          "no_such_mark"}) {
    // A miss is an empty object and not null, so callers can read fields from the result without
    // testing it first.
    Json row = DMD::get_node(bad);
    EXPECT_TRUE(row.is_object()) << bad;
    EXPECT_TRUE(row.empty()) << bad;
  }
  Json row = DMD::get_node("hanmen_nascent_soul");
  // Stops here if the id is unknown, since the edits below would otherwise change an empty object
  // and prove nothing.
  ASSERT_EQ(json::get_string(row, "axis"), "karma");
  row["title"] = "changed";
  row["points"] = 999;
  Json nodes = DMD::get_nodes();
  nodes[0]["id"] = "changed";
  // The edits above touched both a single row and the full list. Reading everything again shows
  // that neither reached the catalogue: the points are still 20 and not 999, and the first id is
  // unchanged.
  EXPECT_EQ(json::get_int(DMD::get_node("hanmen_nascent_soul"), "points"), 20);
  EXPECT_NE(json::get_string(DMD::get_node("hanmen_nascent_soul"), "title"), "changed");
  EXPECT_EQ(json::get_string(DMD::get_nodes()[0], "id"), "clan_branch_immortal_clan_risen");
}

TEST(DaoMarkCatalog, OriginExclusiveListsCover110MarksOnce) {
  // Each pair holds the number of marks and their points. The counts add up to
  // 14+13+14+14+15+15+14+11 = 110.
  const std::map<std::string, std::pair<int, int>> expected = {
      {"hanmen", {14, 245}},       {"rural", {13, 220}},          {"clan_branch", {14, 265}},
      {"exile_people", {14, 245}}, {"royal_orphan", {15, 275}},   {"medicine_child", {15, 265}},
      {"daoist_disciple", {14, 240}}, {"sect_heaven_chosen", {11, 200}}};
  // Shared by all the origins, so it catches an id listed twice under one origin as well as an id
  // listed under two.
  std::set<std::string> seen;
  int total = 0;
  EXPECT_EQ(DMD::ORIGIN_EXCLUSIVE_NODES.size(), 8u);
  for (const auto& entry : DMD::ORIGIN_EXCLUSIVE_NODES) {
    std::string origin(entry.origin_id);
    SCOPED_TRACE(origin);
    auto ids = DMD::get_origin_exclusive_nodes(origin);
    // Has to come before expected.at(), which throws for an unknown key.
    ASSERT_TRUE(expected.count(origin));
    int points = 0;
    int composite = 0;
    for (const auto& id : ids) {
      EXPECT_TRUE(seen.insert(id).second) << "under two origins: " << id;
      Json row = DMD::get_node(id);
      EXPECT_FALSE(row.empty()) << "not in the catalogue: " << id;
      points += static_cast<int>(json::get_int(row, "points"));
      // The comparison yields 0 or 1, so this counts the ids that contain the composite marker.
      composite += id.find("_zalinggen_") != std::string::npos;
    }
    EXPECT_EQ(static_cast<int>(ids.size()), expected.at(origin).first);
    EXPECT_EQ(points, expected.at(origin).second);
    EXPECT_EQ(composite, origin == "sect_heaven_chosen" ? 0 : 2);
    total += static_cast<int>(ids.size());
  }
  EXPECT_EQ(total, 110);
}

TEST(DaoMarkCatalog, OriginLookupsTakeOnlyBaseOriginKeys) {
  // With the whole catalogue lit, the count for an origin must equal the length of its list. The
  // marks lit for other origins must add nothing.
  const Json lit = all_ids_lit();
  struct Case {
    const char* origin;
    std::size_t list_size;
    std::int64_t lit_count;
  };
  // The last four keys show that the match is exact: an origin with no exclusive list, a longer
  // name that starts with a base key, the empty string and a capitalised key all give an empty
  // list and a count of zero.
  const Case cases[] = {
      {"hanmen", 14, 14},      {"sect_heaven_chosen", 11, 11}, {"tomb_guardian", 0, 0},
      {"rural_village", 0, 0}, {"", 0, 0},                     {"Hanmen", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    EXPECT_EQ(DMD::get_origin_exclusive_nodes(c.origin).size(), c.list_size);
    EXPECT_EQ(DMD::count_origin_exclusive_lit(c.origin, lit), c.lit_count);
  }
  // Only keys count, whatever their values; other origins' marks do not.
  Json mixed = Json{{"hanmen_nascent_soul", nullptr},
                    {"hanmen_capstone_heart", "anything"},
                    {"rural_golden_core", Json::object()},
                    {"dual_awakened", 1}};
  EXPECT_EQ(DMD::count_origin_exclusive_lit("hanmen", mixed), 2);
  EXPECT_EQ(DMD::count_origin_exclusive_lit("rural", mixed), 1);
  // The id is present, but as an array element and not as an object key, so it does not count.
  EXPECT_EQ(DMD::count_origin_exclusive_lit("hanmen", Json::array({"hanmen_nascent_soul"})), 0);
}

TEST(DaoMarkCatalog, AxisLabelsAndNormalisedAxes) {
  EXPECT_EQ(DMD::get_axis_label("fate"), "天命");
  EXPECT_EQ(DMD::get_axis_label("dao_heart"), "道心");
  // An unknown axis is returned unchanged as its own label, which leaves something to display
  // instead of a blank.
  EXPECT_EQ(DMD::get_axis_label("not_an_axis"), "not_an_axis");
  EXPECT_EQ(DMD::get_axis_label(""), "");
  std::vector<std::string> labels;
  for (auto axis : DMD::AXIS_ORDER) labels.push_back(DMD::get_axis_label(axis));
  // Pins the order of AXIS_ORDER together with the labels, so reordering the axes fails even when
  // each label is right.
  EXPECT_EQ(labels, (std::vector<std::string>{"道心", "执念", "因果", "名望", "天命"}));

  struct Case {
    std::string in, out;
  };
  // Trimming covers ASCII blanks at the two ends only. Inner spaces and capitals are not repaired;
  // the result is then an empty string, which means no such axis.
  const Case cases[] = {
      {" fame\t", "fame"}, {"\nkarma \r", "karma"}, {"FAME", ""},
      {"\u3000fame", ""},  // a full-width space is no control character
      {"", ""},            {"fa me", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DMD::normalize_axis(c.in), c.out) << "[" << c.in << "]";
}

TEST(DaoMarkCatalog, SignalsNormaliseWithinTheirAxis) {
  struct Case {
    const char* axis;
    const char* signal;
    const char* out;
  };
  // Both arguments are trimmed, but case must match. The combined form axis:signal is not accepted
  // as a signal name, although the evaluator's context uses that form for its keys.
  const Case cases[] = {
      {"fate", "pursuit_survived", "first_chance"},  // the one alias
      {"karma", "pursuit_survived", ""},             // an alias of another axis
      {"fame", "vow_kept", ""},                      // a signal of another axis
      {"fate", " gate_chosen ", "gate_chosen"},
      {" dao_heart ", "vow_kept", "vow_kept"},
      {"fate", "", ""},
      {"", "gate_chosen", ""},
      {"fate", "GATE_CHOSEN", ""},
      {"fate", "fate:gate_chosen", ""},
      {"obsession", "gate_obsession_released", "gate_obsession_released"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DMD::normalize_signal(c.axis, c.signal), c.out) << c.axis << " / " << c.signal;

  std::size_t total = 0;
  std::set<std::string> names;
  for (const auto& entry : DMD::SIGNALS_BY_AXIS) {
    for (auto s : entry.signals) {
      names.insert(std::string(s));
      // A listed signal must map to itself, so normalising a value twice gives the same result as
      // doing it once. It also means an alias cannot share its name with a listed signal of the
      // same axis.
      EXPECT_EQ(DMD::normalize_signal(entry.axis, s), s);
    }
    total += entry.signals.size();
  }
  EXPECT_EQ(total, 27u);
  // As many distinct names as entries means that no signal is listed twice, on one axis or across
  // two.
  EXPECT_EQ(names.size(), 27u);
}

TEST(DaoMarkCatalog, PointRewardsStayOff) {
  EXPECT_FALSE(DMD::POINT_REWARDS_ENABLED);
  // 4440 is the highest score the catalogue allows and lies above every threshold in REWARDS, so
  // an empty result comes from the switch and not from too few points.
  EXPECT_TRUE(DMD::get_unlocked_rewards(4440).empty());
  EXPECT_TRUE(DMD::get_unlocked_rewards(0).empty());
  std::vector<std::pair<std::string, std::int64_t>> rows;
  for (const auto& r : DMD::REWARDS) {
    rows.emplace_back(std::string(r.id), r.threshold);
    EXPECT_FALSE(r.title.empty());
    EXPECT_FALSE(r.description.empty());
  }
  // The reward table is still kept whole while the switch is off: ids, thresholds and ascending
  // order are compared exactly.
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int64_t>>{
                      {DMD::REWARD_GALLERY, 30}, {DMD::REWARD_ORIGIN_EDITOR, 60},
                      {DMD::REWARD_ROYAL_ORPHAN, 90}, {DMD::REWARD_MEDICINE_CHILD, 120}}));
}

// Linear search over any container whose elements compare with a string_view, so one helper serves
// lists of different lengths.
template <typename List>
bool holds(const List& list, std::string_view tag) {
  return std::find(list.begin(), list.end(), tag) != list.end();
}

template <typename List>
void expect_no_repeats(const List& list, const char* name) {
  // Equal entries collapse in the set, so a list of three with one repeat gives 2 against 3 and
  // fails. The views borrow the list's text and are dropped when the function returns.
  std::set<std::string_view> seen(list.begin(), list.end());
  EXPECT_EQ(seen.size(), list.size()) << name;
}

TEST(DaoMarkCatalog, ConditionListsHoldNoRepeatsAndShareOnlyWhereTheyShould) {
// The macro exists for #name, which puts the list's own name into the failure message. It is
// undefined again after the last use.
#define DMD_LIST(name) expect_no_repeats(DMD::name, #name)
  DMD_LIST(RURAL_ORIGIN_IDS);
  DMD_LIST(RURAL_ORIGIN_TAGS);
  DMD_LIST(EXILE_ORIGIN_IDS);
  DMD_LIST(EXILE_ORIGIN_TAGS);
  DMD_LIST(RURAL_NATURE_TAGS);
  DMD_LIST(HANMEN_LAMP_PATH_TAGS);
  DMD_LIST(EXILE_SALT_DEBT_REPAID_TAGS);
  DMD_LIST(EXILE_RUST_TOKEN_PATH_TAGS);
  DMD_LIST(CLAN_BRANCH_ANCESTRAL_PATH_TAGS);
  DMD_LIST(SECT_HEAVEN_CHOSEN_PATH_LIVE_TAGS);
  DMD_LIST(SECT_HEAVEN_CHOSEN_CLEAR_NAME_TAGS);
  DMD_LIST(SECT_HEAVEN_CHOSEN_PEER_RIVAL_TAGS);
  DMD_LIST(SECT_HEAVEN_CHOSEN_RESPONSIBILITY_TAGS);
  DMD_LIST(LIFESPAN_NATURAL_ENDINGS);
#undef DMD_LIST
  // "折鞭立誓" counts for both exile lists.
  EXPECT_TRUE(holds(DMD::EXILE_SALT_DEBT_REPAID_TAGS, "折鞭立誓"));
  EXPECT_TRUE(holds(DMD::EXILE_RUST_TOKEN_PATH_TAGS, "折鞭立誓"));
  // The deep nature tags are all nature tags.
  for (auto tag : DMD::RURAL_DEEP_NATURE_TAGS) EXPECT_TRUE(holds(DMD::RURAL_NATURE_TAGS, tag)) << tag;
  // "长老押注" and "山门支柱" answer the responsibility list but not the return list.
  int responsibility = 0, returned = 0;
  // Both tags must also be in the debt list, which is checked inside the loop. The two sums then
  // separate the other lists: 2 means both tags are held, 0 means neither is.
  for (auto tag : {"长老押注", "山门支柱"}) {
    responsibility += holds(DMD::SECT_HEAVEN_CHOSEN_RESPONSIBILITY_TAGS, tag);
    returned += holds(DMD::SECT_HEAVEN_CHOSEN_MASTER_RETURN_TAGS, tag);
    EXPECT_TRUE(holds(DMD::SECT_HEAVEN_CHOSEN_MASTER_DEBT_TAGS, tag));
  }
  EXPECT_EQ(responsibility, 2);
  EXPECT_EQ(returned, 0);
  // The background ids follow their base id; the tomb guardian has none.
  EXPECT_EQ(DMD::RURAL_ORIGIN_IDS[0], "rural");
  EXPECT_EQ(DMD::EXILE_ORIGIN_IDS[0], "exile_people");
  EXPECT_EQ(DMD::ROYAL_ORPHAN_ORIGIN_IDS[1], "royal_hidden");
  EXPECT_EQ(DMD::SECT_HEAVEN_CHOSEN_ORIGIN_IDS[1], "sect_heaven_chosen_core");
  EXPECT_EQ(DMD::LIFESPAN_NATURAL_ENDINGS.front(), "mortal_old_age");
  EXPECT_EQ(DMD::LIFESPAN_NATURAL_ENDINGS.back(), "spirit_lifespan_end");
}

// The ability names are cached for the whole process, so a list read by an earlier test would
// answer for a later one. Resetting before each test gives it a clean start, and resetting
// afterwards keeps names read from the temporary folder out of other suites. Each test gets its
// own directory, because the framework builds a new fixture object for every test.
class ShentongTagNames : public ::testing::Test {
 protected:
  void SetUp() override { DMD::reset_for_tests(); }
  void TearDown() override { DMD::reset_for_tests(); }
  test::TempDir dir;
};

TEST_F(ShentongTagNames, EmptyWithoutTheFileThenReadOnceItExists) {
  test::ScopedContentRoot root(dir.path());
  // This call finds no file. Its empty answer must not be cached, or the read after the write
  // below would still be empty.
  EXPECT_TRUE(DMD::get_shentong_tag_names().empty());

  dir.write("assets/data/v19/shentong.json", R"({
    "demon_shentong": [{"tag": "血海魔功"}, {"tag": "万剑归宗"}],
    "texts": ["不读"],
    "shentong": [{"tag": "万剑归宗"}, "not a record", {"tag": ""}, {"name": "无标签"}, {"tag": "一剑开天"}]
  })");
  // The shentong entries come first even though the file lists demon_shentong before them. The
  // plain string, the empty tag and the record without a tag are skipped, and the texts list is
  // not read. A name found in both lists is kept twice, which gives 2+2 = 4 entries.
  EXPECT_EQ(DMD::get_shentong_tag_names(),
            (std::vector<std::string>{"万剑归宗", "一剑开天", "血海魔功", "万剑归宗"}));
  // The hashed look-up answers as the list does.
  for (const char* tag : {"万剑归宗", "一剑开天", "血海魔功"}) EXPECT_TRUE(DMD::is_shentong_tag_name(tag)) << tag;
  // The last case is only the beginning of a real name: the look-up needs the full tag.
  for (const char* tag : {"", "无标签", "不读", "万剑"}) EXPECT_FALSE(DMD::is_shentong_tag_name(tag)) << tag;

  // Kept for the rest of the process, even when the file changes.
  dir.write("assets/data/v19/shentong.json", R"({"shentong": [{"tag": "别的"}]})");
  EXPECT_EQ(DMD::get_shentong_tag_names().size(), 4u);
  EXPECT_FALSE(DMD::is_shentong_tag_name("别的"));

  // Read anew after a reset, the look-up follows the new list.
  DMD::reset_for_tests();
  EXPECT_TRUE(DMD::is_shentong_tag_name("别的"));
  // Fails if the reset clears the list but leaves the hashed set behind, because the old name
  // would then still be found.
  EXPECT_FALSE(DMD::is_shentong_tag_name("一剑开天"));
}

TEST_F(ShentongTagNames, UnreadableFilesGiveNothingAndAreReadAgain) {
  test::ScopedContentRoot root(dir.path());
  // Four ways to yield nothing: broken JSON, an array at the top level, an object where a list is
  // expected, and an empty list. There is no reset between the rounds, so the good file written
  // afterwards is seen only if none of these results was cached.
  for (const char* text : {"{ not json", "[1, 2]", R"({"shentong": {"tag": "x"}})", R"({"shentong": []})"}) {
    dir.write("assets/data/v19/shentong.json", text);
    EXPECT_TRUE(DMD::get_shentong_tag_names().empty()) << text;
  }
  dir.write("assets/data/v19/shentong.json", R"({"demon_shentong": [{"tag": "噬魂"}]})");
  EXPECT_EQ(DMD::get_shentong_tag_names(), (std::vector<std::string>{"噬魂"}));
}

TEST_F(ShentongTagNames, ShippedFileNamesTheSixSwordAbilitiesAsTags) {
  // Reads the real content file from the repository. Only membership is checked, so abilities can
  // be added or reordered, but renaming one of these six breaks the test.
  test::ScopedContentRoot root(test::repo_root());
  auto names = DMD::get_shentong_tag_names();
  for (const char* sword : {"万剑归宗", "一剑开天", "断岳听雷", "剑破万法", "斩念灭魂", "心剑合一"})
    EXPECT_TRUE(std::find(names.begin(), names.end(), sword) != names.end()) << sword;
}

}  // namespace
}  // namespace xianlu
