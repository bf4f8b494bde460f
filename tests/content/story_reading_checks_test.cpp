// Cards a close reader of whole lives holds to the life (a home, heirs, a
// thing or tie, the age of the scene) carry the gates that make them true.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/content_check.h"
#include "content/story_reading_checks.h"
#include "content/story_test_cards.h"

namespace xianlu::content_check {
namespace {

TEST(StoryReading, ACardLeaningOnAHomeHeirsAThingOrAnAgeCarriesItsGate) {
  struct Case {
    const char* what;
    Json card;
    bool faulty;
  };
  const Json herd = card_saying("你放牛回来，总爱蹲在铺子门口看人打铁。");
  const Json rice = card_saying("这一年风调雨顺，地里的稻子沉甸甸地弯着腰。");
  const Json heirs = card_saying("你这辈子攒下了些钱，本打算留给后人。");
  const Json wife = card_saying("你年轻时在凡间娶过妻，她一个人守着家。");
  const Json sparring = card_saying("你出手之前再无半点征兆，切磋的同门连连叫苦。");
  const Json alms = card_saying("胖屠户笑着说：“小道长，吃了长个子！”");
  const Json sisters = card_saying("你们几个老姐妹如今都老了，还常凑在一处晒太阳。");
  const Json orphans = Json::array({"daoist_disciple", "royal_orphan", "medicine_child"});
  const Case cases[] = {
      {"a herd open to the orphans", herd, true},
      {"a herd for the farm origins", with(herd, {{"exclude_origins", orphans}}), false},
      {"rice fields open to the camp", rice, true},
      {"rice fields closed to the camp alone", with(rice, {{"exclude_origins", Json::array({"exile_people"})}}), true},
      {"rice fields closed to the camp and the orphans",
       with(rice, {{"exclude_origins", Json::array({"exile_people", "daoist_disciple", "royal_orphan", "medicine_child"})}}),
       false},
      {"heirs with no marriage", heirs, true},
      {"heirs behind a marriage", with(heirs, {{"requires_tags", Json::array({"成家立业"})}}), false},
      {"a wife never married", wife, true},
      {"a wife behind the marriage", with(wife, {{"any_tags", Json::array({"成家立业", "儿孙满堂"})}}), false},
      {"fellows out of any sect", sparring, true},
      {"fellows behind the sect gate", with(sparring, {{"sect_only", true}}), false},
      {"a child's growing-up at any age", alms, true},
      {"a child's growing-up too late", with(alms, {{"max_age", 25}}), true},
      {"a child's growing-up in its years", with(alms, {{"max_age", 19}}), false},
      {"the old grown old at any age", sisters, true},
      {"the old grown old in their years", with(sisters, {{"min_age", 55}}), false},
      {"nothing leaned on", card_saying("山下的集市散了。"), false},
      // A village lender's IOUs in the camp; a sect and its fee for a loose cultivator.
      {"a village's IOUs open to the camp", card_saying("借钱的人你大多还记得：东村的赵瘸子，卖豆腐的孙家。"), true},
      {"a village's IOUs closed to the camp",
       with(card_saying("借钱的人你大多还记得：东村的赵瘸子，卖豆腐的孙家。"),
            {{"exclude_origins", Json::array({"exile_people"})}}),
       false},
      {"a sect's fee out of any sect", card_saying("当年供你上山的那笔束脩，是父亲借的。"), true},
      {"a sect's fee behind the sect gate", with(card_saying("当年供你上山的那笔束脩，是父亲借的。"), {{"sect_only", true}}),
       false},
      // A neighbour's child raised beside the character, which the abbey and the flight never gave.
      {"a neighbour's childhood open to the abbey", card_saying("隔壁人家的孩子和你一起长大，一起偷过地主家的枣。"), true},
      {"a neighbour's childhood closed to the abbey and the flight",
       with(card_saying("隔壁人家的孩子和你一起长大，一起偷过地主家的枣。"),
            {{"exclude_origins", Json::array({"exile_people", "daoist_disciple", "royal_orphan"})}}),
       false},
      // A playmate of the village lanes, which the herb hut up the hill never gave.
      {"a tree-climbing playmate closed to the abbey, the flight and the camp but open to the herb hut",
       with(card_saying("你才认出是少年时一同爬树掏鸟窝的伙伴。"),
            {{"exclude_origins", Json::array({"daoist_disciple", "royal_orphan", "exile_people"})}}),
       true},
      {"a tree-climbing playmate closed to the herb hut, the abbey, the flight and the camp",
       with(card_saying("你才认出是少年时一同爬树掏鸟窝的伙伴。"),
            {{"exclude_origins", Json::array({"daoist_disciple", "royal_orphan", "medicine_child", "exile_people"})}}),
       false},
      // Swallows under the eaves of a home the camp's sheds never were.
      {"swallows under the eaves open to the camp", card_saying("开春时，一对燕子在你屋檐下衔泥做窝。"), true},
      {"swallows under the eaves closed to the camp",
       with(card_saying("开春时，一对燕子在你屋檐下衔泥做窝。"), {{"exclude_origins", Json::array({"exile_people"})}}),
       false},
      // The street's neighbours, which the abbey on its hill never had; the heir in flight lodges on a street.
      {"a street's neighbour open to the abbey", card_saying("同住一条街的一个外乡汉子，托你捎个口信。"), true},
      {"a street's neighbour closed to the abbey",
       with(card_saying("同住一条街的一个外乡汉子，托你捎个口信。"), {{"exclude_origins", Json::array({"daoist_disciple"})}}),
       false},
      // A past no tag records told as the life's own, in any telling; told as another's charge it is his.
      {"a deed of the life's past no card records", card_saying("他说你当年一念之差做下的事，害他家破人亡。"), true},
      {"the same past as a stranger's charge", card_saying("你从没见过他，他却咬定，当年害他家破人亡的就是你。"), false},
      {"a deed no card records in the realm's telling",
       with(card_saying("山道上有人截住了你。"),
            {{"text_by_realm", Json{{"min_realm", 1}, {"text", "他说你当年一念之差做下的事，害他师门覆灭。"}}}}),
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(!unread_households_and_ages(c.card).empty(), c.faulty) << c.what;
}

TEST(StoryReading, EveryShippedCardCarriesTheGatesACloseReaderNeeds) {
  const Faults faults = shipped_card_faults(unread_households_and_ages);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

TEST(StoryReading, ALateGateIntoTheDaoHandsItsMethodOverInWords) {
  struct Case {
    const char* what;
    Json option;
    bool faulty;
  };
  const auto gate = [](std::initializer_list<std::pair<const char*, Json>> keys) {
    Json option = Json{{"text", "叩门"}, {"dao_attempt", true}};
    for (const auto& [key, value] : keys) option[key] = value;
    return option;
  };
  const char* silent = "门开了。那人看了你很久，说：“你守的那些经，原来都是真的。”";
  const char* handed = "门开了。那人把一篇功法一句一句念给你听。";
  const Case cases[] = {
      {"a success that hands nothing over", gate({{"result_success", silent}}), true},
      {"a success that hands the method over", gate({{"result_success", handed}}), false},
      {"one telling of several that hands nothing over",
       gate({{"result_success", handed}, {"result_successes", Json::array({handed, silent})}}), true},
      {"an option that is no gate", Json{{"text", "回去"}, {"result_text", silent}}, false},
  };
  for (const Case& c : cases) {
    Json card = card_saying("观后的山峰上亮起一点灯火。");
    card["choices"] = Json::array({c.option});
    EXPECT_EQ(!unhanded_methods(card).empty(), c.faulty) << c.what;
  }
  const Faults faults = shipped_card_faults(unhanded_methods);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu::content_check
