#include "pictures/textout.h"

#include "foundation/globaldec.h"

namespace pictures {

namespace {
std::string g_font;
}

void textout_loadfnt() {
  g_font = foundation::JapMode ? "fonts\\Arial Unicode MS 12,0" : "fonts\\ADMUI3Lg10x10";
}

const std::string& textout_fontname() { return g_font; }

}  // namespace pictures
