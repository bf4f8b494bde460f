#pragma once
// How a screen written in QML opens the ending screen for a life: it stages
// the archive entry and its own path to come back to, then switches.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class EndingStaging : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit EndingStaging(QObject* parent = nullptr) : QObject(parent) {}

  // Stages the entry (and the return screen when not empty) and opens the ending screen.
  Q_INVOKABLE static bool open_entry(const QVariantMap& entry, const QString& return_scene = {});
};

}  // namespace xianlu
