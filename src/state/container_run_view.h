#pragma once
// The run state as a sequence container reads it. GameState implements it.

#include <cstdint>

#include "core/json.h"

namespace xianlu {

// What a container needs of the run state: the live record and the years.
class ContainerRunView {
 public:
  virtual ~ContainerRunView() = default;
  virtual Json& get_character_ref() = 0;
  virtual void advance_years(std::int64_t world_years, std::int64_t own_years) = 0;
};

}  // namespace xianlu
