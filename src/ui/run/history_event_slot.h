#pragma once
// The live card at the foot of the life log: the year line, the story (or
// the ending) typed in place, its preview chips, its option buttons and the
// result row that takes the options' place once a choice is settled.

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "core/json.h"

namespace xianlu {

class ChoiceButton;
class HistorySlot;
class TagPill;

class HistoryEventSlot : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool height_locked READ height_locked NOTIFY height_locked_changed)
  Q_PROPERTY(bool silent READ is_silent_event NOTIFY setup_done)

 public:
  static constexpr double BODY_MIN_HEIGHT = 34.0;
  static constexpr double REWRAP_MIN_WIDTH = 120.0;
  static constexpr int HEIGHT_LOCK_MAX_FRAMES = 120;

  explicit HistoryEventSlot(QQuickItem* parent = nullptr);

  Q_INVOKABLE void setup_event(const QVariant& event, int display_age = -1);
  Q_INVOKABLE void setup_ending(const QVariant& ending, int display_age = -1);
  void setup_event_record(const Json& event, int display_age = -1);
  void setup_ending_record(const Json& ending, int display_age = -1, bool with_choice = true);

  Q_INVOKABLE QString get_display_text();
  Q_INVOKABLE int get_reveal_char_count() const;
  Q_INVOKABLE QQuickItem* get_text_label() const;
  Q_INVOKABLE int get_choice_count() const { return static_cast<int>(_buttons.size()); }
  Q_INVOKABLE bool is_silent_event() const { return _silent; }
  Q_INVOKABLE QVariantList get_preview_chips() const;
  QList<ChoiceButton*> get_choice_buttons() const;
  Q_INVOKABLE QQuickItem* show_choices_divider() const { return get_divider(); }
  Q_INVOKABLE QQuickItem* get_divider() const;
  Q_INVOKABLE QQuickItem* reveal_choice(int index) const;
  Q_INVOKABLE QQuickItem* get_choice_collapse_spacer() const;
  Q_INVOKABLE bool is_committed_history_slot() const { return !_committed_key.isEmpty(); }
  Q_INVOKABLE QPointF get_choice_anchor_global_position(int choice_index) const;
  QString committed_history_key() const { return _committed_key; }

  Q_INVOKABLE xianlu::TagPill* add_preview_chip(const QVariantMap& chip);
  TagPill* add_preview_chip_record(const Json& chip);
  QList<TagPill*> prestage_preview_chips();
  bool height_locked() const { return _height_locked; }
  // Calls `then` once the height is locked, or after 120 frames, or when the card has left the screen.
  void wait_for_height_lock(std::function<void()> then);
  Q_INVOKABLE void finish_choice_visuals();
  Q_INVOKABLE void set_choices_enabled(bool enabled);
  Q_INVOKABLE void lock_choices_for_resolution();
  Q_INVOKABLE void hide_choice_buttons();
  Q_INVOKABLE QQuickItem* begin_choice_collapse();
  HistorySlot* prepare_result_feedback(const QVariant& entry);
  Q_INVOKABLE void mark_committed_history(const QString& history_key) { _committed_key = history_key; }
  Q_INVOKABLE void flash_body();
  Q_INVOKABLE void refresh_font_scale();
  // Relabels the first button (a silent card's years).
  void set_first_choice_text(const QString& text);
  // The years a silent card passes: its header then spans them ("第 86→90 年").
  void set_year_span(int years);
  // The card is on screen in a window.
  bool on_screen() const { return window() && isVisible(); }

 Q_SIGNALS:
  void choice_selected(int index);
  void setup_done();
  void height_locked_changed();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

 private:
  QQuickItem* named(const char* name) const;
  void build_year_label();
  void build_year_and_body();
  void build_buttons(const Json& options, const Json& event);
  void clear_area(QQuickItem* area);
  void measure_height();
  // Wraps the story again for the body's width once it is typed (a resized window).
  void rewrap_body();
  void after_frames(int frames, std::function<void()> then);
  void play_tint(QQuickItem* item, double r, double g, double b, double seconds);

  Json _story_json = Json::object();
  QString _story_text;
  QString _whisper_note;
  QString _display_text;
  // The story before its lines were broken for the body's width.
  QString _unwrapped_text;
  bool _rewrap_queued = false;
  int _reveal_total = -1;
  QList<QPointer<ChoiceButton>> _buttons;
  QString _committed_key;
  bool _silent = false;
  Json _preview_chips = Json::array();
  int _display_age = -1;
  int _span_years = 0;
  bool _height_locked = false;
  bool _measure_pending = false;
  QList<QPointer<TagPill>> _prestaged;
  bool _pulse_running = false;
};

}  // namespace xianlu
