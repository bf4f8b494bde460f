/*
 * Plays a queue of reveal cards as a state machine that moves only when advance is given time.
 * play_queue loads the items and fades the veil in; start_item then turns one item into view texts
 * and a list of timed steps, and advance_phase runs through them, writing progress into the view
 * for the caller to draw. No timer ends an item: a first tap completes the text and a later one
 * leads to the next item or to the closing fade. The closing fade clears the state and reports the
 * end.
 */
#include "ui_rules/run/dao_mark_epic_reveal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/content.h"
#include "core/text.h"
#include "ui_rules/kit/effect_math.h"

namespace xianlu {
namespace {

using effect_math::clamp01;

constexpr double EPIC_ZOOM_SECONDS = 6.0;
constexpr double EPIC_SUBLINE_SECONDS = 0.45, EPIC_HINT_SECONDS = 0.4, EPIC_MECH_SECONDS = 0.5;

bool is_linggen_card(const Json& item) { return json::get_text(item, "kind") == "linggen"; }

int epic_char_count(std::string_view s) { return static_cast<int>(text::chars(s).size()); }

}  // namespace

EffectProfile DaoMarkEpicReveal::CANVAS_PROFILE() {
  return EffectProfile{{"duration", 60},         {"breath_only", true},      {"ripple", true},
                       {"breath_cycle", 5.4},    {"ripple_cycle", 4.8},      {"ripple_max_scale", 1.75},
                       {"primary_color", GOLD},  {"secondary_color", "#53C6B8"}};
}

bool DaoMarkEpicReveal::play_queue(const Json& entries) {
  if (playing_) return false;
  EpicQueue queue = DaoMarkEpicRules::build_mixed_queue(entries);
  if (queue.items.empty()) {
    // Nothing was started here, so the callback runs at once and playing_ stays false.
    if (queue_finished) queue_finished();
    return true;
  }
  items_ = std::move(queue.items);
  index_ = 0;
  view_ = View{};
  view_.visible = true;
  playing_ = true;
  ending_ = false;
  pulse_ = 0.0;
  canvas_.configure(CANVAS_PROFILE(), effect_quality, reduced_motion);
  canvas_.set_active(true);
  // canvas_clock_ is not reset per queue, so the canvas carries on from the time an earlier queue
  // reached.
  canvas_.set_timeline_time(canvas_clock_);
  phase_ = Phase::VEIL_IN;
  phase_time_ = 0.0;
  return true;
}

void DaoMarkEpicReveal::start_item() {
  current_ = items_[index_];
  const bool linggen = is_linggen_card(current_);
  if (!linggen) {
    // A mark is reported as played when its item starts, not when it ends; spirit-root cards are
    // not reported.
    const std::string id = json::get_string(current_, "node_id");
    if (!id.empty() && register_played) register_played(id);
  }
  phase_ = Phase::ITEM;
  ending_ = text_phase_ = complete_ = zooming_ = hint_in_ = false;
  zoom_time_ = 0.0;
  const std::string art = json::get_string(current_, "art_path");
  // With no art file the path is empty, yet the ART step still takes its time; it just starts no
  // zoom.
  view_.art_path = !art.empty() && ContentDir::exists(art) ? art : "";
  view_.art_opacity = 0.0;
  view_.art_scale = 1.0;
  view_.column_opacity = 1.0;
  view_.title = json::get_string(current_, "title");
  view_.title_shown = 0;
  title_chars_ = epic_char_count(view_.title);
  const std::string mech = json::get_string(current_, "mech");
  view_.mech_visible = !mech.empty();
  view_.mech = view_.mech_visible && wrap ? wrap(mech, true) : mech;
  view_.mech_opacity = 0.0;
  const std::string summary = json::get_string(current_, "summary");
  view_.summary_visible = !summary.empty();
  view_.summary = view_.summary_visible && wrap ? wrap(summary, false) : summary;
  view_.summary_shown = 0;
  // Counted after wrapping, since summary_shown is a position in the wrapped text. The typing time
  // below uses the unwrapped summary, so wrapping does not change the duration.
  summary_chars_ = epic_char_count(view_.summary);
  view_.subline = DaoMarkEpicRules::subline_text(current_);
  view_.subline_opacity = 0.0;
  view_.hint = linggen ? "轻触关闭" : "轻触继续";
  view_.hint_opacity = 0.0;

  // 5 characters would take 0.225 s and are raised to 0.5, 20 take 0.9 s, and 40 would take 1.8 s
  // and are cut to 1.3.
  const double summary_seconds = std::clamp(0.045 * epic_char_count(summary), 0.5, 1.3);
  // Counting at least one character keeps the step's length above zero, as show_step_progress
  // divides by it.
  steps_ = {{Step::ART, ART_FADE_SECONDS}, {Step::TITLE, TITLE_CHAR_SECONDS * std::max(1, title_chars_)}};
  if (linggen) {
    if (view_.mech_visible) steps_.push_back({Step::MECH, EPIC_MECH_SECONDS});
    if (view_.summary_visible) steps_.push_back({Step::SUMMARY, summary_seconds});
  } else {
    if (view_.summary_visible) steps_.push_back({Step::SUMMARY, summary_seconds});
    steps_.push_back({Step::PAUSE, SUBLINE_DELAY});
  }
  steps_.push_back({Step::SUBLINE, EPIC_SUBLINE_SECONDS});
  steps_.push_back({Step::HINT, EPIC_HINT_SECONDS});
  step_ = 0;
  step_time_ = 0.0;
}

void DaoMarkEpicReveal::show_step_progress() {
  const Step& s = steps_[step_];
  const double p = clamp01(step_time_ / s.seconds);
  switch (s.kind) {
    case Step::ART: view_.art_opacity = p; break;
    // The small addend keeps a product that rounding left just under a whole number from showing
    // one character too few.
    case Step::TITLE: view_.title_shown = static_cast<int>(std::floor(p * title_chars_ + 1e-9)); break;
    case Step::SUMMARY: view_.summary_shown = static_cast<int>(std::floor(p * summary_chars_ + 1e-9)); break;
    case Step::MECH: view_.mech_opacity = p; break;
    case Step::PAUSE: break;
    case Step::SUBLINE: view_.subline_opacity = p; break;
    case Step::HINT:
      view_.hint_opacity = p;
      if (p >= 1.0) hint_in_ = true;
      break;
  }
}

void DaoMarkEpicReveal::finish_all_text() {
  view_.art_opacity = 1.0;
  view_.title_shown = title_chars_;
  if (view_.mech_visible) view_.mech_opacity = 1.0;
  view_.summary_shown = summary_chars_;
  view_.subline_opacity = 1.0;
  view_.hint_opacity = 1.0;
  hint_in_ = true;
  complete_ = true;
  // Moving step_ past the end, together with complete_, keeps later advances from replaying steps
  // over the finished text.
  step_ = steps_.size();
}

void DaoMarkEpicReveal::advance(double dt) {
  if (!playing_ || dt <= 0.0) return;
  pulse_ += dt;
  canvas_clock_ += dt;
  canvas_.set_timeline_time(canvas_clock_);
  if (zooming_) {
    zoom_time_ += dt;
    // Eases out from 1.03 to 1.07 over six seconds, then holds; after three seconds it is at about
    // 1.058.
    view_.art_scale = 1.03 + 0.04 * std::sin(0.5 * std::numbers::pi * clamp01(zoom_time_ / EPIC_ZOOM_SECONDS));
  }
  // A long step (a resumed app, a stalled frame) carries what a phase did not
  // use into the next one, so the lines are as far along as the time says.
  for (double left = dt; left > 0.0 && playing_;) left = advance_phase(left);
}

double DaoMarkEpicReveal::advance_phase(double dt) {
  phase_time_ += dt;
  switch (phase_) {
    case Phase::VEIL_IN:
      view_.veil_opacity = clamp01(phase_time_ / VEIL_FADE_SECONDS);
      if (phase_time_ >= VEIL_FADE_SECONDS) {
        // A first step of 1.0 s uses 0.3 for the veil and hands 0.7 on, which puts the art fade of
        // 1.4 s at half opacity.
        const double leftover = phase_time_ - VEIL_FADE_SECONDS;
        start_item();
        phase_time_ = 0.0;
        return leftover;
      }
      return 0.0;
    case Phase::ITEM:
      if (!complete_) {
        step_time_ += dt;
        while (step_ < steps_.size() && step_time_ >= steps_[step_].seconds) {
          const double leftover = step_time_ - steps_[step_].seconds;
          // A step that was passed is drawn once at its exact full length, so it leaves its final
          // value behind; otherwise a long dt would leave its text or opacity partly done.
          step_time_ = steps_[step_].seconds;
          show_step_progress();
          step_time_ = leftover;
          if (steps_[step_].kind == Step::ART) {
            text_phase_ = true;
            if (play_sfx) play_sfx("realm_up");
            if (!view_.art_path.empty()) {
              zooming_ = true;
              view_.art_scale = 1.03;
            }
          }
          ++step_;
        }
        if (step_ < steps_.size()) show_step_progress();
        else complete_ = true;
      }
      // Overrides the opacity set by the HINT step once the hint is in, swinging between 0.37 and
      // 0.87.
      if (hint_in_ && !ending_) view_.hint_opacity = 0.62 + 0.25 * std::sin(3.2 * pulse_);
      return 0.0;
    case Phase::GAP:
      view_.column_opacity = 1.0 - clamp01(phase_time_ / ITEM_GAP_FADE_SECONDS);
      if (phase_time_ >= ITEM_GAP_FADE_SECONDS) {
        const double leftover = phase_time_ - ITEM_GAP_FADE_SECONDS;
        ++index_;
        start_item();
        phase_time_ = 0.0;
        return leftover;
      }
      return 0.0;
    case Phase::CLOSING:
      view_.veil_opacity = 1.0 - clamp01(phase_time_ / CLOSE_FADE_SECONDS);
      if (phase_time_ >= CLOSE_FADE_SECONDS) {
        phase_ = Phase::IDLE;
        playing_ = ending_ = false;
        current_ = Json::object();
        items_ = Json::array();
        view_ = View{};
        // The callback comes last, with playing_ already false, so it may call play_queue itself.
        // Returning 0 then leaves the new queue to start with the next advance.
        if (queue_finished) queue_finished();
      }
      return 0.0;
    case Phase::IDLE:
      break;
  }
  return 0.0;
}

bool DaoMarkEpicReveal::tap() {
  // Taps during the veil, the art fade, the gap and the closing are refused, so an item cannot be
  // skipped before its text phase begins.
  if (!playing_ || phase_ != Phase::ITEM || ending_ || !text_phase_) return false;
  if (play_sfx) play_sfx("touch_feedback");
  if (!complete_) {
    finish_all_text();
    return true;
  }
  end_item();
  return true;
}

void DaoMarkEpicReveal::end_item() {
  zooming_ = false;
  ending_ = true;
  // phase_time_ kept growing during the item; without this reset the next fade would be over at
  // once.
  phase_time_ = 0.0;
  if (index_ + 1 < items_.size()) {
    phase_ = Phase::GAP;
    return;
  }
  phase_ = Phase::CLOSING;
  canvas_.set_active(false);
  view_.column_opacity = 0.0;
}

}  // namespace xianlu
