#include "pictures/upalreg.h"

namespace pictures {

// The register itself is not built yet: its palettes are never handed out.
void FreePalette(tpal*& pal, bool) { pal = nullptr; }

}  // namespace pictures
