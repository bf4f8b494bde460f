// The wanderer's gate and the fellow from home: his advice is heard only
// while he still comes, not after he was sent word to stay away or left
// without a word.

#include <gtest/gtest.h>

#include <string>

#include "breakthrough/gate_support.h"
#include "core/text.h"
#include "event/breakthrough/breakthrough_event.h"

namespace xianlu {
namespace {

using test::GateLife;

// How many of `cards` wanderer's cards at the soul's gate carry a line of the fellow's advice.
int advised(GateLife& life, int cards) {
  int n = 0;
  for (int i = 0; i < cards; ++i) {
    const std::string told =
        json::get_string(BreakthroughEvent::build_choice_event(life.state, "nascent_soul"), "description_template");
    for (std::string_view advice : BreakthroughEvent::XU_ADVICE)
      if (text::contains(told, advice)) {
        ++n;
        break;
      }
  }
  return n;
}

TEST(WandererGate, TheFellowAdvisesOnlyWhileHeStillComes) {
  GateLife life(3);
  life.state.get_character_ref()["talent_id"] = std::string(BreakthroughEvent::XU_TALENT_ID);
  EXPECT_EQ(advised(life, 60), 0) << "no fellow met";
  life.state.add_tag(BreakthroughEvent::XU_FELLOW_TAG, "ming");
  EXPECT_GT(advised(life, 60), 0) << "the fellow still comes";
  life.state.add_tag(BreakthroughEvent::XU_FELLOW_GONE_TAG, "ming");
  EXPECT_EQ(advised(life, 60), 0) << "the fellow stopped coming";
}

}  // namespace
}  // namespace xianlu
