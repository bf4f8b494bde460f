// The story check against what a reading of lives with rarely met cards
// found: the northern elder's paper crane at the siege of the lone peak where
// no letter of his came before, a gate urged on one who had taken an heir for
// its lineage, an aged master keeping a small sect after its old master died
// on his sickbed, a temple's copying hand told to a camp child who never
// learned letters, a yard to run round in a penal camp, and a house to marry
// into offered to one who heads its own clan.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsLonePeaksAndOldMastersAsAReaderDid) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  // A shipped card that does not gate on the old master's death, so only the words given are read against it.
  const char* const SECT_CARD = "event:v19.tree.sect_inner.support.library";
  const char* const ELDER_LETTER = "event:v19.tree.sanxian.support.old_friend";
  constexpr const char* SIEGE = "北地那位长老的纸鹤撞在墙上落了下来，翅膀上只写了一个字：走。";
  constexpr const char* CRANE = "一只灰羽纸鹤从山外飞来，撞在墙上落了下来，翅膀上只写了一个字：走。";
  constexpr const char* GATE_URGED = "有人劝你遣散众人闭关，也有人劝你立起山门，再护他们些年。";
  constexpr const char* AGED_MASTER = "栖凤谷是个小宗门，全宗上下只有你一位元婴。宗主年迈，弟子不足三百。";
  constexpr const char* COPYIST = "城外的白云寺要重抄一部藏经。你的字算不上好，可你坐得住。";
  constexpr const char* TRACER = "城外的白云寺要重描一部藏经。你的手算不上巧，可你坐得住。";
  constexpr const char* YARD = "入体的灵气顺着经脉游走，阴雨天也不再犯了。你在院里跑了两圈，浑身轻快。";
  constexpr const char* MARRY_IN = "柳家主托媒人捎话：只要你肯入赘，柳家的灵田和丹房往后都由你做主。";
  const std::vector<test::StoryCase> cases = {
      {"the northern elder's crane with no letter of his before", "clan_branch", {"散修"}, {{F, SIEGE, 580}},
       K::unintroduced, 1, 5, 530},
      {"the northern elder's crane after his letter", "clan_branch", {"散修"},
       {{ELDER_LETTER, "", 560}, {F, SIEGE, 580}}, K::unintroduced, 0, 5, 530},
      {"a crane from beyond the hills with no letter before", "clan_branch", {"散修"}, {{F, CRANE, 580}},
       K::unintroduced, 0, 5, 530},
      {"a gate urged on one who took an heir for its lineage", "exile_people", {"承道之重"},
       {{F, GATE_URGED, 480}}, K::never_had, 1, 5, 430},
      {"a gate urged on one with no heir", "exile_people", {}, {{F, GATE_URGED, 480}}, K::never_had, 0, 5, 430},
      {"an aged master after the old master died on his sickbed", "exile_people", {"老宗主仙逝"},
       {{SECT_CARD, AGED_MASTER, 500}}, K::gone_acting, 1, 4, 370},
      {"an aged master while the old master lives", "exile_people", {}, {{SECT_CARD, AGED_MASTER, 500}},
       K::gone_acting, 0, 4, 370},
      {"a copying hand told to a camp child", "exile_people", {}, {{F, COPYIST, 65}}, K::literacy, 1, 1, 56},
      {"a copying hand told to a clan child of the school", "clan_branch", {}, {{F, COPYIST, 65}}, K::literacy, 0,
       1, 56},
      {"a tracing hand told to a camp child", "exile_people", {}, {{F, TRACER, 65}}, K::literacy, 0, 1, 56},
      {"a yard to run round in the camp", "exile_people", {}, {{F, YARD, 58}}, K::orphan_kin, 1, 1, 56},
      {"a yard to run round on a farm", "rural", {}, {{F, YARD, 58}}, K::orphan_kin, 0, 1, 56},
      {"a house to marry into offered to the regent of its clan", "clan_branch", {"旁支摄政"}, {{F, MARRY_IN, 180}},
       K::never_had, 1, 2, 104},
      {"a house to marry into offered to the head of its clan", "clan_branch", {"身为族长"}, {{F, MARRY_IN, 180}},
       K::never_had, 1, 2, 104},
      {"a house to marry into offered to a branch's unwed son", "clan_branch", {}, {{F, MARRY_IN, 180}},
       K::never_had, 0, 2, 104},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
