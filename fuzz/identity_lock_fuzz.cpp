// Fuzz target: the identity lock's key-value file, loaded, saved back and
// loaded again.

#include <cstdlib>

#include "data/identity_lock.h"
#include "fuzz_support.h"

using namespace xianlu;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No services run here: the lock finds its folder through the environment.
  ::setenv("XIANLU_DATA_DIR", (fuzz::scratch_dir() / "identity_lock").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  fuzz::fresh_dir("identity_lock");
  fuzz::write_bytes(CharacterIdentityLock::CFG_PATH(), data, size);
  IdentityLockState state = CharacterIdentityLock::load_state();
  Json candidate{{"name", "沈青舟"}, {"gender", "male"}};
  CharacterIdentityLock::apply_to_candidate(state, candidate);
  CharacterIdentityLock::save_state(state);
  CharacterIdentityLock::load_state();
  return 0;
}
