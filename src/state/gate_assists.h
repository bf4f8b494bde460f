#pragma once
// GateAssists: the assists of the life in progress at the realm gates: those
// a breakthrough consumed, and the screens' mirror of those still waiting at
// a gate. Both live in the character record GameState owns.

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;

class GateAssists {
 public:
  explicit GateAssists(GameState& game) : _game(game) {}
  GateAssists(const GateAssists&) = delete;
  GateAssists& operator=(const GateAssists&) = delete;

  // Appends copies of the record entries of the list.
  void record_consumed_assists(const Json& entries);
  Json get_consumed_assists() const;
  bool is_assist_consumed(std::string_view assist_name) const;
  // The realm name of the gate; "" for a target without assists.
  static std::string assist_gate_display_name(std::string_view target);
  // Mirrors the event state's waiting assists of one gate for the screens.
  void sync_pending_assist_view(std::string_view target, const Json& assists, const Json& names, const Json& variants);
  // {target, gate_name, count, names, bonus, capped} of the first gate with
  // waiting assists, or an empty record.
  Json get_pending_assist_summary() const;
  // The names of the consumed assists, in order.
  std::vector<std::string> _consumed_assist_names() const;

 private:
  GameState& _game;
};

}  // namespace xianlu
