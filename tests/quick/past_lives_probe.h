#pragma once
// What the past-lives Quick Test puts behind the screens: an archive of
// eight lives with the lifetime statistics they imply.

#include <QObject>
#include <QQmlEngine>

#include "services/services.h"
#include "shell/app_context.h"
#include "store/ending_archive_store.h"
#include "ui/past_lives/past_lives_fixture.h"

namespace xianlu::test {

class PastLivesProbe : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  Q_INVOKABLE bool seed_lives() const {
    return seed_past_lives(AppContext::instance()->services().save_manager(), seven_star_lives());
  }
  Q_INVOKABLE int archived_count() const {
    return static_cast<int>(
        AppContext::instance()->services().save_manager().archive_store().get_archived_endings().size());
  }
};

inline void register_past_lives_probe() {
  qmlRegisterSingletonType<PastLivesProbe>("XianluTest", 1, 0, "PastLivesProbe",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* { return new PastLivesProbe; });
}

}  // namespace xianlu::test
