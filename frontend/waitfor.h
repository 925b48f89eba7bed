// The wait-for list: the players that a multiplayer game waits for while it
// loads or while a player does not answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace frontend {

class TWaitFor {
 public:
  void Show() { Visible = true; }
  void Hide() {
    Visible = false;
    PrevState = 0;
  }
  // Ten times a second, and at once after State changed: the awaited
  // players of world::MultiDef (time from foundation::GameTimeSource) sent to FROMKQ_MULTIPLAYER_WAITFOR_LIST.
  void Idle();
  // The script call for the current list.
  std::string ListCall() const;

  std::vector<std::string> Lst;  // the awaited players' names
  std::uint8_t State = 0;        // 2 people room, 3 loading, 4 game
  std::uint8_t PrevState = 0;    // 0: undefined
  std::uint32_t LastUpdate = 0;  // millisecond tick of the last list sent
  std::int32_t LastSide = 0;
  bool Visible = false;
  // The player entry that serves the match (-1 none), set by the
  // multiplayer session together with State.
  std::int32_t ServerPlayer = -1;
};

// Shown when a multiplayer connection is lost; created empty by start-up.
extern std::unique_ptr<TWaitFor> ConnLostForm;

}  // namespace frontend
