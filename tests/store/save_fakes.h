#pragma once
// Stand-ins for the services the save facade talks to.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu::test {

// The run state as far as the save facade sees it.
class FakeRunState : public RunStateAccess {
 public:
  bool active = true;
  Json snapshot = Json{{"character", {{"name", "沈青舟"}, {"age", 17}, {"realm", 1}}},
                       {"event_count", 3}};
  bool accept_restore = true;
  std::vector<Json> restored;
  int cross_run_resets = 0;

  bool is_game_active() const override { return active; }
  Json to_save_data() const override { return snapshot; }
  bool restore_from_save_data(const Json& s) override {
    if (!accept_restore || !s.is_object() || !s.contains("character")) return false;
    restored.push_back(s);
    active = true;
    return true;
  }
  void reset_cross_run_memory() override { ++cross_run_resets; }
};

// The platform's capped analytics: counts requests per name, sends up to the cap.
class FakeAnalytics : public SaveAnalyticsSink {
 public:
  std::map<std::string, int> requested;
  std::vector<std::pair<std::string, Json>> sent;

  void track_event_capped(const std::string& name, const Json& properties, int cap) override {
    if (requested[name]++ >= cap) return;
    sent.emplace_back(name, properties);
  }
  int sent_count(const std::string& name) const {
    int n = 0;
    for (const auto& [event, _] : sent)
      if (event == name) ++n;
    return n;
  }
};

class FakeArchiver : public LifeArchiver {
 public:
  struct Call {
    Json character, ending;
    std::int64_t event_count;
    std::vector<std::string> played;
  };
  std::vector<Call> calls;
  bool archive_completed_run(const Json& character, const Json& ending, std::int64_t event_count,
                             const std::vector<std::string>& played) override {
    calls.push_back({character, ending, event_count, played});
    return true;
  }
};

// A store on disk and one in memory, each in a folder of its own, both
// clocks stopped at one time: the same steps played on each must keep the
// same profile (its dump, key order included) and write the same file.
struct DiskAndMemory {
  DiskAndMemory() {
    for (SaveManager* m : both()) m->set_clock_for_tests([] { return 1700000000.0; });
  }
  std::array<SaveManager*, 2> both() { return {&disk, &memory}; }
  static std::string kept(SaveManager& m) { return m.profile_store().get_user_profile_view()->dump(); }
  static std::string file_text(SaveManager& m) { return m._read_store_file(m._user_profile_path()).text; }
  TempDir disk_dir, memory_dir;
  SaveManager disk{disk_dir.path()};
  SaveManager memory{memory_dir.path(), true, true};
};

}  // namespace xianlu::test
