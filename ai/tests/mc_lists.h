// Integer lists as the script hands them to the commanders' built-ins.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ai/umcdata.h"

namespace ai {

// A new list of the values in order; the caller frees it (plist_destroy).
inline tlist* ints(std::initializer_list<std::int32_t> v) {
  tlist* head = nullptr;
  tlist* end = nullptr;
  for (std::int32_t x : v) add_int_at_end(head, end, x);
  return head;
}

// The lists of one test, freed when it ends.
struct Lists {
  std::vector<tlist*> owned;

  Lists() = default;
  Lists(const Lists&) = delete;
  Lists& operator=(const Lists&) = delete;
  ~Lists() {
    for (tlist*& l : owned) plist_destroy(l);
  }
  // Takes the list over.
  tlist* keep(tlist* l) {
    owned.push_back(l);
    return l;
  }
  tlist* ints(std::initializer_list<std::int32_t> v) { return keep(ai::ints(v)); }
  tlist* ints(const std::vector<std::int32_t>& v) {
    tlist* head = nullptr;
    tlist* end = nullptr;
    for (std::int32_t x : v) add_int_at_end(head, end, x);
    return keep(head);
  }
  // Elements that are lists of integers, or a plain integer where the
  // inner list has one element and `plain` is set.
  tlist* lists(std::initializer_list<std::vector<std::int32_t>> v, bool plain = false) {
    tlist* head = nullptr;
    tlist** at = &head;
    for (const auto& e : v) {
      *at = new tlist;
      if (plain && e.size() == 1) {
        (*at)->value.typ = vk_int;
        (*at)->value.intval = e[0];
      } else {
        (*at)->value.typ = vk_list;
        tlist* end = nullptr;
        for (std::int32_t x : e) add_int_at_end((*at)->value.listval, end, x);
        (*at)->value.listcount = std::int32_t(e.size());
      }
      at = &(*at)->next;
    }
    return keep(head);
  }
};

}  // namespace ai
