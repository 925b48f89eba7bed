// The scissor stack of PANX (module PANX_Scissior).
//
// Elements that clip their drawing push their rectangle before they draw
// and pop it after their children.  Each pushed rectangle is first clamped
// into the one below it, so a child's clip never reaches outside its
// parent's; a rectangle wholly outside becomes an empty one on the edge.
// The top entry is the scissor box; the first push switches the scissor
// test on and removing the last switches it off, so every frame starts
// unclipped.
//
// Rectangles are in window pixels from the bottom-left corner, stored as
// (Left = X, Top = Y, Right = width, Bottom = height).  The storage grows
// by 10 entries whenever a push finds it full.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

struct TPANX_Rect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TPANX_Rect&) const = default;
};

struct TPANX_Point {
  std::int32_t X = 0, Y = 0;
  bool operator==(const TPANX_Point&) const = default;
};

// P clamped into R (X, Y, width, height).
TPANX_Point WithinBounds(TPANX_Point p, const TPANX_Rect& r);

class TPANX_Scissor_Stack {
 public:
  // Pushes the rectangle, clipped to the top one, and makes it the box.
  void ApplyScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // Pops; the entry below becomes the box again, or the test goes off.
  void RemoveScissor();

  void Push(TPANX_Rect& rect);
  // False (and the stack emptied) when fewer than two entries are in use.
  bool Pull(TPANX_Rect& rect);
  void Clear(bool all);
  void IncSize();

  std::int32_t Count() const { return FCount; }
  std::int32_t Size() const { return FSize; }
  // The top entry; a zero rectangle when empty.
  TPANX_Rect Top() const { return FCount > 0 ? FScissors[std::size_t(FCount - 1)] : TPANX_Rect{}; }

 private:
  std::vector<TPANX_Rect> FScissors;
  std::int32_t FCount = 0;
  std::int32_t FSize = 0;
};

extern TPANX_Scissor_Stack ScissorStack;

}  // namespace render
