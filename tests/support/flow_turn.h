#pragma once
// One turn of a life as the run screen plays it: the next card, its silent
// year when it has one, an option drawn by `chooser`, and the settlement.

#include <cstdint>
#include <optional>
#include <string>

#include "core/json.h"
#include "core/random.h"
#include "flow/game_flow_controller.h"

namespace xianlu::test {

// The card's kind, or nothing when no card came (the life is over or the
// flow has nothing to show).
inline std::optional<std::string> play_one_card(GameFlowController& flow, Rng& chooser) {
  const Json next = flow.advance_event_result();
  if (json::get_string(next, "status") != "event_ready") return std::nullopt;
  const Json& card = next.at("event");
  const std::string kind = json::get_string(card, "_v19_kind");
  if (json::get_bool(card, "silent") && kind != "ending_epilogue" && kind != "tribulation_roll")
    flow.roll_silent_year();
  const Json& choices = json::array_ref(card, "choices");
  const std::int64_t choice = choices.empty() ? 0 : chooser.below(static_cast<std::uint32_t>(choices.size()));
  if (flow.select_choice(choice).empty() && choice != 0) flow.select_choice(0);
  return kind;
}

}  // namespace xianlu::test
