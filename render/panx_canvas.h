// The drawing interface of the PANX elements.
//
// Elements, the scissor stack and the element kinds draw through one
// TPANX_Canvas: tinted, textured quads in the renderer's pixel space
// (origin bottom-left) plus the few pieces of GL state that element
// drawing switches (blending and its function, the scissor box, face
// culling, the rotation, an effect program).  TPANX_GLCanvas forwards every
// call to the renderer and OpenGL; TPANX_NullCanvas draws nothing (server
// build, tests of behaviour); TPANX_RecordingCanvas keeps every call as a
// record, so that tests compare exact quad lists.
//
// PANXCanvas is the canvas in use; by default the GL one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct TPANX_Shader;

class TPANX_Canvas {
 public:
  virtual ~TPANX_Canvas() = default;
  // Height of the drawing area in pixels (for the top-left to bottom-left flip).
  virtual std::int32_t Height() const = 0;
  // Quad programs: 0 plain tinted, 1 the main program, 3 the gradient.
  virtual void QuadType(std::uint8_t type) = 0;
  virtual void QuadColour(float r, float g, float b, float a) = 0;
  virtual void QuadColour2(float r, float g, float b, float a) = 0;
  virtual void BindTexture(std::uint32_t id) = 0;
  virtual std::uint32_t WhiteTexture() const = 0;
  // One quad at (x, y) from the bottom-left, with a texture rectangle.
  virtual void Quad(float x, float y, float w, float h, float tx, float ty, float tw, float th) = 0;
  virtual void Blend(bool on) = 0;
  virtual void BlendFunc(std::uint32_t source, std::uint32_t destination) = 0;
  virtual void ScissorTest(bool on) = 0;
  virtual void ScissorBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
  virtual void CullFace(bool on) = 0;
  virtual void SetRotation(bool flip, float x, float y, float z, float angle) = 0;
  // Textured quads in grey scale (disabled buttons).
  virtual void Grayscale(bool) {}
  // A full quad through an effect program with its three uniforms, the
  // bound texture as its input; the quad program is bound again afterwards.
  virtual void EffectQuad(TPANX_Shader& shader, float time, float x, float y, float w, float h) = 0;
};

class TPANX_GLCanvas : public TPANX_Canvas {
 public:
  std::int32_t Height() const override;
  void QuadType(std::uint8_t type) override;
  void QuadColour(float r, float g, float b, float a) override;
  void QuadColour2(float r, float g, float b, float a) override;
  void BindTexture(std::uint32_t id) override;
  std::uint32_t WhiteTexture() const override;
  void Quad(float x, float y, float w, float h, float tx, float ty, float tw, float th) override;
  void Blend(bool on) override;
  void BlendFunc(std::uint32_t source, std::uint32_t destination) override;
  void ScissorTest(bool on) override;
  void ScissorBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void CullFace(bool on) override;
  void SetRotation(bool flip, float x, float y, float z, float angle) override;
  void EffectQuad(TPANX_Shader& shader, float time, float x, float y, float w, float h) override;
  void Grayscale(bool on) override;
};

class TPANX_NullCanvas : public TPANX_Canvas {
 public:
  explicit TPANX_NullCanvas(std::int32_t height = 768) : FHeight(height) {}
  std::int32_t Height() const override { return FHeight; }
  void SetHeight(std::int32_t h) { FHeight = h; }
  void QuadType(std::uint8_t) override {}
  void QuadColour(float, float, float, float) override {}
  void QuadColour2(float, float, float, float) override {}
  void BindTexture(std::uint32_t) override {}
  std::uint32_t WhiteTexture() const override { return 1; }
  void Quad(float, float, float, float, float, float, float, float) override {}
  void Blend(bool) override {}
  void BlendFunc(std::uint32_t, std::uint32_t) override {}
  void ScissorTest(bool) override {}
  void ScissorBox(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void CullFace(bool) override {}
  void SetRotation(bool, float, float, float, float) override {}
  void EffectQuad(TPANX_Shader&, float, float, float, float, float) override {}

 protected:
  std::int32_t FHeight;
};

// One drawn quad with the state it was drawn in.
struct TPANX_QuadRecord {
  float X = 0, Y = 0, W = 0, H = 0;      // pixel space, origin bottom-left
  float TX = 0, TY = 0, TW = 0, TH = 0;  // texture rectangle
  std::array<float, 4> Colour{};
  std::array<float, 4> Colour2{};
  std::uint8_t Type = 0;
  std::uint32_t Texture = 0;
  bool Blend = true;
  std::array<std::uint32_t, 2> BlendFunc{770, 771};
  bool Scissor = false;
  std::array<std::int32_t, 4> ScissorBox{};
  bool Rotated = false;
  bool Effect = false;  // drawn by an effect program
  bool Grayscale = false;
};

class TPANX_RecordingCanvas : public TPANX_NullCanvas {
 public:
  static constexpr std::uint32_t kWhite = 1;
  using TPANX_NullCanvas::TPANX_NullCanvas;
  std::uint32_t WhiteTexture() const override { return kWhite; }
  void QuadType(std::uint8_t type) override { FState.Type = type; }
  void QuadColour(float r, float g, float b, float a) override { FState.Colour = {r, g, b, a}; }
  void QuadColour2(float r, float g, float b, float a) override { FState.Colour2 = {r, g, b, a}; }
  void BindTexture(std::uint32_t id) override { FState.Texture = id; }
  void Quad(float x, float y, float w, float h, float tx, float ty, float tw, float th) override;
  void Blend(bool on) override { FState.Blend = on; }
  void BlendFunc(std::uint32_t s, std::uint32_t d) override { FState.BlendFunc = {s, d}; }
  void ScissorTest(bool on) override {
    FState.Scissor = on;
    Events.push_back(on ? "scissor on" : "scissor off");
  }
  void ScissorBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void CullFace(bool on) override { FCull = on; }
  void Grayscale(bool on) override { FState.Grayscale = on; }
  void SetRotation(bool flip, float x, float y, float z, float angle) override;
  void EffectQuad(TPANX_Shader& shader, float time, float x, float y, float w, float h) override;

  void Clear() {
    Quads.clear();
    Events.clear();
  }
  bool CullOn() const { return FCull; }
  const TPANX_QuadRecord& State() const { return FState; }

  std::vector<TPANX_QuadRecord> Quads;
  // State changes that tests follow in order: "scissor on", "box x,y,w,h",
  // "rotate ...", "effect t=...".
  std::vector<std::string> Events;

 private:
  TPANX_QuadRecord FState;
  bool FCull = false;
};

// The canvas in use (never null); SetPANXCanvas(nullptr) restores the GL one.
extern TPANX_Canvas* PANXCanvas;
void SetPANXCanvas(TPANX_Canvas* canvas);

}  // namespace render
