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

struct HistoryPanel::Shared {
  std::set<std::string> revealed;
  std::vector<std::string> last_keys;
  std::uint64_t playback_token = 0;
  bool playback_active = false;
  QPointer<HistoryPanel> active_player;
  qint64 last_chip_sound_ms = -1000000;
  bool suppress_chip_sounds_once = false;
  QElapsedTimer since_start;
};

HistoryPanel::Shared& HistoryPanel::shared() {
  static Shared s;
  if (!s.since_start.isValid()) s.since_start.start();
  return s;
}

namespace {

GameState* live_game() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().game_state() : nullptr;
}

Json history_snapshot() {
  GameState* game = live_game();
  Json h = game ? game->get_history_snapshot() : Json::array();
  return h.is_array() ? h : Json::array();
}

QQuickItem* make_layout(QQuickItem* parent, const QString& layout) {
  QQmlEngine* engine = qmlEngine(parent);
  if (!engine) return nullptr;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/") + layout + QStringLiteral(".qml")));
  QObject* made = component.beginCreate(qmlContext(parent));
  auto* item = qobject_cast<QQuickItem*>(made);
  if (!item) {
    if (component.isError()) log_line("HistoryPanel: " + component.errorString().toStdString());
    delete made;
    return nullptr;
  }
  item->setParent(parent);
  item->setParentItem(parent);
  component.completeCreate();
  return item;
}

int visible_length(const QString& s) { return static_cast<int>(s.toStdU32String().size()); }

}  // namespace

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

void HistoryPanel::mount_card(const Json& record, bool ending) {
  hide_resolved_event_content();
  QQuickItem* l = list();
  if (!l) return;
  auto* card = qobject_cast<HistoryEventSlot*>(make_layout(l, QStringLiteral("HistoryEventSlot")));
  if (!card) return;
  card->setWidth(l->width());
  GameState* game = live_game();
  const int age = static_cast<int>(json::has(record, "age") ? json::get_int(record, "age")
                                                             : (game ? game->get_age() : -1));
  if (ending) card->setup_ending_record(record, age);
  else card->setup_event_record(record, age);
  connect(card, &HistoryEventSlot::choice_selected, this, &HistoryPanel::choice_selected);
  place_before_spacer(card);
  card->setOpacity(0.0);
  _live_card = card;
  const std::uint64_t token = ++_event_reveal_token;
  _event_reveal_active = true;
  _event_text_revealing = _event_hurry = _event_skip = false;
  set_phase(STORY_REVEAL);
  card_reveal(token);
}

void HistoryPanel::display_event(const Json& event) { mount_card(event, false); }
void HistoryPanel::display_ending(const Json& ending) { mount_card(ending, true); }

void HistoryPanel::card_reveal(std::uint64_t token) {
  QPointer<HistoryEventSlot> card = _live_card;
  next_frame([this, card, token] {
    if (!card_alive(token)) return;
    card->wait_for_height_lock([this, card, token] {
      if (!card_alive(token)) return;
      card->setOpacity(1.0);
      follow_to_foot();
      QQuickItem* body = card->get_text_label();
      const QString text = card->get_display_text();
      auto after_story = [this, card, token](bool) {
        _event_text_revealing = false;
        _event_hurry = false;
        if (!card_alive(token)) return;
        set_phase(CHOICE_REVEAL);
        auto ready = [this, card, token] {
          if (!card_alive(token)) return;
          finalize_continuity_spacer();
          card->finish_choice_visuals();
          card->set_choices_enabled(true);
          _event_reveal_active = false;
          set_phase(CHOICE_READY);
          Q_EMIT event_choices_ready();
          follow_to_foot();
        };
        auto choices = [this, card, token, ready] {
          if (!card_alive(token)) return;
          if (!card->is_silent_event() && card->get_choice_count() > 0) reveal_choices(token, ready);
          else ready();
        };
        if (card->is_silent_event() || !card->get_preview_chips().isEmpty()) reveal_preview_chips(token, choices);
        else choices();
      };
      if (!body || text.isEmpty()) {
        after_story(true);
        return;
      }
      body->setProperty("bbcode_text", text);
      _event_typing_label = body;
      _event_text_revealing = true;
      _event_hurry = false;
      type_label(body, card->get_reveal_char_count(),
                 [] { return TYPEWRITER_CHARS_PER_STEP / EVENT_TEXT_REVEAL_CPS; },
                 [this, token] { return card_alive(token); }, [this] { return _event_hurry; }, after_story);
    });
  });
}

void HistoryPanel::reveal_preview_chips(std::uint64_t token, std::function<void()> then) {
  HistoryEventSlot* card = _live_card;
  QList<QPointer<TagPill>> pills;
  for (TagPill* p : card->prestage_preview_chips()) pills.push_back(p);
  if (pills.isEmpty() && card->get_choice_count() == 0) {
    wait(EVENT_CHOICE_INITIAL_DELAY_SECONDS, then);
    return;
  }
  QPointer<QQuickItem> divider = card->get_divider();
  if (divider) divider->setOpacity(1.0);
  follow_to_foot();
  wait(EVENT_CHOICE_STAGGER_SECONDS, [this, token, pills, divider, then] {
    if (!card_alive(token)) return;
    auto each = std::make_shared<std::function<void(int)>>();
    *each = [this, token, pills, divider, then, each](int i) {
      if (!card_alive(token)) {
        drop_later(each);
        return;
      }
      if (_event_skip || i >= pills.size()) {
        if (divider) divider->setOpacity(1.0);
        for (const auto& p : pills)
          if (p) p->setOpacity(1.0);
        drop_later(each);
        then();
        return;
      }
      if (pills[i]) {
        play_chip_sound();
        pop_pill(pills[i], 0.3);
      }
      follow_to_foot();
      wait(_event_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : EVENT_RESULT_CHIP_DELAY_SECONDS, [each, i] {
        if (*each) (*each)(i + 1);
      });
    };
    (*each)(0);
  });
}

void HistoryPanel::reveal_choices(std::uint64_t token, std::function<void()> then) {
  wait(EVENT_CHOICE_INITIAL_DELAY_SECONDS, [this, token, then] {
    if (!card_alive(token)) return;
    HistoryEventSlot* card = _live_card;
    auto finish_now = [card, then] {
      if (QQuickItem* d = card->get_divider()) d->setOpacity(1.0);
      card->finish_choice_visuals();
      then();
    };
    if (_event_skip) {
      finish_now();
      return;
    }
    if (QQuickItem* d = card->get_divider()) d->setOpacity(1.0);
    follow_to_foot();
    auto each = std::make_shared<std::function<void(int)>>();
    *each = [this, token, then, finish_now, each](int i) {
      if (!card_alive(token)) {
        drop_later(each);
        return;
      }
      if (_event_skip) {
        drop_later(each);
        finish_now();
        return;
      }
      HistoryEventSlot* card = _live_card;
      if (i >= card->get_choice_count()) {
        drop_later(each);
        wait(EVENT_CHOICE_REVEAL_SECONDS, [this, token, then] {
          if (card_alive(token)) then();
        });
        return;
      }
      if (QQuickItem* b = card->reveal_choice(i))
        clock_tween(b, "opacity", b->opacity(), 1.0, EVENT_CHOICE_REVEAL_SECONDS, QEasingCurve::OutSine);
      follow_to_foot();
      wait(EVENT_CHOICE_STAGGER_SECONDS, [each, i] {
        if (*each) (*each)(i + 1);
      });
    };
    (*each)(0);
  });
}

bool HistoryPanel::request_fast_text_reveal() {
  if (_event_text_revealing) {
    _event_hurry = true;
    // The rest of the text shows at once; the typing ends at its next step.
    if (_event_typing_label) _event_typing_label->setProperty("visible_characters", -1);
    if (_live_card) _live_card->flash_body();
    return true;
  }
  if (_event_phase == CHOICE_REVEAL && _event_reveal_active) {
    _event_skip = true;
    if (_live_card) _live_card->flash_body();
    return true;
  }
  if (!_log_text_revealing && !_log_chips_revealing) return false;
  _log_hurry = true;
  if (_live_card) _live_card->flash_body();
  return true;
}

void HistoryPanel::set_choices_enabled(bool enabled) {
  if (_live_card) _live_card->set_choices_enabled(enabled);
}
void HistoryPanel::lock_choices_for_resolution() {
  if (_live_card) _live_card->lock_choices_for_resolution();
}
void HistoryPanel::hide_choice_buttons() {
  if (_live_card) _live_card->hide_choice_buttons();
}

void HistoryPanel::collapse_event_choices() {
  if (!_live_card) return;
  ++_event_reveal_token;
  _live_card->lock_choices_for_resolution();
  _live_card->begin_choice_collapse();
  _live_card->hide_choice_buttons();
}

void HistoryPanel::transition_to_choice_result(const Json& entry, std::function<void(HistorySlot*)> done) {
  if (!_live_card) {
    done(nullptr);
    return;
  }
  const std::uint64_t token = ++_event_reveal_token;
  _event_reveal_active = true;
  _event_text_revealing = _event_hurry = false;
  set_phase(CHOICE_DISMISS);
  _live_card->lock_choices_for_resolution();
  QPointer<HistoryEventSlot> card = _live_card;
  auto after_dismiss = [this, card, token, entry, done] {
    if (!card_alive(token)) {
      done(nullptr);
      return;
    }
    QPointer<QQuickItem> spacer = card->begin_choice_collapse();
    set_phase(RESULT_REVEAL);
    QPointer<HistorySlot> row = card->prepare_result_feedback(to_variant(entry));
    next_frame([this, card, token, spacer, row, done] {
      if (!card_alive(token) || !row) {
        done(nullptr);
        return;
      }
      QQuickItem* area = row->parentItem();
      if (area) area->setOpacity(1.0);
      if (spacer) {
        const double target = std::max(0.0, spacer->height() - row->height() - 10.0);
        spacer->setHeight(target);
      }
      wait(EVENT_RESULT_MOUNT_SECONDS, [this, token, row, done] {
        if (!card_alive(token) || !row) {
          done(nullptr);
          return;
        }
        auto type = [this, token, row, done] {
          if (!card_alive(token) || !row) {
            done(nullptr);
            return;
          }
          QQuickItem* rich = row->get_rich_label();
          const int total = visible_length(row->content());
          auto chips = [this, token, row, done](bool) {
            _event_text_revealing = false;
            if (!card_alive(token) || !row) {
              done(nullptr);
              return;
            }
            QList<QPointer<TagPill>> pills;
            for (const QVariant& v : row->prestage_chips())
              if (auto* p = qobject_cast<TagPill*>(v.value<QObject*>())) pills.push_back(p);
            auto each = std::make_shared<std::function<void(int)>>();
            *each = [this, token, row, done, pills, each](int i) {
              if (!card_alive(token) || !row) {
                drop_later(each);
                done(nullptr);
                return;
              }
              if (i >= pills.size()) {
                drop_later(each);
                _event_text_revealing = _event_hurry = false;
                _event_reveal_active = false;
                set_phase(RESULT_READY);
                done(row);
                return;
              }
              if (pills[i]) {
                play_chip_sound();
                pop_pill(pills[i], 0.3);
              }
              follow_to_foot();
              wait(_event_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : EVENT_RESULT_CHIP_DELAY_SECONDS, [each, i] {
                if (*each) (*each)(i + 1);
              });
            };
            (*each)(0);
          };
          if (!rich || total == 0) {
            chips(true);
            return;
          }
          _event_typing_label = rich;
          _event_text_revealing = true;
          _event_hurry = false;
          // Ending on a tap leaves the hurry set, so the chips follow faster.
          auto hurried = [this] { return _event_hurry; };
          type_label(rich, total, [] { return TYPEWRITER_CHARS_PER_STEP / EVENT_RESULT_REVEAL_CPS; },
                     [this, token] { return card_alive(token); }, hurried, chips);
        };
        auto frames = std::make_shared<int>(0);
        auto lock_wait = std::make_shared<std::function<void()>>();
        *lock_wait = [this, row, type, frames, lock_wait] {
          if (!row || row->wait_for_height_lock() || ++*frames >= 120) {
            drop_later(lock_wait);
            type();
            return;
          }
          next_frame([lock_wait] {
            if (*lock_wait) (*lock_wait)();
          });
        };
        (*lock_wait)();
      });
    });
  };
  if (card->get_choice_count() == 0) {
    after_dismiss();
    return;
  }
  if (QQuickItem* d = card->get_divider()) d->setOpacity(0.0);
  for (ChoiceButton* b : card->get_choice_buttons())
    if (b->isVisible()) b->setOpacity(0.0);
  follow_to_foot();
  wait(EVENT_CHOICE_DISMISS_SECONDS, after_dismiss);
}

void HistoryPanel::force_complete_choice_result(const Json& entry, std::function<void(HistorySlot*)> done) {
  if (!_live_card) {
    done(nullptr);
    return;
  }
  ++_event_reveal_token;
  _event_reveal_active = false;
  _event_text_revealing = _event_hurry = _event_skip = false;
  set_phase(IDLE);
  _live_card->lock_choices_for_resolution();
  if (QQuickItem* spacer = _live_card->begin_choice_collapse()) spacer->setHeight(0);
  QPointer<HistorySlot> row = _live_card->prepare_result_feedback(to_variant(entry));
  if (!row) {
    done(nullptr);
    return;
  }
  if (QQuickItem* area = row->parentItem()) area->setOpacity(1.0);
  auto frames = std::make_shared<int>(0);
  auto lock_wait = std::make_shared<std::function<void()>>();
  *lock_wait = [this, row, done, frames, lock_wait] {
    if (!row || !row->window()) {
      drop_later(lock_wait);
      done(nullptr);
      return;
    }
    if (row->wait_for_height_lock() || ++*frames >= 120) {
      drop_later(lock_wait);
      if (QQuickItem* rich = row->get_rich_label()) rich->setProperty("visible_characters", -1);
      for (const QVariant& v : row->prestage_chips())
        if (auto* p = qobject_cast<TagPill*>(v.value<QObject*>())) {
          p->setOpacity(1.0);
          p->setScale(1.0);
        }
      _event_text_revealing = _event_hurry = false;
      _event_reveal_active = false;
      set_phase(RESULT_READY);
      done(row);
      return;
    }
    next_frame([lock_wait] {
      if (*lock_wait) (*lock_wait)();
    });
  };
  (*lock_wait)();
}

void HistoryPanel::commit_choice_result_to_history() {
  if (!_live_card) {
    mark_all_revealed();
    present_primary();
    return;
  }
  set_phase(COMMITTING);
  Shared& s = shared();
  const Json history = displayed_history();
  const std::vector<std::string> keys = history_keys(history);
  const CommitPlan plan = plan_commit_rendering(static_cast<std::int64_t>(_rendered_keys.size()), history, keys);
  for (std::int64_t i : plan.inject_indices) {
    HistorySlot* row = add_row(history[static_cast<std::size_t>(i)], false);
    _rendered_keys.push_back(keys[static_cast<std::size_t>(i)]);
    s.revealed.insert(keys[static_cast<std::size_t>(i)]);
    // Rows of a claimed card stand above it, in history order.
    if (row && plan.claim_index >= 0) row->stackBefore(_live_card);
  }
  if (plan.claim_index >= 0) {
    const std::string& key = keys[static_cast<std::size_t>(plan.claim_index)];
    _live_card->mark_committed_history(QString::fromStdString(key));
    s.revealed.insert(key);
    _rendered_keys.push_back(key);
  }
  if (QQuickItem* spacer = _live_card->get_choice_collapse_spacer()) {
    _continuity_spacer = spacer;
    _continuity_target = spacer->height();
  }
  _live_card = nullptr;
  set_phase(IDLE);
  s.last_keys = keys;
}

void HistoryPanel::finalize_continuity_spacer() {
  if (_continuity_spacer) _continuity_spacer->setHeight(0);
  _continuity_spacer = nullptr;
  _continuity_target = -1.0;
}

void HistoryPanel::hide_resolved_event_content() {
  ++_event_reveal_token;
  set_phase(IDLE);
  _event_reveal_active = false;
  if (!_live_card) return;
  HistoryEventSlot* card = _live_card;
  _live_card = nullptr;
  card->setVisible(false);
  card->setParentItem(nullptr);
  card->deleteLater();
}

void HistoryPanel::set_silent_year_label(int years) {
  if (_live_card && _live_card->get_choice_count() > 0)
    _live_card->set_first_choice_text(QString::fromStdString(tfmt("度过 %d 年", years)));
}

QPointF HistoryPanel::get_choice_anchor_global_position(int choice_index) const {
  if (_live_card) return _live_card->get_choice_anchor_global_position(choice_index);
  return mapToScene(QPointF(width() / 2, height() / 2));
}

void HistoryPanel::add_chip_to_current_event_slot(const Json& chip) {
  if (_live_card) _live_card->add_preview_chip_record(chip);
}

void HistoryPanel::refresh_font_scale() {
  if (_live_card) _live_card->refresh_font_scale();
}

}  // namespace xianlu
