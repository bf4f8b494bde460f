#pragma once
// StartRunCoordinator: checks the character the setup screen put together
// and wraps it into the request that starts a life.

#include <string_view>

#include "core/json.h"

namespace xianlu {

class GameState;
class SaveManager;

class StartRunCoordinator {
 public:
  static constexpr std::string_view DEFAULT_ORIGIN_TAG = "世家旁支";

  // {ok, request {character, seed}, errors, diagnostics}. A character whose
  // origin is not playable is refused with "E_V19_ORIGIN_LOCKED: ..." and
  // left unchanged. `selection` is accepted for the setup screen and not read.
  static Json build_request(const Json& character, const Json& selection = Json::object(),
                            const Json& internal_seed = nullptr);

  // The enter flow of the setup screen after its checks of the candidate:
  // the start request, the paid picks (run-enable requests) charged in one
  // transaction, the life started, and the sand given back when the start
  // fails after a charge. {ok, stage ("request", "sand", "charge", "start"
  // or "started"), errors, spent}.
  static Json enter_life(GameState& state, SaveManager& saves, const Json& candidate,
                         const Json& charges = Json::array(), const Json& internal_seed = nullptr);
};

}  // namespace xianlu
