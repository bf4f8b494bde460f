#pragma once
// ChoiceButton: the tappable option of an event card. One line of option
// text that shrinks to fit, an optional hint line, a danger border of two
// strengths, a look per state, touch slop around it, Enter or Space while
// focused; `pressed` announces an accepted press.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class ChoiceButton : public QQuickItem {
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
  Q_PROPERTY(bool hovered READ hovered NOTIFY look_changed)
  Q_PROPERTY(bool held READ held NOTIFY look_changed)
  Q_PROPERTY(int text_font_size READ text_font_size NOTIFY font_changed)
  Q_PROPERTY(int hint_font_size READ hint_font_size NOTIFY font_changed)
  Q_PROPERTY(double content_margin READ content_margin WRITE set_content_margin NOTIFY font_changed)
  Q_PROPERTY(int border_redraws READ border_redraws NOTIFY danger_changed)

 public:
  static constexpr double CORNER_RADIUS = 24.0;

  explicit ChoiceButton(QQuickItem* parent = nullptr);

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
  bool hovered() const { return _hovered; }
  bool held() const { return _pressed; }
  int text_font_size() const { return _text_size; }
  int hint_font_size() const;
  double content_margin() const { return _margin; }
  void set_content_margin(double margin);
  // How often the danger border was redrawn (a redraw follows every change).
  int border_redraws() const { return _redraws; }

  // Sets the text, the hint and the disabled state, in that order.
  Q_INVOKABLE void setup(const QString& text_value, const QString& hint_value = {}, bool is_disabled = false);
  // Re-applies the font sizes after a change of the font size mode.
  Q_INVOKABLE void refresh_font_scale();

  bool contains(const QPointF& point) const override;

 Q_SIGNALS:
  void pressed();
  void text_changed();
  void look_changed();
  void danger_changed();
  void font_changed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;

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
};

}  // namespace xianlu
