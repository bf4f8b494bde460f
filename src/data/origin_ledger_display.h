#pragma once
// OriginLedgerDisplay: the display text of the origin ledgers — the change
// chip of one resource after a settled choice, the tooltip of the whole
// origin account and the cost hint under a choice. Stateless.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class OriginLedgerDisplay {
 public:
  struct ResourceRow {
    std::string_view key;
    std::string_view label;   // RESOURCE_ZH
    std::string_view ledger;  // RESOURCE_LEDGER
    std::string_view field;   // RESOURCE_FIELD
  };
  static constexpr std::array<ResourceRow, 11> RESOURCES = {{
      {"resolve", "志气", "resolve", "resolve"},
      {"incense", "香火", "incense", "incense"},
      {"thunder", "雷符", "talisman", "thunder"},
      {"ward", "镇符", "talisman", "ward"},
      {"substitute", "替身符", "talisman", "substitute"},
      {"green", "青药", "herb", "green"},
      {"red", "赤药", "herb", "red"},
      {"black", "黑药", "herb", "black"},
      {"deal", "黑市成交", "black_market", "deals_total"},
      {"favor", "族账恩义", "clan", "favor_total"},
      {"seal", "亮印", "royal_seal", "seal_used_total"},
  }};
  struct OriginLedgerKeys {
    std::string_view origin;
    std::array<std::string_view, 2> ledgers;  // "" pads
  };
  // ORIGIN_LEDGER_KEYS, in display order.
  static constexpr std::array<OriginLedgerKeys, 6> ORIGIN_LEDGER_KEYS = {{
      {"hanmen", {"resolve", ""}},
      {"medicine_child", {"herb", ""}},
      {"daoist_disciple", {"incense", "talisman"}},
      {"exile_people", {"black_market", ""}},
      {"clan_branch", {"clan", ""}},
      {"royal_orphan", {"royal_seal", ""}},
  }};
  // CHOICE_LEDGER_COST: a choice's cost key and the resource it spends.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> CHOICE_LEDGER_COST = {{
      {"incense_spend", "incense"},
      {"resolve_spend", "resolve"},
  }};

  // The resource's balance in the ledger; 0 for an unknown key, an empty ledger or a missing field.
  static std::int64_t balance_of(std::string_view resource, const Json& ledger);
  // {kind "item", ledger, text[, tooltip]}; {} for a change of 0 or an unknown key.
  static Json chip(std::string_view resource, std::int64_t change, std::int64_t balance, std::string_view tooltip);
  // The chip for the change from `before` to the ledger after, with the origin's tooltip.
  static Json diff_chip(std::string_view resource, std::int64_t before, const Json& ledger_after,
                        std::string_view origin_id, const Json& bundle_after);
  static std::vector<std::string> ledger_lines(std::string_view origin_id, const Json& bundle);
  // "出身账" and the lines; "" without lines.
  static std::string tooltip_for(std::string_view origin_id, const Json& bundle);
  // The cost hint under a choice button; "" when none.
  static std::string choice_hint(const Json& choice, const Json& character);
  static std::int64_t balance_from_character(std::string_view resource, const Json& character);
  static std::string balance_hint(std::string_view resource, std::int64_t need, std::int64_t balance);
  // Whether the origin owns the display ledger key.
  static bool origin_owns(std::string_view origin_id, std::string_view ledger_key);
};

}  // namespace xianlu
