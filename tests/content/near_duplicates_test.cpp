/*
 * Holds one ferry story against a reworded copy, a new story with the same choices and an
 * unrelated one, and expects near_duplicates to flag the first two, each for its own reason. Every
 * fixture has two options, the fewest for which option lists are compared. A second test takes the
 * steps beneath, from cleaning the text to trigrams and their overlap, on inputs small enough to
 * check by hand.
 */
#include "content/near_duplicates.h"

#include <gtest/gtest.h>

namespace xianlu::content_check {
namespace {

Json event_of(std::string id, std::string title, std::string text, std::vector<std::pair<std::string, std::string>> options) {
  Json e{{"id", std::move(id)}, {"title", std::move(title)}, {"text", std::move(text)}, {"choices", Json::array()}};
  // Labels count in both the option and the whole-text comparison, results only in the latter;
  // that lets a story repeat the choices without repeating the text.
  for (auto& [label, result] : options) e["choices"].push_back({{"text", label}, {"result_text", result}});
  return e;
}

const Json kOriginal = event_of(
    "event:v19.qi.regular.ferry", "渡口夜雨",
    "{name}在渡口避雨，撑船的老翁说对岸山里有座荒废的药圃，去年秋天还有人看见过灵芝的光。",
    {{"冒雨过河", "你在药圃的断墙下挖出半株灵芝，手上被荆棘划得全是血口。"},
     {"等雨停了再说", "雨一直下到天明，老翁收了你三枚铜钱，什么也没再提。"}});

TEST(NearDuplicates, CatchesCopiesAndLetsDistinctStoriesPass) {
  struct Case {
    const char* name;
    Json other;
    bool flagged;
    bool options;
  };
  const Case cases[] = {
      {"names and a few words swapped",
       event_of("event:v19.qi.regular.ferry_copy", "渡口秋雨",
                "{name}在渡口避雨，摇船的老汉说对岸山里有座荒废的药园，去年秋天还有人看见过灵芝的光。",
                {{"冒雨渡河", "你在药园的断墙下挖出半株灵芝，手上被荆棘划得全是血口。"},
                 {"等雨停了再说", "雨一直下到天明，老汉收了你三枚铜钱，什么也没再提。"}}),
       true, false},
      {"a new story with the same choices",
       event_of("event:v19.qi.regular.bridge", "断桥",
                "山洪冲断了石桥，桥那头的村子里有人在喊救命，水声盖过了大半。",
                {{"冒雨过河", "你在激流里抓住了一根木梁。"}, {"等雨停了再说", "天亮时村子已经空了。"}}),
       true, true},
      {"another story entirely",
       event_of("event:v19.qi.regular.pawnshop", "当铺旧镜",
                "城西当铺的掌柜拿出一面铜镜，说镜里偶尔会映出不属于这间屋子的人影。",
                {{"买下铜镜", "镜子到手那夜，你梦见一座陌生的宅院。"}, {"转身离开", "掌柜把镜子收回了柜台底下。"}}),
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NearDuplicate> found = near_duplicates({&kOriginal, &c.other});
    // A pair is reported once, with the text match first: the reworded copy's labels also share 4
    // of 8 trigrams, 0.5 against a limit of 0.45, yet options stays false. The assertion ends the
    // test on a wrong count, before found[0] is read.
    ASSERT_EQ(found.size(), c.flagged ? 1u : 0u);
    if (!c.flagged) continue;
    EXPECT_EQ(found[0].first, "event:v19.qi.regular.ferry");
    EXPECT_EQ(found[0].second, json::get_string(c.other, "id"));
    EXPECT_EQ(found[0].options, c.options);
  }
}

TEST(NearDuplicates, PlaceholdersAndPunctuationDoNotCount) {
  EXPECT_EQ(kept_characters("{name}说：「走吧，Go 2 步。」"), U"说走吧Go2步");
  EXPECT_TRUE(trigrams({"{a}，。{b}"}).empty()) << "nothing a reader sees: no trigram";
  EXPECT_TRUE(kept_characters("\xff\xfe").empty()) << "invalid UTF-8 reads as no text";
  EXPECT_EQ(overlap({}, {1}), 0.0);
  // Two keys are shared out of 3 + 3 - 2 = 4 distinct ones.
  EXPECT_EQ(overlap({1, 2, 3}, {2, 3, 4}), 0.5);
}

}  // namespace
}  // namespace xianlu::content_check
