// The data behind the game screen's panels that the in-game interface
// scripts draw: the three face boxes (portraits of the player's people,
// vehicles and buildings with their bars, flashes and icons), the resource
// panel (the player's pools), the chat log, the interface hint and the
// clicks on hints and skill hints.
//
// The face table is rebuilt whenever the unit table changed
// (world::jednotky_zmeneny) and its states refreshed every idle pass.  The
// people's faces are ordered by sort number, then the newer unit first,
// with the important characters (importance 100 or more) ahead of all; a
// Lua comparator named by KQ_FACESORT may order them again, and its order
// is taken only when it is a permutation of the faces.
#pragma once

#include "frontend/u_mouse.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace drawing {
class TFaceList;
}
namespace render {
class TPANX_Element;
struct TPANX_UL_UpdateData;
struct TPANX_UL_UpdateUnitData;
}
namespace world {
class TKQUnit;
struct tpool;
}  // namespace world

namespace frontend {

// ---- Face boxes ----------------------------------------------------------------------------

inline constexpr std::int32_t kMaxFaces = 20001;

struct TDXFace {
  std::int32_t MyFaceIndex = 0;
  drawing::TFaceList* FL = nullptr;
  double HP = 0, HP2 = 0;
  std::int32_t Selected = 0;  // 0 no, 1 selected, 2 selected and active
  std::string RemCnt;         // "count/limit" of remote vehicles, or empty
  bool SingleBar = false, RemContDriver = false, BudIsTeleport = false, IsRemote = false;
  TGreyState GreyState = grey_none;
  std::array<bool, 4> DoFlash{};
  std::array<std::uint64_t, 4> LastFlash{};
  std::int32_t LIcon = 0, RIcon = 0;
  bool DeadUnit = false;
};

struct TMyFace {
  std::int32_t Index = 0;     // unit number
  std::int32_t BoxIndex = 0;  // 1 people, 2 vehicles, 3 buildings
  std::unique_ptr<TDXFace> Face;
};

class TFaceBox {
 public:
  std::int32_t FaceType = 0;  // 0 people, 1 vehicles, 2 buildings
  std::int32_t FaceCount = 0;
  std::vector<std::int32_t> FaceIndexes;  // into MyFaces, in display order
  // Rows, columns and face size for a box of the size; zeros when empty.
  void GetSizesEtc(std::int32_t width, std::int32_t height, std::int32_t& rows, std::int32_t& cols,
                   std::int32_t& face_h, std::int32_t& face_w) const;
};

extern std::array<TFaceBox, 3> FaceBoxes;
extern std::vector<TMyFace> MyFaces;
// The Lua comparator of the people's faces; empty for none.
extern std::string PANX_FACESORTCALLBACK;

// Which units may have a face by their technology type (0 and the factory
// extensions may not); without it every unit may.
extern bool (*FaceTechAllowed)(const world::TKQUnit& unit);
// The info-panel table text of a unit for the Lua sort (without it
// "{ID=<n>,SORTINDEX=<i>}").
extern std::string (*FaceSortInfo)(std::int32_t unit, std::int32_t sort_index);

void ClearFaceBoxes();
// Rebuilds the face table when the unit table changed, then refreshes every
// face's state; `now` is the millisecond clock of the flashes.
void RefreshFaces(std::uint64_t now);
// Whether face a comes before face b among the people.
bool FaceSortProc(const TMyFace& a, const TMyFace& b);
// The Lua table of the faces (indices into MyFaces) in their order.
std::string MakeLUAFaceList(const std::vector<std::int32_t>& faces);
// The faces in the order of the sort's indices when those are a permutation
// of 0..n-1; otherwise the faces as they were.
std::vector<std::int32_t> ApplySortOrder(const std::vector<std::int32_t>& faces,
                                         const std::vector<std::int32_t>& order);
// The people's faces ordered by the Lua comparator.
std::vector<std::int32_t> SortFaceList(const std::vector<std::int32_t>& faces, const std::string& callback);

// The face box lists of the interface (PANX unit lists, KQ_UNITLIST_SETUP):
// box 0..2 takes the list element, whose user data becomes box + 1 and
// whose procedures give the layout and each face's look from the box.
void UnitListSetup(std::int32_t box, std::int32_t id);
render::TPANX_Element* FaceListElement(std::int32_t box);
void UnitListUpdate(std::int32_t user_data, render::TPANX_UL_UpdateData& d);
void UnitListUpdateUnit(std::int32_t user_data, std::int32_t pos, render::TPANX_UL_UpdateUnitData& r);
void UnitListClick(std::int32_t user_data, std::int32_t pos, std::uint8_t button);
void UnitListMoveMouse(std::int32_t user_data, std::int32_t pos);

// ---- Resource panel ------------------------------------------------------------------------

struct TResourcePanel {
  std::int32_t ActiveNum = -1;  // position of the active building's pool, -1 none
  std::int32_t Num = 0;
  std::array<std::int32_t, 256> Idx{};  // pool numbers, 1-based
  std::int32_t LastHint = 0;
};
extern TResourcePanel ResourcePanel;
extern std::int32_t LastRTextTop;

// The player's pools listed, then the text rows placed below them.
void RefreshPools();
std::string MakeResourcePool(const world::tpool& pool);
std::string GetResourcePools_Lua();
// "FROMKQ_REFRESHPOOLS(Num,ActiveNum,{...})".
std::string RefreshPoolsCall();
void AdjustRTexts(std::int32_t top);

// ---- Chat log, interface hint, hint clicks -------------------------------------------------

struct TChatLogData {
  std::u16string Text;
  std::int32_t Typ = 0;
  std::uint64_t Time = 0;
};
struct TChatLog {
  std::array<TChatLogData, 5> Data;
  std::int32_t Count = 0;  // at most 4
  std::uint64_t NextRefresh = 0;
};
extern TChatLog ChatLog;

// Each line of the message to the chat panel, the whole message into the
// chat log, the dialogue log and the console.
void AddToChatLog(const std::u16string& text, std::int32_t type);
// The hint line of the interface for `time` ms (0: no end); empty clears it.
void SetInterfaceHint(const std::u16string& text, std::int32_t time);
void _SIHProc(const std::u16string& text, std::int32_t time, bool to_console);

// A click on a hint's element: the left button shows it (and may centre the
// view on its place); either button removes it.
void PANX_DoHint(render::TPANX_Element* element, bool left);
void PANX_AddFreeHintElement(render::TPANX_Element* element);
void PANX_FreeHintElements();
// A click on skill hint 1..4: the person with the highest value of the
// skill, or the next with the active unit's value, is clicked.
void PANX_SkillHintClick(std::int32_t skill);

// The game screen's idle work of the panels after the ticks: faces and
// pools refreshed, the pools sent to the scripts.
void PanelsIdle();
// The panels emptied when a game closes.
void PanelsCloseGame();

// Registers KQ_RESOURCEBAR_CLICK, KQ_HINTCLICK, KQ_INFO_SKILLHINTCLICK,
// KQ_FACESORT, KQ_FACESORTRESULT, KQ_UNITLIST_SETUP and
// KQ_CLEAR_LASTFACEMOUSEOVER.
void GamePanelsRegister();

}  // namespace frontend
