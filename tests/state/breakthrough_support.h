#pragma once
// A content root for the breakthrough tests: the shipped tag tables plus the
// files a test writes (contract, ability index, skill archetypes), with the
// caches that read them cleared on both ends.

#include <filesystem>
#include <string>

#include "core/log.h"
#include "data/skill_archetypes.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu::test {

class BreakthroughContent {
 public:
  // Files as {content path, text}; an empty contract text leaves the contract out.
  explicit BreakthroughContent(std::initializer_list<std::pair<std::string, std::string>> files = {})
      : _root(_dir.path()) {
    for (const char* rel : {"assets/data/v19/tag_stat_modifiers.json", "assets/data/v19/tag_rarity_map.json",
                            "assets/data/v19/hidden_tags.json", "assets/data/v19/tag_descriptions.json"}) {
      std::filesystem::create_directories((_dir / rel).parent_path());
      std::filesystem::copy_file(repo_root() / rel, _dir / rel);
    }
    for (const auto& [rel, text] : files) _dir.write(rel, text);
    reset();
  }
  ~BreakthroughContent() { reset(); }

 private:
  static void reset() {
    NumericModel::reset_for_tests();
    SkillDefinitions::reset_archetypes_for_tests();
  }

  LogCapture _quiet;
  TempDir _dir;
  ScopedContentRoot _root;
};

inline const std::string kContract = "assets/data/v19/numeric_contract.json";
inline const std::string kShentong = "assets/data/v19/shentong.json";
inline const std::string kArchetypes = "assets/data/v19/skill_archetypes.json";

}  // namespace xianlu::test
