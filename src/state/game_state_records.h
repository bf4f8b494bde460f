#pragma once
// The small records GameState's operations answer with. GameState inherits
// them, so they read as `GameState::TagEntry` everywhere.

#include <cstdint>
#include <string>

namespace xianlu {

struct GameStateRecords {
  // The inner demon aging added since the last call.
  struct DemonPressure {
    std::int64_t age = 0;
    std::int64_t jieqi = 0;
  };
  // One visible tag for the screens.
  struct TagEntry {
    std::string id;
    std::string name;
    std::string rarity;
    std::int64_t obtained_at = 0;
  };
};

}  // namespace xianlu
