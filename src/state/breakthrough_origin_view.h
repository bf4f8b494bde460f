#pragma once
// The origin ledgers and talent charges as the breakthrough gate reads them.
// GameState implements it; the gate's own code stands above the run state.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "data/xu_commentary.h"

namespace xianlu {

// What the gate reads of the origin ledgers and talent charges that other
// modules keep. Until one registers, the default answers "nothing": no stains,
// no resolve, no resonance, no refund; the remarks come from XuCommentary.
class BreakthroughOriginView {
 public:
  virtual ~BreakthroughOriginView() = default;
  // The black-market ledger's "stains" (0 without that ledger).
  virtual std::int64_t black_market_stains() const { return 0; }
  // The resolve ledger ({} for an origin without one).
  virtual Json get_resolve_ledger() const { return Json::object(); }
  virtual bool can_burn_resolve(std::int64_t /*minimum*/) const { return false; }
  // Spends resolve for an attempt; the points burned.
  virtual std::int64_t burn_resolve_for_breakthrough() { return 0; }
  // Spends one mystic-root resonance charge at the target; true when spent.
  virtual bool consume_mystic_ganying(std::string_view /*target*/) { return false; }
  // Lifespan handed back after a failure that cost `failure_lifespan` years.
  virtual std::int64_t apply_xuan_jiehui_refund(std::int64_t /*failure_lifespan*/) { return 0; }
  // The wanderer's remark on passing the gate.
  virtual std::string xu_commentary_for(std::string_view target) const { return XuCommentary::note_for(target); }
};

// Registers the view (null: the default). It must outlive its registration.
void set_breakthrough_origin_view(BreakthroughOriginView* view);
// Never null.
BreakthroughOriginView& breakthrough_origin_view();

}  // namespace xianlu
