#pragma once
// Small helpers the GameState tests share: a quiet, seeded start of a life.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "core/json.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "data/stat_table.h"
#include "state/game_state.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu::test {

// A GameState whose starts are quiet and pinned by a seed.
struct StateFixture {
  LogCapture log;
  GameState state;

  // Both streams: the small draws of the event flow (which beat comes first,
  // a shame or an offer) come from the text-variant stream, random otherwise.
  void start(const Json& character, std::uint64_t seed = 7) {
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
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

// The shipped content with one file replaced, for one scope: every other file
// is linked in. `reset` clears the cache that reads the file, on both ends.
class ShippedContentWith {
 public:
  ShippedContentWith(const std::string& rel, const std::string& text, std::function<void()> reset)
      : _reset(std::move(reset)) {
    const std::filesystem::path replaced = repo_root() / rel;
    mirror(repo_root() / "assets", _dir.path() / "assets", replaced);
    _dir.write(rel, text);
    _root.emplace(_dir.path());
    _reset();
  }
  ~ShippedContentWith() {
    _root.reset();
    _reset();
  }

 private:
  static void mirror(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::filesystem::path& replaced) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      const std::filesystem::path target = to / entry.path().filename();
      if (entry.is_directory())
        mirror(entry.path(), target, replaced);
      else if (entry.path() != replaced)
        std::filesystem::create_symlink(entry.path(), target);
    }
  }

  std::function<void()> _reset;
  TempDir _dir;
  std::optional<ScopedContentRoot> _root;
};

// The shipped tag modifier table with extra entries merged in.
class ModifierOverlay : public ShippedContentWith {
 public:
  explicit ModifierOverlay(const Json& extra)
      : ShippedContentWith(StatTable::TAG_STAT_MODIFIERS_PATH, merged(extra), StatTable::reset_for_tests) {}

 private:
  static std::string merged(const Json& extra) {
    Json table = Json::parse(std::ifstream(repo_root() / StatTable::TAG_STAT_MODIFIERS_PATH));
    for (const auto& [tag, mods] : extra.items()) table[tag] = mods;
    return table.dump();
  }
};

}  // namespace xianlu::test
