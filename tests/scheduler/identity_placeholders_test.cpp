// The identity tokens of card and result texts.

#include <gtest/gtest.h>

#include <string>

#include "event/scheduler/text_pipeline.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

using test::SchedulerLife;

// The origin and talent are fixed so that only the name and gender vary between these characters.
Json character(const char* name, const char* gender) {
  return Json{{"name", name}, {"gender", gender}, {"origin_id", "rural"}, {"talent_id", "danlinggen"}};
}

TEST(IdentityPlaceholders, NamesTitlesAndTheirFallbacks) {
  struct Case {
    const char* name;
    const char* title;
    const char* expected_name;
    const char* expected_title;
  };
  for (const Case& c : {Case{"林晚", "", "林晚", "林晚"}, Case{"  ", "", "无名", "无名"},
                        Case{"林#晚", "", "无名修士", "无名修士"}, Case{"林晚", "青#冥", "林晚", "林晚"},
                        Case{"林晚", "青冥子", "林晚", "青冥子"}}) {
    SchedulerLife life(1, 20, character(c.name, "male"));
    // An empty title in the table means that none is set, so set_dao_title isn't called with an
    // empty string.
    if (*c.title) life.state.set_dao_title(c.title);
    EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("{player_name}|{dao_title}|{dao_honor}"),
              std::string(c.expected_name) + "|" + c.expected_title + "|" + c.expected_title)
        << c.name << " / " << c.title;
  }
}

// The form of address follows the character's own gender. With no spouse on record, the pronouns
// take the opposite gender and the name becomes a general word for a partner.
TEST(IdentityPlaceholders, GenderedWordsFollowTheCharacterAndTheSpouse) {
  SchedulerLife woman(2, 60, character("苏蘅", "female"));
  SchedulerLife man(2, 60, character("陆川", "male"));
  const std::string text = "{spouse_call}|{lover_she}|{spouse_she}|{spouse_name}";
  EXPECT_EQ(woman.sched.text_pipeline()._resolve_identity_placeholders(text), "娘子|他|她|道侣");
  EXPECT_EQ(man.sched.text_pipeline()._resolve_identity_placeholders(text), "夫君|她|她|道侣");
  // The spouse is read from the third argument, so an empty record is passed as the second to
  // reach it.
  const Json fd = {{"spouse_name", "沈舟"}, {"spouse_gender", "male"}};
  EXPECT_EQ(woman.sched.text_pipeline()._resolve_identity_placeholders(text, json::empty_object(), fd),
            "娘子|他|他|沈舟");
}

TEST(IdentityPlaceholders, RealmSectSkillAndElements) {
  SchedulerLife life(3, 200, Json{{"name", "韩素"}, {"origin_id", "rural"}, {"talent_root", {{"single", {"火"}}}}});
  const Json qi = {{"sect_name", "落霞宗"}, {"skill_name", "落霞诀"}};
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("{realm_name}·{sect_name}·{skill_name}", qi),
            life.state.get_realm_name() + "·落霞宗·落霞诀");
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("{sect_name}{skill_name}"), "")
      << "empty without the record";
  // The same life gets a new root before each check, so the element tokens must be read from the
  // character at the time of the call.
  life.state.get_character_ref()["talent_root"] = Json{{"single", {"火"}}};
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("{talent_element}、{talent_element_b}"), "火、火")
      << "a one-element root fills both tokens";
  life.state.get_character_ref()["talent_root"] = Json{{"dual", {"金", "水"}}};
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("{talent_element}、{talent_element_b}"),
            "金、水");
  // A known token without a value is replaced by nothing, leaving only the brackets.
  life.state.get_character_ref()["talent_root"] = Json::object();
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("[{talent_element}]"), "[]");
}

TEST(IdentityPlaceholders, OnePassLeavesValuesAndUnknownBracesAlone) {
  SchedulerLife tricky(1, 20, character("{realm_name}", "male"));
  EXPECT_EQ(tricky.sched.text_pipeline()._resolve_identity_placeholders("我名{player_name}"), "我名{realm_name}")
      << "a name put in is never scanned again";
  SchedulerLife life(1, 20, character("林晚", "male"));
  // An unknown token and a lone opening brace stay as written, and the token between them is still
  // replaced.
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("{unknown}与{player_name}{"), "{unknown}与林晚{");
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("没有花括号的一句话"), "没有花括号的一句话");
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders(""), "");
  // Two adjacent tokens leave no text between them, and both must be filled.
  EXPECT_EQ(life.sched.text_pipeline()._resolve_identity_placeholders("{player_name}{player_name}"), "林晚林晚");
}

}  // namespace
}  // namespace xianlu
