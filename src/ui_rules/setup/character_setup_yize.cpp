// The inheritance layers panel: its rows, the seal switch and adding a layer.
#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "numeric/numeric_model_breakthrough.h"
#include "numeric/numeric_model_realms.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

// Indexed by the number of layers shown, from 0 to 6. The cap of 6 in _build_yize_realm_row relies
// on these seven entries, so change both together.
const std::vector<CharacterSetupSession::YizeTier> CharacterSetupSession::YIZE_TIER_VISUALS = {
    {{0.64, 0.61, 0.55}, "此门无前世憾事，余荫未积"},
    {{0.6, 0.76, 0.68}, "一世之憾，化作一缕微光"},
    {{0.47, 0.72, 0.63}, "两世沉埋，憾意渐凝成形"},
    {{0.55, 0.69, 0.88}, "三世执念，足以托住跌落之人"},
    {{0.75, 0.62, 0.88}, "屡败屡起，此门已认得你"},
    {{0.92, 0.66, 0.44}, "五世之志，把石阶踏出浅痕"},
    {{0.94, 0.83, 0.55}, "六世憾意尽化底气，此门再无可挡"},
};

namespace {
// The search starts at realm 1, so the id of realm 0 is not matched. A target that matches no
// realm is shown as its own id.
std::string realm_name_of(std::string_view target) {
  for (std::int64_t i = 1; i < NumericModel::get_realm_count(); ++i)
    if (NumericModel::get_realm_id(i) == target) return NumericModel::get_realm_name(i);
  return std::string(target);
}
}  // namespace

// Works out the look of one realm from its stored layers. Negative counts are read as 0 and larger
// ones are capped for display. If the step were 0.05 and the maximum 0.3, there would be 6 layers,
// and 2 of them would show 10%.
CharacterSetupSession::YizeRow CharacterSetupSession::_build_yize_realm_row(const std::string& target,
                                                                            std::int64_t stacks, bool enabled) {
  const NumericModel::YizeParams params = NumericModel::get_yize_params();
  // Rounded because the division can land just below a whole number: 0.3 / 0.05 gives
  // 5.999999999999999 in doubles, and truncating would lose a layer.
  const std::int64_t max_layers = std::max<std::int64_t>(1, std::llround(params.max / params.step));
  YizeRow row;
  row.target = target;
  row.name = realm_name_of(target);
  const std::int64_t stored = std::max<std::int64_t>(0, stacks);
  const std::int64_t shown = std::min(stored, max_layers);
  // Capped again by the maximum, for a step that does not divide it evenly.
  const auto percent = static_cast<std::int64_t>(std::llround(std::min(shown * params.step, params.max) * 100));
  const YizeTier& tier = YIZE_TIER_VISUALS[static_cast<std::size_t>(std::min<std::int64_t>(shown, 6))];
  row.color = tier.color;
  row.tier_text = tier.text;
  row.value_text = enabled ? tfmt("%d 层 · +%d%%", shown, percent) : tfmt("%d 层 · 封存", shown);
  row.full = stored >= max_layers;
  // A sealed row still shows the add text and its price, but the link is inactive. The full
  // caption appears only while the layers are enabled.
  row.link_active = enabled && !row.full;
  row.link_text = enabled && row.full ? "已满" : "加层 ";
  row.link_cost = enabled && row.full ? "" : std::to_string(MPD::YIZE_RENT_SAND_PER_LAYER);
  return row;
}

// The enabled flag is read once and the stacks are fetched once, so all rows describe the same
// moment. Rows follow the order of YIZE_TARGETS.
CharacterSetupSession::YizePanel CharacterSetupSession::_build_yize_panel() {
  GameState& state = _services.game_state();
  YizePanel panel;
  panel.enabled = state.is_yize_consume_enabled();
  panel.switch_text = panel.enabled ? "余荫：启用" : "余荫：封存";
  const Json stacks = json::get_object(_services.save_manager().profile_store().get_user_profile(), "yize_stacks");
  for (std::string_view target : ProfileStore::YIZE_TARGETS) {
    const std::string id(target);
    panel.rows.push_back(_build_yize_realm_row(id, json::get_int(stacks, id), panel.enabled));
  }
  return panel;
}

void CharacterSetupSession::_toggle_yize_seal() {
  GameState& state = _services.game_state();
  state.yize().set_yize_consume_enabled(!state.is_yize_consume_enabled());
}

// Pays for one more layer. A sealed panel or a full row is refused before any sand is spent.
// Returns true only when the payment went through.
bool CharacterSetupSession::_cycle_yize_rental(const std::string& target) {
  GameState& state = _services.game_state();
  if (!state.is_yize_consume_enabled()) return false;
  // Built only for its full flag, so the limit here is the same one the panel shows.
  const YizeRow row = _build_yize_realm_row(target, state.get_yize_stacks(target), true);
  if (row.full) return false;
  SaveManager& saves = _services.save_manager();
  const Json result = saves.sand().consume_run_enables(
      Json::array({Json{{"kind", "yize_rent"}, {"target", target}, {"layers", 1}}}));
  if (!json::get_bool(result, "ok")) {
    // The balance is read again from the store to choose between the sand dialog and a plain error
    // message.
    if (json::get_int(saves.profile_store().get_meta_progression_profile(), "reincarnation_sand") <
        MPD::YIZE_RENT_SAND_PER_LAYER) {
      _show_insufficient_sand_dialog(nullptr, MPD::YIZE_RENT_SAND_PER_LAYER);
    } else {
      const std::string error = json::get_string(result, "error");
      _show_setup_feedback(error.empty() ? "加层失败" : error);
    }
    return false;
  }
  // The cached profile is replaced before the hook runs, so a listener that asks for the balance
  // gets the new one.
  _meta_progression = json::get_object(result, "meta_progression");
  if (_meta_progression.empty()) _meta_progression = saves.profile_store().get_meta_progression_profile();
  if (hooks.sand_changed) hooks.sand_changed();
  return true;
}

}  // namespace xianlu
