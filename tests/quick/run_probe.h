#pragma once
// What the QML tests read of the services behind the screens: the seed of a
// life, the archive, the staged ending and the run save.
#include <QObject>
#include <QVariant>

namespace xianlu::test {

class RunProbe : public QObject {
  Q_OBJECT

 public:
  Q_INVOKABLE void seed(int value);
  Q_INVOKABLE int archive_count();
  Q_INVOKABLE QString first_archive_id();
  Q_INVOKABLE QVariant take_staged_entry();
  Q_INVOKABLE bool has_run_save();
  Q_INVOKABLE bool game_active();
  Q_INVOKABLE int history_count();
  // Gives the life in progress a tag, as a card would.
  Q_INVOKABLE void add_tag(const QString& tag);
};

void register_run_probe();

}  // namespace xianlu::test
