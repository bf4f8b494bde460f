/*
 * Turns ledger records into short display text. One path starts from a resource key: its RESOURCES
 * row gives the label, ledger and field, the balance is read there, and a chip or hint is
 * formatted from it. The other starts from an origin id: ORIGIN_LEDGER_KEYS picks the ledgers to
 * describe, and their lines become the tooltip a chip can carry. Choice hints use both tables,
 * since a cost is shown only when the origin owns the ledger it draws on.
 */
#include "data/origin_ledger_display.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

const OriginLedgerDisplay::ResourceRow* ledger_display_resource(std::string_view key) {
  for (const auto& row : OriginLedgerDisplay::RESOURCES)
    if (row.key == key) return &row;
  return nullptr;
}

// Picks one of three wordings. With a threshold of 3, a value of 0 gives none, 1 and 2 give some,
// and 3 gives full. With a threshold of 1 or less there is no middle step: a value of 1 is already
// full.
std::string ledger_display_tier(std::int64_t value, std::int64_t threshold, const char* none, const char* some,
                                const char* full) {
  if (value <= 0) return none;
  return value < std::max<std::int64_t>(1, threshold) ? some : full;
}

// Accepts the flag as a JSON boolean or as a number, where nonzero means set; an absent key counts
// as false.
bool ledger_display_flag(const Json& ledger, std::string_view key) {
  const Json* v = json::find(ledger, key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  return json::to_int(*v) != 0;
}

}  // namespace

// Expects the single ledger object, not the bundle around it. The field read can differ from the
// resource key: "favor" reads "favor_total".
std::int64_t OriginLedgerDisplay::balance_of(std::string_view resource, const Json& ledger) {
  const ResourceRow* row = ledger_display_resource(resource);
  if (!row || !ledger.is_object()) return 0;
  return json::get_int(ledger, row->field);
}

Json OriginLedgerDisplay::chip(std::string_view resource, std::int64_t change, std::int64_t balance,
                               std::string_view tooltip) {
  const ResourceRow* row = ledger_display_resource(resource);
  if (!row || change == 0) return Json::object();
  // The minus is a typographic one written into the format, so the amount is negated first to keep
  // a second sign out. For "resolve", +2 with balance 7 reads "志气 +2 · 积至 7", and -3 with balance
  // 4 reads "志气 −3 · 余 4".
  const std::string amount = change > 0 ? tfmt("+%d", change) : tfmt("\u2212%d", -change);
  const std::string tail = change > 0 ? tfmt("积至 %d", balance) : tfmt("余 %d", balance);
  Json c = Json{{"kind", "item"}, {"ledger", std::string(resource)}, {"text", tfmt("%s %s · %s", row->label, amount, tail)}};
  if (!tooltip.empty()) c["tooltip"] = std::string(tooltip);
  return c;
}

Json OriginLedgerDisplay::diff_chip(std::string_view resource, std::int64_t before, const Json& ledger_after,
                                    std::string_view origin_id, const Json& bundle_after) {
  // ledger_after is the resource's own ledger, while bundle_after holds ledgers by name. The
  // change is derived here, so `before` must be the same resource's balance read before
  // settlement: 5 before and 8 after shows +3, and equal values give {}.
  const std::int64_t after = balance_of(resource, ledger_after);
  return chip(resource, after - before, after, tooltip_for(origin_id, bundle_after));
}

bool OriginLedgerDisplay::origin_owns(std::string_view origin_id, std::string_view ledger_key) {
  // Unused slots in the ledgers array hold "", so without this check an origin such as hanmen
  // would appear to own an empty key.
  if (ledger_key.empty()) return false;
  for (const auto& row : ORIGIN_LEDGER_KEYS)
    if (row.origin == origin_id)
      return std::find(row.ledgers.begin(), row.ledgers.end(), ledger_key) != row.ledgers.end();
  return false;
}

std::vector<std::string> OriginLedgerDisplay::ledger_lines(std::string_view origin_id, const Json& bundle) {
  std::vector<std::string> lines;
  for (const auto& row : ORIGIN_LEDGER_KEYS) {
    if (row.origin != origin_id) continue;
    for (std::string_view key : row.ledgers) {
      if (key.empty()) continue;
      const Json* found = json::find(bundle, key);
      // A ledger that is absent or still empty adds no lines, so an origin without an account
      // yields an empty list rather than rows of zeros.
      if (!found || !found->is_object() || found->empty()) continue;
      const Json& l = *found;
      auto n = [&](const char* f) { return json::get_int(l, f); };
      // Each branch matches a ledger name from ORIGIN_LEDGER_KEYS; a name added there without a
      // branch here shows nothing.
      if (key == "resolve") {
        lines.push_back(tfmt("志气 %d 点", n("resolve")));
        lines.push_back(tfmt("此生积志 %d · 已焚 %d", n("earned_total"), n("burned_total")));
      } else if (key == "herb") {
        lines.push_back(tfmt("药材 青%d 赤%d 黑%d", n("green"), n("red"), n("black")));
        lines.push_back(tfmt("丹毒 %s · 已炼 %d 炉",
                             ledger_display_tier(n("toxin"), NumericModel::get_origin_herb_toxin_threshold(), "未蕴",
                                                 "微蕴", "已沉"),
                             n("brewed_total")));
      } else if (key == "incense") {
        lines.push_back(tfmt("香火 %d 缕 · 此生受香 %d", n("incense"), n("earned_total")));
        lines.push_back(tfmt("失信 %s", ledger_display_tier(n("neglect"),
                                                            NumericModel::get_origin_incense_neglect_threshold(),
                                                            "无失信", "有亏", "已失信")));
      } else if (key == "talisman") {
        lines.push_back(tfmt("符 雷%d 镇%d 替%d", n("thunder"), n("ward"), n("substitute")));
      } else if (key == "black_market") {
        lines.push_back(tfmt("黑市成交 %d 次 · 污点 %s", n("deals_total"),
                             ledger_display_tier(n("stains"), NumericModel::get_origin_black_market_stain_threshold(),
                                                 "干净", "有污", "污迹斑斑")));
      } else if (key == "clan") {
        lines.push_back(tfmt("族账恩义 %d · 欠负 %d", n("favor_total"), n("debt")));
        if (ledger_display_flag(l, "severed")) lines.push_back("已与族中断籍");
      } else if (key == "royal_seal") {
        lines.push_back(tfmt("亮印在外 %d 次", n("seal_used_total")));
      }
    }
  }
  return lines;
}

std::string OriginLedgerDisplay::tooltip_for(std::string_view origin_id, const Json& bundle) {
  const std::vector<std::string> lines = ledger_lines(origin_id, bundle);
  if (lines.empty()) return "";
  return "出身账\n" + text::join(lines, "\n");
}

std::int64_t OriginLedgerDisplay::balance_from_character(std::string_view resource, const Json& character) {
  const ResourceRow* row = ledger_display_resource(resource);
  if (!row) return 0;
  // On a character, a ledger sits under its name plus "_ledger", unlike in the bundle, where the
  // bare name is the key. "thunder" is therefore read from the "thunder" field of
  // "talisman_ledger".
  const Json* ledger = json::find(character, std::string(row->ledger) + "_ledger");
  return ledger && ledger->is_object() ? balance_of(resource, *ledger) : 0;
}

std::string OriginLedgerDisplay::balance_hint(std::string_view resource, std::int64_t need, std::int64_t balance) {
  const ResourceRow* row = ledger_display_resource(resource);
  if (!row || need <= 0) return "";
  // The balance only changes the wording: for a need of 3, holding 5 reads "现有 5" and holding 2
  // reads "现仅 2".
  return balance >= need ? tfmt("需%s %d · 现有 %d", row->label, need, balance)
                         : tfmt("需%s %d · 现仅 %d", row->label, need, balance);
}

std::string OriginLedgerDisplay::choice_hint(const Json& choice, const Json& character) {
  if (!choice.is_object() || choice.empty() || !character.is_object() || character.empty()) return "";
  const std::string origin = json::get_string(character, "origin_id");
  std::vector<std::string> pieces;
  // Drops blank and repeated pieces, so the join leaves no stray separators when a cost of zero
  // yields an empty hint.
  auto add = [&](std::string piece) {
    if (!piece.empty() && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
      pieces.push_back(std::move(piece));
  };
  for (const auto& [cost_key, resource] : CHOICE_LEDGER_COST) {
    const Json* cost = json::find(choice, cost_key);
    if (!cost) continue;
    const ResourceRow* row = ledger_display_resource(resource);
    // A choice may carry a cost that does not concern this character: incense_spend gives a hint
    // only for daoist_disciple, the one origin listed with the incense ledger.
    if (!row || !origin_owns(origin, row->ledger)) continue;
    add(balance_hint(resource, json::to_int(*cost), balance_from_character(resource, character)));
  }
  if (json::get_bool(choice, "resolve_karma") && origin_owns(origin, "resolve")) add("志气 +1");
  return text::join(pieces, "；");
}

}  // namespace xianlu
