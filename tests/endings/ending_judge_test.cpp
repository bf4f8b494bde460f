// The ending judge: which ending a death becomes, and how it is worded.

#include <gtest/gtest.h>

#include "core/format.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "progression/run_score_definitions.h"
#include "endings/ending_judge.h"
#include "endings/ending_text_variants.h"
#include "endings/late_game_definitions.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

namespace ETV = EndingTextVariants;
using EndingJudge::build_ending;

// Every expected text relies on these defaults: the name fills as 林清远, age 73 as 七十三, and
// clan_branch reads slot 0. Combat power 0 keeps a realm 0 life from turning into the martial sage
// unless a test raises it.
Json life(std::int64_t realm, Json tags = Json::array(), std::string origin = "clan_branch", std::int64_t age = 73) {
  return Json{{"name", "林清远"}, {"age", age}, {"realm", realm}, {"origin_id", origin}, {"tags", std::move(tags)},
              {"stats", Json{{"combat_power", 0}}}};
}

// Variants on with the given counts of earlier lives, for one scope.
struct Rotation {
  // Forcing comes with the cursor because a cursor alone changes nothing: while variants are
  // disabled the pick stays at position 0, the base text.
  explicit Rotation(const Json& counts) {
    ETV::set_force_enabled(true);
    ETV::set_variant_cursor(counts);
  }
  // The settings are shared by all tests, so they are undone on scope exit. Keep a Rotation as a
  // named local; a temporary would be destroyed before the next statement could use it.
  ~Rotation() { ETV::reset_for_tests(); }
};

// Returns the raw template with its %s slots still open; callers fill it with tfmt. Slot 0 is the
// clan_branch wording, which matches the default origin of life().
std::string base(std::string_view key, std::size_t slot = 0) {
  return std::string(EndingJudge::base_texts(key)[slot]);
}

// "natural_death" is a route, not a final type: the judge replaces it with a lifespan type chosen
// by realm. The cases run past both ends, so realm -2 reads as 0 and realm 7 as 5.
TEST(EndingJudge, NaturalDeathStepsByRealm) {
  struct Case {
    std::int64_t realm;
    const char* type;
    const char* title;
    const char* realm_name;
  } cases[] = {
      {-2, "mortal_old_age", "凡人终老", "凡人"},         {0, "mortal_old_age", "凡人终老", "凡人"},
      {1, "qi_lifespan_end", "炼气寿尽", "炼气"},         {2, "foundation_lifespan_end", "筑基坐化", "筑基"},
      {3, "golden_core_lifespan_end", "金丹坐化", "金丹"}, {4, "nascent_lifespan_end", "元婴坐化", "元婴"},
      {5, "spirit_lifespan_end", "化神坐化", "化神"},     {7, "spirit_lifespan_end", "化神坐化", "化神"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realm);
    Json r = build_ending("natural_death", life(c.realm));
    EXPECT_EQ(r["type"], c.type);
    EXPECT_EQ(r["title"], c.title);
    EXPECT_EQ(r["realm"], c.realm_name);
    EXPECT_EQ(r["age"], 73);
    // The default of false lets the flag be either absent or false for cultivators; only the
    // mortal type has to carry true.
    EXPECT_EQ(r.value("mortal_scope", false), std::string(c.type) == "mortal_old_age");
  }
  // No Rotation is alive here, so the expected wording is the base text and no version.
  EXPECT_EQ(build_ending("natural_death", life(1))["text"], tfmt(base("qi_lifespan_end"), "林清远", "七十三"));
}

// The partner note depends on three things at once: the natural_death route, a lifespan type as
// its result, and both partner tags. Each check below removes one of them.
TEST(EndingJudge, DaoPartnerNoteOnlyOnTheNaturalDeathRoute) {
  const Json c = life(4, Json::array({"曾结道侣", "永失道侣"}));
  const std::string note(EndingJudge::single_text("dao_partner_note"));
  Json natural = build_ending("natural_death", c);
  EXPECT_EQ(natural["type"], "nascent_lifespan_end");
  EXPECT_EQ(natural["text"], tfmt(base("nascent_lifespan_end"), "林清远", "七十三") + "\n" + note);
  // Naming the same final type directly skips the route, so the same character with the same tags
  // gets no note.
  Json direct = build_ending("nascent_lifespan_end", c);
  EXPECT_FALSE(text::contains(direct["text"].get<std::string>(), note));
  // The martial sage a natural death turns into takes no note either.
  Json sage = life(0, Json::array({"永失道侣", "铜皮铁骨"}));
  // At realm 0, strength 18 together with 铜皮铁骨 makes the ending a martial sage, which replaces old
  // age before a note could be added.
  sage["stats"]["combat_power"] = 18;
  Json r = build_ending("natural_death", sage);
  EXPECT_EQ(r["type"], "mortal_martial_sage");
  EXPECT_FALSE(text::contains(r["text"].get<std::string>(), note));
  // One lost at the vow, before any bond was made, kept no lamp for them.
  const Json never_bound = life(4, Json::array({"永失道侣"}));
  // 永失道侣 without 曾结道侣 is not enough for the note.
  EXPECT_FALSE(text::contains(build_ending("natural_death", never_bound)["text"].get<std::string>(), note));
  // The note is for lifespan types only, whatever the tags.
  EXPECT_EQ(EndingJudge::_with_dao_partner_note(c, Json{{"type", "heng_death"}, {"text", "x"}})["text"], "x");
  // An empty ending has to come back empty: the helper must not create a text key while looking
  // for somewhere to append.
  EXPECT_TRUE(EndingJudge::_with_dao_partner_note(c, Json::object()).empty());
}

// The sage needs both strength and one of two tags. The test changes one condition at a time on
// the same record, so each step depends on the edits before it.
TEST(EndingJudge, MartialSageCountsPossessionsButNotCreatures) {
  Json c = life(0, Json::array({"铜皮铁骨"}));
  c["stats"]["combat_power"] = 10;
  c["possessions"] = Json::array({Json{{"name", "玄铁棍"}, {"content_type", "weapons"}, {"base_combat", 8}}});
  // At realm 0 the possession counts at face value: 10 of the character's own plus 8 from the
  // staff gives 18.
  EXPECT_EQ(EndingJudge::_combat_total(c), 18);
  // The type is named directly here, so the change to martial sage does not depend on the
  // natural_death route.
  Json sage = build_ending("mortal_old_age", c);
  EXPECT_EQ(sage["type"], "mortal_martial_sage");
  EXPECT_EQ(sage["title"], "凡体武圣");
  EXPECT_EQ(sage["mortal_scope"], true);
  EXPECT_EQ(sage["text"], tfmt(std::string(EndingJudge::single_text("martial_sage")), "林清远", "七十三"));

  // Only the content type changes, yet the 8 drops out and the total falls back to 10. With the
  // tag still present, 10 is too weak, so the threshold lies above 10 and no higher than 18.
  c["possessions"][0]["content_type"] = "creatures";
  EXPECT_EQ(EndingJudge::_combat_total(c), 10);
  EXPECT_EQ(build_ending("mortal_old_age", c)["type"], "mortal_old_age");
  // Without either tag the strength alone is not enough.
  c["possessions"][0]["content_type"] = "weapons";
  // The item is a weapon again, so the total is back at 18, and 凡武有成 qualifies by itself just as
  // 铜皮铁骨 did.
  c["tags"] = Json::array({"凡武有成"});
  EXPECT_EQ(build_ending("mortal_old_age", c)["type"], "mortal_martial_sage");
  c["tags"] = Json::array();
  EXPECT_EQ(build_ending("mortal_old_age", c)["type"], "mortal_old_age");
}

// The character's own combat power is added unscaled; only possessions are multiplied by the
// realm's scale.
TEST(EndingJudge, CombatTotalScalesByTheClampedRealm) {
  Json c = life(9);
  c["stats"]["combat_power"] = 5;
  // Three shapes of entry: one without a content type, which still counts its 3; a bare string;
  // and a weapon without base_combat. The last two add nothing and must not break the sum.
  c["possessions"] = Json::array({Json{{"base_combat", 3}}, "木剑", Json{{"content_type", "weapons"}}});
  // Above the ladder the top realm's scale, each possession rounded by itself.
  EXPECT_EQ(EndingJudge::_combat_total(c), 5 + round_half_away(3 * NumericModel::get_combat_scale_for_realm(5)));
  // Below the ladder the realm clamps to 0, where the scale leaves 3 unchanged: 5 + 3 = 8.
  c["realm"] = -1;
  EXPECT_EQ(EndingJudge::_combat_total(c), 8);
}

// The closing sentence depends on the number of tags. Six add it and five do not, and its wording
// differs between the base text and a rotated version.
TEST(EndingJudge, OldAgeClosingSentenceFromSixTags) {
  // These tags are arbitrary single characters, so their number alone can cause the closing.
  const Json six = Json::array({"甲", "乙", "丙", "丁", "戊", "己"});
  Json five = six;
  five.erase(five.size() - 1);
  // Slot 3 is the rural wording, matching the origin passed to life() below.
  const std::string base_text = tfmt(base("mortal_old_age", 3), "林清远", "七十三");
  EXPECT_EQ(build_ending("mortal_old_age", life(0, six, "rural"))["text"],
            base_text + "\n" + std::string(EndingJudge::single_text("old_age_closing_base")));
  EXPECT_EQ(build_ending("mortal_old_age", life(0, five, "rural"))["text"], base_text);

  // This pool has one version besides the base, so a count of 1 gives 1 mod 2 = 1, version 1. The
  // rotation lasts to the end of the test, which is why the base text checks come first.
  Rotation rotation(Json{{"mortal_old_age", 1}});
  const std::string version = tfmt(ETV::origin_strings("mortal_old_age", 1)[3], "林清远", "七十三");
  EXPECT_EQ(build_ending("mortal_old_age", life(0, six, "rural"))["text"],
            version + "\n" + std::string(EndingJudge::single_text("old_age_closing_version")));
  EXPECT_EQ(build_ending("mortal_old_age", life(0, five, "rural"))["text"], version);
}

// Lives with known sources of their inner demon have a longer cycle than those without: 1 base + 3
// versions + 3 source versions = 7 positions, against 4. The same count can therefore land on
// different texts.
TEST(EndingJudge, DemonDeathRotatesThroughSourceVersions) {
  // Two source tags give two labels, joined by 、 in the filled text. The hanmen origin adds no
  // source of its own, as the plain life shows, and puts every expected text in slot 1.
  const Json sources = life(2, Json::array({"拜门被拒", "受辱含忍"}), "hanmen");
  const Json plain = life(2, Json::array(), "hanmen");
  {
    Rotation rotation(Json{{"demon_death", 4}});
    // Base and three versions, then the three source versions: 4 is source version 1.
    EXPECT_EQ(build_ending("demon_death", sources)["text"],
              tfmt(ETV::axis_strings("demon_death:sources", 1)[1], "贫弱执念、错失仙缘", "七十三"));
    // Without sources the cycle has 4 positions, so 4 mod 4 = 0 returns to the base text.
    EXPECT_EQ(build_ending("demon_death", plain)["text"], tfmt(base("demon_death", 1), "七十三"));
  }
  {
    // Count 5 gives 5 mod 7 = 5, source version 2, for the life with sources, and 5 mod 4 = 1,
    // ordinary version 1, for the plain one.
    Rotation rotation(Json{{"demon_death", 5}});
    EXPECT_EQ(build_ending("demon_death", sources)["text"],
              tfmt(ETV::axis_strings("demon_death:sources", 2)[1], "贫弱执念、错失仙缘", "七十三"));
    EXPECT_EQ(build_ending("demon_death", plain)["text"],
              tfmt(ETV::origin_strings("demon_death", 1)[1], "七十三"));
  }
  {
    // One source: its label alone.
    Rotation rotation(Json{{"demon_death", 6}});
    // 6 mod 7 = 6 is the last position, source version 3. These versions take the source labels
    // first and then the age, with no name.
    EXPECT_EQ(build_ending("demon_death", life(2, Json::array({"杀心深重"}), "hanmen"))["text"],
              tfmt(ETV::axis_strings("demon_death:sources", 3)[1], "杀孽反噬", "七十三"));
  }
  // With the rotation gone the sources no longer matter: even a life that has them reads the base
  // text.
  Json r = build_ending("demon_death", sources);
  EXPECT_EQ(r["title"], "走火入魔");
  EXPECT_EQ(r["text"], tfmt(base("demon_death", 1), "七十三"));
}

// The realm selects both the title and the text pool, while the reported type stays
// breakthrough_death. Realm 0 shares its title with realm 1 but has its own pool.
TEST(EndingJudge, BreakthroughDeathPoolsByRealm) {
  struct Case {
    std::int64_t realm;
    const char* pool;
    const char* title;
    // Realm 1's pool has two versions, so 4 mod 3 = 1; the other pools have one, so 4 mod 2 = 0.
    std::int64_t position_at_4;  // count 4 modulo (versions + 1)
  } cases[] = {
      {0, "breakthrough_death_mortal", "炼气道陨", 0}, {1, "breakthrough_death", "炼气道陨", 1},
      {2, "breakthrough_death_fd", "筑基道陨", 0},    {3, "breakthrough_death_gc", "金丹道陨", 0},
      {4, "breakthrough_death_ns", "元婴道陨", 0},    {6, "breakthrough_death_ns", "元婴道陨", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realm);
    Json r = build_ending("breakthrough_death", life(c.realm));
    EXPECT_EQ(r["type"], "breakthrough_death");
    EXPECT_EQ(r["title"], c.title);
    EXPECT_EQ(r["text"], tfmt(base(c.pool), "林清远", "七十三"));
    // The cursor is keyed by the ending type, not by the pool, so this one count drives all five
    // pools. It is set after the base text check, which needs rotation off.
    Rotation rotation(Json{{"breakthrough_death", 4}});
    const std::string expected = c.position_at_4 == 0 ? base(c.pool) : ETV::origin_strings(c.pool, 1)[0];
    EXPECT_EQ(build_ending("breakthrough_death", life(c.realm))["text"], tfmt(expected, "林清远", "七十三"));
  }
}

// At realm 5 the tag 魔道中人 opens three special titles, tried in order. The first row carries both
// 师徒名分 and 一诺千金, showing that the former wins; 收徒 satisfies neither and leaves the last title.
TEST(EndingJudge, DemonPathAtTheTopRealm) {
  struct Case {
    Json tags;
    const char* title;
  } cases[] = {
      {Json::array({"魔道中人", "师徒名分", "一诺千金"}), "魔统传承"},
      {Json::array({"魔道中人", "一诺千金"}), "魔圣善终"},
      {Json::array({"魔道中人", "收徒"}), "天魔烬灭"},
      {Json::array({"收徒"}), "化神坐化"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Json r = build_ending("natural_death", life(5, c.tags, "hanmen"));
    // The special titles do not bring types of their own, so code that reads the type still sees
    // an ordinary spirit lifespan end.
    EXPECT_EQ(r["type"], "spirit_lifespan_end");
    EXPECT_EQ(r["title"], c.title);
  }
}

TEST(EndingJudge, RunCapClauseAndOtherOneOffs) {
  // 天劫将至 adds the clause straight onto the base text with no line break, unlike the partner note
  // and the old age closing. Slot 2 is the exile_people wording.
  Json cap = build_ending("run_cap", life(2, Json::array({"天劫将至"}), "exile_people"));
  EXPECT_EQ(cap["title"], "此卷收笔");
  EXPECT_EQ(cap["text"], tfmt(base("run_cap", 2), "林清远", "七十三") +
                             std::string(EndingJudge::single_text("run_cap_clause")));
  EXPECT_EQ(build_ending("run_cap", life(2))["text"], tfmt(base("run_cap"), "林清远", "七十三"));

  // Pursuit has two texts shared by all origins; 散修 selects the loose one and its absence the
  // kingdom one.
  EXPECT_EQ(build_ending("pursuit_death", life(1, Json::array({"散修"})))["text"],
            tfmt(std::string(EndingJudge::single_text("pursuit_loose")), "林清远", "七十三"));
  EXPECT_EQ(build_ending("pursuit_death", life(1))["text"],
            tfmt(std::string(EndingJudge::single_text("pursuit_kingdom")), "林清远", "七十三"));

  // A quality is appended to the title after a middle dot, stored in the record, and switches to a
  // separate template. That template takes the age and then the quality, without a name.
  Json fd = build_ending("foundation_success", life(2, Json::array(), "rural"), "上品");
  EXPECT_EQ(fd["title"], "筑基有成·上品");
  EXPECT_EQ(fd["quality"], "上品");
  EXPECT_EQ(fd["text"], tfmt(base("foundation_success_quality", 3), "七十三", "上品"));
  Json fd_plain = build_ending("foundation_success", life(2));
  EXPECT_EQ(fd_plain["title"], "筑基有成");
  // Without a quality the key is left out rather than stored as an empty string.
  EXPECT_FALSE(fd_plain.contains("quality"));
  // This template fills in the order quality, age, name. The foundation one starts with the age,
  // so the two argument lists cannot be exchanged.
  Json st = build_ending("spirit_transformation_success", life(5), "圆满");
  EXPECT_EQ(st["title"], "化神功成·圆满");
  EXPECT_EQ(st["text"],
            tfmt(std::string(EndingJudge::single_text("spirit_transformation_success_quality")), "圆满", "七十三",
                 "林清远"));
  EXPECT_EQ(build_ending("spirit_transformation_success", life(5))["title"], "化神功成");
}

// A type the judge has no wording for keeps its own name in the record and takes the shared title
// and text. Age and realm are filled in as usual, even for an empty type.
TEST(EndingJudge, UnknownAndTriggerTypesTakeTheGenericRow) {
  for (std::string_view type : {"tomb_guardian_oath_buried", "tribulation_failed", "sanxian_truce", ""}) {
    SCOPED_TRACE(type);
    Json r = build_ending(type, life(3));
    EXPECT_EQ(r["type"], std::string(type));
    EXPECT_EQ(r["title"], "人生落幕");
    EXPECT_EQ(r["text"], tfmt(std::string(EndingJudge::single_text("generic")), "林清远", "七十三"));
    EXPECT_EQ(r["realm"], "金丹");
  }
  // A record with nothing in it still reads.
  Json r = build_ending("heng_death", Json("not a record"));
  // The input is a string instead of an object, so each field falls back to a default: the name to
  // 无名修士 and the age to 0, which is written 零.
  EXPECT_EQ(r["type"], "heng_death");
  EXPECT_TRUE(text::starts_with(r["text"].get<std::string>(), "无名修士"));
  EXPECT_EQ(r["age"], 0);
  EXPECT_TRUE(text::contains(r["text"].get<std::string>(), "零岁"));
}

TEST(EndingJudge, AgesAreWrittenInChineseNumerals) {
  // The forms differ by position: 10 is 十 without a leading 一, 110 keeps it as 一百一十, and 105 marks
  // its empty tens with 零. Naming std::pair in the first element lets the compiler deduce the
  // list's type.
  for (auto [age, written] : {std::pair{0, "零"}, {10, "十"}, {110, "一百一十"}, {105, "一百零五"}}) {
    Json r = build_ending("heng_death", life(1, Json::array(), "clan_branch", age));
    EXPECT_EQ(r["text"], tfmt(base("heng_death"), "林清远", written));
    // The record keeps the age as a number; only the text uses numerals.
    EXPECT_EQ(r["age"], age);
  }
}

// The origin chooses one of eight wordings. An origin without a slot of its own, such as
// tomb_guardian, an empty string or an unknown id, reads slot 0.
TEST(EndingJudge, OriginSlots) {
  const std::pair<const char*, std::size_t> origins[] = {
      {"clan_branch", 0},    {"hanmen", 1},          {"exile_people", 2}, {"rural", 3},
      {"medicine_child", 4}, {"daoist_disciple", 5}, {"royal_orphan", 6}, {"sect_heaven_chosen", 7},
      {"tomb_guardian", 0},  {"", 0},                {"nobody", 0}};
  for (const auto& [origin, slot] : origins) {
    SCOPED_TRACE(origin);
    EXPECT_EQ(build_ending("heng_death", life(1, Json::array(), origin))["text"],
              tfmt(base("heng_death", slot), "林清远", "七十三"));
  }
  // An empty slot falls back to the clan text, except hanmen's, which is its own.
  const Json rural = life(0, Json::array(), "rural");
  // The arguments follow slot order, clan first and hanmen second. Rural is fourth and was not
  // given, so the clan text is used.
  EXPECT_EQ(EndingJudge::_origin_text(rural, "族", "寒"), "族");
  EXPECT_EQ(EndingJudge::_origin_text(rural, "族", "寒", "流", "乡"), "乡");
  // For hanmen an empty second text is returned as it is, so leaving it out gives an empty string
  // and not the clan text.
  EXPECT_EQ(EndingJudge::_origin_text(life(0, Json::array(), "hanmen"), "族"), "");
  // Rural's slot 3 lies past the end of this two-text list, and the result is the last text. An
  // empty list gives an empty string.
  EXPECT_EQ(EndingJudge::_origin_text_arr(rural, {"a", "b"}), "b");
  EXPECT_EQ(EndingJudge::_origin_text_arr(rural, {}), "");
}

// A fake legacy catalogue answering at the scopes it is asked, to pin where
// the judge asks.
struct ScopedLegacy {
  // Records each scope in the order asked, so a test can show that the catalogue was not consulted
  // at all, which the resulting ending alone could not prove.
  std::vector<std::string> asked;
  std::string answer_at;
  ScopedLegacy() {
    // The lambda captures this, so the object must stay where it was built while the selector is
    // installed; a copy or move would leave the judge writing to the old address.
    EndingJudge::set_legacy_selector([this](const Json&, std::string_view scope) {
      asked.emplace_back(scope);
      // An empty object means there is no legacy at this scope, and the judge carries on with its
      // ordinary ending.
      if (scope != answer_at) return Json::object();
      // The answer carries no age or realm on purpose, so finding them in the result shows that
      // the judge added them.
      return Json{{"type", "legacy_" + std::string(scope)}, {"title", "遗泽"}, {"text", "旧事。"}};
    });
  }
  // Uninstalling here keeps the judge from calling a selector whose captured object is gone.
  ~ScopedLegacy() { EndingJudge::set_legacy_selector(nullptr); }
};

// Each block installs its own catalogue and removes it before the next begins, so an answer set
// for one scope cannot reach the checks of another.
TEST(EndingJudge, LegacyCatalogueIsAskedAtItsScopes) {
  {
    ScopedLegacy legacy;
    legacy.answer_at = "late";
    Json r = build_ending("heng_death", life(3, Json::array({"重登九五"}), "royal_orphan"));
    EXPECT_EQ(r["type"], "legacy_late");
    EXPECT_EQ(r["age"], 73);
    EXPECT_EQ(r["realm"], "金丹");
    // The log is emptied first because the previous ending was answered at the late scope;
    // otherwise the emptiness check below would fail on old entries.
    legacy.asked.clear();
    EXPECT_EQ(build_ending("demon_death", life(3, Json::array(), "royal_orphan"))["type"], "demon_death");
    EXPECT_TRUE(legacy.asked.empty());
    // A hanmen's late legacy is asked only for the four late types.
    EXPECT_EQ(build_ending("heng_death", life(4, Json::array(), "hanmen"))["type"], "heng_death");
    // The whole record is compared, so an additional key, such as mortal_scope, would fail the
    // test as surely as a wrong text.
    EXPECT_EQ(build_ending("natural_death", life(4, Json::array({"永失道侣"}), "hanmen")), (Json{
        {"type", "legacy_late"}, {"title", "遗泽"}, {"text", "旧事。"}, {"age", 73}, {"realm", "元婴"}}));
    // The demon path at the top realm skips the legacies.
    legacy.asked.clear();
    // The catalogue would still answer "late" here, so the title together with the empty log shows
    // that the demon path is decided before it is asked.
    EXPECT_EQ(build_ending("natural_death", life(5, Json::array({"魔道中人"}), "hanmen"))["title"], "天魔烬灭");
    EXPECT_TRUE(legacy.asked.empty());
  }
  {
    ScopedLegacy legacy;
    legacy.answer_at = "mortal";
    EXPECT_EQ(build_ending("mortal_old_age", life(0, Json::array(), "sect_heaven_chosen"))["type"],
              "mortal_old_age");
    Json r = build_ending("natural_death", life(0, Json::array(), "rural"));
    EXPECT_EQ(r["type"], "legacy_mortal");
    // The mortal flag is added to a legacy ending too, although the catalogue's answer does not
    // contain it.
    EXPECT_EQ(r["mortal_scope"], true);
  }
  {
    ScopedLegacy legacy;
    legacy.answer_at = "golden_core";
    EXPECT_EQ(build_ending("golden_core_lifespan_end", life(3))["type"], "legacy_golden_core");
    // The same type, realm and catalogue with tomb_guardian as origin keeps the ordinary ending.
    EXPECT_EQ(build_ending("golden_core_lifespan_end", life(3, Json::array(), "tomb_guardian"))["type"],
              "golden_core_lifespan_end");
  }
  // Unset, every selector answers none.
  EXPECT_EQ(build_ending("natural_death", life(3, Json::array({"重登九五"}), "royal_orphan"))["type"],
            "golden_core_lifespan_end");
}

// Every type the judge words, for every origin and every rotation position:
// a title, a text with every slot filled, and a complete settlement.
TEST(EndingJudge, EveryWordedTypeAndOriginReadsWhole) {
  // The list mixes the natural_death route, the final types, and one unknown name that reaches the
  // generic text.
  const std::vector<std::string> types = {
      "natural_death", "mortal_old_age", "qi_lifespan_end", "foundation_lifespan_end", "golden_core_lifespan_end",
      "nascent_lifespan_end", "spirit_lifespan_end", "demon_death", "breakthrough_death", "heng_death",
      "pursuit_death", "foundation_success", "spirit_transformation_success", "run_cap", "some_content_type"};
  const std::vector<std::string> origins = {"clan_branch",     "hanmen",       "exile_people",
                                            "rural",           "medicine_child", "daoist_disciple",
                                            "royal_orphan",    "sect_heaven_chosen", "tomb_guardian"};
  // The second set brings in the run cap clause, the loose pursuit text and the demon sources; the
  // third leads to the demon path at realm 5.
  const std::vector<Json> tag_sets = {Json::array(), Json::array({"拜门被拒", "天劫将至", "永失道侣", "散修"}),
                                      Json::array({"魔道中人", "师徒名分"})};
  // Seven counts reach every position, since the longest cycle is demon_death with sources, at 1 +
  // 3 + 3.
  for (int count = 0; count < 7; ++count) {
    // Built anew in each pass and reset at its end, so no count carries over to the next.
    Rotation rotation(Json{{"qi_lifespan_end", count},       {"foundation_lifespan_end", count},
                           {"golden_core_lifespan_end", count}, {"nascent_lifespan_end", count},
                           {"mortal_old_age", count},        {"heng_death", count},
                           {"demon_death", count},           {"breakthrough_death", count}});
    for (const std::string& type : types)
      for (const std::string& origin : origins)
        for (const Json& tags : tag_sets)
          for (std::int64_t realm : {0, 1, 2, 3, 4, 5}) {
            // The quality goes to every type, including those that have no use for one, to show
            // that it does no harm there.
            for (const char* quality : {"", "上品"}) {
              Json r = build_ending(type, life(realm, tags, origin), quality);
              // The loops build 34,020 endings, so a failure message has to name its combination.
              // For the same reason the checks are ASSERTs, which stop at the first failure.
              const std::string where = type + " " + origin + " " + std::to_string(realm) + " " + tags.dump();
              ASSERT_FALSE(json::get_string(r, "title").empty()) << where;
              const std::string t = json::get_string(r, "text");
              ASSERT_GE(text::length(t), 20u) << where;
              // A percent sign left in the text means that a slot was not filled.
              ASSERT_FALSE(text::contains(t, "%")) << where;
              ASSERT_TRUE(r.contains("age") && r.contains("realm")) << where;
              // The ending goes straight into the scoring, which proves that the judge's record
              // alone is enough to produce a complete settlement for every combination.
              Json s = RunScoreDefinitions::evaluate_run(life(realm, tags, origin), r, Json::array(), 73);
              for (const char* key : {"score", "grade", "percentile", "key_tags", "key_tag_entries",
                                      "key_possession_entries", "short_comment"})
                ASSERT_TRUE(s.contains(key)) << where << " " << key;
              ASSERT_FALSE(json::get_string(s, "short_comment").empty()) << where;
            }
          }
  }
}

}  // namespace
}  // namespace xianlu
