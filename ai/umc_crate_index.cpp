/*
 * Answers crate lookups by hex key through ordered searches. CrateHexIndex is a snapshot taken at
 * construction, while CrateListIndex keeps counts beside lists it only refers to, so those lists
 * must outlive it and change through it alone.
 */
#include "ai/umc_crate_index.h"

#include <algorithm>

#include "world/udatstr_globals.h"

namespace ai {

CrateHexIndex::CrateHexIndex() {
  for (world::tjednabedna* p = world::seznam_beden; p != nullptr; p = p->next)
    if (p->obj != nullptr && p->obj->placed) by_key_.emplace_back(p->obj->xs + 1024 * p->obj->ys, p->obj);
  // The stable sort keeps crates with equal keys in list order, so lower_bound finds the earlier
  // one.
  std::stable_sort(by_key_.begin(), by_key_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

world::TKQUnit* CrateHexIndex::at(std::int32_t key) const {
  const auto it = std::lower_bound(by_key_.begin(), by_key_.end(), key,
                                   [](const auto& e, std::int32_t k) { return e.first < k; });
  return it != by_key_.end() && it->first == key ? it->second : nullptr;
}

CrateListIndex::CrateListIndex(Lists& lists) : lists_(lists) {
  for (std::size_t l = 1; l <= kLists; ++l)
    for (std::int32_t i = 1; i <= lists[l].n; ++i) ++counts_[lists[l].items[i]][l];
}

bool CrateListIndex::in(std::int32_t key, std::size_t list) const {
  const auto it = counts_.find(key);
  return it != counts_.end() && it->second[list] > 0;
}

bool CrateListIndex::in_any(std::int32_t key) const {
  const auto it = counts_.find(key);
  return it != counts_.end() && std::any_of(it->second.begin() + 1, it->second.end(), [](auto c) { return c > 0; });
}

void CrateListIndex::include(std::int32_t key, std::size_t list) {
  if (in(key, list)) return;
  const std::int32_t before = lists_[list].n;
  incl_sezn(key, lists_[list]);
  // Compares lengths, so a key that incl_sezn did not append is not counted, and counts and list
  // stay in step.
  if (lists_[list].n > before) ++counts_[key][list];
}

void CrateListIndex::exclude(std::int32_t key, std::size_t list) {
  if (!in(key, list)) return;
  excl_sezn(key, lists_[list]);
  --counts_[key][list];
}

}  // namespace ai
