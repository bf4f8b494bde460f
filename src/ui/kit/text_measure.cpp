/*
 * Wraps Qt's font metrics in a callable taking UTF-8 text and a pixel size, and runs the
 * CJKTextWrap rules with it. Each QML call goes through wrapped(), which converts the text both
 * ways and makes a measurer for the family.
 */
#include "text_measure.h"

#include <QFont>
#include <QFontMetricsF>

namespace xianlu {

TextMeasurer font_measurer(const QString& family) {
  if (family.isEmpty()) return {};
  // The family is captured by value, so the measurer can outlive the caller's string.
  return [family](std::string_view text, int size) {
    // QFont accepts only pixel sizes above 0, so others measure as no width.
    if (size <= 0) return 0.0;
    QFont font(family);
    font.setPixelSize(size);
    return QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
}

namespace {

template <typename Op>
QString wrapped(Op op, const QString& text, double max_width, const QString& family, int size) {
  return QString::fromStdString(op(text.toStdString(), max_width, font_measurer(family), size));
}

}  // namespace

QString CJKTextWrapItem::wrap(const QString& text, double max_width, const QString& font_family, int font_size) {
  return wrapped(&CJKTextWrap::wrap, text, max_width, font_family, font_size);
}

QString CJKTextWrapItem::wrap_balanced(const QString& text, double max_width, const QString& font_family,
                                       int font_size) {
  return wrapped(&CJKTextWrap::wrap_balanced, text, max_width, font_family, font_size);
}

QString CJKTextWrapItem::wrap_bbcode(const QString& text, double max_width, const QString& font_family,
                                     int font_size) {
  return wrapped(&CJKTextWrap::wrap_bbcode, text, max_width, font_family, font_size);
}

}  // namespace xianlu
