#pragma once
// A new life set up as a story-check case reads it: its origin, sex, realm
// and age, the sect shown, and no rolled talent (a talent brings lines of its
// own, the wanderer of the Xu at the gate among them).

#include <cstdint>

#include "state/game_state.h"

namespace xianlu::test {

inline void start_story_case_life(GameState& state, const char* origin, const char* gender, int realm,
                                  std::int64_t reached, const char* sect = nullptr) {
  state.start_new_game();
  state.get_character_ref()["origin_id"] = origin;
  state.get_character_ref()["gender"] = gender;
  state.get_character_ref()["talent_id"] = "";
  state.set_sect_name_display(sect ? sect : "");
  state.set_realm(realm);
  state.set_age(reached);
}

}  // namespace xianlu::test
