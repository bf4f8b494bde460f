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

// The result is in whole years, and two values are special: 0 means a time was stated but it is
// shorter than a year, and -1 means no time was stated at all. chain_window below takes the same
// two values, so they must stay apart.
TEST(StoryTime, PromisedYearsReadTheFirstPromise) {
  struct Case {
    const char* text;
    std::int64_t years;
  };
  // The first time in the text decides, even when a later one is longer: 三日后压轴，两年后再见 gives 0 for
  // the three days, not 2. Vaguer times are covered too, with 秋收之后 and 明年 each counting as one
  // year and 过几日 as 0. Forty-nine days also stays at 0.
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

// The arguments are the age at the cause, the promised years, and the length of one card's step in
// the realm. The due age is the cause's age plus the promise, and the latest age adds some slack
// on top of that.
TEST(StoryTime, ChainWindowKeepsAnUnstatedTimeToTheNextCard) {
  // No time said: due at once, within one card of the realm.
  EXPECT_EQ(story_time::chain_window(40, -1, 3).due, 40);
  // With nothing promised the slack is the full step, so 40 + 3 = 43.
  EXPECT_EQ(story_time::chain_window(40, -1, 3).latest, 43);
  // A stated time in a realm of long beats is missed by no more than its own length.
  EXPECT_EQ(story_time::chain_window(300, 10, 40).due, 310);
  // Here the slack is the smaller of the promise and the step: 310 + 10 = 320, not 310 + 40 = 350.
  // Otherwise a promise of ten years could be met forty years late and still pass as kept.
  EXPECT_EQ(story_time::chain_window(300, 10, 40).latest, 320);
  // A matter of days still allows one year.
  EXPECT_EQ(story_time::chain_window(20, 0, 5).latest, 21);
}

// Chinese numerals and plain digits go through the same function, which takes UTF-32 text so that
// one element is one character. Anything that isn't a numeral gives -1, so a caller must test for
// that before using the result as a count or an age.
TEST(StoryTime, NumeralsOfTheTexts) {
  EXPECT_EQ(story_time::numeral_value(U"十八"), 18);
  EXPECT_EQ(story_time::numeral_value(U"一百零二"), 102);
  EXPECT_EQ(story_time::numeral_value(U"两千"), 2000);
  EXPECT_EQ(story_time::numeral_value(U"49"), 49);
  // The second argument is optional and receives the size of the numeral's last unit. For 七百 that
  // is 100, which tells a round number of hundreds from an exact figure.
  std::int64_t unit = 0;
  EXPECT_EQ(story_time::numeral_value(U"七百", &unit), 700);
  EXPECT_EQ(unit, 100);
  EXPECT_EQ(story_time::numeral_value(U"甲"), -1);
}

// stated_ages turns a text into ranges of age, low to high, that the character must lie in. A text
// that says nothing binding about the character gives no range, and then any age fits.
TEST(StoryCheck, StatedAgesHoldTheCharacterToThem) {
  struct Case {
    const char* text;
    std::int64_t age;
    bool fits;
  };
  // The wording decides how tight the range is. 你十八岁了 is the present, so 22 is refused. 十三岁那年 is a
  // memory, so 19 passes, but 11 does not, because that year hasn't come yet. In the same way 六十多岁
  // is refused at 42, though the sentence tells of a past event.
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
    // Starting from true lets a text without claims fit, and a text with several claims must
    // satisfy them all.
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
  // Locals are destroyed in reverse order, so the directory and the log capture outlive the
  // services that are built after them. state is borrowed from services and must not be used once
  // that is gone.
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  // A card written with only its JSON and an age gets an empty outcome: no ending, nothing gained.
  // Cases that need either one pass it as the third value.
  struct Read {
    Json card;
    std::int64_t age;
    Json outcome = Json::object();
  };
  // These cards carry an id and a title but no text, so a finding on them has to come from the id
  // together with the state and the cards read before. Renaming a shipped event therefore breaks
  // the cases that name it.
  const auto shipped = [](const char* id) { return Json{{"id", id}, {"title", "卡"}}; };
  // Here it is the other way round: the id is the same for each such card, and the words have to
  // bring about the finding.
  const auto saying = [](const char* text) { return Json{{"id", "event:v19.fixture"}, {"title", "卡"}, {"text", text}}; };
  // A step of a theme tree no content holds.
  const auto step = [](const char* stage, const char* text) {
    // The std::string around the first part is needed, since two C strings can't be joined with +.
    // The stage must come last in the id, in the same place as in the shipped tree ids used below.
    return Json{{"id", std::string("event:v19.tree.fixture.") + stage}, {"title", "卡"}, {"text", text}};
  };
  // Only the count of the one named kind is compared, so a case says nothing about other findings
  // its cards may raise.
  struct Case {
    const char* what;
    std::vector<const char*> tags;
    std::vector<Read> cards;
    StoryCheck::Kind kind;
    std::int64_t expected;
  };
  // This is the outcome that makes the farewell a true end. A farewell without it is counted at
  // once, with no later card needed, as the last two cases show.
  const Json ended = Json{{"ending", Json{{"type", "natural_death"}}}};
  // The tree_decade cases show that years alone don't decide. From 227 to 245, with a card
  // between, is counted; 600 to 610 on the very next card is not. The words can turn either result
  // round: 次日一早 makes the ten years a fault, while 这些年里 excuses the eighteen years from 600 to
  // 618. The repeated_scene pair is given in both orders because either banquet may come first.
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
    // Each case gets a new game and a new StoryCheck, so neither tags nor counts carry over from
    // the one before.
    state.start_new_game();
    // Tags go in before begin_life, so the life holds them from its start. Some cases do without a
    // tag on purpose: a burial told only in a card's words must still make the father count as
    // gone.
    for (const char* t : c.tags) state.add_tag(t);
    StoryCheck check;
    check.begin_life(1, state);
    // For each card shown is called first, then observe with the card and its outcome. The age is
    // passed as an argument while the state's own age stays where the new game put it, so a case
    // here must not depend on the state's age.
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
  // This is the smallest batch for which shares are reported, so the test also covers that lower
  // limit and follows the constant if it changes.
  const std::int64_t lives = StoryCheck::STOCK_MIN_LIVES;
  // One StoryCheck reads all the lives, since a share can only be taken over the whole batch. No
  // origin is set here, so the shares come out as expected only while each new game starts with
  // the same one.
  for (std::int64_t life = 0; life < lives; ++life) {
    state.start_new_game();
    check.begin_life(static_cast<std::uint64_t>(life), state);
    // Each said as a sentence of its own; the list keeps it without its full stop.
    std::string text;
    // The pairs differ by a single life through < and <=. In a batch of 40, half is said in 20
    // lives and over_half in 21, quarter in 10 and over_quarter in 11. Lives past the middle say
    // nothing, yet they still count in the total that the shares are taken from.
    if (life < lives / 2) text += std::string(half) + "。";
    if (life <= lives / 2) text += std::string(over_half) + "。";
    if (life < lives / 4) text += std::string(quarter) + "。";
    if (life <= lives / 4) text += std::string(over_quarter) + "。";
    check.shown(state);
    check.observe(Json{{"id", "event:v19.fixture"}, {"title", "卡"}, {"text", text}}, 20, 0, Json::object(), state);
  }
  // Only the last life is closed by hand. The earlier ones are followed directly by the next
  // begin_life, so that call has to be enough to finish them.
  check.end_life();
  // The list may hold a line in a slightly different form from the constant, so this looks for the
  // words inside a line and doesn't ask for equality.
  const auto said = [](const std::vector<std::string>& lines, const char* sentence) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return text::contains(l, sentence); });
  };
  // With no argument the share is one half. over_half has a comma inside it and is still expected
  // as one entry, so sentences are cut at the full stop and not at commas.
  const std::vector<std::string> over_halves = check.stock_sentences();
  EXPECT_EQ(over_halves.size(), 1u);
  EXPECT_TRUE(said(over_halves, over_half));
  // The argument divides the number of lives, so 4 asks for more than a quarter. Three sentences
  // pass: half and over_half are well above it and over_quarter is one life above, while quarter
  // sits exactly on the line and is left out. The size check also catches stray entries.
  const std::vector<std::string> over_quarters = check.stock_sentences(4);
  EXPECT_EQ(over_quarters.size(), 3u);
  for (const char* s : {half, over_half, over_quarter}) EXPECT_TRUE(said(over_quarters, s)) << s;
  EXPECT_FALSE(said(over_quarters, quarter));
  // Under STOCK_MIN_LIVES an origin's shares say nothing yet.
  StoryCheck few;
  // All the lives of this second check, a batch of one, read the sentence, yet the list must stay
  // empty. A share from so few lives would make nearly any sentence look like stock.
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
  // One origin and a fixed first seed make the batch the same on each run, so a seed named in a
  // failure can be played again.
  SimulationRunner runner;
  runner.set_origins({"exile_people"});
  runner.set_life_seeds(1);
  struct Card {
    std::string id;
    std::string result;
    bool ends = false;
  };
  // The card callback fills this for the life being played, and the callback at the life's end
  // reads it and clears it. Both lambdas hold these locals by reference, which is fine because run
  // is finished with them before the test returns.
  std::vector<Card> cards;
  std::int64_t stands_before_farewell = 0;
  std::string faults;
  const std::string stand = "垂死挣扎";
  runner.run(
      60,
      [&](const Json& card, std::int64_t, std::int64_t, const Json& outcome) {
        // Only the three things needed later are copied out of the JSON, whose references belong
        // to the call. An ending is recognised by its key being there, whatever its type.
        cards.push_back({json::get_string(card, "id"), json::get_string(outcome, "result_text"), json::has(outcome, "ending")});
      },
      [&](GameState& state, const Json&) {
        const auto farewell = std::find_if(cards.begin(), cards.end(), [](const Card& c) {
          return c.id == EventScheduler::ENDING_EPILOGUE_EVENT_ID;
        });
        const std::string seed = std::to_string(runner.life_seed());
        // A life without a farewell has nothing to check and is passed over. For the others the
        // first farewell must also be the last card, so a second farewell is caught by the same
        // comparison.
        if (farewell != cards.end()) {
          if (farewell + 1 != cards.end()) faults += seed + ": a card after the farewell\n";
          // Both sides must agree: the outcome has to carry an ending, and the game itself must no
          // longer be active.
          if (!farewell->ends || state.is_game_active()) faults += seed + ": the life goes on past the farewell\n";
          if (text::contains(farewell->result, stand)) faults += seed + ": the last stand told under the farewell\n";
          // The search stops before the farewell, because a stand told on the farewell itself is a
          // fault and must not count as one that came earlier. The size test below it keeps
          // farewell - 3 inside the vector: with the farewell at index 2 that iterator would lie
          // before the beginning.
          const bool stood = std::any_of(cards.begin(), farewell, [&](const Card& c) { return text::contains(c.result, stand); });
          // A stand in the last years of the life: the farewell followed it.
          if (stood && farewell - cards.begin() >= 3 &&
              std::any_of(farewell - 3, farewell, [&](const Card& c) { return text::contains(c.result, stand); }))
            ++stands_before_farewell;
        }
        // Without this the next life's search would find the farewell of the life before and
        // report the new cards as coming after it.
        cards.clear();
      });
  EXPECT_TRUE(faults.empty()) << faults;
  // The batch holds lives whose last stand fired just before the end.
  EXPECT_GT(stands_before_farewell, 0);
}

// Each pair of cases mostly keeps the words and changes one fact of the life, such as its origin,
// age or a tag, to show that this fact decides the finding.
TEST(StoryCheck, ReadsKinLettersAgesAndDigitsAgainstTheLife) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  using K = StoryCheck::Kind;
  // Words are read from four places: the title, the card's text, its result and the text of an
  // ending. The eggs stand only in a result, the heirs only in an ending, and the rite is named
  // only by the title 及笄, so each place has a case that fails if it is no longer read.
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
  // A stated age has to be reached: 年过六旬 is a fault at 44 and none at 62. The tag 成家立业 changes
  // what a life may have, so an orphan who holds it can protect a household and an exile who holds
  // it can leave heirs.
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
    // The origin is written straight into the character after the new game has built it and before
    // begin_life, so the check reads the life under this origin.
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
    // In these cases 0 is a mortal, 1 the qi realm, 2 the foundation and 3 the golden core.
    int realm;
    std::int64_t reached;  // the age the realm came at
    std::int64_t age;      // the age the card is read at
    std::vector<const char*> tags;
    std::int64_t lifespan;  // years left
    const char* text;
    K kind;
    std::int64_t expected;
  };
  // Spans are measured from reached to age. 结丹已有三年 with the core at 149 is false at 160, eleven
  // years on, and true at 152. 两百余载 fails for 109 to 241, which is 132 years, and holds for 30 to
  // 240, which is 210. The elder's three hundred years of core belong to someone else and bind
  // nobody.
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
    // The text speaks of two hundred years ago. Read at 455 it points to age 255, before this
    // life's realm came at 300, so being a qi disciple then is a fault. Read at 300 it points to
    // age 100, just when the qi realm came, and it holds.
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
    // The realm and the age it came at are set before begin_life, and the reading age only after
    // it. The gap between the two is what many cases test: a foundation reached at 40 and a feast
    // read at 70 gives thirty years. Setting the later age first would leave no gap.
    state.set_age(c.reached);
    for (const char* t : c.tags) state.add_tag(t);
    StoryCheck check;
    check.begin_life(1, state);
    state.set_age(c.age);
    // These are the years still left, not the total span. A doctor who gives the character until
    // next spring is wrong with 20 left and right with 1.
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
    // The whole list is replaced, so the sunk case holds nothing at all, whatever the new game
    // handed out.
    state.get_character_ref()["possessions"] =
        kept ? Json::array({Json{{"name", "残缺王印"}}}) : Json::array();
    StoryCheck check;
    check.begin_life(1, state);
    check.shown(state);
    // The claim about the seal stands in the ending's text, not on the card. The ending also names
    // the age of 136, which is the age passed to observe, so the two agree.
    const Json ending = Json{{"ending", Json{{"text", "你揣着那方残印熬到一百三十六岁。残印落在枕边。"}}}};
    check.observe(Json{{"id", "event:v19.ending_epilogue"}, {"title", "灯尽回望"}, {"text", "灯熄了。"}}, 136, 0,
                  ending, state);
    EXPECT_EQ(check.count(K::never_had), kept ? 0 : 1);
  }
  // The same result twice in a life reads as a loop; once is a story.
  state.start_new_game();
  StoryCheck check;
  // begin_life stands outside the loop on purpose, so both cards belong to one life. The first
  // result at 30 must count nothing, and the same words at 33 must count once.
  check.begin_life(1, state);
  const Json result = Json{{"result_text", "丹色发黄，火候差了些，服下去倒也暖了丹田。"}};
  for (std::int64_t age : {30, 33}) {
    check.shown(state);
    check.observe(Json{{"id", "event:v19.mortal.herb.fixture"}, {"title", "药炉"}, {"text", "灶上生火。"}}, age, 0,
                  result, state);
    EXPECT_EQ(check.count(K::repeated_result), age == 30 ? 0 : 1);
  }
}

// Seeded lives of the eight origins: what must never happen does not, and
// chained follow-ups keep their cause's time. Every finding is printed.
TEST(StoryCheck, SeededLivesOfEveryOriginReadAsOneStory) {
  LogCapture quiet;
  // The arguments are fixed, so the same batch is read each time and a finding can be met again.
  const StoryCheck check = StoryCheck::run(320, 1);
  // The report is joined once up front and attached to each failing check, so one failure shows
  // the findings of the whole batch and not just those of its own kind.
  std::string report;
  for (const std::string& line : check.report_lines()) report += line + "\n";
  // The listed kinds must not occur even once. elapsed_claim, tree_decade, repeated_scene and
  // repeated_result are tested by hand above but are not in this list, so the batch may raise them
  // without failing. A new kind is not held to zero until it is added here.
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
  // With no follow-ups the comparison below would be 0 >= 0 and pass without having tested
  // anything, so the test stops here instead.
  ASSERT_GT(check.follow_ups(), 0);
  // One in twenty may miss its window: of 200 follow-ups at least 190 must be kept. Those that
  // come too early have no such allowance, because early_follow_up must be zero above.
  EXPECT_GE(static_cast<double>(check.follow_ups_kept()), 0.95 * static_cast<double>(check.follow_ups())) << report;
}

}  // namespace
}  // namespace xianlu
