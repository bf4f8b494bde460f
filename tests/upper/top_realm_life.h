#pragma once
// A life in the spirit transformation with its event state, pools, scheduler
// and settlement, for the top realm's tests.

#include <cstdint>

#include "event/settlement/event_settlement.h"
#include "scheduler/scheduler_support.h"

namespace xianlu::test {

struct TopRealmLife : SchedulerLife {
  EventSettlement settle{state};
  TopRealmLife(std::uint64_t seed, std::int64_t cultivation)
      : SchedulerLife(5, 320, Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}}, seed) {
    pools.initialize();
    set_stat("lifespan", 400);
    set_stat("cultivation", cultivation);
    // Its gearing cards and beast are spent: only the realm's own lines and the tribulation take the slot.
    events.gearing_state["5"] = Json{{"skill_done", true}, {"choice_done", true}};
    events.st_state["beast_rolled"] = true;
  }
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
  std::string slot() const { return std::string(events.chain(5).event_id()); }
};

}  // namespace xianlu::test
