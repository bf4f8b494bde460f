/*
 * Turns BBCode into Qt markup and lays it out twice: once whole, to measure the height, and once
 * cut to the visible characters, to be drawn. Setters that change something run the layout and
 * request a polish; the polish renders the cut document into an image, and painting copies that
 * image. Width changes lay the text out again, while height, window or pixel ratio changes only
 * redraw.
 */
#include "rich_text_label.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QQuickWindow>
#include <QTextOption>

#include "ui_rules/kit/bbcode_text.h"

namespace xianlu {

RichTextLabel::RichTextLabel(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  relayout();
}

void RichTextLabel::set_bbcode_text(const QString& text) {
  if (text == _bbcode) return;
  _bbcode = text;
  _length = static_cast<int>(BBCodeText::visible_length(text.toStdString()));
  relayout();
  Q_EMIT text_changed();
}

void RichTextLabel::set_visible_characters(int count) {
  // Every negative count becomes -1 before the comparison, so passing -5 while all is shown
  // changes nothing.
  if (count < -1) count = -1;
  if (count == _visible) return;
  _visible = count;
  relayout();
  Q_EMIT visible_characters_changed();
}

void RichTextLabel::set_default_color(const QColor& c) {
  if (c == _color) return;
  _color = c;
  relayout();
  Q_EMIT look_changed();
}

void RichTextLabel::set_font_pixel_size(int size) {
  // QFont accepts only pixel sizes above 0, so others are ignored and the old size stays.
  if (size == _font_size || size <= 0) return;
  _font_size = size;
  relayout();
  Q_EMIT look_changed();
}

void RichTextLabel::set_font_family(const QString& family) {
  if (family == _family) return;
  _family = family;
  relayout();
  Q_EMIT look_changed();
}

void RichTextLabel::set_horizontal_alignment(int align) {
  const auto a = static_cast<Qt::Alignment>(align);
  if (a == _align) return;
  _align = a;
  relayout();
  Q_EMIT look_changed();
}

QString RichTextLabel::shown_markup() const {
  return QString::fromStdString(BBCodeText::to_qt_markup(_bbcode.toStdString(), _visible));
}

void RichTextLabel::configure(QTextDocument& doc, const QString& markup) const {
  QFont font = _family.isEmpty() ? QFont() : QFont(_family);
  font.setPixelSize(_font_size);
  doc.setDefaultFont(font);
  doc.setDocumentMargin(0);
  QTextOption option;
  option.setAlignment(_align);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc.setDefaultTextOption(option);
  // The style sheet must be set before setHtml(), since it affects only HTML set afterwards.
  doc.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(_color.name(QColor::HexArgb)));
  doc.setHtml(QStringLiteral("<body>") + markup + QStringLiteral("</body>"));
  // Without a width yet, -1 turns off the wrapping limit, so lines break only where the markup
  // breaks them.
  doc.setTextWidth(width() > 0 ? width() : -1);
}

void RichTextLabel::relayout() {
  // The whole text fixes the height, so typing it out never moves the row.
  QTextDocument whole;
  configure(whole, QString::fromStdString(BBCodeText::to_qt_markup(_bbcode.toStdString(), -1)));
  // An empty document still measures one line high, so empty text is given 0 explicitly.
  const double height = _bbcode.isEmpty() ? 0.0 : whole.size().height();
  configure(_shown, shown_markup());
  // The 1.0 is added because qFuzzyCompare() is unreliable when a value is 0, as the height of an
  // empty label is.
  if (!qFuzzyCompare(height + 1.0, _content_height + 1.0)) {
    _content_height = height;
    setImplicitHeight(height);
    Q_EMIT content_height_changed();
  }
  // Until the item has a width, it offers the whole text's ideal width, not that of the part typed
  // so far.
  if (width() <= 0) setImplicitWidth(whole.idealWidth());
  redraw_later();
}

void RichTextLabel::redraw_later() {
  // Many setters may run before the next frame; the picture is drawn once, at polish.
  polish();
}

void RichTextLabel::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
  QQuickPaintedItem::geometryChange(new_geometry, old_geometry);
  if (!qFuzzyCompare(new_geometry.width(), old_geometry.width()))
    relayout();
  else if (new_geometry.size() != old_geometry.size())
    redraw_later();
}

void RichTextLabel::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) redraw_later();
}

void RichTextLabel::updatePolish() {
  const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  // The image is sized in device pixels: 200 by 40 at ratio 1.5 becomes 300 by 60. Setting the
  // same ratio on the image lets the painter keep working in item units, so text stays sharp
  // without being laid out again.
  const QSize pixels = (size() * ratio).toSize();
  if (pixels.isEmpty()) {
    _picture = QImage();
  } else {
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, antialiasing());
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text without a colour of its own is drawn in the palette's text colour, so the default
    // colour is passed here too.
    context.palette.setColor(QPalette::Text, _color);
    _shown.documentLayout()->draw(&painter, context);
    // The painter has to finish before the image it draws on is moved away.
    painter.end();
    _picture = std::move(picture);
  }
  update();
}

void RichTextLabel::paint(QPainter* painter) {
  // Runs on the render thread while the GUI thread waits: only the picture is read.
  if (_picture.isNull()) return;
  painter->drawImage(QRectF(QPointF(0, 0), _picture.deviceIndependentSize()), _picture);
}

}  // namespace xianlu
