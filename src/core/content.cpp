#include "core/content.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

JsonRead ContentDir::read_json(std::string_view rel) { return read_json_file(resolve(rel)); }

}  // namespace xianlu
