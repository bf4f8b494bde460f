#include "core/content.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/content_image.h"
#include "core/content_read_ahead.h"
#include "core/json_text_parse.h"

namespace xianlu {

namespace fs = std::filesystem;

namespace {

std::mutex g_root_mutex;
fs::path g_root;
bool g_root_set = false;

bool only_space(std::string_view s) {
  for (unsigned char c : s)
    if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r')) return false;
  return true;
}

// Byte offset of the first bracket that opens level `limit` + 1, or npos.
// Brackets inside strings do not count; for any valid JSON text the count is
// its true depth, and invalid text is refused by the parser anyway.
std::size_t too_deep_at(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// A regular file's text parsed from one read into room of its size, never
// zeroed first (that alone cost a twentieth of the game's start); nothing
// for anything else (missing, a folder, unreadable, grown while read), which
// the stream reader reads or reports.
std::optional<JsonRead> read_json_regular_file(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<JsonRead> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    std::size_t got = 0;
    ssize_t n = 0;
    while (got <= size && (n = ::read(fd, bytes.get() + got, size + 1 - got)) > 0) got += static_cast<std::size_t>(n);
    if (n >= 0 && got <= size) out = parse_json_text(std::string_view(bytes.get(), got));
  }
  ::close(fd);
  return out;
}

// A content file's value from the image while the file is the one it was
// made from; parsed from its text otherwise.
JsonRead read_content_file(const fs::path& path) {
  if (std::optional<Json> held = content_image::read(ContentDir::root(), path)) {
    JsonRead out;
    out.status = ReadStatus::ok;
    out.value = std::move(*held);
    return out;
  }
  return read_json_file(path);
}

// Content files being read ahead: each slot is taken once, by the first read
// of its path. Never freed, since a thread may still be reading at exit.
struct ReadAhead {
  enum class State { queued, reading, ready, taken };
  struct Slot {
    std::string path;
    State state = State::queued;
    JsonRead read;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Slot> slots;  // a slot added never moves the others
  std::size_t next = 0;    // where the threads look for the next queued slot
  std::atomic<bool> any{false};
};

ReadAhead& read_ahead_state() {
  static ReadAhead* const state = new ReadAhead;
  return *state;
}

void read_ahead_worker(ReadAhead& s) {
  while (true) {
    ReadAhead::Slot* slot = nullptr;
    {
      std::lock_guard lock(s.mutex);
      while (s.next < s.slots.size() && s.slots[s.next].state != ReadAhead::State::queued) ++s.next;
      if (s.next == s.slots.size()) return;
      slot = &s.slots[s.next++];
      slot->state = ReadAhead::State::reading;
    }
    JsonRead read = read_content_file(slot->path);
    {
      std::lock_guard lock(s.mutex);
      slot->read = std::move(read);
      slot->state = ReadAhead::State::ready;
    }
    s.ready.notify_all();
  }
}

// The record read ahead for `path`, or nothing when it was not (or was taken).
std::optional<JsonRead> take_read_ahead(const fs::path& path) {
  ReadAhead& s = read_ahead_state();
  if (!s.any.load(std::memory_order_acquire) || path.empty()) return std::nullopt;
  std::unique_lock lock(s.mutex);
  for (ReadAhead::Slot& slot : s.slots) {
    if (slot.path != path.native() || slot.state == ReadAhead::State::taken) continue;
    if (slot.state == ReadAhead::State::queued) {
      // No thread has begun it: read here rather than wait for one.
      slot.state = ReadAhead::State::taken;
      lock.unlock();
      return read_content_file(path);
    }
    s.ready.wait(lock, [&] { return slot.state == ReadAhead::State::ready; });
    slot.state = ReadAhead::State::taken;
    return std::move(slot.read);
  }
  return std::nullopt;
}

}  // namespace

const char* read_status_name(ReadStatus s) {
  switch (s) {
    case ReadStatus::ok: return "ok";
    case ReadStatus::missing: return "missing";
    case ReadStatus::unreadable: return "unreadable";
    case ReadStatus::empty: return "empty";
    case ReadStatus::bad_json: return "bad_json";
  }
  return "unknown";
}

TextRead read_text_file(const fs::path& path) {
  TextRead out;
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return out;
  if (fs::is_directory(path, ec)) {
    out.status = ReadStatus::unreadable;
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.status = ReadStatus::unreadable;
    return out;
  }
  // A regular file is read straight into its text at its size; anything else through a stream.
  const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : static_cast<std::uintmax_t>(-1);
  if (!ec && size != static_cast<std::uintmax_t>(-1)) {
    out.text.resize(static_cast<std::size_t>(size));
    in.read(out.text.data(), static_cast<std::streamsize>(size));
    out.text.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew since its size was taken is read to its end.
    if (in && in.peek() != std::char_traits<char>::eof()) {
      std::ostringstream rest;
      rest << in.rdbuf();
      out.text += rest.str();
    }
    if (in.bad()) {
      out.status = ReadStatus::unreadable;
      out.text.clear();
      return out;
    }
  } else {
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
      out.status = ReadStatus::unreadable;
      return out;
    }
    out.text = ss.str();
  }
  out.status = only_space(out.text) ? ReadStatus::empty : ReadStatus::ok;
  return out;
}

JsonRead parse_json_text(std::string_view text) {
  JsonRead out;
  if (only_space(text)) {
    out.status = ReadStatus::empty;
    out.error = "文本为空";
    return out;
  }
  // The game's own files take the quick reader, which also keeps to the nesting bound;
  // any text it is unsure of is measured for depth and read by the library.
  if (json_text::parse_plain(text, out.value, MAX_JSON_DEPTH)) {
    out.status = ReadStatus::ok;
    return out;
  }
  out.status = ReadStatus::bad_json;
  if (std::size_t at = too_deep_at(text, MAX_JSON_DEPTH); at != std::string_view::npos) {
    out.error = "JSON 嵌套超过 " + std::to_string(MAX_JSON_DEPTH) + " 层";
    out.error_byte = at + 1;
    return out;
  }
  try {
    out.value = Json::parse(text.begin(), text.end());
    out.status = ReadStatus::ok;
  } catch (const Json::parse_error& e) {
    out.error = e.what();
    out.error_byte = e.byte;
  } catch (const Json::exception& e) {
    out.error = e.what();
  }
  if (!out.ok()) out.value = Json();
  return out;
}

JsonRead read_json_file(const fs::path& path) {
  if (std::optional<JsonRead> quick = read_json_regular_file(path)) return std::move(*quick);
  TextRead t = read_text_file(path);
  if (!t.ok()) {
    JsonRead out;
    out.status = t.status;
    return out;
  }
  return parse_json_text(t.text);
}

void ContentDir::set_root(const fs::path& root) {
  std::lock_guard lock(g_root_mutex);
  g_root = root;
  g_root_set = true;
}

fs::path ContentDir::root() {
  {
    std::lock_guard lock(g_root_mutex);
    if (g_root_set) return g_root;
  }
  fs::path found = discover();
  set_root(found);
  return found;
}

fs::path ContentDir::discover(const fs::path& exe_dir) {
  std::error_code ec;
  if (const char* env = std::getenv("XIANLU_CONTENT_DIR"); env && *env) return fs::path(env);
  if (!exe_dir.empty()) {
    if (fs::is_directory(exe_dir / "assets", ec)) return exe_dir;
    if (fs::is_directory(exe_dir / ".." / "share" / "xianlu" / "assets", ec))
      return fs::weakly_canonical(exe_dir / ".." / "share" / "xianlu", ec);
  }
  return fs::path(XIANLU_SOURCE_DIR);
}

fs::path ContentDir::resolve(std::string_view rel) {
  std::string_view r = rel;
  if (r.starts_with("res://")) r.remove_prefix(6);
  fs::path p(r);
  if (p.empty() || p.is_absolute()) return {};
  for (const auto& part : p)
    if (part == "..") return {};  // content paths never leave the root
  return root() / p;
}

bool ContentDir::exists(std::string_view rel) {
  fs::path p = resolve(rel);
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

TextRead ContentDir::read_text(std::string_view rel) { return read_text_file(resolve(rel)); }

JsonRead ContentDir::read_json(std::string_view rel) {
  fs::path path = resolve(rel);
  if (std::optional<JsonRead> ahead = take_read_ahead(path)) return std::move(*ahead);
  return read_content_file(path);
}

void read_ahead(const std::vector<std::string>& rels, unsigned threads) {
  if (threads == 0 || rels.empty()) return;
  ReadAhead& s = read_ahead_state();
  {
    std::lock_guard lock(s.mutex);
    for (const std::string& rel : rels) {
      fs::path path = ContentDir::resolve(rel);
      if (path.empty()) continue;
      s.slots.emplace_back().path = path.native();
    }
  }
  s.any.store(true, std::memory_order_release);
  for (unsigned i = 0; i < threads; ++i) std::thread(read_ahead_worker, std::ref(s)).detach();
}

}  // namespace xianlu
