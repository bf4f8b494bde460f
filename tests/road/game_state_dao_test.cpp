// Entering the Dao and the invitation quiz on the live character.

#include <gtest/gtest.h>

#include <set>

#include "data/possession_definitions.h"
#include "event/road/dao_initiation.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

using test::StateFixture;

// Starts a life that holds the invitation card and a single root. The default origin begins
// outside the Dao, so the quiz can arm; passing sect_heaven_chosen gives a life that is in the Dao
// from its first day.
Json invited(const char* origin = "hanmen") {
  return Json{{"origin_id", origin},
              {"talent_id", "danlinggen"},
              {"talent_tag", "单灵根"},
              {"prelude_relic_ids", Json::array({PossessionDefinitions::DAO_INVITATION_CARD})}};
}

// The pointer aims into the record passed in, so callers keep that record in a named local for as
// long as they use the result. It is null when no possession carries the id.
const Json* possession_with_id(const Json& record, const char* id) {
  for (const Json& p : json::array_ref(record, "possessions"))
    if (json::get_string(p, "id") == id) return &p;
  return nullptr;
}

class DaoInvitationTest : public ::testing::Test {
 protected:
  // The loaded quizzes belong to the process, not to the fixture. They are dropped before and
  // after each test so that content swapped in by one test can't reach the next.
  void SetUp() override { DaoInitiation::reset_for_tests(); }
  void TearDown() override { DaoInitiation::reset_for_tests(); }
  StateFixture f;
};

TEST_F(DaoInvitationTest, AMortalWithTheCardStartsWithAQuiz) {
  f.start(invited());
  const Json state = f.state.dao_entry().get_dao_invitation_state();
  const std::vector<std::string> ids = DaoInitiation::get_event_ids();
  // Stops here when there are no quizzes, since a life without them arms nothing and the checks
  // below would fail for that reason alone.
  ASSERT_FALSE(ids.empty());
  EXPECT_TRUE(json::get_bool(state, "pending"));
  EXPECT_EQ(json::get_int(state, "misses"), 0);
  const std::string id = json::get_string(state, "event_id");
  EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
  // The quiz drawn at the start counts as shown from the outset, so the first miss already has it
  // to avoid.
  EXPECT_EQ(state["shown_ids"], Json::array({id}));
  EXPECT_TRUE(f.state.dao_entry().is_dao_invitation_armed());
  EXPECT_TRUE(f.state.dao_entry().is_dao_invitation_pending());
}

TEST_F(DaoInvitationTest, NoCardOrAlreadyInTheDaoArmsNothing) {
  f.start(Json{{"origin_id", "hanmen"}});
  EXPECT_FALSE(f.state.dao_entry().is_dao_invitation_armed());
  // This second life does hold the card, so it is being in the Dao already, not a missing card,
  // that keeps the quiz unarmed.
  StateFixture chosen;
  chosen.start(invited("sect_heaven_chosen"));
  EXPECT_TRUE(chosen.state.is_dao_initiated());
  EXPECT_FALSE(chosen.state.dao_entry().is_dao_invitation_armed());
  EXPECT_FALSE(chosen.state.dao_entry().is_dao_invitation_pending());
}

TEST_F(DaoInvitationTest, EachMissDrawsAQuizNotYetShown) {
  f.start(invited());
  f.state.dao_entry().dao_invitation_register_miss();
  f.state.dao_entry().dao_invitation_register_miss();
  const Json state = f.state.dao_entry().get_dao_invitation_state();
  EXPECT_EQ(json::get_int(state, "misses"), 2);
  const std::vector<std::string> shown = json::string_list(state["shown_ids"]);
  // The start shows one quiz and each miss adds one, so two misses give 1 + 2 = 3. The set having
  // the same size proves that none repeats, and the current quiz must be the last one added.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
  EXPECT_EQ(json::get_string(state, "event_id"), shown.back());
}

TEST_F(DaoInvitationTest, WithOneQuizEveryMissKeepsIt) {
  // The swap has to come before the life starts, because starting draws the first quiz.
  test::ShippedContentWith one(DaoInitiation::CONTENT_PATH,
                               R"({"events": [{"id": "event:v19.dao_initiation.only", "choices": [
                                 {"text": "甲", "correct": true}, {"text": "乙"}]}]})",
                               [] { DaoInitiation::reset_for_tests(); });
  f.start(invited());
  f.state.dao_entry().dao_invitation_register_miss();
  f.state.dao_entry().dao_invitation_register_miss();
  const Json state = f.state.dao_entry().get_dao_invitation_state();
  EXPECT_EQ(json::get_int(state, "misses"), 2);
  EXPECT_EQ(json::get_string(state, "event_id"), "event:v19.dao_initiation.only");
  // Misses still count up to 2, but with nothing new to draw the same quiz stays and its id isn't
  // added to the list a second time.
  EXPECT_EQ(state["shown_ids"], Json::array({"event:v19.dao_initiation.only"}));
}

TEST_F(DaoInvitationTest, WithoutQuizzesNoInvitationIsArmed) {
  test::ShippedContentWith none(DaoInitiation::CONTENT_PATH, R"({"events": []})",
                                [] { DaoInitiation::reset_for_tests(); });
  // The card is held and the life is mortal, so the empty quiz list is the one thing that prevents
  // arming.
  f.start(invited());
  EXPECT_FALSE(f.state.dao_entry().is_dao_invitation_armed());
}

TEST_F(DaoInvitationTest, UsingTheCardSpendsItButKeepsItHeld) {
  f.start(invited());
  ASSERT_TRUE(f.state.relics().has_relic(PossessionDefinitions::DAO_INVITATION_CARD));
  // Marking spends the card and clearing removes the quiz state. The two are separate steps, and a
  // finished invitation needs both.
  f.state.dao_entry().mark_dao_invitation_used();
  f.state.dao_entry().clear_dao_invitation();
  EXPECT_FALSE(f.state.relics().has_relic(PossessionDefinitions::DAO_INVITATION_CARD));
  const Json record = f.record();
  // The possession stays in the record although has_relic now says no: has_relic answers for a
  // card that can still be used, not for one that is merely held.
  EXPECT_NE(possession_with_id(record, PossessionDefinitions::DAO_INVITATION_CARD), nullptr);
  const Json relic = f.state.relics().get_prelude_relic_state(PossessionDefinitions::DAO_INVITATION_CARD);
  EXPECT_EQ(json::get_string(relic, "trigger_reason"), "问仙帖仙缘");
  EXPECT_EQ(json::get_int(relic, "uses_used"), 1);
  EXPECT_FALSE(f.state.dao_entry().is_dao_invitation_armed());
  // A miss without a state does nothing.
  f.state.dao_entry().dao_invitation_register_miss();
  // Registering a miss must not bring the cleared state back into the record, or a finished
  // invitation would return.
  EXPECT_FALSE(f.record().contains("dao_invitation"));
}

// --- entering the Dao

TEST(DaoSkillRarity, FollowsTheTalentRankTable) {
  for (int i = 0; i < 200; ++i) EXPECT_EQ(DaoEntry::_roll_dao_skill_rarity("white"), "white");
  // A rank missing from the table falls back to white, the rarity that the white rank gives on
  // every roll.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(DaoEntry::_roll_dao_skill_rarity("天命"), "white");
  std::map<std::string, int> pink;
  // A fixed seed repeats the same rolls on each run. The tolerance of 0.05 over 2000 rolls allows
  // 900 to 1100 pinks, more than four standard deviations to either side.
  seed_global_rng(11);
  for (int i = 0; i < 2000; ++i) ++pink[DaoEntry::_roll_dao_skill_rarity("pink")];
  // Checked before pink is indexed by name, since operator[] on a map would insert a missing key
  // and change the size.
  EXPECT_EQ(pink.size(), 2u);
  EXPECT_NEAR(pink["pink"] / 2000.0, 0.5, 0.05);
  std::map<std::string, int> purple;
  for (int i = 0; i < 2000; ++i) ++purple[DaoEntry::_roll_dao_skill_rarity("purple")];
  EXPECT_NEAR(purple["purple"] / 2000.0, 0.55, 0.05);
  // Purple and blue together make up all 2000 rolls, so no third rarity was drawn.
  EXPECT_EQ(purple["purple"] + purple["blue"], 2000);
}

TEST(InitiateDao, ARolledSkillGrantsTheDaoAndItsFirstCultivation) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
  const std::int64_t before = f.stat("cultivation");
  const Json result = f.state.dao_entry().initiate_dao();
  const std::int64_t grant = NumericModel::get_initiation_cultivation_grant();
  EXPECT_TRUE(json::get_bool(result, "ok"));
  // Compares the whole object, so a change to any other stat would fail as well.
  EXPECT_EQ(result["stat_changes"], (Json{{"cultivation", grant}}));
  EXPECT_EQ(f.stat("cultivation"), before + grant);
  EXPECT_TRUE(f.state.is_dao_initiated());
  EXPECT_EQ(result["tags_added"][0], "仙缘入道");
  const Json record = f.record();
  const Json* skill = possession_with_id(record, "skill:v19.dao");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(result["gained_names"], Json::array({json::get_string(*skill, "name")}));
  EXPECT_EQ(json::get_string(f.record(), "dao_skill_rarity"), GameState::get_possession_rarity(*skill));
  const Json entry = f.state.get_history_snapshot().back();
  EXPECT_EQ(json::get_string(entry, "content"),
            "仙缘入道：你得授《" + json::get_string(*skill, "name") + "》，引气入体，自此踏上修行之路。");
  EXPECT_EQ(entry["chips"][0], (Json{{"kind", "tag_added"}, {"text", "仙缘入道"}}));
  const Json reveal = f.state.breakthroughs().peek_breakthrough_reveal();
  EXPECT_EQ(json::get_string(reveal, "title"), "仙缘入道");
  EXPECT_TRUE(json::get_bool(reveal, "simple"));
  EXPECT_EQ(json::get_int(reveal, "realm_index"), 1);
  // The reveal names realm 1 while the life itself stays in realm 0: entering the Dao grants
  // cultivation but doesn't raise the realm.
  EXPECT_EQ(f.state.get_realm_index(), 0);
}

TEST(InitiateDao, AnAwakeningWithoutANameFallsBackToARolledSkill) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
  const Json result = f.state.dao_entry().initiate_dao(
      Json{{"name", ""}, {"rarity", "pink"}, {"combat_power", 30}, {"archetype", "wudao"}});
  const Json record = f.record();
  // The id still marks an awakening, unlike the skill:v19.dao of a plain entry, even though the
  // skill behind it was rolled.
  const Json* skill = possession_with_id(record, "skill:v19.xu_awaken");
  ASSERT_NE(skill, nullptr);
  const std::string name = json::get_string(*skill, "name");
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(result["gained_names"], Json::array({name}));
  // The awakening's archetype and combat power went with its missing name.
  EXPECT_NE(json::get_string(*skill, "archetype"), "wudao");
  EXPECT_LT(json::get_int(*skill, "base_combat"), 30);
  EXPECT_EQ(json::get_string(f.state.breakthroughs().peek_breakthrough_reveal(), "title"), "觉醒入道");
  EXPECT_EQ(json::get_string(f.state.get_history_snapshot().back(), "content"),
            "觉醒入道：你把此界功法拆开重排，落笔成《" + name + "》。引气入体——对本就合道的你而言，不过是顺手的事。");
}

TEST(InitiateDao, TheHeavenRootsAwakeningKeepsItsOwnSkill) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "tianlinggen"}, {"talent_tag", "天灵根"}});
  // With a name given, the awakening's own name and rarity are kept and nothing is rolled in their
  // place. The tianlinggen talent also gets its own skill id.
  f.state.dao_entry().initiate_dao(Json{{"name", "问天录"}, {"rarity", "orange"}, {"combat_power", 8}});
  const Json record = f.record();
  const Json* skill = possession_with_id(record, "skill:v19.tian_awaken");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(json::get_string(*skill, "name"), "问天录");
  EXPECT_EQ(json::get_string(f.record(), "dao_skill_rarity"), "orange");
}

TEST(InitiateDao, RelayAddsNoSkillAndNamesNone) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
  const std::size_t held = json::array_ref(f.record(), "possessions").size();
  // The empty first argument means no awakening; the second makes this a relay. Its empty name
  // leaves gained_names empty and puts the nameless wording into the history, yet the rarity is
  // still recorded as red.
  const Json result = f.state.dao_entry().initiate_dao(Json::object(), Json{{"name", ""}});
  EXPECT_EQ(json::array_ref(f.record(), "possessions").size(), held);
  EXPECT_EQ(result["gained_names"], Json::array());
  EXPECT_EQ(json::get_string(f.record(), "dao_skill_rarity"), "red");
  EXPECT_EQ(json::get_string(f.state.get_history_snapshot().back(), "content"),
            "无名真文在心口亮成一片，引气入体——原来它就是你的仙缘。");
}

TEST(InitiateDao, ADualRootShowsItsNameFirstWithoutATag) {
  StateFixture f;
  f.start(Json{{"origin_id", "hanmen"}, {"talent_id", "shuanglinggen"}, {"talent_tag", "双灵根"},
               {"talent_root", Json{{"dual", {"水", "火"}}}}});
  f.state.dao_entry().initiate_dao();
  const Json chips = f.state.get_history_snapshot().back()["chips"];
  ASSERT_GE(chips.size(), 2u);
  // The chip joins the two roots in their given order, 水 then 火, and adds 灵根. It is made for
  // display, so the life gains no such tag.
  EXPECT_EQ(json::get_string(chips[1], "text"), "水火灵根");
  EXPECT_FALSE(f.state.has_tag("水火灵根"));
  EXPECT_TRUE(json::get_bool(f.record(), "dual_ke_hint_pending"));
}

}  // namespace
}  // namespace xianlu
