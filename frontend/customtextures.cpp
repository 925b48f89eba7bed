#include "frontend/customtextures.h"

namespace frontend {

// Without the renderer no script can create a texture: the list stays empty.
void FreeCustomTextures() {}

std::size_t CustomTextureCount() { return 0; }

}  // namespace frontend
