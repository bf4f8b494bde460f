#pragma once
// One row of the scheduler's ordered table of card sources.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json.h"

namespace xianlu {

class EventScheduler;
class EventState;
class EventPool;
class GameState;

// What a row asks of the life before anything else: a row that refuses
// every life of another origin, talent or realm is not asked by those.
struct InjectorRowGate {
  std::string_view origin;
  std::string_view talent;
  int min_realm = 0;
  int max_realm = 99;
};

// A row's own first refusal on the life's records: true means the row would
// give nothing now, so the walk skips it. By kind, nullptr when a row has none.
using InjectorRowIdle = bool (*)(const EventState&, const GameState&);
// The same for the spirit roots' flavour lines, which refuse first on their tags.
InjectorRowIdle root_flavor_row_idle(std::string_view kind);

// A row's operation: a plain function for the rows as built, or any callable
// a test puts in its place (which then stands alone).
class InjectorRun {
 public:
  using Fn = Json (*)(EventScheduler&, EventState&, EventPool&);
  InjectorRun() = default;
  explicit InjectorRun(Fn fn) : _fn(fn) {}
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InjectorRun>)
  InjectorRun& operator=(F&& f) {
    _fn = nullptr;
    _other = std::forward<F>(f);
    return *this;
  }
  Json operator()(EventScheduler& s, EventState& st, EventPool& p) const { return _fn ? _fn(s, st, p) : _other(s, st, p); }
  explicit operator bool() const { return _fn || _other; }
  // The plain function, or null when a callable stands in its place.
  Fn plain() const { return _fn; }

 private:
  Fn _fn = nullptr;
  std::function<Json(EventScheduler&, EventState&, EventPool&)> _other;
};

// One card source: its kind, whether it takes the pools, and its operation
// (empty while the source is not built: it then answers nothing).
struct InjectorTableRow {
  std::string_view kind;
  bool takes_pools = true;
  InjectorRun run;
  InjectorRowGate gate;
  // Noted when the table is built: whether `gate` asks anything, and whether
  // a retiree's life still asks the row.
  bool gated = false;
  bool retiree_kept = false;
  InjectorRowIdle idle = nullptr;
  // Set when `idle` reads the held tags alone: its answer is kept in this
  // place of the walk's rows while the tags stay as they were.
  std::int8_t tag_slot = -1;
};

// One row as the walk asks it, read out of the table when the rows are
// gathered: its operation (null: the row's own callable), its idle test and
// its tag slot side by side.
struct InjectorWalkStep {
  InjectorRun::Fn run = nullptr;
  InjectorRowIdle idle = nullptr;
  std::uint16_t row = 0;
  std::int8_t tag_slot = -1;  // set only with an idle test
};

// The rows a life's origin, talent, realm and retirement let through their
// gates, in table order: worked out again only when one of them moves, or
// when the table's rows may have changed (`EventScheduler::injector_table`).
// A row with no operation is left out.
struct InjectorWalkRows {
  std::string origin;
  std::string talent;
  int realm = -1;
  bool retiree = false;
  std::vector<InjectorWalkStep> rows;
  // Set while the rows are walked: a walk inside a row does not rebuild them.
  bool walking = false;
  // The tag-only idle answers, a bit by tag slot (the last bit whether the
  // life is retired), known for the state's held tags at `tags_version`.
  std::uint64_t tags_version = ~std::uint64_t{0};
  std::uint32_t tag_known = 0;
  std::uint32_t tag_idle = 0;
};

}  // namespace xianlu
