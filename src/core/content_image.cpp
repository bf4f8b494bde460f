#include "core/content_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/content.h"
#include "core/files.h"

namespace xianlu::content_image {

namespace fs = std::filesystem;

namespace {

// Layout, in the machine's own byte order (the image never leaves the build):
//   magic, byte-order mark, file count,
//   per file: path length, path, size, modification time (ns), value offset, value length,
//   the values.
// A value is a kind byte and its body: a number in 8 bytes; a text as its
// length and bytes; a list as its count and items; a record as its count and
// (key length, key, value) members, in order.
constexpr char MAGIC[8] = {'X', 'L', 'C', 'I', 'M', 'G', '0', '1'};
constexpr std::uint32_t ORDER_MARK = 0x01020304u;

enum Kind : std::uint8_t { NUL, FALSE, TRUE, INT, UINT, REAL, TEXT, LIST, RECORD };

std::int64_t mtime_ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

template <class T>
void put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A kind byte and the value's bytes as they lie in memory.
template <class T>
bool put_kind(std::string& out, Kind kind, T v) {
  out += static_cast<char>(kind);
  put(out, v);
  return true;
}

// A length as four bytes; false for one that does not fit (no content file comes near).
bool put_length(std::string& out, std::size_t n) {
  if (n > UINT32_MAX) return false;
  put(out, static_cast<std::uint32_t>(n));
  return true;
}

bool put_text(std::string& out, std::string_view s) {
  if (!put_length(out, s.size())) return false;
  out.append(s);
  return true;
}

bool encode(const Json& v, std::string& out) {
  using V = nlohmann::detail::value_t;
  switch (v.type()) {
    case V::null: out += static_cast<char>(NUL); return true;
    case V::boolean: out += static_cast<char>(v.get_ref<const Json::boolean_t&>() ? TRUE : FALSE); return true;
    case V::number_integer: return put_kind(out, INT, v.get_ref<const Json::number_integer_t&>());
    case V::number_unsigned: return put_kind(out, UINT, v.get_ref<const Json::number_unsigned_t&>());
    case V::number_float: return put_kind(out, REAL, v.get_ref<const Json::number_float_t&>());
    case V::string:
      out += static_cast<char>(TEXT);
      return put_text(out, v.get_ref<const std::string&>());
    case V::array:
      out += static_cast<char>(LIST);
      if (!put_length(out, v.size())) return false;
      for (const Json& e : v.get_ref<const Json::array_t&>())
        if (!encode(e, out)) return false;
      return true;
    case V::object:
      out += static_cast<char>(RECORD);
      if (!put_length(out, v.size())) return false;
      for (const auto& [key, e] : v.get_ref<const Json::object_t&>())
        if (!put_text(out, key) || !encode(e, out)) return false;
      return true;
    default:
      return false;  // no content file holds bytes or a discarded value
  }
}

// Reads what `encode` wrote, every length checked against what is left, so a
// damaged image gives up instead of reading past its end.
struct Decoder {
  const char* p;
  const char* end;

  template <class T>
  bool take(T& v) {
    if (static_cast<std::size_t>(end - p) < sizeof v) return false;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return true;
  }
  bool take_text(std::string_view& s) {
    std::uint32_t n = 0;
    if (!take(n) || static_cast<std::size_t>(end - p) < n) return false;
    s = std::string_view(p, n);
    p += n;
    return true;
  }

  bool value(Json& out, std::size_t depth_left) {
    std::uint8_t kind = 0;
    if (!take(kind)) return false;
    switch (kind) {
      case NUL: out = nullptr; return true;
      case FALSE: out = false; return true;
      case TRUE: out = true; return true;
      case INT: return number<std::int64_t>(out);
      case UINT: return number<std::uint64_t>(out);
      case REAL: return number<double>(out);
      case TEXT: {
        std::string_view s;
        if (!take_text(s)) return false;
        out = s;
        return true;
      }
      case LIST: {
        std::uint32_t n = 0;
        // Every item takes at least its kind byte.
        if (depth_left == 0 || !take(n) || static_cast<std::size_t>(end - p) < n) return false;
        out = Json::array();
        Json::array_t& items = out.get_ref<Json::array_t&>();
        items.resize(n);
        for (Json& e : items)
          if (!value(e, depth_left - 1)) return false;
        return true;
      }
      case RECORD: {
        std::uint32_t n = 0;
        // Every member takes at least a key length and a kind byte.
        if (depth_left == 0 || !take(n) || static_cast<std::size_t>(end - p) / 5 < n) return false;
        out = Json::object();
        Json::object_t& members = out.get_ref<Json::object_t&>();
        members.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
          std::string_view key;
          if (!take_text(key)) return false;
          // Room was made for all of them: no member moves while the next is read.
          if (!value(members.emplace(key, Json()).first->second, depth_left - 1)) return false;
        }
        return true;
      }
      default:
        return false;
    }
  }
  template <class T>
  bool number(Json& out) {
    T v{};
    if (!take(v)) return false;
    out = v;
    return true;
  }
};

struct Entry {
  std::string rel;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
  std::string_view value;
};

// An open image: the file mapped for the process's life, and its index.
struct Image {
  void* map = nullptr;
  std::size_t map_size = 0;
  std::vector<Entry> entries;  // by path
  ~Image() {
    if (map) ::munmap(map, map_size);
  }
  const Entry* find(std::string_view rel) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), rel,
                               [](const Entry& e, std::string_view r) { return e.rel < r; });
    return it != entries.end() && it->rel == rel ? &*it : nullptr;
  }
};

std::mutex g_mutex;
std::shared_ptr<const Image> g_image;

std::shared_ptr<const Image> current() {
  std::lock_guard lock(g_mutex);
  return g_image;
}

bool read_index(Image& image) {
  Decoder d{static_cast<const char*>(image.map), static_cast<const char*>(image.map) + image.map_size};
  char magic[sizeof MAGIC];
  std::uint32_t order = 0;
  std::uint32_t count = 0;
  if (!d.take(magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) return false;
  if (!d.take(order) || order != ORDER_MARK || !d.take(count)) return false;
  const char* base = static_cast<const char*>(image.map);
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry e;
    std::string_view rel;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    if (!d.take_text(rel) || !d.take(e.size) || !d.take(e.mtime) || !d.take(offset) || !d.take(length)) return false;
    if (offset > image.map_size || length > image.map_size - offset) return false;
    e.rel = std::string(rel);
    e.value = std::string_view(base + offset, length);
    image.entries.push_back(std::move(e));
  }
  std::sort(image.entries.begin(), image.entries.end(), [](const Entry& a, const Entry& b) { return a.rel < b.rel; });
  return true;
}

}  // namespace

std::vector<std::string> content_files(const fs::path& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root / "assets" / "data", ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      out.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

bool write(const fs::path& root, const std::vector<std::string>& rels, const fs::path& out, std::string* error) {
  struct Part {
    std::string rel;
    struct stat st;
    std::string value;
  };
  std::vector<Part> parts;
  for (const std::string& rel : rels) {
    const fs::path path = root / rel;
    Part part{rel, {}, {}};
    // The time is taken before the text: a file changed while it is read
    // then no longer matches what the image holds, and is parsed at start.
    if (::stat(path.c_str(), &part.st) != 0 || !S_ISREG(part.st.st_mode)) continue;
    const JsonRead read = read_json_file(path);
    if (!read.ok() || !encode(read.value, part.value)) continue;
    parts.push_back(std::move(part));
  }
  std::string index;
  index.append(MAGIC, sizeof MAGIC);
  put(index, ORDER_MARK);
  put(index, static_cast<std::uint32_t>(parts.size()));
  std::size_t index_size = index.size();
  for (const Part& part : parts) index_size += sizeof(std::uint32_t) + part.rel.size() + 4 * sizeof(std::uint64_t);
  std::uint64_t offset = index_size;
  for (const Part& part : parts) {
    put_text(index, part.rel);  // a path's length always fits
    put(index, static_cast<std::uint64_t>(part.st.st_size));
    put(index, mtime_ns(part.st));
    put(index, offset);
    put(index, static_cast<std::uint64_t>(part.value.size()));
    offset += part.value.size();
  }
  std::string text = std::move(index);
  text.reserve(offset);
  for (const Part& part : parts) text += part.value;
  return files::write_atomic(out, text, error);
}

bool open(const fs::path& path) {
  close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  auto image = std::make_shared<Image>();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    image->map_size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, image->map_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) image->map = map;
  }
  ::close(fd);
  if (!image->map || !read_index(*image)) return false;
  std::lock_guard lock(g_mutex);
  g_image = std::move(image);
  return true;
}

void close() {
  std::lock_guard lock(g_mutex);
  g_image.reset();
}

std::optional<Json> read(const fs::path& root, const fs::path& path) {
  const std::shared_ptr<const Image> image = current();
  if (!image) return std::nullopt;
  // Only a path under the root the content is read from; the rest of it names the file.
  const std::string& p = path.native();
  const std::string& r = root.native();
  if (r.empty() || p.size() <= r.size() || p.compare(0, r.size(), r) != 0) return std::nullopt;
  std::string_view rel(p);
  rel.remove_prefix(r.size());
  if (r.back() != '/') {
    if (rel.front() != '/') return std::nullopt;
    rel.remove_prefix(1);
  }
  const Entry* entry = image->find(rel);
  if (!entry) return std::nullopt;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != entry->size ||
      mtime_ns(st) != entry->mtime)
    return std::nullopt;
  Decoder d{entry->value.data(), entry->value.data() + entry->value.size()};
  Json value;
  if (!d.value(value, MAX_JSON_DEPTH) || d.p != d.end) return std::nullopt;
  return value;
}

}  // namespace xianlu::content_image
