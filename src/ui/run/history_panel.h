#pragma once
// The life log of the run screen: the history as rows, the new rows played
// in, and at its foot the live card, whose result is committed into the log
// without rebuilding it. A view-model: its layout owns the list, the card's
// item and every place, and binds them here; it lays itself out when asked
// (`layout_wanted`) and scrolls where it is told (`scroll_requested`).

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/random.h"
#include "history_log_model.h"

namespace xianlu {

class HistoryEventSlot;

Q_MOC_INCLUDE("history_event_slot.h")

class HistoryPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int event_phase READ event_phase NOTIFY phase_changed)
  Q_PROPERTY(bool playback_active READ playback_active NOTIFY animation_idle)
  Q_PROPERTY(xianlu::HistoryLogModel* log READ log CONSTANT)
  // The live card's view-model, one per card; the layout shows an item for it.
  Q_PROPERTY(xianlu::HistoryEventSlot* card READ live_card NOTIFY card_changed)
  // The room the last card's options left at the foot of the log.
  Q_PROPERTY(double spacer_height READ spacer_height NOTIFY spacer_changed)
  Q_PROPERTY(bool spacer_shown READ spacer_shown NOTIFY spacer_changed)
  // The log's view as the layout binds it: whether it is shown in a window,
  // its scroll place, height, the end of its content and a drag in progress.
  Q_PROPERTY(bool view_visible MEMBER _view_visible NOTIFY view_changed)
  Q_PROPERTY(bool view_in_window MEMBER _view_in_window NOTIFY view_changed)
  Q_PROPERTY(double view_y MEMBER _view_y NOTIFY view_changed)
  Q_PROPERTY(double view_height MEMBER _view_height WRITE set_view_height NOTIFY view_changed)
  Q_PROPERTY(double content_end MEMBER _content_end WRITE set_content_end NOTIFY view_changed)
  Q_PROPERTY(bool dragging MEMBER _dragging WRITE set_dragging NOTIFY view_changed)
  // Where the rows end and the foot (the live card, the spacer) begins.
  Q_PROPERTY(double rows_end MEMBER _rows_end NOTIFY view_changed)
  // Where the live card stands in the view's content.
  Q_PROPERTY(double card_top MEMBER _card_top NOTIFY view_changed)

 public:
  enum EventPhase { IDLE, STORY_REVEAL, CHOICE_REVEAL, CHOICE_READY, CHOICE_DISMISS, RESULT_REVEAL, RESULT_READY,
                    COMMITTING };
  Q_ENUM(EventPhase)

  static constexpr int TYPEWRITER_CHARS_PER_STEP = 2;
  static constexpr double TEXT_REVEAL_DEFAULT_CPS = 15.0;
  static constexpr double TEXT_REVEAL_FAST_CPS = 100.0;
  static constexpr double CHIP_REVEAL_DELAY_SECONDS = 0.16;
  static constexpr double CHIP_REVEAL_DELAY_FAST_SECONDS = 0.05;
  static constexpr double ENTRY_REVEAL_DELAY_MIN_SECONDS = 0.65;
  static constexpr double ENTRY_REVEAL_DELAY_MAX_SECONDS = 1.0;
  static constexpr double EVENT_TEXT_REVEAL_CPS = 40.0;
  static constexpr double EVENT_CHOICE_INITIAL_DELAY_SECONDS = 0.14;
  static constexpr double EVENT_CHOICE_REVEAL_SECONDS = 0.24;
  static constexpr double EVENT_CHOICE_STAGGER_SECONDS = 0.14;
  static constexpr double EVENT_CHOICE_DISMISS_SECONDS = 0.12;
  static constexpr double EVENT_RESULT_REVEAL_CPS = 20.0;
  static constexpr double EVENT_RESULT_MOUNT_SECONDS = 0.18;
  static constexpr double EVENT_RESULT_CHIP_DELAY_SECONDS = 0.18;
  static constexpr int CHIP_SOUND_INTERVAL_MSEC = 70;
  static constexpr double CHIP_SOUND_PITCH_MIN = 0.94;
  static constexpr double CHIP_SOUND_PITCH_MAX = 1.08;
  static constexpr double SCROLL_BOTTOM_THRESHOLD = 8.0;
  static constexpr double SCROLL_FOLLOW_SECONDS = 0.14;
  static constexpr double FADE_IN_SECONDS = 0.12;
  static constexpr int SETTLE_MAX_FRAMES = 4;
  static constexpr double PLAYBACK_IDLE_TIMEOUT_SECONDS = 20.0;

  explicit HistoryPanel(QObject* parent = nullptr);
  ~HistoryPanel() override;

  // The shared playback state outlives any one panel.
  Q_INVOKABLE static void reset_playback_state();
  Q_INVOKABLE static void prepare_restored_reveal(int tail = 2);
  Q_INVOKABLE static void mark_all_revealed();
  Q_INVOKABLE static void suppress_next_chip_sounds();

  Q_INVOKABLE void present_primary();
  // Calls `done(idle)` once the playback is idle, forcing it after the timeout.
  void wait_for_playback_idle(std::function<void(bool)> done, double timeout_seconds = PLAYBACK_IDLE_TIMEOUT_SECONDS);
  void display_event(const Json& event);
  // `with_choice`: the card's own "查看结局"; without it the card only tells.
  void display_ending(const Json& ending, bool with_choice = true);
  Q_INVOKABLE bool request_fast_text_reveal();
  Q_INVOKABLE void set_choices_enabled(bool enabled);
  Q_INVOKABLE void lock_choices_for_resolution();
  Q_INVOKABLE void hide_choice_buttons();
  Q_INVOKABLE void collapse_event_choices();
  // Calls `done(true)` at RESULT_READY, or `done(false)` when cancelled.
  void transition_to_choice_result(const Json& entry, std::function<void(bool)> done);
  void force_complete_choice_result(const Json& entry, std::function<void(bool)> done);
  Q_INVOKABLE void commit_choice_result_to_history();
  Q_INVOKABLE void hide_resolved_event_content();
  Q_INVOKABLE void set_silent_year_label(int years);
  Q_INVOKABLE QPointF get_choice_anchor_global_position(int choice_index);
  void add_chip_to_current_event_slot(const Json& chip);
  Q_INVOKABLE void refresh_font_scale();
  Q_INVOKABLE void set_entry_display_limit(int limit = 0) { _entry_display_limit = std::max(limit, 0); }
  Q_INVOKABLE void finalize_continuity_spacer();

  int event_phase() const { return _event_phase; }
  static bool playback_active();
  HistoryEventSlot* live_card() const;
  HistoryLogModel* log() { return &_log; }
  const HistoryLogModel& log_model() const { return _log; }
  // Rows of the log that stand for a history entry.
  Q_INVOKABLE int list_child_count() const { return _log.keyed_count(); }
  Q_INVOKABLE int rendered_key_count() const { return static_cast<int>(_rendered_keys.size()); }
  bool user_scroll_hold() const { return _user_scroll_hold; }
  double spacer_height() const { return _spacer_height; }
  bool spacer_shown() const { return _spacer_shown; }
  void set_view_height(double height);
  void set_content_end(double end);
  void set_dragging(bool dragging);
  // The player's hand moved the view (a wheel, a drag or a fling of theirs).
  Q_INVOKABLE void hand_moved();
  // The view's centre in the scene, where bubbles start without a button; the
  // layout answers `centre_wanted` at once through set_view_centre.
  QPointF view_centre();
  Q_INVOKABLE void set_view_centre(const QPointF& point) { _view_centre = point; }
  // The foot of the view's scroll range.
  double scroll_foot();

 Q_SIGNALS:
  void choice_selected(int index);
  void event_choices_ready();
  void animation_started();
  void animation_idle();
  void history_entry_revealed(int index);
  void phase_changed();
  void card_changed();
  void spacer_changed();
  void view_changed();
  // Asks the layout to put the view at `y`, a fling of the player's stopped first.
  void scroll_requested(double y);
  // Asks the layout to place its rows and foot now, so heights read next are the settled ones.
  void layout_wanted();
  // Asks the layout for the view's centre; it answers at once through set_view_centre.
  void centre_wanted();

 private:
  struct Shared;
  static Shared& shared();
  enum class Focus { Foot, LastRow, CardBody };

  bool on_screen() const { return _view_in_window && _view_visible; }
  Json displayed_history() const;
  int add_row(const Json& entry, bool animate);
  // Notes where the log ends before new content comes in while the spacer lasts.
  void before_content();
  // Lays the view out now, so heights read next are the settled ones.
  void lay_out();
  void set_playback_active();
  void set_playback_idle(bool emit_signal = true);
  bool log_alive(std::uint64_t token) const;
  bool card_alive(std::uint64_t token) const;
  void set_phase(EventPhase phase);
  void mount_card(const Json& record, bool ending, bool with_choice = true);
  void play_entries(std::vector<std::int64_t> pending, std::size_t at, Json history, std::vector<std::string> keys,
                    std::uint64_t token);
  void play_flavour_line(std::uint64_t token);
  void card_reveal(std::uint64_t token);
  void reveal_preview_chips(std::uint64_t token, std::function<void()> then);
  void reveal_choices(std::uint64_t token, std::function<void()> then);
  void reveal_result(std::uint64_t token, std::function<void(bool)> done);
  // Types `total` characters two at a time through `show` (-1 when whole).
  void type_text(std::function<void(int)> show, int total, std::function<double()> step_seconds,
                 std::function<bool()> alive, std::function<bool()> hurried, std::function<void(bool)> done,
                 std::function<void()> on_step = nullptr, int shown = 0);
  void wait(double seconds, std::function<void()> then);
  void next_frame(std::function<void()> then);
  // Brings the focus into view; a follow that is not forced is silenced by
  // the player's scroll hold while no log playback runs.
  void follow(Focus focus = Focus::Foot, bool forced = false);
  void follow_to_foot() { follow(Focus::Foot, false); }
  void apply_follow(Focus focus);
  // Scrolls to the foot and waits `seconds`; ignores the scroll hold.
  void smooth_scroll(double seconds, std::uint64_t card_token, std::function<void()> then = nullptr);
  void animate_scroll_to(double target);
  void scroll_to(double y);
  // Where following the log stops: its foot, but while the live card types
  // and offers its options never past that card's top.
  double follow_target();
  void adopt_continuity_spacer(double card_room);
  bool consume_continuity_spacer();
  void set_spacer(double height, bool shown);
  void settle_layout(std::function<void()> then, int frame = 0, int calm = 0);
  void on_scroll_range_changed();
  void play_chip_sound();
  double pop_seconds(bool hurried) const { return hurried ? 0.1 : 0.3; }
  double now() const;

  HistoryLogModel _log;
  std::vector<std::string> _rendered_keys;
  QPointer<HistoryEventSlot> _live_card;
  EventPhase _event_phase = IDLE;
  std::uint64_t _event_reveal_token = 0;
  bool _event_reveal_active = false;
  bool _event_text_revealing = false;
  bool _event_hurry = false;
  bool _event_skip = false;
  bool _log_text_revealing = false;
  bool _log_chips_revealing = false;
  bool _log_hurry = false;
  bool _chip_sounds_suppressed = false;
  std::function<void(int)> _event_typing_show;
  double _spacer_height = 0.0;
  bool _spacer_shown = false;
  double _continuity_target = -1.0;
  bool _user_scroll_hold = false;
  double _scroll_target = -1.0;
  std::uint64_t _scroll_token = 0;
  bool _view_visible = false;
  bool _view_in_window = false;
  QPointF _view_centre;
  double _view_y = 0.0;
  double _view_height = 0.0;
  double _content_end = 0.0;
  bool _dragging = false;
  double _rows_end = 0.0;
  double _card_top = 0.0;
  int _entry_display_limit = 0;
  Rng _pause_rng{0x5eed1u};
};

}  // namespace xianlu
