/*
 * Keeps the nested clip rectangles and passes the current one to the canvas. ApplyScissor and
 * RemoveScissor must be paired, since the scissor test follows the number of entries.
 */
#include "render/panx_scissor.h"

#include "render/panx_canvas.h"

#include <algorithm>

namespace render {

TPANX_Scissor_Stack ScissorStack;

TPANX_Point WithinBounds(TPANX_Point p, const TPANX_Rect& r) {
  TPANX_Point out;
  // Right and Bottom are sizes, so the far edge is Left + Right.
  out.X = p.X < r.Left ? r.Left : std::min(p.X, r.Left + r.Right);
  out.Y = p.Y < r.Top ? r.Top : std::min(p.Y, r.Top + r.Bottom);
  return out;
}

void TPANX_Scissor_Stack::IncSize() {
  FSize += 10;
  FScissors.resize(std::size_t(FSize));
}

void TPANX_Scissor_Stack::Push(TPANX_Rect& rect) {
  if (FCount > 0) {
    const TPANX_Rect& top = FScissors[std::size_t(FCount - 1)];
    const TPANX_Point a = WithinBounds({rect.Left, rect.Top}, top);
    const TPANX_Point b = WithinBounds({rect.Left + rect.Right, rect.Top + rect.Bottom}, top);
    // Changes the caller's rectangle, which ApplyScissor then uses. Pushing {50, 50, 100, 20} onto
    // {10, 10, 100, 100} gives {50, 50, 60, 20}.
    rect = {a.X, a.Y, b.X - a.X, b.Y - a.Y};
  }
  if (FCount >= FSize) IncSize();
  FScissors[std::size_t(FCount++)] = rect;
}

bool TPANX_Scissor_Stack::Pull(TPANX_Rect& rect) {
  if (FCount < 2) {
    FCount = 0;
    return false;
  }
  --FCount;
  rect = FScissors[std::size_t(FCount - 1)];
  return true;
}

void TPANX_Scissor_Stack::Clear(bool all) {
  FCount = 0;
  if (all) {
    // FSize must fall with the storage, or the next Push would write without growing it.
    FSize = 0;
    FScissors.clear();
    FScissors.shrink_to_fit();
  }
}

void TPANX_Scissor_Stack::ApplyScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  TPANX_Rect r{x, y, width, height};
  Push(r);
  PANXCanvas->ScissorBox(r.Left, r.Top, r.Right, r.Bottom);
  if (FCount == 1) PANXCanvas->ScissorTest(true);
}

void TPANX_Scissor_Stack::RemoveScissor() {
  TPANX_Rect r;
  if (!Pull(r))
    PANXCanvas->ScissorTest(false);
  else
    PANXCanvas->ScissorBox(r.Left, r.Top, r.Right, r.Bottom);
}

}  // namespace render
