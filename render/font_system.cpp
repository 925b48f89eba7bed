/*
 * Keeps one list of loaded fonts and answers requests by name and scale from it before opening a
 * file. GetFont asks FindFont first, which may derive a new scale from a font already held, and
 * only then picks a loader by extension. Each list entry stands for one reference, which Clear
 * gives back. The base font holds what the font kinds share: scale, character gap and shading
 * thresholds.
 */
#include "render/font_system.h"

#include "render/font_types.h"
#include "render/ogl.h"
#include "render/panx_filesystem.h"

#include <algorithm>
#include <cmath>

namespace render {

std::int32_t ExtraSpacing = 1;

// ---- TOGL_Font_Base -------------------------------------------------------------------------

TOGL_Font_Base::TOGL_Font_Base() = default;

std::uint16_t TOGL_Font_Base::GetStepH() const {
  return static_cast<std::uint16_t>(std::trunc(FStepH * FScale));
}

void TOGL_Font_Base::AutoGenRange() {
  const double s = FScale;
  // With the default constants, scale 1 gives about 0.3 and 0.58, and scale 0.5 gives about 0.1
  // and 0.68, a wider band for small text. At scale 2 the lower limit would be 0.7 and is capped
  // at 0.41.
  FRange[0] = std::min<double>(FAutoCal_Mi[2], FAutoCal_Mi[0] * std::max<double>(s - FAutoCal_Mi[1], 0));
  FRange[1] = FAutoCal_Ma[0] + FAutoCal_Ma[1] * std::max<double>(1 - std::min<double>(s, 1), 0);
}

void TOGL_Font_Base::SetFontShader(float r, float g, float b, float a) {
  if (Renderer) Renderer->QuadColour4f(r, g, b, a);
  FontShaderUse(FHasScale);
  if (!FHasScale) return;
  // Two zeros mean "not set yet"; limits set by hand or worked out earlier are kept.
  if (FRange[0] == 0 && FRange[1] == 0) AutoGenRange();
  if (Renderer) Renderer->QuadUserData(static_cast<float>(FRange[0]), static_cast<float>(FRange[1]));
}

TOGL_Font_Base* TOGL_Font_Base::GetFontWithScale(double) { return nullptr; }

// Only one earlier gap is remembered, so calls must not nest.
void TOGL_Font_Base::SetTempGap(std::uint16_t gap) {
  FLastGap = FCharGap;
  FCharGap = gap;
}

void TOGL_Font_Base::RemoveTempGap() { FCharGap = FLastGap; }

// ---- TOGL_Font_Manager ----------------------------------------------------------------------

std::string FontFileExtension(std::string_view file_name) {
  const size_t sep = file_name.find_last_of("\\/");
  const size_t dot = file_name.find_last_of('.');
  // A dot before the last separator belongs to a directory: "fonts.v2/main" has no extension.
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
  std::string ext(file_name.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

TOGL_Font_Manager::~TOGL_Font_Manager() {
  FFontLoaders.clear();
  Clear();
}

TOGL_Font_Base* TOGL_Font_Manager::FindFont(const std::string& file_name, double scale) {
  TOGL_Font_Base* other_scale = nullptr;
  for (TOGL_Font_Base* font : FFonts) {
    if (font->FontName() != file_name) continue;
    // A font that cannot scale serves every requested scale.
    if (!font->HasScale() || std::fabs(font->Scale() - scale) <= FontScaleTolerance) return font;
    other_scale = font;
  }
  if (!other_scale) return nullptr;
  TOGL_Font_Base* font = other_scale->GetFontWithScale(scale);
  // The search keeps a font from being listed, and later freed, twice.
  if (font && std::find(FFonts.begin(), FFonts.end(), font) == FFonts.end()) FFonts.push_back(font);
  return font;
}

const TOGL_Font_Loader* TOGL_Font_Manager::FindLoader(std::string_view extension) const {
  for (const TOGL_Font_Loader& loader : FFontLoaders)
    if (loader.EXT == extension) return &loader;
  return nullptr;
}

void TOGL_Font_Manager::AddLoader(const TOGL_Font_Loader& loader) { FFontLoaders.push_back(loader); }

TOGL_Font_Base* TOGL_Font_Manager::GetFont(const std::string& file_name, double scale) {
  if (TOGL_Font_Base* font = FindFont(file_name, scale)) return font;
  const TOGL_Font_Loader* loader = FindLoader(FontFileExtension(file_name));
  if (!loader || !loader->LoadProc) return nullptr;
  foundation::TKQStream stream = OpenDataFile(file_name);
  if (!stream) return nullptr;
  TOGL_Font_Base* font = loader->LoadProc(file_name, stream.get(), scale);
  if (font) FFonts.push_back(font);
  return font;
}

void TOGL_Font_Manager::Clear() {
  while (!FFonts.empty()) {
    TOGL_Font_Base* font = FFonts.back();
    // Taken off the list before Free, so the list holds no pointer whose reference is gone.
    FFonts.pop_back();
    font->Free(false);
  }
}

namespace {
std::unique_ptr<TOGL_Font_Manager> g_manager;
}

TOGL_Font_Manager& FontManager() {
  if (!g_manager) {
    g_manager = std::make_unique<TOGL_Font_Manager>();
    RegisterFont_DFF(*g_manager);
    RegisterFont_KQF(*g_manager);
  }
  return *g_manager;
}

void FreeFontManager() { g_manager.reset(); }

}  // namespace render
