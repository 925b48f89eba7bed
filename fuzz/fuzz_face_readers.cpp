// The face readers over arbitrary bytes: component picture files,
// portrait description texts and galleries.  Faults must end in an
// exception, never a read past a buffer.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "foundation/ufiles.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/xichtportret.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0] % 3;
  ++data;
  --size;
  try {
    if (mode == 0) {
      pictures::TXichtSubKomp s;
      s.NactiZPameti("fuzz", data, size);
    } else if (mode == 1) {
      foundation::tsoubor f;
      foundation::open_text_buffer(f, "fuzz", std::string(reinterpret_cast<const char*>(data), size));
      pictures::TXichtPortret p;
      p.NactiSe(f, true);
    } else {
      pictures::TXichtGallery g("fuzz", "fuzz");
      foundation::open_text_buffer(g.ConfigFile, "fuzz", std::string(reinterpret_cast<const char*>(data), size));
      g.NactiOtevrene();
    }
  } catch (const std::exception&) {
  }
  return 0;
}
