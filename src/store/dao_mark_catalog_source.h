#pragma once
// DaoMarkCatalogSource: the Dao-mark catalogue as the profile store and the
// run state read it. A thin door onto DaoMarkDefinitions; Services owns one
// and registers it with the save facade and with GameState.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "hooks/origin_mark_count_view.h"
#include "store/profile_store.h"

namespace xianlu {

class DaoMarkCatalogSource : public DaoMarkCatalogView, public OriginMarkCountView {
 public:
  Json get_node(const std::string& node_id) const override;
  const Json* find_node(const std::string& node_id) const override;
  std::vector<std::string> get_unlocked_rewards(std::int64_t total_points) const override;
  std::vector<std::string> lifespan_natural_endings() const override;
  Json get_nodes() const override;
  Json star_field_faction_nodes() const override;
  std::int64_t count_origin_exclusive_lit(std::string_view origin_id, const Json& lit_nodes) const override;
};

}  // namespace xianlu
