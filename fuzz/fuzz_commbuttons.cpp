// Reads arbitrary bytes as interface\CommButtons.dat and as
// interface\Buttons.txt.  A file that reads builds the effective grid of
// every page (cycles and bases past the end give no page) and looks every
// grid entry and `Next` up; a short file may only raise the stream error.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/exception.h"
#include "frontend/commpanelbuttons.h"
#include "world/pgameuidef.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  frontend::TCommButtonMenu m;
  std::istringstream in(bytes);
  try {
    m.Load(in, "fuzz.dat");
  } catch (const foundation::Exception& e) {
    check(std::string(e.what()) == "Stream read error (fuzz.dat)");
    return 0;
  }
  frontend::TCommGrid grid;
  for (int p = 0; p < m.PageCount(); ++p) {
    if (!m.BuildButtons(p, grid)) continue;
    for (std::int16_t v : grid)
      if (v > 0) m.GetButton(v - 1);
  }
  for (int b = 0; b < m.ButtonCount(); ++b) {
    m.GetPage(m.GetButton(b)->Next - 1);
    m.HandleButtonOverrides(b);
  }
  try {
    world::ReadButtonsText("fuzz.txt", bytes);
  } catch (const foundation::Exception&) {
  }
  world::ResetGameUIDef();
  return 0;
}
