/*
 * Serves a list of field maps to views, where a field's position in the list given at construction
 * fixes its role number. Data changes go through the two setters, which send views the matching
 * reset or row signals.
 */
#include "kit/record_list_model.h"

#include <utility>

namespace xianlu {

RecordListModel::RecordListModel(QList<QByteArray> fields, QObject* parent)
    : QAbstractListModel(parent), _fields(std::move(fields)) {}

void RecordListModel::set_records(QList<QVariantMap> records, bool remake) {
  // Only a reset announces the count, and a forced remake does so even when the length stays the
  // same.
  if (remake || records.size() != _records.size()) {
    beginResetModel();
    _records = std::move(records);
    endResetModel();
    Q_EMIT count_changed();
    return;
  }
  for (qsizetype row = 0; row < records.size(); ++row) {
    // Equal rows are left alone, so views keep their delegates and refresh only rows that differ.
    if (records[row] == _records[row]) continue;
    _records[row] = std::move(records[row]);
    const QModelIndex at = index(static_cast<int>(row));
    Q_EMIT dataChanged(at, at);
  }
}

bool RecordListModel::set_field(int row, const QByteArray& field, const QVariant& value) {
  const qsizetype at = _fields.indexOf(field);
  if (row < 0 || row >= count() || at < 0) return false;
  _records[row].insert(QString::fromLatin1(field), value);
  const QModelIndex changed = index(row);
  // The role must match roleNames(): the second field has position 1, hence Qt::UserRole + 2.
  Q_EMIT dataChanged(changed, changed, {Qt::UserRole + 1 + static_cast<int>(at)});
  return true;
}

// A valid parent has no rows, as the list is flat.
int RecordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.parent().isValid() || index.row() >= count()) return {};
  const int field = role - Qt::UserRole - 1;
  if (field < 0 || field >= _fields.size()) return {};
  return _records[index.row()].value(QString::fromLatin1(_fields[field]));
}

QHash<int, QByteArray> RecordListModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (qsizetype i = 0; i < _fields.size(); ++i) names.insert(Qt::UserRole + 1 + static_cast<int>(i), _fields[i]);
  return names;
}

}  // namespace xianlu
