/*
 * Plays a queue of reveal cards over a fading veil as a state machine driven by advance.
 * play_queue filters the payloads and starts VEIL_IN, after which start_card loads each entry and
 * update_card recomputes the view from the time spent in the phase. A completed card waits for
 * tap, which leads through GAP to the next card or through VEIL_OUT back to IDLE. The results are
 * written to view_, while sounds and the end of the queue are reported through optional callbacks.
 */
#include "ui_rules/run/possession_trigger_reveal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/content.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "ui_rules/kit/effect_math.h"

namespace xianlu {
namespace {

using effect_math::clamp01;

// Seconds from the start of a card; the stages overlap on purpose of the layout below. update_card
// and card_end_time both read these values, so a stage cannot be retimed without moving the moment
// a tap is accepted.
constexpr double CARD_ICON_SECONDS = 0.45;
constexpr double CARD_TITLE_START = 0.3, CARD_TITLE_SECONDS = 0.4;
constexpr double CARD_LINE_START = 0.8;
constexpr double CARD_CHIP_START = 1.5, CARD_CHIP_STEP = 0.12, CARD_CHIP_SECONDS = 0.25;
constexpr double CARD_HINT_START = 2.2, CARD_HINT_SECONDS = 0.4;

Rgba skin_rgb(double r, double g, double b, double a = 1.0) { return Rgba{r, g, b, a}; }

// The standard back ease-out: overshoots a little before it settles.
double card_back_out(double x) {
  // u runs from -1 to 0, so the curve starts at 1 - 2.70158 + 1.70158 = 0 and ends at 1, after a
  // peak of about 1.1.
  constexpr double c1 = 1.70158, c3 = c1 + 1.0;
  const double u = clamp01(x) - 1.0;
  return 1.0 + c3 * u * u * u + c1 * u * u;
}

double card_ramp(double t, double start, double seconds) { return clamp01((t - start) / seconds); }

// Twenty characters take 1.0 second, ten or fewer take 0.5, and 28 or more take 1.4. The lower
// bound also keeps card_ramp from dividing by zero for an empty line.
double card_line_seconds(int chars) { return std::clamp(0.05 * chars, 0.5, 1.4); }

}  // namespace

// The first entry is the fallback of get_tone_skin, so it has to stay in front. The list is
// static, which keeps the references handed out valid.
const std::vector<PossessionTriggerReveal::ToneSkin>& PossessionTriggerReveal::TONE_SKINS() {
  static const std::vector<ToneSkin> skins = {
      {"gold", skin_rgb(0.03, 0.05, 0.1, 0.8), effect_math::hex("#F0D58C"), "dao_mark_gain"},
      {"moonwhite", skin_rgb(0.05, 0.07, 0.11, 0.82), skin_rgb(0.86, 0.89, 0.95), "realm_up"},
      {"demonic", skin_rgb(0.07, 0.02, 0.03, 0.85), skin_rgb(0.88, 0.52, 0.48), "dao_mark_gain"},
      {"mourning", skin_rgb(0.09, 0.09, 0.1, 0.84), skin_rgb(0.81, 0.81, 0.78), "dao_mark_gain"},
      {"azure", skin_rgb(0.02, 0.06, 0.07, 0.82), skin_rgb(0.5, 0.83, 0.79), "tag_gain_water_drop"},
      {"iron", skin_rgb(0.07, 0.06, 0.03, 0.82), skin_rgb(0.85, 0.75, 0.48), "dao_mark_gain"},
      {"warm", skin_rgb(0.08, 0.04, 0.03, 0.82), skin_rgb(0.91, 0.71, 0.55), "dao_mark_gain"},
  };
  return skins;
}

const std::vector<PossessionTriggerReveal::ChipStyle>& PossessionTriggerReveal::TONE_STYLES() {
  static const std::vector<ChipStyle> styles = {
      {"gain", "#F0D58C", "#D6B56D"}, {"cost", "#C9BC9C", "#8F8368"}, {"lost", "#E0937F", "#C96A5A"}};
  return styles;
}

const PossessionTriggerReveal::ToneSkin& PossessionTriggerReveal::get_tone_skin(std::string_view tone) {
  for (const ToneSkin& skin : TONE_SKINS())
    if (skin.tone == tone) return skin;
  return TONE_SKINS().front();
}

const PossessionTriggerReveal::ChipStyle& PossessionTriggerReveal::get_chip_style(std::string_view tone) {
  for (const ChipStyle& style : TONE_STYLES())
    if (style.tone == tone) return style;
  // An unknown tone takes the first style, "gain", so the order of TONE_STYLES matters too.
  return TONE_STYLES().front();
}

PossessionTriggerReveal::Queue PossessionTriggerReveal::build_queue_payloads(const Json& payloads,
                                                                             std::int64_t limit) {
  Queue queue;
  if (!payloads.is_array()) return queue;
  for (const Json& entry : payloads) {
    const bool valid = entry.is_object() && !json::get_text(entry, "title").empty() &&
                       !json::get_text(entry, "icon_path").empty();
    // Invalid entries do not use up the limit, but they count as dropped together with the
    // surplus. With a limit of 2, the sequence valid, invalid, valid, valid keeps two and drops
    // two.
    if (!valid || static_cast<std::int64_t>(queue.items.size()) >= limit) {
      ++queue.dropped;
      continue;
    }
    queue.items.push_back(entry);
  }
  return queue;
}

std::string PossessionTriggerReveal::format_line_with_breaks(std::string_view text, int per_line) {
  const std::vector<std::string> chars = text::chars(text);
  const int length = static_cast<int>(chars.size());
  if (per_line <= 0 || length <= per_line) return std::string(text);
  // Rounded up, so nine characters aim at a break after the fifth.
  const int middle = (length + 1) / 2;
  static constexpr std::string_view BREAKERS[] = {"，", "、", "；", "：", "！", "？", "。"};
  int best = -1;
  auto consider = [&](int pos) {
    // A break at the very end would leave an empty second line, and one beyond per_line would make
    // the first line too long. The second line's length is not checked.
    if (pos >= length || pos > per_line) return;
    // The strict comparison keeps the earlier place on a tie. With 12 characters and 8 per line
    // the middle is 6, so a break at 7 beats one at 4.
    if (best < 0 || std::abs(pos - middle) < std::abs(best - middle)) best = pos;
  };
  for (int i = 0; i < length; ++i) {
    // A double dash is kept whole: the break goes after both halves, and the second is skipped. A
    // single dash is no place to break.
    if (chars[i] == "—" && i + 1 < length && chars[i + 1] == "—") {
      consider(i + 2);
      ++i;
      continue;
    }
    if (std::find(std::begin(BREAKERS), std::end(BREAKERS), chars[i]) != std::end(BREAKERS)) consider(i + 1);
  }
  // Without a suitable punctuation mark the text stays on one line, even if it is longer than
  // per_line.
  if (best < 0) return std::string(text);
  std::string out;
  for (int i = 0; i < length; ++i) {
    if (i == best) out += "\n";
    out += chars[i];
  }
  return out;
}

bool PossessionTriggerReveal::play_queue(const Json& payloads) {
  if (playing_) return false;
  Queue queue = build_queue_payloads(payloads, MAX_QUEUE);
  if (queue.items.empty()) {
    // With nothing to show, the callback runs before this call returns, and the result is still
    // true; false means only that another queue is playing.
    if (queue_finished) queue_finished();
    return true;
  }
  items_ = std::move(queue.items);
  index_ = 0;
  playing_ = true;
  complete_ = false;
  view_ = View{};
  view_.visible = true;
  // Starts fully transparent in the first card's colour; advance raises the alpha to the skin's
  // own value.
  view_.veil = get_tone_skin(json::get_text(items_[0], "tone", "gold")).veil.with_alpha(0.0);
  phase_ = Phase::VEIL_IN;
  phase_time_ = 0.0;
  return true;
}

void PossessionTriggerReveal::start_card() {
  current_ = items_[index_];
  complete_ = false;
  phase_ = Phase::CARD;
  phase_time_ = 0.0;
  const ToneSkin& skin = get_tone_skin(json::get_text(current_, "tone", "gold"));
  const std::string icon = json::get_string(current_, "icon_path");
  // The queue checked only that a path is given. A path whose file does not exist is blanked here,
  // and the card plays without its icon.
  view_.icon_path = ContentDir::exists(icon) ? icon : "";
  view_.title = json::get_string(current_, "title");
  const std::string rarity = json::get_string(current_, "rarity");
  view_.title_colour = skin.title;
  // A rarity on the payload overrides the title colour of the tone's skin.
  if (!rarity.empty())
    view_.title_colour = Rgba::from_rgb(RarityTable::table_get(RarityTable::RARITY_COLORS, RarityTable::normalize_rarity(rarity), 0xB0B0B0u));
  view_.veil = skin.veil;
  view_.content_opacity = 1.0;
  sfx_ = std::string(skin.sfx);
  view_.line = format_line_with_breaks(json::get_text(current_, "line"), line_capacity());
  // Counted after the line break was inserted, so the newline is included and line_shown counts
  // characters of the same string.
  line_chars_ = static_cast<int>(text::chars(view_.line).size());
  view_.chips.clear();
  for (const Json& chip : json::get_array(current_, "chips")) {
    if (!chip.is_object()) continue;
    view_.chips.push_back({json::get_string(chip, "text"), get_chip_style(json::get_text(chip, "tone", "gain")), 0.0});
  }
  if (play_sfx) play_sfx(sfx_);
  // Applies time 0 at once, so the new card does not show the previous card's opacities until the
  // next advance.
  update_card();
}

double PossessionTriggerReveal::card_end_time() const {
  // The hint ends at 2.6 and the slowest line at 2.2, so usually the hint decides. Eight chips end
  // at 2.59, and from nine on (2.71) the chips set the end.
  double end = CARD_HINT_START + CARD_HINT_SECONDS;
  end = std::max(end, CARD_LINE_START + card_line_seconds(line_chars_));
  if (!view_.chips.empty())
    end = std::max(end, CARD_CHIP_START + CARD_CHIP_STEP * static_cast<double>(view_.chips.size() - 1) + CARD_CHIP_SECONDS);
  return end;
}

void PossessionTriggerReveal::update_card() {
  const double t = phase_time_;
  view_.icon_opacity = card_ramp(t, 0.0, CARD_ICON_SECONDS);
  view_.icon_scale = 0.7 + 0.3 * card_back_out(t / CARD_ICON_SECONDS);
  view_.halo_opacity = card_ramp(t, 0.0, CARD_ICON_SECONDS);
  view_.title_opacity = card_ramp(t, CARD_TITLE_START, CARD_TITLE_SECONDS);
  // The small addend keeps a product that rounding left just under a whole number from losing a
  // character in floor. Halfway through a line of 20, ten are shown.
  view_.line_shown =
      static_cast<int>(std::floor(card_ramp(t, CARD_LINE_START, card_line_seconds(line_chars_)) * line_chars_ + 1e-9));
  for (std::size_t i = 0; i < view_.chips.size(); ++i)
    view_.chips[i].opacity = card_ramp(t, CARD_CHIP_START + CARD_CHIP_STEP * static_cast<double>(i), CARD_CHIP_SECONDS);
  const bool hint_in = t >= CARD_HINT_START + CARD_HINT_SECONDS;
  // Once faded in, the hint swings between 0.37 and 0.87.
  view_.hint_opacity = hint_in ? 0.62 + 0.25 * std::sin(3.2 * pulse_) : card_ramp(t, CARD_HINT_START, CARD_HINT_SECONDS);
  // Stays set until the next card starts; tap depends on it.
  if (!complete_ && t >= card_end_time()) complete_ = true;
}

void PossessionTriggerReveal::advance(double dt) {
  if (!playing_ || dt <= 0.0) return;
  // Runs on across cards and phases and is not reset with phase_time_, so the halo does not jump
  // when a new card starts.
  pulse_ += dt;
  view_.halo_pulse = 0.5 + 0.5 * std::sin(2.6 * pulse_);
  phase_time_ += dt;
  switch (phase_) {
    case Phase::VEIL_IN: {
      const double alpha = get_tone_skin(json::get_text(items_[0], "tone", "gold")).veil.a;
      view_.veil = view_.veil.with_alpha(alpha * clamp01(phase_time_ / VEIL_FADE_SECONDS));
      // start_card sets phase_time_ back to 0, so time beyond the fade is not carried over and one
      // long step moves at most one phase on.
      if (phase_time_ >= VEIL_FADE_SECONDS) start_card();
      break;
    }
    case Phase::CARD:
      update_card();
      break;
    case Phase::GAP:
      view_.content_opacity = 1.0 - clamp01(phase_time_ / GAP_FADE_SECONDS);
      if (phase_time_ >= GAP_FADE_SECONDS) {
        // Stays within items_, because tap enters GAP only when another entry follows.
        ++index_;
        start_card();
      }
      break;
    case Phase::VEIL_OUT: {
      const double alpha = get_tone_skin(json::get_text(current_, "tone", "gold")).veil.a;
      view_.veil = view_.veil.with_alpha(alpha * (1.0 - clamp01(phase_time_ / VEIL_FADE_SECONDS)));
      if (phase_time_ >= VEIL_FADE_SECONDS) {
        // All state is cleared before the callback and not touched after it, so queue_finished may
        // itself call play_queue.
        phase_ = Phase::IDLE;
        playing_ = false;
        view_ = View{};
        current_ = Json::object();
        items_ = Json::array();
        if (queue_finished) queue_finished();
      }
      break;
    }
    case Phase::IDLE:
      break;
  }
}

bool PossessionTriggerReveal::tap() {
  // A tap before the card is complete, or during a fade, is ignored and does not skip ahead.
  if (!playing_ || phase_ != Phase::CARD || !complete_) return false;
  if (play_sfx) play_sfx("touch_feedback");
  phase_time_ = 0.0;
  if (index_ + 1 < items_.size()) {
    phase_ = Phase::GAP;
  } else {
    phase_ = Phase::VEIL_OUT;
    // After the last card the content vanishes at once and only the veil fades, whereas GAP fades
    // the content and leaves the veil in place.
    view_.content_opacity = 0.0;
  }
  return true;
}

}  // namespace xianlu
