// Drawing of the PANX elements (module PANX_Element, its drawing half).
#include "platform/gl.h"
#include "render/ogl.h"
#include "render/panx_canvas.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "render/panx_filesystem.h"
#include "render/panx_scissor.h"
#include "render/shader_manager.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// The blend pair that DoBackground puts back after drawing with an element's own
// FTexture_BlendFunc.
constexpr std::uint32_t kSrcAlpha = 770, kOneMinusSrcAlpha = 771;
// Element positions count down from the top, while the canvas quad takes its lower edge counted up
// from the bottom. The helpers below therefore pass win_h() - y - h: on a canvas 600 high, y = 10
// with h = 20 becomes 570.
float win_h() { return float(PANXCanvas->Height()); }
}  // namespace

// ---- Quad helpers ---------------------------------------------------------------------------------

void PANX_DrawColouredQuadRGBA(float x, float y, float w, float h, float r, float g, float b, float a) {
  TPANX_Canvas& c = *PANXCanvas;
  c.QuadColour(1, 1, 1, 1);  // DefaultShaderUse
  c.QuadType(0);
  c.QuadColour(r, g, b, a);
  c.BindTexture(c.WhiteTexture());
  c.Quad(x, win_h() - y - h, w, h, 0, 0, 1, 1);
  // The earlier colour and quad type are not saved. White and type 1 are the resting state that
  // the drawing code here leaves behind, so a caller that wants another state must set it again
  // after this call.
  c.QuadColour(1, 1, 1, 1);  // MainShaderUse
  c.QuadType(1);
}

// The texture arguments are fractions of the texture, not texels: tex_w and tex_h are the extent,
// tex_x and tex_y the start. An extent above 1 runs past the texture's edge, which tiling relies
// on. Colour and quad type are the caller's to set.
void PANX_DrawTexture(float x, float y, float w, float h, std::uint32_t texture, double tex_w, double tex_h,
                      double tex_x, double tex_y) {
  PANXCanvas->BindTexture(texture);
  PANXCanvas->Quad(x, win_h() - y - h, w, h, float(tex_x), float(tex_y), float(tex_w), float(tex_h));
}

// For a picture that fills only part of its texture: 100 texels of a 128 wide texture give an
// extent of 0.78125, which keeps the unused rest out of the quad.
void PANX_DrawTexture_Actual(float x, float y, float w, float h, float t_width, float t_height, float a_width,
                             float a_height, std::uint32_t texture) {
  PANX_DrawTexture(x, y, w, h, texture, a_width / t_width, a_height / t_height, 0, 0);
}

void PANX_DrawGradient(float x, float y, float w, float h, float r1, float g1, float b1, float a1, float r2,
                       float g2, float b2, float a2) {
  TPANX_Canvas& c = *PANXCanvas;
  c.QuadType(3);
  c.QuadColour(r1, g1, b1, a1);
  c.QuadColour2(r2, g2, b2, a2);
  c.BindTexture(c.WhiteTexture());
  c.Quad(x, win_h() - y - h, w, h, 0, 0, 1, 1);
  c.QuadColour(1, 1, 1, 1);
  c.QuadType(1);
}

// c1 colours the top and left edges, c2 the bottom and right. The top row stops one pixel short
// and the bottom row starts one pixel in, so the top right corner takes c2 and the bottom left
// corner keeps c1.
void DoBevel(float x, float y, float w, float h, float alpha, const TPANX_Colour& c1, const TPANX_Colour& c2) {
  PANX_DrawColouredQuadRGBA(x, y, w - 1, 1, c1.R, c1.G, c1.B, alpha);
  PANX_DrawColouredQuadRGBA(x, y + 1, 1, h - 1, c1.R, c1.G, c1.B, alpha);
  PANX_DrawColouredQuadRGBA(x + 1, y + h - 1, w - 1, 1, c2.R, c2.G, c2.B, alpha);
  PANX_DrawColouredQuadRGBA(x + w - 1, y, 1, h, c2.R, c2.G, c2.B, alpha);
}

// ---- Draw -------------------------------------------------------------------------------------------

void TPANX_Element::Draw() {
  // Returning here leaves out the children too, so hiding an element hides its whole subtree.
  if (!FVisible || (FNoDrawOutsideParent && OutsideParent())) return;
  TPANX_EventScope scope;  // RESIZED and ANIMEND texts run inside the drawing
  FIsDrawing = true;
  // Applied before the element and its children draw, so both are clipped. The RemoveScissor at
  // the end must stay paired with it, and a return added in between would leave the stack one
  // entry too deep.
  if (FScissor)
    ScissorStack.ApplyScissor(std::int32_t(std::trunc(GetAbsX())), std::int32_t(std::trunc(win_h() - GetAbsY() - FH)),
                              std::int32_t(std::trunc(FW)), std::int32_t(std::trunc(FH)));
  // A negative angle means no rotation. Zero counts as rotated and still turns face culling on.
  const bool rotated = FRotateAngle >= 0;
  if (rotated) {
    switch (FRotateAxis) {
      case 0: PANXCanvas->SetRotation(FRotateFlip, 1, 0, 0, FRotateAngle); break;
      case 1: PANXCanvas->SetRotation(FRotateFlip, 0, 1, 0, FRotateAngle); break;
      case 2: PANXCanvas->SetRotation(FRotateFlip, 0, 0, 1, FRotateAngle); break;
      default: break;
    }
    PANXCanvas->CullFace(true);
  }
  // FNoDraw leaves out the element's own picture but not its children.
  if (!FNoDraw) DoDraw();
  // Cleared before the children run, so the flag covers this element's own DoDraw and not its
  // subtree.
  FIsDrawing = false;
  // Texts run by a child's drawing may change the list. The count is fixed first, so children
  // appended meanwhile wait for the next Draw, and the second test in the loop stops the index
  // when the list has shrunk.
  const std::size_t n = FChildren.size();
  for (std::size_t i = 0; i < n && i < FChildren.size(); ++i)
    if (FChildren[i]) FChildren[i]->Draw();
  // Reset after the loop, so that the children are drawn under the rotation as well.
  if (rotated) {
    PANXCanvas->SetRotation(false, 1, 0, 0, 0);
    PANXCanvas->CullFace(false);
  }
  if (FScissor) ScissorStack.RemoveScissor();
}

void TPANX_Element::DoDraw() {
  // Drawing uses this copy of the scroll position; a label places its lines by FPosVis.
  FPosVis = FPos;
  // A size change is only flagged when it happens and is worked off here, before anything is
  // drawn. FNeedAuto then lets a label measure its width again.
  if (FHasResized) {
    DoResize();
    FHasResized = false;
    FNeedAuto = true;
  }
  const float a = GetAlpha();
  DoBackground(a);
  if (FBevel && FColour.A * a > 0)
    DoBevel(float(GetAbsX()), float(GetAbsY()), float(FW), float(FH), a * FColour.A, FBevelCol1, FBevelCol2);
}

// Picks one of three pictures: the shader effect, the texture, or a plain or gradient fill. The
// fill is also the fallback while a named texture has no ID.
void TPANX_Element::DoBackground(float a) {
  TPANX_Canvas& c = *PANXCanvas;
  const float x = float(GetAbsX()), y = float(GetAbsY());
  TPANX_Texture& t = FTextures[0];

  // A working shader replaces the fill, the borders and the corners, as this branch returns before
  // them. Texture 0 is its input, or the white texture when there is none. The time is advanced
  // after the quad, so the first frame after SetShader sees 0.
  if (FShader && FShader->Shader) {
    if (!t.Filename.empty()) TryToLoadTexture(t, true);
    if (!FTexture_Blend) c.Blend(false);
    c.BindTexture(t.ID ? t.ID : c.WhiteTexture());
    c.EffectQuad(*FShader, FShaderTime, x, win_h() - y - float(FH), float(FW), float(FH));
    if (!FTexture_Blend) c.Blend(true);
    FShaderTime += float(PANXClock->FrameTime());
    return;
  }

  if (!t.Filename.empty()) {
    TryToLoadTexture(t, true);
    if (t.ID != 0 && FColour.A * a > 0) {
      c.QuadColour(1, 1, 1, 1);
      c.QuadType(0);
      c.QuadColour(FColour.R, FColour.G, FColour.B, a * FColour.A);
      // Whatever is changed here is undone by the matching branches after the quad. With blending
      // off, the element's blend pair is not used at all.
      if (!FTexture_Blend)
        c.Blend(false);
      else if (FTexture_BlendFuncSet)
        c.BlendFunc(FTexture_BlendFunc[0], FTexture_BlendFunc[1]);
      const float w = float(FW), h = float(FH);
      const double tw = t.Width, th = t.Height;
      // The first mode that applies wins: animation, actual size, tiling, sub-texture, then the
      // whole texture stretched over the element.
      if (t.Anim.Animated) {
        DrawAnimated(x, y);
      } else if (t.Actual) {
        PANX_DrawTexture_Actual(x, y, w, h, float(t.Width), float(t.Height), float(t.AWidth), float(t.AHeight), t.ID);
      } else if (FTile) {
        // The extent is the number of repeats: an element 256 wide with a 64 wide texture and
        // scale 1 gives 4.
        PANX_DrawTexture(x, y, w, h, t.ID, FW / tw * FTileScaleX, FH / th * FTileScaleY, 0, 0);
      } else if (FSubTexture) {
        const TPANX_SubTexture_Coords& s = FSubCoords;
        // The sub-rectangle's Y counts from the top, but v counts from the bottom. With th = 256,
        // Y = 0 and H = 64 the start is (256 - 64) / 256 = 0.75, the top quarter.
        PANX_DrawTexture(x, y, w, h, t.ID, s.W / tw, s.H / th, s.X / tw, (th - (s.Y + s.H)) / th);
      } else {
        PANX_DrawTexture(x, y, w, h, t.ID, 1, 1, 0, 0);
      }
      if (!FTexture_Blend)
        c.Blend(true);
      else if (FTexture_BlendFuncSet)
        c.BlendFunc(kSrcAlpha, kOneMinusSrcAlpha);
      c.QuadColour(1, 1, 1, 1);
      c.QuadType(1);
      DoBorders(a);
      DrawCorners(a);
      return;
    }
  }

  if (FW == 0 && FH == 0) return;
  const bool func = FTexture_Blend && FTexture_BlendFuncSet;
  if (func) c.BlendFunc(FTexture_BlendFunc[0], FTexture_BlendFunc[1]);
  float bx = x, by = y, bw = float(FW), bh = float(FH);
  // Leaves the outer one-pixel ring free for DoBevel, which DoDraw calls after this method.
  if (FBevel) {
    bx += 1;
    by += 1;
    bw -= 2;
    bh -= 2;
  }
  const std::int32_t kind = ElementType();
  // Progress bars and check boxes get the plain colour here even with FGradient set. The gradient
  // carries its own two alphas, so it shows even when FColour.A is 0.
  if (FGradient && kind != TYPE_PROGRESSBAR && kind != TYPE_CHECKBOX) {
    const TPANX_Colour& g1 = FGradientColour;
    const TPANX_Colour& g2 = FGradientColour2;
    PANX_DrawGradient(bx, by, bw, bh, g1.R, g1.G, g1.B, g1.A * a, g2.R, g2.G, g2.B, g2.A * a);
  } else if (a * FColour.A > 0) {
    PANX_DrawColouredQuadRGBA(bx, by, bw, bh, FColour.R, FColour.G, FColour.B, a * FColour.A);
  }
  if (func) c.BlendFunc(kSrcAlpha, kOneMinusSrcAlpha);
  DoBorders(a);
  DrawCorners(a);
}

void TPANX_Element::DrawAnimated(float x, float y) {
  TPANX_Texture& t = FTextures[0];
  const std::int32_t tw = t.Width, th = t.Height, fw = t.Anim.W, fh = t.Anim.H, n = t.Anim.Frames;
  if (tw <= 0 || th <= 0 || fw <= 0 || fh <= 0 || n <= 0) return;
  std::int32_t f = t.AnimLive.Frame;
  // A mirrored animation counts to 2n - 1 and reads the second half backwards. With n = 4, frame 5
  // shows picture 2, and frames 3 and 4 both show picture 3.
  if (t.Anim.Mirror && f >= n) f = 2 * n - f - 1;
  // Frames fill the sheet row by row. A 256 wide sheet with 64 wide frames has 4 columns, so frame
  // 6 is column 2, row 1.
  const std::int32_t columns = std::max(tw / fw, 1);
  const std::int32_t column = f % columns, row = f / columns;
  const double u = double(fw) * column / tw;
  // Row 0 is the bottom row with BottomLeftOrder, else the top one. With th = 256 and fh = 64, row
  // 1 starts at v = 0.25 in the first case and at (4 - 1 - 1) * 64 / 256 = 0.5 in the second.
  const double v = t.Anim.BottomLeftOrder ? double(row) * fh / th : double(th / fh - row - 1) * fh / th;
  double aw = std::trunc(FW), ah = std::trunc(FH);
  // Overdraw lets a frame larger than the element keep at least its own size.
  if (FOverdraw) {
    aw = std::max(aw, double(fw));
    ah = std::max(ah, double(fh));
  }
  PANX_DrawTexture(x, y, float(aw), float(ah), t.ID, double(fw) / tw, double(fh) / th, u, v);
  // A stopped animation still shows its current frame; only the clock below is left alone.
  if (!FPlayAnim) return;
  t.AnimLive.FrameTime += PANXClock->FrameTime();
  const double step = 1.0 / std::max(t.Anim.FPS, 1);
  // A slow frame may cover several steps, and the remainder is kept: at 10 FPS, 0.25 s advances
  // two frames and leaves 0.05 s.
  while (t.AnimLive.FrameTime >= step) {
    t.AnimLive.FrameTime -= step;
    ++t.AnimLive.Frame;
    if (t.Anim.Mirror) {
      if (t.AnimLive.Frame >= 2 * n) t.AnimLive.Frame = 0;
    } else if (t.AnimLive.Frame >= n) {
      if (FLoopAnim) {
        t.AnimLive.Frame = 0;
      } else {
        FPlayAnim = false;
        t.AnimLive.Frame = n - 1;
        RunCallback(FCallback_ANIMEND, {"%id"}, {IdText()});
      }
    }
  }
}

void TPANX_Element::DoBorders(float a) {
  if (FBorder._Type == btNone || FBorder.Size == 0 || FBorder.Colour.A * a == 0) return;
  const float s = FBorder.Size, x = float(GetAbsX()), y = float(GetAbsY()), w = float(FW), h = float(FH);
  const TPANX_Colour& c = FBorder.Colour;
  const float al = a * c.A;
  // An inner border lies within the rectangle and covers its edge. The other kind lies wholly
  // outside: a 100 x 20 element with size 2 gets a frame of 104 x 24.
  if (FBorder._Type == btInner) {
    PANX_DrawColouredQuadRGBA(x, y, s, h, c.R, c.G, c.B, al);
    PANX_DrawColouredQuadRGBA(x + w - s, y, s, h, c.R, c.G, c.B, al);
    PANX_DrawColouredQuadRGBA(x, y, w, s, c.R, c.G, c.B, al);
    PANX_DrawColouredQuadRGBA(x, y + h - s, w, s, c.R, c.G, c.B, al);
  } else {
    PANX_DrawColouredQuadRGBA(x - s, y - s, s, h + 2 * s, c.R, c.G, c.B, al);
    PANX_DrawColouredQuadRGBA(x + w, y - s, s, h + 2 * s, c.R, c.G, c.B, al);
    PANX_DrawColouredQuadRGBA(x - s, y - s, w + 2 * s, s, c.R, c.G, c.B, al);
    PANX_DrawColouredQuadRGBA(x - s, y + h, w + 2 * s, s, c.R, c.G, c.B, al);
  }
}

void TPANX_Element::DrawCorners(float a) {
  if (!FCorners) return;
  TryToLoadTexture(FTextureCorners, false);
  const TPANX_Texture& t = FTextureCorners;
  if (t.ID == 0 || !(a > 0) || t.Width <= 0 || t.Height <= 0) return;
  TPANX_Canvas& c = *PANXCanvas;
  c.QuadColour(1, 1, 1, 1);
  c.QuadType(0);
  c.QuadColour(1, 1, 1, a);
  if (!FTexture_Blend) c.Blend(false);
  const float x = float(GetAbsX()), y = float(GetAbsY()), w = float(FW), h = float(FH);
  const double tw = t.Width, th = t.Height;
  // x, y, w, h are screen pixels; u, v, du, dv are texels, divided by the texture's size when
  // drawn.
  struct Piece {
    float x, y, w, h;
    double u, v, du, dv;
  };
  // Four 4 x 4 corners, then the left, right, top and bottom edges, all set in by one pixel. The
  // edges stretch a strip one texel thick: an element of 100 x 30 gets horizontal edges 90 long
  // and vertical ones 20 long. The middle stays untouched.
  const Piece pieces[8] = {
      {x + 1, y + 1, 4, 4, 0, 4, 4, 4},                 {x + w - 5, y + 1, 4, 4, 4, 4, 4, 4},
      {x + 1, y + h - 5, 4, 4, 0, 0, 4, 4},             {x + w - 5, y + h - 5, 4, 4, 4, 0, 4, 4},
      {x + 1, y + 5, 4, h - 10, 8, 5, 4, 1},            {x + w - 5, y + 5, 4, h - 10, 12, 5, 4, 1},
      {x + 5, y + 1, w - 10, 4, 9, 0, 1, 4},            {x + 5, y + h - 5, w - 10, 4, 13, 0, 1, 4},
  };
  for (const Piece& p : pieces) PANX_DrawTexture(p.x, p.y, p.w, p.h, t.ID, p.du / tw, p.dv / th, p.u / tw, p.v / th);
  if (!FTexture_Blend) c.Blend(true);
  c.QuadColour(1, 1, 1, 1);
  c.QuadType(1);
}

// ---- Shader effect ------------------------------------------------------------------------------------

void TPANX_Element::SetShader(const std::string& name, std::int32_t width, std::int32_t height, std::uint32_t,
                              std::uint32_t, std::uint32_t, std::uint32_t) {
  const std::string fs = "shaders\\" + name + ".fglsl";
  // Opened merely to see whether the file exists. When it is missing the element keeps the shader
  // it has.
  if (!OpenDataFile(fs)) return;
  std::string vs = "shaders\\PANX3.vglsl";
  if (Renderer) {
    // Version 2 and below takes PANX2, 3.0 to 3.2 keeps PANX3, and 3.3 upwards takes PANX330.
    const TOGLVersion& v = Renderer->Version();
    if (v[0] <= 2)
      vs = "shaders\\PANX2.vglsl";
    else if (v[0] > 3 || (v[0] == 3 && v[1] > 2))
      vs = "shaders\\PANX330.vglsl";
  }
  if (FShader) PANXShaderManager.FreeShader(FShader);
  FShader = nullptr;
  if (!Renderer) return;  // no context: no program can be built
  FShader = PANXShaderManager.CreateShader(vs, fs);
  if (!FShader) return;
  FShaderTime = 0;
  if (FShader->Shader) {
    FShader->Shader->Use();
    FShader->Locations = {FShader->Shader->GetLocation("iResolution"), FShader->Shader->GetLocation("iGlobalTime"),
                          FShader->Shader->GetLocation("iMouse")};
    platform::gl::UseProgram(0);
  }
  // Stored in 16 bits, so sizes above 65535 would wrap.
  FShader->Resolution = {std::uint16_t(width), std::uint16_t(height)};
}

}  // namespace render
