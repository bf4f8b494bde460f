#pragma once
// A stand-in for the life in progress, for the name catalogues' tests.

#include <cstdint>

#include "data/run_name_sampler.h"

namespace xianlu::test {

class FakeNameRun : public NameRunView {
 public:
  std::uint32_t salt = 0;
  bool demon_path = false;
  std::uint32_t get_run_name_salt() const override { return salt; }
  bool is_demon_path_active() const override { return demon_path; }
};

// Registers a fake life for one scope; the salt and demon flag stay writable.
class ScopedNameRun {
 public:
  explicit ScopedNameRun(std::uint32_t salt, bool demon_path = false) {
    run.salt = salt;
    run.demon_path = demon_path;
    RunNameSampler::set_run_view(&run);
  }
  ~ScopedNameRun() { RunNameSampler::set_run_view(nullptr); }
  ScopedNameRun(const ScopedNameRun&) = delete;
  ScopedNameRun& operator=(const ScopedNameRun&) = delete;

  FakeNameRun run;
};

}  // namespace xianlu::test
