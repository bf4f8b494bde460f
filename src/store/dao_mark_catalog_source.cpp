/*
 * Passes each catalogue query on to DaoMarkDefinitions and keeps no state of its own; the fixed
 * tables are copied into containers the caller owns.
 */
#include "store/dao_mark_catalog_source.h"

#include "dao_marks/dao_mark_definitions.h"

namespace xianlu {

namespace DMD = DaoMarkDefinitions;

Json DaoMarkCatalogSource::get_node(const std::string& node_id) const { return DMD::get_node(node_id); }
// The pointer is handed on as received, with no copy made here, whereas get_node returns a value.
const Json* DaoMarkCatalogSource::find_node(const std::string& node_id) const { return DMD::find_node(node_id); }

std::vector<std::string> DaoMarkCatalogSource::get_unlocked_rewards(std::int64_t total_points) const {
  return DMD::get_unlocked_rewards(total_points);
}

std::vector<std::string> DaoMarkCatalogSource::lifespan_natural_endings() const {
  // Builds a new vector on each call, so a caller can change it without touching the table.
  return {DMD::LIFESPAN_NATURAL_ENDINGS.begin(), DMD::LIFESPAN_NATURAL_ENDINGS.end()};
}

Json DaoMarkCatalogSource::get_nodes() const { return DMD::get_nodes(); }

Json DaoMarkCatalogSource::star_field_faction_nodes() const {
  Json out = Json::object();
  // Keyed by faction, so if two rows shared one, the later row's node would stand.
  for (const auto& [faction, node_id] : DMD::STAR_FIELD_FACTION_NODES)
    out[std::string(faction)] = std::string(node_id);
  return out;
}

std::int64_t DaoMarkCatalogSource::count_origin_exclusive_lit(std::string_view origin_id,
                                                              const Json& lit_nodes) const {
  return DMD::count_origin_exclusive_lit(origin_id, lit_nodes);
}

}  // namespace xianlu
