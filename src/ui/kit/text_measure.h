#pragma once
// Width measurers over Qt's font metrics, for the Qt-free text rules, and the
// line wrapper as QML sees it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui_rules/kit/cjk_text_wrap.h"

namespace xianlu {

// The advance width of a string in a font family at a pixel size; an empty
// measurer when the family is empty (no font).
TextMeasurer font_measurer(const QString& family);

class CJKTextWrapItem : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CJKTextWrap)
  QML_SINGLETON

 public:
  explicit CJKTextWrapItem(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE static QString wrap(const QString& text, double max_width, const QString& font_family, int font_size);
  Q_INVOKABLE static QString wrap_balanced(const QString& text, double max_width, const QString& font_family,
                                           int font_size);
  Q_INVOKABLE static QString wrap_bbcode(const QString& text, double max_width, const QString& font_family,
                                         int font_size);
};

}  // namespace xianlu
