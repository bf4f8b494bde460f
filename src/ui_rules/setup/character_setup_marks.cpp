// The origin Dao-marks overlay: its cards, progress line, layout and the
// run source that opens a life on the ending screen.
#include <algorithm>

#include "core/format.h"
#include "data/origin_definitions.h"
#include "dao_marks/dao_mark_definitions.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "ui_rules/setup/character_setup_session.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu {

// The lit map is read once and used for the sort order, the card states and the count, so the
// three agree with each other.
CharacterSetupSession::OriginMarks CharacterSetupSession::_fill_origin_marks_list(const std::string& origin_id) {
  SaveManager& saves = _services.save_manager();
  OriginMarks out;
  out.origin_id = origin_id;
  out.title = tfmt("%s·专属道痕", json::get_string(OriginDefinitions::get_definition(origin_id), "name", origin_id));
  Json lit = saves.profile_store().get_dao_mark_profile();
  // Anything but an object holding an object under "nodes" becomes an empty map, so the lookups
  // below still work and each card shows as unlit.
  lit = lit.is_object() && lit.contains("nodes") && lit["nodes"].is_object() ? lit["nodes"] : Json::object();
  Json nodes = Json::array();
  for (const std::string& id : DaoMarkDefinitions::get_origin_exclusive_nodes(origin_id)) {
    const Json row = DaoMarkDefinitions::get_node(id);
    // Ids without a definition are dropped here, so the total in the progress line counts the
    // cards shown, not the ids listed for the origin.
    if (row.is_object() && !row.empty()) nodes.push_back(row);
  }
  DaoMarkNodeRowRules::sort_nodes(nodes, lit);
  for (const Json& node : nodes) {
    OriginMarks::Card card;
    card.node = node;
    card.axis = json::get_string(node, "axis");
    card.lit = lit.contains(json::get_string(node, "id"));
    card.description = DaoMarkNodeRowRules::build_description(node, card.lit);
    // An unlit mark has no run to point to, so its source stays the empty object the card starts
    // with.
    if (card.lit) card.source = DaoMarkNodeRowRules::archived_run_source(saves, json::get_string(node, "id"));
    out.cards.push_back(std::move(card));
  }
  const std::int64_t lit_count = DaoMarkDefinitions::count_origin_exclusive_lit(origin_id, lit);
  // The lit count is used twice, as progress and as the percentage: 3 lit marks on 8 cards read
  // 3/8 and +3%.
  out.progress = tfmt("解锁进度 %d/%d · 破境+%d%%", lit_count, static_cast<std::int64_t>(out.cards.size()), lit_count);
  return out;
}

CharacterSetupSession::MarksLayout CharacterSetupSession::_apply_origin_marks_layout(double viewport_w,
                                                                                    double viewport_h) {
  // The width is clamped before 76 is taken off: a viewport of 1000 gives 880, cut to 600, so 524.
  // A viewport of 300 gives 264, raised to 320, so 244, which the floor below lifts to 280.
  const double list_w = std::clamp(viewport_w * 0.88, 320.0, 600.0) - 76;
  return {std::max(280.0, list_w), std::clamp(viewport_h * 0.5, 310.0, 580.0)};
}

void CharacterSetupSession::_show_origin_marks(const std::string& origin_id) {
  if (hooks.show_origin_marks) hooks.show_origin_marks(origin_id);
}

void CharacterSetupSession::_on_origin_marks_source_pressed(const Json& entry) {
  SaveManager& saves = _services.save_manager();
  // The ending screen's back button leads here again, to a fresh screen.
  saves.set_staged_ending_return_scene("scenes/character_setup");
  // The entry is staged before the scene change is asked for, because the hook takes a path and
  // cannot carry the entry.
  saves.stage_ending_entry_for_view(entry);
  if (hooks.change_scene) hooks.change_scene("scenes/ending_screen");
}

}  // namespace xianlu
