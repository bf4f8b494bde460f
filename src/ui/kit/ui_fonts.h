#pragma once
// The game's faces as QML reads them. The fixed font paths of the content
// resolve to the installed Noto Serif CJK SC when the content holds no such
// file; the display face is its bold weight.

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace xianlu {

class UiFonts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString body_family READ body_family CONSTANT)
  Q_PROPERTY(QString display_family READ display_family CONSTANT)

 public:
  static inline const QString INSTALLED_SERIF = QStringLiteral("Noto Serif CJK SC");

  explicit UiFonts(QObject* parent = nullptr) : QObject(parent) {}

  // The family a content font path stands for: the file's own when it is in
  // the content root and loads, else the installed serif; empty when neither.
  static QString family_for(const QString& content_path);
  // The body face (regular) and the display face (bold).
  static QFont body_font(int pixel_size);
  static QFont display_font(int pixel_size);

  QString body_family() const;
  QString display_family() const;
};

}  // namespace xianlu
