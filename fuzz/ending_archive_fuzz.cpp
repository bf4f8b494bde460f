// Fuzz target: the ending archive file, read (with its score migration),
// searched, ranked for the star field, compensated, and a life archived
// into it, as the title, past-lives and ending screens do.

#include "dao_settlement/dao_mark_settlement.h"
#include "fuzz_support.h"
#include "progression/faction_background_picker.h"
#include "store/dao_mark_catalog_source.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

using namespace xianlu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  std::filesystem::path dir = fuzz::fresh_dir("ending_archive");
  fuzz::write_bytes(dir / SaveManager::ENDING_ARCHIVE_FILE, data, size);
  static const DaoMarkCatalogSource catalog;
  SaveManager sm(dir);
  sm.set_dao_mark_catalog(&catalog);

  Json entries = sm.archive_store().get_archived_endings();
  sm.archive_store().has_archived_endings();
  FactionBackgroundPicker::pick_faction(entries);
  if (!entries.empty() && entries[0].is_object()) sm.archive_store().get_archived_ending(json::get_string(entries[0], "id"));
  sm.dao_settlement().settle_dao_mark_compensation("fuzz");
  sm.archive_completed_run(Json{{"name", "试"}, {"realm", 5}, {"age", 300}, {"origin_id", "hanmen"}},
                           Json{{"type", "demonic_ascension"}, {"title", "堕魔飞升"}}, 12, {"fuzz_event"});
  sm.archive_store().delete_archived_ending(0);
  sm.archive_store()._clear_archived_dao_marks();
  sm.archive_store().get_archived_endings();
  return 0;
}
