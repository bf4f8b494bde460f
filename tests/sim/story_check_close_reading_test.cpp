// The story check read against cards set before a life by hand: what the
// close readers of whole lives counted (a claim against the record, a card
// the later cards belie, a life that goes on after its chosen ending).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event/scheduler/event_scheduler.h"
#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsWhatACloseReaderOfWholeLivesCounts) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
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
  test::StoryCaseRoom room;
  GameState& state = room.state;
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
  test::StoryCaseRoom room;
  GameState& state = room.state;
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
  test::StoryCaseRoom room;
  GameState& state = room.state;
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

}  // namespace
}  // namespace xianlu
