#include "event/cross_run_filter.h"

#include <algorithm>

namespace xianlu::CrossRunFilter {

Candidates filter_out_recent(const Candidates& candidates, const IdSet& recent) {
  Candidates out;
  out.reserve(candidates.size());
  for (const Json* c : candidates) {
    if (!c->is_object() || !recent.count(json::get_string(*c, "id"))) out.push_back(c);
  }
  return out;
}

Candidates filter_graduated(const Candidates& candidates, const IdSet& recent_all,
                            const IdSet& recent_new, const IdSet& recent_old) {
  const std::size_t n = candidates.size();
  if (recent_all.empty() || n < 2) return candidates;
  const std::size_t floor = std::min<std::size_t>(n, std::max<std::size_t>(2, n * 2 / 5));
  Candidates kept = filter_out_recent(candidates, recent_all);
  if (kept.size() >= floor) return kept;
  if (!recent_new.empty()) {
    kept = filter_out_recent(candidates, recent_new);
    if (kept.size() >= floor) return kept;
  }
  if (!recent_old.empty()) {
    kept = filter_out_recent(candidates, recent_old);
    if (kept.size() >= floor) return kept;
  }
  return candidates;
}

Candidates apply(const EventRunView& run, const Candidates& candidates) {
  return filter_graduated(candidates, run.get_recent_run_event_ids(), run.get_recent_run_new_ids(),
                          run.get_recent_run_old_ids());
}

}  // namespace xianlu::CrossRunFilter
