#pragma once
// First whispers: short silent cards spoken the first time a stat rises or
// falls, a kind of card is shown, or the inner demon runs high. The table and
// the pending list are process-wide; the profile remembers what was shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "hooks/first_whisper_view.h"

namespace xianlu {

class FirstWhispers : public FirstWhisperView {
 public:
  static constexpr const char* CONTENT_PATH = "assets/data/v19/first_whispers.json";
  static constexpr const char* DEMON_MOOD_ID = "whisper:demon_mood";
  static constexpr std::int64_t DEMON_MOOD_MIN = 12;

  // The one instance the profile reads the table through.
  static FirstWhispers& shared();
  // The profile's view: whether the table holds the id.
  bool has_id(const std::string& id) const override;

  // A new life: no pending whispers, stat and mood triggers blocked.
  static void on_begin_run();
  // The opening cards are done: stat and mood triggers count from now on.
  static void set_opening_done();
  static bool is_opening_blocked();
  // Queues the whisper of each stat's first rise or fall (whole deltas only).
  static void on_stats_touched(const Json& stat_changes);
  // Queues the whispers of a kind of card or choice; never blocked.
  static void on_kind(std::string_view kind_id);
  // Queues the demon-mood whisper at inner demon 12 or more, before any trial of the realm.
  static void maybe_enqueue_mood(std::int64_t inner_demon, bool trial_fired_this_realm);
  // The profile holds the whisper: its triggers queue it no more this life.
  static void note_already_shown(std::string_view id);
  // Moves the pending ids into `queue` (no empties, no repeats) and empties the list.
  static void drain_into(Json& queue);
  // The whisper card of the first entry with the id; {} when none.
  static Json build_event(std::string_view id);
  static std::vector<std::string> all_ids();
  static bool has_whisper_id(std::string_view id);
  static std::vector<std::string> pending();

  static void reset_for_tests();
};

}  // namespace xianlu
