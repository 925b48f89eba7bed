// Helpers shared by the PANX element kinds (list box, scroll bar, edit,
// buttons, custom lists ...): the shader selections of the quad renderer
// on the canvas, plain text in an element's font, and the literals that
// callback texts receive.
#pragma once

#include "render/panx_element.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace render {

// DefaultShaderUse / MainShaderUse on the canvas in use.
void PANX_DefaultShaderUse();
void PANX_MainShaderUse();

// One plain text in an element's font record: character gap and, when the
// record has one, its range for the call; colour C with alpha C.A x A.
// Nothing without a resolved font.
void PANX_FontDrawText(const TPANX_Font& font, const TPANX_Colour& c, float a, std::u16string_view text, float x,
                       float y);

// The wide text as a Lua long-bracket literal (the Lua host's, or the
// standard one without a host).
std::string PANX_SafeString(std::u16string_view text);
// Byte text taken as UTF-8 when it is valid, else as Windows-1252.
std::u16string PANX_Widen(std::string_view bytes);

// Whether text is one Lua literal value: a table constructor of literals,
// a string, a number, true, false or nil, and nothing that could run.
bool PANX_IsLuaLiteral(std::string_view text);
// text when it is such a literal, else text as a string literal: data that
// callers hand over as Lua source never runs as code.
std::string PANX_LuaLiteral(std::string_view text);
// Whether text names a Lua value: Name { '.' Name }.
bool PANX_IsLuaName(std::string_view text);

}  // namespace render
