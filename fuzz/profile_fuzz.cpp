// Fuzz target: the player profile file, read, normalised, folded into and
// saved again, as the archive and the settings screens do.

#include "fuzz_support.h"
#include "store/save_manager.h"

using namespace xianlu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  std::filesystem::path dir = fuzz::fresh_dir("profile");
  // The input has to be on disk before the manager is built on this folder, so that the start-up
  // work and the getters below meet the fuzzed bytes.
  fuzz::write_bytes(dir / SaveManager::USER_PROFILE_FILE, data, size);
  SaveManager sm(dir);
  Json profile = sm.profile_store().get_user_profile();
  sm.profile_store().get_dao_mark_profile();
  sm.profile_store().get_meta_progression_profile();
  sm.profile_store().get_next_meta_unlock();
  sm.profile_store().get_lifetime_stats();
  sm.profile_store().get_audio_settings();
  sm.profile_store().get_visual_theme();
  sm.profile_store().is_first_whisper_shown("whisper_qi");
  sm.consume_possession_refund_notice();

  ProfileStore& store = sm.profile_store();
  const Json& ending = json::object_ref(json::object_ref(profile, "lifetime_stats"), "ending_type_counts");
  // An ending type already counted in the profile is preferred, so the fold below adds to a fuzzed
  // count instead of starting a new one. The key is copied into a string because the fold changes
  // the profile that `ending` points into.
  std::string type = ending.empty() ? "demon_death" : ending.begin().key();
  store.accumulate_lifetime_stats(profile, Json{{"realm", 3}, {"age", 120}}, Json{{"type", type}});
  store.accumulate_lifetime_stats(profile, json::object_ref(profile, "lifetime_stats"),
                                  Json{{"type", "demon_death"}});
  // The list starts with the ids the profile already holds, so both merges meet duplicates as well
  // as the one new id.
  std::vector<std::string> played = json::string_list(json::array_ref(profile, "recent_run_event_ids"));
  played.push_back("fuzz_event");
  store.merge_seen_event_ids(profile, played);
  store.merge_recent_run_ids(profile, played);
  sm.profile_store().save_user_profile(profile);
  sm.drop_profile_copy();
  sm.profile_store().get_user_profile();
  return 0;
}
