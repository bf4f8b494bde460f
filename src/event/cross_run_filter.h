#pragma once
// CrossRunFilter: thins a candidate list of events the player saw in the last
// lives, but never below a floor, so draws keep variety and never run dry.
// What a routed record's id is found in is kept beside the record while
// the recent sets stay the same (through a life, most often).

#include <vector>

#include "core/json.h"
#include "state/event_run_view.h"

namespace xianlu::CrossRunFilter {

using Candidates = std::vector<const Json*>;

// The graduated filter with the run's three recent sets.
Candidates apply(const EventRunView& run, const Candidates& candidates);
// The same, thinning the list it is handed in place (no second list).
Candidates apply(const EventRunView& run, Candidates&& candidates);
Candidates filter_graduated(const Candidates& candidates, const IdSet& recent_all,
                            const IdSet& recent_new, const IdSet& recent_old);
Candidates filter_graduated(Candidates&& candidates, const IdSet& recent_all, const IdSet& recent_new,
                            const IdSet& recent_old);
// The candidates whose id is not in `recent`, in order; non-records stay.
Candidates filter_out_recent(const Candidates& candidates, const IdSet& recent);

}  // namespace xianlu::CrossRunFilter
