#pragma once
// The plan of the result feedback layer: which bubbles a settled choice or a
// list of degraded reveals gives, in what order, colour and target, how long
// each lives, how far apart they spawn and which one plays the gain sound.
// The layer on screen only spawns and times what this decides.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu::FeedbackLayerPlan {

inline constexpr std::uint32_t POSITIVE_COLOR = 0x7BBF7A;
inline constexpr std::uint32_t NEGATIVE_COLOR = 0xD86A5F;
inline constexpr std::uint32_t GOLD_COLOR = 0xF0D58C;
inline constexpr std::uint32_t CYAN_COLOR = 0x53C6B8;
inline constexpr std::uint32_t TAG_COLOR = 0xD6B56D;
inline constexpr std::uint32_t ITEM_COLOR = 0xF1E8D0;

inline constexpr double DEFAULT_BUBBLE_DURATION = 1.4;
inline constexpr double CRITICAL_BUBBLE_DURATION = 1.7;
inline constexpr double DEFAULT_SPAWN_GAP = 0.15;
inline constexpr double CRITICAL_SPAWN_GAP = 0.17;
inline constexpr double TAG_FEEDBACK_DURATION_MULTIPLIER = 1.16;
inline constexpr double GOLDEN_ANGLE = 2.39996;
inline constexpr double BURST_ANGLE_JITTER = 0.26;
inline constexpr double PLAYBACK_ACCEL = 4.0;
inline constexpr double EMPTY_PLAYBACK_DELAY = 0.18;
inline constexpr int RESULT_TEXT_MAX_CHARS = 16;
inline constexpr std::size_t DEFAULT_ITEM_LIMIT = 3;
inline constexpr std::size_t CRITICAL_ITEM_LIMIT = 5;

// Result texts that never become a bubble.
inline constexpr std::string_view GENERIC_RESULT_TEXTS[] = {"此念已定。", "时机未至。", "选择成功。", "检定失败。"};

// One planned bubble.
struct FeedbackItem {
  std::string text;
  std::string type;  // realm, positive_stat, negative_stat, inner_demon, tag, karma, item
  Rgba color;
  std::string target_kind = "avatar";  // avatar, stat, tags
  std::string stat_name;
  int priority = 0;
  bool large = false;
  bool operator==(const FeedbackItem&) const = default;
};

struct Plan {
  std::vector<FeedbackItem> items;
  bool critical = false;
};

// A stat's value after the settlement, as the life reads it.
using StatReader = std::function<std::int64_t(std::string_view stat_name)>;

// The colour and priority of a stat change (delta not 0).
Rgba stat_color(std::string_view stat_name, std::int64_t delta);
int stat_priority(std::string_view stat_name, std::int64_t delta);
// Whether a tag names a bond of cause and effect.
bool is_karma_tag(std::string_view tag);
// The colour of a degraded reveal by its payload's tone; gold for any other.
Rgba reveal_tone_color(std::string_view tone);

// The bubbles of a `ChoiceOutcome` under its `FeedbackContext`, ordered and
// limited; critical when the realm changed.
Plan build_result_plan(const Json& outcome, const Json& context, const StatReader& stat_value);
// One large bubble per payload record with a title; neither ordered nor limited.
std::vector<FeedbackItem> build_reveal_degraded_items(const Json& payloads);
// The degraded reveals as a playback: always critical.
Plan build_reveal_degraded_plan(const Json& payloads);

// How long an item's bubble lives: tag bubbles stay a little longer.
double item_duration(const FeedbackItem& item, bool critical);
// The wait after a spawn; a hurried playback spawns four times as fast.
double spawn_gap(bool critical, bool accelerated);
// The angle hint of the i-th bubble: fanned out by the golden angle from the
// start angle, plus a jitter within the allowed range.
double angle_hint(double start_angle, std::size_t index, double jitter);
// Whether an item's spawn decides the playback's one gain sound.
bool decides_gain_sound(const FeedbackItem& item);
// The index of the item whose spawn plays `tag_gain`, or -1 for none.
int gain_sound_index(const std::vector<FeedbackItem>& items, bool suppress_tag_gain_sfx);

// The bookkeeping of one playback at a time: its token, the live bubbles,
// the one gain sound, the one hurry and the one finish. The layer asks it
// and emits `feedback_started` / `feedback_finished` as it answers.
class Playback {
 public:
  // Starts a new playback and returns its token; a continuation holding an
  // older token is stale. The caller ends a running playback first.
  std::uint64_t begin(bool suppress_tag_gain_sfx);
  bool playing() const { return playing_; }
  bool is_current(std::uint64_t token) const { return playing_ && token == token_; }
  bool accelerated() const { return accelerated_; }
  std::size_t live_bubbles() const { return live_; }

  // A bubble of `item` spawned; true when it plays `tag_gain`.
  bool bubble_spawned(const FeedbackItem& item);
  // A bubble finished; true when the playback finishes with it.
  bool bubble_finished();
  // Every planned bubble has spawned; true when the playback finishes now.
  bool spawning_complete();
  // A tap hurries the playback once; true for the tap that does.
  bool hurry();
  // Ends the playback; true exactly once per playback.
  bool finish();

 private:
  std::uint64_t token_ = 0;
  std::size_t live_ = 0;
  bool playing_ = false;
  bool spawn_complete_ = false;
  bool gain_sound_decided_ = false;
  bool suppress_tag_sfx_ = false;
  bool accelerated_ = false;
};

}  // namespace xianlu::FeedbackLayerPlan
