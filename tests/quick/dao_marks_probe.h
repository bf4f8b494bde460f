#pragma once
// What the Dao marks screen's interaction test sets up behind the screens:
// a profile as many lives leave it.

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "services/services.h"
#include "shell/app_context.h"
#include "support/dao_marks_profile.h"

namespace xianlu::test {

class DaoMarksProbe : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Lights the rich profile; the id of its lit legendary fame mark.
  Q_INVOKABLE QString light_rich_profile() const {
    return QString::fromStdString(
        test::light_rich_profile(AppContext::instance()->services().save_manager()).legend_id);
  }
};

inline void register_dao_marks_probe() {
  qmlRegisterSingletonType<DaoMarksProbe>("XianluTest", 1, 0, "DaoMarksProbe",
                                          [](QQmlEngine*, QJSEngine*) -> QObject* { return new DaoMarksProbe; });
}

}  // namespace xianlu::test
