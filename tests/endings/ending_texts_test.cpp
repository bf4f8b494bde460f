// The ending wordings as shipped in the code: every table has its eight
// origin slots, the placeholders its fill order expects, a paragraph's length,
// and each slot text speaks in its origin's imagery.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/format.h"
#include "core/text.h"
#include "endings/ending_judge.h"
#include "endings/ending_text_variants.h"

namespace xianlu {
namespace {

namespace ETV = EndingTextVariants;

// Writing the bound as i + 1 < size keeps it correct for an empty text, where size - 1 would wrap
// around. Comparing bytes is enough, as % never occurs inside a multi-byte UTF-8 character.
int placeholders(std::string_view t) {
  int n = 0;
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] == '%' && t[i + 1] == 's') ++n;
  return n;
}

// Finds any % that does not begin %s, including one at the very end: "50%" is stray, and so is a
// doubled %%.
bool stray_percent(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] == '%' && (i + 1 >= t.size() || t[i + 1] != 's')) return true;
  return false;
}

// Filled as the judge fills it: a three-character name, then a Chinese age.
std::size_t filled_length(std::string_view t, int n) {
  // Both samples have three characters, so each two-character marker grows by one: a template of
  // 40 characters with two markers measures 42.
  std::string s(t);
  for (int i = 0; i < n; ++i) s = text::replace_all(s, "%s", i == 0 ? "林清远" : "七十三");
  return text::length(s);
}

// Words of each origin slot's imagery; a slot text names at least one.
const std::array<std::vector<std::string>, 8> SLOT_IMAGES = {{
    {"祠堂", "族谱", "偏院", "族"},
    {"油灯", "残卷", "残书", "寒门", "灯"},
    {"荒原", "风沙", "铁牌", "沙", "流人"},
    {"稻", "老槐树", "村"},
    {"药炉", "药庐", "药"},
    {"晨钟", "磬", "长明灯", "观"},
    {"残印", "故国"},
    {"演武场", "同门", "剑", "宗门"},
}};

// Gathers problems instead of stopping at the first, so one run lists every text that needs work.
// An empty list means success.
struct Faults {
  std::vector<std::string> lines;
  void add(const std::string& where, const std::string& what) { lines.push_back(where + ": " + what); }
  std::string report() const { return text::join(lines, "\n"); }
};

// The rules shared by every eight-slot table: not empty, the right markers, 35 to 100 characters
// once filled, an image of its own origin, and no gendered pronoun. The position in the array is
// the origin slot, so reordering the texts breaks the imagery check.
void check_slots(const std::string& where, const ETV::OriginTexts& texts, int expected, Faults& faults) {
  for (std::size_t slot = 0; slot < texts.size(); ++slot) {
    const std::string at = where + " slot " + std::to_string(slot);
    std::string_view t = texts[slot];
    // An empty text is reported once and skipped, or it would also fail the later checks and bury
    // the cause.
    if (t.empty()) {
      faults.add(at, "empty");
      continue;
    }
    if (placeholders(t) != expected || stray_percent(t))
      faults.add(at, "has " + std::to_string(placeholders(t)) + " placeholders, wants " + std::to_string(expected));
    const std::size_t len = filled_length(t, expected);
    if (len < 35 || len > 100) faults.add(at, "is " + std::to_string(len) + " characters long");
    bool imagery = false;
    // One word found anywhere in the text is enough; the lists contain short words such as 族 that
    // also match inside longer ones.
    for (const std::string& w : SLOT_IMAGES[slot]) imagery = imagery || text::contains(t, w);
    if (!imagery) faults.add(at, "names none of its origin's images");
    // 他乡 is a place, not a pronoun.
    const std::string plain = text::replace_all(std::string(t), "他乡", "");
    for (std::string_view pronoun : {"他", "她"})
      if (text::contains(plain, pronoun)) faults.add(at, "uses a gendered pronoun");
  }
}

TEST(EndingTexts, JudgeTablesHaveTheirSlotsAndPlaceholders) {
  // The number of slots each table's filler supplies. demon_death and foundation_success take 1,
  // the age, because their texts leave out the name.
  const std::map<std::string, int> expected = {
      {"qi_lifespan_end", 2},        {"foundation_lifespan_end", 2}, {"golden_core_lifespan_end", 2},
      {"nascent_lifespan_end", 2},   {"spirit_lifespan_end", 2},     {"breakthrough_death_mortal", 2},
      {"breakthrough_death", 2},     {"breakthrough_death_fd", 2},   {"breakthrough_death_gc", 2},
      {"breakthrough_death_ns", 2},  {"demon_death", 1},             {"heng_death", 2},
      {"foundation_success", 1},     {"foundation_success_quality", 2}, {"run_cap", 2},
      {"mortal_old_age", 2}};
  Faults faults;
  std::set<std::string> seen;
  for (const EndingJudge::BaseTexts& t : EndingJudge::base_text_tables()) {
    const std::string key(t.key);
    seen.insert(key);
    // An unknown table is reported and skipped, since expected.at() would throw for its key.
    if (!expected.count(key)) {
      faults.add(key, "is not a table the judge reads");
      continue;
    }
    // The declared count is checked here and the markers actually present in check_slots, so
    // neither can drift from what the judge fills.
    if (t.placeholders != expected.at(key)) faults.add(key, "declares the wrong placeholder count");
    check_slots(key, t.texts, expected.at(key), faults);
  }
  // Unknown keys are already faults, so equal sizes mean that no expected table is missing.
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_TRUE(faults.lines.empty()) << faults.report();
}

TEST(EndingTexts, SingleTextsHaveTheirPlaceholders) {
  // key -> placeholders, and whether it is a paragraph of its own (35..100)
  // rather than a sentence appended to one.
  const std::map<std::string, std::pair<int, bool>> expected = {
      {"spirit_demon_lineage", {2, true}},   {"spirit_demon_honour", {2, true}},
      {"spirit_demon_extinguished", {2, true}}, {"pursuit_loose", {2, true}},
      {"pursuit_kingdom", {2, true}},        {"spirit_transformation_success", {2, true}},
      {"spirit_transformation_success_quality", {3, true}}, {"run_cap_clause", {0, false}},
      {"generic", {2, true}},                {"dao_partner_note", {0, false}},
      {"martial_sage", {2, true}},           {"old_age_closing_version", {0, false}},
      {"old_age_closing_base", {0, false}}};
  Faults faults;
  // The size is compared first because the loop below visits only texts that exist and would not
  // notice a missing one.
  EXPECT_EQ(EndingJudge::single_texts().size(), expected.size());
  for (const EndingJudge::SingleText& t : EndingJudge::single_texts()) {
    const std::string key(t.key);
    if (!expected.count(key)) {
      faults.add(key, "is not a text the judge reads");
      continue;
    }
    const auto [n, paragraph] = expected.at(key);
    if (placeholders(t.text) != n || t.placeholders != n || stray_percent(t.text))
      faults.add(key, "has the wrong placeholders");
    const std::size_t len = filled_length(t.text, n);
    // Appended sentences may be as short as 10 characters, while a text standing alone has to
    // reach 35.
    if (paragraph ? (len < 35 || len > 100) : (len < 10 || len > 100))
      faults.add(key, "is " + std::to_string(len) + " characters long");
  }
  // The clause follows the base text without a line break, so its opening dash is what separates
  // the two.
  EXPECT_TRUE(text::starts_with(EndingJudge::single_text("run_cap_clause"), "——"));
  EXPECT_TRUE(faults.lines.empty()) << faults.report();
  // The judge's base texts: 120 in eight slots and 10 single ones, besides
  // the old age's own 8 texts, the martial sage and the two closings.
  std::size_t total = 0;
  for (const auto& t : EndingJudge::base_text_tables()) total += t.texts.size();
  // 16 tables of 8 slots make 128, and 13 single texts bring the total to 141, the same as 130 + 8
  // + 3.
  EXPECT_EQ(total + EndingJudge::single_texts().size(), 130u + 8u + 3u);
}

TEST(EndingTexts, VersionPoolsHaveTheirCountsAndSlots) {
  // Order counts as well as content, because the pools are compared by index. These numbers set
  // the length of each rotation: 2 versions mean a cycle of 3.
  const std::vector<std::pair<std::string, std::size_t>> pools = {
      {"qi_lifespan_end", 2},       {"foundation_lifespan_end", 2}, {"golden_core_lifespan_end", 1},
      {"nascent_lifespan_end", 1},  {"mortal_old_age", 1},          {"heng_death", 2},
      {"demon_death", 3},           {"breakthrough_death_mortal", 1}, {"breakthrough_death", 2},
      {"breakthrough_death_fd", 1}, {"breakthrough_death_gc", 1},   {"breakthrough_death_ns", 1}};
  ASSERT_EQ(ETV::EXTRA_TEXTS().size(), pools.size());
  Faults faults;
  // Shared by all pools, so a text reused under another ending is caught too. The views compare by
  // content, not by address.
  std::set<std::string_view> every_text;
  for (std::size_t i = 0; i < pools.size(); ++i) {
    const ETV::VersionPool& pool = ETV::EXTRA_TEXTS()[i];
    EXPECT_EQ(pool.key, pools[i].first);
    EXPECT_EQ(pool.versions.size(), pools[i].second) << pool.key;
    // demon_death fills only the age; the other pools take name and age, as their base texts do.
    const int n = pool.key == "demon_death" ? 1 : 2;
    EXPECT_EQ(pool.placeholders, n) << pool.key;
    for (std::size_t v = 0; v < pool.versions.size(); ++v) {
      // Labels count versions from 1, the same numbers that origin_strings takes.
      check_slots(std::string(pool.key) + " v" + std::to_string(v + 1), pool.versions[v], n, faults);
      for (std::string_view t : pool.versions[v])
        if (!every_text.insert(t).second) faults.add(std::string(pool.key), "repeats a text");
    }
  }
  // Must hold before element 0 is read on the next line.
  ASSERT_EQ(ETV::AXIS_TEXTS().size(), 1u);
  const ETV::VersionPool& axis = ETV::AXIS_TEXTS()[0];
  EXPECT_EQ(axis.key, "demon_death:sources");
  EXPECT_EQ(axis.versions.size(), 3u);
  for (std::size_t v = 0; v < axis.versions.size(); ++v)
    check_slots("axis v" + std::to_string(v + 1), axis.versions[v], 2, faults);
  // A version never repeats the judge's base text of its pool.
  for (const ETV::VersionPool& pool : ETV::EXTRA_TEXTS())
    for (const ETV::OriginTexts& version : pool.versions)
      for (std::size_t s = 0; s < version.size(); ++s)
        if (version[s] == EndingJudge::base_texts(pool.key)[s]) faults.add(std::string(pool.key), "repeats its base");
  // Source versions take two slots although demon_death's other texts take one, as the labels come
  // before the age. All faults collected above are reported here together.
  EXPECT_TRUE(faults.lines.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu
