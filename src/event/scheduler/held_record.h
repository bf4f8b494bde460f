#pragma once
// HeldRecord: the scheduler's current event. A card the pipeline left as the
// pool loaded it is held by pointer to that shared record (which lives as long
// as the process's content), not copied; the first write through the holder
// makes its private copy, so every reader sees what a copy would have shown.

#include <utility>

#include "core/json.h"

namespace xianlu {

class HeldRecord {
 public:
  HeldRecord() = default;

  // The record as it stands; what readers use.
  const Json& get() const { return _shared ? *_shared : _own; }
  operator const Json&() const { return get(); }  // NOLINT(google-explicit-constructor): read like the record

  // The writable record, copied from the shared one on first use.
  Json& edit() {
    if (_shared) {
      _own = *_shared;
      _shared = nullptr;
    }
    return _own;
  }

  HeldRecord& operator=(const Json& record) {
    _shared = nullptr;
    _own = record;
    return *this;
  }
  HeldRecord& operator=(Json&& record) {
    _shared = nullptr;
    _own = std::move(record);
    return *this;
  }
  // Holds a record that is not changed nor freed while held: one of the shared
  // content, or of the run's opening list.
  void lend(const Json& shared) { _shared = &shared; }

  template <typename K>
  Json& operator[](K&& key) {
    return edit()[std::forward<K>(key)];
  }
  template <typename K>
  const Json& operator[](K&& key) const {
    return get()[std::forward<K>(key)];
  }
  template <typename... A>
  decltype(auto) value(A&&... args) const {
    return get().value(std::forward<A>(args)...);
  }
  template <typename K>
  bool contains(K&& key) const {
    return get().contains(std::forward<K>(key));
  }
  friend bool operator==(const HeldRecord& a, const Json& b) { return a.get() == b; }

 private:
  const Json* _shared = nullptr;
  Json _own = Json::object();
};

}  // namespace xianlu
