#pragma once
// TagPill: the one-line, rarity-tinted label of tags, possessions, result
// chips and counts. Its width follows its text within limits; a tap opens its
// tooltip (a phone has no hover), or runs its tap action instead. The layout
// declares the tooltip and lays it, while open, on `tooltip_layer`: the
// window's viewport, so it stands above every screen and scales with it.

#include <QColor>
#include <QJSValue>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>

#include "ui_rules/kit/tag_pill_style.h"

namespace xianlu {

class TagPill : public QQuickItem {
  Q_OBJECT
  // Its layout, scenes/ui/TagPill.qml, is the QML type TagPill.
  QML_NAMED_ELEMENT(TagPillBase)
  // A layout declares a pill by its text and `TagPillOptions`; `setup` sets both.
  Q_PROPERTY(QString text READ text WRITE set_text NOTIFY look_changed)
  Q_PROPERTY(QVariantMap options READ options WRITE set_options NOTIFY options_changed)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY look_changed)
  Q_PROPERTY(QColor pill_color READ pill_color NOTIFY look_changed)
  Q_PROPERTY(QColor text_color READ text_color NOTIFY look_changed)
  Q_PROPERTY(QColor background_color READ background_color NOTIFY look_changed)
  Q_PROPERTY(QColor border_color READ border_color NOTIFY look_changed)
  Q_PROPERTY(int border_width READ border_width NOTIFY look_changed)
  Q_PROPERTY(int font_size READ font_size NOTIFY look_changed)
  Q_PROPERTY(int min_width READ min_width NOTIFY look_changed)
  Q_PROPERTY(int min_height READ min_height NOTIFY look_changed)
  Q_PROPERTY(QString theme_variation READ theme_variation NOTIFY theme_variation_changed)
  Q_PROPERTY(QString font_family READ font_family CONSTANT)
  Q_PROPERTY(bool tooltip_open READ tooltip_open NOTIFY tooltip_open_changed)
  // Where the open tooltip stands: the layer, the tap on it and the width its text wraps at.
  Q_PROPERTY(QQuickItem* tooltip_layer READ tooltip_layer NOTIFY tooltip_open_changed)
  Q_PROPERTY(QPointF tooltip_point READ tooltip_point NOTIFY tooltip_open_changed)
  Q_PROPERTY(int tooltip_text_width READ tooltip_text_width NOTIFY tooltip_open_changed)
  // The theme's variation record named by theme_variation; the layout binds it.
  Q_PROPERTY(QVariantMap variation_style READ variation_style WRITE set_variation_style NOTIFY variation_style_changed)
  Q_PROPERTY(qreal corner_radius READ corner_radius NOTIFY look_changed)
  Q_PROPERTY(int margin_left READ margin_left NOTIFY look_changed)
  Q_PROPERTY(int margin_right READ margin_right NOTIFY look_changed)
  Q_PROPERTY(int margin_top READ margin_top NOTIFY look_changed)
  Q_PROPERTY(int margin_bottom READ margin_bottom NOTIFY look_changed)
  Q_PROPERTY(bool text_shadow READ text_shadow NOTIFY look_changed)

 public:
  static inline const QColor SHADOW_COLOR = QColor(0, 0, 0, 191);

  explicit TagPill(QQuickItem* parent = nullptr);
  ~TagPill() override;

  // Shows the text with its `TagPillOptions`; calling it again re-applies all.
  Q_INVOKABLE void setup(const QString& text_value, const QVariantMap& options = {});
  // The action run on a tap instead of the tooltip (C++ callers).
  void set_on_tap(std::function<void()> action) { _on_tap_native = std::move(action); }
  // The width of the text on one line in the tag font; 0 when it cannot load.
  Q_INVOKABLE static double measure_text_width(const QString& text_value, int font_size);
  // The tag font's family (the installed serif when the content lacks it).
  static QString tag_font_family();

  QString text() const { return _text; }
  void set_text(const QString& text_value);
  QVariantMap options() const { return _options_map; }
  void set_options(const QVariantMap& options);
  QString tooltip() const { return QString::fromStdString(_look.tooltip); }
  QColor pill_color() const;
  QColor text_color() const;
  QColor background_color() const;
  QColor border_color() const;
  int border_width() const { return _look.border_width; }
  int font_size() const { return _look.font_size; }
  int min_width() const { return _look.min_width; }
  int min_height() const { return _look.min_height; }
  QString theme_variation() const { return QString::fromStdString(_look.theme_variation); }
  QString font_family() const { return tag_font_family(); }
  bool tooltip_open() const { return _tooltip_open; }
  QQuickItem* tooltip_layer() const { return _tooltip_layer; }
  QPointF tooltip_point() const { return _tooltip_point; }
  int tooltip_text_width() const { return _tooltip_text_width; }
  QVariantMap variation_style() const { return _variation_style; }
  void set_variation_style(const QVariantMap& style);
  qreal corner_radius() const { return _look.corner_radius; }
  int margin_left() const { return _look.margin_left; }
  int margin_right() const { return _look.margin_right; }
  int margin_top() const { return _look.margin_top; }
  int margin_bottom() const { return _look.margin_bottom; }
  bool text_shadow() const { return _look.text_shadow; }

  // Opens the tooltip at a point of the window (closing any other pill's), or closes it when open.
  Q_INVOKABLE void toggle_tooltip(const QPointF& window_point);
  Q_INVOKABLE void close_tooltip();
  // Where a tooltip of `size` stands along one axis of a layer `room` long, for a tap at `tap`.
  Q_INVOKABLE static int tooltip_axis(double tap, double size, double room);

 Q_SIGNALS:
  void look_changed();
  void options_changed();
  void theme_variation_changed();
  void variation_style_changed();
  void tooltip_open_changed();
  void tapped();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void componentComplete() override;

 private:
  void apply();
  // Keeps the options and the tap action; true when the options changed.
  bool store_options(const QVariantMap& options);
  void open_tooltip(const QPointF& window_point);
  static QColor to_qcolor(const Rgba& c);

  QString _text;
  QVariantMap _options_map;
  Json _options = Json::object();
  QVariantMap _variation_style;
  TagPillStyle::Look _look;
  QJSValue _on_tap_js;
  std::function<void()> _on_tap_native;
  bool _armed = false;
  QPointF _press_point;
  bool _tooltip_open = false;
  QPointer<QQuickItem> _tooltip_layer;
  QPointF _tooltip_point;
  int _tooltip_text_width = 0;
  std::uint64_t _dismiss_token = 0;
};

}  // namespace xianlu
