#pragma once
// The life log as a list model: the history's rows, the cards committed into
// it and a new life's flavour line, each with what its delegate shows. The
// log's delegates are recycled, so a long life costs only what is on screen.

#include <QAbstractListModel>
#include <QColor>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/json.h"

namespace xianlu {

class HistoryLogModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the history panel owns its log")

 public:
  enum Kind { Entry, Card, Flavour };
  Q_ENUM(Kind)
  // Shown: whole, every chip at rest. Typing: the text runs to `revealed`.
  // Popping: the text whole, the chips of `chip_pops` shown.
  enum State { Shown, Typing, Popping };
  Q_ENUM(State)
  enum Role {
    KindRole = Qt::UserRole + 1,
    KeyRole,
    AgeRole,
    TextRole,
    ChipsRole,
    RevealedRole,
    RevealStateRole,
    ToneRole,
    ExpandedRole,
    ChipPopsRole,
    FadeStartRole,
    CardRole,
  };

  struct Row {
    Kind kind = Entry;
    QString key;
    // The year line's markup; "" shows none.
    QString age;
    // A compact row's plain text, an expanded row's markup, the flavour line.
    QString text;
    QColor tone;
    bool expanded = false;
    // One {text, options} per pill.
    QVariantList chips;
    // Characters shown while typing; -1 all.
    int revealed = -1;
    State state = Shown;
    // One {at, seconds} per chip popped in so far.
    QVariantList chip_pops;
    // The clock time its fade-in began; -1 for none.
    double fade_start = -1.0;
    // A committed card's faces, as `HistoryEventSlotModel::committed` reads them.
    QVariantMap card;
  };

  explicit HistoryLogModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // A `HistoryEntry` record as a row shows it (compact, or expanded with its names in gold).
  static Row entry_row(const Json& entry, bool expanded = false, bool show_year = true);
  // A chip's pill as the delegates make it: {text, options}; empty when it gets none.
  static QVariantMap pill_of(const Json& chip);
  // A pill's pop-in as the delegates read it: {at, seconds} on the UI clock.
  static QVariantMap pop_of(double at, double seconds);

  int size() const { return static_cast<int>(_rows.size()); }
  const Row& at(int row) const { return _rows.at(static_cast<std::size_t>(row)); }
  // Rows that stand for a history entry.
  int keyed_count() const;
  void clear();
  int append(Row row);
  void insert(int at, Row row);
  void set_key(int row, const QString& key);
  void set_revealed(int row, int count);
  void set_state(int row, State state);
  void set_fade_start(int row, double at);
  void pop_chip(int row, double at, double seconds);
  // Every row whole and at rest (a log shown again at once).
  void settle_all();

 private:
  void changed(int row, const QList<int>& roles);

  std::vector<Row> _rows;
};

}  // namespace xianlu
