#pragma once
// Helpers every test folder shares: temporary folders and content roots.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/content.h"

namespace xianlu::test {

// A fresh folder removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() /
            ("xianlu_test_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::filesystem::path operator/(const std::string& rel) const { return _path / rel; }

  // Writes `text` at `rel`, creating folders.
  void write(const std::string& rel, const std::string& text) const {
    auto p = _path / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

 private:
  std::filesystem::path _path;
};

inline std::filesystem::path repo_root() { return XIANLU_SOURCE_DIR; }
inline std::filesystem::path fixtures_dir() { return XIANLU_FIXTURES_DIR; }

// Points the content root elsewhere for one scope.
class ScopedContentRoot {
 public:
  explicit ScopedContentRoot(const std::filesystem::path& root) : _old(ContentDir::root()) {
    ContentDir::set_root(root);
  }
  ~ScopedContentRoot() { ContentDir::set_root(_old); }

 private:
  std::filesystem::path _old;
};

}  // namespace xianlu::test
