#pragma once
// A label of BBCode text (colour, font size, underline, the "[lb]" and "[rb]"
// escapes) that can show only its first N visible characters, for typing a
// text out, and reports the height its whole text takes at its width.
// The text is laid out and drawn into a picture on the GUI thread when the
// item polishes; the render thread's paint only copies that picture, since a
// QTextDocument must not be touched (nor its layout made) from that thread.

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class RichTextLabel : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString bbcode_text READ bbcode_text WRITE set_bbcode_text NOTIFY text_changed)
  Q_PROPERTY(int visible_characters READ visible_characters WRITE set_visible_characters NOTIFY
                 visible_characters_changed)
  Q_PROPERTY(int visible_length READ visible_length NOTIFY text_changed)
  Q_PROPERTY(QColor default_color READ default_color WRITE set_default_color NOTIFY look_changed)
  Q_PROPERTY(int font_pixel_size READ font_pixel_size WRITE set_font_pixel_size NOTIFY look_changed)
  Q_PROPERTY(QString font_family READ font_family WRITE set_font_family NOTIFY look_changed)
  Q_PROPERTY(int horizontal_alignment READ horizontal_alignment WRITE set_horizontal_alignment NOTIFY look_changed)
  Q_PROPERTY(double content_height READ content_height NOTIFY content_height_changed)

 public:
  explicit RichTextLabel(QQuickItem* parent = nullptr);

  QString bbcode_text() const { return _bbcode; }
  void set_bbcode_text(const QString& text);
  // -1 shows every character.
  int visible_characters() const { return _visible; }
  void set_visible_characters(int count);
  // The number of visible characters of the whole text.
  int visible_length() const { return _length; }
  QColor default_color() const { return _color; }
  void set_default_color(const QColor& c);
  int font_pixel_size() const { return _font_size; }
  void set_font_pixel_size(int size);
  QString font_family() const { return _family; }
  void set_font_family(const QString& family);
  int horizontal_alignment() const { return static_cast<int>(_align); }
  void set_horizontal_alignment(int align);
  // The height of the whole text laid out at the label's width.
  double content_height() const { return _content_height; }
  // The Qt markup shown for the current characters (for tests and tooling).
  Q_INVOKABLE QString shown_markup() const;

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void text_changed();
  void visible_characters_changed();
  void look_changed();
  void content_height_changed();

 protected:
  void geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void updatePolish() override;

 private:
  void relayout();
  void redraw_later();
  void configure(QTextDocument& doc, const QString& markup) const;

  QString _bbcode;
  int _visible = -1;
  int _length = 0;
  QColor _color = QColor(0xD8, 0xD1, 0xBF);
  int _font_size = 26;
  QString _family;
  Qt::Alignment _align = Qt::AlignLeft;
  double _content_height = 0.0;
  QTextDocument _shown;
  // What paint() hands on: the shown text at the item's size and pixel ratio.
  QImage _picture;
};

}  // namespace xianlu
