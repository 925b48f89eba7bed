// Custom textures that the interface scripts create.
#pragma once

#include <cstddef>

namespace frontend {

// Frees every custom texture's pixels and OpenGL texture and empties the
// list.
void FreeCustomTextures();

// Number of custom textures.
std::size_t CustomTextureCount();

// Registers the KQ_CTEXAPI_ functions in the interface scripts' state; their
// drawing is not built yet, so each makes its argument checks and reports
// "not available yet" (KQ_CTEXAPI_NEWTEXTURE gives 0).
void CustomTexturesRegister();

}  // namespace frontend
