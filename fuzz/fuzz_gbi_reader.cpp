// The ground-section reader and the bitmap reader of the animated ground
// over arbitrary bytes.  Faults must end in an exception, never a read past
// a buffer; a file that reads must write back to the same bytes' meaning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "foundation/exception.h"
#include "pictures/u_bmp.h"
#include "pictures/u_gbi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool bmp = (data[0] & 1) != 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  try {
    if (bmp) {
      pictures::read_bmp(file, "fuzz.bmp");
    } else {
      const pictures::TGbiFile g = pictures::read_gbi(file, "fuzz.gbi");
      if (!(pictures::read_gbi(pictures::write_gbi(g), "again") == g)) std::abort();
    }
  } catch (const foundation::Exception&) {
  }
  return 0;
}
