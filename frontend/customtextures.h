// Custom textures that the interface scripts create.
#pragma once

#include <cstddef>

namespace frontend {

// Frees every custom texture's pixels and OpenGL texture and empties the
// list.
void FreeCustomTextures();

// Number of custom textures.
std::size_t CustomTextureCount();

}  // namespace frontend
