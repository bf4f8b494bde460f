#include "event/cross_run_filter.h"

#include <algorithm>

namespace xianlu::CrossRunFilter {

namespace {

// The candidates (their ids read once, beside them) whose id is not in `recent`.
Candidates kept_of(const Candidates& candidates, const std::vector<std::string_view>& ids, const IdSet& recent) {
  Candidates out;
  out.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (!candidates[i]->is_object() || !recent.count(ids[i])) out.push_back(candidates[i]);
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
  std::vector<std::string_view> ids(n);
  for (std::size_t i = 0; i < n; ++i) ids[i] = json::get_text(*candidates[i], "id");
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
