#pragma once
// What the setup screen's interaction test reads of the services behind the
// screens: the life the run save holds and the profile's balance.

#include "core/json.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/save_manager.h"

#include <QObject>
#include <QQmlEngine>

#include "shell/app_context.h"

namespace xianlu::test {

class SetupProbe : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // The name of the life in the run save, "" without one.
  Q_INVOKABLE QString saved_life_name() const {
    Services& services = AppContext::instance()->services();
    if (!services.save_manager().restore_saved_game().ok) return {};
    return QString::fromStdString(json::get_string(services.game_state().get_character(), "name"));
  }
  Q_INVOKABLE QString saved_life_phase() const {
    return QString::fromStdString(AppContext::instance()->services().save_manager().restore_saved_game().phase);
  }
};

inline void register_setup_probe() {
  qmlRegisterSingletonType<SetupProbe>("XianluTest", 1, 0, "SetupProbe",
                                       [](QQmlEngine*, QJSEngine*) -> QObject* { return new SetupProbe; });
}

}  // namespace xianlu::test
