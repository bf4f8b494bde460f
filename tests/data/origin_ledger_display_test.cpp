// The origin ledger display: change chips, the account tooltip, the tiers and
// the cost hint under a choice.

#include <gtest/gtest.h>

#include "data/origin_ledger_display.h"

namespace xianlu {
namespace {

using D = OriginLedgerDisplay;

// A gain closes with 积至 and the new balance, a loss with 余 and what is left. The loss sign is
// U+2212, so an ASCII hyphen would fail the comparison. A change of 0 and the unlisted key "gold"
// both give an empty chip, marked here by a null text.
TEST(OriginLedgerDisplay, ChipTextsAndTheEmptyCases) {
  const struct {
    const char* key;
    std::int64_t change, balance;
    const char* text;
  } cases[] = {
      {"incense", 1, 3, "香火 +1 · 积至 3"},
      {"resolve", -3, 1, "志气 \u22123 · 余 1"},
      {"incense", -6, 1, "香火 \u22126 · 余 1"},
      {"green", 2, 3, "青药 +2 · 积至 3"},
      {"seal", 1, 1, "亮印 +1 · 积至 1"},
      {"incense", 0, 3, nullptr},
      {"gold", 1, 1, nullptr},
  };
  for (const auto& c : cases) {
    const Json chip = D::chip(c.key, c.change, c.balance, "");
    if (!c.text) {
      EXPECT_TRUE(chip.empty()) << c.key;
      continue;
    }
    EXPECT_EQ(chip["text"], c.text);
    EXPECT_EQ(chip["kind"], "item");
    EXPECT_EQ(chip["ledger"], c.key);
    EXPECT_FALSE(chip.contains("tooltip"));
  }
}

TEST(OriginLedgerDisplay, DiffChipCarriesTheAccountTooltip) {
  const Json incense = Json{{"incense", 3}, {"earned_total", 5}, {"neglect", 3}};
  const Json bundle = Json{{"incense", incense}, {"talisman", Json{{"thunder", 1}, {"ward", 2}, {"substitute", 0}}}};
  // The second argument is the amount before the change: the record now holds 3, so 3 - 2 shows as
  // +1.
  const Json chip = D::diff_chip("incense", 2, incense, "daoist_disciple", bundle);
  EXPECT_EQ(chip["text"], "香火 +1 · 积至 3");
  EXPECT_EQ(chip["tooltip"], "出身账\n香火 3 缕 · 此生受香 5\n失信 已失信\n符 雷1 镇2 替0");
  EXPECT_FALSE(D::diff_chip("incense", 2, incense, "rural", Json::object()).contains("tooltip"));
}

TEST(OriginLedgerDisplay, TooltipLinesAndTiers) {
  EXPECT_EQ(D::tooltip_for("clan_branch", Json{{"clan", Json{{"favor_total", 2}, {"debt", 0}, {"severed", 1}}}}),
            "出身账\n族账恩义 2 · 欠负 0\n已与族中断籍");
  const struct {
    std::int64_t toxin;
    const char* tier;
  } toxins[] = {{0, "未蕴"}, {-1, "未蕴"}, {5, "微蕴"}, {6, "已沉"}};
  for (const auto& c : toxins) {
    // The record holds no furnace count, so the line reads 0 炉. The cases sit on the tier edges: 0
    // against 5, and 5 against 6.
    const auto lines = D::ledger_lines("medicine_child", Json{{"herb", Json{{"green", 1}, {"toxin", c.toxin}}}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string("丹毒 ") + c.tier + " · 已炼 0 炉");
  }
  EXPECT_EQ(D::ledger_lines("exile_people", Json{{"black_market", Json{{"deals_total", 4}, {"stains", 5}}}})[0],
            "黑市成交 4 次 · 污点 污迹斑斑");
  EXPECT_EQ(D::tooltip_for("hanmen", Json::object()), "");
}

TEST(OriginLedgerDisplay, ChoiceHintByOrigin) {
  const Json poor = Json{{"origin_id", "hanmen"}, {"resolve_ledger", Json{{"resolve", 2}}}};
  EXPECT_EQ(D::choice_hint(Json{{"resolve_spend", 3}}, poor), "需志气 3 · 现仅 2");
  // Holding exactly the price is enough: 2 of 2 reads 现有, while 2 of 3 above reads 现仅. The karma
  // gain is joined on after a full-width semicolon.
  EXPECT_EQ(D::choice_hint(Json{{"resolve_spend", 2}, {"resolve_karma", true}}, poor), "需志气 2 · 现有 2；志气 +1");
  const Json daoist = Json{{"origin_id", "daoist_disciple"}, {"incense_ledger", Json{{"incense", 7}}}};
  // Only the cost in the origin's own ledger is shown, so resolve_spend 3 drops out for the
  // disciple.
  EXPECT_EQ(D::choice_hint(Json{{"incense_spend", 6}, {"resolve_spend", 3}}, daoist), "需香火 6 · 现有 7");
  EXPECT_EQ(D::choice_hint(Json{{"resolve_spend", 3}}, Json{{"origin_id", "rural"}}), "");
  EXPECT_EQ(D::choice_hint(Json::object(), poor), "");
  // A cost of 0 counts as no cost.
  EXPECT_EQ(D::choice_hint(Json{{"resolve_spend", 0}}, poor), "");
}

}  // namespace
}  // namespace xianlu
