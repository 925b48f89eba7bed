// Command containers of the match server and client, and their mutex.
//
// `TStaticList` keeps fixed-size items in slots that never move while the
// item is in the list: the list order lives in an index array, so deleting
// the first item (a queue of due commands) shifts only that array, and a
// pointer to an item stays valid until the item is deleted or the list
// grows.  `TTickList` is the list of tick items.  `TTickHist` is a ring of
// the last `Limit` tick items; when it is full a new item replaces the
// oldest.  None of them is thread-safe: every shared instance is used under
// its owner's `TMutex`.
//
//   Data  [slot 0][slot 1][slot 2]...      items, never moved by Delete
//   Used  [  1   ][  0   ][  1   ]...      1 = occupied
//   Idx   [  2   ][  0   ]...              list position -> slot
#pragma once

#include "net/ppacket.h"

#include <cstdint>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// One command, or one tick's commands on the server.
struct TTickListItem {
  std::int32_t Tick = 0;    // game tick at which it runs
  std::uint32_t ID = 0;     // command identifier (prefix: sender's position + 1)
  std::uint32_t Time = 0;   // the sender's millisecond clock when it was made
  bool Sent = false;        // the server has sent this tick to the clients
  TShortStr<255> Msg;       // the command text
};

// Slot list of fixed-size items, by bytes.
class TStaticList {
 public:
  // Grows to `initial_size` slots, 16 when 0 is given.
  TStaticList(std::string name, int item_size, int initial_size);

  int Size() const { return Size_; }
  int Count() const { return Count_; }
  int ItemSize() const { return ItemSize_; }
  const std::string& Name() const { return Name_; }

  // Reallocates to `new_size` slots; the new ones are free.
  void Grow(int new_size);
  // Copies ItemSize bytes into the lowest free slot, doubling the size when
  // full, and appends the item to the list.
  void AddPointer(const void* item);
  // The item at list position `index`; raises "<Name>: Invalid index : <i>
  // in GET" outside 0 .. Count-1.
  void* GetPointer(int index);
  // Frees the item's slot; later items move one position forward.  Raises
  // "... in DELETE" outside 0 .. Count-1.
  void Delete(int index);
  // Empties the list; the slots stay allocated.
  void Clear();

 private:
  void check_index(int index, const char* where) const;

  std::string Name_;
  int ItemSize_;
  int Size_ = 0;
  int Count_ = 0;
  std::vector<std::uint8_t> Data_;
  std::vector<std::uint8_t> Used_;
  std::vector<std::int32_t> Idx_;
};

class TTickList : public TStaticList {
 public:
  TTickList(std::string name, int initial_size)
      : TStaticList(std::move(name), int(sizeof(TTickListItem)), initial_size) {}
  void Add(const TTickListItem& item) { AddPointer(&item); }
  TTickListItem* GetItem(int index) { return static_cast<TTickListItem*>(GetPointer(index)); }
};

// Ring of the last `Limit` tick items.
class TTickHist {
 public:
  TTickHist(int limit, std::string name);

  int Limit() const { return Limit_; }
  int Count() const { return Count_; }
  int Head() const { return Head_; }

  // Appends an item (Sent = false).  True when the ring was full and the
  // oldest item was replaced: the first tick held moves up by one.
  bool Add(std::int32_t tick, std::uint32_t id, std::string_view msg, std::uint32_t time);
  // The item `index` places after the oldest; raises "<Name>: Invalid
  // GetItem index." outside 0 .. Count-1.
  TTickListItem& GetItems(int index);
  void Clear() { Head_ = Count_ = 0; }

 private:
  int Head_ = 0;
  std::vector<TTickListItem> Data_;
  std::string Name_;
  int Limit_;
  int Count_ = 0;
};

// A mutex that knows whether it is held; Lock and UnLock also serve
// std::lock_guard as lock and unlock.
class TMutex {
 public:
  void Lock();
  // Fails the module's assertion when the mutex is not held.
  void UnLock();
  bool Locked() const { return Locked_; }

  void lock() { Lock(); }
  void unlock() { UnLock(); }

 private:
  std::mutex MHandle_;
  std::atomic<bool> Locked_ = false;
};

}  // namespace net
