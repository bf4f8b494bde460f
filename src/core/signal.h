#pragma once
// A small synchronous signal: the core announces changes without Qt.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Qt's `emit` keyword is an empty macro that would eat the member's name
// when this header follows a Qt header; the core's signals are emitted from
// core code only.
#ifdef emit
#pragma push_macro("emit")
#undef emit
#define XIANLU_SIGNAL_RESTORE_EMIT
#endif

namespace xianlu {

template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  // Returns an id for disconnect.
  std::uint64_t connect(Slot slot) {
    _slots.emplace_back(++_next_id, std::move(slot));
    return _next_id;
  }
  void disconnect(std::uint64_t id) {
    std::erase_if(_slots, [id](const auto& s) { return s.first == id; });
  }
  void disconnect_all() { _slots.clear(); }
  std::size_t connection_count() const { return _slots.size(); }

  // Calls every slot in connection order; slots may disconnect themselves.
  void emit(Args... args) const {
    if (_slots.empty()) return;
    auto held = _slots;  // a slot may change the list while we walk it
    for (const auto& s : held) s.second(args...);
  }

 private:
  std::vector<std::pair<std::uint64_t, Slot>> _slots;
  std::uint64_t _next_id = 0;
};

}  // namespace xianlu

#ifdef XIANLU_SIGNAL_RESTORE_EMIT
#pragma pop_macro("emit")
#undef XIANLU_SIGNAL_RESTORE_EMIT
#endif
