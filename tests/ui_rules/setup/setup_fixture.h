#pragma once
// A setup screen's rules over services of their own, with a profile of a
// chosen Dao progress (the first catalogue marks lit) and sand balance.

#include <string>
#include <vector>

#include "core/log.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "support/profile_progress.h"
#include "support/test_env.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu::test {

struct SetupFixture {
  TempDir data;
  LogCapture log;
  Services services{ServicesConfig{data.path(), repo_root(), true}};
  SaveManager& saves = services.save_manager();
  CharacterSetupSession setup{services};
  std::vector<std::string> feedback;
  std::vector<std::int64_t> insufficient;
  std::vector<std::string> scenes;

  SetupFixture(int progress = 0, std::int64_t sand = 100, const std::vector<std::string>& latched = {}) {
    set_profile(progress, sand, latched);
    setup.hooks.feedback = [this](const std::string& t) { feedback.push_back(t); };
    setup.hooks.insufficient_sand = [this](std::int64_t c) { insufficient.push_back(c); };
    setup.hooks.change_scene = [this](const std::string& p) { scenes.push_back(p); };
    setup.build();
  }

  void set_profile(int progress, std::int64_t sand, const std::vector<std::string>& latched = {}) {
    set_profile_progress(saves, progress, sand, latched);
  }

  std::int64_t stored_sand() {
    return json::get_int(saves.profile_store().get_meta_progression_profile(), "reincarnation_sand");
  }
};

}  // namespace xianlu::test
