// A store of fixed-size records for a type whose records are made and
// freed in great numbers: blocks of slots, the free ones linked through
// their first bytes and taken back first.  The records of one type then
// lie together, apart from the other allocations of the heap, so the lists
// that link them are walked through few cache lines.  Never returns memory
// to the heap; addresses decide nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace foundation {

template <std::size_t Size, std::size_t Align>
class NodeStore {
 public:
  void* take() {
    if (free_ == nullptr) grow();
    void* p = free_;
    free_ = *static_cast<void**>(p);
    return p;
  }
  void give(void* p) noexcept {
    *static_cast<void**>(p) = free_;
    free_ = p;
  }

 private:
  static constexpr std::size_t kBlock = 256;
  struct Slot {
    alignas(Align) std::byte bytes[Size < sizeof(void*) ? sizeof(void*) : Size];
  };
  void grow() {
    blocks_.push_back(std::make_unique<Slot[]>(kBlock));
    Slot* b = blocks_.back().get();
    for (std::size_t i = kBlock; i-- > 0;) give(&b[i]);  // taken in address order
  }
  std::vector<std::unique_ptr<Slot[]>> blocks_;
  void* free_ = nullptr;
};

// The one store of T's records; it outlives every static object, so
// records freed at exit still go back.
template <typename T>
NodeStore<sizeof(T), alignof(T)>& node_store() {
  static auto* store = new NodeStore<sizeof(T), alignof(T)>;
  return *store;
}

// A base that makes `new T` and `delete` take T's records from
// node_store<T>() (struct T : NodeStored<T>).
template <typename T>
struct NodeStored {
  static void* operator new(std::size_t) { return node_store<T>().take(); }
  static void operator delete(void* p) noexcept {
    if (p != nullptr) node_store<T>().give(p);
  }
};

}  // namespace foundation
