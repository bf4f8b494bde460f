// The live card of the life log: mounting it, its reveal, its choices, the
// result in place and the commit into the history.
#include "history_panel.h"

#include <algorithm>

#include "choice_button.h"
#include "core/format.h"
#include "core/log.h"
#include "history_event_slot.h"
#include "history_panel_support.h"
#include "run_sequence.h"
#include "shell/ui_clock.h"
#include "ui_rules/run/run_log_rules.h"

namespace xianlu {

using namespace RunLogRules;
using namespace history_panel_detail;

// Replaces whatever card is live. The new card starts at opacity 0 in STORY_REVEAL, and
// card_reveal takes it from there to CHOICE_READY through callbacks, so this returns long before
// the choices can be used.
void HistoryPanel::mount_card(const Json& record, bool ending, bool with_choice) {
  hide_resolved_event_content();
  // Has to come before the new card is announced, since the log's end must be noted while the
  // card's content is not yet in it.
  before_content();
  // The layout shows an item for the new card before it is filled, so its buttons are there to set up.
  auto* card = new HistoryEventSlot(this);
  connect(card, &HistoryEventSlot::choice_selected, this, &HistoryPanel::choice_selected);
  // Set before the signal, so a binding that reads the card property when it fires gets the new
  // card.
  _live_card = card;
  Q_EMIT card_changed();
  GameState* game = live_game();
  // The record's own age wins; without one the running game's age is used, and -1 when there is no
  // game either.
  const int age = static_cast<int>(json::has(record, "age") ? json::get_int(record, "age")
                                                             : (game ? game->get_age() : -1));
  if (ending) card->setup_ending_record(record, age, with_choice);
  else card->setup_event_record(record, age);
  card->set_opacity(0.0);
  // Every delayed step of the reveal carries this token and checks it with card_alive. Any later
  // call that bumps the counter thereby stops the steps still waiting.
  const std::uint64_t token = ++_event_reveal_token;
  _event_reveal_active = true;
  _event_text_revealing = _event_hurry = _event_skip = false;
  // A scroll hold from before this card would silence the unforced follows while its story types.
  _user_scroll_hold = false;
  set_phase(STORY_REVEAL);
  card_reveal(token);
}

void HistoryPanel::display_event(const Json& event) { mount_card(event, false); }
void HistoryPanel::display_ending(const Json& ending, bool with_choice) { mount_card(ending, true, with_choice); }

// The chain is: settle the layout, wait for the height lock, type the story, settle again, pop the
// preview chips, fade in the choices, settle once more and open the choices. Each link waits, so
// each checks the token again before it touches the card, which may have been replaced meanwhile.
void HistoryPanel::card_reveal(std::uint64_t token) {
  QPointer<HistoryEventSlot> card = _live_card;
  settle_layout([this, card, token] {
    if (!card_alive(token)) return;
    card->wait_for_height_lock([this, card, token] {
      if (!card_alive(token)) return;
      clock_tween(card, "opacity", 0.0, 1.0, FADE_IN_SECONDS);
      // Forced, so the card comes into view even under a scroll hold. The follow at each typing
      // step is not forced and gives way to the player.
      follow(Focus::CardBody, true);
      auto after_story = [this, card, token](bool) {
        _event_text_revealing = false;
        _event_hurry = false;
        _event_typing_show = nullptr;
        if (!card_alive(token)) return;
        settle_layout([this, card, token] {
          if (!card_alive(token)) return;
          set_phase(CHOICE_REVEAL);
          auto ready = [this, card, token] {
            if (!card_alive(token)) return;
            settle_layout([this, card, token] {
              if (!card_alive(token)) return;
              // Played and skipped reveals both end here, so the final look of chips and buttons
              // is set outright rather than left to whichever steps ran.
              finalize_continuity_spacer();
              card->set_chips_state(HistoryLogModel::Shown);
              card->finish_choice_visuals();
              card->set_choices_enabled(true);
              // The buttons are enabled and the phase is CHOICE_READY before event_choices_ready
              // goes out, so a listener may act on the choices at once.
              _event_reveal_active = false;
              set_phase(CHOICE_READY);
              Q_EMIT event_choices_ready();
              follow_to_foot();
            });
          };
          auto choices = [this, card, token, ready] {
            if (!card_alive(token)) return;
            // A silent event's buttons are not faded in one by one; ready finishes their visuals
            // in one go.
            if (!card->is_silent_event() && card->get_choice_count() > 0) reveal_choices(token, ready);
            else ready();
          };
          // A silent event goes this way even without pills; with no choices either, that amounts
          // to a short pause.
          if (card->is_silent_event() || card->preview_pill_count() > 0) reveal_preview_chips(token, choices);
          else choices();
        });
      };
      const int total = card->get_reveal_char_count();
      // With no text there is nothing to type: the body is shown whole and the chain goes on in
      // the same call.
      if (total <= 0) {
        card->set_body_revealed(-1);
        after_story(true);
        return;
      }
      QPointer<HistoryEventSlot> typed = card;
      _event_typing_show = [typed](int n) {
        if (typed) typed->set_body_revealed(n);
      };
      _event_text_revealing = true;
      _event_hurry = false;
      // Two characters at 40 per second make a step of 0.05 s, so a story of 100 characters takes
      // 50 steps, about 2.5 s.
      type_text(_event_typing_show, total, [] { return TYPEWRITER_CHARS_PER_STEP / EVENT_TEXT_REVEAL_CPS; },
                [this, token] { return card_alive(token); }, [this] { return _event_hurry; }, after_story,
                [this] { follow(Focus::Foot, false); });
    });
  });
}

// Needs a live card. `then` runs after the last chip or on a skip, but not once the token is
// stale, so a replaced card's chain simply ends here.
void HistoryPanel::reveal_preview_chips(std::uint64_t token, std::function<void()> then) {
  HistoryEventSlot* card = _live_card;
  const int pills = card->preview_pill_count();
  if (pills == 0 && card->get_choice_count() == 0) {
    wait(EVENT_CHOICE_INITIAL_DELAY_SECONDS, then);
    return;
  }
  QPointer<HistoryEventSlot> held = card;
  clock_tween(card, "divider_opacity", 0.0, 1.0, EVENT_CHOICE_REVEAL_SECONDS);
  auto finish_now = [held] {
    if (!held) return;
    held->set_divider_opacity(1.0);
    held->set_chips_state(HistoryLogModel::Shown);
  };
  // The scroll's 0.14 s and the wait's 0.14 s run one after the other, so the first chip pops
  // about 0.28 s after the divider starts to fade.
  smooth_scroll(EVENT_CHOICE_STAGGER_SECONDS, token, [this, token, pills, held, finish_now, then] {
    wait(EVENT_CHOICE_INITIAL_DELAY_SECONDS, [this, token, pills, held, finish_now, then] {
      if (!card_alive(token)) return;
      // The function schedules itself for the next chip. It holds itself only weakly, because a
      // strong capture would be a cycle that keeps it alive for good; the pending scroll callback
      // owns it between two chips.
      auto each = std::make_shared<std::function<void(int)>>();
      *each = [this, token, pills, held, finish_now, then, weak_each = std::weak_ptr(each)](int i) {
        const auto each = weak_each.lock();  // held by whoever calls it
        if (!card_alive(token) || !held) {
          drop_later(each);
          return;
        }
        // The skip is looked at before each chip: with 3 pills and a tap after the first, i is 1
        // and the other two show at once. With no pills, i = 0 already ends the loop.
        if (_event_skip || i >= pills) {
          if (_event_skip) finish_now();
          drop_later(each);
          then();
          return;
        }
        play_chip_sound();
        held->pop_preview_chip(now(), pop_seconds(false));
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
      held->set_divider_opacity(1.0);
      held->finish_choice_visuals();
      then();
    };
    // A tap during the preview chips leaves the skip set, so the choices that follow also appear
    // together, after the initial wait.
    if (_event_skip) {
      finish_now();
      return;
    }
    // Already at 1 when the preview chips came first; the check keeps the divider from fading in a
    // second time.
    if (card->divider_opacity() < 1.0)
      clock_tween(card, "divider_opacity", 0.0, 1.0, EVENT_CHOICE_REVEAL_SECONDS);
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
      // Buttons start 0.14 s apart but fade for 0.24 s, so the last one is still fading here.
      // Three choices start at 0.14, 0.28 and 0.42 s after the initial wait; the loop ends at 0.56
      // and `then` runs at 0.80 s.
      if (i >= card->get_choice_count()) {
        drop_later(each);
        wait(EVENT_CHOICE_REVEAL_SECONDS, [this, token, then] {
          if (card_alive(token)) then();
        });
        return;
      }
      // An index without a button is passed over but still takes its turn in the stagger.
      if (ChoiceButton* b = card->reveal_choice(i))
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

// One request hurries the first thing found running: the card's text, then its chips and choices,
// then the log's playback. False means there was nothing to hurry.
bool HistoryPanel::request_fast_text_reveal() {
  // Set while the story types and while the result types, so this branch serves both.
  if (_event_text_revealing) {
    _event_hurry = true;
    // The rest of the text shows at once; the typing ends at its next step.
    if (_event_typing_show) _event_typing_show(-1);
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
  // Stops a reveal still under way, whose next step could otherwise bring a button back after the
  // collapse.
  ++_event_reveal_token;
  _live_card->lock_choices_for_resolution();
  _live_card->begin_choice_collapse();
  _live_card->hide_choice_buttons();
}

// Types the result, then pops its chips, then enters RESULT_READY. The chip loop answers `done` on
// each way out: false when the card has gone stale, true after the phase is set.
void HistoryPanel::reveal_result(std::uint64_t token, std::function<void(bool)> done) {
  QPointer<HistoryEventSlot> card = _live_card;
  auto chips = [this, token, card, done](bool) {
    _event_text_revealing = false;
    _event_typing_show = nullptr;
    if (!card_alive(token) || !card) {
      done(false);
      return;
    }
    card->set_result_state(HistoryLogModel::Popping);
    const int pills = card->result_pill_count();
    auto each = std::make_shared<std::function<void(int)>>();
    *each = [this, token, card, done, pills, weak_each = std::weak_ptr(each)](int i) {
      const auto each = weak_each.lock();  // held by whoever calls it
      if (!card_alive(token) || !card) {
        drop_later(each);
        done(false);
        return;
      }
      if (i >= pills) {
        drop_later(each);
        _event_text_revealing = _event_hurry = false;
        _event_reveal_active = false;
        set_phase(RESULT_READY);
        done(true);
        return;
      }
      play_chip_sound();
      card->pop_result_chip(now(), pop_seconds(false));
      // Four chips take about 0.72 s, or 0.2 s when hurried; the pause after the last one is
      // included.
      smooth_scroll(_event_hurry ? CHIP_REVEAL_DELAY_FAST_SECONDS : EVENT_RESULT_CHIP_DELAY_SECONDS, token, [each, i] {
        if (*each) (*each)(i + 1);
      });
    };
    (*each)(0);
  };
  const int total = card->result_char_count();
  if (total == 0) {
    chips(true);
    return;
  }
  _event_typing_show = [card](int n) {
    if (card) card->set_result_revealed(n);
  };
  _event_text_revealing = true;
  _event_hurry = false;
  // Ending on a tap leaves the hurry set, so the chips follow faster.
  type_text(_event_typing_show, total, [] { return TYPEWRITER_CHARS_PER_STEP / EVENT_RESULT_REVEAL_CPS; },
            [this, token] { return card_alive(token); }, [this] { return _event_hurry; }, chips);
}

// Runs CHOICE_DISMISS, RESULT_REVEAL and RESULT_READY in turn. The new token cancels a choice
// reveal still in progress, and a later bump cancels this transition, which then answers
// done(false) at its next check.
void HistoryPanel::transition_to_choice_result(const Json& entry, std::function<void(bool)> done) {
  if (!_live_card) {
    done(false);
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
      done(false);
      return;
    }
    card->begin_choice_collapse();
    set_phase(RESULT_REVEAL);
    card->prepare_result_feedback(entry);
    // The frame in between lets the layout take in the prepared result before its height is read.
    next_frame([this, card, token, done] {
      if (!card_alive(token)) {
        done(false);
        return;
      }
      // The result fades in where the choices were while the spacer gives up the room it needs.
      lay_out();
      const double room = card->collapse_height();
      // The result, a gap of 10 and the remaining room add up to the old room: with 200 free and a
      // result of 120, 70 stays and the card keeps its height. A result of 195 would give -5, so
      // the target stops at 0 and the card grows instead.
      const double target = std::max(0.0, room - card->result_height() - 10.0);
      clock_tween(card, "result_opacity", 0.0, 1.0, EVENT_RESULT_MOUNT_SECONDS);
      clock_tween(card, "collapse_height", room, target, EVENT_RESULT_MOUNT_SECONDS, QEasingCurve::OutCubic);
      wait(EVENT_RESULT_MOUNT_SECONDS, [this, card, token, target, done] {
        if (!card_alive(token)) {
          done(false);
          return;
        }
        // Sets the end values outright, since the wait may be over before the tweens have made
        // their last step.
        card->set_result_opacity(1.0);
        card->set_collapse_height(target);
        reveal_result(token, done);
      });
    });
  };
  // Without choices there is nothing to fade out, so the result is prepared in the same call.
  if (card->get_choice_count() == 0) {
    after_dismiss();
    return;
  }
  clock_tween(card, "divider_opacity", card->divider_opacity(), 0.0, EVENT_CHOICE_DISMISS_SECONDS);
  // Fades from the present opacity, so a button caught halfway through its reveal does not jump to
  // full first.
  for (ChoiceButton* b : card->get_choice_buttons())
    if (b->shown()) clock_tween(b, "opacity", b->opacity(), 0.0, EVENT_CHOICE_DISMISS_SECONDS);
  smooth_scroll(EVENT_CHOICE_DISMISS_SECONDS, 0);
  wait(EVENT_CHOICE_DISMISS_SECONDS, after_dismiss);
}

// Reaches RESULT_READY without animation or waiting: `done` has run by the time this returns. The
// bumped token makes a transition still in progress give up at its next check.
void HistoryPanel::force_complete_choice_result(const Json& entry, std::function<void(bool)> done) {
  if (!_live_card) {
    done(false);
    return;
  }
  ++_event_reveal_token;
  _event_reveal_active = false;
  _event_text_revealing = _event_hurry = _event_skip = false;
  _event_typing_show = nullptr;
  set_phase(IDLE);
  HistoryEventSlot* card = _live_card;
  card->lock_choices_for_resolution();
  card->begin_choice_collapse();
  // No room is left over from the choices, so a commit that follows hands a room of 0 to the
  // spacer.
  card->set_collapse_height(0.0);
  card->prepare_result_feedback(entry);
  card->set_result_opacity(1.0);
  card->set_result_state(HistoryLogModel::Shown);
  set_phase(RESULT_READY);
  done(true);
}

// Turns the live card into a row of the log and adds the history entries not yet rendered. Without
// a card everything counts as revealed and the log is presented afresh.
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
  // The plan's indices point into both `history` and `keys`. A negative claim_index means that no
  // entry belongs to the card.
  const CommitPlan plan = plan_commit_rendering(static_cast<std::int64_t>(_rendered_keys.size()), history, keys);
  HistoryEventSlot* card = _live_card;
  HistoryLogModel::Row committed;
  committed.kind = HistoryLogModel::Card;
  committed.card = card->face_record();
  // Read now because the card is gone by the time the spacer takes this room over.
  const double room = card->collapse_height();
  // Rows of a claimed card stand above it, in history order; a card that claims none stays above the new rows.
  if (plan.claim_index < 0) _log.append(committed);
  // Say three entries are rendered, and the plan injects index 3 and claims 4: row 3 is appended
  // first, then the card under key 4, which leaves five rendered keys in history order. Rows and
  // keys must be added together to stay in step.
  for (std::int64_t i : plan.inject_indices) {
    HistoryLogModel::Row row = HistoryLogModel::entry_row(history[static_cast<std::size_t>(i)]);
    row.key = QString::fromStdString(keys[static_cast<std::size_t>(i)]);
    _log.append(std::move(row));
    _rendered_keys.push_back(keys[static_cast<std::size_t>(i)]);
    // Marked as revealed on the spot: these rows appear at once, without being played in.
    s.revealed.insert(keys[static_cast<std::size_t>(i)]);
  }
  if (plan.claim_index >= 0) {
    const std::string& key = keys[static_cast<std::size_t>(plan.claim_index)];
    card->mark_committed_history(QString::fromStdString(key));
    committed.key = QString::fromStdString(key);
    _log.append(std::move(committed));
    s.revealed.insert(key);
    _rendered_keys.push_back(key);
  }
  // The card's row in the log takes its place.
  hide_resolved_event_content();
  adopt_continuity_spacer(room);
  set_phase(IDLE);
  s.last_keys = keys;
}

// Also useful without a card: the token is bumped and the phase returns to IDLE either way, so
// pending steps are cancelled.
void HistoryPanel::hide_resolved_event_content() {
  ++_event_reveal_token;
  set_phase(IDLE);
  _event_reveal_active = false;
  _event_typing_show = nullptr;
  if (!_live_card) return;
  HistoryEventSlot* card = _live_card;
  // Cleared before the signal, so the layout finds no card when it reads the property again.
  _live_card = nullptr;
  // The layout drops the card's item now; the view-model goes after it.
  Q_EMIT card_changed();
  // Deletion waits for the event loop, so a handler called from one of the card's own signals can
  // still return through it.
  card->deleteLater();
}

// The first choice is relabelled only if there is one; the year span is set on a card without
// choices too.
void HistoryPanel::set_silent_year_label(int years) {
  if (_live_card && _live_card->get_choice_count() > 0)
    _live_card->set_first_choice_text(QString::fromStdString(tfmt("度过 %d 年", years)));
  if (_live_card) _live_card->set_year_span(years);
}

// Without a live card the anchor is the middle of the view, so callers get a usable point in every
// phase.
QPointF HistoryPanel::get_choice_anchor_global_position(int choice_index) {
  if (_live_card) return _live_card->get_choice_anchor_global_position(choice_index);
  return view_centre();
}

void HistoryPanel::add_chip_to_current_event_slot(const Json& chip) {
  if (_live_card) _live_card->add_preview_chip_record(chip);
}

void HistoryPanel::refresh_font_scale() {
  if (_live_card) _live_card->refresh_font_scale();
}

}  // namespace xianlu
