#pragma once
// The choice hint formatter as QML sees it: an option's button text, hint
// line and danger level for a character on a card.

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class ChoiceHintFormatterItem : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ChoiceHintFormatter)
  QML_SINGLETON

 public:
  explicit ChoiceHintFormatterItem(QObject* parent = nullptr) : QObject(parent) {}

  // {text, hint, danger_level} of the option.
  Q_INVOKABLE static QVariantMap format_choice_parts(const QVariantMap& option, const QVariantMap& character = {},
                                                     const QVariantMap& card = {});
  Q_INVOKABLE static int choice_danger_level(const QVariantMap& option, const QVariantMap& character = {},
                                             const QVariantMap& card = {});
};

// Shipped content records for layouts that show real content (previews,
// galleries): a content file read once per call, read-only.
class RunContent : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit RunContent(QObject* parent = nullptr) : QObject(parent) {}

  // The record of a content path ("assets/data/v19/events_qi.json"); null when unreadable.
  Q_INVOKABLE static QVariant read_json(const QString& content_path);
  // The first event of a content file whose id is `id`; an empty map when none.
  Q_INVOKABLE static QVariantMap event_by_id(const QString& content_path, const QString& id);
};

}  // namespace xianlu
