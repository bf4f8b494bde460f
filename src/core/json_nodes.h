#pragma once
// The allocator of `Json`'s nodes. Nlohmann keeps every string, array and
// object of a value in a node of its own (a few dozen bytes), and a card
// builds and drops many such values; a thread keeps a short list of freed
// nodes per size and hands them out again without asking the heap.
//
// Every node is an ordinary block of its size class from ::operator new, so a
// node freed on another thread, or after the thread's list is full or gone,
// simply goes back to the heap.

#include <cstddef>
#include <cstdint>
#include <new>

namespace xianlu::json_detail {

struct NodeCache {
  // Size classes of 16, 32, 48 and 64 bytes; larger nodes go to the heap.
  static constexpr std::size_t CLASSES = 4;
  static constexpr std::uint32_t KEEP = 2048;
  enum State : std::uint8_t { UNARMED, OPEN, CLOSED };

  void* head[CLASSES];
  std::uint32_t count[CLASSES];
  State state;
};

// Trivial, so reaching it costs no guard; the list is emptied by a thread-exit hook armed on first use.
inline constinit thread_local NodeCache node_cache{};

// Arms the thread-exit hook (out of line: it owns a thread_local with a destructor).
void open_node_cache();

constexpr std::size_t node_class(std::size_t bytes) { return (bytes + 15) / 16 - 1; }

// The sized form where the compiler declares it (clang only with -fsized-deallocation).
inline void free_block(void* p, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef __cpp_sized_deallocation
  ::operator delete(p, bytes);
#else
  ::operator delete(p);
#endif
}

inline void* take_node(std::size_t cls) {
  NodeCache& c = node_cache;
  if (void* p = c.head[cls]) {
    c.head[cls] = *static_cast<void**>(p);
    --c.count[cls];
    return p;
  }
  return ::operator new((cls + 1) * 16);
}

inline void give_node(void* p, std::size_t cls) {
  NodeCache& c = node_cache;
  if (c.state != NodeCache::OPEN) [[unlikely]] {
    if (c.state == NodeCache::UNARMED) open_node_cache();
  }
  if (c.state == NodeCache::OPEN && c.count[cls] < NodeCache::KEEP) {
    *static_cast<void**>(p) = c.head[cls];
    c.head[cls] = p;
    ++c.count[cls];
    return;
  }
  free_block(p, (cls + 1) * 16);
}

template <class T>
struct NodeAllocator {
  using value_type = T;
  static constexpr bool CACHED = sizeof(T) <= NodeCache::CLASSES * 16 && alignof(T) <= 16;

  NodeAllocator() noexcept = default;
  template <class U>
  NodeAllocator(const NodeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (CACHED && n == 1) return static_cast<T*>(take_node(node_class(sizeof(T))));
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (CACHED && n == 1) return give_node(p, node_class(sizeof(T)));
    free_block(p, n * sizeof(T));
  }

  template <class U>
  friend bool operator==(const NodeAllocator&, const NodeAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace xianlu::json_detail
