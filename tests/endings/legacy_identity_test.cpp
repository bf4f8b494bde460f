// Origin legacies, the mortal old age, identity endings and epilogues.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "core/hash.h"
#include "core/lookup.h"
#include "core/text.h"
#include "endings/ending_judge.h"
#include "endings/ending_judge_identity.h"
#include "endings/ending_judge_legacy.h"
#include "endings/ending_text_variants.h"
#include "endings/ending_true_to_life.h"
#include "endings/late_game_trigger_endings.h"
#include "event/story_reading.h"

namespace xianlu {
namespace {

using namespace EndingJudge;

// The defaults give a mortal of seventy with no combat power. The stats hold combat_power alone,
// so a test that needs an inner demon adds it afterwards.
Json person(std::string origin, Json tags, std::int64_t realm = 0, std::int64_t combat = 0, std::int64_t age = 70) {
  return Json{{"name", "陆小川"}, {"age", age},  {"realm", realm}, {"origin_id", std::move(origin)},
              {"tags", std::move(tags)}, {"stats", Json{{"combat_power", combat}}}};
}

// The judge asks the catalogues as the game registers them.
struct Catalogues {
  // The two hooks are set through free functions and outlive a single call, so a test that needs
  // them keeps one of these objects alive until its last build_ending.
  Catalogues() {
    set_legacy_selector(origin_legacy_ending);
    // The hook is called with the type first while build_trigger_ending takes the character first;
    // the lambda swaps the two.
    set_trigger_ending_builder(
        [](std::string_view type, const Json& c) { return LateGameDefinitions::build_trigger_ending(c, type); });
  }
  ~Catalogues() {
    // Both hooks go back to null, not to what was set before. A second guard inside the first
    // would therefore leave the rest of the outer scope without catalogues.
    set_legacy_selector(nullptr);
    set_trigger_ending_builder(nullptr);
  }
};

// Calls the selector directly with a scope, so it needs no registered hooks. Many rows differ from
// a neighbour in one tag, stat or scope, which shows what turned the choice.
TEST(OriginLegacy, SelectorsPickByScopeInTestOrder) {
  struct Case {
    const char* what;
    Json character;
    const char* scope;
    const char* type;  // "" = no legacy
  };
  Json medic = person("medicine_child", Json::array({"救人一命", "药香"}));
  // The tag itself stands for the first save and the counter holds the repeats: 1 here makes two
  // saves. The copy below sets the counter to 0, which leaves one save and no legacy.
  medic["dao_counters"] = Json{{"tag.repeat:救人一命", 1}};
  Json medic_zero = medic;
  medic_zero["dao_counters"]["tag.repeat:救人一命"] = 0;
  Json clan_line = person("clan_branch", Json::array(), 2);
  // This life has no tags, so the chain record alone has to earn it the restorer legacy.
  clan_line["chain_flags"] = Json::array({Json{{"chain_id", "clan_line"}}});
  Json clan_cut = clan_line;
  // The copy keeps the chain record and gains the cutting tag, so both conditions hold at once and
  // the row proves which one is tested first.
  clan_cut["tags"] = Json::array({"族祚已斩"});
  // The hanmen rows trace the order: with combat 20, 收徒 gives the martial master; without it the
  // same 20 gives the hero; 识文断字 takes the hero away, and 拳脚根底 beside it brings him back. For the
  // exile, demon 30 gives the blood debt, while 29 falls through to combat 15 and the hero.
  const Case cases[] = {
      {"teaching comes before the hero", person("hanmen", Json::array({"收徒"}), 0, 20), "mortal",
       "hanmen_martial_master"},
      {"late teaching founds a school", person("hanmen", Json::array({"收徒"}), 3, 20), "late", "hanmen_school_founder"},
      {"a strong mortal walks the rivers and lakes", person("hanmen", Json::array(), 0, 20), "mortal",
       "hanmen_jianghu_hero"},
      {"a strong scribe is no hero of them", person("hanmen", Json::array({"识文断字"}), 0, 20), "mortal", ""},
      {"a lettered fighter still is", person("hanmen", Json::array({"识文断字", "拳脚根底"}), 0, 20), "mortal",
       "hanmen_jianghu_hero"},
      {"lamp only", person("hanmen", Json::array({"崖边吐纳"})), "mortal", "hanmen_lamp_faded"},
      {"lamp and mud", person("hanmen", Json::array({"崖边吐纳", "泥中拔步"})), "mortal", "hanmen_mortal_legacy"},
      {"exile demon at 30", [] { Json c = person("exile_people", Json::array()); c["stats"]["inner_demon"] = 30; return c; }(),
       "mortal", "exile_people_blood_debt"},
      {"exile demon 29, combat 15",
       [] { Json c = person("exile_people", Json::array(), 0, 15); c["stats"]["inner_demon"] = 29; return c; }(), "mortal",
       "exile_people_wasteland_hero"},
      {"a demon lord's fists make no knight of the wastes", person("exile_people", Json::array({"魔道中人"}), 2, 30),
       "foundation", ""},
      {"exile foundation ignores the demon",
       [] { Json c = person("exile_people", Json::array(), 2); c["stats"]["inner_demon"] = 90; return c; }(), "foundation",
       ""},
      {"two saves and the herb scent", medic, "mortal", "medicine_child_apothecary"},
      {"one save only", medic_zero, "mortal", ""},
      {"two scriptures as a mortal", person("daoist_disciple", Json::array({"旧经异文", "旧经照夜"})), "mortal",
       "daoist_wandering_talisman"},
      {"two scriptures at foundation", person("daoist_disciple", Json::array({"旧经异文", "旧经照夜"}), 2), "foundation", ""},
      {"hidden heir late", person("royal_orphan", Json::array({"王血觉醒", "护旧民不复国"}), 3), "late", ""},
      {"hidden heir mortal", person("royal_orphan", Json::array({"王血觉醒", "护旧民不复国"})), "mortal",
       "royal_orphan_hidden_life"},
      {"clan line record", clan_line, "foundation", "clan_branch_restorer"},
      {"clan line cut first", clan_cut, "foundation", "clan_branch_line_carrier"},
      {"sect prodigy as a mortal", person("sect_heaven_chosen", Json::array({"同辈共席"})), "mortal", ""},
      {"sect prodigy at foundation", person("sect_heaven_chosen", Json::array({"同辈共席"}), 2), "foundation",
       "sect_heaven_peer_legend"},
      {"golden core asks the clan only", person("hanmen", Json::array({"收徒"}), 3), "golden_core", ""},
  };
  for (const Case& c : cases) {
    const Json r = origin_legacy_ending(c.character, c.scope);
    // An empty result reads as an empty type, so the same comparison also covers the rows that
    // expect no legacy.
    EXPECT_EQ(json::get_string(r, "type"), c.type) << c.what;
    EXPECT_FALSE(text::contains(json::get_string(r, "text"), "锈")) << c.what << ": jade does not rust";
    // Tests the first character, so rows with "" skip the block. They must: r is const, and
    // indexing a const Json with a key it lacks is undefined.
    if (*c.type) {
      EXPECT_EQ(r["age"], c.character["age"]) << c.what;
      EXPECT_FALSE(json::get_string(r, "realm").empty()) << c.what;
      EXPECT_FALSE(json::get_string(r, "title").empty()) << c.what;
    }
  }
}

// A legacy takes the place of a quiet death (old age, a seated passing), so
// its words tell no death by violence or mishap: 丹毒反噬 once had the healer
// fall in the old furnace's poison fire after a farewell of years. Every
// legacy the selectors give for one tag, a high demon or a strong arm is read.
TEST(OriginLegacy, NoLegacyTellsADeathByViolence) {
  // Each tag gets a life of its own below. Put together in one life, the tags tested earlier would
  // hide the legacies of the later ones.
  const std::vector<std::string_view> tags = {
      "斩断尘缘", "名利缠身", "薪火相传", "收徒",     "残灯传薪", "武馆之主", "旧债已清", "心如寒灰", "崖边吐纳",
      "泥中拔步", "山灵旧契", "灵脉守护", "故土灵脉", "斩断乡土", "悬壶留名", "城疫三夜", "药毒尽清", "化毒高手",
      "以人为药", "雷前清方", "香火传灯", "香火护民", "道观",     "清名成执", "族中扬名", "族谱留名", "族祚已斩",
      "仙族鼎盛", "斩断家因", "偿还家因", "荒边立寨", "沙路界碑", "血债成规", "王血觉醒", "同辈共席"};
  std::set<std::string> read;
  for (const char* origin : {"hanmen", "rural", "medicine_child", "daoist_disciple", "clan_branch", "exile_people",
                             "royal_orphan", "sect_heaven_chosen"}) {
    // Each scope is paired with a realm to ask it at, so a legacy that also looks at the realm can
    // be reached.
    for (const auto& [scope, realm] : std::vector<std::pair<const char*, std::int64_t>>{
             {"mortal", 0}, {"foundation", 2}, {"golden_core", 3}, {"late", 3}}) {
      std::vector<Json> lives;
      for (std::string_view t : tags) lives.push_back(person(origin, Json::array({std::string(t)}), realm, 0));
      // A life with no tags at all reaches the legacies that stats alone open: combat 20 and, on
      // the next line, a demon of 30. The tagged lives keep combat 0, so strength does not decide
      // theirs.
      lives.push_back(person(origin, Json::array(), realm, 20));
      lives.back()["stats"]["inner_demon"] = 30;
      for (const Json& life : lives) {
        const Json r = origin_legacy_ending(life, scope);
        // Most origins have no use for another origin's tag, so empty results are expected here.
        // The two checks after the loops make sure that not everything was skipped.
        if (r.empty()) continue;
        const std::string text = json::get_string(r, "text");
        // Collects the types rather than the texts, so one legacy met through several tags counts
        // once.
        read.insert(json::get_string(r, "type"));
        for (std::string_view w : STORY_VIOLENT_DEATH_WORDS)
          EXPECT_FALSE(text::contains(text, w)) << origin << " " << scope << ": " << text;
      }
    }
  }
  // Names the legacy this test was written for, so the sweep cannot pass by no longer reaching it.
  EXPECT_TRUE(read.count("medicine_child_poison_backlash"));
  EXPECT_GE(read.size(), 25u) << "too few legacies were read";
}

// The hidden heir's farewell names the seal under the pillow only in a life
// that still holds it.
TEST(OriginLegacy, TheHiddenHeirsSealIsToldOnlyWhileItIsHeld) {
  for (const bool given_up : {false, true}) {
    Json tags = Json::array({"王血觉醒"});
    // The one difference between the two lives. The ASSERT below holds the legacy type the same
    // for both, so what changes is wording and not the choice of ending.
    if (given_up) tags.push_back("王印离身");
    const Json r = origin_legacy_ending(person("royal_orphan", tags), "mortal");
    ASSERT_EQ(json::get_string(r, "type"), "royal_orphan_hidden_life") << given_up;
    const std::string text = json::get_string(r, "text");
    EXPECT_EQ(text::contains(text, "枕下那方印"), !given_up) << text;
    // The opening must be the same in both lives: only the clause about the seal may come and go.
    EXPECT_TRUE(text.starts_with("陆小川把旧姓藏了一辈子")) << text;
  }
}

TEST(OriginLegacy, TheHalfBookStandsOnlyInALifeThatKeptIt) {
  struct Case {
    const char* what;
    Json character;
    bool book_told;
  };
  // For hanmen the book needs 残诀夜读; without that tag the clause goes, whether the book was never
  // found or was lost. The clan_branch row has no tags either and keeps it, so the rule is bound
  // to the origin.
  const Case cases[] = {
      {"read by the stove", person("hanmen", Json::array({"残诀夜读"})), true},
      {"never found", person("hanmen", Json::array()), false},
      {"found and pawned", person("hanmen", Json::array({"崖边吐纳", "半本书已失"})), false},
      {"another origin's scroll is its own", person("clan_branch", Json::array()), true},
  };
  // One sentence holds both the clause about the scroll and the one about the failed breakthrough,
  // so the edit has to cut inside a sentence and leave the rest standing.
  const std::string text = "张三守着那盏油灯熬到七十岁，残卷翻得起了毛边，气海却始终填不满筑基那一步。";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json told = true_to_the_life(c.character, Json{{"type", "qi_lifespan_end"}, {"text", text}});
    EXPECT_EQ(text::contains(json::get_string(told, "text"), "残卷"), c.book_told) << told.dump();
    // Guards against a cure that drops the whole text: the cause of the failed breakthrough must
    // survive in the lives that lose the scroll as well.
    EXPECT_TRUE(text::contains(json::get_string(told, "text"), "气海却始终填不满筑基那一步"));
  }
}

TEST(OriginLegacy, TheRoyalSealStandsOnlyInALifeThatStillHoldsIt) {
  Json kept = person("royal_orphan", Json::array());
  // The seal is looked up by its possession name. The second life has the same origin and no
  // possessions, so this entry is the one thing that parts them.
  kept["possessions"] = Json::array({Json{{"name", ROYAL_SEAL_POSSESSION}}});
  const Json sunk = person("royal_orphan", Json::array());
  // Gathers views of the wordings from the base tables, both variant pools and the single texts. A
  // wording added to one of these is tested without a change here.
  std::vector<std::string_view> texts;
  for (const BaseTexts& table : base_text_tables()) texts.insert(texts.end(), table.texts.begin(), table.texts.end());
  for (const auto* pools : {&EndingTextVariants::EXTRA_TEXTS(), &EndingTextVariants::AXIS_TEXTS()})
    for (const EndingTextVariants::VersionPool& pool : *pools)
      for (const EndingTextVariants::OriginTexts& version : pool.versions)
        texts.insert(texts.end(), version.begin(), version.end());
  for (const SingleText& single : single_texts()) texts.push_back(single.text);
  int told = 0;
  for (std::string_view text : texts) {
    // Only wordings that name the seal matter; the counter records how many did.
    if (!text::contains(text, ROYAL_SEAL_WORD)) continue;
    ++told;
    const Json ending = Json{{"type", "qi_lifespan_end"}, {"text", std::string(text)}};
    // For the holder the text must come back unchanged to the byte. For the other life it is
    // enough that the word is gone, since the replacement wording is free.
    EXPECT_EQ(json::get_string(true_to_the_life(kept, ending), "text"), text);
    EXPECT_FALSE(text::contains(json::get_string(true_to_the_life(sunk, ending), "text"), ROYAL_SEAL_WORD)) << text;
  }
  // If the word and the texts drifted apart, the loop would skip everything and pass; this count
  // makes that fail.
  EXPECT_GT(told, 20);
}

TEST(OriginLegacy, TheClanMournsOnlyALifeThatIsStillItsOwn) {
  struct Case {
    const char* what;
    Json character;
    bool clan_told;
  };
  // Either tag, 出族自立 or 斩断家因, is enough to end the clan's part. The last row carries 出族自立 under
  // another origin and keeps its words, so the tag alone does not trigger the change.
  const Case cases[] = {
      {"of the clan to the end", person("clan_branch", Json::array()), true},
      {"carried its tablets out", person("clan_branch", Json::array({"出族自立"})), false},
      {"cut from the register", person("clan_branch", Json::array({"斩断家因"})), false},
      {"another origin's own words", person("hanmen", Json::array({"出族自立"})), true},
  };
  // The clan is named in two places, the dwelling at the start and the hall at the end, with a
  // neutral sentence between them. Both mentions must go together and the middle must stay.
  const std::string text = "李四在家族分给的洞府里坐化，享年一百九十岁。道基筑得扎实，金丹却终究未能凝成。"
                           "族人将名字添进族谱，祠堂里多了一块不大的牌位。";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string told =
        json::get_string(true_to_the_life(c.character, Json{{"type", "foundation_lifespan_end"}, {"text", text}}), "text");
    EXPECT_EQ(text::contains(told, "祠堂"), c.clan_told) << told;
    EXPECT_EQ(text::contains(told, "家族分给的洞府"), c.clan_told) << told;
    EXPECT_TRUE(text::contains(told, "金丹却终究未能凝成")) << told;
  }
}

TEST(OriginLegacy, TheMartialHerosBladeIsAMortalsOnly) {
  struct Case {
    const char* what;
    std::int64_t realm;
    bool blade_told;
  };
  // The line falls between realm 0 and realm 1: a qi cultivator already loses the blade, just as a
  // golden core does.
  const Case cases[] = {{"a mortal", 0, true}, {"a golden core", 3, false}, {"a qi cultivator", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json character = person("hanmen", Json::array(), c.realm, 20);
    // Asked for by type, the hero's ending comes with the blade at realm 0, 1 and 3 alike. The
    // ASSERT confirms this, so a missing blade later is the work of true_to_the_life.
    const Json hero = LateGameDefinitions::build_trigger_ending(character, JIANGHU_HERO_TYPE);
    ASSERT_TRUE(text::contains(json::get_string(hero, "text"), "把刀挂在墙上"));
    const std::string told = json::get_string(true_to_the_life(character, hero), "text");
    EXPECT_EQ(text::contains(told, "把刀挂在墙上"), c.blade_told) << told;
    EXPECT_EQ(text::contains(told, "行走江湖数十年"), c.blade_told) << told;
    // The closing clause is shared by both tellings, so it shows that the ending is still the
    // hero's.
    EXPECT_TRUE(text::contains(told, "的故事却还在传")) << told;
    // Nor is a cultivator given a sword no card gave it.
    if (!c.blade_told) {
      EXPECT_FALSE(text::contains(told, "剑")) << told;
    }
  }
}

// The martial master's hall is told of one who opened it; teaching alone is told as teaching.
TEST(OriginLegacy, TheMartialMastersHallIsOneTheLifeOpened) {
  struct Case {
    const char* what;
    const char* tag;
    bool hall_told;
  };
  // All three tags speak of teaching, but only 武馆之主 says that a hall was opened.
  const Case cases[] = {{"the hall opened", "武馆之主", true},
                        {"a disciple taken", "收徒", false},
                        {"the lamp's book handed on", "残灯传薪", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json character = person("hanmen", Json::array({c.tag}), 0, 20);
    const Json master = LateGameDefinitions::build_trigger_ending(character, MARTIAL_MASTER_TYPE);
    // The hall has to be in the built text first; otherwise its absence from the edited one would
    // prove nothing.
    ASSERT_TRUE(text::contains(json::get_string(master, "text"), "武馆"));
    const std::string told = json::get_string(true_to_the_life(character, master), "text");
    EXPECT_EQ(text::contains(told, "武馆"), c.hall_told) << told;
    EXPECT_TRUE(text::contains(told, "第一记拳")) << told;
  }
}

// A sect's mourning is for its own: a demon lord still on its roll is seen off by demons.
TEST(OriginLegacy, TheSectMournsNoDemonLord) {
  struct Case {
    const char* what;
    Json tags;
    bool sect_mourns;
  };
  // Both lives have the same origin and realm 4, so the demon tag alone decides whether the sect
  // mourns.
  const Case cases[] = {{"a sect's elder", Json::array(), true},
                        {"a demon lord on the sect's roll", Json::array({"魔道中人"}), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs through the table of wordings itself, putting each one after a fixed opening. A pair
    // added to the table is covered here, and the opening must survive the swap.
    for (const auto& [with, without] : DEMON_IN_SECT) {
      const std::string text = "陆小川的元婴于黎明离体，享年四百岁。" + std::string(with);
      const Json character = person("sect_heaven_chosen", c.tags, 4);
      const std::string told =
          json::get_string(true_to_the_life(character, Json{{"type", "nascent_lifespan_end"}, {"text", text}}), "text");
      EXPECT_EQ(text::contains(told, with), c.sect_mourns) << told;
      EXPECT_TRUE(text::contains(told, "享年四百岁")) << told;
    }
  }
}

// The camp's hero who went into a sect and rose in it is not told as one who
// only ever walked the waste.
TEST(OriginLegacy, TheWastelandsHeroOnASectsRollIsToldAsOneWhoWentIntoIt) {
  struct Case {
    const char* what;
    Json character;
    bool sect_told;
  };
  // There are two separate signs of having joined a sect, a sect name on the record or the rank
  // tag 内门弟子, and each row that tells of a sect carries only one of them.
  const Case cases[] = {
      {"a camp man to the end", person("exile_people", Json::array(), 2, 30, 180), false},
      {"an elder of a sect, by its name", [] {
         Json c = person("exile_people", Json::array(), 3, 30, 392);
         c["sect_name_display"] = "白石观";
         return c;
       }(), true},
      {"an inner disciple, by the rank", person("exile_people", Json::array({"内门弟子"}), 2, 30, 180), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json hero = LateGameDefinitions::build_trigger_ending(c.character, WASTELAND_HERO_TYPE);
    // The built text is that of the lone wanderer in all three rows, so the change checked below
    // comes from the second step.
    ASSERT_TRUE(text::contains(json::get_string(hero, "text"), "以一副硬骨头走遍荒原"));
    const std::string told = json::get_string(true_to_the_life(c.character, hero), "text");
    EXPECT_EQ(text::contains(told, "以一副硬骨头走遍荒原"), !c.sect_told) << told;
    EXPECT_EQ(text::contains(told, "进了山门"), c.sect_told) << told;
    // The robbers making way is part of both tellings and must outlast the change.
    EXPECT_TRUE(text::contains(told, "马匪见了陆小川要让路")) << told;
  }
}

// An abbey child that went on to a sect dies as one of the sect while it is
// on the sect's roll; one that walked out of the demon sect keeps the sect's
// name but dies on the road, with neither the abbey's lamp nor the sect's
// brethren at its deathbed.
TEST(OriginLegacy, AnAbbeyChildThatWentToASectDiesAsOneOfTheSectWhileOnItsRoll) {
  Catalogues on;
  // Both lives made here carry the sect's name, so the name cannot tell them apart; what differs
  // is whether the roll tags are still there.
  const auto went = [](Json tags) {
    Json c = person("daoist_disciple", std::move(tags), 2, 0, 142);
    c["sect_name_display"] = "血煞门";
    return c;
  };
  // The two flags are not opposites: the one who walked out has neither deathbed, which is why
  // each is stored and checked by itself.
  const struct {
    const char* what;
    Json character;
    bool abbey, sect;  // whose deathbed the words may tell
  } cases[] = {
      {"stayed in the abbey", person("daoist_disciple", Json::array(), 2, 0, 142), true, false},
      {"an outer disciple", person("daoist_disciple", Json::array({"外门弟子"}), 2, 0, 142), false, true},
      {"on the demon sect's roll", went(Json::array({"宗门在册", "魔门弟子"})), false, true},
      {"walked out of the demon sect", went(Json::array()), false, false},
  };
  for (const auto& c : cases) {
    for (const char* type : {"qi_lifespan_end", "foundation_lifespan_end", "golden_core_lifespan_end",
                             "breakthrough_death", "heng_death"}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << type);
      // Each build may take another of the type's wordings.
      for (int i = 0; i < 6; ++i) {
        // The character goes into both steps: build_ending picks the wording, and true_to_the_life
        // then fits it to the same life.
        const std::string told =
            json::get_string(true_to_the_life(c.character, build_ending(type, c.character)), "text");
        // A life that stayed must have the abbey named, by either of two words. For the others the
        // whole list of abbey words is forbidden.
        if (c.abbey) {
          EXPECT_TRUE(text::contains(told, "观") || text::contains(told, "长明灯")) << told;
        } else {
          for (std::string_view w : ABBEY_DEATHBED_WORDS) EXPECT_FALSE(text::contains(told, w)) << told;
        }
        const bool sect_told = text::contains(told, "同门") || text::contains(told, "演武场") || text::contains(told, "宗门");
        // The check runs one way only. A life on the sect's roll may get a wording that names no
        // sect, so the absence of these words is no failure there.
        if (!c.sect) {
          EXPECT_FALSE(sect_told) << told;
        }
      }
    }
  }
}

// A golden core who took the small sect's master's seal dies its master, not one of its elders.
TEST(OriginLegacy, ASectsMasterDiesItsMasterNotItsElder) {
  Catalogues on;
  struct Case {
    const char* what;
    Json tags;
    bool master;
  };
  // The master still carries the disciple's rank, so 小宗之主 has to win over 内门弟子 when both are
  // present.
  const Case cases[] = {{"an elder of the sect", Json::array({"内门弟子"}), false},
                        {"the small sect's master", Json::array({"内门弟子", "小宗之主"}), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json character = person("sect_heaven_chosen", c.tags, 3, 0, 380);
    const std::string told =
        json::get_string(true_to_the_life(character, build_ending("golden_core_lifespan_end", character)), "text");
    // The two phrases are checked as a pair with opposite expectations, so a text that told both,
    // or neither, would fail.
    EXPECT_EQ(text::contains(told, "以金丹长老之身坐化"), !c.master) << told;
    EXPECT_EQ(text::contains(told, "以金丹宗主之身坐化"), c.master) << told;
  }
}

TEST(OriginLegacy, AnAbbeyChildGoneLooseDiesOnTheRoad) {
  Catalogues on;
  const Json loose = person("daoist_disciple", Json::array({"散修"}), 2, 0, 142);
  // The heir differs by 观主衣钵 alone. It has to outweigh 散修, which by itself takes the abbey out of
  // the deathbed.
  const Json heir = person("daoist_disciple", Json::array({"散修", "观主衣钵"}), 2, 0, 142);
  for (const char* type :
       {"qi_lifespan_end", "foundation_lifespan_end", "golden_core_lifespan_end", "breakthrough_death"}) {
    SCOPED_TRACE(type);
    // Each build may take another of the type's wordings.
    for (int i = 0; i < 12; ++i) {
      // A ban must hold for whichever wording comes up, so the ending is built a dozen times. The
      // heir's check below is met by every wording that names the abbey, and one build is taken
      // for it.
      const std::string wandered = json::get_string(true_to_the_life(loose, build_ending(type, loose)), "text");
      for (std::string_view w : ABBEY_DEATHBED_WORDS) EXPECT_FALSE(text::contains(wandered, w)) << wandered;
    }
    const std::string kept = json::get_string(true_to_the_life(heir, build_ending(type, heir)), "text");
    EXPECT_TRUE(text::contains(kept, "观") || text::contains(kept, "长明灯")) << kept;
  }
}

// Every abbey child keeps the abbey's tag, so the keeper's ending may come to
// one that left the abbey for a sect or the road: it kept the abbey at heart.
TEST(OriginLegacy, TheAbbeysKeeperWhoLeftItKeptItAtHeart) {
  Catalogues on;
  struct Case {
    const char* what;
    Json tags;
    bool stayed;
  };
  // Leaving by the road and leaving for a sect lead to the same telling. Taking over 观主衣钵 undoes
  // the first, as it does in the deathbed test above.
  const Case cases[] = {{"one that never left", Json::array(), true},
                        {"one gone loose that took the abbey over", Json::array({"散修", "观主衣钵"}), true},
                        {"one gone loose", Json::array({"散修"}), false},
                        {"one that went to a sect", Json::array({"外门弟子"}), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json character = person("daoist_disciple", c.tags, 3, 0, 375);
    const Json keeper = LateGameDefinitions::build_trigger_ending(character, TEMPLE_KEEPER_TYPE);
    // Confirms that the keeper's ending was built before its words are read. The same ending is
    // given to those who left; only the telling differs.
    ASSERT_EQ(json::get_string(keeper, "title"), "守观一生");
    const std::string told = json::get_string(true_to_the_life(character, keeper), "text");
    EXPECT_EQ(text::contains(told, "在旧观里过完了一生"), c.stayed) << told;
    EXPECT_EQ(text::contains(told, "那座旧观却在心里守了一生"), !c.stayed) << told;
    // The last words about the lamp belong to both tellings, so the swap must stop short of them.
    EXPECT_TRUE(text::contains(told, "别让那盏灯灭了")) << told;
  }
}

// The lowest tier reads as a content life only after the years ran out on a
// life off the demon's path: a demon lord's passing, the demon burnt to ash,
// a madness, a failed breakthrough or tribulation are not content.
TEST(OriginLegacy, OnlyACalmDeathOfOldAgeOffTheDemonsPathEndsContent) {
  struct Case {
    const char* what;
    Json ending;
    Json tags;
    bool calm;
  };
  const Json demon = Json::array({"魔道中人"});
  // The type daoti_void_passing does not say how the life ended, so base_type has to:
  // nascent_lifespan_end makes it a calm one. The demon tag then overrides this, as the two void
  // body rows show, and it does the same for spirit_lifespan_end.
  const Case cases[] = {
      {"a mortal's old age", Json{{"type", "mortal_old_age"}}, Json::array(), true},
      {"a core's years run out", Json{{"type", "golden_core_lifespan_end"}}, Json::array(), true},
      {"the void body returned, off the demon's path",
       Json{{"type", "daoti_void_passing"}, {"base_type", "nascent_lifespan_end"}}, Json::array(), true},
      {"the void body returned by a demon lord",
       Json{{"type", "daoti_void_passing"}, {"base_type", "nascent_lifespan_end"}}, demon, false},
      {"the demon burnt to ash at the wall", Json{{"type", "spirit_lifespan_end"}}, demon, false},
      {"a madness", Json{{"type", "demon_death"}}, Json::array(), false},
      {"a failed breakthrough", Json{{"type", "breakthrough_death"}}, Json::array(), false},
      {"a failed tribulation", Json{{"type", "tribulation_failed"}}, Json::array(), false},
  };
  // Origin, realm 4 and age 557 are the same for all rows, even the mortal's, so only the ending
  // and the tags can decide the answer.
  for (const Case& c : cases)
    EXPECT_EQ(ended_calmly(c.ending, person("royal_orphan", c.tags, 4, 0, 557)), c.calm) << c.what;
}

TEST(OriginLegacy, DaoistDebtsAddTheirSentence) {
  // The two scriptures earn the legacy, as in the table above, and 妖物记恨 adds the debt. The
  // sentence must come last, on a line of its own.
  const Json r = origin_legacy_ending(person("daoist_disciple", Json::array({"旧经异文", "旧经照夜", "妖物记恨"})), "mortal");
  EXPECT_TRUE(text::ends_with(json::get_string(r, "text"), std::string("\n") + DAOIST_DEBT_SENTENCE));
}

TEST(OriginLegacy, TheJudgeEndsAMortalInItsLegacyOrOldAge) {
  Catalogues on;
  // The judge is asked for old age and answers with the legacy: the type in the result is not the
  // one passed in, so a caller must read it back.
  const Json master = build_ending("mortal_old_age", person("hanmen", Json::array({"收徒"}), 0, 20));
  EXPECT_EQ(master["type"], "hanmen_martial_master");
  EXPECT_EQ(master["mortal_scope"], true);
  // In the selector table a teaching hanmen life gets nothing under golden_core and the school
  // founder under late. Here the judge, asked for a golden core's death, ends in the founder.
  const Json late = build_ending("golden_core_lifespan_end", person("hanmen", Json::array({"收徒"}), 3, 20));
  EXPECT_EQ(late["type"], "hanmen_school_founder");

  // A creature's combat does not make a martial sage; an item's does.
  Json sage = person("tomb_guardian", Json::array({"凡武有成"}), 0, 10);
  // The life's own combat of 10 falls short, and the creature's 8 does not help. Below, the same
  // entry turned into a talisman lifts it over the line, so the kind of possession is what counts.
  sage["possessions"] = Json::array({Json{{"content_type", "creatures"}, {"base_combat", 8}}});
  EXPECT_EQ(build_ending("mortal_old_age", sage)["type"], "mortal_old_age");
  sage["possessions"][0]["content_type"] = "talismans";
  EXPECT_EQ(build_ending("mortal_old_age", sage)["type"], "mortal_martial_sage");

  const std::string closing = std::string(single_text("old_age_closing_base"));
  // Five tags end without the closing line, and the sixth, added below, brings it as the last line
  // of the text. The bound therefore lies between five and six tags.
  Json five = person("tomb_guardian", Json::array({"甲", "乙", "丙", "丁", "戊"}));
  EXPECT_FALSE(text::contains(json::get_string(build_ending("mortal_old_age", five), "text"), closing));
  five["tags"].push_back("己");
  EXPECT_TRUE(text::ends_with(json::get_string(build_ending("mortal_old_age", five), "text"), "\n" + closing));
}

// Unlike person, this sets a talent and leaves out origin and stats, so the identity endings are
// decided by talent, tags, realm and what a test adds.
Json dying(std::string talent, Json tags, std::int64_t realm, std::int64_t age = 87) {
  return Json{{"name", "沈玄"}, {"age", age}, {"realm", realm}, {"talent_id", std::move(talent)}, {"tags", std::move(tags)}};
}

// Title, text and quality are the same whatever the type, so a test can see at once which fields a
// replacement took over, kept or dropped.
Json ending_of(std::string type) {
  return Json{{"type", std::move(type)}, {"title", "破境身陨"}, {"text", "旧文。"}, {"age", 87}, {"realm", "筑基"},
              {"quality", "上品"}};
}

TEST(IdentityEnding, HeavenEnviesAHeavenlyRootAndKeepsTheBaseRealm) {
  const Json r = apply_identity_ending(dying("tianlinggen", Json::array(), 2), ending_of("breakthrough_death"));
  EXPECT_EQ(r["type"], "heaven_envied_fall");
  EXPECT_EQ(r["base_type"], "breakthrough_death");
  // The realm comes over from the ending that was replaced, while quality, which that ending also
  // had, is gone on the next line.
  EXPECT_EQ(r["realm"], "筑基");
  EXPECT_FALSE(r.contains("quality"));
  EXPECT_TRUE(text::contains(json::get_string(r, "text"), "八十七岁")) << "the age in Chinese numerals";
  EXPECT_EQ(append_identity_epilogue(dying("tianlinggen", Json::array(), 2), r), r) << "no epilogue on an identity ending";

  Json nameless = dying("tianlinggen", Json::array(), 2);
  // With no name on the record the text opens with 此人 instead of a gap or a raw placeholder.
  nameless.erase("name");
  EXPECT_TRUE(text::starts_with(json::get_string(apply_identity_ending(nameless, ending_of("breakthrough_death")), "text"),
                                "此人"));
  Json odd = dying("tianlinggen", Json::array(), 2);
  // The typed name contains the text of a placeholder. It must come out literally, so the filling
  // may not scan again what it has just put in.
  odd["name"] = "{age}%s";
  EXPECT_TRUE(text::starts_with(json::get_string(apply_identity_ending(odd, ending_of("breakthrough_death")), "text"),
                                "{age}%s身负"))
      << "a typed name is never read as a placeholder";
}

TEST(IdentityEnding, RateGateWeightedPickAndSeed) {
  // The turbid root's single candidate takes effect only under its 30% gate.
  const Json c = dying("zhuolinggen", Json::array(), 1);
  const Json e = ending_of("breakthrough_death");
  // The parts are a fixed prefix, the type of death, the age, the sum of the profile counters and
  // the tags. This life has no counters and no tags, hence the 0 and nothing after the last bar.
  const std::string seed = identity_seed_text(c, e);
  EXPECT_EQ(seed, "identity_ending_v1|breakthrough_death|87|0|");
  // The gate hashes the seed with its own suffix, apart from the bare seed, and passes for
  // remainders 0 to 29. The expected result is worked out with the same hash, so the test holds
  // whichever way this life falls.
  const bool gate = stable_hash(seed + "|gate") % 100 < 30;
  EXPECT_EQ(apply_identity_ending(c, e)["type"], gate ? "fangu_defiant_burnout" : "breakthrough_death");

  Json sorted = dying("", Json::array({"剑心初悟", "凡骨生光"}), 1);
  sorted["profile_counters"] = Json{{"a", 5}, {"b", 7}};
  // The counters 5 and 7 add up to 12, and the tags come out sorted although they were given the
  // other way round. The order in which a life gained its tags therefore does not change its fate.
  EXPECT_EQ(identity_seed_text(sorted, e), "identity_ending_v1|breakthrough_death|87|12|凡骨生光,剑心初悟");

  // The weights add up to 25: a remainder of 0 to 14 falls on the first record and 15 to 24 on the
  // second. For example, 14 still gives a, and 15 gives b.
  const Json pair = Json::array({Json{{"type", "a"}, {"weight", 15}}, Json{{"type", "b"}, {"weight", 10}}});
  for (int i = 0; i < 40; ++i) {
    const std::string s = "seed" + std::to_string(i);
    EXPECT_EQ(weighted_identity_pick(pair, s)["type"], stable_hash(s) % 25 < 15 ? "a" : "b") << s;
  }
}

TEST(IdentityEnding, LimitsAndGroups) {
  // The lamp reader at realm 2 is past entry 9.
  EXPECT_TRUE(_collect_identity_candidates(dying("", Json::array({"残诀夜读"}), 2), "qi_lifespan_end").empty());
  // One realm lower the same tag gives exactly one candidate, so the realm limit alone closed it
  // above.
  EXPECT_EQ(_collect_identity_candidates(dying("", Json::array({"残诀夜读"}), 1), "qi_lifespan_end").size(), 1u);
  // Destiny needs tag, epic talent, a purple treasure and realm 3 together.
  Json destined = dying("jianlinggen", Json::array({"山门支柱"}), 3);
  // Tag, talent and realm are in place here and only the treasure is missing, so this shows that
  // it is required.
  EXPECT_TRUE(_collect_identity_candidates(destined, "breakthrough_death").empty());
  destined["possessions"] = Json::array({Json{{"rarity", "purple"}}});
  EXPECT_EQ(_collect_identity_candidates(destined, "breakthrough_death")[0]["type"], "destined_fate_fall");
  // The treasure stays and the realm drops by one, which closes the entry again.
  destined["realm"] = 2;
  EXPECT_TRUE(_collect_identity_candidates(destined, "breakthrough_death").empty());
  // Legacy and old-age endings are never replaced.
  const Json old = ending_of("mortal_old_age");
  // A talent that takes over a breakthrough death elsewhere leaves this ending untouched, and no
  // epilogue is added to it either.
  EXPECT_EQ(apply_identity_ending(dying("tianlinggen", Json::array(), 0), old), old);
  EXPECT_EQ(append_identity_epilogue(dying("tianlinggen", Json::array(), 0), old), old);
}

TEST(IdentityEnding, TheRegistryReadInPlacePicksAsTheCandidateRecordsDo) {
  // The registry's entries are read where they stand; handing the same entries
  // over as records must give the same ending, age by age (the age moves the seed).
  Json purple = Json::array({Json{{"rarity", "purple"}}});
  struct Case {
    const char* what;
    std::string talent;
    Json tags;
    std::int64_t realm;
    const char* death;
    Json possessions;
  };
  // The rows cover several texts for one entry, several candidates at once, a rate gate, a
  // treasure condition, and two ways of having no candidate, which must leave the ending as it
  // was.
  const Case cases[] = {
      {"a void root's passing, told in one of three texts", "xulinggen", Json::array(), 3, "spirit_lifespan_end",
       Json::array()},
      {"the lamp reader beside the old kingdom's dream", "", Json::array({"残诀夜读", "旧梦未灭"}), 1,
       "qi_lifespan_end", Json::array()},
      {"a blood-fed treasure's backlash", "", Json::array({"血祭古宝"}), 2, "demon_death", Json::array()},
      {"sword, treasure spirit and royal blood at one gate", "", Json::array({"剑心初悟", "血祭古宝", "王血觉醒"}), 2,
       "breakthrough_death", Json::array()},
      {"destiny with a purple treasure", "jianlinggen", Json::array({"山门支柱"}), 3, "breakthrough_death", purple},
      {"a turbid root under its gate", "zhuolinggen", Json::array({"凡骨生光"}), 1, "breakthrough_death",
       Json::array()},
      {"no entry fits", "tianlinggen", Json::array(), 1, "foundation_lifespan_end", Json::array()},
      {"no receptacle", "tianlinggen", Json::array(), 2, "heng_death", Json::array()},
  };
  std::set<std::string> replaced;
  for (const Case& c : cases) {
    std::set<std::string> types;
    // Thirty ages give thirty seeds, so one row tries different picks and gate results without a
    // random source. The ending's own age stays 87; the life's age is what moves.
    for (std::int64_t age = 40; age < 70; ++age) {
      Json life = dying(c.talent, c.tags, c.realm, age);
      life["possessions"] = c.possessions;
      const Json ending = ending_of(c.death);
      // The records are collected separately, both to tell whether a replacement is possible and
      // to feed the second path below.
      const Json candidates = _collect_identity_candidates(life, c.death);
      const Json in_place = apply_identity_ending(life, ending);
      if (candidates.empty()) {
        EXPECT_EQ(in_place, ending) << c.what << " at " << age;
      } else {
        // Passing the records explicitly must lead to the same ending as letting the function read
        // the registry, down to the chosen text, since whole endings are compared.
        EXPECT_EQ(in_place, apply_identity_ending(life, ending, candidates)) << c.what << " at " << age;
      }
      // The end of a life asks through the view, which takes the ending whole and gives it back.
      const IdentityEndings view;
      EXPECT_EQ(view.apply_identity_ending(life, ending), in_place) << c.what << " at " << age;
      // The epilogue is compared on the ending before and after the replacement, because an
      // ordinary ending may receive a line while an identity ending must not.
      for (const Json* told : {&ending, &in_place}) {
        EXPECT_EQ(view.append_identity_epilogue(life, *told), append_identity_epilogue(life, *told))
            << c.what << " at " << age;
      }
      types.insert(json::get_string(in_place, "type"));
    }
    // Compares contents, since two char pointers would compare by address. The literal must match
    // the row's description above: if one is reworded without the other, this check no longer
    // runs.
    if (std::string_view(c.what) == "sword, treasure spirit and royal blood at one gate") {
      EXPECT_GE(types.size(), 3u) << "the weighted pick falls on more than one of the candidates";
    }
    replaced.insert(types.begin(), types.end());
  }
  // Comparing two paths would also succeed if neither replaced anything, so these types must have
  // turned up somewhere in the sweep.
  for (const char* type : {"daoti_void_passing", "hanmen_lamplight_out", "royal_dream_ashes", "blood_artifact_backlash",
                           "sword_soul_fall", "qiling_mourn_fall", "royal_bloodline_ends", "destined_fate_fall"})
    EXPECT_TRUE(replaced.count(type)) << type << " is picked in some life of the table";
}

TEST(IdentityEnding, EpilogueTalentBeforeTreasure) {
  Json epic = dying("jianlinggen", Json::array(), 2);
  // This life has both an epic talent and a purple treasure. The exact comparison below allows the
  // talent's line alone, so the treasure's line is not added after it.
  epic["possessions"] = Json::array({Json{{"rarity", "purple"}}});
  const Json qi = ending_of("qi_lifespan_end");
  const std::string talent_line = pair_text(IDENTITY_TALENT_EPILOGUES(), "jianlinggen");
  EXPECT_EQ(append_identity_epilogue(epic, qi)["text"], "旧文。\n" + talent_line);

  Json plain = dying("", Json::array(), 2);
  // The line is chosen by a hash of name and age joined by a bar. Without a name the key is "|87",
  // and its remainder by 5 picks one of the five lines.
  plain.erase("name");
  // The white cauldron stands first on purpose: taking the first possession instead of the one
  // that qualifies would put the wrong name into the line.
  plain["possessions"] = Json::array({Json{{"name", "青铜小鼎"}, {"rarity", "white"}},
                                      Json{{"name", "紫金葫芦"}, {"rarity", "orange"}}});
  // The line names the treasure that earned it, not another the life holds.
  const std::string line = text::replace_all(std::string(IDENTITY_POSSESSION_EPILOGUES()[stable_hash("|87") % 5]),
                                             "{item}", "紫金葫芦");
  EXPECT_EQ(append_identity_epilogue(plain, qi)["text"], "旧文。\n" + line);
  // Removes the orange gourd by its index. The white cauldron that remains earns nothing, so the
  // ending comes back unchanged.
  plain["possessions"].erase(1);
  EXPECT_EQ(append_identity_epilogue(plain, qi), qi);
}

TEST(IdentityEnding, RegistryShape) {
  const Json& reg = LateGameDefinitions::IDENTITY_ENDING_REGISTRY();
  // The ASSERT stops the test before entries 5 and 7 are indexed in a registry of another length.
  // Those entries are addressed by position, so inserting one ahead of them also moves what the
  // next two lines check.
  ASSERT_EQ(reg.size(), 15u);
  EXPECT_EQ(reg[5]["texts"].size(), 3u);
  EXPECT_EQ(reg[7]["texts"].size(), 5u);
  for (const Json& e : reg) {
    EXPECT_FALSE(json::get_string(e, "text").empty());
    // Entries without variants pass here. Where there are variants, the first must equal the plain
    // text, so a reader of either field finds the same base wording.
    if (const Json* t = json::non_empty_array(e, "texts")) { EXPECT_EQ((*t)[0], e["text"]); }
  }
}

}  // namespace
}  // namespace xianlu
