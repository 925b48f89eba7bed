// Picture and sprite engine: text drawn into the 16-bit layers.
//
// The engine draws pictures, sprite sets and texts into memory layers that
// the renderer shows.  Start-up loads the layer text font once the language
// is known (the Japanese texts need a Unicode font).
#pragma once

#include <string>

namespace pictures {

// Frees the previous text font and loads "fonts\Arial Unicode MS 12,0" in
// the Japanese mode, else "fonts\ADMUI3Lg10x10".  Only the choice is
// kept.
void textout_loadfnt();

// The font that the last textout_loadfnt chose; empty before.
const std::string& textout_fontname();

}  // namespace pictures
