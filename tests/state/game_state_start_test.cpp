/*
 * Starts new lives from raw character records and checks the record that comes out: origin,
 * talent, stats, tags, ledgers, relics and run fields. A test hands a partial record and sometimes
 * a seed to the fixture's start, then reads the result back through record() and stat(). Random
 * values come from one global generator, so the tests that pin draws depend on the seed and on the
 * exact order in which the start draws. Expected values are taken from the origin and talent
 * definitions where possible and written as literals elsewhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/origin_definitions.h"
#include "data/talent_definitions.h"
#include "character/character_generator.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

using test::StateFixture;

// The tag is wrapped in a Json value so that find compares like with like. The record must already
// hold a "tags" list, as nothing here covers its absence.
bool has_tag(const Json& record, const std::string& tag) {
  const Json& tags = record["tags"];
  return std::find(tags.begin(), tags.end(), Json(tag)) != tags.end();
}

TEST(GameStateStart, EmptyRecordPlaysAGeneratedClanBranchCharacter) {
  StateFixture f;
  f.start(Json::object());
  Json c = f.record();
  EXPECT_TRUE(f.state.is_game_active());
  EXPECT_EQ(c["origin_id"], "clan_branch");
  EXPECT_EQ(c["origin_tag"], "世家旁支");
  // Name and talent are drawn, so only their presence is checked, while the origin is fixed and
  // compared exactly.
  EXPECT_FALSE(json::get_string(c, "name").empty());
  EXPECT_FALSE(json::get_string(c, "talent_tag").empty());
  EXPECT_EQ(c["history"], Json::array());
  EXPECT_EQ(f.state.get_event_count(), 0);
  EXPECT_TRUE(c.contains("clan_ledger"));
  // The expected text takes the name from the record itself and stops after the origin, which
  // leaves whatever follows the last separator open.
  EXPECT_TRUE(f.log.contains("GameState: 新角色 " + json::get_string(c, "name") + " · 世家旁支 · "));
}

// Four records lead to the same fallback by different roads: a known but unplayable origin given
// by id, the same one given by tag, no origin at all, and an unknown id. The last also carries the
// tag "寒门", which is playable on its own, and still ends as clan_branch because the id is looked
// at first.
TEST(GameStateStart, UnplayableOrUnknownOriginsStartAsClanBranch) {
  const Json cases[] = {
      Json{{"origin_id", "tomb_guardian"}},
      Json{{"origin_tag", "守陵人"}},
      Json{{"name", "石青"}},  // no origin at all
      Json{{"origin_id", "no_such_origin"}, {"origin_tag", "寒门"}},  // the id wins when present
  };
  for (const Json& raw : cases) {
    StateFixture f;
    f.start(raw);
    EXPECT_EQ(f.record()["origin_id"], "clan_branch") << raw.dump();
    EXPECT_EQ(f.record()["origin_tag"], "世家旁支") << raw.dump();
  }
  StateFixture f;
  // With no id the tag alone decides, so "寒门" resolves to hanmen here, although the same tag next
  // to an unknown id did not. The variant given by the caller must survive filling in the rest of
  // the origin's data.
  f.start(Json{{"origin_tag", "寒门"}, {"origin_variant", Json{{"id", "mine"}}}});
  EXPECT_EQ(f.record()["origin_id"], "hanmen");
  EXPECT_EQ(f.record()["origin_variant"], (Json{{"id", "mine"}})) << "given origin keys are kept";
}

// A request comes in two forms: a build result that wraps it with "ok" and "errors", or the bare
// request with "character" at its top level. Both go through the same call, and the checks must
// finish before the running life is touched.
TEST(GameStateStart, RequestsAreCheckedBeforeAnythingChanges) {
  struct Case {
    Json request;
    Json errors;
  };
  // The rows fail at successive checks. A result with ok false is refused even if it carries a
  // usable character, and its own errors are passed on when it has some, with the generic message
  // standing in otherwise. With ok true, the request must be an object, and then its character
  // must be one too; the last row shows that the character check also covers the bare form, where
  // an array is refused.
  const Case cases[] = {
      {Json{{"ok", false}, {"request", Json{{"character", Json::object()}}}},
       Json::array({"E_START_REQUEST: invalid build result"})},
      {Json{{"ok", false}, {"errors", Json::array({"E_V19_ORIGIN_LOCKED: 出身「守陵人」仍在制作中"})}, {"request", nullptr}},
       Json::array({"E_V19_ORIGIN_LOCKED: 出身「守陵人」仍在制作中"})},
      {Json{{"ok", true}, {"request", "not a record"}}, Json::array({"E_START_REQUEST: invalid build result"})},
      {Json{{"ok", true}, {"request", Json{{"seed", 3}}}}, Json::array({"E_START_REQUEST: missing character"})},
      {Json{{"character", Json::array()}, {"seed", 3}}, Json::array({"E_START_REQUEST: missing character"})},
  };
  StateFixture f;
  // A life is started first so that a refused request has something it could damage; the copy is
  // compared after all the refusals have run.
  f.start(Json{{"name", "旧人"}});
  const Json before = f.record();
  for (const Case& c : cases) {
    Json result = f.state.start_new_game_from_request(c.request);
    EXPECT_EQ(result["ok"], false) << c.request.dump();
    EXPECT_EQ(result["errors"], c.errors) << c.request.dump();
  }
  EXPECT_EQ(f.record(), before) << "a refused request leaves the life alone";

  Json whole{{"ok", true}, {"request", Json{{"character", Json{{"name", "新人"}}}, {"seed", 9}}}};
  // The whole reply is compared, so success must still carry an "errors" member, as an empty
  // array.
  EXPECT_EQ(f.state.start_new_game_from_request(whole), (Json{{"ok", true}, {"errors", Json::array()}}));
  EXPECT_EQ(f.record()["name"], "新人");
  // Neither "ok" nor "seed" is present, and the request is still accepted: a missing "ok" marks
  // the bare form and does not count as a failure.
  Json bare{{"character", Json{{"name", "又一人"}}}};
  EXPECT_EQ(f.state.start_new_game_from_request(bare)["ok"], true);
  EXPECT_EQ(f.record()["name"], "又一人");
}

// Whole records are compared, so a single unseeded draw anywhere in the start would show up. The
// empty record covers the generated character; the second pair fixes name, origin and talent to
// cover the draws made for a given one.
TEST(GameStateStart, SameSeedGivesTheSameCharacter) {
  StateFixture a, b;
  a.start(Json::object(), 42);
  b.start(Json::object(), 42);
  EXPECT_EQ(a.record(), b.record());
  StateFixture c;
  c.start(Json{{"name", "甲"}, {"origin_id", "sect_heaven_chosen"}, {"talent_id", "zalinggen"}, {"talent_tag", "杂灵根"}}, 5);
  StateFixture d;
  d.start(Json{{"name", "甲"}, {"origin_id", "sect_heaven_chosen"}, {"talent_id", "zalinggen"}, {"talent_tag", "杂灵根"}}, 5);
  EXPECT_EQ(c.record(), d.record()) << "baselines, heaven-chosen draws and the hidden root are pinned";
}

TEST(GameStateStart, ASeedPinsEveryDrawOfTheStartInItsOrder) {
  // The draws of a start replayed by hand: the origin variant, the five
  // baseline stats in stat order, then for a heaven-chosen disciple its
  // cultivation, its combat and the hidden root's element.
  struct Case {
    const char* origin;
    const char* talent_id;
    const char* talent_tag;
  };
  const Case cases[] = {{"hanmen", "danlinggen", "单灵根"}, {"sect_heaven_chosen", "zalinggen", "杂灵根"}};
  for (const Case& c : cases) {
    for (std::uint64_t seed : {1u, 8u, 2024u}) {
      SCOPED_TRACE(std::string(c.origin) + " seed " + std::to_string(seed));
      const bool heaven = std::string(c.origin) == "sect_heaven_chosen";
      seed_global_rng(seed);
      // Called only for the draw it makes; the result is dropped. Without it the baseline stats
      // below would be read from the wrong place in the sequence.
      OriginDefinitions::build_character_origin_data(c.origin);
      Rng& rng = global_rng();
      const auto [lo, hi] = NumericModel::get_lifespan_base_range();
      // The order of these members is the order of the draws, since C++ evaluates a braced list
      // from left to right. Moving a line changes which stat gets which number.
      Json want{{"lifespan", rng.range(lo, hi)},
                {"cultivation", rng.range(1, 5)},
                {"combat_power", rng.range(1, 10)},
                {"fortune", rng.range(1, 10)},
                {"inner_demon", rng.range(1, 5)}};
      std::string element;
      if (heaven) {
        // The baseline stays as a floor, but the draw always wins here: cultivation is at most 5
        // against at least 40, and combat at most 10 against at least 12. The earlier draws must
        // still be made to keep the sequence in step.
        want["cultivation"] = std::max(json::get_int(want, "cultivation"), rng.range(40, 70));
        want["combat_power"] = std::max(json::get_int(want, "combat_power"), rng.range(12, 20));
        // This step draws nothing. The age given below is 18, so lifespan is raised to at least
        // 150 - 18 = 132.
        want["lifespan"] = std::max<std::int64_t>(json::get_int(want, "lifespan"), 150 - 18);
        element = TalentDefinitions::ELEMENTS[rng.below(TalentDefinitions::ELEMENTS.size())];
      }

      // The replay is complete before the start runs, so the expected values cannot be disturbed
      // by it. The same seed is passed in, and the start has to begin its own sequence from there.
      StateFixture f;
      f.start(Json{{"name", "甲"}, {"origin_id", c.origin}, {"talent_id", c.talent_id},
                   {"talent_tag", c.talent_tag}, {"age", 18}},
              seed);
      const Json origin_mods = OriginDefinitions::get_initial_stat_modifiers(c.origin);
      const Json talent_mods = TalentDefinitions::get_initial_stat_modifiers(c.talent_id);
      for (const auto& [stat, value] : want.items()) {
        // Opening modifiers of origin and talent come on top of the drawn value, after the
        // heaven-chosen minimums. A lifespan floor of 132, for instance, is the value before
        // modifiers and not the final one.
        EXPECT_EQ(f.stat(stat.c_str()),
                  value.get<std::int64_t>() + json::get_int(origin_mods, stat) + json::get_int(talent_mods, stat))
            << stat;
      }
      if (heaven) {
        EXPECT_EQ(f.record()["talent_root"], (Json{{"single", Json::array({element})}}));
      }
    }
  }
}

// A generated character already holds its origin's data but for two members,
// which the start reads on their own: the record must come out as from the
// whole data, with the same draws after it, and hold every member of it.
TEST(GameStateStart, AGeneratedCharacterEndsAsWithItsWholeOriginData) {
  for (const char* origin : {"hanmen", "clan_branch", "rural", "exile_people"}) {
    for (std::uint64_t seed : {3u, 90u}) {
      SCOPED_TRACE(std::string(origin) + " seed " + std::to_string(seed));
      // The character is generated from a different seed than the start uses, so agreement between
      // the two starts cannot come from reusing the generator's own sequence.
      seed_global_rng(seed + 1000);
      const Json generated = CharacterGenerator().generate(Json{{"origin_tags", Json::array({origin})}});
      Json partial = generated;
      partial.erase("origin_difficulty");  // no longer whole: the start reads the whole data
      StateFixture read_apart, read_whole;
      read_apart.start(generated, seed);
      read_whole.start(partial, seed);
      Json apart = read_apart.record();
      Json whole = read_whole.record();
      // The erased member must be restored with the same value the untouched record kept. It is
      // checked by itself first, then removed so that the comparison below covers everything else,
      // drawn stats included.
      EXPECT_EQ(apart["origin_difficulty"], whole["origin_difficulty"]);
      apart.erase("origin_difficulty");
      whole.erase("origin_difficulty");
      EXPECT_EQ(apart, whole);
      const Json data = OriginDefinitions::build_character_origin_data(origin, "-");
      const Json started = read_apart.record();
      // Only the presence of each key is checked here; the values were already compared between
      // the two starts.
      for (const auto& [key, value] : data.items()) EXPECT_TRUE(started.contains(key)) << key;
    }
  }
}

TEST(GameStateStart, MissingTalentIsDrawnWithItsOwnData) {
  StateFixture f;
  // The id is given without a tag, and the tag is what counts: a talent is drawn and "ignored" is
  // replaced by the id that belongs to the drawn tag.
  f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "ignored"}}, 11);
  Json c = f.record();
  std::string tag = json::get_string(c, "talent_tag");
  std::vector<std::string> names = TalentDefinitions::get_all_talent_names();
  // Stops the test when the tag is unknown, because the id and data lookups below are made with
  // it.
  ASSERT_NE(std::find(names.begin(), names.end(), tag), names.end()) << tag;
  EXPECT_EQ(c["talent_id"], TalentDefinitions::get_talent_id(tag));
  Json data = TalentDefinitions::build_character_talent_data(tag);
  for (const char* key : {"talent_rank", "talent_type", "talent_content_tags", "talent_profile"})
    EXPECT_EQ(c[key], data[key]) << key;
}

// A record that lacks any one member of its talent's data gets that member
// from the data, and keeps its own of the rest. (One without a talent tag
// draws a talent: MissingTalentIsDrawnWithItsOwnData.)
TEST(GameStateStart, EachMissingTalentMemberComesFromTheTalentsData) {
  seed_global_rng(1201);
  const Json generated = CharacterGenerator().generate(Json{{"origin_tags", Json::array({"hanmen"})}});
  const std::string tag = generated["talent_tag"];
  const Json data = TalentDefinitions::build_character_talent_data(tag);
  for (const std::string key : {"talent_id", "talent_rank", "talent_rank_label", "talent_type", "talent_type_label",
                                 "talent_content_tags", "talent_profile"}) {
    SCOPED_TRACE(key);
    Json lacking = generated;
    // A member the record holds in words of its own, which the start keeps.
    const std::string own = key == "talent_type_label" ? "talent_rank_label" : "talent_type_label";
    lacking[own] = "旁人所记";
    lacking.erase(key);
    StateFixture f;
    f.start(lacking, 12);
    const Json c = f.record();
    EXPECT_EQ(c[key], data[key]);
    EXPECT_EQ(c[own], "旁人所记");
  }
}

TEST(GameStateStart, AgeAndStatsAreClampedBeforeTheOpeningBonuses) {
  // hanmen and the unknown talent text (danlinggen's data, matched by no id)
  // keep the opening bonuses small and known.
  const Json hanmen = OriginDefinitions::get_initial_stat_modifiers("hanmen");
  // The expected values below add only the talent's bonus, which is right only while this origin
  // has no modifiers of its own.
  ASSERT_TRUE(hanmen.empty());
  struct Case {
    Json given_stats;
    std::int64_t given_age;
    const char* stat;
    std::int64_t normalised;
    std::int64_t expected_age;
  };
  // Each row gives a stat and an age, then the stat after clamping and the age after clamping. Age
  // 12 becomes 16 and age 30 becomes 20, while 17 and 18 pass unchanged. Lifespan 100 comes down
  // to 58 and 10 goes up to 45, a negative combat power becomes 0, and calamity 3 is kept.
  const Case cases[] = {
      {Json{{"lifespan", 100}}, 12, "lifespan", 58, 16},
      {Json{{"lifespan", 10}}, 30, "lifespan", 45, 20},
      {Json{{"combat_power", -4}}, 18, "combat_power", 0, 18},
      {Json{{"calamity", 3}}, 17, "calamity", 3, 17},
  };
  for (const Case& c : cases) {
    StateFixture f;
    f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"},
                 {"age", c.given_age}, {"stats", c.given_stats}});
    std::int64_t bonus = json::get_int(TalentDefinitions::get_initial_stat_modifiers("danlinggen"), c.stat);
    // The bonus is added to the clamped number: a given lifespan of 100 ends at 58 plus the bonus,
    // not at 100 plus the bonus cut back. The sum itself is floored at 0.
    EXPECT_EQ(f.stat(c.stat), std::max<std::int64_t>(0, c.normalised + bonus)) << c.stat;
    EXPECT_EQ(f.record()["age"], c.expected_age);
  }
}

TEST(GameStateStart, HeavenChosenPoorRootStartsInTheDaoWithItsHiddenRoot) {
  StateFixture f;
  // Origin and poor root together give the hidden root. The invitation card is included to show
  // that a character already in the Dao is left with no pending "dao_invitation".
  f.start(Json{{"origin_id", "sect_heaven_chosen"},
               {"talent_id", "zalinggen"},
               {"talent_tag", "杂灵根"},
               {"age", 16},
               {"prelude_relic_ids", Json::array({"dao_invitation_card"})}});
  Json c = f.record();
  EXPECT_EQ(c["realm"], 1);
  EXPECT_EQ(c["dao_initiated"], true);
  EXPECT_TRUE(f.state.is_tianjiao_hidden_root());
  // Must hold before the element is read by index on the next line.
  ASSERT_TRUE(c["talent_root"].contains("single"));
  std::string element = c["talent_root"]["single"][0];
  const auto& elements = TalentDefinitions::ELEMENTS;
  EXPECT_NE(std::find(elements.begin(), elements.end(), element), elements.end());
  EXPECT_EQ(c["talent_root_display"], element + "灵根");
  EXPECT_TRUE(has_tag(c, "杂灵根")) << "the talent's name tag";
  EXPECT_EQ(c["tag_categories"]["杂灵根"], "ming");
  EXPECT_FALSE(c.contains("linggen_entry_pending"));
  EXPECT_FALSE(c.contains("dao_invitation"));
  EXPECT_EQ(c["cangzhuo_ledger"],
            (Json{{"expectation", 6}, {"streak", 0}, {"cangzhuo_total", 0}, {"used_this_realm", 0}}));
  // Lower bounds are used because the exact values are drawn. Cultivation is drawn from 40 to 70
  // and combat from 12 to 20, so each minimum is the low end plus 8 of opening bonus; lifespan has
  // its floor at 150 - 16 = 134 for age 16.
  EXPECT_GE(f.stat("cultivation"), 40 + 8);
  EXPECT_GE(f.stat("combat_power"), 12 + 8);
  EXPECT_GE(f.stat("calamity"), 1);
  EXPECT_GE(f.stat("lifespan"), 150 - 16);
}

// The same talent is started under two origins, so the origin alone decides whether the pending
// entry appears.
TEST(GameStateStart, HeavenChosenWithARevealableRootArmsTheEntryReveal) {
  StateFixture f;
  f.start(Json{{"origin_id", "sect_heaven_chosen"}, {"talent_id", "xulinggen"}, {"talent_tag", "墟灵根"}});
  EXPECT_EQ(f.record()["linggen_entry_pending"], (Json{{"slot", "entry"}, {"key", "static_xu"}}));
  StateFixture mortal;
  mortal.start(Json{{"origin_id", "hanmen"}, {"talent_id", "xulinggen"}, {"talent_tag", "墟灵根"}});
  EXPECT_FALSE(mortal.record().contains("linggen_entry_pending")) << "outside the Dao nothing is armed";
}

TEST(GameStateStart, PreludeRelicsAreAddedOncePricedAndNoneAppliesEachTime) {
  const Json base{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}};
  // Lays the extra members over a copy of the base record, so each variant differs from the plain
  // start only in what the case names.
  auto with = [&](const Json& extra) {
    Json r = base;
    for (const auto& [k, v] : extra.items()) r[k] = v;
    return r;
  };
  // The reference for the differences below. They hold only while starts without a seed argument
  // draw the same baselines, since otherwise the drawn stats would differ as well as the relic
  // bonuses.
  StateFixture plain;
  plain.start(base);

  StateFixture f;
  // "none" may repeat and counts each time, and " none " with blanks around it is read the same
  // way. Two empty slots therefore pay out twice, while just the sword becomes a possession.
  f.start(with(Json{{"prelude_relic_ids", Json::array({"none", "peachwood_sword", " none "})},
                    {"paid_possession_costs", Json{{"stale", 99}}}}));
  Json c = f.record();
  ASSERT_EQ(c["possessions"].size(), 1u);
  EXPECT_EQ(c["possessions"][0]["id"], "peachwood_sword");
  EXPECT_EQ(c["possessions"][0]["content_type"], "possessions");
  EXPECT_EQ(f.stat("cultivation"), plain.stat("cultivation") + 4);
  EXPECT_EQ(f.stat("lifespan"), plain.stat("lifespan") + 4);
  EXPECT_EQ(f.stat("fortune"), plain.stat("fortune") + 4 + 2) << "two empty slots and the sword's fortune";
  EXPECT_EQ(c["paid_possession_costs"], Json::object()) << "raw costs are dropped and a free relic has no entry";

  StateFixture twice;
  // A repeated id is one relic: one possession, one price of 30 and one fortune bonus of 10, not
  // 60 and 20.
  twice.start(with(Json{{"prelude_relic_ids", Json::array({"twin_fish_jade", "twin_fish_jade"})}}));
  EXPECT_EQ(twice.record()["possessions"].size(), 1u);
  EXPECT_EQ(twice.record()["paid_possession_costs"], (Json{{"twin_fish_jade", 30}}));
  EXPECT_EQ(twice.stat("fortune"), plain.stat("fortune") + 10);

  StateFixture single_only;
  // The single id is consulted only when the list member exists but is not a list. Leaving the
  // list out altogether means no relic, which the next two starts tell apart.
  single_only.start(with(Json{{"prelude_relic_id", "twin_fish_jade"}}));
  EXPECT_TRUE(single_only.record()["possessions"].empty()) << "without a list there is no relic";
  StateFixture single_fallback;
  single_fallback.start(with(Json{{"prelude_relic_ids", "broken"}, {"prelude_relic_id", "twin_fish_jade"}}));
  EXPECT_EQ(single_fallback.record()["possessions"].size(), 1u);
}

TEST(GameStateStart, OpeningOverflowRaisesTheLimitWithoutTheDefyingTag) {
  StateFixture f;
  f.start(Json{{"origin_id", "sect_heaven_chosen"},
               {"talent_id", "tianlinggen"},
               {"talent_tag", "天灵根"},
               {"age", 16},
               {"prelude_relic_ids", Json::array({"none", "none", "none"})}});
  // At age 16 the floor for lifespan is 134, exactly what is left up to 150. The three empty slots
  // add 2 each, so the opening ends 6 past the limit and the limit bonus takes up that 6.
  Json c = f.record();
  EXPECT_EQ(c["hard_limit_bonus"], 6) << "lifespan 134 + 6 against 150 - 16";
  // Passing the limit through opening bonuses must leave neither the tag nor the counters behind.
  EXPECT_FALSE(has_tag(c, "逆天而行"));
  EXPECT_FALSE(c.contains("dao_counters"));
}

TEST(GameStateStart, EachOriginGetsItsLedgersAndStartingPossession) {
  // The full list lets every row check absence as well as presence: a ledger handed to the wrong
  // origin fails just like a missing one.
  const std::vector<std::string> all_ledgers = {
      "herb_ledger",       "incense_ledger",  "talisman_ledger", "resolve_ledger", "black_market_ledger",
      "clan_ledger",       "royal_seal_ledger", "homeland_ledger", "cangzhuo_ledger"};
  struct Case {
    const char* origin;
    std::vector<std::string> ledgers;
    const char* possession;
  };
  const Case cases[] = {
      {"clan_branch", {"clan_ledger"}, ""},
      {"hanmen", {"resolve_ledger"}, ""},
      {"exile_people", {"black_market_ledger"}, "锈铁号牌"},
      {"rural", {"homeland_ledger"}, ""},
      {"medicine_child", {"herb_ledger"}, "焦黑药杵"},
      {"daoist_disciple", {"incense_ledger", "talisman_ledger"}, ""},
      {"royal_orphan", {"royal_seal_ledger"}, "残缺王印"},
      {"sect_heaven_chosen", {"cangzhuo_ledger"}, ""},
  };
  for (const Case& c : cases) {
    StateFixture f;
    // Every origin is given a resolve ledger holding 99. Only hanmen has a rule that writes this
    // ledger, so there the 99 must give way to a fresh 0.
    f.start(Json{{"origin_id", c.origin}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"},
                 {"resolve_ledger", Json{{"resolve", 99}}}});
    Json r = f.record();
    for (const std::string& key : all_ledgers) {
      bool wanted = std::find(c.ledgers.begin(), c.ledgers.end(), key) != c.ledgers.end();
      if (key == "resolve_ledger" && !wanted) continue;  // a given value is kept when no rule replaces it
      EXPECT_EQ(r.contains(key), wanted) << c.origin << " " << key;
    }
    // Wrapped in a string because comparing two char pointers would compare addresses and not
    // text.
    if (std::string(c.origin) == "hanmen") {
      EXPECT_EQ(r["resolve_ledger"]["resolve"], 0) << "replaced, not merged";
    }
    if (std::string(c.possession).empty()) {
      EXPECT_TRUE(r["possessions"].empty()) << c.origin;
    } else {
      // Checked with ASSERT so that the indexing below does not run on an empty list.
      ASSERT_EQ(r["possessions"].size(), 1u) << c.origin;
      EXPECT_EQ(r["possessions"][0]["name"], c.possession);
      EXPECT_EQ(r["possessions"][0]["content_type"], "origin_possession");
    }
  }
  StateFixture herb;
  // No talent is given here, so one is drawn; the herb ledger's opening value must not depend on
  // which.
  herb.start(Json{{"origin_id", "medicine_child"}});
  EXPECT_EQ(herb.record()["herb_ledger"]["green"], 1);
}

TEST(GameStateStart, MysticRootStartsWithItsLedgerAndTwoFateTags) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "xuanlinggen"}, {"talent_tag", "玄灵根"}});
  Json c = f.record();
  // The ledger is compared whole, so an extra or missing counter fails, and the list of used
  // entries must exist and be empty.
  EXPECT_EQ(c["mystic_ledger"], (Json{{"shengxi", 1}, {"ganying", 4}, {"huamo", 2}, {"huisheng", 2},
                                      {"ganying_used", Json::array()}}));
  for (const char* tag : {"九玄护身", "玄机充盈"}) {
    EXPECT_TRUE(has_tag(c, tag)) << tag;
    EXPECT_EQ(c["tag_categories"][tag], "ming");
  }
}

// One fixture is started twice, with a choice and a history entry recorded in between, so the
// second start has real leftovers to clear.
TEST(GameStateStart, GivenTagsAreDedupedAndRunFieldsReset) {
  StateFixture f;
  f.start(Json{{"tags", Json::array({"甲", "乙", "甲"})}, {"tag_categories", Json{{"乙", "suo"}}},
               {"history", Json::array({Json{{"content", "old"}}})}, {"dao_initiated", true}});
  f.state.record_run_choice("e1", "choice", 0);
  f.state.add_history_entry(Json{{"age", 16}, {"content", "x"}, {"chips", Json::array()}, {"hide_year", false}});
  Json c = f.record();
  // A tag given without a category falls back to "ming", while a category that was given is kept.
  EXPECT_EQ(c["tag_categories"]["甲"], "ming");
  EXPECT_EQ(c["tag_categories"]["乙"], "suo");
  EXPECT_EQ(std::count(c["tags"].begin(), c["tags"].end(), Json("甲")), 1);

  // Run fields in the raw record are not trusted: dao_initiated true and four failures come in,
  // yet the life begins with false and 0. The history, the event count and the choice log from the
  // earlier life must be gone too.
  f.start(Json{{"tags", Json::array({"甲", "乙", "甲"})}, {"dao_initiated", true}, {"breakthrough_failures", 4}});
  c = f.record();
  EXPECT_EQ(c["history"], Json::array());
  EXPECT_EQ(c["dao_initiated"], false);
  EXPECT_EQ(c["breakthrough_failures"], 0);
  EXPECT_EQ(f.state.get_event_count(), 0);
  EXPECT_EQ(f.state.get_run_choice_log(), Json::array());
}

}  // namespace
}  // namespace xianlu
