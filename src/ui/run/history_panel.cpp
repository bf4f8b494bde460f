#include "history_panel.h"

#include <QElapsedTimer>
#include <QMouseEvent>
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
#include "services/audio/audio_manager.h"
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

namespace {
// Lays out an item's subtree now, innermost first, so heights read next are
// the settled ones and not last frame's.
void polish_tree(QQuickItem* item) {
  if (!item) return;
  for (QQuickItem* child : item->childItems()) polish_tree(child);
  item->ensurePolished();
}
}  // namespace

void HistoryPanel::place_before_spacer(QQuickItem* item) {
  QQuickItem* l = list();
  if (!_continuity_spacer || !l || _continuity_spacer->parentItem() != l || !_continuity_spacer->isVisible()) return;
  // The first content after a commit notes the height the log keeps while the spacer lasts.
  if (_continuity_target < 0) {
    item->setVisible(false);
    l->ensurePolished();
    _continuity_target = l->height();
    item->setVisible(true);
  }
  item->stackBefore(_continuity_spacer);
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

double HistoryPanel::scroll_foot() const {
  QQuickItem* sc = scroll();
  if (!sc) return 0.0;
  if (QQuickItem* l = list()) l->ensurePolished();
  return std::max(0.0, sc->property("contentHeight").toDouble() - sc->height());
}

double HistoryPanel::follow_target() const {
  const double foot = scroll_foot();
  const bool offering = _event_phase == STORY_REVEAL || _event_phase == CHOICE_REVEAL || _event_phase == CHOICE_READY;
  QQuickItem* sc = scroll();
  QQuickItem* content = sc ? sc->property("contentItem").value<QQuickItem*>() : nullptr;
  HistoryEventSlot* card = _live_card;
  if (!offering || !content || !card || !card->isVisible() || !content->isAncestorOf(card)) return foot;
  const double top = card->mapRectToItem(content, QRectF(0, 0, card->width(), card->height())).top();
  return std::clamp(top, 0.0, foot);
}

void HistoryPanel::watch_scroll() {
  QQuickItem* sc = scroll();
  if (!sc || _watched_scroll == sc) return;
  _watched_scroll = sc;
  sc->installEventFilter(this);
  // The Flickable's own notices: a drag by the player's hand, and a change of its range.
  connect(sc, SIGNAL(draggingChanged()), this, SLOT(_on_scroll_dragging()));
  connect(sc, SIGNAL(contentHeightChanged()), this, SLOT(_on_scroll_range_changed()));
  connect(sc, SIGNAL(heightChanged()), this, SLOT(_on_scroll_range_changed()));
  connect(sc, SIGNAL(heightChanged()), this, SLOT(_on_scroll_resized()));
  connect(sc, SIGNAL(widthChanged()), this, SLOT(_on_scroll_resized()));
}

void HistoryPanel::_on_scroll_resized() { follow(nullptr, false); }

void HistoryPanel::_on_scroll_dragging() {
  QQuickItem* sc = scroll();
  if (sc && sc->property("dragging").toBool() && !shared().playback_active && !_event_reveal_active)
    _user_scroll_hold = true;
}

void HistoryPanel::_on_scroll_range_changed() {
  QQuickItem* sc = scroll();
  if (_user_scroll_hold && sc &&
      std::abs(scroll_foot() - sc->property("contentY").toDouble()) <= SCROLL_BOTTOM_THRESHOLD)
    _user_scroll_hold = false;
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _watched_scroll) {
    const bool hand = event->type() == QEvent::Wheel || event->type() == QEvent::TouchUpdate ||
                      (event->type() == QEvent::MouseMove &&
                       static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton);
    if (hand && !shared().playback_active && !_event_reveal_active) _user_scroll_hold = true;
  }
  return QQuickItem::eventFilter(watched, event);
}

void HistoryPanel::animate_scroll_to(double target) {
  QQuickItem* sc = scroll();
  if (!sc) return;
  target = std::max(0.0, target);
  // The log takes the view: a fling or wheel motion of the player's, which
  // runs on Qt's own timers, stops here so the clock's scroll is the only one.
  QMetaObject::invokeMethod(sc, "cancelFlick");
  const double from = sc->property("contentY").toDouble();
  if (std::abs(target - from) <= SCROLL_BOTTOM_THRESHOLD) {
    ++_scroll_token;
    _scroll_target = -1.0;
    sc->setProperty("contentY", target);
    return;
  }
  if (_scroll_target >= 0 && std::abs(_scroll_target - target) <= 0.5) return;
  const std::uint64_t token = ++_scroll_token;
  _scroll_target = target;
  AppContext* ctx = AppContext::instance();
  if (!ctx) {
    sc->setProperty("contentY", target);
    _scroll_target = -1.0;
    return;
  }
  const double start = ctx->clock()->now();
  const QEasingCurve curve(QEasingCurve::InOutCubic);
  QPointer<HistoryPanel> self = this;
  auto step = std::make_shared<std::function<void()>>();
  *step = [self, token, from, target, start, curve, ctx, weak_step = std::weak_ptr(step)] {
    const auto step = weak_step.lock();  // held by whoever calls it
    if (!self || self->_scroll_token != token || !self->scroll()) {
      drop_later(step);
      return;
    }
    const double t = std::min(1.0, (ctx->clock()->now() - start) / SCROLL_FOLLOW_SECONDS);
    if (t >= 1.0) {
      self->scroll()->setProperty("contentY", target);
      self->_scroll_target = -1.0;
      drop_later(step);
      return;
    }
    self->scroll()->setProperty("contentY", std::round(from + (target - from) * curve.valueForProgress(t)));
    ctx->clock()->after(1.0 / 60.0, self.data(), [step] {
      if (*step) (*step)();
    });
  };
  (*step)();
}

void HistoryPanel::apply_follow(QQuickItem* focus) {
  QQuickItem* sc = scroll();
  if (!sc) return;
  QQuickItem* content = sc->property("contentItem").value<QQuickItem*>();
  if (focus && content && focus->window() && content->isAncestorOf(focus)) {
    // Just far enough to bring the focus into view.
    const QRectF r = focus->mapRectToItem(content, QRectF(0, 0, focus->width(), focus->height()));
    const double y = sc->property("contentY").toDouble();
    double to = y;
    if (r.bottom() > y + sc->height()) to = r.bottom() - sc->height();
    if (r.top() < to) to = r.top();
    to = std::clamp(to, 0.0, follow_target());
    if (to != y) sc->setProperty("contentY", to);
    return;
  }
  animate_scroll_to(follow_target());
}

void HistoryPanel::follow(QQuickItem* focus, bool forced) {
  if (!scroll() || !on_screen()) return;
  auto held = [this, forced] { return !forced && !shared().playback_active && _user_scroll_hold; };
  if (held()) return;
  watch_scroll();
  QPointer<HistoryPanel> self = this;
  QPointer<QQuickItem> target = focus;
  const bool had_focus = focus != nullptr;
  auto apply = [self, target, had_focus, held] {
    if (!self || !self->on_screen() || held()) return;
    QQuickItem* f = had_focus ? target.data() : nullptr;
    if (had_focus && !f) return;
    self->apply_follow(f);
    self->next_frame([self, target, had_focus] {
      if (!self || !self->on_screen()) return;
      if (had_focus && !target) return;
      self->apply_follow(had_focus ? target.data() : nullptr);
    });
  };
  next_frame([self, apply] {
    if (!self || !self->on_screen()) return;
    if (self->consume_continuity_spacer()) self->next_frame(apply);
    else apply();
  });
}

void HistoryPanel::smooth_scroll(double seconds, std::uint64_t card_token, std::function<void()> then) {
  // A token of 0 ties the scroll to no card sequence.
  auto finish = [this, seconds, card_token, then] {
    if (!then || (card_token && !card_alive(card_token))) return;
    wait(seconds, then);
  };
  if (!scroll() || !on_screen()) {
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

void HistoryPanel::adopt_continuity_spacer(QQuickItem* card_spacer) {
  QQuickItem* l = list();
  if (!card_spacer || !l) return;
  double height = card_spacer->height();
  if (_continuity_spacer && _continuity_spacer != card_spacer) {
    QQuickItem* old = _continuity_spacer;
    height += old->height();
    if (old->isVisible() && old->parentItem() == l) height += l->property("spacing").toDouble();
    old->setVisible(false);
    old->setParentItem(nullptr);
    old->deleteLater();
  }
  _continuity_spacer = nullptr;
  _continuity_target = -1.0;
  if (height <= 0.5) {
    card_spacer->setVisible(false);
    return;
  }
  // Out of the card to the foot of the log: the next content eats into it.
  QQuickItem* card = card_spacer->parentItem();
  while (card && card->parentItem() != l) card = card->parentItem();
  card_spacer->setHeight(height);
  card_spacer->setParent(l);
  card_spacer->setParentItem(l);
  card_spacer->setVisible(true);
  _continuity_spacer = card_spacer;
  // The card gives up the room at once, so no frame counts it twice.
  polish_tree(card);
  l->ensurePolished();
}

bool HistoryPanel::consume_continuity_spacer() {
  QQuickItem* l = list();
  QQuickItem* spacer = _continuity_spacer;
  if (!spacer || !l || _continuity_target < 0) return false;
  // A card still laying itself out has no height to eat into the spacer with yet.
  if (_live_card && !_live_card->height_locked()) return false;
  polish_tree(_live_card);
  l->ensurePolished();
  const double excess = l->height() - _continuity_target;
  if (excess <= 0.5) return false;
  const double gap = l->property("spacing").toDouble();
  auto drop = [this, spacer] {
    spacer->setHeight(0);
    spacer->setVisible(false);
    _continuity_spacer = nullptr;
    _continuity_target = -1.0;
  };
  if (spacer->height() > 0.5) {
    const double eaten = std::min(spacer->height(), excess);
    spacer->setHeight(spacer->height() - eaten);
    if (spacer->height() <= 0.5 && excess - eaten >= gap - 0.5) drop();
    return true;
  }
  if (excess >= gap - 0.5) {
    drop();
    return true;
  }
  return false;
}

void HistoryPanel::settle_layout(std::function<void()> then, int frame, int calm) {
  QPointer<HistoryPanel> self = this;
  next_frame([self, then, frame, calm] {
    if (!self) return;
    const bool consumed = self->consume_continuity_spacer();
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
  _user_scroll_hold = false;
  set_playback_active();
  play_entries(std::move(pending), 0, history, keys, token);
}

void HistoryPanel::type_label(QQuickItem* label, int total, std::function<double()> step_seconds,
                              std::function<bool()> alive, std::function<bool()> hurried,
                              std::function<void(bool)> done, std::function<void()> on_step, int shown) {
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
  wait(step_seconds(), [this, guard, total, step_seconds, alive, hurried, done, on_step, next] {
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
    if (on_step) on_step();
    type_label(guard, total, step_seconds, alive, hurried, done, on_step, next);
  });
}

void HistoryPanel::play_chip_sound() {
  Shared& s = shared();
  if (s.active_player != this || _chip_sounds_suppressed) return;
  const qint64 now = s.since_start.elapsed();
  if (now - s.last_chip_sound_ms < CHIP_SOUND_INTERVAL_MSEC) return;
  s.last_chip_sound_ms = now;
  const double pitch = CHIP_SOUND_PITCH_MIN + (CHIP_SOUND_PITCH_MAX - CHIP_SOUND_PITCH_MIN) * s.pitch_rng.real();
  if (AppContext* ctx = AppContext::instance())
    ctx->services().audio_manager().play_sfx("history_chip", Json{{"pitch", pitch}});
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
    follow(r, true);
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
    clock_tween(r, "opacity", 0.0, 1.0, FADE_IN_SECONDS);
    follow(r, true);
    QQuickItem* label = r->get_plain_label();
    const int total = visible_length(r->content());
    _log_hurry = false;
    _log_text_revealing = total > 0;
    auto alive = [this, token] { return log_alive(token); };
    auto step = [this] { return _log_hurry ? 1.0 / TEXT_REVEAL_FAST_CPS * TYPEWRITER_CHARS_PER_STEP
                                            : TYPEWRITER_CHARS_PER_STEP / TEXT_REVEAL_DEFAULT_CPS; };
    QPointer<HistorySlot> focus = r;
    auto follow_row = [this, focus] {
      if (focus) follow(focus, false);
    };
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
      *chips = [this, r, guarded, token, finish_row, weak_chips = std::weak_ptr(chips)](int i) {
        const auto chips = weak_chips.lock();  // held by whoever calls it
        if (i >= guarded.size() || !log_alive(token)) {
          _log_chips_revealing = false;
          finish_row();
          drop_later(chips);
          return;
        }
        if (guarded[i]) {
          play_chip_sound();
          pop_pill(guarded[i], _log_hurry ? 0.1 : 0.3);
          if (r) follow(r, false);
        }
        wait(_log_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : CHIP_REVEAL_DELAY_SECONDS, [chips, i] {
          if (*chips) (*chips)(i + 1);
        });
      };
      (*chips)(0);
    }, follow_row);
  };
  auto frames = std::make_shared<int>(0);
  auto lock_wait = std::make_shared<std::function<void()>>();
  *lock_wait = [this, r, start_row, frames, weak_lock_wait = std::weak_ptr(lock_wait)]() {
    const auto lock_wait = weak_lock_wait.lock();  // held by whoever calls it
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
  place_before_spacer(line);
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
             },
             [this] { follow(nullptr, false); });
}

void HistoryPanel::wait_for_playback_idle(std::function<void(bool)> done, double timeout_seconds) {
  AppContext* ctx = AppContext::instance();
  const double start = ctx ? ctx->clock()->now() : 0.0;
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
