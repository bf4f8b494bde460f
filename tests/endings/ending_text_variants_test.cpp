// Ending text variants: the rotation across lives and the seeded pick.

#include <gtest/gtest.h>

#include <limits>

#include "endings/ending_text_variants.h"

namespace xianlu {
namespace {

namespace ETV = EndingTextVariants;

// Cleans up in a destructor so that the shared settings are restored even when a test leaves
// early.
struct VariantsReset {
  ~VariantsReset() { ETV::reset_for_tests(); }
};

TEST(EndingTextVariants, PickIndexRotatesOnlyWhileEnabled) {
  VariantsReset reset;
  // The cursor is set while variants are still disabled, which shows that a stored count has no
  // effect until they are enabled.
  ETV::set_variant_cursor(Json{{"heng_death", 5}, {"qi_lifespan_end", -4}, {"odd", "x"}});
  EXPECT_FALSE(ETV::variants_enabled());
  EXPECT_EQ(ETV::pick_index("heng_death", 2), 0);

  ETV::set_force_enabled(true);
  EXPECT_EQ(ETV::pick_index("heng_death", 2), 2);       // 5 mod 3
  EXPECT_EQ(ETV::pick_index("qi_lifespan_end", 2), 1);  // |-4| mod 3
  EXPECT_EQ(ETV::pick_index("missing", 2), 0);
  EXPECT_EQ(ETV::pick_index("odd", 2), 0);
  // Both values are extremes: -9.3e18 lies below the 64-bit range, so only an upper bound is
  // checked, and the lowest 64-bit integer has no positive counterpart in its own type, so its
  // magnitude needs care.
  ETV::set_variant_cursor(Json{{"huge", -9.3e18}, {"low", std::numeric_limits<std::int64_t>::min()}});
  EXPECT_LE(ETV::pick_index("huge", 2), 2);
  EXPECT_EQ(ETV::pick_index("low", 1), 0);  // 2^63 is even
  ETV::set_variant_cursor(Json{{"heng_death", 5}});
  // With no versions, or a negative number of them, only the base text remains, whatever the
  // count.
  EXPECT_EQ(ETV::pick_index("heng_death", 0), 0);
  EXPECT_EQ(ETV::pick_index("heng_death", -1), 0);
  // Two versions: base, 1, 2, base, 1 ...; one version alternates.
  for (int c = 0; c < 6; ++c) {
    ETV::set_variant_cursor(Json{{"k", c}});
    EXPECT_EQ(ETV::pick_index("k", 2), c % 3);
    EXPECT_EQ(ETV::pick_index("k", 1), c % 2);
  }
  // A cursor that is not an object is replaced by an empty one, so later lookups always have an
  // object to read.
  ETV::set_variant_cursor(Json::array({1, 2}));
  EXPECT_TRUE(ETV::variant_cursor().is_object());
  EXPECT_TRUE(ETV::variant_cursor().empty());

  // The game program counts as running with a display.
  ETV::set_force_enabled(false);
  // Forcing was switched off just before, so the display alone is what enables variants here.
  ETV::set_display_available(true);
  EXPECT_TRUE(ETV::variants_enabled());
}

TEST(EndingTextVariants, PoolsAndVersions) {
  EXPECT_TRUE(ETV::has_pool("breakthrough_death_gc"));
  EXPECT_TRUE(ETV::has_pool("heng_death"));
  EXPECT_FALSE(ETV::has_pool("spirit_lifespan_end"));
  // Source versions are kept apart from the ordinary pools and are reached through the axis
  // functions only.
  EXPECT_FALSE(ETV::has_pool("demon_death:sources"));
  EXPECT_EQ(ETV::extra_versions("demon_death"), 3);
  EXPECT_EQ(ETV::extra_versions("nope"), 0);
  // Version numbers start at 1 and are clamped at both ends: 7 reads as 2 and 0 as 1. The later
  // check that versions 1 and 2 differ gives these comparisons their meaning.
  EXPECT_EQ(ETV::origin_strings("qi_lifespan_end", 7), ETV::origin_strings("qi_lifespan_end", 2));
  EXPECT_EQ(ETV::origin_strings("qi_lifespan_end", 0), ETV::origin_strings("qi_lifespan_end", 1));
  EXPECT_NE(ETV::origin_strings("qi_lifespan_end", 1), ETV::origin_strings("qi_lifespan_end", 2));
  EXPECT_EQ(ETV::origin_strings("qi_lifespan_end", 1).size(), 8u);
  // A key without a pool gives an empty list, so callers must not index the result before checking
  // it.
  EXPECT_TRUE(ETV::origin_strings("spirit_lifespan_end", 1).empty());
  EXPECT_EQ(ETV::axis_versions("demon_death:sources"), 3);
  EXPECT_EQ(ETV::axis_strings("demon_death:sources", 9), ETV::axis_strings("demon_death:sources", 3));
  EXPECT_TRUE(ETV::axis_strings("demon_death", 1).empty());
}

TEST(EndingTextVariants, HashIndexIsSeededBySaltAndParts) {
  const std::uint32_t a = ETV::hash_index(ETV::SALT_COMMENT, {"mortal_old_age|73|2"});
  EXPECT_EQ(a, ETV::hash_index(ETV::SALT_COMMENT, {"mortal_old_age|73|2"}));
  // Parts are joined by "|", so one part carrying the bar reads the same.
  EXPECT_EQ(ETV::hash_index("s", {"a", "b"}), ETV::hash_index("s", {"a|b"}));
  // The two salts pick independently: over many seeds they rarely agree.
  int same = 0;
  // Two independent picks out of three agree about one time in three, near 67 of 200. The bounds
  // of 30 and 110 are wide, and identical picks would give 200. The seeds are fixed, so the result
  // does not vary between runs.
  for (int i = 0; i < 200; ++i) {
    const std::string seed = "heng_death|" + std::to_string(i) + "|0";
    same += ETV::hash_index(ETV::SALT_COMMENT, {seed}) % 3 == ETV::hash_index(ETV::SALT_CLOSING, {seed}) % 3;
  }
  EXPECT_GT(same, 30);
  EXPECT_LT(same, 110);
}

TEST(EndingTextVariants, OriginSlots) {
  EXPECT_EQ(ETV::origin_slot("clan_branch"), 0u);
  EXPECT_EQ(ETV::origin_slot("sect_heaven_chosen"), 7u);
  // Unknown and empty origins share slot 0 with clan_branch, so a caller cannot tell them apart by
  // slot.
  EXPECT_EQ(ETV::origin_slot("tomb_guardian"), 0u);
  EXPECT_EQ(ETV::origin_slot(""), 0u);
}

}  // namespace
}  // namespace xianlu
