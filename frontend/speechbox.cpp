/*
 * Shows the line being spoken, once a frame: the caption goes to a label, and the speaker's face
 * is drawn into a picture layer, packed into 16-bit words, uploaded as a texture and handed to the
 * face element. Layer, texture and upload buffer are file-wide, made on first need and reused by
 * later frames until SpeechBoxFree.
 */
#include "frontend/speechbox.h"

#include <memory>
#include <vector>

#include "drawing/unit_faces.h"
#include "foundation/global.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/pakhelpers.h"
#include "pictures/u_layer.h"
#include "render/ogl.h"
#include "render/ogl_texture.h"
#include "render/panx_label.h"
#include "world/ucaptions.h"

namespace frontend {

namespace {

pictures::player g_layer = nullptr;  // "L_XichtLayer"
std::unique_ptr<render::TOGL_Texture> g_texture;
std::vector<std::uint16_t> g_upload;

// The layer's pixels as packed 5-6-5 words.
const std::uint16_t* packed_565(const pictures::tlayer& l) {
  // The buffer keeps its storage while the size stays the same, so repeated frames need no new
  // allocation.
  g_upload.resize(std::size_t(l.dx) * std::size_t(l.dy));
  for (std::int32_t y = 0; y < l.dy; ++y) {
    std::uint16_t* out = g_upload.data() + std::size_t(y) * std::size_t(l.dx);
    const auto* in = reinterpret_cast<const std::uint8_t*>(l.line(y));
    if (l.mode565)
      std::copy(l.line(y), l.line(y) + l.dx, out);
    else
      foundation::Convert15To16(in, reinterpret_cast<std::uint8_t*>(out), l.dx * 2);
  }
  return g_upload.data();
}

}  // namespace

std::u16string SpeechBoxText() {
  if (world::lvypis_name.empty() && world::lvypis_text.empty()) return {};
  // Name "Ann" with caption "Hi^" gives "Ann", a carriage return and "Hi#C"; when just one of the
  // two is empty the carriage return still stands.
  return foundation::WideStringReplace(world::lvypis_name + u"\r" + world::lvypis_text, u"^", u"#C",
                                       foundation::rfReplaceAll);
}

void SpeechBoxDraw(render::TPANX_Element* face, render::TPANX_Label* say) {
  if (say != nullptr) {
    const std::u16string text = SpeechBoxText();
    // An unchanged caption is not set again on each frame.
    if (say->GetText() != text) say->SetText(text);
    say->SetVisible(!text.empty());
  }
  if (face == nullptr) return;
  if (g_layer == nullptr) g_layer = pictures::create_layer(drawing::kFaceW, drawing::kFaceH, "L_XichtLayer");
  const bool shown = drawing::draw_speaker_face(g_layer);
  face->SetVisible(shown);
  // Visibility is already set here, so the element follows the speaker even while there is no
  // context to upload to.
  if (!shown || render::OGL == nullptr || !render::OGL->IsCreated()) return;
  if (!g_texture) g_texture = std::make_unique<render::TOGL_Texture>();
  // The layer's rows run top down, the texture's bottom up.
  g_texture->Update(packed_565(*g_layer), std::uint32_t(g_layer->dx), std::uint32_t(g_layer->dy), GL_RGB,
                    GL_UNSIGNED_SHORT_5_6_5, true);
  face->SetTextureID(g_texture->TextureID(), std::int32_t(g_texture->AWidth()), std::int32_t(g_texture->AHeight()),
                     g_layer->dx, g_layer->dy);
}

void SpeechBoxFree() {
  pictures::kill_layer(g_layer);
  g_texture.reset();
  g_upload.clear();
}

}  // namespace frontend
