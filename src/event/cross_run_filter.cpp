#include "event/cross_run_filter.h"

#include <algorithm>

#include "event/event_pool.h"

namespace xianlu::CrossRunFilter {

namespace {

using Named = EventPool::RecordId;

// A candidate's id with its hash: a routed record's as routing found them,
// any other record's read here.
Named named(const Json* c) {
  if (const std::optional<Named> routed = EventPool::shared_record_id(c)) return *routed;
  const std::string_view id = json::get_text(*c, "id");
  return {id, PlayedIds::hash_of(id), c->is_object()};
}

// The candidates (their ids read once, beside them) whose id is not in `recent`.
Candidates kept_of(const Candidates& candidates, const std::vector<Named>& ids, const IdSet& recent) {
  Candidates out;
  out.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (!ids[i].object || !recent.contains(ids[i].id, ids[i].hash)) out.push_back(candidates[i]);
  return out;
}

}  // namespace

Candidates filter_out_recent(const Candidates& candidates, const IdSet& recent) {
  Candidates out;
  out.reserve(candidates.size());
  for (const Json* c : candidates) {
    if (!c->is_object() || !recent.count(json::get_text(*c, "id"))) out.push_back(c);
  }
  return out;
}

Candidates filter_graduated(const Candidates& candidates, const IdSet& recent_all,
                            const IdSet& recent_new, const IdSet& recent_old) {
  const std::size_t n = candidates.size();
  if (recent_all.empty() || n < 2) return candidates;
  const std::size_t floor = std::min<std::size_t>(n, std::max<std::size_t>(2, n * 2 / 5));
  // Each id is found once for the up to three sets.
  std::vector<Named> ids(n);
  for (std::size_t i = 0; i < n; ++i) ids[i] = named(candidates[i]);
  Candidates kept = kept_of(candidates, ids, recent_all);
  if (kept.size() >= floor) return kept;
  if (!recent_new.empty()) {
    kept = kept_of(candidates, ids, recent_new);
    if (kept.size() >= floor) return kept;
  }
  if (!recent_old.empty()) {
    kept = kept_of(candidates, ids, recent_old);
    if (kept.size() >= floor) return kept;
  }
  return candidates;
}

Candidates apply(const EventRunView& run, const Candidates& candidates) {
  return filter_graduated(candidates, run.get_recent_run_event_ids(), run.get_recent_run_new_ids(),
                          run.get_recent_run_old_ids());
}

}  // namespace xianlu::CrossRunFilter
