#pragma once
// The live card at the foot of the life log: the year line, the story (or
// the ending) typed in place, its preview chips, its option buttons and the
// result row that takes the options' place once a choice is settled. The
// layout binds every face of it; a committed card shows its record the same
// way as a row of the log. A view-model: the layout owns the card's items,
// binds back the width and the heights it lays out, and lays them out at once
// when asked (`layout_wanted`).

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlListProperty>
#include <QVariant>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "core/json.h"

namespace xianlu {

class ChoiceButton;
class HistoryPanel;

Q_MOC_INCLUDE("history_panel.h")
Q_MOC_INCLUDE("choice_button.h")

class HistoryEventSlot : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(HistoryEventSlotModel)
  Q_PROPERTY(bool height_locked READ height_locked NOTIFY height_locked_changed)
  Q_PROPERTY(bool silent READ is_silent_event NOTIFY setup_done)
  // The panel whose live card this is; none for a committed card.
  Q_PROPERTY(xianlu::HistoryPanel* panel READ panel CONSTANT)
  // The card's width and whether its item is in a window and visible, as laid out.
  Q_PROPERTY(double width READ width WRITE set_width NOTIFY width_changed)
  Q_PROPERTY(bool on_screen READ on_screen WRITE set_on_screen NOTIFY on_screen_changed)
  Q_PROPERTY(double opacity MEMBER _opacity NOTIFY opacity_changed)
  // The card's height as laid out, for the log's foot.
  Q_PROPERTY(double height MEMBER _height NOTIFY height_changed)
  // A card of the log's model, shown whole as it was committed.
  Q_PROPERTY(QVariantMap committed READ committed WRITE set_committed NOTIFY face_changed)
  Q_PROPERTY(bool shown MEMBER _shown NOTIFY face_changed)
  Q_PROPERTY(QString year_text MEMBER _year_text NOTIFY face_changed)
  Q_PROPERTY(QString body_text MEMBER _display_text NOTIFY face_changed)
  Q_PROPERTY(int body_size MEMBER _body_size NOTIFY face_changed)
  Q_PROPERTY(int year_size MEMBER _year_size NOTIFY face_changed)
  Q_PROPERTY(int body_revealed MEMBER _body_revealed NOTIFY reveal_changed)
  Q_PROPERTY(QVariantList chips MEMBER _chip_pills NOTIFY face_changed)
  Q_PROPERTY(int chips_state MEMBER _chips_state NOTIFY reveal_changed)
  Q_PROPERTY(QVariantList chip_pops MEMBER _chip_pops NOTIFY reveal_changed)
  Q_PROPERTY(bool divider_shown MEMBER _divider_shown NOTIFY face_changed)
  Q_PROPERTY(double divider_opacity MEMBER _divider_opacity NOTIFY divider_opacity_changed)
  // One {text, hint, danger} per option button, and the buttons' view-models.
  Q_PROPERTY(QVariantList options MEMBER _options NOTIFY options_changed)
  Q_PROPERTY(QQmlListProperty<xianlu::ChoiceButton> buttons READ buttons NOTIFY options_changed)
  Q_PROPERTY(bool choices_shown MEMBER _choices_shown NOTIFY face_changed)
  Q_PROPERTY(bool top_spacer_shown MEMBER _top_spacer_shown NOTIFY face_changed)
  Q_PROPERTY(double collapse_height MEMBER _collapse_height NOTIFY collapse_height_changed)
  Q_PROPERTY(bool collapse_shown MEMBER _collapse_shown NOTIFY face_changed)
  Q_PROPERTY(bool result_shown MEMBER _result_shown NOTIFY face_changed)
  Q_PROPERTY(double result_opacity MEMBER _result_opacity NOTIFY result_opacity_changed)
  Q_PROPERTY(QString result_text MEMBER _result_text NOTIFY face_changed)
  Q_PROPERTY(QColor result_tone MEMBER _result_tone NOTIFY face_changed)
  Q_PROPERTY(QVariantList result_chips MEMBER _result_chips NOTIFY face_changed)
  Q_PROPERTY(int result_revealed MEMBER _result_revealed NOTIFY reveal_changed)
  Q_PROPERTY(int result_state MEMBER _result_state NOTIFY reveal_changed)
  Q_PROPERTY(QVariantList result_pops MEMBER _result_pops NOTIFY reveal_changed)
  // A brightening wash of strength `glow` in the colour factors, over the card and over its story.
  Q_PROPERTY(double glow MEMBER _glow NOTIFY glow_changed)
  Q_PROPERTY(QVector3D glow_factor MEMBER _glow_factor NOTIFY glow_changed)
  Q_PROPERTY(double body_glow MEMBER _body_glow NOTIFY glow_changed)
  Q_PROPERTY(QVector3D body_glow_factor MEMBER _body_glow_factor NOTIFY glow_changed)
  // Where the story ends below the card's top, as laid out.
  Q_PROPERTY(double body_bottom MEMBER _body_bottom NOTIFY body_bottom_changed)
  // The option buttons' column and the result row, as laid out.
  Q_PROPERTY(double choices_height MEMBER _choices_height NOTIFY choices_height_changed)
  Q_PROPERTY(double result_height MEMBER _result_height NOTIFY result_height_changed)

 public:
  static constexpr double BODY_MIN_HEIGHT = 34.0;
  static constexpr double REWRAP_MIN_WIDTH = 120.0;
  static constexpr double BODY_SIDE_MARGINS = 44.0;
  static constexpr int HEIGHT_LOCK_MAX_FRAMES = 120;

  explicit HistoryEventSlot(QObject* parent = nullptr);
  // A live card of `panel`, which owns it.
  explicit HistoryEventSlot(HistoryPanel* panel);

  Q_INVOKABLE void setup_event(const QVariant& event, int display_age = -1);
  Q_INVOKABLE void setup_ending(const QVariant& ending, int display_age = -1);
  void setup_event_record(const Json& event, int display_age = -1);
  void setup_ending_record(const Json& ending, int display_age = -1, bool with_choice = true);

  HistoryPanel* panel() const { return _panel; }
  double width() const { return _width; }
  void set_width(double width);
  void set_on_screen(bool on_screen);
  void set_opacity(double opacity);
  bool shown() const { return _shown; }
  // Has the layout place the card's items now, when the panel reads the log's heights.
  void lay_out() { Q_EMIT layout_wanted(); }
  QVariantMap committed() const { return _committed; }
  void set_committed(const QVariantMap& record);
  // The faces a committed card keeps, for the log's model.
  QVariantMap face_record() const;

  Q_INVOKABLE QString get_display_text() const { return _display_text; }
  Q_INVOKABLE int get_reveal_char_count() const;
  Q_INVOKABLE int get_choice_count() const { return static_cast<int>(_options.size()); }
  Q_INVOKABLE bool is_silent_event() const { return _silent; }
  QList<ChoiceButton*> get_choice_buttons() const { return _buttons; }
  QQmlListProperty<ChoiceButton> buttons() { return QQmlListProperty<ChoiceButton>(this, &_buttons); }
  ChoiceButton* reveal_choice(int index) const;
  Q_INVOKABLE bool is_committed_history_slot() const { return !_committed_key.isEmpty(); }
  Q_INVOKABLE QPointF get_choice_anchor_global_position(int choice_index);
  void mark_committed_history(const QString& history_key) { _committed_key = history_key; }

  void add_preview_chip_record(const Json& chip);
  int preview_pill_count() const { return static_cast<int>(_chip_pills.size()); }
  void set_body_revealed(int count);
  void pop_preview_chip(double at, double seconds);
  void set_chips_state(int state);
  void set_result_revealed(int count);
  void pop_result_chip(double at, double seconds);
  void set_result_state(int state);
  void set_divider_opacity(double opacity);
  void set_result_opacity(double opacity);
  void set_collapse_height(double height);
  double collapse_height() const { return _collapse_height; }
  double divider_opacity() const { return _divider_opacity; }
  double result_height() const { return _result_height; }
  double body_bottom() const { return _body_bottom; }
  // The result's text length in visible characters and its pill count.
  int result_char_count() const;
  int result_pill_count() const { return static_cast<int>(_result_chips.size()); }

  bool height_locked() const { return _height_locked; }
  // Calls `then` once the height is locked, or after 120 frames, or when the card has left the screen.
  void wait_for_height_lock(std::function<void()> then);
  void finish_choice_visuals();
  void set_choices_enabled(bool enabled);
  void lock_choices_for_resolution();
  void hide_choice_buttons();
  void begin_choice_collapse();
  void prepare_result_feedback(const Json& entry);
  void flash_body();
  void refresh_font_scale();
  // Relabels the first button (a silent card's years).
  void set_first_choice_text(const QString& text);
  // The years a silent card passes: its header then spans them ("第 86→90 年").
  void set_year_span(int years);
  // The card is on screen in a window.
  bool on_screen() const { return _on_screen; }

 Q_SIGNALS:
  void choice_selected(int index);
  void setup_done();
  void height_locked_changed();
  void width_changed();
  void on_screen_changed();
  void opacity_changed();
  void height_changed();
  void layout_wanted();
  void face_changed();
  void reveal_changed();
  void options_changed();
  void divider_opacity_changed();
  void result_opacity_changed();
  void collapse_height_changed();
  void glow_changed();
  void body_bottom_changed();
  void result_height_changed();
  void choices_height_changed();

 private:
  // A new width: the story wraps again for it (once typed, for a live card).
  void width_changed_from(double old_width);
  void build_year_label();
  void build_year_and_body();
  void build_buttons(const Json& options, const Json& event);
  void begin_setup();
  // Wraps the story for the body's width (after a resize, once it is typed).
  bool wrap_body();
  void after_frames(int frames, std::function<void()> then);
  void play_tint(const char* glow, const char* factor, QVector3D colour, double seconds);

  QPointer<HistoryPanel> _panel;
  double _width = 0.0;
  bool _on_screen = false;
  double _opacity = 1.0;
  double _height = 0.0;
  QVariantMap _committed;
  QString _story_text;
  QString _whisper_note;
  QString _display_text;
  // The story before its lines were broken for the body's width.
  QString _unwrapped_text;
  bool _rewrap_queued = false;
  QString _committed_key;
  bool _silent = false;
  int _display_age = -1;
  int _span_years = 0;
  bool _height_locked = false;
  bool _measure_pending = false;
  QList<ChoiceButton*> _buttons;

  bool _shown = false;
  QString _year_text;
  int _body_size = 26;
  int _body_revealed = -1;
  QVariantList _chip_pills;
  int _chips_state = 0;
  QVariantList _chip_pops;
  bool _divider_shown = false;
  double _divider_opacity = 0.0;
  QVariantList _options;
  bool _choices_shown = true;
  bool _top_spacer_shown = true;
  double _collapse_height = 0.0;
  bool _collapse_shown = false;
  bool _result_shown = false;
  double _result_opacity = 1.0;
  QString _result_text;
  QColor _result_tone;
  QVariantList _result_chips;
  int _result_revealed = -1;
  int _result_state = 0;
  QVariantList _result_pops;
  double _glow = 0.0;
  QVector3D _glow_factor{1, 1, 1};
  double _body_glow = 0.0;
  QVector3D _body_glow_factor{1, 1, 1};
  double _body_bottom = 0.0;
  double _result_height = 0.0;
  double _choices_height = 0.0;
  int _year_size = 21;
};

}  // namespace xianlu
