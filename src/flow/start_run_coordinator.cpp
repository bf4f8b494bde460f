/*
 * Takes a candidate from origin check to running life. enter_life calls build_request first, so a
 * refused origin touches no sand, then prices the picks, charges them and hands the whole answer
 * of build_request to GameState. A start that fails after a charge is followed by a grant of the
 * amount the charge reported.
 */
#include "flow/start_run_coordinator.h"

#include "core/format.h"
#include "core/log.h"
#include "data/origin_definitions.h"
#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "state/game_state.h"
#include "store/save_manager.h"

namespace xianlu {

Json StartRunCoordinator::build_request(const Json& character, const Json& /*selection*/,
                                        const Json& internal_seed) {
  // A candidate that is not an object becomes an empty one and goes through the gate with the
  // default origin.
  Json copy = character.is_object() ? character : Json::object();
  std::string tag(DEFAULT_ORIGIN_TAG);
  if (const Json* given = json::find(copy, "origin_tag")) tag = json::to_string(*given);
  if (!OriginDefinitions::is_playable_origin(tag)) {
    return Json{{"ok", false},
                {"request", Json::object()},
                {"errors", Json::array({tfmt("E_V19_ORIGIN_LOCKED: 出身「%s」仍在制作中", tag)})},
                {"diagnostics", Json{{"phase", "v19_origin_gate"}, {"origin_tag", tag}}}};
  }
  // Written back so that a defaulted origin reaches the request too.
  copy["origin_tag"] = tag;
  return Json{{"ok", true},
              {"request", Json{{"character", std::move(copy)}, {"seed", internal_seed}}},
              {"errors", Json::array()},
              {"diagnostics", Json{{"phase", "v19_start_request"}, {"origin", tag}}}};
}

Json StartRunCoordinator::enter_life(GameState& state, SaveManager& saves, const Json& candidate,
                                     const Json& charges, const Json& internal_seed) {
  auto answer = [](bool ok, const char* stage, Json errors, std::int64_t spent) {
    return Json{{"ok", ok}, {"stage", stage}, {"errors", std::move(errors)}, {"spent", spent}};
  };
  const Json built = build_request(candidate, Json::object(), internal_seed);
  if (!json::get_bool(built, "ok")) return answer(false, "request", json::get_array(built, "errors"), 0);
  // The balance is asked first, so a short one charges nothing.
  std::int64_t total = 0;
  // Both arms of the conditional are named objects of one type, so the loop reads charges in place
  // without a copy.
  const Json no_charges = Json::array();
  for (const Json& c : charges.is_array() ? charges : no_charges)
    total += MetaProgressionDefinitions::get_content_enable_cost(json::get_string(c, "category"),
                                                                 json::get_string(c, "content_id"));
  // A profile without the key counts as 0. With picks costing 30 and 25 and a balance of 50, 55 >
  // 50 ends at stage "sand" with nothing spent.
  const std::int64_t balance =
      json::get_int(saves.profile_store().get_meta_progression_profile(), "reincarnation_sand", 0);
  if (total > balance) return answer(false, "sand", Json::array({"轮回沙不足"}), 0);
  const Json charged = saves.sand().consume_run_enables(charges);
  if (!json::get_bool(charged, "ok"))
    return answer(false, "charge", Json::array({json::get_string(charged, "error", "轮回沙不足")}), 0);
  const std::int64_t spent = json::get_int(charged, "spent", 0);
  logf("CharacterSetup: V19 start request ok (%s)",
       json::get_string(json::object_ref(built, "diagnostics"), "phase"));
  const Json started = state.start_new_game_from_request(built);
  if (!json::get_bool(started, "ok")) {
    // Free picks leave nothing to give back. The failure answers spent 0, because the charge has
    // been returned by then.
    if (spent > 0) saves.sand().grant_reincarnation_sand(spent, "start_failed_refund", true);
    const Json errors = json::get_array(started, "errors");
    logf("CharacterSetup: start_new_game_from_request failed: %s", errors.dump());
    return answer(false, "start", errors, 0);
  }
  log_line("CharacterSetup: V19 run started");
  return answer(true, "started", Json::array(), spent);
}

}  // namespace xianlu
