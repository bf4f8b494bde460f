#pragma once
// ChoiceButton: the view-model of the tappable option of an event card
// (scenes/ui/ChoiceButton.qml, which holds it as `model`). One line of option
// text that shrinks to fit, an optional hint line, a danger border of two
// strengths, a look per state, touch slop around it, Enter or Space while
// focused; `pressed` announces an accepted press. Not an item: the layout
// hands over its size and the pointer and keys, and shows what it says.

#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace xianlu {

class ChoiceButton : public QObject {
  Q_OBJECT
  // Its layout, scenes/ui/ChoiceButton.qml, is the QML type ChoiceButton.
  QML_NAMED_ELEMENT(ChoiceButtonBase)
  Q_PROPERTY(QString choice_text READ choice_text WRITE set_choice_text NOTIFY text_changed)
  Q_PROPERTY(QString hint_text READ hint_text WRITE set_hint_text NOTIFY text_changed)
  Q_PROPERTY(bool disabled READ disabled WRITE set_disabled NOTIFY look_changed)
  Q_PROPERTY(int danger_level READ danger_level WRITE set_danger_level NOTIFY danger_changed)
  Q_PROPERTY(int danger_outline_width READ danger_outline_width NOTIFY danger_changed)
  Q_PROPERTY(QString style_name READ style_name NOTIFY look_changed)
  Q_PROPERTY(double look_opacity READ look_opacity NOTIFY look_changed)
  Q_PROPERTY(bool pointing_hand READ pointing_hand NOTIFY look_changed)
  Q_PROPERTY(bool hovered READ hovered NOTIFY look_changed)
  Q_PROPERTY(bool held READ held NOTIFY look_changed)
  Q_PROPERTY(int text_font_size READ text_font_size NOTIFY font_changed)
  Q_PROPERTY(int hint_font_size READ hint_font_size NOTIFY font_changed)
  Q_PROPERTY(double content_margin READ content_margin WRITE set_content_margin NOTIFY font_changed)
  Q_PROPERTY(int border_redraws READ border_redraws NOTIFY danger_changed)
  // The button's size as laid out: the text fits its width, taps its slop.
  Q_PROPERTY(double width READ width WRITE set_width NOTIFY size_changed)
  Q_PROPERTY(double height READ height WRITE set_height NOTIFY size_changed)
  // What the card says of it: shown, its opacity (the look's until a fade
  // sets another; a new look sets it again), whether it takes presses and a
  // tab's focus.
  Q_PROPERTY(bool shown READ shown WRITE set_shown NOTIFY shown_changed)
  Q_PROPERTY(double opacity READ opacity WRITE set_opacity NOTIFY opacity_changed)
  Q_PROPERTY(bool accepting READ accepting WRITE set_accepting NOTIFY input_changed)
  Q_PROPERTY(bool focusable READ focusable WRITE set_focusable NOTIFY focusable_changed)

 public:
  static constexpr double CORNER_RADIUS = 24.0;

  explicit ChoiceButton(QObject* parent = nullptr);

  QString choice_text() const { return _text; }
  void set_choice_text(const QString& text);
  QString hint_text() const { return _hint; }
  void set_hint_text(const QString& text);
  bool disabled() const { return _disabled; }
  void set_disabled(bool disabled);
  int danger_level() const { return _danger; }
  void set_danger_level(int level);
  int danger_outline_width() const;
  QString style_name() const;
  double look_opacity() const;
  bool pointing_hand() const;
  bool hovered() const { return _hovered; }
  bool held() const { return _pressed; }
  int text_font_size() const { return _text_size; }
  int hint_font_size() const;
  double content_margin() const { return _margin; }
  void set_content_margin(double margin);
  // How often the danger border was redrawn (a redraw follows every change).
  int border_redraws() const { return _redraws; }
  double width() const { return _width; }
  void set_width(double width);
  double height() const { return _height; }
  void set_height(double height);
  bool shown() const { return _shown; }
  void set_shown(bool shown);
  double opacity() const { return _opacity; }
  void set_opacity(double opacity);
  bool accepting() const { return _accepting; }
  void set_accepting(bool accepting);
  bool focusable() const { return _focusable; }
  void set_focusable(bool focusable);

  // Sets the text, the hint and the disabled state, in that order.
  Q_INVOKABLE void setup(const QString& text_value, const QString& hint_value = {}, bool is_disabled = false);
  // Re-applies the font sizes after a change of the font size mode.
  Q_INVOKABLE void refresh_font_scale();

  // Whether a point of the button's own coordinates hits it (the layout's containment mask).
  Q_INVOKABLE bool contains(const QPointF& point) const;
  // The layout's pointer and keys. A press is taken unless disabled; the
  // release presses the button when it is still on it; the hover also ends a hold.
  Q_INVOKABLE bool press();
  Q_INVOKABLE void release(const QPointF& point);
  Q_INVOKABLE void cancel_press();
  Q_INVOKABLE void set_hover(bool hovered);
  // True when the key pressed the button.
  Q_INVOKABLE bool key_press(int key);

  // The button's centre in scene points, asked of the layout; none without one.
  std::optional<QPointF> scene_centre();
  // The layout's answer to `centre_wanted`.
  Q_INVOKABLE void set_scene_centre(const QPointF& point) { _centre = point; }

 Q_SIGNALS:
  void pressed();
  void text_changed();
  void look_changed();
  void danger_changed();
  void font_changed();
  void size_changed();
  void shown_changed();
  void opacity_changed();
  void input_changed();
  // Before `focusable` turns false: the layout lets go of the focus first.
  void focus_dropped();
  void focusable_changed();
  // The layout answers at once through set_scene_centre.
  void centre_wanted();

 private:
  void refresh_look();
  void redraw_border();
  void fit_font();

  QString _text;
  QString _hint;
  bool _disabled = false;
  int _danger = 0;
  bool _hovered = false;
  bool _pressed = false;
  int _base_size = 26;
  int _text_size = 26;
  double _margin = 22.0;
  int _redraws = 0;
  double _width = 0.0;
  double _height = 0.0;
  bool _shown = true;
  double _opacity = 1.0;
  bool _accepting = true;
  bool _focusable = true;
  std::optional<QPointF> _centre;
};

}  // namespace xianlu
