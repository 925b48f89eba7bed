// The in-game hints of the game screen: small picture elements that slide in
// from the right along the hint bar, carry the hint's text as tooltip and go
// when their time runs out (or the panels' click handling removes them).
//
// The pictures of the hint types come from Interface\HintDef<side>.txt:
//   fileformat 2
//   id <0..255> filename <name> animcount <n> speed <n> loop <n>   (repeated)
// Keywords match without regard to case; a later id replaces an earlier one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {
class TPANX_Element;
}

namespace frontend {

struct THint {
  std::u16string Hint;
  std::uint64_t Time = 0, ExpireTime = 0;  // ms tick of creation; lifetime in ms, 0 until cleared
  std::int32_t Typ = 0;
  std::int32_t HX = 0, Dir = 0;
  std::int32_t x = -1, y = -1;  // the map hex; -1 when the hint has no place
  bool Deleted = false;
  render::TPANX_Element* PANX_Element = nullptr;
};

extern std::vector<THint> GameHints;

struct THintParams {
  std::string FName;  // the picture path, empty when the type is not defined
  std::int32_t AnimCount = 0, Speed = 0, Loop = 0;
};

constexpr std::size_t kHintTypes = 256;
extern std::array<THintParams, kHintTypes> GameHintsParams;
extern render::TPANX_Element* HINT_Element;  // the element the script registered last
extern render::TPANX_Element* PANX_Hintbar;
extern bool GameHintsModified;
extern std::int32_t GameHintsWidth;

// Reads the definitions from `text` as the file `name`; picture names get
// `picture_folder` in front.  Raises "Udelej si novy EXE" for a format other
// than 2 and "\"<want>\" expected, but \"<word>\" found at line <n>" (with the
// file's name) for a wrong keyword or an id outside 0..255.
void ReadHintDefs(std::string name, std::string text, const std::string& picture_folder);
// The current side's file from the game archives (InterfPath, InterfPath2).
void InitHints();

// The picture of a hint type: the definition's file name as .png, else
// "hint-default.png" (also for a type outside 0..255).
std::string HintPicture(std::int32_t type);
// The x of each hint along a bar `width` pixels wide at `now`.
std::vector<std::int32_t> HintPositions(const std::vector<THint>& hints, std::uint64_t now, std::int32_t width);

void AddGameHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x, std::int32_t y);
void HintTick();
void ClearHints();
void FreeHints();

// Registers KQ_SETHINTELEMENT and KQ_HINTBAR_SET and routes the game's
// hints to AddGameHint.
void HintsRegister();

}  // namespace frontend
