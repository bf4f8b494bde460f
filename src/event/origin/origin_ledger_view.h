#pragma once
// An origin ledger read in place: the life's stored record when it has one,
// else the record GameState gives (the origin's defaults or an empty one).
// Good until the character record changes: read what is needed at once.

#include <string_view>

#include "core/json.h"
#include "state/game_state.h"

namespace xianlu {

class OriginLedgerView {
 public:
  OriginLedgerView(const GameState& game, std::string_view ledger_key) {
    const Json* stored = json::find(game.character(), ledger_key);
    if (stored && stored->is_object()) {
      _ledger = stored;
    } else {
      _fallback = game.ledgers().get_origin_ledger(ledger_key);
      _ledger = &_fallback;
    }
  }
  OriginLedgerView(const OriginLedgerView&) = delete;
  OriginLedgerView& operator=(const OriginLedgerView&) = delete;

  const Json& operator*() const { return *_ledger; }

 private:
  Json _fallback;
  const Json* _ledger = nullptr;
};

}  // namespace xianlu
