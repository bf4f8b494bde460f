// RunChoiceLog: the typed log and its texts, held once for the process.

#include "state/run_choice_log.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/text_key_hash.h"

namespace xianlu {

namespace {

// The ids and kinds logged are the content's own, a few thousand texts at
// most: each is stored once for the process and every entry points at it.
std::string_view shared_text(std::string_view text) {
  // Each thread keeps its last answers in front of the shared set: most texts
  // of a batch were met before and are found without the lock.
  struct Seen {
    std::size_t hash = 0;
    std::string_view text;
  };
  constexpr std::size_t SEEN_SLOTS = 4096;
  thread_local std::vector<Seen> seen(SEEN_SLOTS);
  // An id or a kind is a short text, hashed twice a card: the records' own index hash, not a byte loop.
  const std::size_t hash = TextKeyHash{}(text);
  Seen& slot = seen[hash & (SEEN_SLOTS - 1)];
  if (slot.hash == hash && slot.text == text && slot.text.data() != nullptr) return slot.text;

  static std::mutex guard;
  // Never freed: a log may still point at its texts while the process ends.
  static auto* const texts = new std::unordered_set<std::string, TextKeyHash, std::equal_to<>>();
  std::string_view shared;
  {
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = texts->find(text);
    shared = found != texts->end() ? std::string_view(*found) : std::string_view(*texts->emplace(text).first);
  }
  slot = Seen{hash, shared};
  return shared;
}

}  // namespace

void RunChoiceLog::clear() {
  _written = Json::array();
  _written_count = 0;
  _entries.clear();
}

void RunChoiceLog::restore(const Json& stored) {
  _written = stored.is_array() ? stored : Json::array();
  _written_count = 0;
  _entries.clear();
}

const RunChoiceLog::Entry& RunChoiceLog::append(std::string_view event_id, std::string_view kind,
                                                std::int64_t choice_index, std::int64_t realm, std::int64_t age) {
  // A life answers about a hundred cards: room for them at the first.
  if (_entries.capacity() == 0) _entries.reserve(128);
  return _entries.emplace_back(Entry{shared_text(event_id), shared_text(kind), choice_index, realm, age});
}

Json RunChoiceLog::entry_json(const Entry& entry) {
  Json record(Json::value_t::object);
  Json::object_t& members = record.get_ref<Json::object_t&>();
  members.reserve(5);
  members.emplace("event_id", std::string(entry.event_id));
  members.emplace("kind", std::string(entry.kind));
  members.emplace("choice_index", entry.choice_index);
  members.emplace("realm", entry.realm);
  members.emplace("age", entry.age);
  return record;
}

const Json& RunChoiceLog::to_json() const {
  for (; _written_count < _entries.size(); ++_written_count) _written.push_back(entry_json(_entries[_written_count]));
  return _written;
}

}  // namespace xianlu
