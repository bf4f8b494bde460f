// The live card of the life log: mounting it, its reveal, its choices, the
// result in place and the commit into the history.
#include "history_panel.h"

#include <QTimer>

#include <algorithm>

#include "choice_button.h"
#include "core/format.h"
#include "history_event_slot.h"
#include "history_panel_support.h"
#include "history_slot.h"
#include "kit/json_variant.h"
#include "kit/tag_pill.h"
#include "run_sequence.h"
#include "shell/ui_clock.h"
#include "ui_rules/run_log_rules.h"

namespace xianlu {

using namespace RunLogRules;
using namespace history_panel_detail;

void HistoryPanel::mount_card(const Json& record, bool ending, bool with_choice) {
  hide_resolved_event_content();
  QQuickItem* l = list();
  if (!l) return;
  auto* card = qobject_cast<HistoryEventSlot*>(make_layout(l, QStringLiteral("HistoryEventSlot")));
  if (!card) return;
  card->setWidth(l->width());
  GameState* game = live_game();
  const int age = static_cast<int>(json::has(record, "age") ? json::get_int(record, "age")
                                                             : (game ? game->get_age() : -1));
  if (ending) card->setup_ending_record(record, age, with_choice);
  else card->setup_event_record(record, age);
  connect(card, &HistoryEventSlot::choice_selected, this, &HistoryPanel::choice_selected);
  place_before_spacer(card);
  card->setOpacity(0.0);
  _live_card = card;
  const std::uint64_t token = ++_event_reveal_token;
  _event_reveal_active = true;
  _event_text_revealing = _event_hurry = _event_skip = false;
  _user_scroll_hold = false;
  set_phase(STORY_REVEAL);
  card_reveal(token);
}

void HistoryPanel::display_event(const Json& event) { mount_card(event, false); }
void HistoryPanel::display_ending(const Json& ending, bool with_choice) { mount_card(ending, true, with_choice); }

void HistoryPanel::card_reveal(std::uint64_t token) {
  QPointer<HistoryEventSlot> card = _live_card;
  settle_layout([this, card, token] {
    if (!card_alive(token)) return;
    card->wait_for_height_lock([this, card, token] {
      if (!card_alive(token)) return;
      clock_tween(card, "opacity", 0.0, 1.0, FADE_IN_SECONDS);
      QQuickItem* body = card->get_text_label();
      follow(body ? body : card.data(), true);
      const QString text = card->get_display_text();
      auto after_story = [this, card, token](bool) {
        _event_text_revealing = false;
        _event_hurry = false;
        if (!card_alive(token)) return;
        settle_layout([this, card, token] {
          if (!card_alive(token)) return;
          set_phase(CHOICE_REVEAL);
          auto ready = [this, card, token] {
            if (!card_alive(token)) return;
            settle_layout([this, card, token] {
              if (!card_alive(token)) return;
              finalize_continuity_spacer();
              card->finish_choice_visuals();
              card->set_choices_enabled(true);
              _event_reveal_active = false;
              set_phase(CHOICE_READY);
              Q_EMIT event_choices_ready();
              follow_to_foot();
            });
          };
          auto choices = [this, card, token, ready] {
            if (!card_alive(token)) return;
            if (!card->is_silent_event() && card->get_choice_count() > 0) reveal_choices(token, ready);
            else ready();
          };
          if (card->is_silent_event() || !card->get_preview_chips().isEmpty()) reveal_preview_chips(token, choices);
          else choices();
        });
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
                 [this, token] { return card_alive(token); }, [this] { return _event_hurry; }, after_story,
                 [this] { follow(nullptr, false); });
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
  if (divider) clock_tween(divider, "opacity", 0.0, 1.0, EVENT_CHOICE_REVEAL_SECONDS);
  auto finish_now = [pills, divider] {
    if (divider) divider->setOpacity(1.0);
    for (const auto& p : pills)
      if (p) {
        p->setOpacity(1.0);
        p->setScale(1.0);
      }
  };
  smooth_scroll(EVENT_CHOICE_STAGGER_SECONDS, token, [this, token, pills, finish_now, then] {
    wait(EVENT_CHOICE_INITIAL_DELAY_SECONDS, [this, token, pills, finish_now, then] {
      if (!card_alive(token)) return;
      auto each = std::make_shared<std::function<void(int)>>();
      *each = [this, token, pills, finish_now, then, weak_each = std::weak_ptr(each)](int i) {
        const auto each = weak_each.lock();  // held by whoever calls it
        if (!card_alive(token)) {
          drop_later(each);
          return;
        }
        if (_event_skip || i >= pills.size()) {
          if (_event_skip) finish_now();
          drop_later(each);
          then();
          return;
        }
        if (!pills[i]) {
          (*each)(i + 1);
          return;
        }
        play_chip_sound();
        pop_pill(pills[i], 0.3);
        smooth_scroll(_event_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : EVENT_RESULT_CHIP_DELAY_SECONDS, token, [each, i] {
          if (*each) (*each)(i + 1);
        });
      };
      (*each)(0);
    });
  });
}

void HistoryPanel::reveal_choices(std::uint64_t token, std::function<void()> then) {
  wait(EVENT_CHOICE_INITIAL_DELAY_SECONDS, [this, token, then] {
    if (!card_alive(token)) return;
    HistoryEventSlot* card = _live_card;
    QPointer<HistoryEventSlot> held = card;
    auto finish_now = [held, then] {
      if (!held) return;
      if (QQuickItem* d = held->get_divider()) d->setOpacity(1.0);
      held->finish_choice_visuals();
      then();
    };
    if (_event_skip) {
      finish_now();
      return;
    }
    if (QQuickItem* d = card->get_divider(); d && d->opacity() < 1.0)
      clock_tween(d, "opacity", 0.0, 1.0, EVENT_CHOICE_REVEAL_SECONDS);
    auto each = std::make_shared<std::function<void(int)>>();
    *each = [this, token, then, finish_now, weak_each = std::weak_ptr(each)](int i) {
      const auto each = weak_each.lock();  // held by whoever calls it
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
      smooth_scroll(EVENT_CHOICE_STAGGER_SECONDS, token, [each, i] {
        if (*each) (*each)(i + 1);
      });
    };
    smooth_scroll(EVENT_CHOICE_STAGGER_SECONDS, token, [each] {
      if (*each) (*each)(0);
    });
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
      // The result fades in where the choices were while the spacer gives up the room it needs.
      QPointer<QQuickItem> area = row->parentItem();
      const double gap = card->property("stack_spacing").isValid() ? card->property("stack_spacing").toDouble() : 10.0;
      const double target =
          spacer ? std::max(0.0, spacer->height() - (area ? area->height() : row->height()) - gap) : 0.0;
      if (area) clock_tween(area, "opacity", 0.0, 1.0, EVENT_RESULT_MOUNT_SECONDS);
      if (spacer) clock_tween(spacer, "height", spacer->height(), target, EVENT_RESULT_MOUNT_SECONDS, QEasingCurve::OutCubic);
      wait(EVENT_RESULT_MOUNT_SECONDS, [this, token, row, area, spacer, target, done] {
        if (card_alive(token)) {
          if (area) area->setOpacity(1.0);
          if (spacer) spacer->setHeight(target);
        }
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
            *each = [this, token, row, done, pills, weak_each = std::weak_ptr(each)](int i) {
              const auto each = weak_each.lock();  // held by whoever calls it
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
              if (!pills[i]) {
                (*each)(i + 1);
                return;
              }
              play_chip_sound();
              pop_pill(pills[i], 0.3);
              smooth_scroll(_event_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : EVENT_RESULT_CHIP_DELAY_SECONDS, token,
                            [each, i] {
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
        *lock_wait = [this, row, type, frames, weak_lock_wait = std::weak_ptr(lock_wait)] {
          const auto lock_wait = weak_lock_wait.lock();  // held by whoever calls it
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
  if (QQuickItem* d = card->get_divider(); d && d->isVisible())
    clock_tween(d, "opacity", d->opacity(), 0.0, EVENT_CHOICE_DISMISS_SECONDS);
  for (ChoiceButton* b : card->get_choice_buttons())
    if (b->isVisible()) clock_tween(b, "opacity", b->opacity(), 0.0, EVENT_CHOICE_DISMISS_SECONDS);
  smooth_scroll(EVENT_CHOICE_DISMISS_SECONDS, 0);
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
  *lock_wait = [this, row, done, frames, weak_lock_wait = std::weak_ptr(lock_wait)] {
    const auto lock_wait = weak_lock_wait.lock();  // held by whoever calls it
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
  adopt_continuity_spacer(_live_card->get_choice_collapse_spacer());
  _live_card = nullptr;
  set_phase(IDLE);
  s.last_keys = keys;
}

void HistoryPanel::finalize_continuity_spacer() {
  QQuickItem* spacer = _continuity_spacer;
  if (!spacer || !spacer->isVisible() || spacer->height() <= 0.5) return;
  spacer->setHeight(0);
  spacer->setVisible(false);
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
  if (_live_card) _live_card->set_year_span(years);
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
