#pragma once
// DaoMarkContext: one character snapshot (and, at the end of a life, its
// ending) read once into the shape every mark condition and reach gate
// asks of it. Built by DaoMarkEvaluator::_build_context.
//
// The context keeps pointers to the snapshot and the ending it was built
// from instead of copies: a late-life record is large and the mid-run judge
// runs after every choice. It must not outlive the character and the ending
// passed to _build_context.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/indexed_map.h"
#include "core/json.h"
#include "core/text_key_hash.h"
#include "core/text_view_set.h"

namespace xianlu {

struct DaoMarkContext {
  // The snapshot; conditions read `possessions`, `dao_counters`, `stats`,
  // `realm`, `age` and `hard_limit_bonus` through it.
  const Json* character = &json::empty_object();
  const Json* ending = &json::empty_object();
  std::string ending_type;
  std::string base_ending_type;
  std::string ending_title;
  // Tags in order, empty ones dropped; `tag_set` answers membership. They
  // view the snapshot's texts, or `loose_tags` for a tag that is no text.
  std::vector<std::string_view> tags;
  TextViewSet tag_set;
  std::forward_list<std::string> loose_tags;
  // Signal counts under "axis:signal" and, for recorded signals, "*:signal".
  std::map<std::string, std::int64_t> signals;
  std::map<std::string, std::int64_t> recorded_signals;
  std::string terminal_state = "inactive";
  std::int64_t realm = 0;
  std::string origin_id;
  std::string origin_tag;
  std::string talent_id;
  std::string talent_tag;
  std::string name;
  Json talent_root = Json::object();
  std::int64_t inner_demon = 0;
  std::int64_t fortune = 0;
  std::int64_t max_possession_rank = -1;
  std::int64_t max_skill_rank = -1;
  std::vector<std::string> shentong_tags;
  bool prelude_relic_triggered = false;
  // Views into the snapshot (or the shared empty record).
  const Json* dao_counters = &json::empty_object();
  const Json* profile_counters = &json::empty_object();
  const Json* resolve_ledger = &json::empty_object();
  const Json* incense_ledger = &json::empty_object();
  std::vector<std::string> chain_flags;
  std::string past_lives_star_faction;

  // The answers of the origin recognisers asked, by their place in
  // DaoMarkEvaluator::origin_recognisers(): 0 not asked, 1 no, 2 yes. The
  // origin and its tag stay as built, and a recogniser searches the tag.
  mutable std::array<std::uint8_t, 8> origin_answers{};

  bool has_tag(std::string_view tag) const { return tag_set.contains(tag); }

  // The ascension picture of the snapshot, worked out only when asked (the
  // report is costly and no mark condition reads it): its own
  // `ascension_dimensions` when it has them, else the ascension report's.
  Json explicit_dimensions() const;
  Json dimensions() const;
  std::string ascension_state() const;
  // The snapshot's inner-demon sources, also worked out only when asked: one
  // condition reads them, behind an origin and a tag.
  std::vector<std::string> inner_demon_sources() const;
};

}  // namespace xianlu
