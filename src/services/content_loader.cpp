/*
 * Turns content files into shared immutable lists and answers queries and random draws from them.
 * A type passes from the reader through _read_with, which parses or reuses an earlier parse, into
 * _store on the owner's thread. That happens either directly through ensure_type, or through the
 * worker, which posts results that poll() stores later. Two process-wide caches sit beside the
 * loaders: the start-up check's last read and the parsed files, each behind its own mutex.
 * _preload_mutex guards the hand-over between owner and worker, while the stored lists and counts
 * need no lock because the worker never touches them.
 */
#include "services/content_loader.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "data/rarity_table.h"

namespace xianlu {

namespace {

const ContentLoader::List& empty_list() {
  static const ContentLoader::List empty = std::make_shared<const Json>(Json::array());
  return empty;
}

std::string local_time_text() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

// An empty result means the type is not in the table; _is_known_type rests on this, so a table
// entry must not have an empty file name.
std::string file_of(std::string_view type) {
  for (const auto& [t, file] : ContentLoader::CONTENT_TYPE_FILES)
    if (t == type) return std::string(file);
  return {};
}

// The list must not be empty; the callers return their empty record before getting here.
Json random_item(const Json& list) {
  return list[global_rng().below(static_cast<std::uint32_t>(list.size()))];
}

}  // namespace

namespace {

// The last required file the start-up check read, handed to the first loader
// that reads the same file, so a start reads it once.
struct CheckedRead {
  std::mutex mutex;
  // The file that read came from; it means nothing while read is empty.
  std::filesystem::path path;
  std::optional<TextRead> read;
};

CheckedRead& checked_read() {
  static CheckedRead slot;
  return slot;
}

// Gives the kept read to one caller at most, and only for the same path. Any other request gets
// nullopt and leaves the slot as it is, so the caller goes to the disk instead.
std::optional<TextRead> take_checked_read(const std::filesystem::path& path) {
  CheckedRead& slot = checked_read();
  std::lock_guard lock(slot.mutex);
  if (!slot.read || path.empty() || slot.path != path) return std::nullopt;
  std::optional<TextRead> out = std::move(slot.read);
  // Moving out of an optional leaves it engaged, so without this reset the next caller would be
  // handed a moved-from read.
  slot.read.reset();
  return out;
}

}  // namespace

ContentLoader::ContentLoader()
    : ContentLoader([](const std::string& path) {
        // This reader stays in _reader for the loader's whole life and also runs on the worker,
        // which is why the slot it looks into has a mutex.
        if (std::optional<TextRead> checked = take_checked_read(ContentDir::resolve(path))) return std::move(*checked);
        return ContentDir::read_text(path);
      }) {}

ContentLoader::ContentLoader(FileReader reader) : _reader(std::move(reader)) { _start(); }

ContentLoader::~ContentLoader() {
  // Destroying a joinable std::thread ends the process. The worker empties its queue before it
  // ends, so this can wait for several files; results still posted are dropped.
  if (_preload_thread.joinable()) _preload_thread.join();
}

bool ContentLoader::_is_known_type(std::string_view type) { return !file_of(type).empty(); }

void ContentLoader::_start() {
  _meta = Json{{"source", "individual_json_lazy"}, {"loaded_at", local_time_text()}};
  _counts = Json::object();
  _data.clear();
  std::vector<std::string> core(CORE_TYPES.begin(), CORE_TYPES.end());
  if (!ensure_types(core)) {
    std::vector<std::string> missing;
    // A failed type is never stored and has no count, so the default 0 picks out exactly the types
    // that failed.
    for (auto type : CORE_TYPES)
      if (json::get_int(_counts, type, 0) <= 0) missing.emplace_back(type);
    logf("ContentLoader: 启动必需内容缺失，游戏无法启动！缺失类型: %s", text::join(missing, ", "));
    _loaded = false;
    return;
  }
  _loaded = true;
  log_line("══════ ContentLoader 已加载内容摘要 ══════");
  std::int64_t total = 0;
  // Walks the table rather than _counts, so the summary keeps the table's order. Types not stored
  // yet are left out.
  for (const auto& [type, file] : CONTENT_TYPE_FILES) {
    const std::int64_t n = json::get_int(_counts, type, 0);
    if (n <= 0) continue;
    logf("  %s: %d 条", std::string(type), n);
    total += n;
  }
  logf("  总计: %d 条", total);
  log_line("═══════════════════════════════════════════");
}

namespace {

// The lists parsed from each file, with the text they came from: every batch
// of the simulator starts a loader of its own, and the names file it reads is
// the same text each time. A list is handed out only for the very same text,
// so a changed file (or another reader) is parsed anew.
struct ParsedFile {
  // Kept whole for the comparison in _read_with. The key is the content path without its root, so
  // two roots share one entry and only the text tells them apart.
  std::string text;
  ContentLoader::List items;
};

std::mutex& parsed_files_mutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, ParsedFile, std::less<>>& parsed_files() {
  static std::map<std::string, ParsedFile, std::less<>> files;
  return files;
}

}  // namespace

// Touches no member but _reader, so the worker can call it while the owner changes _data and
// _counts.
ContentLoader::FileResult ContentLoader::_read_file(const std::string& type) const { return _read_with(_reader, type); }

// Runs the same read and parse as a loader, so both agree on what counts as missing. It also warms
// both caches: the first loader on the same root can take the text from the slot, find it equal to
// the cached one and skip the parse.
std::vector<std::string> ContentLoader::missing_core_types(const std::filesystem::path& content_root) {
  std::vector<std::string> missing;
  const FileReader reader = [&content_root](const std::string& path) {
    const std::filesystem::path file = content_root / path;
    TextRead read = read_text_file(file);
    // Only a good read is kept, so a file that could not be read is tried again on disk by the
    // loader.
    if (read.ok()) {
      CheckedRead& slot = checked_read();
      std::lock_guard lock(slot.mutex);
      slot.path = file;
      slot.read = read;
    }
    return read;
  };
  for (auto type : CORE_TYPES) {
    const FileResult read = _read_with(reader, std::string(type));
    // An empty list without an error means the file was well formed but held no items.
    if (read.empty()) missing.push_back(tfmt("%s（%s）", std::string(type), read.error.empty() ? "没有条目" : read.error));
  }
  return missing;
}

// Gives either items or an error, or neither when an object has none of the list keys. It may run
// on the owner's thread and the worker at once, so it uses only its arguments and the locked parse
// cache.
ContentLoader::FileResult ContentLoader::_read_with(const FileReader& reader, const std::string& type) {
  FileResult out;
  const std::string path = std::string(GENERATED_DIR) + file_of(type);
  TextRead read = reader(path);
  if (read.status == ReadStatus::missing || read.status == ReadStatus::unreadable) {
    out.error = tfmt("无法打开 %s", path);
    return out;
  }
  if (read.status == ReadStatus::empty || read.text.empty()) {
    out.error = tfmt("%s 为空", path);
    return out;
  }
  {
    // The lock covers only the lookup, not the parse below, so a long parse does not hold up
    // another thread. Two threads may then parse the same text; the later one replaces the entry,
    // and the earlier list lives on with its holders.
    std::lock_guard lock(parsed_files_mutex());
    const auto known = parsed_files().find(path);
    if (known != parsed_files().end() && known->second.text == read.text) {
      out.items = known->second.items;
      return out;
    }
  }
  JsonRead parsed = parse_json_text(read.text);
  if (!parsed.ok()) {
    out.error = tfmt("%s JSON 解析失败: %s", path, parsed.error);
    return out;
  }
  Json root = std::move(parsed.value);
  const std::string malformed = tfmt("%s 格式异常（非数组），跳过", path);
  Json items;
  if (root.is_array()) {
    items = std::move(root);
  } else if (!root.is_object()) {
    out.error = malformed;
    return out;
  } else {
    // The first present key decides; a non-list there is not passed over.
    for (const char* key : {"data", "items", "content"}) {
      // With {"data": {}, "items": [1]} the search stops at data and reports a malformed file;
      // with only items present it yields [1].
      const Json* v = json::find(root, key);
      if (!v) continue;
      if (!v->is_array()) {
        out.error = malformed;
        return out;
      }
      items = std::move(root[key]);
      break;
    }
    if (items.is_null()) return out;  // none of the keys: an empty list
  }
  out.items = std::make_shared<const Json>(std::move(items));
  // Empty lists are not cached. The text is moved into the entry, so read.text must not be used
  // after this.
  if (!out.items->empty()) {
    std::lock_guard lock(parsed_files_mutex());
    parsed_files()[path] = ParsedFile{std::move(read.text), out.items};
  }
  return out;
}

void ContentLoader::_store(const std::string& type, List items) {
  // The count is taken before the next line moves the pointer away. Items must not be null, which
  // both callers ensure by testing the result's empty() first.
  _counts[type] = static_cast<std::int64_t>(items->size());
  _data[type] = std::move(items);
  _recompute_loaded();
}

void ContentLoader::_recompute_loaded() {
  bool all = true;
  for (auto type : CORE_TYPES)
    if (json::get_int(_counts, type, 0) <= 0) all = false;
  _loaded = all;
}

// A blank name fails silently, an unknown one with a log line. A type the worker is still loading
// is not waited for: it is read here at once, and poll() later drops the worker's copy.
bool ContentLoader::ensure_type(std::string_view type_name) {
  const std::string type = text::trim(type_name);
  if (type.empty()) return false;
  if (!_is_known_type(type)) {
    logf("ContentLoader: 未知内容类型 '%s'", type);
    return false;
  }
  if (_data.count(type)) return true;
  FileResult result = _read_file(type);
  if (result.empty()) {
    // Left unstored, so the next call reads the file again.
    if (!result.error.empty()) logf("ContentLoader: %s", result.error);
    else logf("ContentLoader: '%s' 类型为空", type);
    return false;
  }
  _store(type, std::move(result.items));
  return true;
}

bool ContentLoader::ensure_types(const std::vector<std::string>& types) {
  bool all = true;
  for (const auto& t : types)
    if (!ensure_type(t)) all = false;
  return all;
}

// Each type is marked in _loading_types as it is accepted, so a repeat in the same call or a later
// one is skipped: "skills" and " skills " queue one read.
void ContentLoader::preload_types_async(const std::vector<std::string>& types) {
  std::vector<std::string> pending;
  {
    std::lock_guard lock(_preload_mutex);
    for (const auto& raw : types) {
      std::string type = text::trim(raw);
      if (type.empty() || !_is_known_type(type) || _data.count(type) || _loading_types.count(type))
        continue;
      _loading_types.insert(type);
      pending.push_back(std::move(type));
    }
    // The worker clears this flag under the same mutex, in the same locked section as its last
    // look at the queue, so whatever is queued here while it is true will be taken.
    if (_worker_running) {
      // The running worker takes these before it ends.
      for (auto& type : pending)
        if (std::find(_preload_queue.begin(), _preload_queue.end(), type) == _preload_queue.end())
          _preload_queue.push_back(std::move(type));
      return;
    }
    if (pending.empty()) return;
    _worker_running = true;
  }
  // A finished worker that poll() has not joined yet has made its last look at
  // the queue, so this join returns at once.
  if (_preload_thread.joinable()) _preload_thread.join();
  try {
    // Assigning over a joinable thread would end the process, hence the join above. The thread
    // gets a copy of pending, which leaves the list intact for the fallback below.
    _preload_thread = std::thread(&ContentLoader::_worker_main, this, pending, ++_worker_generation);
  } catch (const std::system_error&) {
    log_line("ContentLoader: 后台预加载启动失败，回退同步加载");
    {
      std::lock_guard lock(_preload_mutex);
      // No worker exists to undo these marks. Left set, they would keep has_pending_preload() true
      // and make later preloads skip any type that fails below.
      _worker_running = false;
      for (const auto& type : pending) _loading_types.erase(type);
    }
    ensure_types(pending);
  }
}

void ContentLoader::_worker_main(std::vector<std::string> batch, std::uint64_t generation) {
  while (true) {
    Posted posted;
    // The slow reads run without the lock, so the owner can queue more types or poll meanwhile.
    for (const auto& type : batch) posted.results.emplace_back(type, _read_file(type));
    // Held from posting the batch to the end of the pass. A request therefore comes either before
    // the queue is taken and is served, or after the flag is cleared and starts a new worker.
    std::lock_guard lock(_preload_mutex);
    _posted.push_back(std::move(posted));
    batch = std::move(_preload_queue);
    _preload_queue.clear();
    if (batch.empty()) {
      // Last look at the queue: a later request starts a new worker.
      _worker_running = false;
      Posted finish;
      finish.finished = true;
      finish.generation = generation;
      _posted.push_back(std::move(finish));
      return;
    }
  }
}

void ContentLoader::poll() {
  std::deque<Posted> posted;
  {
    std::lock_guard lock(_preload_mutex);
    // Taking the whole queue in one swap keeps the order of posting, so a worker's results are
    // applied before its finish message.
    posted.swap(_posted);
  }
  for (auto& p : posted) {
    if (p.finished) {
      // A finish message can be out of date: worker 1 ends, a new preload joins it and starts
      // worker 2, then poll() meets the message of 1. Joining on it would block until worker 2
      // ends, so the generations must match.
      if (p.generation == _worker_generation && _preload_thread.joinable()) _preload_thread.join();
      continue;
    }
    // The mutex is not recursive, so nothing called in this block, _store included, may lock it
    // again.
    std::lock_guard lock(_preload_mutex);
    for (auto& [type, result] : p.results) {
      // Cleared for failures too, so a later preload can try the type again.
      _loading_types.erase(type);
      // Already stored by a query on this thread meanwhile: keep that list, so
      // nobody holding it sees it swapped.
      if (_data.count(type)) continue;
      if (!result.empty()) _store(type, std::move(result.items));
      else if (!result.error.empty()) logf("ContentLoader: 后台预加载失败：%s", result.error);
    }
    _recompute_loaded();
  }
}

bool ContentLoader::has_pending_preload() const {
  std::lock_guard lock(_preload_mutex);
  // The finish message counts as well, so this stays true after the worker ends until poll() has
  // run.
  return _worker_running || !_posted.empty();
}

bool ContentLoader::is_type_loaded(std::string_view type_name) const {
  // Matches the name exactly as given, without the trimming done by ensure_type, and never
  // triggers a read.
  return _data.find(type_name) != _data.end();
}

Json ContentLoader::get_meta_info() const { return _meta; }

Json ContentLoader::get_counts() const { return _counts; }

ContentLoader::List ContentLoader::get_all(std::string_view type) {
  if (!ensure_type(type)) return empty_list();
  // The find cannot miss: ensure_type returned true, so the trimmed name is stored.
  return _data.find(text::trim(type))->second;
}

Json ContentLoader::get_random(std::string_view type) {
  List list = get_all(type);
  if (list->empty()) {
    logf("ContentLoader: '%s' 类型为空，返回空字典", std::string(type));
    return Json::object();
  }
  return random_item(*list);
}

Json ContentLoader::get_by_rarity(std::string_view type, std::string_view rarity) {
  List list = get_all(type);
  // Both sides are normalized, so an alias in the request or in the item still matches.
  const std::string wanted = RarityTable::normalize_rarity(rarity);
  Json out = Json::array();
  for (const auto& item : *list) {
    if (!item.is_object()) continue;
    if (RarityTable::normalize_rarity(json::get_string(item, "rarity")) == wanted)
      out.push_back(item);
  }
  return out;
}

Json ContentLoader::get_random_by_rarity(std::string_view type, std::string_view rarity) {
  Json list = get_by_rarity(type, rarity);
  if (list.empty()) {
    logf("ContentLoader: '%s' 类型中无 '%s' 稀有度内容", std::string(type), std::string(rarity));
    return Json::object();
  }
  return random_item(list);
}

Json ContentLoader::get_by_min_rarity(std::string_view type, std::string_view rarity_min) {
  List list = get_all(type);
  const int min_rank = RarityTable::rarity_rank(rarity_min);
  Json out = Json::array();
  for (const auto& item : *list) {
    if (!item.is_object()) continue;
    // The bound is inclusive: an item whose rank equals min_rank is kept.
    if (RarityTable::rarity_rank(json::get_string(item, "rarity")) >= min_rank) out.push_back(item);
  }
  return out;
}

Json ContentLoader::get_random_by_min_rarity(std::string_view type, std::string_view rarity_min) {
  Json list = get_by_min_rarity(type, rarity_min);
  if (list.empty()) {
    logf("ContentLoader: '%s' 类型中无不低于 '%s' 稀有度的内容", std::string(type),
         std::string(rarity_min));
    return Json::object();
  }
  return random_item(list);
}

Json ContentLoader::get_random_name_by_gender(std::string_view gender) {
  List names = get_all("names");
  // Compares the list pointers, not their contents. Holding the indexed list in _names_indexed
  // keeps the raw item pointers valid and its address from being reused by another list.
  if (names != _names_indexed) {
    _names_by_gender.clear();
    for (const auto& item : *names) {
      if (!item.is_object()) continue;
      const Json* g = json::find(item, "gender");
      if (g && g->is_string()) _names_by_gender[g->get_ref<const std::string&>()].push_back(&item);
    }
    _names_indexed = names;
  }
  // Only the one drawn is copied.
  const auto found = _names_by_gender.find(text::trim(gender));
  if (found == _names_by_gender.end()) return get_random("names");
  const std::vector<const Json*>& matching = found->second;
  // Never draws from an empty vector, since a gender's entry is created only together with its
  // first name.
  return *matching[global_rng().below(static_cast<std::uint32_t>(matching.size()))];
}

Json ContentLoader::get_random_name() {
  const auto& pool = RANDOM_NAME_GENDER_POOL;
  // Indexes 0 to 3 give male and 4 gives female, so the odds are set by the pool's entries alone.
  const std::string_view gender = pool[global_rng().below(static_cast<std::uint32_t>(pool.size()))];
  Json name = get_random_name_by_gender(gender);
  if (name.empty()) return get_random("names");
  return name;
}

std::string ContentLoader::get_random_name_string() {
  return json::get_string(get_random_name(), "name");
}

std::string ContentLoader::get_random_name_string_by_gender(std::string_view gender) {
  return json::get_string(get_random_name_by_gender(gender), "name");
}

std::string ContentLoader::get_random_skill_string() {
  return json::get_string(get_random_skill(), "name");
}

std::string ContentLoader::get_random_creature_string() {
  return json::get_string(get_random_creature(), "name");
}

std::string ContentLoader::get_random_talisman_string() {
  return json::get_string(get_random_talisman(), "name");
}

std::string ContentLoader::get_random_location_string() {
  return json::get_string(get_random_location(), "name");
}

}  // namespace xianlu
