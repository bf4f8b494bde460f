/*
 * Checks what the run state answers about a life's talent, origin and Dao flag, and how its
 * one-time hint and reveal slots are armed and used up. Most tests build a Talent, which starts an
 * ordinary life and then rewrites the character record through the handed-out reference, so the
 * getters meet odd, missing and wrongly typed members. Answers are compared with written-out
 * values or with TalentDefinitions. The reveal tests depend on call order: arming fills a pending
 * slot, and consuming empties it and marks it played.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/talent_definitions.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

using test::StateFixture;
using Strings = std::vector<std::string>;

// A started life whose talent keys are then set directly.
struct Talent : StateFixture {
  // Keys not named here keep what the start gave them. With only talent_id set to "tianlinggen",
  // the origin is still "hanmen" and the tag still "单灵根", so a case can pair an id with another
  // talent's tag.
  explicit Talent(const Json& keys) {
    start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
    Json& c = state.get_character_ref();
    // Both root members go before the keys are applied, so a case that names no talent_root runs
    // on a record without one.
    c.erase("talent_root");
    c.erase("talent_root_display");
    for (const auto& [k, v] : keys.items()) {
      // A null in the keys stands for absence: the member is erased and not stored as null, which
      // is what the fallback cases need.
      if (v.is_null()) c.erase(k);
      else c[k] = v;
    }
  }
};

TEST(GameStateTalent, RootGettersReadEveryRootFamily) {
  // elements holds just the roots found, while names has two places in every case: {"火"} gives
  // {"火", "火"}, and no root gives two empty texts.
  struct Case {
    Json keys;
    Strings elements, names;
    std::string root_tag, display;
    Strings traits;
  };
  // The later cases have no usable root. "剑灵根" still yields its tag and the trait "sword" without
  // one, a root that is text counts as none, and with the id removed the root tag is empty while
  // the display falls back to the stored tag.
  const Case cases[] = {
      {Json{{"talent_id", "shuanglinggen"}, {"talent_tag", "双灵根"}, {"talent_root", Json{{"dual", {"水", "火"}}}}},
       {"水", "火"}, {"水", "火"}, "水火不容", "水火灵根", {"water", "fire"}},
      {Json{{"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}, {"talent_root", Json{{"single", {"火"}}}}},
       {"火"}, {"火", "火"}, "火灵根", "火灵根", {"fire"}},
      {Json{{"talent_id", "yilinggen"}, {"talent_tag", "异灵根"}, {"talent_root", Json{{"mutant", {"雷"}}}}},
       {"雷"}, {"雷", "雷"}, "雷灵根", "雷灵根", {"thunder"}},
      {Json{{"talent_id", "jianlinggen"}, {"talent_tag", "剑灵根"}}, {}, {"", ""}, "剑灵根", "剑灵根", {"sword"}},
      {Json{{"talent_id", "xulinggen"}, {"talent_tag", "墟灵根"}, {"talent_root", "broken"}},
       {}, {"", ""}, "墟灵根", "墟灵根", {}},
      {Json{{"talent_id", nullptr}, {"talent_tag", "无此天赋"}}, {}, {"", ""}, "", "无此天赋", {}},
  };
  for (const Case& c : cases) {
    Talent t(c.keys);
    SCOPED_TRACE(c.keys.dump());
    EXPECT_EQ(t.state.get_talent_root_elements(), c.elements);
    EXPECT_EQ(t.state.get_talent_element_names(), c.names);
    EXPECT_EQ(t.state.get_talent_root_tag(), c.root_tag);
    EXPECT_EQ(t.state.get_talent_root_display(), c.display);
    EXPECT_EQ(t.state.get_talent_root_traits(), c.traits);
    // This holds for the missing root and the text "broken" too, so callers can look up members
    // without checking the kind first.
    EXPECT_TRUE(t.state.get_talent_root().is_object());
  }
}

TEST(GameStateTalent, PlainGettersFallBackWhenKeysAreAbsent) {
  Talent t(Json{{"origin_id", nullptr}, {"talent_rank", nullptr}, {"talent_type", nullptr}, {"dao_initiated", nullptr}});
  EXPECT_EQ(t.state.get_origin_id(), "clan_branch");
  EXPECT_EQ(t.state.get_talent_rank(), "white");
  EXPECT_EQ(t.state.get_talent_type(), "");
  EXPECT_FALSE(t.state.is_dao_initiated());
  EXPECT_TRUE(t.state.is_save_restore_supported());
  EXPECT_FALSE(t.state.has_active_finite_world());

  // The two ranks have different sources: the stored "purple" comes back from get_talent_rank,
  // while get_table_rank goes by the id and ignores it.
  Talent mystic(Json{{"talent_id", "xuanlinggen"}, {"talent_tag", "玄灵根"}, {"talent_rank", "purple"}});
  EXPECT_EQ(mystic.state.get_table_rank(), "white") << "the mystic root rates as white";
  EXPECT_EQ(mystic.state.get_talent_rank(), "purple");
  // Only the tag is unknown here; the id is still the "danlinggen" of the start.
  Talent unknown(Json{{"talent_tag", "无此天赋"}});
  EXPECT_EQ(unknown.state.get_talent_rarity(), "white");
}

// The Dao flag, the origin and the talent are held beside the record: after
// every way the record changes they are answered as the record says, and the
// identity the pool's filters read in place agrees with the getters.
TEST(GameStateTalent, HeldReadsFollowEveryWayTheRecordChanges) {
  // One state runs through all the steps, so each starts from what the one before left behind, and
  // their order is part of the test.
  StateFixture t;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool initiated;
    const char* origin;
    const char* talent;  // null: the one the record names
  };
  // Filled by the save step while the life is in the Dao with origin "hanmen", and read by the
  // restore step after the record has been overwritten and a new life begun. Moving either step
  // changes what the restore must answer.
  Json saved;
  const auto written = [&t](const char* key, Json value) { t.state.get_character_ref()[key] = std::move(value); };
  const std::vector<Step> steps = {
      {"a mortal life", [&] { t.start(Json{{"origin_id", "hanmen"}}); }, false, "hanmen", nullptr},
      {"entering the Dao", [&] { t.state.dao_entry().initiate_dao(Json::object(), Json::object(), false); }, true,
       "hanmen", nullptr},
      {"kept for a save", [&] { saved = t.state.to_save_data(); }, true, "hanmen", nullptr},
      {"writes to the handed-out record",
       [&] {
         written("dao_initiated", false);
         written("origin_id", "rural");
         written("talent_id", "shuanglinggen");
         written("gender", "female");
       },
       false, "rural", "shuanglinggen"},
      {"the members removed",
       [&] {
         Json& c = t.state.get_character_ref();
         for (const char* key : {"dao_initiated", "origin_id", "talent_id", "gender"}) c.erase(key);
       },
       false, "clan_branch", ""},
      // Only a true flag and a text are read as such.
      {"members of another kind",
       [&] {
         // The number 1 does not count as true, and a number or a bool is no text, so the answers
         // equal those for removed members.
         written("dao_initiated", 1);
         written("origin_id", 7);
         written("talent_id", true);
         written("gender", 2);
       },
       false, "clan_branch", ""},
      {"a new life", [&] { t.start(Json{{"origin_id", "rural"}}); }, false, "rural", nullptr},
      {"the initiated save restored", [&] { ASSERT_TRUE(t.state.restore_from_save_data(saved)); }, true, "hanmen",
       nullptr},
      {"the run cleared", [&] { t.state.clear_current_run(); }, false, "clan_branch", ""},
      {"a life begun in the Dao", [&] { t.start(Json{{"origin_id", "sect_heaven_chosen"}}); }, true,
       "sect_heaven_chosen", nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const Json& c = t.state.character();
    const Json* flag = json::find(c, "dao_initiated");
    // The record is checked before the getter, so a failure tells whether the change itself or the
    // held flag went wrong. A missing flag reads as false.
    EXPECT_EQ(flag && json::to_bool(*flag, false), step.initiated);
    EXPECT_EQ(t.state.is_dao_initiated(), step.initiated);
    EXPECT_EQ(t.state.get_origin_id(), step.origin);
    // Null and "" differ: null takes whatever id the record holds, as the starts here name no
    // talent, while "" demands an empty answer.
    EXPECT_EQ(t.state.get_talent_id(), step.talent ? step.talent : json::get_string(c, "talent_id"));
    const EventRunView::HeldIdentity held = t.state.held_identity();
    EXPECT_TRUE(held.held);
    EXPECT_EQ(held.origin_id, t.state.get_origin_id());
    EXPECT_EQ(held.talent_id, t.state.get_talent_id());
    EXPECT_EQ(held.gender, t.state.get_gender());
  }
}

// The table rank is kept for the last talent id: a changed or removed id is
// answered as the definitions answer it, never with the kept rank.
TEST(GameStateTalent, TableRankFollowsTheTalentId) {
  Talent t(Json{{"talent_id", "tianlinggen"}});
  Json& c = t.state.get_character_ref();
  // "tianlinggen" comes back after "xuanlinggen", so a rank kept from the id in between would
  // show. The writes go through one reference taken before the loop, with no call that announces
  // the change.
  for (const char* id : {"tianlinggen", "xuanlinggen", "tianlinggen", "danlinggen", "", "无此天赋"}) {
    c["talent_id"] = id;
    EXPECT_EQ(t.state.get_table_rank(), TalentDefinitions::get_table_rank(id)) << id;
  }
  c.erase("talent_id");
  EXPECT_EQ(t.state.get_table_rank(), TalentDefinitions::get_table_rank(""));
  c["talent_id"] = 7;
  EXPECT_EQ(t.state.get_table_rank(), TalentDefinitions::get_table_rank(t.state.get_talent_id()));
}

// A rank read before the talent is rewritten, or the record replaced, still
// reads what it read: the getter hands out a text no later edit moves.
TEST(GameStateTalent, TableRankViewOutlivesTheRecordItWasReadFrom) {
  Talent t(Json{{"talent_id", "tianlinggen"}});
  const char* ids[] = {"tianlinggen", "xuanlinggen", "danlinggen", "无此天赋", "tianlinggen"};
  // These are views, not copies, and they are compared only after the record has been replaced
  // twice. A view into the record or into a rewritten buffer would no longer hold its text by
  // then.
  std::vector<std::string_view> read;
  for (const char* id : ids) {
    t.state.get_character_ref()["talent_id"] = id;
    read.push_back(t.state.get_table_rank());
  }
  t.state.get_character_ref() = Json{{"talent_id", 7}};
  read.push_back(t.state.get_table_rank());
  t.state.get_character_ref() = Json::object();
  for (std::size_t i = 0; i < std::size(ids); ++i)
    EXPECT_EQ(read[i], TalentDefinitions::get_table_rank(ids[i])) << ids[i];
  EXPECT_EQ(read.back(), TalentDefinitions::get_table_rank(""));  // an id that is no text names no talent
}

TEST(GameStateTalent, DualClashHintIsTakenOnceAndOnlyByTheDualRoot) {
  Talent dual(Json{{"talent_id", "shuanglinggen"}, {"dual_ke_hint_pending", true}});
  EXPECT_TRUE(dual.state.consume_dual_ke_hint());
  EXPECT_FALSE(dual.state.consume_dual_ke_hint());

  // The flag is set to false and not erased, although the call answers false.
  Talent other(Json{{"talent_id", "danlinggen"}, {"dual_ke_hint_pending", true}});
  EXPECT_FALSE(other.state.consume_dual_ke_hint());
  EXPECT_EQ(other.record()["dual_ke_hint_pending"], false) << "a stray flag is cleared";
}

TEST(GameStateTalent, EntryRevealArmsOnceInsideTheDao) {
  Talent t(Json{{"talent_id", "shuanglinggen"}, {"talent_root", Json{{"dual", {"木", "火"}}}}});
  t.state.arm_linggen_reveal_entry();
  EXPECT_FALSE(t.record().contains("linggen_entry_pending")) << "outside the Dao";

  t.state.get_character_ref()["dao_initiated"] = true;
  // The argument ends up as "lost" in the slot, and the key is built from the dual root 木 and 火.
  t.state.arm_linggen_reveal_entry("杂灵根");
  EXPECT_EQ(t.record()["linggen_entry_pending"], (Json{{"slot", "entry"}, {"key", "dual_muhuo"}, {"lost", "杂灵根"}}));
  EXPECT_EQ(t.state.build_linggen_reveal_items().size(), 1u);

  // Building the items above left the slot pending. Consuming returns it, drops the pending member
  // and sets the played flag, which stops later arming.
  Json slots = t.state.consume_linggen_reveals();
  EXPECT_EQ(slots.size(), 1u);
  EXPECT_EQ(t.record()["linggen_entry_played"], true);
  EXPECT_FALSE(t.record().contains("linggen_entry_pending"));
  t.state.arm_linggen_reveal_entry();
  EXPECT_TRUE(t.state.peek_linggen_reveals().empty()) << "played reveals never come back";

  Talent poor(Json{{"talent_id", "zalinggen"}, {"dao_initiated", true}});
  poor.state.arm_linggen_reveal_entry();
  EXPECT_TRUE(poor.state.peek_linggen_reveals().empty()) << "no root, no key";
  Talent blocked(Json{{"talent_id", "xulinggen"}, {"dao_initiated", true}, {"linggen_entry_pending", Json::object()}});
  blocked.state.arm_linggen_reveal_entry();
  EXPECT_EQ(blocked.record()["linggen_entry_pending"], Json::object()) << "even an empty slot blocks arming";
  EXPECT_TRUE(blocked.state.peek_linggen_reveals().empty());
}

TEST(GameStateTalent, ApexRevealNeedsTheListedTalent) {
  Talent mutant(Json{{"talent_id", "yilinggen"}, {"talent_root", Json{{"mutant", {"雷"}}}}});
  // Tags are tried in order: the first two give nothing, "雷破万障" gives "apex_mutant_lei", and
  // "风过无痕" does not replace it. The life is not yet in the Dao, so unlike the entry slot this one
  // arms outside it.
  mutant.state.note_linggen_trial_tags({"阴阳两仪", "无名标签", "雷破万障", "风过无痕"});
  EXPECT_EQ(mutant.record()["linggen_apex_pending"], (Json{{"slot", "apex"}, {"key", "apex_mutant_lei"}}))
      << "the dual tag is not this talent's, and the first fitting tag wins";

  mutant.state.get_character_ref()["dao_initiated"] = true;
  mutant.state.arm_linggen_reveal_entry();
  Json peek = mutant.state.peek_linggen_reveals();
  // The entry comes first although the apex was armed earlier. The size is asserted because the
  // lines below index both places.
  ASSERT_EQ(peek.size(), 2u);
  EXPECT_EQ(peek[0]["slot"], "entry");
  EXPECT_EQ(peek[1]["slot"], "apex");
  mutant.state.consume_linggen_reveals();
  EXPECT_EQ(mutant.record()["linggen_apex_played"], true);
  mutant.state.arm_linggen_reveal_apex("冰心不染");
  EXPECT_FALSE(mutant.record().contains("linggen_apex_pending"));
}

}  // namespace
}  // namespace xianlu
