#pragma once
// What the setup screen's interaction test reads of the services behind the
// screens: the life the run save holds and the profile's balance.

#include "core/json.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/profile_progress.h"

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
    if (!services.save_manager().run_store().restore_saved_game().ok) return {};
    return QString::fromStdString(json::get_string(services.game_state().get_character(), "name"));
  }
  // Puts the profile at a Dao progress and balance before a screen reads it.
  Q_INVOKABLE bool set_profile(int progress, int sand) const {
    return set_profile_progress(AppContext::instance()->services().save_manager(), progress, sand);
  }
  // The stored balance.
  Q_INVOKABLE int sand() const {
    return static_cast<int>(
        json::get_int(AppContext::instance()->services().save_manager().profile_store().get_meta_progression_profile(),
                      "reincarnation_sand"));
  }
  Q_INVOKABLE QString saved_life_phase() const {
    return QString::fromStdString(
        AppContext::instance()->services().save_manager().run_store().restore_saved_game().phase);
  }
};

inline void register_setup_probe() {
  qmlRegisterSingletonType<SetupProbe>("XianluTest", 1, 0, "SetupProbe",
                                       [](QQmlEngine*, QJSEngine*) -> QObject* { return new SetupProbe; });
}

}  // namespace xianlu::test
