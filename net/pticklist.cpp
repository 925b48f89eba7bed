/*
 * Implements a slot list that copies items as raw bytes, a ring of recent tick items and a mutex
 * with a held flag. In the list, Used_ marks the occupied slots and the first Count_ entries of
 * Idx_ give the order, so adding and deleting must keep the two in step.
 */
#include "net/pticklist.h"

#include "foundation/exception.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace net {

// The list copies items with memcpy and moves them as bytes when it grows, which is valid only for
// such types.
static_assert(std::is_trivially_copyable_v<TTickListItem>);

TStaticList::TStaticList(std::string name, int item_size, int initial_size)
    : Name_(std::move(name)), ItemSize_(item_size) {
  // Zero slots would never grow, since AddPointer doubles the size.
  Grow(initial_size == 0 ? 16 : initial_size);
}

void TStaticList::Grow(int new_size) {
  Data_.resize(std::size_t(new_size) * std::size_t(ItemSize_));
  Used_.resize(std::size_t(new_size), 0);
  Idx_.resize(std::size_t(new_size), 0);
  Size_ = new_size;
}

void TStaticList::AddPointer(const void* item) {
  if (Count_ == Size_) Grow(Size_ * 2);
  const auto free = std::find(Used_.begin(), Used_.end(), 0);
  ZARN_ASSERT(free != Used_.end(), "PTickList");
  const int slot = int(free - Used_.begin());
  *free = 1;
  Idx_[std::size_t(Count_)] = slot;
  std::memcpy(Data_.data() + std::size_t(slot) * std::size_t(ItemSize_), item,
              std::size_t(ItemSize_));
  ++Count_;
}

void TStaticList::check_index(int index, const char* where) const {
  if (index < 0 || index >= Count_)
    throw foundation::Exception(Name_ + ": Invalid index : " + std::to_string(index) + where);
}

void* TStaticList::GetPointer(int index) {
  check_index(index, " in GET");
  return Data_.data() + std::size_t(Idx_[std::size_t(index)]) * std::size_t(ItemSize_);
}

void TStaticList::Delete(int index) {
  check_index(index, " in DELETE");
  const int slot = Idx_[std::size_t(index)];
  ZARN_ASSERT(Used_[std::size_t(slot)] == 1, "PTickList");
  Used_[std::size_t(slot)] = 0;
  // Closes the gap in the order only: deleting position 1 from 2, 0, 3 leaves 2, 3, and slot 0 is
  // free for reuse.
  std::copy(Idx_.begin() + index + 1, Idx_.begin() + Count_, Idx_.begin() + index);
  --Count_;
}

void TStaticList::Clear() {
  Count_ = 0;
  std::fill(Used_.begin(), Used_.end(), 0);
}

TTickHist::TTickHist(int limit, std::string name)
    : Data_(std::size_t(limit)), Name_(std::move(name)), Limit_(limit) {}

bool TTickHist::Add(std::int32_t tick, std::uint32_t id, std::string_view msg, std::uint32_t time) {
  // In a full ring this is the oldest item: with limit 4, head 1 and count 4 it is index 1, and
  // the head then moves to 2.
  TTickListItem& it = Data_[std::size_t((Head_ + Count_) % Limit_)];
  it.Tick = tick;
  it.ID = id;
  it.Time = time;
  it.Sent = false;
  it.Msg.set(msg);
  if (Count_ < Limit_) {
    ++Count_;
    return false;
  }
  Head_ = Head_ + 1 == Limit_ ? 0 : Head_ + 1;
  return true;
}

TTickListItem& TTickHist::GetItems(int index) {
  if (index < 0 || index >= Count_) throw foundation::Exception(Name_ + ": Invalid GetItem index.");
  return Data_[std::size_t((Head_ + index) % Limit_)];
}

void TMutex::Lock() {
  MHandle_.lock();
  Locked_ = true;
}

void TMutex::UnLock() {
  ZARN_ASSERT(Locked_, "PTickList");
  // Cleared while the mutex is still held, so it cannot overwrite the flag of the next holder.
  Locked_ = false;
  MHandle_.unlock();
}

}  // namespace net
