// Indexes for the skirmish commander's crate memory: the map's placed
// crates by hex, and how often each hex stands in each of the seven crate
// lists.  Both are ordered containers filled in a fixed order, so a lookup
// answers what a walk of the map's crate list or of the remembered lists
// would answer.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ai/umcdata.h"
#include "world/udatstr_units.h"

namespace ai {

// The placed crates of `world::seznam_beden` by their key x + 1024 * y; of
// two crates on one hex the one earlier in the list answers.
class CrateHexIndex {
 public:
  CrateHexIndex();
  world::TKQUnit* at(std::int32_t key) const;

 private:
  std::vector<std::pair<std::int32_t, world::TKQUnit*>> by_key_;  // sorted by key, stable
};

// Counts of each key in the lists 1..7, kept in step by include and
// exclude, which do what incl_sezn and excl_sezn do on the lists.
class CrateListIndex {
 public:
  static constexpr std::size_t kLists = 7;
  using Lists = world::parray<tsezn, 1, kLists>;
  explicit CrateListIndex(Lists& lists);
  bool in(std::int32_t key, std::size_t list) const;
  bool in_any(std::int32_t key) const;
  void include(std::int32_t key, std::size_t list);
  void exclude(std::int32_t key, std::size_t list);

 private:
  Lists& lists_;
  std::map<std::int32_t, std::array<std::uint16_t, kLists + 1>> counts_;
};

}  // namespace ai
