#pragma once
// OpeningSequence: the first three cards of every life, silent sentences on
// the origin's childhood, read from one content file per origin. A sentence
// may name a pool that replaces it, with twins for a high talent rank
// ("_high") and for the heaven-chosen's hidden root ("_cangzhuo").

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

class GameState;

class OpeningSequence {
 public:
  static constexpr std::int64_t SENTENCE_COUNT = 3;

  // The opening file of an origin id; the clan-branch file for any other.
  static std::string file_for_origin(std::string_view origin_id);
  // The opening cards for the live character of `state`, in order; a
  // sentence missing or resolved to nothing leaves a gap in the ids.
  static Json get_resolved_events(const GameState& state);
  // The same for the current GameState; [] when there is none.
  static Json get_resolved_events();
  // Loads the current origin's file and answers SENTENCE_COUNT.
  static std::int64_t get_count();

  // {sentences, pools} of a file, read once per path for the process,
  // failures included (an empty entry).
  static const Json& _load(const std::string& path);
  // One sentence resolved through its pool and the twins; {} stays {}.
  static Json _resolve_sentence(const Json& sentence, std::int64_t index, const Json& pools,
                                const GameState& state);
  // Forgets every file read. For tests.
  static void reset_for_tests();
};

}  // namespace xianlu
