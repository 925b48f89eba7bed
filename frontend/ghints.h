// The in-game hints of the game screen: the list that the hint module fills
// (hints of the game and the mission scripts, each with its PANX element)
// and the panels' click handling removes from.  Until the hint definitions
// are read no hint is added: the list stays empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {
class TPANX_Element;
}

namespace frontend {

struct THint {
  std::u16string Hint;
  std::uint64_t Time = 0, ExpireTime = 0;
  std::int32_t Typ = 0;
  std::int32_t HX = 0, Dir = 0;
  std::int32_t x = -1, y = -1;  // the map hex; -1 when the hint has no place
  bool Deleted = false;
  render::TPANX_Element* PANX_Element = nullptr;
};

extern std::vector<THint> GameHints;

}  // namespace frontend
