/*
 * Turns a settled outcome or a list of reveal payloads into bubbles, and tracks one playback of
 * them. build_result_plan gathers candidates from the outcome's members, gives each a colour and a
 * priority, then sorts and cuts the list. Playback holds no items: begin resets it, each spawn and
 * each ended bubble is reported to it, and spawning_complete says that no more will come. The
 * playback ends when spawning is complete and no bubble is live, whichever of the two happens
 * last, or earlier through finish.
 */
#include "ui_rules/run/feedback_layer_plan.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "data/stat_table.h"
#include "data/tag_table.h"

namespace xianlu::FeedbackLayerPlan {

namespace {

// Leaves large at false, so callers that want a large bubble set it afterwards. A colour of 0 is
// passed where the caller replaces item.color right after the call.
FeedbackItem make_item(std::string text, std::string type, std::uint32_t colour, std::string target, int priority,
                       std::string stat = {}) {
  FeedbackItem item;
  item.text = std::move(text);
  item.type = std::move(type);
  item.color = Rgba::from_rgb(colour);
  item.target_kind = std::move(target);
  item.stat_name = std::move(stat);
  item.priority = priority;
  return item;
}

// Compares the whole text, so a generic phrase with anything added to it still counts as a real
// result.
bool is_generic_result(std::string_view text) {
  return std::find(std::begin(GENERIC_RESULT_TEXTS), std::end(GENERIC_RESULT_TEXTS), text) !=
         std::end(GENERIC_RESULT_TEXTS);
}

std::string tag_type(std::string_view tag) { return is_karma_tag(tag) ? "karma" : "tag"; }

// Texts of a list member, skipping blanks and anything that is not text.
std::vector<std::string> texts_of(const Json& record, std::string_view key) {
  std::vector<std::string> out;
  for (const Json& v : json::array_ref(record, key)) {
    if (!v.is_string()) continue;
    std::string s = v.get<std::string>();
    if (!s.empty()) out.push_back(std::move(s));
  }
  return out;
}

// Whether a silent card keeps its result to itself.
bool card_keeps_silent(const Json& context) {
  // Asked only when no other bubble was made, so silence holds back the result text and not the
  // stat, tag or item bubbles.
  const Json& card = json::object_ref(context, "event");
  return json::get_text(card, "event_mode") == "silent" && !json::get_bool(card, "show_result_chips");
}

}  // namespace

Rgba stat_color(std::string_view stat_name, std::int64_t delta) {
  const bool rising = delta > 0;
  // Harmful stats are settled first with the meaning of the sign reversed: a rise is red and a
  // fall is cyan. The tests below can then take a rise as good news.
  if (StatTable::is_bad_when_up(stat_name)) return Rgba::from_rgb(rising ? NEGATIVE_COLOR : CYAN_COLOR);
  if (!rising) return Rgba::from_rgb(NEGATIVE_COLOR);
  if (stat_name == "lifespan" || stat_name == "cultivation") return Rgba::from_rgb(GOLD_COLOR);
  if (stat_name == "fortune") return Rgba::from_rgb(CYAN_COLOR);
  return Rgba::from_rgb(POSITIVE_COLOR);
}

// A higher number sorts earlier and so survives the item limit. inner_demon ranks 95 in both
// directions, while calamity and mortal_heart do so only when rising and get 74 when falling. For
// ordinary stats a loss (74) outranks a gain (64), and both stand above the tag and item bubbles
// (42 to 50).
int stat_priority(std::string_view stat_name, std::int64_t delta) {
  const bool rising = delta > 0;
  if (stat_name == "inner_demon") return 95;
  if ((stat_name == "calamity" || stat_name == "mortal_heart") && rising) return 95;
  if (stat_name == "lifespan" && !rising) return 88;
  if (stat_name == "cultivation") return 82;
  return rising ? 64 : 74;
}

// Matches by substring, so a longer tag that merely contains one of the words counts too.
bool is_karma_tag(std::string_view tag) {
  static constexpr std::array<std::string_view, 5> words = {"因果", "善缘", "恶缘", "功德", "karma"};
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return tag.find(w) != tag.npos; });
}

Rgba reveal_tone_color(std::string_view tone) {
  if (tone == "moonwhite") return Rgba::from_rgb(ITEM_COLOR);
  if (tone == "demonic") return Rgba::from_rgb(NEGATIVE_COLOR);
  if (tone == "mourning") return Rgba::from_rgb(TAG_COLOR);
  if (tone == "azure") return Rgba::from_rgb(CYAN_COLOR);
  return Rgba::from_rgb(GOLD_COLOR);  // gold, iron, warm and any other
}

Plan build_result_plan(const Json& outcome, const Json& context, const StatReader& stat_value) {
  Plan plan;
  // Set even when the realm name is empty: the breakthrough bubble is then left out, but the
  // larger item limit still applies.
  plan.critical = json::get_bool(context, "realm_changed");
  std::vector<FeedbackItem>& items = plan.items;

  const std::string realm = json::get_string(context, "new_realm_name");
  if (plan.critical && !realm.empty()) {
    FeedbackItem item = make_item("突破：" + realm, "realm", GOLD_COLOR, "avatar", 120);
    item.large = true;
    items.push_back(std::move(item));
  }

  for (const auto& [stat, value] : json::object_ref(outcome, "stat_changes").items()) {
    const std::int64_t delta = json::to_int(value);
    if (delta == 0) continue;
    const std::string type = stat == "inner_demon" ? "inner_demon" : delta > 0 ? "positive_stat" : "negative_stat";
    // Calling an empty std::function throws, so without a reader the balance is taken as 0.
    const std::int64_t balance = stat_value ? stat_value(stat) : 0;
    FeedbackItem item = make_item(StatTable::stat_chip_text(stat, delta, balance), type, 0, "stat",
                                  stat_priority(stat, delta), stat);
    item.color = stat_color(stat, delta);
    items.push_back(std::move(item));
  }

  std::vector<std::string> gained_tags = texts_of(outcome, "tags_new");
  // The fallback depends on usable texts, not on visibility: if tags_new holds only hidden tags,
  // tags_added is still not read.
  if (gained_tags.empty()) gained_tags = texts_of(outcome, "tags_added");
  std::vector<std::string> shown_tags;
  for (const std::string& tag : gained_tags) {
    if (!TagTable::is_tag_visible(tag)) continue;
    items.push_back(make_item("得：" + tag, tag_type(tag), TAG_COLOR, "tags", 48));
    // Only visible tags are remembered, so a possession that shares its name with a hidden tag
    // keeps its own bubble below.
    shown_tags.push_back(tag);
  }
  for (const std::string& tag : texts_of(outcome, "tags_removed")) {
    if (TagTable::is_tag_visible(tag)) items.push_back(make_item("失：" + tag, tag_type(tag), NEGATIVE_COLOR, "tags", 50));
  }
  // A possession that is also a tag just gained already has its bubble.
  for (const std::string& name : texts_of(outcome, "gained_names")) {
    if (std::find(shown_tags.begin(), shown_tags.end(), name) == shown_tags.end())
      items.push_back(make_item("获：" + name, "item", ITEM_COLOR, "avatar", 42));
  }
  for (const std::string& name : texts_of(outcome, "removed_names"))
    items.push_back(make_item("失：" + name, "item", NEGATIVE_COLOR, "avatar", 42));

  // Chips of other kinds give no bubble here. The 82 equals what stat_priority gives cultivation,
  // so both sources of cultivation rank alike.
  for (const Json& chip : json::array_ref(outcome, "chips")) {
    const std::string_view kind = json::get_text(chip, "kind");
    const std::string text = json::get_string(chip, "text");
    if (text.empty()) continue;
    if (kind == "cultivation_gain")
      items.push_back(make_item(text, "positive_stat", CYAN_COLOR, "stat", 82, "cultivation"));
    else if (kind == "item")
      items.push_back(make_item(text, "item", ITEM_COLOR, "avatar", 42));
  }

  // Last resort when nothing above gave a bubble. The text must not be generic and may have a
  // length of at most 16; a missing success flag counts as success.
  if (items.empty() && !card_keeps_silent(context)) {
    const std::string result = json::get_string(outcome, "result_text");
    if (!result.empty() && !is_generic_result(result) && text::length(result) <= RESULT_TEXT_MAX_CHARS) {
      const bool success = json::get_bool(outcome, "success", true);
      items.push_back(success ? make_item(result, "tag", TAG_COLOR, "avatar", 30)
                              : make_item(result, "negative_stat", NEGATIVE_COLOR, "avatar", 30));
    }
  }

  // The stable sort keeps the build order among equal priorities, which decides who survives the
  // cut. Without a realm change, priorities 48, 74, 50 and 64 become 74, 64, 50, and the 48 is
  // dropped.
  std::stable_sort(items.begin(), items.end(),
                   [](const FeedbackItem& a, const FeedbackItem& b) { return a.priority > b.priority; });
  const std::size_t limit = plan.critical ? CRITICAL_ITEM_LIMIT : DEFAULT_ITEM_LIMIT;
  if (items.size() > limit) items.resize(limit);
  return plan;
}

std::vector<FeedbackItem> build_reveal_degraded_items(const Json& payloads) {
  std::vector<FeedbackItem> items;
  if (!payloads.is_array()) return items;
  // Records that are not objects or have no title are skipped. The rest share priority 100 and
  // stay in payload order.
  for (const Json& payload : payloads) {
    if (!payload.is_object()) continue;
    const std::string title = json::get_string(payload, "title");
    if (title.empty()) continue;
    FeedbackItem item = make_item(title, "tag", 0, "avatar", 100);
    item.color = reveal_tone_color(json::get_text(payload, "tone", "gold"));
    item.large = true;
    items.push_back(std::move(item));
  }
  return items;
}

Plan build_reveal_degraded_plan(const Json& payloads) { return Plan{build_reveal_degraded_items(payloads), true}; }

// The factor of 1.16 gives tag bubbles 1.624 instead of 1.4, or 1.972 instead of 1.7 when
// critical. A successful result text is typed "tag" as well, so it also stays longer although it
// targets the avatar.
double item_duration(const FeedbackItem& item, bool critical) {
  const double base = critical ? CRITICAL_BUBBLE_DURATION : DEFAULT_BUBBLE_DURATION;
  const bool tag_like = item.type == "tag" || item.type == "karma" || item.target_kind == "tags";
  return tag_like ? base * TAG_FEEDBACK_DURATION_MULTIPLIER : base;
}

// Hurrying divides the gap by 4: 0.15 becomes 0.0375 and a critical 0.17 becomes 0.0425.
double spawn_gap(bool critical, bool accelerated) {
  const double gap = critical ? CRITICAL_SPAWN_GAP : DEFAULT_SPAWN_GAP;
  return accelerated ? gap / PLAYBACK_ACCEL : gap;
}

// The angle is in radians and is not wrapped to one turn: index 3 from start 0 without jitter
// gives 7.19988. Jitter beyond 0.26 either way is clamped.
double angle_hint(double start_angle, std::size_t index, double jitter) {
  return start_angle + static_cast<double>(index) * GOLDEN_ANGLE +
         std::clamp(jitter, -BURST_ANGLE_JITTER, BURST_ANGLE_JITTER);
}

bool decides_gain_sound(const FeedbackItem& item) {
  return item.type == "tag" || item.type == "item" || item.type == "karma" || item.target_kind == "tags";
}

// Gives the same answer ahead of time that Playback reaches when the items spawn in list order.
int gain_sound_index(const std::vector<FeedbackItem>& items, bool suppress_tag_gain_sfx) {
  if (suppress_tag_gain_sfx) return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (decides_gain_sound(items[i])) return static_cast<int>(i);
  return -1;
}

std::uint64_t Playback::begin(bool suppress_tag_gain_sfx) {
  // A fresh token for each playback lets is_current reject delayed work that was started under an
  // earlier one.
  ++token_;
  playing_ = true;
  spawn_complete_ = gain_sound_decided_ = accelerated_ = false;
  live_ = 0;
  suppress_tag_sfx_ = suppress_tag_gain_sfx;
  return token_;
}

bool Playback::bubble_spawned(const FeedbackItem& item) {
  if (!playing_) return false;
  // Counted before the sound is considered, because the early return below must not leave a live
  // bubble out of the count.
  ++live_;
  if (gain_sound_decided_ || !decides_gain_sound(item)) return false;
  // The decision is used up even when the sound is suppressed, so no later bubble of this playback
  // can play it instead.
  gain_sound_decided_ = true;
  return !suppress_tag_sfx_;
}

bool Playback::bubble_finished() {
  if (!playing_) return false;
  // The count is unsigned, so a surplus call at 0 would wrap to a huge value and the playback
  // could not end by itself.
  if (live_ > 0) --live_;
  return spawn_complete_ && live_ == 0 && finish();
}

bool Playback::spawning_complete() {
  if (!playing_) return false;
  spawn_complete_ = true;
  // Covers an empty plan and the case where all bubbles ended before spawning was declared
  // complete; otherwise the last bubble_finished ends the playback.
  return live_ == 0 && finish();
}

bool Playback::hurry() {
  if (!playing_ || accelerated_) return false;
  accelerated_ = true;
  return true;
}

bool Playback::finish() {
  // This guard makes true come back once per playback, however many paths try to end it. Clearing
  // playing_ also makes the current token stale.
  if (!playing_) return false;
  playing_ = false;
  spawn_complete_ = true;
  suppress_tag_sfx_ = false;
  live_ = 0;
  return true;
}

}  // namespace xianlu::FeedbackLayerPlan
