/*
 * Carries element drawing either to the renderer and OpenGL or into a list of records. The GL
 * canvas keeps no state of its own, and its calls do nothing while Renderer is null, so elements
 * may draw before a renderer exists. The recording canvas gathers state changes in FState and
 * copies that state into each quad, while scissor, rotation and effect calls also leave a text
 * line in Events. Callers reach either one through PANXCanvas.
 */
#include "render/panx_canvas.h"

#include "platform/gl.h"
#include "render/ogl.h"
#include "render/shader.h"
#include "render/shader_manager.h"

#include <cstdio>

namespace render {

namespace gl = platform::gl;

namespace {
TPANX_GLCanvas g_gl_canvas;
}

// Starts at the GL canvas, so it is usable without a call to SetPANXCanvas.
TPANX_Canvas* PANXCanvas = &g_gl_canvas;

// Only the pointer is kept. The caller owns the canvas and must keep it alive until another one is
// set.
void SetPANXCanvas(TPANX_Canvas* canvas) { PANXCanvas = canvas ? canvas : &g_gl_canvas; }

// ---- OpenGL -----------------------------------------------------------------------------------

std::int32_t TPANX_GLCanvas::Height() const { return Renderer ? Renderer->GetHeight() : 0; }

void TPANX_GLCanvas::QuadType(std::uint8_t type) {
  if (Renderer) Renderer->QuadType(type);
}

void TPANX_GLCanvas::QuadColour(float r, float g, float b, float a) {
  if (Renderer) Renderer->QuadColour4f(r, g, b, a);
}

void TPANX_GLCanvas::QuadColour2(float r, float g, float b, float a) {
  if (Renderer) Renderer->QuadColour2_4f(r, g, b, a);
}

void TPANX_GLCanvas::BindTexture(std::uint32_t id) {
  if (Renderer) gl::BindTexture(GL_TEXTURE_2D, id);
}

std::uint32_t TPANX_GLCanvas::WhiteTexture() const { return Renderer ? Renderer->WhiteTexture() : 0; }

void TPANX_GLCanvas::Quad(float x, float y, float w, float h, float tx, float ty, float tw, float th) {
  if (Renderer) Renderer->QuadRender(x, y, w, h, tx, ty, tw, th);
}

void TPANX_GLCanvas::Blend(bool on) {
  if (!Renderer) return;
  if (on)
    gl::Enable(GL_BLEND);
  else
    gl::Disable(GL_BLEND);
}

void TPANX_GLCanvas::BlendFunc(std::uint32_t source, std::uint32_t destination) {
  if (Renderer) gl::BlendFunc(source, destination);
}

void TPANX_GLCanvas::ScissorTest(bool on) {
  if (!Renderer) return;
  if (on)
    gl::Enable(GL_SCISSOR_TEST);
  else
    gl::Disable(GL_SCISSOR_TEST);
}

void TPANX_GLCanvas::ScissorBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (Renderer) gl::Scissor(x, y, w, h);
}

void TPANX_GLCanvas::CullFace(bool on) {
  if (!Renderer) return;
  if (on)
    gl::Enable(GL_CULL_FACE);
  else
    gl::Disable(GL_CULL_FACE);
}

void TPANX_GLCanvas::Grayscale(bool on) {
  if (Renderer) Renderer->QuadGrayscale(on);
}

void TPANX_GLCanvas::SetRotation(bool flip, float x, float y, float z, float angle) {
  if (Renderer) Renderer->SetRotation(flip, x, y, z, angle);
}

void TPANX_GLCanvas::EffectQuad(TPANX_Shader& shader, float time, float x, float y, float w, float h) {
  if (!Renderer || !shader.Shader) return;
  TGLSL_Program& p = *shader.Shader;
  // The program must be in use before its matrices and uniforms are set, as OpenGL writes uniforms
  // to the current program.
  p.Use();
  Renderer->QuadBindVBO();
  p.SetMatrixs();
  p.SetUniform2F(shader.Locations[0], shader.Resolution[0], shader.Resolution[1]);
  p.SetUniformF(shader.Locations[1], time);
  p.SetUniform4F(shader.Locations[2], 0, 0, 0, 0);
  Renderer->QuadRender(x, y, w, h, 0, 0, 1, 1);
  // Goes back to the renderer's quad program and buffer, so that the next ordinary quad is not
  // drawn by the effect.
  Renderer->QuadBindShader();
  Renderer->QuadBindVBO();
  MainShaderUse();
}

// ---- Recording --------------------------------------------------------------------------------

void TPANX_RecordingCanvas::Quad(float x, float y, float w, float h, float tx, float ty, float tw, float th) {
  // Copies the state, so later state calls do not alter quads already recorded.
  TPANX_QuadRecord q = FState;
  q.X = x, q.Y = y, q.W = w, q.H = h;
  q.TX = tx, q.TY = ty, q.TW = tw, q.TH = th;
  q.Effect = false;
  Quads.push_back(q);
}

void TPANX_RecordingCanvas::ScissorBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // The box stays in the state while the scissor test is off, so a record's ScissorBox counts only
  // when its Scissor is true.
  FState.ScissorBox = {x, y, w, h};
  Events.push_back("box " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                   std::to_string(h));
}

void TPANX_RecordingCanvas::SetRotation(bool flip, float x, float y, float z, float angle) {
  // A call with no flip and angle 0 ends the rotation for the quads that follow.
  FState.Rotated = angle != 0 || flip;
  char buf[96];
  // %g drops trailing zeros: a flip about (10, 20, 0) by 90 gives "rotate 1 10,20,0 90".
  std::snprintf(buf, sizeof buf, "rotate %d %g,%g,%g %g", flip ? 1 : 0, x, y, z, angle);
  Events.emplace_back(buf);
}

void TPANX_RecordingCanvas::EffectQuad(TPANX_Shader&, float time, float x, float y, float w, float h) {
  TPANX_QuadRecord q = FState;
  q.X = x, q.Y = y, q.W = w, q.H = h;
  q.TX = 0, q.TY = 0, q.TW = 1, q.TH = 1;
  q.Effect = true;
  Quads.push_back(q);
  char buf[48];
  std::snprintf(buf, sizeof buf, "effect t=%g", time);
  Events.emplace_back(buf);
  // Set after the record is stored: the effect quad keeps the type and colour from before the
  // call, and later quads start from type 1 and white.
  FState.Type = 1;  // the main program is in use again
  FState.Colour = {1, 1, 1, 1};
}

}  // namespace render
