#include "frontend/customtextures.h"

#include "frontend/kqlua_api.h"
#include "frontend/slua.h"

namespace frontend {

// Without the renderer no script can create a texture: the list stays empty.
void FreeCustomTextures() {}

std::size_t CustomTextureCount() { return 0; }

void CustomTexturesRegister() {
  if (!LUAScript) return;
  for (const char* name : {"KQ_CTEXAPI_NEWTEXTURE", "KQ_CTEXAPI_FREETEXTURE", "KQ_CTEXAPI_UPLOADTEXTURE",
                           "KQ_CTEXAPI_FINISHTEXTURE", "KQ_CTEXAPI_SETELEMENT", "KQ_CTEXAPI_DRAWBOX",
                           "KQ_CTEXAPI_DRAWLINE"})
    LUAScript->RegFunc(name, KQLUA_Unavailable);
}

}  // namespace frontend
