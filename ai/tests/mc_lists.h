// Integer lists as the script hands them to the commanders' built-ins.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ai/umcdata.h"

namespace ai {

// A new list of the values in order; the caller frees it (plist_destroy).
inline tlist* ints(std::initializer_list<std::int32_t> v) {
  tlist* head = nullptr;
  tlist* end = nullptr;
  for (std::int32_t x : v) add_int_at_end(head, end, x);
  return head;
}

}  // namespace ai
