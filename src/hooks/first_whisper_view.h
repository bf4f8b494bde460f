#pragma once
// The first-whisper table as the profile reads it. The table implements it;
// it is declared here, below the event code, so the table needs no store.

#include <string>

namespace xianlu {

// What the profile needs of the first-whisper table. Without it every shown
// id is kept.
class FirstWhisperView {
 public:
  virtual ~FirstWhisperView() = default;
  virtual bool has_id(const std::string& id) const = 0;
};

}  // namespace xianlu
