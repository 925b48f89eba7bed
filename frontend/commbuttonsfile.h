// The command panel's data file interface\CommButtons.dat: its records,
// its reader and its writer (the content build writes the game's file).
//
// interface\CommButtons.dat, little-endian, packed:
//
//   0     int32  PageCount
//   4     int32  ButtonCount
//   8     PageCount x 199    pages
//         ButtonCount x 117  buttons
//
//   page (199)                       button (117)
//   0    u16   ID (page key)         0    str51 Name (length byte + 50)
//   2    u16   Base (1-based, 0)     51   u16   BtnIndex (picture)
//   4    str51 Name                  53   u16   TechReq
//   55   i16 [nation 4][cell 9]      55   u16   LabTech
//            [half 2]: 0 keep,       57   u16   Next (1-based page, 0)
//            -1 clear, n button n    59   u8    Half (unused)
//            (1-based)               60   u16   Command (icon type)
//                                    62   str51 CommandStr
//                                    113  u16   LangID (hint, "|" marks the key)
//                                    115  u16   LangReqID
//
// A page key is a technology type for the page of a unit kind or icon group,
// or 69 + the page's 0-based position for a page reached only as a
// sub-menu.  Buttons are addressed by 0-based position; the game refers to
// fixed positions, so the file holds at least 234 of them.  A `Base`,
// `Next` or grid entry outside the file, or a chain of `Base` that comes
// back to a page already on it, counts as no page or no button.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

inline constexpr int kCommCells = 9;
inline constexpr int kCommNations = 4;
inline constexpr std::size_t kCommPageSize = 199;
inline constexpr std::size_t kCommButtonSize = 117;
// The fixed button positions the game refers to run up to this count.
inline constexpr int kCommFixedButtons = 234;

// A page's grid: [nation][cell][half], nation first.
using TCommGrid = std::array<std::int16_t, kCommNations * kCommCells * 2>;
inline constexpr int CommGridIndex(int nation, int cell, int half) { return (nation * kCommCells + cell) * 2 + half; }

struct TCommButtonPage {
  std::uint16_t ID = 0;
  std::uint16_t Base = 0;
  std::string Name;
  TCommGrid Buttons{};
};

struct TCommButton {
  std::string Name;
  std::uint16_t BtnIndex = 0;
  std::uint16_t TechReq = 0;
  std::uint16_t LabTech = 0;
  std::uint16_t Next = 0;
  bool Half = false;
  std::uint16_t Command = 0;
  std::string CommandStr;
  std::uint16_t LangID = 0;
  std::uint16_t LangReqID = 0;
};

// Reads the whole file; a file shorter than its counts say, or with a
// negative count, raises "Stream read error (<name>)".
void ReadCommButtons(std::istream& in, std::string_view name, std::vector<TCommButtonPage>& pages,
                     std::vector<TCommButton>& buttons);
std::string WriteCommButtons(const std::vector<TCommButtonPage>& pages, const std::vector<TCommButton>& buttons);

}  // namespace frontend
