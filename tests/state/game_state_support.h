#pragma once
// Small helpers the GameState tests share: a quiet, seeded start of a life.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/json.h"
#include "core/log.h"
#include "core/random.h"
#include "services/game_state.h"
#include "support/test_env.h"
#include "systems/numeric_model.h"

namespace xianlu::test {

// A GameState whose starts are quiet and pinned by a seed.
struct StateFixture {
  LogCapture log;
  GameState state;

  void start(const Json& character, std::uint64_t seed = 7) {
    seed_global_rng(seed);
    state.start_new_game(character);
  }
  Json record() const { return state.get_character(); }
  std::int64_t stat(const char* name) const { return json::get_int(record()["stats"], name); }
};

// Points the content root at a copy of the repository's tag tables plus the
// given numeric contract, for one scope; the contract is read afresh.
class ScopedTuning {
 public:
  explicit ScopedTuning(const std::string& contract_text) : _root(_dir.path()) {
    for (const char* rel : {"assets/data/v19/tag_stat_modifiers.json", "assets/data/v19/tag_rarity_map.json",
                            "assets/data/v19/hidden_tags.json", "assets/data/v19/tag_descriptions.json"}) {
      std::filesystem::create_directories((_dir / rel).parent_path());
      std::filesystem::copy_file(repo_root() / rel, _dir / rel);
    }
    _dir.write(NumericModel::CONTRACT_PATH, contract_text);
    NumericModel::reset_for_tests();
  }
  ~ScopedTuning() { NumericModel::reset_for_tests(); }

 private:
  LogCapture _quiet;
  TempDir _dir;
  ScopedContentRoot _root;
};

}  // namespace xianlu::test
