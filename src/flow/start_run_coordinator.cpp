#include "flow/start_run_coordinator.h"

#include "core/format.h"
#include "data/origin_definitions.h"

namespace xianlu {

Json StartRunCoordinator::build_request(const Json& character, const Json& /*selection*/,
                                        const Json& internal_seed) {
  Json copy = character.is_object() ? character : Json::object();
  std::string tag(DEFAULT_ORIGIN_TAG);
  if (const Json* given = json::find(copy, "origin_tag")) tag = json::to_string(*given);
  if (!OriginDefinitions::is_playable_origin(tag)) {
    return Json{{"ok", false},
                {"request", Json::object()},
                {"errors", Json::array({tfmt("E_V19_ORIGIN_LOCKED: 出身「%s」仍在制作中", tag)})},
                {"diagnostics", Json{{"phase", "v19_origin_gate"}, {"origin_tag", tag}}}};
  }
  copy["origin_tag"] = tag;
  return Json{{"ok", true},
              {"request", Json{{"character", std::move(copy)}, {"seed", internal_seed}}},
              {"errors", Json::array()},
              {"diagnostics", Json{{"phase", "v19_start_request"}, {"origin", tag}}}};
}

}  // namespace xianlu
