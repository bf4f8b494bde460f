/*
 * Plays new history entries into the log one after another, typing the text and then popping the
 * chips, while the view follows the newest content. present_primary sorts the entries into those
 * already revealed, which it adds whole, and those pending, which play_entries works through by
 * timed callbacks. The panels share one playback state: a sequence carries the token it began with
 * and stops at its next test once the token has moved on. Scrolling measures the layout first, and
 * the spacer left by a committed card is eaten up as new content arrives, so the log does not
 * jump.
 */
#include "history_panel.h"

#include <QTimer>

#include <algorithm>

#include "core/format.h"
#include "core/log.h"
#include "data/opening_worldview.h"
#include "history_event_slot.h"
#include "history_panel_support.h"
#include "run_sequence.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "ui_rules/run/run_log_rules.h"

namespace xianlu {

using namespace RunLogRules;
using namespace history_panel_detail;

// One state for the whole process, made on first use; the timer that spaces the chip sounds starts
// then too.
HistoryPanel::Shared& HistoryPanel::shared() {
  static Shared s;
  if (!s.since_start.isValid()) s.since_start.start();
  return s;
}

HistoryPanel::HistoryPanel(QObject* parent) : QObject(parent) {}

HistoryPanel::~HistoryPanel() {
  Shared& s = shared();
  // wait_for_playback_idle calls on_screen() through this pointer, so it must not outlive the
  // panel.
  if (s.active_player == this) s.active_player = nullptr;
}

bool HistoryPanel::playback_active() { return shared().playback_active; }
HistoryEventSlot* HistoryPanel::live_card() const { return _live_card.data(); }

double HistoryPanel::now() const {
  AppContext* ctx = AppContext::instance();
  return ctx ? ctx->clock()->now() : 0.0;
}

// The new token ends a running sequence at its next log_alive test. With the revealed keys gone,
// present_primary treats the whole displayed history as pending again.
void HistoryPanel::reset_playback_state() {
  Shared& s = shared();
  ++s.playback_token;
  s.revealed.clear();
  s.last_keys.clear();
  s.playback_active = false;
  s.active_player = nullptr;
}

void HistoryPanel::prepare_restored_reveal(int tail) {
  Shared& s = shared();
  ++s.playback_token;
  s.playback_active = false;
  s.active_player = nullptr;
  const std::vector<std::string> keys = history_keys(history_snapshot());
  // Keys left out of this set are the ones present_primary will play. last_keys is set beside it
  // so that the next comparison of keys finds this history and does not clear the set.
  s.revealed = restored_revealed_keys(keys, tail);
  s.last_keys = keys;
}

void HistoryPanel::mark_all_revealed() {
  Shared& s = shared();
  const std::vector<std::string> keys = history_keys(history_snapshot());
  s.revealed = std::set<std::string>(keys.begin(), keys.end());
  s.last_keys = keys;
  s.playback_active = false;
}

// Holds for one presentation: the next present_primary, on whichever panel, takes the flag and
// resets it.
void HistoryPanel::suppress_next_chip_sounds() { shared().suppress_chip_sounds_once = true; }

Json HistoryPanel::displayed_history() const {
  Json h = history_snapshot();
  // A limit of zero or less shows everything. With a limit of 50 and 120 entries, entries 70 to
  // 119 are copied, and positions sent by history_entry_revealed then count within those 50.
  if (_entry_display_limit > 0 && static_cast<int>(h.size()) > _entry_display_limit) {
    Json tail = Json::array();
    for (std::size_t i = h.size() - static_cast<std::size_t>(_entry_display_limit); i < h.size(); ++i)
      tail.push_back(h[i]);
    return tail;
  }
  return h;
}

void HistoryPanel::set_phase(EventPhase phase) {
  if (_event_phase == phase) return;
  _event_phase = phase;
  Q_EMIT phase_changed();
}

void HistoryPanel::set_playback_active() {
  Shared& s = shared();
  // The signal marks the change from idle to active, so a presentation that begins during another
  // one's playback does not send it again.
  if (!s.playback_active) {
    s.playback_active = true;
    Q_EMIT animation_started();
  }
}

void HistoryPanel::set_playback_idle(bool emit_signal) {
  Shared& s = shared();
  const bool was_active = s.playback_active;
  s.playback_active = false;
  _log_text_revealing = false;
  _log_chips_revealing = false;
  _log_hurry = false;
  // The player is let go only if something was playing. The idle signal goes out either way, so a
  // presentation with nothing to play still reports its end.
  if (was_active) s.active_player = nullptr;
  if (emit_signal) Q_EMIT animation_idle();
}

// Timed steps ask this before going on. It fails once the panel is off screen, a newer token has
// been given out, or another panel has become the player.
bool HistoryPanel::log_alive(std::uint64_t token) const {
  const Shared& s = shared();
  return on_screen() && s.playback_token == token && s.active_player == this;
}

bool HistoryPanel::card_alive(std::uint64_t token) const {
  return on_screen() && _event_reveal_token == token && _live_card;
}

void HistoryPanel::wait(double seconds, std::function<void()> then) {
  AppContext* ctx = AppContext::instance();
  // Without a delay or a clock, the continuation runs inside this call, so callers must have their
  // state in order before they wait.
  if (seconds <= 0 || !ctx) {
    then();
    return;
  }
  ctx->clock()->after(seconds, this, std::move(then));
}

// Runs from the event loop, after the current call has returned; Qt drops the callback if the
// panel is destroyed first.
void HistoryPanel::next_frame(std::function<void()> then) { QTimer::singleShot(0, this, std::move(then)); }

void HistoryPanel::lay_out() {
  // The card first, then the view places its rows and footer, so its content end is the settled one.
  if (_live_card) _live_card->lay_out();
  Q_EMIT layout_wanted();
}

QPointF HistoryPanel::view_centre() {
  // Cleared before asking, so a null point comes back when nothing answers. The answer has to be
  // written while the signal is being emitted.
  _view_centre = QPointF();
  Q_EMIT centre_wanted();
  return _view_centre;
}

void HistoryPanel::set_view_height(double height) {
  if (_view_height == height) return;
  _view_height = height;
  Q_EMIT view_changed();
  on_scroll_range_changed();
  // A resized window: the log follows again to what it showed at its foot.
  follow(Focus::Foot, false);
}

void HistoryPanel::set_content_end(double end) {
  if (_content_end == end) return;
  _content_end = end;
  Q_EMIT view_changed();
  on_scroll_range_changed();
}

void HistoryPanel::set_dragging(bool dragging) {
  if (_dragging == dragging) return;
  _dragging = dragging;
  Q_EMIT view_changed();
  // A drag holds the log where the user put it, but not during playback or a card's reveal.
  // Letting go does not end the hold; on_scroll_range_changed does, once the view is near the
  // foot.
  if (dragging && !shared().playback_active && !_event_reveal_active) _user_scroll_hold = true;
}

void HistoryPanel::set_spacer(double height, bool shown) {
  if (_spacer_height == height && _spacer_shown == shown) return;
  _spacer_height = height;
  _spacer_shown = shown;
  Q_EMIT spacer_changed();
}

void HistoryPanel::before_content() {
  if (!_spacer_shown) return;
  // The first content after a commit notes the height the log keeps while the spacer lasts.
  if (_continuity_target < 0) {
    // Must happen before the new row is added: the target is the content's end without it, and
    // _content_end is current only after a layout.
    lay_out();
    _continuity_target = _content_end;
  }
}

// An animated row starts with no characters shown, so its full text never appears ahead of the
// typing. It has no key until finish_row gives it one.
int HistoryPanel::add_row(const Json& entry, bool animate) {
  before_content();
  HistoryLogModel::Row row = HistoryLogModel::entry_row(entry);
  if (animate) {
    row.state = HistoryLogModel::Typing;
    row.revealed = 0;
    row.fade_start = now();
  }
  return _log.append(std::move(row));
}

// The scroll position that shows the end of the content: 900 of content in a view of 600 gives
// 300, and content shorter than the view gives 0.
double HistoryPanel::scroll_foot() {
  lay_out();
  return std::max(0.0, _content_end - _view_height);
}

// While a card offers its story or choices, the view stops at the card's top so that a tall card
// is read from its start. With the foot at 500, a card top of 420 gives 420, and one of 560 gives
// 500.
double HistoryPanel::follow_target() {
  const double foot = scroll_foot();
  const bool offering = _event_phase == STORY_REVEAL || _event_phase == CHOICE_REVEAL || _event_phase == CHOICE_READY;
  HistoryEventSlot* card = _live_card;
  if (!offering || !card || !card->shown()) return foot;
  return std::clamp(_card_top, 0.0, foot);
}

// Uses the stored heights without calling lay_out, because the setters of those heights call this
// and a layout pass could lead straight back here.
void HistoryPanel::on_scroll_range_changed() {
  if (_user_scroll_hold && std::abs(std::max(0.0, _content_end - _view_height) - _view_y) <= SCROLL_BOTTOM_THRESHOLD)
    _user_scroll_hold = false;
}

void HistoryPanel::hand_moved() {
  if (!shared().playback_active && !_event_reveal_active) _user_scroll_hold = true;
}

void HistoryPanel::scroll_to(double y) {
  Q_EMIT scroll_requested(y);
}

// Each new scroll takes a new token, and the steps of an older one stop when they see it.
// _scroll_target is -1 while no scroll is running.
void HistoryPanel::animate_scroll_to(double target) {
  if (!_view_in_window) return;
  target = std::max(0.0, target);
  const double from = _view_y;
  if (std::abs(target - from) <= SCROLL_BOTTOM_THRESHOLD) {
    // So close to the target the view jumps; the raised token keeps a scroll still under way from
    // pulling it back.
    ++_scroll_token;
    _scroll_target = -1.0;
    scroll_to(target);
    return;
  }
  // follow runs for every typed step, often with the same target. Going on with the running scroll
  // keeps its easing from starting over each time.
  if (_scroll_target >= 0 && std::abs(_scroll_target - target) <= 0.5) return;
  const std::uint64_t token = ++_scroll_token;
  _scroll_target = target;
  AppContext* ctx = AppContext::instance();
  if (!ctx) {
    scroll_to(target);
    _scroll_target = -1.0;
    return;
  }
  const double start = ctx->clock()->now();
  const QEasingCurve curve(QEasingCurve::InOutCubic);
  QPointer<HistoryPanel> self = this;
  // The function refers to itself weakly, since a strong reference would be a cycle that never
  // frees it. Between steps the clock's callback holds it.
  auto step = std::make_shared<std::function<void()>>();
  *step = [self, token, from, target, start, curve, ctx, weak_step = std::weak_ptr(step)] {
    const auto step = weak_step.lock();  // held by whoever calls it
    if (!self || self->_scroll_token != token || !self->_view_in_window) {
      drop_later(step);
      return;
    }
    const double t = std::min(1.0, (ctx->clock()->now() - start) / SCROLL_FOLLOW_SECONDS);
    if (t >= 1.0) {
      self->scroll_to(target);
      self->_scroll_target = -1.0;
      drop_later(step);
      return;
    }
    // Rounded to whole units: from 100 to 300, a quarter of the time gives 0.0625 on the curve, so
    // 112.5 becomes 113.
    self->scroll_to(std::round(from + (target - from) * curve.valueForProgress(t)));
    ctx->clock()->after(1.0 / 60.0, self.data(), [step] {
      if (*step) (*step)();
    });
  };
  (*step)();
}

void HistoryPanel::apply_follow(Focus focus) {
  if (!_view_in_window) return;
  if (focus == Focus::Foot || (focus == Focus::CardBody && !_live_card)) {
    animate_scroll_to(follow_target());
    return;
  }
  // Just far enough to bring the focus into view.
  lay_out();
  double top = 0.0;
  double bottom = 0.0;
  if (focus == Focus::CardBody) {
    top = _card_top;
    bottom = top + _live_card->body_bottom();
  } else {
    // The newest row ends where the foot begins.
    bottom = _rows_end;
    // The row's end alone counts as the focus, with no height of its own.
    top = bottom;
  }
  const double y = _view_y;
  double to = y;
  // The bottom is fitted first and the top last, so the top wins when the focus is taller than the
  // view. At y 0 with a view of 600, a story from 200 to 900 first asks for 300 and then settles
  // on 200.
  if (bottom > y + _view_height) to = bottom - _view_height;
  if (top < to) to = top;
  // Never past follow_target, so following a row or a story cannot push the top of an offered card
  // out of view.
  to = std::clamp(to, 0.0, follow_target());
  if (to != y) scroll_to(to);
}

// A forced follow ignores the user's hold, and so does any follow during playback. The move is
// made on a later frame and repeated one frame after that, to take in heights that changed in
// between.
void HistoryPanel::follow(Focus focus, bool forced) {
  if (!on_screen()) return;
  auto held = [this, forced] { return !forced && !shared().playback_active && _user_scroll_hold; };
  if (held()) return;
  QPointer<HistoryPanel> self = this;
  auto apply = [self, focus, held] {
    // self is tested first because held reads the panel through a plain pointer. The hold is asked
    // again since the user may have scrolled while this waited.
    if (!self || !self->on_screen() || held()) return;
    self->apply_follow(focus);
    self->next_frame([self, focus] {
      if (self && self->on_screen()) self->apply_follow(focus);
    });
  };
  next_frame([self, apply] {
    if (!self || !self->on_screen()) return;
    // Eating into the spacer changes the content's height, so the scroll waits one more frame
    // before it measures.
    if (self->consume_continuity_spacer()) self->next_frame(apply);
    else apply();
  });
}

// The continuation runs the given seconds after the scroll starts, whether or not the scroll has
// ended. Off screen at the call it still runs after that time, but it is dropped if the panel
// leaves the screen before the next frame or the card sequence has ended.
void HistoryPanel::smooth_scroll(double seconds, std::uint64_t card_token, std::function<void()> then) {
  // A token of 0 ties the scroll to no card sequence.
  auto finish = [this, seconds, card_token, then] {
    if (!then || (card_token && !card_alive(card_token))) return;
    wait(seconds, then);
  };
  if (!on_screen()) {
    finish();
    return;
  }
  QPointer<HistoryPanel> self = this;
  auto go = [self, card_token, finish] {
    if (!self || !self->on_screen() || (card_token && !self->card_alive(card_token))) return;
    self->animate_scroll_to(self->follow_target());
    finish();
  };
  next_frame([self, go] {
    if (!self || !self->on_screen()) return;
    if (self->consume_continuity_spacer()) self->next_frame(go);
    else go();
  });
}

void HistoryPanel::adopt_continuity_spacer(double card_room) {
  double height = card_room;
  // A spacer still standing is merged into the new one, together with the gap between the two. The
  // target goes back to -1 so that before_content measures afresh.
  if (_spacer_shown) height += _spacer_height + LOG_SPACING;
  _continuity_target = -1.0;
  // Out of the card to the foot of the log: the next content eats into it.
  if (height <= 0.5) set_spacer(0.0, false);
  else set_spacer(height, true);
}

// Returns true when the spacer changed, which tells callers to let a frame pass. With the target
// at 800, the content's end at 830 and a spacer of 100, the excess is 30 and the spacer shrinks to
// 70, which brings the end back to 800.
bool HistoryPanel::consume_continuity_spacer() {
  if (!_spacer_shown || _continuity_target < 0) return false;
  // A card still laying itself out has no height to eat into the spacer with yet.
  if (_live_card && !_live_card->height_locked()) return false;
  lay_out();
  const double excess = _content_end - _continuity_target;
  if (excess <= 0.5) return false;
  auto drop = [this] {
    set_spacer(0.0, false);
    _continuity_target = -1.0;
  };
  if (_spacer_height > 0.5) {
    const double eaten = std::min(_spacer_height, excess);
    set_spacer(_spacer_height - eaten, true);
    // Even at no height the spacer still costs one row gap. It goes at once only if the excess
    // left over covers that gap: a spacer of 20 against an excess of 50 leaves 30 to compare with
    // it.
    if (_spacer_height <= 0.5 && excess - eaten >= LOG_SPACING - 0.5) drop();
    return true;
  }
  if (excess >= LOG_SPACING - 0.5) {
    drop();
    return true;
  }
  return false;
}

void HistoryPanel::finalize_continuity_spacer() {
  // What is left goes, a spacer eaten down to its gap too.
  if (!_spacer_shown) return;
  set_spacer(0.0, false);
  _continuity_target = -1.0;
}

void HistoryPanel::settle_layout(std::function<void()> then, int frame, int calm) {
  QPointer<HistoryPanel> self = this;
  next_frame([self, then, frame, calm] {
    if (!self) return;
    const bool consumed = self->consume_continuity_spacer();
    // Two quiet frames in a row end the wait, and a frame that ate into the spacer starts the
    // count again. SETTLE_MAX_FRAMES bounds it if the layout never comes to rest.
    const int quiet = consumed ? 0 : calm + 1;
    if (frame + 1 >= SETTLE_MAX_FRAMES || quiet >= 2) {
      then();
      return;
    }
    self->settle_layout(then, frame + 1, quiet);
  });
}

void HistoryPanel::present_primary() {
  hide_resolved_event_content();
  Shared& s = shared();
  // Taken before anything else so that the steps of an earlier presentation, another panel's
  // included, fail log_alive from here on.
  const std::uint64_t token = ++s.playback_token;
  s.active_player = this;
  _chip_sounds_suppressed = s.suppress_chip_sounds_once;
  s.suppress_chip_sounds_once = false;

  const Json history = displayed_history();
  const std::vector<std::string> keys = history_keys(history);
  // A history that does not carry on from the last one presented is a different one, so what was
  // revealed before no longer counts.
  if (!keys_extend(s.last_keys, keys)) s.revealed.clear();
  std::vector<std::int64_t> pending;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!s.revealed.contains(keys[i])) pending.push_back(static_cast<std::int64_t>(i));

  std::size_t start = 0;
  // The rows are kept only if this panel rendered exactly the keys last presented, the new keys
  // continue them and the row count agrees. Otherwise the log is built again from nothing.
  const bool reuse = _rendered_keys == s.last_keys && keys_extend(_rendered_keys, keys) &&
                     list_child_count() == static_cast<int>(_rendered_keys.size());
  if (reuse) {
    start = _rendered_keys.size();
    _log.settle_all();
  } else {
    _continuity_target = -1.0;
    set_spacer(0.0, false);
    _log.clear();
    _rendered_keys.clear();
  }
  for (std::size_t i = start; i < keys.size(); ++i) {
    // Pending entries are left for play_entries, which adds their rows as their turn comes.
    if (std::find(pending.begin(), pending.end(), static_cast<std::int64_t>(i)) != pending.end()) continue;
    HistoryLogModel::Row row = HistoryLogModel::entry_row(history[i]);
    row.key = QString::fromStdString(keys[i]);
    before_content();
    _log.append(std::move(row));
    _rendered_keys.push_back(keys[i]);
    s.revealed.insert(keys[i]);
  }
  s.last_keys = keys;
  if (history.empty() && _view_visible) {
    set_playback_active();
    play_flavour_line(token);
    return;
  }
  if (pending.empty()) {
    set_playback_idle();
    follow_to_foot();
    return;
  }
  // New entries are about to play, so an earlier hold by the user ends and the view follows again.
  _user_scroll_hold = false;
  set_playback_active();
  play_entries(std::move(pending), 0, history, keys, token);
}

// Shows the text a step at a time, calling itself after each wait. done gets true when the text is
// whole and false when the sequence has died. With 2 characters a step and 5 in all, show gets 2,
// 4 and then -1, which stands for the full text; a total of 0 finishes at once.
void HistoryPanel::type_text(std::function<void(int)> show, int total, std::function<double()> step_seconds,
                             std::function<bool()> alive, std::function<bool()> hurried,
                             std::function<void(bool)> done, std::function<void()> on_step, int shown) {
  if (!alive()) {
    done(false);
    return;
  }
  if ((hurried && hurried()) || shown >= total) {
    show(-1);
    done(true);
    return;
  }
  const int next = std::min(total, shown + TYPEWRITER_CHARS_PER_STEP);
  // The pace is asked anew for each step, so a hurry takes effect from the next one.
  wait(step_seconds(), [this, show, total, step_seconds, alive, hurried, done, on_step, next] {
    if (!alive()) {
      done(false);
      return;
    }
    if (hurried && hurried()) {
      show(-1);
      done(true);
      return;
    }
    show(next >= total ? -1 : next);
    if (on_step) on_step();
    type_text(show, total, step_seconds, alive, hurried, done, on_step, next);
  });
}

void HistoryPanel::play_chip_sound() {
  Shared& s = shared();
  if (s.active_player != this || _chip_sounds_suppressed) return;
  const qint64 now = s.since_start.elapsed();
  // Chips that pop too soon after the last sound stay silent and do not move its time, so a quick
  // run of chips still sounds at intervals.
  if (now - s.last_chip_sound_ms < CHIP_SOUND_INTERVAL_MSEC) return;
  s.last_chip_sound_ms = now;
  const double pitch = CHIP_SOUND_PITCH_MIN + (CHIP_SOUND_PITCH_MAX - CHIP_SOUND_PITCH_MIN) * s.pitch_rng.real();
  if (AppContext* ctx = AppContext::instance())
    ctx->services().audio_manager().play_sfx("history_chip", Json{{"pitch", pitch}});
}

// Plays one entry and passes itself on to the next through finish_row. The lists are taken by
// value because the callbacks run long after this call has returned.
void HistoryPanel::play_entries(std::vector<std::int64_t> pending, std::size_t at, Json history,
                                std::vector<std::string> keys, std::uint64_t token) {
  if (at >= pending.size() || !log_alive(token)) {
    if (at < pending.size() || shared().playback_token == token) set_playback_idle();
    return;
  }
  // The row before rests now; only the one playing in reads the clock.
  _log.settle_all();
  const std::int64_t pos = pending[at];
  const Json& entry = history[static_cast<std::size_t>(pos)];
  const int row = add_row(entry, true);
  const std::string key = keys[static_cast<std::size_t>(pos)];
  // Both the typing and the chips end here, finished or cut short. The entry is recorded as
  // revealed before log_alive is tested, so one cut short counts as revealed too.
  auto finish_row = [this, row, pending, at, history, keys, token, pos, key]() {
    Shared& s = shared();
    _log.set_key(row, QString::fromStdString(key));
    _rendered_keys.push_back(key);
    s.revealed.insert(key);
    Q_EMIT history_entry_revealed(static_cast<int>(pos));
    follow(Focus::LastRow, true);
    if (!log_alive(token)) {
      if (s.playback_token == token || s.active_player == nullptr) set_playback_idle();
      return;
    }
    const double pause = _pause_rng.real_range(ENTRY_REVEAL_DELAY_MIN_SECONDS, ENTRY_REVEAL_DELAY_MAX_SECONDS);
    wait(pause, [this, pending, at, history, keys, token] { play_entries(pending, at + 1, history, keys, token); });
  };
  follow(Focus::LastRow, true);
  const int total = visible_length(_log.at(row).text);
  // Cleared for each row, so hurrying one entry does not speed up the next.
  _log_hurry = false;
  _log_text_revealing = total > 0;
  auto alive = [this, token] { return log_alive(token); };
  auto step = [this] { return _log_hurry ? 1.0 / TEXT_REVEAL_FAST_CPS * TYPEWRITER_CHARS_PER_STEP
                                          : TYPEWRITER_CHARS_PER_STEP / TEXT_REVEAL_DEFAULT_CPS; };
  auto show = [this, row](int n) { _log.set_revealed(row, n); };
  // No hurry test is passed: a hurry shortens the steps but the text is still typed through.
  type_text(show, total, step, alive, nullptr, [this, row, token, finish_row](bool) {
    _log_text_revealing = false;
    if (!log_alive(token) || row >= _log.size()) {
      finish_row();
      return;
    }
    // chip_pops is still empty at this point, so the chips stay hidden until pop_chip adds them
    // one by one.
    _log.set_state(row, HistoryLogModel::Popping);
    const int pills = static_cast<int>(_log.at(row).chips.size());
    _log_chips_revealing = pills > 0;
    auto chips = std::make_shared<std::function<void(int)>>();
    *chips = [this, row, pills, token, finish_row, weak_chips = std::weak_ptr(chips)](int i) {
      const auto chips = weak_chips.lock();  // held by whoever calls it
      // A row without pills comes straight through here at 0. With two, the order is pop, wait,
      // pop, wait, finish, so the last chip gets its delay as well.
      if (i >= pills || !log_alive(token)) {
        _log_chips_revealing = false;
        finish_row();
        drop_later(chips);
        return;
      }
      play_chip_sound();
      _log.pop_chip(row, now(), pop_seconds(_log_hurry));
      follow(Focus::LastRow, false);
      wait(_log_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : CHIP_REVEAL_DELAY_SECONDS, [chips, i] {
        if (*chips) (*chips)(i + 1);
      });
    };
    (*chips)(0);
  }, [this] { follow(Focus::LastRow, false); });
}

// The line stands for no history entry, so it gets no key and enters neither the revealed nor the
// rendered keys.
void HistoryPanel::play_flavour_line(std::uint64_t token) {
  before_content();
  HistoryLogModel::Row line;
  line.kind = HistoryLogModel::Flavour;
  line.text = QString::fromStdString(WorldviewFlavor::pick());
  line.state = HistoryLogModel::Typing;
  line.revealed = 0;
  const int total = visible_length(line.text);
  const int row = _log.append(std::move(line));
  _log_hurry = false;
  _log_text_revealing = true;
  auto step = [this] { return _log_hurry ? TYPEWRITER_CHARS_PER_STEP / TEXT_REVEAL_FAST_CPS
                                          : TYPEWRITER_CHARS_PER_STEP / TEXT_REVEAL_DEFAULT_CPS; };
  type_text([this, row](int n) { _log.set_revealed(row, n); }, total, step, [this, token] { return log_alive(token); },
            nullptr,
            [this, token](bool) {
              _log_text_revealing = false;
              // A newer presentation has its own token, and its playback must not be ended by this
              // line's last callback.
              if (shared().playback_token == token) set_playback_idle();
            },
            [this] { follow(Focus::Foot, false); });
}

// Calls done with true once playback is idle, at once if it already is, and with false if this
// panel leaves the screen, the player is gone or the time runs out. If the panel is destroyed,
// done is not called.
void HistoryPanel::wait_for_playback_idle(std::function<void(bool)> done, double timeout_seconds) {
  AppContext* ctx = AppContext::instance();
  const double start = ctx ? ctx->clock()->now() : 0.0;
  // At least a tenth of a second, so a timeout of 0 still leaves a few polls.
  const double span = std::max(timeout_seconds, 0.1);
  auto poll = std::make_shared<std::function<void()>>();
  QPointer<HistoryPanel> self = this;
  *poll = [self, done, start, span, timeout_seconds, weak_poll = std::weak_ptr(poll), ctx]() {
    const auto poll = weak_poll.lock();  // held by whoever calls it
    if (!self) {
      drop_later(poll);
      return;
    }
    Shared& s = shared();
    if (!s.playback_active || !self->on_screen()) {
      done(!s.playback_active);
      drop_later(poll);
      return;
    }
    if (!s.active_player || !s.active_player->on_screen()) {
      log_line("HistoryPanel: 履历播放 owner 已失效，强制释放流程锁");
      // Raised before playback is set idle, so that steps still waiting on the clock find their
      // token out of date.
      ++s.playback_token;
      self->set_playback_idle();
      done(false);
      drop_later(poll);
      return;
    }
    if (ctx && ctx->clock()->now() - start >= span) {
      log_line(tfmt("HistoryPanel: 履历播放超过 %.1f 秒，强制完成以避免事件流程软锁", timeout_seconds));
      ++s.playback_token;
      self->set_playback_idle();
      done(false);
      drop_later(poll);
      return;
    }
    // Re-tested on every step of the clock, so a stepped test and the app's frames both move it.
    if (ctx) ctx->clock()->after(1.0 / 60.0, self.data(), [poll] {
      if (*poll) (*poll)();
    });
  };
  (*poll)();
}

}  // namespace xianlu
