// The story check: its readings of time and age in a text, and seeded lives
// of every origin read through the batch runner.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "event/scheduler/event_scheduler.h"
#include "sim/simulation_runner.h"
#include "sim/story_check.h"
#include "event/story_time.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(StoryTime, PromisedYearsReadTheFirstPromise) {
  struct Case {
    const char* text;
    std::int64_t years;
  };
  const Case cases[] = {
      {"他说三年后再来取。", 3},
      {"十年后的同一个夜里，你会再见到它。", 10},
      {"一百二十年之后，封印自解。", 120},
      {"庙祝说秋收之后再议。", 1},
      {"明年开春，你该动身了。", 1},
      {"这场法事要做满四十九日后才算圆满。", 0},
      {"她望着你，一句话也没说。", -1},
      {"三日后压轴，两年后再见。", 0},
      {"他抱拳道：过几日再来讨教。", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(story_time::promised_years(c.text), c.years) << c.text;
}

TEST(StoryTime, ChainWindowKeepsAnUnstatedTimeToTheNextCard) {
  // No time said: due at once, within one card of the realm.
  EXPECT_EQ(story_time::chain_window(40, -1, 3).due, 40);
  EXPECT_EQ(story_time::chain_window(40, -1, 3).latest, 43);
  // A stated time in a realm of long beats is missed by no more than its own length.
  EXPECT_EQ(story_time::chain_window(300, 10, 40).due, 310);
  EXPECT_EQ(story_time::chain_window(300, 10, 40).latest, 320);
  // A matter of days still allows one year.
  EXPECT_EQ(story_time::chain_window(20, 0, 5).latest, 21);
}

TEST(StoryTime, NumeralsOfTheTexts) {
  EXPECT_EQ(story_time::numeral_value(U"十八"), 18);
  EXPECT_EQ(story_time::numeral_value(U"一百零二"), 102);
  EXPECT_EQ(story_time::numeral_value(U"两千"), 2000);
  EXPECT_EQ(story_time::numeral_value(U"49"), 49);
  std::int64_t unit = 0;
  EXPECT_EQ(story_time::numeral_value(U"七百", &unit), 700);
  EXPECT_EQ(unit, 100);
  EXPECT_EQ(story_time::numeral_value(U"甲"), -1);
}

TEST(StoryCheck, StatedAgesHoldTheCharacterToThem) {
  struct Case {
    const char* text;
    std::int64_t age;
    bool fits;
  };
  const Case cases[] = {
      {"你十八岁了。按乡里的规矩……", 18, true},
      {"你十八岁了。按乡里的规矩……", 22, false},
      {"你十三岁那年的夏天，村里出了怪事。", 19, true},
      {"你十三岁那年的夏天，村里出了怪事。", 11, false},
      {"你算了算，你已经活了七百多岁了。", 760, true},
      {"你算了算，你已经活了七百多岁了。", 650, false},
      // Someone else's age, or a past step told in passing, holds nobody.
      {"他十五岁那年，你把钥匙交给了他。", 40, true},
      {"你七岁引气，十五岁筑基。", 600, true},
      {"你六十多岁进了县城的书院旁听。", 42, false},
      // An age that opens the story's sentence is the character's now.
      {"十八岁生辰那晚，你一个人爬上屋顶。", 18, true},
      {"十八岁生辰那晚，你一个人爬上屋顶。", 20, false},
      {"十八岁这年，你头一回独自出远门。", 25, false},
      {"十八岁的冬天，你一个人进了深山。", 21, false},
      {"十八岁的少年站在门口。", 40, true},
  };
  for (const Case& c : cases) {
    bool fits = true;
    for (const StoryCheck::AgeClaim& claim : StoryCheck::stated_ages(c.text))
      fits = fits && c.age >= claim.low && c.age <= claim.high;
    EXPECT_EQ(fits, c.fits) << c.text << " at " << c.age;
  }
}

// What a reader counts, read from cards set before a life by hand: a
// follow-up met without the card it follows, the lost acting again, a
// technique that was never learned, a card met twice, a squire of home
// feasting the life twice over its family's old debt, days claimed where
// years went by, and a life that goes on under its farewell.
TEST(StoryCheck, CountsWhatAReaderCounts) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  struct Read {
    Json card;
    std::int64_t age;
    Json outcome = Json::object();
  };
  const auto shipped = [](const char* id) { return Json{{"id", id}, {"title", "卡"}}; };
  const auto saying = [](const char* text) { return Json{{"id", "event:v19.fixture"}, {"title", "卡"}, {"text", text}}; };
  // A step of a theme tree no content holds.
  const auto step = [](const char* stage, const char* text) {
    return Json{{"id", std::string("event:v19.tree.fixture.") + stage}, {"title", "卡"}, {"text", text}};
  };
  struct Case {
    const char* what;
    std::vector<const char*> tags;
    std::vector<Read> cards;
    StoryCheck::Kind kind;
    std::int64_t expected;
  };
  const Json ended = Json{{"ending", Json{{"type", "natural_death"}}}};
  const Case cases[] = {
      {"the second sect card alone", {}, {{shipped("event:v19.qi.sect.line.basic.02"), 20}},
       StoryCheck::Kind::uncaused_follow_up, 1},
      {"the second sect card after the first",
       {},
       {{shipped("event:v19.qi.sect.entry"), 20}, {shipped("event:v19.qi.sect.line.basic.02"), 20}},
       StoryCheck::Kind::uncaused_follow_up, 0},
      {"the old abbot falls ill after his passing", {"老观主仙去"}, {{shipped("event:v19.mortal.daoist.17"), 20}},
       StoryCheck::Kind::gone_acting, 1},
      {"the old abbot falls ill while he lives", {}, {{shipped("event:v19.mortal.daoist.17"), 20}},
       StoryCheck::Kind::gone_acting, 0},
      {"the lost companion remembered", {"永失道侣"}, {{shipped("event:v19.gc.spouse_echo.old_letter"), 200}},
       StoryCheck::Kind::gone_acting, 0},
      {"the father falls ill after his burial", {"父亲故去"}, {{shipped("event:v19.mortal.regular.mid_father_ill"), 40}},
       StoryCheck::Kind::gone_acting, 1},
      {"the father falls ill while he lives", {}, {{shipped("event:v19.mortal.regular.mid_father_ill"), 40}},
       StoryCheck::Kind::gone_acting, 0},
      {"the mother waits at the village gate after her burial", {"母亲故去"},
       {{shipped("event:v19.qi.mortal_heart.mother_calls"), 40}}, StoryCheck::Kind::gone_acting, 1},
      {"the mother waits at the village gate while she lives", {},
       {{shipped("event:v19.qi.mortal_heart.mother_calls"), 40}}, StoryCheck::Kind::gone_acting, 0},
      {"the clan asks the man who tore out his page to lead it", {"斩断家因"},
       {{shipped("event:v19.mortal.regular.old_clan_headship"), 55}}, StoryCheck::Kind::gone_acting, 1},
      {"the clan asks a son on its register to lead it", {},
       {{shipped("event:v19.mortal.regular.old_clan_headship"), 55}}, StoryCheck::Kind::gone_acting, 0},
      {"a burial told and not recorded still counts",
       {},
       {{saying("你爹没熬过腊月。出殡那天下着大雪。"), 30}, {shipped("event:v19.mortal.regular.mid_father_ill"), 40}},
       StoryCheck::Kind::gone_acting, 1},
      {"an old swindler's grandson where no swindle was met", {},
       {{saying("当年在去邻州的路上卷走你钱袋的那个说书人，早已过世多年。"), 150}}, StoryCheck::Kind::unintroduced, 1},
      {"an old swindler's grandson after the swindle", {"同路人行骗"},
       {{saying("当年在去邻州的路上卷走你钱袋的那个说书人，早已过世多年。"), 150}}, StoryCheck::Kind::unintroduced, 0},
      {"a technique rises that was never learned", {}, {{saying("你的《拂柳诀》·小成，剑意渐深。"), 30}},
       StoryCheck::Kind::never_had, 1},
      {"a technique's stage card where its learning was never told",
       {},
       {{Json{{"id", "event:v19.fixture"}, {"title", "拂柳诀·小成"}, {"text", "你独练《拂柳诀》。"}}, 30}},
       StoryCheck::Kind::never_had, 1},
      {"a technique's stage card after the card that taught it",
       {},
       {{saying("掌柜推开暗门。"), 26, Json{{"gained_names", Json::array({"拂柳诀"})}}},
        {Json{{"id", "event:v19.fixture"}, {"title", "拂柳诀·小成"}, {"text", "你独练《拂柳诀》。"}}, 30}},
       StoryCheck::Kind::never_had, 0},
      {"a card met twice says its sentences twice",
       {},
       {{shipped("event:v19.mortal.regular.mid_father_ill"), 30}, {shipped("event:v19.mortal.regular.mid_father_ill"), 33}},
       StoryCheck::Kind::repeated, 1},
      {"the guild hall's banquet over the old rent, then the county squire's over the old rice",
       {},
       {{shipped("event:v19.fd.hanmen.reg.open"), 60}, {shipped("event:v19.fd.hanmen.shame"), 66}},
       StoryCheck::Kind::repeated_scene, 1},
      {"the county squire's banquet, then the guild hall's",
       {},
       {{shipped("event:v19.fd.hanmen.shame"), 60}, {shipped("event:v19.fd.hanmen.reg.open"), 66}},
       StoryCheck::Kind::repeated_scene, 1},
      {"the guild hall's banquet alone", {}, {{shipped("event:v19.fd.hanmen.reg.open"), 60}},
       StoryCheck::Kind::repeated_scene, 0},
      {"the county squire's banquet alone", {}, {{shipped("event:v19.fd.hanmen.shame"), 60}},
       StoryCheck::Kind::repeated_scene, 0},
      {"days claimed where years passed",
       {},
       {{saying("你受了箓。"), 20}, {saying("受箓才过了几日，师尊便唤你去。"), 24}},
       StoryCheck::Kind::elapsed_claim, 1},
      {"days claimed where days passed",
       {},
       {{saying("你受了箓。"), 20}, {saying("受箓才过了几日，师尊便唤你去。"), 20}},
       StoryCheck::Kind::elapsed_claim, 0},
      {"a theme tree's next step a decade on, other cards between",
       {},
       {{shipped("event:v19.tree.daoist.offer"), 227}, {saying("山下起了雾。"), 236},
        {shipped("event:v19.tree.daoist.support.official"), 245}},
       StoryCheck::Kind::tree_decade, 1},
      {"a theme tree's next step the card after",
       {},
       {{shipped("event:v19.tree.daoist.offer"), 227}, {shipped("event:v19.tree.daoist.support.official"), 231}},
       StoryCheck::Kind::tree_decade, 0},
      {"a theme tree's next step on the very next card, a decade on at the realm's pace",
       {},
       {{shipped("event:v19.tree.daoist.offer"), 600}, {shipped("event:v19.tree.daoist.support.official"), 610}},
       StoryCheck::Kind::tree_decade, 0},
      {"the very next card a decade on, its words saying the next day",
       {},
       {{step("offer", "有人上山相求。"), 600}, {step("support", "次日一早，那人又来了。"), 610}},
       StoryCheck::Kind::tree_decade, 1},
      {"a decade on with cards between, its words telling of the years between",
       {},
       {{step("offer", "有人上山相求。"), 600}, {saying("山下起了雾。"), 608},
        {step("support", "这些年里，那人又来过几回。"), 618}},
       StoryCheck::Kind::tree_decade, 0},
      {"the life goes on under its farewell", {}, {{shipped("event:v19.ending_epilogue"), 60}},
       StoryCheck::Kind::after_epilogue, 1},
      {"the farewell ends the life", {}, {{shipped("event:v19.ending_epilogue"), 60, ended}},
       StoryCheck::Kind::after_epilogue, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    for (const char* t : c.tags) state.add_tag(t);
    StoryCheck check;
    check.begin_life(1, state);
    for (const Read& r : c.cards) {
      check.shown(state);
      check.observe(r.card, r.age, 0, r.outcome, state);
    }
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

// A sentence is stock when more than the share of one origin's lives read it:
// exactly half (or a quarter) is not over it.
TEST(StoryCheck, StockSentencesAreThoseOverTheShareOfAnOriginsLives) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  const char* half = "山门前的石阶被雨洗得发亮";
  const char* over_half = "你在崖边坐了一夜，看云从脚下过去";
  const char* quarter = "檐下的铜铃响了三声，又停了";
  const char* over_quarter = "灶上的粥熬得稠了，香气飘满一院";
  StoryCheck check;
  const std::int64_t lives = StoryCheck::STOCK_MIN_LIVES;
  for (std::int64_t life = 0; life < lives; ++life) {
    state.start_new_game();
    check.begin_life(static_cast<std::uint64_t>(life), state);
    // Each said as a sentence of its own; the list keeps it without its full stop.
    std::string text;
    if (life < lives / 2) text += std::string(half) + "。";
    if (life <= lives / 2) text += std::string(over_half) + "。";
    if (life < lives / 4) text += std::string(quarter) + "。";
    if (life <= lives / 4) text += std::string(over_quarter) + "。";
    check.shown(state);
    check.observe(Json{{"id", "event:v19.fixture"}, {"title", "卡"}, {"text", text}}, 20, 0, Json::object(), state);
  }
  check.end_life();
  const auto said = [](const std::vector<std::string>& lines, const char* sentence) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return text::contains(l, sentence); });
  };
  const std::vector<std::string> over_halves = check.stock_sentences();
  EXPECT_EQ(over_halves.size(), 1u);
  EXPECT_TRUE(said(over_halves, over_half));
  const std::vector<std::string> over_quarters = check.stock_sentences(4);
  EXPECT_EQ(over_quarters.size(), 3u);
  for (const char* s : {half, over_half, over_quarter}) EXPECT_TRUE(said(over_quarters, s)) << s;
  EXPECT_FALSE(said(over_quarters, quarter));
  // Under STOCK_MIN_LIVES an origin's shares say nothing yet.
  StoryCheck few;
  few.begin_life(1, state);
  few.shown(state);
  few.observe(Json{{"id", "event:v19.fixture"}, {"title", "卡"}, {"text", std::string(over_half) + "。"}}, 20, 0, Json::object(), state);
  few.end_life();
  EXPECT_TRUE(few.stock_sentences(4).empty());
}

// Exiles whose last stand fires at the end of their years: the stand is told
// on a card of its own, and the farewell comes only for the death that
// stands, last of all, with nothing under it and the life ended on it.
TEST(StoryCheck, AnExileWhoseLastStandFiresMeetsTheFarewellOnlyAtTheTrueEnd) {
  LogCapture quiet;
  SimulationRunner runner;
  runner.set_origins({"exile_people"});
  runner.set_life_seeds(1);
  struct Card {
    std::string id;
    std::string result;
    bool ends = false;
  };
  std::vector<Card> cards;
  std::int64_t stands_before_farewell = 0;
  std::string faults;
  const std::string stand = "垂死挣扎";
  runner.run(
      60,
      [&](const Json& card, std::int64_t, std::int64_t, const Json& outcome) {
        cards.push_back({json::get_string(card, "id"), json::get_string(outcome, "result_text"), json::has(outcome, "ending")});
      },
      [&](GameState& state, const Json&) {
        const auto farewell = std::find_if(cards.begin(), cards.end(), [](const Card& c) {
          return c.id == EventScheduler::ENDING_EPILOGUE_EVENT_ID;
        });
        const std::string seed = std::to_string(runner.life_seed());
        if (farewell != cards.end()) {
          if (farewell + 1 != cards.end()) faults += seed + ": a card after the farewell\n";
          if (!farewell->ends || state.is_game_active()) faults += seed + ": the life goes on past the farewell\n";
          if (text::contains(farewell->result, stand)) faults += seed + ": the last stand told under the farewell\n";
          const bool stood = std::any_of(cards.begin(), farewell, [&](const Card& c) { return text::contains(c.result, stand); });
          // A stand in the last years of the life: the farewell followed it.
          if (stood && farewell - cards.begin() >= 3 &&
              std::any_of(farewell - 3, farewell, [&](const Card& c) { return text::contains(c.result, stand); }))
            ++stands_before_farewell;
        }
        cards.clear();
      });
  EXPECT_TRUE(faults.empty()) << faults;
  // The batch holds lives whose last stand fired just before the end.
  EXPECT_GT(stands_before_farewell, 0);
}

TEST(StoryCheck, ReadsKinLettersAgesAndDigitsAgainstTheLife) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  using K = StoryCheck::Kind;
  struct Case {
    const char* what;
    const char* origin;
    std::vector<const char*> tags;  // held before the card
    std::int64_t age;
    const char* text;
    const char* result;
    K kind;
    std::int64_t expected;
    const char* title = "卡";
    const char* ending = "";  // the text of the ending the card brings
  };
  const Case cases[] = {
      {"the grown-ups at home for a royal orphan", "royal_orphan", {}, 20, "家里的大人跟着你出来看。", "", K::orphan_kin, 1},
      {"the fifteenth-year rite at eighteen", "clan_branch", {}, 18, "开春那天，你绾起了头发。", "", K::child_scene, 1,
       "及笄"},
      {"the fifteenth-year rite at fifteen", "clan_branch", {}, 15, "开春那天，你绾起了头发。", "", K::child_scene, 0,
       "及笄"},
      {"clan elders for an abbey child", "daoist_disciple", {}, 18, "族里的老人拍着你的肩。", "", K::orphan_kin, 1},
      {"clan elders for a clan child", "clan_branch", {}, 18, "族里的老人拍着你的肩。", "", K::orphan_kin, 0},
      {"a mother's eggs for a herb-hut child", "medicine_child", {}, 18, "老和尚点点头。", "娘给了他一篮鸡蛋，他没要。",
       K::orphan_kin, 1},
      {"a mother's eggs for an exile", "exile_people", {}, 18, "老和尚点点头。", "娘给了他一篮鸡蛋，他没要。",
       K::orphan_kin, 0},
      {"a household for a married orphan", "medicine_child", {"成家立业"}, 30, "你护住一家老小。", "", K::orphan_kin, 0},
      {"grandchildren without a marriage", "hanmen", {}, 62, "年过六旬，你有了宅子、儿孙。", "", K::orphan_kin, 1},
      {"barely reads after writing petitions", "hanmen", {"识文断字"}, 50, "你这辈子认得的字，也就够写个名字。", "",
       K::literacy, 1},
      {"barely reads, never taught", "rural", {}, 50, "你这辈子认得的字，也就够写个名字。", "", K::literacy, 0},
      {"a clan child barely reads", "clan_branch", {}, 50, "你认得的字不多。", "", K::literacy, 1},
      {"sixty in words at forty-four", "hanmen", {"成家立业"}, 44, "年过六旬，你有了宅子、儿孙。", "", K::stated_age, 1},
      {"sixty in words at sixty-two", "hanmen", {"成家立业"}, 62, "年过六旬，你有了宅子、儿孙。", "", K::stated_age, 0},
      {"a child's scene at twenty-four", "rural", {}, 24, "你和几个半大孩子溜进瓜地。", "", K::child_scene, 1},
      {"the elders' banquet at forty-five", "rural", {}, 45, "知府要办千叟宴。", "", K::child_scene, 1},
      {"grown old at forty-four", "exile_people", {}, 44, "如今你老了，爬那道坡，要歇五六回。", "", K::child_scene, 1},
      {"grown old at sixty-six", "exile_people", {}, 66, "如今你老了，爬那道坡，要歇五六回。", "", K::child_scene, 0},
      {"fishing with the village children at twenty-three", "royal_orphan", {}, 23, "白天你跟着村里的孩子下河摸鱼。", "",
       K::child_scene, 1},
      {"a boundary stone in the camp", "exile_people", {}, 30, "你发现地头的界石被人挪了。", "", K::orphan_kin, 1},
      {"a boundary stone in the village", "rural", {}, 30, "你发现地头的界石被人挪了。", "", K::orphan_kin, 0},
      {"years in digits", "rural", {}, 30, "门前的老松。", "山风一吹便是2年。", K::arabic_digit, 1},
      {"years in numerals", "rural", {}, 30, "门前的老松。", "山风一吹便是两年。", K::arabic_digit, 0},
      {"an ending's age in digits", "rural", {}, 150, "灯尽。", "", K::arabic_digit, 1, "卡", "她在150岁那天如数奉还。"},
      {"an ending hands a keepsake to heirs never had", "exile_people", {}, 50, "灯尽。", "", K::orphan_kin, 1, "卡",
       "那块铁牌传给了后人。"},
      {"an ending hands a keepsake to heirs of a marriage", "exile_people", {"成家立业"}, 50, "灯尽。", "", K::orphan_kin,
       0, "卡", "那块铁牌传给了后人。"},
      {"the chosen one run errands for the outer court", "sect_heaven_chosen", {}, 30,
       "一位真传弟子要从外门挑一个炼气弟子随行。", "", K::sect_standing, 1},
      {"a hanmen disciple run errands for the outer court", "hanmen", {"外门弟子"}, 30,
       "一位真传弟子要从外门挑一个炼气弟子随行。", "", K::sect_standing, 0},
      {"the chosen one drawing the outer court's chores by lot", "sect_heaven_chosen", {}, 20,
       "宗门每月抽签分派差事，你连着抽中了七回上签。", "", K::sect_standing, 1},
      {"an outer disciple drawing them", "rural", {"外门弟子"}, 20, "宗门每月抽签分派差事，你连着抽中了七回上签。", "",
       K::sect_standing, 0},
      {"the chosen one on the herb field's watch", "sect_heaven_chosen", {}, 20, "卡。", "那夜你轮值守宗门的药田。",
       K::sect_standing, 1},
      {"the abbey child at the lane's well", "daoist_disciple", {}, 66, "巷口那口老井的轱辘坏了。", "", K::orphan_kin, 1},
      {"a town child at the lane's well", "hanmen", {}, 66, "巷口那口老井的轱辘坏了。", "", K::orphan_kin, 0},
      {"the abbey child borrowing rice next door", "daoist_disciple", {}, 30, "米缸见底。", "你向邻居借半斗米。",
       K::orphan_kin, 1},
      {"the abbey child betting crickets in the town teahouse", "daoist_disciple", {}, 30,
       "秋后，镇上的茶馆里兴起了斗蟋蟀。", "", K::orphan_kin, 1},
      {"a farm child betting them", "rural", {}, 30, "秋后，镇上的茶馆里兴起了斗蟋蟀。", "", K::orphan_kin, 0},
      {"the abbey's old man handed the ferry's pole at his door", "daoist_disciple", {}, 70, "老艄公撑不动了。",
       "他把竹篙靠在你门口。", K::orphan_kin, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    state.get_character_ref()["origin_id"] = c.origin;
    state.set_age(c.age);
    for (const char* t : c.tags) state.add_tag(t);
    StoryCheck check;
    check.begin_life(1, state);
    check.shown(state);
    check.observe(Json{{"id", "event:v19.mortal.regular.fixture"}, {"title", c.title}, {"text", c.text}}, c.age, 0,
                  Json{{"result_text", c.result}, {"ending", Json{{"text", c.ending}}}}, state);
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

TEST(StoryCheck, ReadsWhereTheLifeStandsAgainstTheLife) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  using K = StoryCheck::Kind;
  struct Case {
    const char* what;
    int realm;
    std::int64_t reached;  // the age the realm came at
    std::int64_t age;      // the age the card is read at
    std::vector<const char*> tags;
    std::int64_t lifespan;  // years left
    const char* text;
    K kind;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"the foundation feast a year on", 2, 40, 41, {}, 100, "宗门为你摆了筑基宴。", K::breakthrough_far, 0},
      {"the foundation feast thirty years on", 2, 40, 70, {}, 100, "宗门为你摆了筑基宴。", K::breakthrough_far, 1},
      {"the foundation feast in the golden core", 3, 60, 60, {}, 100, "宗门为你摆了筑基宴。", K::breakthrough_far, 1},
      {"an inner disciple without the rank", 1, 15, 20, {}, 60, "你这个内门弟子，也敢顶嘴？", K::sect_standing, 1},
      {"an inner disciple with it", 1, 15, 20, {"内门弟子"}, 60, "你这个内门弟子，也敢顶嘴？", K::sect_standing, 0},
      {"the pill hall's roll for a loose cultivator", 1, 35, 70, {}, 60, "执事在丹房门口贴出告示：本季筑基丹三枚。",
       K::sect_standing, 1},
      {"the pill hall's roll for an outer disciple", 1, 35, 70, {"外门弟子"}, 60, "执事在丹房门口贴出告示：本季筑基丹三枚。",
       K::sect_standing, 0},
      {"a mother speaking at forty", 1, 15, 40, {}, 60, "你娘说，灶上还温着粥。", K::elder_age, 0},
      {"a mother speaking at a hundred and fifty", 2, 60, 150, {}, 100, "你娘说，灶上还温着粥。", K::elder_age, 1},
      {"the abbot's letter at two hundred", 3, 150, 211, {}, 200, "老观主来信，问你几时回山。", K::elder_age, 1},
      {"the schoolmaster's letter at a hundred", 2, 78, 100, {}, 100, "乡塾要拆了，老先生托人带信，说想见你。",
       K::elder_age, 1},
      {"the schoolmaster's letter at forty", 1, 20, 40, {}, 60, "乡塾要拆了，老先生托人带信，说想见你。",
       K::elder_age, 0},
      {"a generation's memorial stone for a loose cultivator", 4, 370, 540, {}, 300,
       "宗门新刻了一块石碑，把你们那一代的名字刻在上面。", K::sect_standing, 1},
      {"a generation's memorial stone for a disciple", 4, 370, 540, {"内门弟子"}, 300,
       "宗门新刻了一块石碑，把你们那一代的名字刻在上面。", K::sect_standing, 0},
      {"a sect fellow's pills for a loose cultivator", 1, 30, 70, {}, 5, "同门送来的最后一瓶培元丹也吃完了。",
       K::sect_standing, 1},
      {"a sect fellow's pills for a disciple", 1, 30, 70, {"外门弟子"}, 5, "同门送来的最后一瓶培元丹也吃完了。",
       K::sect_standing, 0},
      {"an envied elder brother for a loose cultivator", 1, 30, 115, {}, 30,
       "那个师兄凭什么比你快，那块灵石当初该抢。", K::sect_standing, 1},
      {"an envied elder brother for a disciple", 1, 30, 115, {"内门弟子"}, 30,
       "那个师兄凭什么比你快，那块灵石当初该抢。", K::sect_standing, 0},
      {"the old shopkeeper writing at a hundred and ninety", 2, 120, 190, {}, 100, "药铺的老掌柜来信，字迹潦草。",
       K::elder_age, 1},
      {"the old shopkeeper writing at fifty", 2, 45, 50, {}, 100, "药铺的老掌柜来信，字迹潦草。", K::elder_age, 0},
      {"the first cave long after the foundation", 2, 100, 187, {}, 100, "筑基之后，按例能另择一处，开一座自己的洞府了。",
       K::breakthrough_far, 1},
      {"the first cave soon after the foundation", 2, 100, 103, {}, 100, "筑基之后，按例能另择一处，开一座自己的洞府了。",
       K::breakthrough_far, 0},
      {"a seal never shown after the pawnshop saw it", 0, 0, 63, {"残印示人"}, 5, "那方残印，你从没拿出来给人看过。",
       K::never_had, 1},
      {"a seal never shown where it never was", 0, 0, 63, {}, 5, "那方残印，你从没拿出来给人看过。", K::never_had, 0},
      {"the old line's mantle after the move to a great sect", 3, 183, 217, {"真传弟子", "改投大宗"}, 200,
       "师尊说，这一脉传到你已是第九代。", K::never_had, 1},
      {"the old line's mantle in one's own sect", 3, 183, 217, {"真传弟子"}, 200, "师尊说，这一脉传到你已是第九代。",
       K::never_had, 0},
      {"the old master's class after the move to a great sect", 3, 183, 341, {"真传弟子", "改投大宗"}, 200,
       "师尊闭关，你替他给外门弟子讲了一堂课。", K::never_had, 1},
      {"the master's class in one's own sect", 3, 183, 235, {"真传弟子"}, 200, "师尊闭关，你替他给外门弟子讲了一堂课。",
       K::never_had, 0},
      {"a carpenter who never learned", 0, 0, 70, {}, 5, "你年轻时学过几年木匠手艺。", K::never_had, 1},
      {"a promise made in the world", 1, 15, 30, {"青梅之约"}, 60, "你想起了你在凡间许过的一个约。", K::never_had, 0},
      {"death near with years to go", 0, 0, 60, {}, 20, "大夫说你过不了明年开春。", K::death_near, 1},
      {"death near in the last year", 0, 0, 70, {}, 1, "大夫说你过不了明年开春。", K::death_near, 0},
      {"a childhood teacher alive at three hundred", 3, 240, 337, {}, 200, "当年教你认字的私塾先生还活着，九十多岁了。",
       K::elder_age, 1},
      {"a childhood teacher alive at forty", 1, 20, 40, {}, 60, "当年教你认字的私塾先生还活着，九十多岁了。",
       K::elder_age, 0},
      {"the wall's reading of a root the stone hardly lit", 1, 40, 112, {"无光入册之疑"}, 60,
       "你入门时的资质测评被抄在宗门的告示墙上，至今没人揭下来。", K::never_had, 1},
      {"the wall's reading of a bright root", 1, 40, 112, {}, 60,
       "你入门时的资质测评被抄在宗门的告示墙上，至今没人揭下来。", K::never_had, 0},
      {"a core new twenty-four years on", 3, 237, 261, {}, 200, "结丹才不久，一位云游的老丹师替你把脉。",
       K::elapsed_claim, 1},
      {"a core new three years on", 3, 237, 240, {}, 200, "结丹才不久，一位云游的老丹师替你把脉。", K::elapsed_claim,
       0},
      {"a new core's glow sixty-five years on", 3, 218, 283, {}, 200, "你盘坐在初成的金丹光晕里，该取个道号了。",
       K::breakthrough_far, 1},
      {"a new core's glow the year it formed", 3, 218, 218, {}, 200, "你盘坐在初成的金丹光晕里，该取个道号了。",
       K::breakthrough_far, 0},
      {"a roll below the core read by a core", 3, 167, 219, {}, 200, "天骄榜只录金丹以下的年轻一辈。", K::realm_word, 1},
      {"a roll below the core read in the foundation", 2, 64, 100, {}, 100, "天骄榜只录金丹以下的年轻一辈。",
       K::realm_word, 0},
      {"two hundred years of foundation after a hundred and thirty", 2, 109, 241, {}, 2,
       "筑基一境两百余载，你走到了最后几步。", K::elapsed_claim, 1},
      {"two hundred years of foundation after two hundred and ten", 2, 30, 240, {}, 2,
       "筑基一境两百余载，你走到了最后几步。", K::elapsed_claim, 0},
      {"two hundred years of foundation, told short, after a hundred and twenty-five", 2, 83, 208, {}, 2,
       "筑基两百余载，你的名号传遍了三州五府。", K::elapsed_claim, 1},
      {"an elder's three hundred years of core", 3, 250, 260, {}, 200, "一位结丹三百年的老长老找到你。",
       K::elapsed_claim, 0},
      {"a core of one's own in the foundation", 2, 100, 120, {}, 100, "你的金丹上一半是金纹，一半是木纹。",
       K::realm_word, 1},
      {"a core of one's own in the golden core", 3, 100, 120, {}, 200, "你的金丹上一半是金纹，一半是木纹。",
       K::realm_word, 0},
      // What a fourth close reading counted: a mortal's divine sense, a core's three years eleven years on.
      {"divine sense before the foundation", 0, 0, 66, {}, 10, "你以神识代替蓍草运转《星罗算经》。", K::realm_word, 1},
      {"divine sense in the foundation", 2, 60, 66, {}, 100, "你以神识代替蓍草运转《星罗算经》。", K::realm_word, 0},
      {"a core three years old eleven years on", 3, 149, 160, {}, 200, "你结丹已有三年，师尊却咳得厉害。",
       K::elapsed_claim, 1},
      {"a core three years old three years on", 3, 149, 152, {}, 200, "你结丹已有三年，师尊却咳得厉害。",
       K::elapsed_claim, 0},
  };
  // What the character was two hundred years ago: a qi disciple then, for a life whose steps all came at three
  // hundred, is not what the life was; for one in the qi realm since a hundred, it is.
  const std::pair<std::int64_t, std::int64_t> then_cases[] = {{4, 300}, {1, 100}};
  for (const auto& [realm, reached] : then_cases) {
    SCOPED_TRACE(tfmt("realm %d from %d", realm, reached));
    state.start_new_game();
    state.set_realm(static_cast<int>(realm));
    state.set_age(reached);
    StoryCheck check;
    check.begin_life(1, state);
    state.set_age(reached == 300 ? 455 : 300);
    check.shown(state);
    check.observe(Json{{"id", "event:v19.ys.regular.fixture"}, {"title", "卷宗"},
                       {"text", "两百年前一桩灭门旧案，卷宗里写着你的名字，当年你不过是个路过的炼气弟子。"}},
                  state.get_age(), 0, Json::object(), state);
    EXPECT_EQ(check.count(K::elapsed_claim), reached == 300 ? 1 : 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    state.set_realm(c.realm);
    state.set_age(c.reached);
    for (const char* t : c.tags) state.add_tag(t);
    StoryCheck check;
    check.begin_life(1, state);
    state.set_age(c.age);
    state.set_stat("lifespan", c.lifespan);
    check.shown(state);
    check.observe(Json{{"id", "event:v19.fd.regular.fixture"}, {"title", "卡"}, {"text", c.text}}, c.age, 0,
                  Json::object(), state);
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
  // A royal ending with the seal in hand, for a life that kept it and one that sank it.
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "the seal kept" : "the seal sunk");
    state.start_new_game();
    state.get_character_ref()["origin_id"] = "royal_orphan";
    state.get_character_ref()["possessions"] =
        kept ? Json::array({Json{{"name", "残缺王印"}}}) : Json::array();
    StoryCheck check;
    check.begin_life(1, state);
    check.shown(state);
    const Json ending = Json{{"ending", Json{{"text", "你揣着那方残印熬到一百三十六岁。残印落在枕边。"}}}};
    check.observe(Json{{"id", "event:v19.ending_epilogue"}, {"title", "灯尽回望"}, {"text", "灯熄了。"}}, 136, 0,
                  ending, state);
    EXPECT_EQ(check.count(K::never_had), kept ? 0 : 1);
  }
  // The same result twice in a life reads as a loop; once is a story.
  state.start_new_game();
  StoryCheck check;
  check.begin_life(1, state);
  const Json result = Json{{"result_text", "丹色发黄，火候差了些，服下去倒也暖了丹田。"}};
  for (std::int64_t age : {30, 33}) {
    check.shown(state);
    check.observe(Json{{"id", "event:v19.mortal.herb.fixture"}, {"title", "药炉"}, {"text", "灶上生火。"}}, age, 0,
                  result, state);
    EXPECT_EQ(check.count(K::repeated_result), age == 30 ? 0 : 1);
  }
}

TEST(StoryCheck, ReadsWhatACloseReaderOfWholeLivesCounts) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  using K = StoryCheck::Kind;
  struct Case {
    const char* what;
    const char* origin;
    std::vector<const char*> tags;  // held before the card, since a card before it
    std::int64_t age;               // when the card is shown
    std::int64_t span;              // the years the card covers
    const char* text;
    K kind;
    std::int64_t expected;
    const char* title = "卡";
    // A card of the content, where the rule reads the card's gates.
    const char* id = "event:v19.mortal.regular.fixture";
  };
  const Case cases[] = {
      {"a century spent on a ten-year card", "rural", {}, 560, 9, "你在她的坟前守了一百年。", K::elapsed_claim, 1},
      {"ten years spent on a ten-year card", "rural", {}, 560, 9, "你在她的坟前守了十年。", K::elapsed_claim, 0},
      {"three years on a two-year card", "hanmen", {}, 21, 2, "你在营里烧了三年的饭。", K::elapsed_claim, 0},
      // A clause of only a verb before the count goes on with the character of its sentence, or of the last.
      {"a century told after a comma on a ten-year card", "rural", {}, 570, 10, "你握着那把断剑，参悟了一百年。",
       K::elapsed_claim, 1},
      {"thirty years told after a comma on a thirty-year card", "rural", {}, 510, 30,
       "你以神力托住大地，托了整整三十年。", K::elapsed_claim, 0},
      {"a century opening the sentence after the pair's", "daoist_disciple", {}, 431, 6,
       "你们搬进了两间静室。争了一百年，谁也没说服谁。", K::elapsed_claim, 1},
      {"a century after another's clause", "rural", {}, 570, 10, "他握着那把断剑，参悟了一百年。",
       K::elapsed_claim, 0},
      {"a century after a clause of another's between", "rural", {}, 570, 10,
       "你坐在洞口，他守着断剑，守了一百年。", K::elapsed_claim, 0},
      // "你们这两千年": years the character was there for, never more than its age.
      {"two thousand years of a feud at five hundred and thirty-nine", "rural", {}, 539, 7,
       "你们一直说到窗纸发白，说你们这两千年斗过的每一场。", K::elapsed_claim, 1},
      {"three hundred years of a feud at five hundred and thirty-nine", "rural", {}, 539, 7,
       "你们一直说到窗纸发白，说你们这三百年斗过的每一场。", K::elapsed_claim, 0},
      {"a century in the words of a voice", "rural", {}, 300, 6, "你伸手去碰，石牌里传出一个声音：等了三千年。",
       K::elapsed_claim, 0},
      {"decades of what is the character's, not the character", "rural", {}, 203, 6,
       "你体内的两股灵气，斗了几十年，终于撞成了一股。", K::elapsed_claim, 0},
      {"thousands of years lived at six hundred", "rural", {}, 613, 8, "你在这个世界上活了几千年。",
       K::elapsed_claim, 1},
      {"hundreds of years lived at six hundred", "rural", {}, 613, 8, "你在这个世界上活了几百年。",
       K::elapsed_claim, 0},
      {"someone else's three thousand years", "rural", {}, 630, 7, "守冢人说他守了三千年，想请你接着守。",
       K::elapsed_claim, 0},
      {"a thousand years to come", "rural", {}, 600, 8, "你立了一个宗门。一千年后，这个宗门成了天下最大的宗门。",
       K::elapsed_claim, 0},
      {"the elders after the life left the clan", "clan_branch", {"出族自立"}, 32, 2, "族里嫡房的人托人带话。",
       K::gone_acting, 1},
      {"the elders while the life is of the clan", "clan_branch", {}, 32, 2, "族里嫡房的人托人带话。",
       K::gone_acting, 0},
      {"the elders after the clan scattered", "clan_branch", {"族祚已斩"}, 120, 3, "分支的族老们看了一圈。",
       K::gone_acting, 1},
      {"a herd for an abbey child", "daoist_disciple", {}, 20, 3, "你放牛回来，总爱蹲在铺子门口。", K::orphan_kin, 1},
      {"a herd for a farm child", "rural", {}, 20, 3, "你放牛回来，总爱蹲在铺子门口。", K::orphan_kin, 0},
      {"rice fields in the camp", "exile_people", {}, 31, 3, "地里的稻子沉甸甸地弯着腰。", K::orphan_kin, 1},
      {"sheaves bound in the camp", "exile_people", {}, 24, 3, "那年秋收，你在田埂上捆稻子。", K::orphan_kin, 1},
      {"sheaves bound on the farm", "rural", {}, 24, 3, "那年秋收，你在田埂上捆稻子。", K::orphan_kin, 0},
      {"kin in the world for an abbey child", "daoist_disciple", {}, 209, 5, "县令是你凡俗远亲的七世孙。",
       K::orphan_kin, 1},
      {"kin in the world for a clan child", "clan_branch", {}, 209, 5, "县令是你凡俗远亲的七世孙。", K::orphan_kin, 0},
      {"savings for heirs, unmarried", "daoist_disciple", {}, 53, 3, "你这辈子攒下了些钱，本打算留给后人。",
       K::orphan_kin, 1},
      {"savings for heirs, married", "rural", {"成家立业"}, 53, 3, "你这辈子攒下了些钱，本打算留给后人。",
       K::orphan_kin, 0},
      {"fellows to spar with, no sect", "rural", {}, 60, 1, "你出手之前再无半点征兆，切磋的同门连连叫苦。",
       K::never_had, 1},
      {"fellows to spar with, in a sect", "rural", {"外门弟子"}, 60, 1, "你出手之前再无半点征兆，切磋的同门连连叫苦。",
       K::never_had, 0},
      {"a wife never married", "royal_orphan", {}, 552, 10, "你年轻时在凡间娶过妻。", K::never_had, 1},
      {"half a life of exams never sat", "hanmen", {}, 43, 3, "你考了半辈子，从十六岁考到两鬓斑白。", K::never_had, 1},
      {"half a life of exams sat", "hanmen", {"科场屡试"}, 43, 3, "你考了半辈子，从十六岁考到两鬓斑白。",
       K::never_had, 0},
      {"a child's growing-up at twenty-five", "daoist_disciple", {}, 25, 0, "胖屠户笑着说：“小道长，吃了长个子！”",
       K::child_scene, 1},
      {"the old friends grown old at forty-two", "exile_people", {}, 42, 2,
       "你们几个老姐妹如今都老了，还常凑在一处晒太阳。", K::child_scene, 1},
      {"told old at forty-three", "hanmen", {}, 43, 2, "你老了，闲下来就坐在门口削木剑。", K::child_scene, 1},
      {"told old at sixty", "hanmen", {}, 60, 2, "你老了，闲下来就坐在门口削木剑。", K::child_scene, 0},
      {"on a crutch at forty-four", "medicine_child", {}, 44, 2, "你拄着拐，陪他在苦主门口跪了一天。", K::child_scene,
       1},
      {"a brother in the camp", "exile_people", {}, 30, 2, "你弟弟又赌输了。", K::orphan_kin, 1},
      {"a brother on the farm", "rural", {}, 30, 2, "你弟弟又赌输了。", K::orphan_kin, 0},
      {"the village school's old teacher in the camp", "exile_people", {}, 60, 2, "村里的私塾先生走了，没人接手。",
       K::orphan_kin, 1},
      {"the old servant after his death", "royal_orphan", {"老仆故去"}, 30, 2, "老仆回来时脸色灰败。",
       K::gone_acting, 1, "追兵", "event:v19.mortal.regular.mid_pursuers"},
      {"the old servant alive", "royal_orphan", {}, 30, 2, "老仆回来时脸色灰败。", K::gone_acting, 0, "追兵",
       "event:v19.mortal.regular.mid_pursuers"},
      // The hunt follows the seal: hunters at the ferry after it was sunk, and while it is still carried.
      {"hunters at the ferry after the seal was sunk", "royal_orphan", {"追杀在身", "王印离身"}, 118, 5,
       "追你的人换了一拨又一拨，这一回来的是两个筑基后期的好手。", K::gone_acting, 1, "渡口截杀",
       "event:v19.fd.pursuit.hunters_at_the_ferry"},
      {"hunters at the ferry with the seal carried", "royal_orphan", {"追杀在身"}, 118, 5,
       "追你的人换了一拨又一拨，这一回来的是两个筑基后期的好手。", K::gone_acting, 0, "渡口截杀",
       "event:v19.fd.pursuit.hunters_at_the_ferry"},
      // What happened years ago to the character, against its age.
      {"twenty years ago at twelve", "hanmen", {}, 12, 1, "二十年前你在这里摔断过腿。", K::elapsed_claim, 1},
      {"twenty years ago at forty", "hanmen", {}, 40, 1, "二十年前你在这里摔断过腿。", K::elapsed_claim, 0},
      {"years ago of the character, after it", "hanmen", {}, 8, 1, "他说的那些，你十几年前就想过。",
       K::elapsed_claim, 1},
      {"someone else's forty years ago", "hanmen", {}, 20, 1, "他走之前告诉你，四十年前你师父欠他的。",
       K::elapsed_claim, 0},
      {"a thing ten thousand years old", "rural", {}, 421, 3, "你对着万年前的阵图推演了三个月。", K::elapsed_claim, 0},
      {"born twenty-odd years ago, at forty", "royal_orphan", {}, 40, 2, "他们打听一个二十多年前被抱出宫的孩子。",
       K::elapsed_claim, 1},
      {"born twenty-odd years ago, at twenty-five", "royal_orphan", {}, 25, 2,
       "他们打听一个二十多年前被抱出宫的孩子。", K::elapsed_claim, 0},
      // Kin, a granary, a dead sweetheart and the elders' seat that a close reading counted.
      {"a clan's heirs for a royal heir", "royal_orphan", {}, 250, 6, "你族中的后人要成亲了。", K::orphan_kin, 1},
      {"a clan's heirs for a clan child", "clan_branch", {}, 250, 6, "你族中的后人要成亲了。", K::orphan_kin, 0},
      {"a family granary for a herb-hut child", "medicine_child", {}, 27, 2, "院子里，你家的粮仓塌了半边。",
       K::orphan_kin, 1},
      {"the sweetheart after she died", "rural", {"青梅之约", "青梅已逝"}, 60, 2, "那个人如今应当已经老了。",
       K::gone_acting, 1, "人间的约", "event:v19.qi.mortal_heart.old_promise"},
      {"the sweetheart alive", "rural", {"青梅之约"}, 60, 2, "那个人如今应当已经老了。", K::gone_acting, 0, "人间的约",
       "event:v19.qi.mortal_heart.old_promise"},
      {"the elders' seat at forty-five", "daoist_disciple", {}, 45, 0, "要在各乡挑一位德高望重的老人坐宾位。",
       K::child_scene, 1},
      {"the elders' seat at sixty", "daoist_disciple", {}, 60, 0, "要在各乡挑一位德高望重的老人坐宾位。",
       K::child_scene, 0},
      // What a second close reading counted: elders and friends past their span, a sect never joined,
      // the inner court and the clan's chair belied, a village lender in the camp.
      {"a mother's hand at a hundred and five", "hanmen", {}, 105, 2, "母亲拉着你的手，说家里不图你什么。", K::elder_age,
       1},
      {"a mother's hand at sixty", "hanmen", {}, 60, 2, "母亲拉着你的手，说家里不图你什么。", K::elder_age, 0},
      {"a qi friend white-haired at two hundred", "rural", {}, 234, 4, "他困在炼气九层一辈子，如今头发全白了。",
       K::elder_age, 1},
      {"a qi friend white-haired at a hundred", "rural", {}, 100, 4, "他困在炼气九层一辈子，如今头发全白了。",
       K::elder_age, 0},
      {"a sect waiting, none joined", "hanmen", {}, 79, 4, "你的宗门却在南边，师尊在等你回去复命。", K::never_had, 1},
      {"a sect waiting, joined", "hanmen", {"外门弟子"}, 79, 4, "你的宗门却在南边，师尊在等你回去复命。", K::never_had,
       0},
      {"the outer register for an inner disciple", "clan_branch", {"内门弟子"}, 62, 4,
       "这些年你的名字一直记在外门的册子上。", K::never_had, 1},
      {"the outer register for an outer disciple", "clan_branch", {"外门弟子"}, 62, 4,
       "这些年你的名字一直记在外门的册子上。", K::never_had, 0},
      {"the elders' leave asked by the clan's head", "clan_branch", {"族中砥柱"}, 89, 5, "只是旁支子弟要用，得族老签字。",
       K::never_had, 1},
      {"the main house's name borrowed by the clan's head", "clan_branch", {"族中砥柱"}, 70, 1,
       "坊市里有人欺你面生。你若报出主家的名号，对方多半会让三分。", K::never_had, 1},
      {"the main house's name borrowed by a branch member", "clan_branch", {}, 70, 1,
       "坊市里有人欺你面生。你若报出主家的名号，对方多半会让三分。", K::never_had, 0},
      {"a village lender in the camp", "exile_people", {}, 45, 1, "借钱的人你大多还记得：东村的赵瘸子。", K::orphan_kin, 1},
      {"a village lender on the farm", "rural", {}, 45, 1, "借钱的人你大多还记得：东村的赵瘸子。", K::orphan_kin, 0},
      // What a third close reading counted: a village child, the old, a married daughter and a fretting
      // mother at the wrong ages, a father's death at his son's hundred and thirteen, sect fellows for a
      // loose cultivator.
      {"the village's thinnest child at twenty-three", "clan_branch", {}, 23, 2, "大人们看着你：你是村里最瘦的孩子。",
       K::child_scene, 1},
      {"the village's thinnest child at sixteen", "clan_branch", {}, 16, 2, "大人们看着你：你是村里最瘦的孩子。",
       K::child_scene, 0},
      {"the thunder child's name at twenty-five", "hanmen", {}, 25, 0, "从此村里的孩子都管你叫“雷公崽”。",
       K::child_scene, 1},
      {"the village's young asking at forty-three", "exile_people", {}, 43, 2, "如今老了，村里的年轻人都爱来问你。",
       K::child_scene, 1},
      {"the village's young asking at sixty", "exile_people", {}, 60, 2, "如今老了，村里的年轻人都爱来问你。",
       K::child_scene, 0},
      {"too old to walk far at forty-seven", "royal_orphan", {}, 47, 2, "你已经老得走不动远路了。", K::child_scene, 1},
      {"a daughter married away at forty-nine", "exile_people", {"成家立业"}, 49, 3,
       "你的小女儿嫁到了三百里外的县城，一走就是十几年。", K::child_scene, 1},
      {"a daughter married away at sixty-five", "exile_people", {"成家立业"}, 65, 3,
       "你的小女儿嫁到了三百里外的县城，一走就是十几年。", K::child_scene, 0},
      {"a mother fretting over a wedding at ninety-seven", "exile_people", {}, 97, 2, "你娘在信末写：年纪再大就没人要了。",
       K::child_scene, 1},
      {"a father's death told at a hundred and thirteen", "hanmen", {}, 113, 3, "家里捎来信，父亲过世了。", K::elder_age,
       1},
      {"a father's death told at fifty", "hanmen", {}, 50, 3, "家里捎来信，父亲过世了。", K::elder_age, 0},
      {"fellows envious of a loose cultivator", "hanmen", {}, 72, 4, "两股灵气一推一送，修行顺得让同门眼红。",
       K::never_had, 1},
      {"fellows envious in a sect", "hanmen", {"外门弟子"}, 72, 4, "两股灵气一推一送，修行顺得让同门眼红。",
       K::never_had, 0},
      {"the inner court offered to an inner disciple", "hanmen", {"内门弟子"}, 154, 5,
       "外门执事私下找你：内门空出一个名额，按资历本该是你的。", K::never_had, 1},
      {"the inner court offered to an outer disciple", "hanmen", {"外门弟子"}, 154, 5,
       "外门执事私下找你：内门空出一个名额，按资历本该是你的。", K::never_had, 0},
      // What a fourth close reading counted: a neighbour's child raised beside an abbey child.
      {"a neighbour's child beside an abbey child", "daoist_disciple", {}, 25, 3,
       "隔壁人家的孩子和你一起长大，一起偷过地主家的枣。", K::orphan_kin, 1},
      {"a neighbour's child beside a farm child", "rural", {}, 25, 3, "隔壁人家的孩子和你一起长大，一起偷过地主家的枣。",
       K::orphan_kin, 0},
      // What a sixth close reading counted: a heart demon older than the life, the heir's seal known on
      // the body after it was sunk, the small sect's master calling the character after his deathbed.
      {"a thousand years beside one of five hundred", "royal_orphan", {}, 564, 9,
       "那个伴了你千年的心魔，今日忽然在你面前跪了下来。", K::elapsed_claim, 1},
      {"a thousand years beside one of twelve hundred", "royal_orphan", {}, 1200, 9,
       "那个伴了你千年的心魔，今日忽然在你面前跪了下来。", K::elapsed_claim, 0},
      {"the seal on the body after it was sunk", "royal_orphan", {"王印离身"}, 128, 6,
       "一个自称前朝老宦官的人找上山门，一眼便认出了你贴身藏着的那方缺角残印。", K::gone_acting, 1, "旧印",
       "event:v19.fd.royal.seal.open"},
      {"the seal on the body while kept", "royal_orphan", {}, 128, 6,
       "一个自称前朝老宦官的人找上山门，一眼便认出了你贴身藏着的那方缺角残印。", K::gone_acting, 0, "旧印",
       "event:v19.fd.royal.seal.open"},
      {"the small sect's master after his deathbed", "hanmen", {"老宗主仙逝"}, 284, 6,
       "青崖派只有一条小灵矿。宗主把你叫去，愁得一夜白了头。", K::gone_acting, 1, "灵矿之争",
       "event:v19.gc.sect.mine_tribute"},
      {"the small sect's master alive", "hanmen", {}, 284, 6, "青崖派只有一条小灵矿。宗主把你叫去，愁得一夜白了头。",
       K::gone_acting, 0, "灵矿之争", "event:v19.gc.sect.mine_tribute"},
      {"a grandfather's betrothal for an abbey child", "daoist_disciple", {}, 170, 4,
       "婚书上的字确实是你祖父的，只是家里从没人跟你提过。", K::orphan_kin, 1},
      {"a grandfather's betrothal for a farm child", "rural", {}, 170, 4,
       "婚书上的字确实是你祖父的，只是家里从没人跟你提过。", K::orphan_kin, 0},
      // What a seventh close reading counted: a street's neighbours for the abbey child, the inn for a
      // life that keeps a rented lair.
      {"a street's neighbour for an abbey child", "daoist_disciple", {}, 37, 2,
       "同住一条街的一个外乡汉子，想给老家捎个口信。", K::orphan_kin, 1},
      {"a street's neighbour for a town child", "hanmen", {}, 37, 2, "同住一条街的一个外乡汉子，想给老家捎个口信。",
       K::orphan_kin, 0},
      {"the inn for a life renting a lair", "daoist_disciple", {"租借灵穴"}, 108, 5,
       "你住了几年的客栈，灵气稀薄得跟凡间差不多。", K::never_had, 1},
      {"the inn for a life with no lair", "daoist_disciple", {}, 108, 5, "你住了几年的客栈，灵气稀薄得跟凡间差不多。",
       K::never_had, 0},
      // The chosen one's shared room and the inn of a life on a sect's roll; the entrance test still
      // posted half a century on.
      {"a shared room for the chosen one", "sect_heaven_chosen", {}, 29, 5,
       "这个月的灵石月俸又迟了。同屋的师兄提议一起下山接些散活。", K::sect_standing, 1},
      {"a shared room for a sect's disciple", "hanmen", {"外门弟子"}, 29, 5,
       "这个月的灵石月俸又迟了。同屋的师兄提议一起下山接些散活。", K::sect_standing, 0},
      {"an inn for a life on a sect's roll", "sect_heaven_chosen", {"宗门在册"}, 57, 3,
       "你暂住的客栈在夜里起了一场大火。", K::never_had, 1},
      {"an inn for a loose cultivator", "hanmen", {}, 57, 3, "你暂住的客栈在夜里起了一场大火。", K::never_had, 0},
      {"the entrance test on the wall at fifty-six", "sect_heaven_chosen", {}, 56, 2,
       "你入门时的资质测评被抄在宗门的告示墙上，至今没人揭下来。", K::child_scene, 1},
      {"the entrance test on the wall at twenty-two", "sect_heaven_chosen", {}, 22, 2,
       "你入门时的资质测评被抄在宗门的告示墙上，至今没人揭下来。", K::child_scene, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    state.get_character_ref()["origin_id"] = c.origin;
    state.set_age(c.age);
    StoryCheck check;
    check.begin_life(1, state);
    for (const char* t : c.tags) state.add_tag(t);
    // The card before it, after which the life holds the tags.
    check.shown(state);
    check.observe(Json{{"id", "event:v19.mortal.regular.before"}, {"title", "前"}, {"text", "风吹过。"}}, c.age, 0,
                  Json::object(), state);
    check.shown(state);
    state.set_age(c.age + c.span);
    check.observe(Json{{"id", c.id}, {"title", c.title}, {"text", c.text}}, c.age, 0, Json::object(), state);
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
  // Two scenes of one kind: the two floods, by title.
  state.start_new_game();
  StoryCheck check;
  check.begin_life(1, state);
  for (std::int64_t age : {27, 36}) {
    check.shown(state);
    check.observe(Json{{"id", tfmt("event:v19.mortal.regular.flood%d", age)}, {"title", "山洪"}, {"text", "水来了。"}},
                  age, 0, Json::object(), state);
  }
  EXPECT_EQ(check.count(K::repeated_scene), 1);
  // Two stray yellow dogs at the door in one old age, by their titles.
  state.start_new_game();
  StoryCheck dogs;
  dogs.begin_life(1, state);
  for (const char* title : {"黄狗", "跟路的狗"}) {
    dogs.shown(state);
    dogs.observe(Json{{"id", tfmt("event:v19.mortal.regular.%s", title)}, {"title", title}, {"text", "一条黄狗。"}}, 60, 0,
                 Json::object(), state);
  }
  EXPECT_EQ(dogs.count(K::repeated_scene), 1);
  // The first flight on a tool, told before and after a card that flew the character over a plain.
  for (const bool flown : {true, false}) {
    state.start_new_game();
    StoryCheck first;
    first.begin_life(1, state);
    const std::vector<const char*> said = {"你御器飞过一片荒原，前面的云里忽然冒出一个人。",
                                           "这一日你头一回让法器稳稳托住了自己。"};
    for (std::size_t i = 0; i < said.size(); ++i) {
      first.shown(state);
      first.observe(Json{{"id", tfmt("event:v19.fd.regular.fixture%d", static_cast<int>(i))},
                         {"title", "卡"},
                         {"text", said[flown ? i : said.size() - 1 - i]}},
                    115 + static_cast<std::int64_t>(i), 0, Json::object(), state);
    }
    EXPECT_EQ(first.count(K::repeated_scene), flown ? 1 : 0) << (flown ? "flown first" : "first flight first");
  }
  // The nascent soul's first flight from the body, told by the ripple after the breakthrough and again by a
  // card of the realm; a later outing that claims no first is one telling.
  struct Flight {
    const char* what;
    const char* later;
    std::int64_t expected;
  };
  const Flight flights[] = {
      {"the first flight told twice", "元婴到了能出窍远游的时候。可第一次离体，你只飘出十丈远就逃回了丹田。", 1},
      {"an outing after it", "你让元婴离体远游。一念之间，元婴已越过万水千山。", 0},
  };
  for (const Flight& f : flights) {
    SCOPED_TRACE(f.what);
    state.start_new_game();
    StoryCheck soul;
    soul.begin_life(1, state);
    const char* said[] = {"元婴第一次离体出游，你借它的眼看见了自己盘坐的身影。", f.later};
    for (int i = 0; i < 2; ++i) {
      soul.shown(state);
      soul.observe(Json{{"id", tfmt("event:v19.ys.regular.fixture%d", i)}, {"title", "卡"}, {"text", said[i]}},
                   330 + i, 0, Json::object(), state);
    }
    EXPECT_EQ(soul.count(K::repeated_scene), f.expected);
  }
  // The camp's amnesty told by its edict and then by a rumour of one: one scene, met twice.
  state.start_new_game();
  state.get_character_ref()["origin_id"] = "exile_people";
  StoryCheck amnesty;
  amnesty.begin_life(1, state);
  for (const char* id : {"event:v19.mortal.regular.old_amnesty", "event:v19.mortal.regular.exile_old_amnesty_rumor"}) {
    amnesty.shown(state);
    amnesty.observe(Json{{"id", id}, {"title", "赦"}, {"text", "营里传来消息。"}}, 60, 0, Json::object(), state);
  }
  EXPECT_EQ(amnesty.count(K::repeated_scene), 1);
  // One scene twice by two cards: the herb-hut child's town plagues (the fate chain's remedy, then the
  // sealed city), the old ferryman who can row no more (the ferry stopped, then the pole handed over), and
  // a knock on a snowed-in night (a neighbour come for the midwife, then a deserter at the door), the
  // villagers at the abbey gate for its rain rite (begging the young disciple, or the villages' rite, then the
  // drought's), the clan at the end of a long life (the whole clan kneeling to one, then its last old man), and
  // an elder of one's sect defecting with its treasure (by the sect's lane, then by the regular pool).
  const std::pair<const char*, const char*> twice[] = {
      {"event:v19.mortal.regular.youth_rain_rite", "event:v19.mortal.daoist.11"},
      {"event:v19.mortal.regular.daoist_mid_rain_ritual", "event:v19.mortal.daoist.11"},
      {"event:v19.fate_chain.medicine_child.mid.a1.plague_recipe", "event:v19.mortal.regular.mid_sealed_city"},
      {"event:v19.mortal.regular.old_ferry_rope", "event:v19.mortal.regular.old_ferry_pole"},
      {"event:v19.mortal.regular.old_midwife_snow", "event:v19.mortal.regular.town_old_snow_lodger"},
      {"event:v19.st.regular.ancestral_hall", "event:v19.st.mortal_heart.last_of_kin"},
      {"event:v19.ys.sect.defector_elder", "event:v19.ys.regular.sect_elder_betrayal"},
  };
  for (const auto& [first, second] : twice) {
    SCOPED_TRACE(second);
    state.start_new_game();
    state.get_character_ref()["origin_id"] = "medicine_child";
    StoryCheck scene;
    scene.begin_life(1, state);
    for (const char* id : {first, second}) {
      scene.shown(state);
      scene.observe(Json{{"id", id}, {"title", "卡"}, {"text", "这一年出了件事。"}}, 60, 0, Json::object(), state);
    }
    EXPECT_EQ(scene.count(K::repeated_scene), 1);
  }
  // A repeatable card met again word for word is the scene twice; in another telling it is not.
  for (const bool same : {true, false}) {
    SCOPED_TRACE(same ? "the same telling" : "another telling");
    state.start_new_game();
    StoryCheck toxin;
    toxin.begin_life(1, state);
    for (const char* text : {"丹毒终于沉进了经脉。", same ? "丹毒终于沉进了经脉。" : "丹毒跟着你结了丹。"}) {
      toxin.shown(state);
      toxin.observe(Json{{"id", "event:v19.fd.medicine.herb.toxin01"}, {"title", "丹毒入脉"}, {"text", text}}, 160, 0,
                    Json::object(), state);
    }
    EXPECT_EQ(toxin.count(K::repeated_scene), same ? 1 : 0);
  }
  // The sweetheart's letter whose answer lets the vow go: the vow was held when the letter came.
  state.start_new_game();
  StoryCheck letter;
  letter.begin_life(1, state);
  state.add_tag("青梅之约");
  letter.shown(state);
  state.remove_tag("青梅之约");
  letter.observe(Json{{"id", "event:v19.qi.regular.childhood_letter"}, {"title", "青梅来信"},
                      {"text", "村里捎来一封信，是那个和你约好“等你回来”的人写的。"}},
                 40, 1, Json::object(), state);
  EXPECT_EQ(letter.count(K::unintroduced), 0);
}

// What a second close reading counted across cards: the village as home
// after the life never went back, the inner court told then denied, the two
// quack pills, a death told near long before the end, a clan ending for a
// life that left the clan, the camp's hero for a sect's elder, a breach of
// heaven told as a death, and a clean karma beside a review that owes.
TEST(StoryCheck, ReadsWhatTheLaterCardsOfALifeBelie) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  using K = StoryCheck::Kind;
  struct Card {
    const char* id;
    const char* text;
    std::int64_t age;
    const char* ending = nullptr;  // the farewell's ending text, when the life ends on this card
    const char* ending_type = "natural_death";
  };
  struct Case {
    const char* what;
    const char* origin;
    std::vector<const char*> tags;
    std::vector<Card> cards;
    K kind;
    std::int64_t expected;
  };
  const char* wasteland_hero = "江星河以一副硬骨头走遍荒原。马匪见了江星河要让路，骨市里提到江星河要举杯。"
                               "有人问江星河是谁，老人只说：江星河是荒原自己养出来的侠。";
  const char* told_a_death = "沈青的一生至此走到了尽头，享年五百九十五岁。尘归尘，土归土，世间从此少了一个名字。";
  const char* clean_owed = "雷落尽了。干净的因果收成一线，不欠天，也不欠人。（劫考八维——道心：心如磐石。因果：犹有旧账。）";
  const char* clean_told = "王少白渡劫失败。干净的因果收成一线，不欠天，也不欠人。";
  const char* clean_clean = "雷落尽了。干净的因果收成一线，不欠天，也不欠人。（劫考八维——道心：心如磐石。因果：因果两清。）";
  const Case cases[] = {
      {"back in the village after never going back",
       "rural",
       {},
       {{"event:v19.mortal.regular.a", "你背着爹娘走了一夜山路。你再也没有回去过。", 32},
        {"event:v19.mortal.regular.b", "你回村那天，村口的石碾上插着一把柴刀。", 55}},
       K::gone_acting,
       1},
      {"back in the village, never having left", "rural", {}, {{"event:v19.mortal.regular.b", "你回村那天，村口的石碾上插着一把柴刀。", 55}},
       K::gone_acting, 0},
      {"the outer register after the inner court was told",
       "clan_branch",
       {},
       {{"event:v19.mortal.regular.a", "你一路拼到第九，入了内门名册。", 49},
        {"event:v19.mortal.regular.b", "这些年你的名字一直记在外门的册子上。", 62}},
       K::never_had,
       1},
      {"the quack's pill twice",
       "hanmen",
       {},
       {{"event:v19.mortal.regular.mid_pill_seller", "集上来了个穿道袍的人。", 28},
        {"event:v19.mortal.regular.old_tonic_peddler", "集上来了个游方郎中。", 45}},
       K::repeated_scene,
       1},
      {"death near, nineteen years before the end",
       "hanmen",
       {},
       {{"event:v19.mortal.regular.a", "你知道自己的日子不多了。", 80},
        {"event:v19.mortal.regular.b", "灯火熄了。", 99, "姚临川寿终。"}},
       K::death_near,
       1},
      {"death near, two years before the end",
       "hanmen",
       {},
       {{"event:v19.mortal.regular.a", "你知道自己的日子不多了。", 80},
        {"event:v19.mortal.regular.b", "灯火熄了。", 82, "姚临川寿终。"}},
       K::death_near,
       0},
      {"the clan mourns a life that left it",
       "clan_branch",
       {"出族自立"},
       {{"event:v19.mortal.regular.b", "灯火熄了。", 190, "薛鹤年在家族分给的洞府里坐化，享年一百九十岁。"}},
       K::gone_acting,
       1},
      {"the clan mourns its own", "clan_branch", {}, {{"event:v19.mortal.regular.b", "灯火熄了。", 190, "薛鹤年在家族分给的洞府里坐化，享年一百九十岁。"}},
       K::gone_acting, 0},      {"the abbey's lamp by one who went to a sect", "daoist_disciple", {"外门弟子"},
       {{"event:v19.mortal.regular.b", "灯火熄了。", 142, "贺白芷听了一辈子晨钟，到一百四十二岁仍停在炼气。长明灯旁的蒲团还温着，磬声响过三遍，人已坐着去了。"}},
       K::gone_acting, 1},
      {"the abbey's lamp by one who stayed", "daoist_disciple", {},
       {{"event:v19.mortal.regular.b", "灯火熄了。", 142, "贺白芷听了一辈子晨钟，到一百四十二岁仍停在炼气。长明灯旁的蒲团还温着，磬声响过三遍，人已坐着去了。"}},
       K::gone_acting, 0},
      {"the wasteland's hero told of a sect's elder as a camp man", "exile_people", {"内门弟子"},
       {{"event:v19.mortal.regular.b", "灯火熄了。", 392, wasteland_hero}}, K::never_had, 1},
      {"the wasteland's hero of a camp man", "exile_people", {}, {{"event:v19.mortal.regular.b", "灯火熄了。", 92, wasteland_hero}},
       K::never_had, 0},
      {"a breach of heaven told as a death", "exile_people", {},
       {{"event:v19.mortal.regular.b", "天门开了。", 595, told_a_death, "demonic_ascension"}}, K::never_had, 1},
      {"a death told as a death", "exile_people", {}, {{"event:v19.mortal.regular.b", "灯火熄了。", 595, told_a_death}},
       K::never_had, 0},
      {"a death of years told in the furnace's poison fire", "medicine_child", {},
       {{EventScheduler::ENDING_EPILOGUE_EVENT_ID, "人走了，名字还挂在旁人的话头上。", 43,
         "薛观复与毒斗了一辈子，最后倒在旧炉的毒火里，还有半张解方没写完。", "medicine_child_poison_backlash"}},
       K::never_had, 1},
      {"a death of years told as the poison wearing the years", "medicine_child", {},
       {{EventScheduler::ENDING_EPILOGUE_EVENT_ID, "人走了，名字还挂在旁人的话头上。", 43,
         "薛观复与毒斗了一辈子，积在骨血里的丹毒却一年年反噬回来，耗尽了最后的寿数。", "medicine_child_poison_backlash"}},
       K::never_had, 0},
      {"a mishap told of a mishap", "hanmen", {},
       {{"event:v19.mortal.regular.b", "山道上落了石。", 43, "姚临川在山路上遭了意外，四十三岁身亡。", "heng_death"}},
       K::never_had, 0},
      {"a clean karma beside a review row that owes", "rural", {},
       {{"event:v19.mortal.regular.b", "雷来了。", 593, clean_owed, "ascended"}}, K::never_had, 1},
      {"a clean karma beside a clean review row", "rural", {},
       {{"event:v19.mortal.regular.b", "雷来了。", 593, clean_clean, "ascended"}}, K::never_had, 0},
      {"a clean karma after a review card that owes", "rural", {},
       {{"event:v19.mortal.regular.a", "（劫考八维——道心：心如磐石。因果：犹有旧账。）", 590},
        {"event:v19.mortal.regular.b", "雷来了。", 593, clean_told, "tribulation_failed"}},
       K::never_had, 1},
      {"a clean karma after a review card that reads clean", "rural", {},
       {{"event:v19.mortal.regular.a", "（劫考八维——道心：心如磐石。因果：因果两清。）", 590},
        {"event:v19.mortal.regular.b", "雷来了。", 593, clean_told, "tribulation_failed"}},
       K::never_had, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    state.get_character_ref()["origin_id"] = c.origin;
    state.set_age(c.cards.front().age);
    StoryCheck check;
    check.begin_life(1, state);
    for (const char* t : c.tags) state.add_tag(t);
    for (const Card& card : c.cards) {
      state.set_age(card.age);
      state.set_stat("lifespan", 2);
      check.shown(state);
      Json outcome = Json::object();
      if (card.ending) outcome["ending"] = Json{{"type", card.ending_type}, {"text", card.ending}};
      check.observe(Json{{"id", card.id}, {"title", "卡"}, {"text", card.text}}, card.age, 0, outcome, state);
    }
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

// An ending chosen on a card (割据苟存) is the life's last word: a life that
// goes on after it is counted; one that ended on it, or a death on a failed
// check that a save refused, is not.
TEST(StoryCheck, ALifeGoingOnAfterTheEndingItChoseIsCounted) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  const Json chosen = Json{{"type", "forced_ending"}, {"ending", "spirit_lifespan_end"}, {"chosen", true}};
  const Json death = Json{{"type", "forced_ending"}, {"ending", "heng_death"}};
  const struct {
    const char* what;
    Json effect;
    bool ended;
    std::int64_t expected;
  } cases[] = {
      {"went on after the ending it chose", chosen, false, 1},
      {"ended on the ending it chose", chosen, true, 0},
      {"a death refused by a save", death, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    StoryCheck check;
    check.begin_life(1, state);
    check.shown(state);
    const Json card = {{"id", "event:v19.demon.final_card"},
                       {"title", "天魔终局"},
                       {"text", "寿数已到尽头。"},
                       {"choices", Json::array({Json{{"text", "割据苟存"}, {"effects", Json::array({c.effect})}}})}};
    Json outcome = Json::object();
    if (c.ended) outcome["ending"] = Json{{"type", "spirit_lifespan_end"}, {"text", "沈青在魔域一隅坐化。"}};
    check.observe(card, 600, 0, outcome, state);
    EXPECT_EQ(check.count(StoryCheck::Kind::after_epilogue), c.expected);
  }
}

TEST(StoryCheck, TheCampsSickbedIsCountedOnlyOfALifeAlreadyInItsCaveAbode) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  const char* sickbed = "那一冬你病得只剩一口气，同乡连草席都备下了。垂死挣扎——阎王殿的门槛就在脚下，你硬是没有跨过去。";
  const struct {
    const char* what;
    int shown_at;
    int after;
    std::int64_t expected;
  } cases[] = {
      {"a foundation in its cave abode", 2, 2, 1},
      {"the card that lifted a camp man to the foundation", 1, 2, 0},
      {"a camp man", 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    state.get_character_ref()["origin_id"] = "exile_people";
    state.set_realm(c.shown_at);
    StoryCheck check;
    check.begin_life(1, state);
    check.shown(state);
    state.set_realm(c.after);
    check.observe(Json{{"id", "event:v19.breakthrough.foundation"}, {"title", "筑基"}, {"text", "你冲关筑基。"}}, 60, 0,
                  Json{{"relic_save_notice_line", sickbed}}, state);
    EXPECT_EQ(check.count(StoryCheck::Kind::never_had), c.expected);
  }
}

// Seeded lives of the eight origins: what must never happen does not, and
// chained follow-ups keep their cause's time. Every finding is printed.
TEST(StoryCheck, SeededLivesOfEveryOriginReadAsOneStory) {
  LogCapture quiet;
  const StoryCheck check = StoryCheck::run(320, 1);
  std::string report;
  for (const std::string& line : check.report_lines()) report += line + "\n";
  for (const StoryCheck::Kind kind : {StoryCheck::Kind::after_epilogue, StoryCheck::Kind::gender,
                                      StoryCheck::Kind::realm_word, StoryCheck::Kind::stated_age,
                                      StoryCheck::Kind::repeated, StoryCheck::Kind::unintroduced,
                                      StoryCheck::Kind::early_follow_up, StoryCheck::Kind::uncaused_follow_up,
                                      StoryCheck::Kind::gone_acting, StoryCheck::Kind::never_had,
                                      StoryCheck::Kind::repeated_sentence, StoryCheck::Kind::orphan_kin,
                                      StoryCheck::Kind::literacy, StoryCheck::Kind::child_scene,
                                      StoryCheck::Kind::arabic_digit, StoryCheck::Kind::breakthrough_far,
                                      StoryCheck::Kind::sect_standing, StoryCheck::Kind::elder_age,
                                      StoryCheck::Kind::death_near})
    EXPECT_EQ(check.count(kind), 0) << StoryCheck::kind_name(kind) << "\n" << report;
  ASSERT_GT(check.follow_ups(), 0);
  EXPECT_GE(static_cast<double>(check.follow_ups_kept()), 0.95 * static_cast<double>(check.follow_ups())) << report;
}

}  // namespace
}  // namespace xianlu
