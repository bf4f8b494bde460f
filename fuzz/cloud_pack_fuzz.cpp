// Fuzz target: a downloaded cloud pack, checked, compared and unpacked as the
// cloud save does before it restores anything; and the same bytes as the
// cloud save's state file, read at start-up and written back.

#include "core/content.h"
#include "fuzz_support.h"
#include "platform/cloud_save_service.h"
#include "platform/taptap_service.h"
#include "store/save_manager.h"
#include "platform/cloud_pack_builder.h"

using namespace xianlu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  namespace Pack = CloudPackBuilder;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Only text judged ok goes further, which is why the parse result below is used without a check
  // of its own.
  if (Pack::pack_health(text) == "ok") {
    const Json pack = parse_json_text(text).value;
    Pack::compare_versions(json::get_object(pack, "versions"), SaveManager::SAVE_VERSION,
                           SaveManager::USER_PROFILE_VERSION, SaveManager::ENDING_ARCHIVE_VERSION);
    Pack::summary_line(json::get_object(pack, "summary"));
    Pack::parse_extra(json::get_string(Pack::build_metadata(pack), "extra"));
    const Json stores = Pack::unpack_stores(pack);
    // The three stores are looked up by key only when unpacking gave something. They are then
    // packed again and turned into file text, so the input makes the full round trip.
    if (!stores.empty()) {
      Pack::has_meaningful_progress(stores["run_save"], stores["user_profile"], stores["ending_archive"]);
      const Json again = Pack::build_pack(stores["run_save"], stores["user_profile"], stores["ending_archive"],
                                          json::get_int(pack, "revision"), "fuzz", 1);
      SaveManager::_to_file_text(again);
    }
  }
  // Runs on the raw input whatever pack_health said, so the extra parser also meets text that is
  // no pack at all.
  Pack::parse_extra(text);

  // The folder is emptied for each input, so files left by one input cannot affect the next. The
  // bytes must be in place before the services are built and started on it.
  std::filesystem::path dir = fuzz::fresh_dir("cloud_state");
  fuzz::write_bytes(dir / CloudSaveService::STATE_FILE, data, size);
  TapTapService platform(dir);
  platform.start();
  SaveManager saves(dir);
  CloudSaveService cloud(platform, saves);
  // Set before start(), so start-up already runs under this platform name.
  cloud.set_platform_name_for_tests("Android");
  cloud.start();
  cloud.get_state_line();
  cloud.get_local_summary();
  // Flips whatever setting start-up arrived at, so the input can decide whether this switches the
  // service on or off.
  cloud.set_enabled(!cloud.is_enabled());
  cloud.process_frame();
  cloud.on_local_data_wiped();
  return 0;
}
