#include "history_panel.h"

#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

#include "choice_button.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "data/opening_worldview.h"
#include "history_event_slot.h"
#include "history_slot.h"
#include "history_panel_support.h"
#include "run_sequence.h"
#include "kit/json_variant.h"
#include "kit/tag_pill.h"
#include "kit/ui_node_utils.h"
#include "services/services.h"
#include "state/game_state.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "ui_rules/run_log_rules.h"

namespace xianlu {

using namespace RunLogRules;

HistoryPanel::Shared& HistoryPanel::shared() {
  static Shared s;
  if (!s.since_start.isValid()) s.since_start.start();
  return s;
}

using namespace history_panel_detail;

HistoryPanel::HistoryPanel(QQuickItem* parent) : QQuickItem(parent) {}

HistoryPanel::~HistoryPanel() {
  Shared& s = shared();
  if (s.active_player == this) s.active_player = nullptr;
}

QQuickItem* HistoryPanel::list() const { return findChild<QQuickItem*>(QStringLiteral("HistoryList")); }
QQuickItem* HistoryPanel::scroll() const { return findChild<QQuickItem*>(QStringLiteral("HistoryScroll")); }

bool HistoryPanel::playback_active() { return shared().playback_active; }
HistoryEventSlot* HistoryPanel::live_card() const { return _live_card.data(); }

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

void HistoryPanel::suppress_next_chip_sounds() { shared().suppress_chip_sounds_once = true; }

Json HistoryPanel::displayed_history() const {
  Json h = history_snapshot();
  if (_entry_display_limit > 0 && static_cast<int>(h.size()) > _entry_display_limit) {
    Json tail = Json::array();
    for (std::size_t i = h.size() - static_cast<std::size_t>(_entry_display_limit); i < h.size(); ++i)
      tail.push_back(h[i]);
    return tail;
  }
  return h;
}

int HistoryPanel::list_child_count() const {
  QQuickItem* l = list();
  if (!l) return 0;
  int n = 0;
  for (QQuickItem* child : l->childItems()) {
    if (qobject_cast<HistorySlot*>(child)) ++n;
    else if (auto* card = qobject_cast<HistoryEventSlot*>(child); card && card->is_committed_history_slot()) ++n;
  }
  return n;
}

void HistoryPanel::set_phase(EventPhase phase) {
  if (_event_phase == phase) return;
  _event_phase = phase;
  Q_EMIT phase_changed();
}

void HistoryPanel::set_playback_active() {
  Shared& s = shared();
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
  if (was_active) s.active_player = nullptr;
  if (emit_signal) Q_EMIT animation_idle();
}

bool HistoryPanel::log_alive(std::uint64_t token) const {
  const Shared& s = shared();
  return on_screen() && s.playback_token == token && s.active_player == this;
}

bool HistoryPanel::card_alive(std::uint64_t token) const {
  return on_screen() && _event_reveal_token == token && _live_card;
}

void HistoryPanel::wait(double seconds, std::function<void()> then) {
  AppContext* ctx = AppContext::instance();
  if (seconds <= 0 || !ctx) {
    then();
    return;
  }
  ctx->clock()->after(seconds, this, std::move(then));
}

void HistoryPanel::next_frame(std::function<void()> then) { QTimer::singleShot(0, this, std::move(then)); }

void HistoryPanel::place_before_spacer(QQuickItem* item) {
  if (_continuity_spacer && _continuity_spacer->parentItem() == list()) item->stackBefore(_continuity_spacer);
}

HistorySlot* HistoryPanel::add_row(const Json& entry, bool animate) {
  QQuickItem* l = list();
  if (!l) return nullptr;
  auto* row = qobject_cast<HistorySlot*>(make_layout(l, QStringLiteral("HistorySlot")));
  if (!row) return nullptr;
  row->setWidth(l->width());
  place_before_spacer(row);
  row->setup(to_variant(entry), animate, false, true);
  return row;
}

void HistoryPanel::follow_to_foot() {
  QQuickItem* sc = scroll();
  if (!sc || !on_screen()) return;
  QPointer<HistoryPanel> self = this;
  next_frame([self] {
    if (!self) return;
    QQuickItem* sc = self->scroll();
    if (!sc) return;
    const double foot = std::max(0.0, sc->property("contentHeight").toDouble() - sc->height());
    sc->setProperty("contentY", foot);
  });
}

void HistoryPanel::present_primary() {
  hide_resolved_event_content();
  Shared& s = shared();
  const std::uint64_t token = ++s.playback_token;
  s.active_player = this;
  _chip_sounds_suppressed = s.suppress_chip_sounds_once;
  s.suppress_chip_sounds_once = false;

  const Json history = displayed_history();
  const std::vector<std::string> keys = history_keys(history);
  if (!keys_extend(s.last_keys, keys)) s.revealed.clear();
  std::vector<std::int64_t> pending;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!s.revealed.contains(keys[i])) pending.push_back(static_cast<std::int64_t>(i));

  QQuickItem* l = list();
  std::size_t start = 0;
  const bool reuse = l && _rendered_keys == s.last_keys && keys_extend(_rendered_keys, keys) &&
                     list_child_count() == static_cast<int>(_rendered_keys.size());
  if (reuse) {
    start = _rendered_keys.size();
  } else {
    _continuity_target = -1.0;
    _continuity_spacer = nullptr;
    if (l) UiNodeUtils::clear_children(l);
    _rendered_keys.clear();
  }
  for (std::size_t i = start; i < keys.size(); ++i) {
    if (std::find(pending.begin(), pending.end(), static_cast<std::int64_t>(i)) != pending.end()) continue;
    add_row(history[i], false);
    _rendered_keys.push_back(keys[i]);
    s.revealed.insert(keys[i]);
  }
  s.last_keys = keys;
  if (history.empty() && scroll() && scroll()->isVisible()) {
    set_playback_active();
    play_flavour_line(token);
    return;
  }
  if (pending.empty()) {
    set_playback_idle();
    follow_to_foot();
    return;
  }
  set_playback_active();
  play_entries(std::move(pending), 0, history, keys, token);
}

void HistoryPanel::type_label(QQuickItem* label, int total, std::function<double()> step_seconds,
                              std::function<bool()> alive, std::function<bool()> hurried,
                              std::function<void(bool)> done, int shown) {
  QPointer<QQuickItem> guard = label;
  if (!guard) {
    done(false);
    return;
  }
  if (!alive()) {
    done(false);
    return;
  }
  if (hurried && hurried()) {
    label->setProperty("visible_characters", -1);
    done(true);
    return;
  }
  if (shown >= total) {
    label->setProperty("visible_characters", -1);
    done(true);
    return;
  }
  const int next = std::min(total, shown + TYPEWRITER_CHARS_PER_STEP);
  wait(step_seconds(), [this, guard, total, step_seconds, alive, hurried, done, next] {
    if (!guard) {
      done(false);
      return;
    }
    if (hurried && hurried()) {
      guard->setProperty("visible_characters", -1);
      done(true);
      return;
    }
    guard->setProperty("visible_characters", next >= total ? -1 : next);
    type_label(guard, total, step_seconds, alive, hurried, done, next);
  });
}

void HistoryPanel::play_chip_sound() {
  Shared& s = shared();
  if (s.active_player != this || _chip_sounds_suppressed) return;
  const qint64 now = s.since_start.elapsed();
  if (now - s.last_chip_sound_ms < CHIP_SOUND_INTERVAL_MSEC) return;
  s.last_chip_sound_ms = now;
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("history_chip"));
}

void HistoryPanel::pop_pill(TagPill* pill, double seconds) {
  if (!pill) return;
  pill->setTransformOrigin(QQuickItem::Bottom);
  clock_tween(pill, "opacity", 0.0, 1.0, seconds);
  clock_tween(pill, "scale", 0.8, 1.0, seconds, QEasingCurve::OutBack);
}

void HistoryPanel::play_entries(std::vector<std::int64_t> pending, std::size_t at, Json history,
                                std::vector<std::string> keys, std::uint64_t token) {
  if (at >= pending.size() || !log_alive(token)) {
    if (at < pending.size() || shared().playback_token == token) set_playback_idle();
    return;
  }
  const std::int64_t pos = pending[at];
  HistorySlot* row = add_row(history[static_cast<std::size_t>(pos)], true);
  if (!row) {
    set_playback_idle();
    return;
  }
  row->setOpacity(0.0);
  QPointer<HistorySlot> r = row;
  auto finish_row = [this, r, pending, at, history, keys, token, pos]() {
    Shared& s = shared();
    const std::string& key = keys[static_cast<std::size_t>(pos)];
    _rendered_keys.push_back(key);
    s.revealed.insert(key);
    Q_EMIT history_entry_revealed(static_cast<int>(pos));
    follow_to_foot();
    if (!log_alive(token)) {
      if (s.playback_token == token || s.active_player == nullptr) set_playback_idle();
      return;
    }
    const double pause = _pause_rng.real_range(ENTRY_REVEAL_DELAY_MIN_SECONDS, ENTRY_REVEAL_DELAY_MAX_SECONDS);
    wait(pause, [this, pending, at, history, keys, token] { play_entries(pending, at + 1, history, keys, token); });
  };
  // The row locks its height a few frames after it enters the list.
  auto start_row = [this, r, token, finish_row]() {
    if (!r || !log_alive(token)) {
      if (shared().playback_token == token) set_playback_idle();
      return;
    }
    r->setOpacity(1.0);
    follow_to_foot();
    QQuickItem* label = r->get_plain_label();
    const int total = visible_length(r->content());
    _log_hurry = false;
    _log_text_revealing = total > 0;
    auto alive = [this, token] { return log_alive(token); };
    auto step = [this] { return _log_hurry ? 1.0 / TEXT_REVEAL_FAST_CPS * TYPEWRITER_CHARS_PER_STEP
                                            : TYPEWRITER_CHARS_PER_STEP / TEXT_REVEAL_DEFAULT_CPS; };
    type_label(label, total, step, alive, nullptr, [this, r, token, finish_row](bool) {
      _log_text_revealing = false;
      if (!r || !log_alive(token)) {
        finish_row();
        return;
      }
      QList<TagPill*> pills;
      for (const QVariant& v : r->prestage_chips())
        if (auto* p = qobject_cast<TagPill*>(v.value<QObject*>())) pills.push_back(p);
      auto chips = std::make_shared<std::function<void(int)>>();
      QList<QPointer<TagPill>> guarded;
      for (TagPill* p : pills) guarded.push_back(p);
      _log_chips_revealing = !guarded.isEmpty();
      *chips = [this, guarded, token, finish_row, chips](int i) {
        if (i >= guarded.size() || !log_alive(token)) {
          _log_chips_revealing = false;
          finish_row();
          drop_later(chips);
          return;
        }
        if (guarded[i]) {
          play_chip_sound();
          pop_pill(guarded[i], _log_hurry ? 0.1 : 0.3);
        }
        wait(_log_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : CHIP_REVEAL_DELAY_SECONDS, [chips, i] {
          if (*chips) (*chips)(i + 1);
        });
      };
      (*chips)(0);
    });
  };
  auto frames = std::make_shared<int>(0);
  auto lock_wait = std::make_shared<std::function<void()>>();
  *lock_wait = [this, r, start_row, frames, lock_wait]() {
    if (!r || r->wait_for_height_lock() || ++*frames >= 120) {
      start_row();
      drop_later(lock_wait);
      return;
    }
    next_frame([lock_wait] {
      if (*lock_wait) (*lock_wait)();
    });
  };
  (*lock_wait)();
}

void HistoryPanel::play_flavour_line(std::uint64_t token) {
  QQuickItem* l = list();
  QQuickItem* line = l ? make_layout(l, QStringLiteral("HistoryChipLabel")) : nullptr;
  if (!line) {
    set_playback_idle();
    return;
  }
  line->setWidth(l->width());
  const QString text = QString::fromStdString(WorldviewFlavor::pick());
  line->setProperty("full_text", text);
  line->setProperty("visible_characters", 0);
  _log_hurry = false;
  _log_text_revealing = true;
  auto step = [this] { return _log_hurry ? TYPEWRITER_CHARS_PER_STEP / TEXT_REVEAL_FAST_CPS
                                          : TYPEWRITER_CHARS_PER_STEP / TEXT_REVEAL_DEFAULT_CPS; };
  type_label(line, visible_length(text), step, [this, token] { return log_alive(token); }, nullptr,
             [this, token](bool) {
               _log_text_revealing = false;
               if (shared().playback_token == token) set_playback_idle();
             });
}

void HistoryPanel::wait_for_playback_idle(std::function<void(bool)> done, double timeout_seconds) {
  AppContext* ctx = AppContext::instance();
  const double start = ctx ? ctx->clock()->now() : 0.0;
  const double span = std::max(timeout_seconds, 0.1);
  auto poll = std::make_shared<std::function<void()>>();
  QPointer<HistoryPanel> self = this;
  *poll = [self, done, start, span, timeout_seconds, poll, ctx]() {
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
