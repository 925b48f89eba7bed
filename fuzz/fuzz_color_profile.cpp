// Colour profiles on arbitrary text: a read either fails with the reader's
// error or gives a definition that applies to a registered palette and is
// written and read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/u_exceptions.h"
#include "foundation/ufiles.h"
#include "pictures/upalreg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pictures;
  foundation::tsoubor f;
  foundation::open_text_buffer(f, "colors.txt", std::string(reinterpret_cast<const char*>(data), size));
  PColorDef def;
  try {
    def = read_coldef_from(f);
  } catch (const foundation::EReadException&) {
    return 0;
  }
  foundation::zavri_soubor(f);
  if (!def || def->entries.empty()) __builtin_trap();

  upalreg_init();
  colorproc_local = def.get();
  tpal pal{};
  for (std::size_t j = 0; j < pal.size(); ++j) pal[j] = std::uint16_t(j * 2654435761u >> 16);
  registry_palette(&pal, 2, 7, "Grass: fuzz (7)", 1);
  reapply_changes(0);

  // Words the writer cannot carry (tabs, line breaks, NUL) end the round trip.
  for (const tcolorproc& e : def->entries)
    for (const tcolorcom& c : e.conditions)
      if (!c.params1.empty() && !foundation::is_writable_word(c.params1)) {
        upalreg_init();
        return 0;
      }
  foundation::tsoubor out;
  foundation::open_text_output_memory(out, "colors.txt");
  write_coldef(out, *def);
  foundation::zavri_soubor(out);
  foundation::tsoubor back;
  foundation::open_text_buffer(back, "colors.txt", out.txt.out.bytes());
  PColorDef again = read_coldef_from(back);
  foundation::zavri_soubor(back);
  upalreg_init();
  return 0;
}
