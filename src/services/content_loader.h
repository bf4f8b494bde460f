#pragma once
// ContentLoader: serves the generated content lists (names, skills, creatures,
// ...), one JSON file each under assets/data/generated/. The names load when
// the service starts; every other list on first use, or earlier on the one
// background worker. The worker only reads and parses files: its results are
// posted back and applied on the owner's thread by poll(), so the stored
// lists only ever change there.
//
// Lists are handed out as shared read-only values, so a list a caller holds
// stays valid whatever the loader does later.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/content.h"
#include "core/json.h"

namespace xianlu {

class ContentLoader {
 public:
  using List = std::shared_ptr<const Json>;
  // Reads one content file by its content path; may run on the worker thread.
  using FileReader = std::function<TextRead(const std::string& content_path)>;

  static constexpr std::string_view GENERATED_DIR = "assets/data/generated/";
  // Content type -> file name under GENERATED_DIR.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> CONTENT_TYPE_FILES = {{
      {"names", "names.json"},         {"dao_titles", "dao_titles.json"},
      {"skills", "skills.json"},       {"books", "books.json"},
      {"creatures", "creatures.json"}, {"materials", "materials.json"},
      {"talismans", "talismans.json"}, {"alchemy", "alchemy.json"},
      {"clans", "clans.json"},         {"nations", "nations.json"},
      {"locations", "locations.json"}, {"zones", "zones.json"},
  }};
  // Types the game cannot start without.
  static constexpr std::array<std::string_view, 1> CORE_TYPES = {"names"};
  // What the setup screen preloads, in this order.
  static constexpr std::array<std::string_view, 11> BACKGROUND_PRELOAD_TYPES = {
      "skills", "creatures", "locations", "talismans", "materials", "books",
      "alchemy", "clans", "nations", "zones", "dao_titles"};
  // A random name is male four times in five.
  static constexpr std::array<std::string_view, 5> RANDOM_NAME_GENDER_POOL = {
      "male", "male", "male", "male", "female"};

  // Starts the service: loads the required types at once from the content root.
  ContentLoader();
  // The same with another file reader (tests watch or hold the reads with it).
  explicit ContentLoader(FileReader reader);
  // Waits for a running worker to end.
  ~ContentLoader();
  ContentLoader(const ContentLoader&) = delete;
  ContentLoader& operator=(const ContentLoader&) = delete;

  // Makes sure the type's list is stored, reading its file now if needed.
  bool ensure_type(std::string_view type_name);
  // ensure_type on every entry, never stopping early; true if all succeeded.
  bool ensure_types(const std::vector<std::string>& types);
  // Hands the types that are neither stored nor loading to the background worker.
  void preload_types_async(const std::vector<std::string>& types);
  // Applies the background results posted so far; call it on the owner's thread.
  void poll();
  // True while the worker runs or its results wait for poll().
  bool has_pending_preload() const;

  // The required types the content root holds no item of, each with why
  // ("names（无法打开 …）"); read without starting a loader, so a start that
  // cannot go on writes nothing.
  static std::vector<std::string> missing_core_types(const std::filesystem::path& content_root);
  // True while every required type holds at least one item.
  bool is_loaded() const { return _loaded; }
  bool is_type_loaded(std::string_view type_name) const;
  // {source, loaded_at}.
  Json get_meta_info() const;
  // Type -> number of items stored.
  Json get_counts() const;

  // The stored list, or an empty one when the type cannot be loaded.
  List get_all(std::string_view type);
  // One item at random; an empty record (with a warning) when there is none.
  Json get_random(std::string_view type);
  // The items of that rarity (aliases allowed), in file order.
  Json get_by_rarity(std::string_view type, std::string_view rarity);
  Json get_random_by_rarity(std::string_view type, std::string_view rarity);
  // The items of at least that rarity, in file order.
  Json get_by_min_rarity(std::string_view type, std::string_view rarity_min);
  Json get_random_by_min_rarity(std::string_view type, std::string_view rarity_min);
  // A random name of that gender, or any name when none matches.
  Json get_random_name_by_gender(std::string_view gender);
  // A random name, male four times in five.
  Json get_random_name();

  Json get_random_dao_title() { return get_random("dao_titles"); }
  Json get_random_skill() { return get_random("skills"); }
  Json get_random_book() { return get_random("books"); }
  Json get_random_creature() { return get_random("creatures"); }
  Json get_random_material() { return get_random("materials"); }
  Json get_random_talisman() { return get_random("talismans"); }
  Json get_random_alchemy() { return get_random("alchemy"); }
  Json get_random_clan() { return get_random("clans"); }
  Json get_random_nation() { return get_random("nations"); }
  Json get_random_location() { return get_random("locations"); }
  Json get_random_zone() { return get_random("zones"); }

  // The `name` of the picked record, or "".
  std::string get_random_name_string();
  std::string get_random_name_string_by_gender(std::string_view gender);
  std::string get_random_skill_string();
  std::string get_random_creature_string();
  std::string get_random_talisman_string();
  std::string get_random_location_string();

 private:
  struct FileResult {
    List items;  // null or an empty list when the file gave none
    std::string error;
    bool empty() const { return !items || items->empty(); }
  };
  // One posted message: a batch of results, or the end of worker `generation`.
  struct Posted {
    std::vector<std::pair<std::string, FileResult>> results;
    bool finished = false;
    std::uint64_t generation = 0;
  };

  void _start();
  FileResult _read_file(const std::string& type) const;
  static FileResult _read_with(const FileReader& reader, const std::string& type);
  void _store(const std::string& type, List items);
  void _recompute_loaded();
  void _worker_main(std::vector<std::string> batch, std::uint64_t generation);
  static bool _is_known_type(std::string_view type);

  FileReader _reader;

  // Owner's thread only.
  Json _meta = Json::object();
  Json _counts = Json::object();
  std::map<std::string, List, std::less<>> _data;
  // The names of each gender, in file order, for the names list held beside
  // them: every life draws a name, and the list only changes when stored anew.
  List _names_indexed;
  std::map<std::string, std::vector<const Json*>, std::less<>> _names_by_gender;
  bool _loaded = false;
  std::thread _preload_thread;
  std::uint64_t _worker_generation = 0;

  // Shared with the worker, under _preload_mutex.
  mutable std::mutex _preload_mutex;
  std::set<std::string, std::less<>> _loading_types;
  std::vector<std::string> _preload_queue;
  bool _worker_running = false;
  std::deque<Posted> _posted;
};

}  // namespace xianlu
