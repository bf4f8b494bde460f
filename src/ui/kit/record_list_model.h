#pragma once
// A screen's list as an item model: one record per row and one role per
// field, the fields named when the model is made. A new list of the same
// length tells only the rows that changed, unless told to remake every row;
// another length remakes the list.

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariantMap>

namespace xianlu {

class RecordListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("a screen makes its own lists")
  Q_PROPERTY(int count READ count NOTIFY count_changed)

 public:
  explicit RecordListModel(QList<QByteArray> fields, QObject* parent = nullptr);

  void set_records(QList<QVariantMap> records, bool remake = false);
  // One field of one row, told as that role alone; false for a row or field it lacks.
  bool set_field(int row, const QByteArray& field, const QVariant& value);
  const QList<QVariantMap>& records() const { return _records; }
  int count() const { return static_cast<int>(_records.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void count_changed();

 private:
  QList<QByteArray> _fields;
  QList<QVariantMap> _records;
};

}  // namespace xianlu
