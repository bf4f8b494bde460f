#pragma once
// The choice log of a life: one entry a card, written on every answer and
// read only when the life is saved or its ledger is asked. The entries are
// held typed, their texts shared, and made records when the log is read:
// each entry once, the records kept for the next read. A log read back from
// a save is kept as it was read, ahead of the entries answered since.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class RunChoiceLog {
 public:
  struct Entry {
    std::string_view event_id;
    std::string_view kind;
    std::int64_t choice_index = 0;
    std::int64_t realm = 0;
    std::int64_t age = 0;
  };

  void clear();
  // A stored log that is no list reads as an empty one.
  void restore(const Json& stored);
  const Entry& append(std::string_view event_id, std::string_view kind, std::int64_t choice_index,
                      std::int64_t realm, std::int64_t age);
  // The log as the save file holds it.
  const Json& to_json() const;
  // One entry as the save file and the platform read it.
  static Json entry_json(const Entry& entry);

 private:
  // The records made so far: the restored log, then the entries up to `_written_count`.
  mutable Json _written = Json::array();
  mutable std::size_t _written_count = 0;
  std::vector<Entry> _entries;
};

}  // namespace xianlu
