#pragma once
// Reads an item model the way a delegate does: a row's field by its role name.

#include <QAbstractItemModel>
#include <QByteArray>
#include <QVariant>

#include <gtest/gtest.h>

namespace xianlu::test {

inline QVariant field(const QAbstractItemModel& model, int row, const char* name) {
  const QHash<int, QByteArray> roles = model.roleNames();
  for (auto it = roles.begin(); it != roles.end(); ++it)
    if (it.value() == name) return model.data(model.index(row, 0), it.key());
  ADD_FAILURE() << "the model has no role " << name;
  return {};
}

}  // namespace xianlu::test
