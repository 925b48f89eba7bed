#include "platform/fpu.h"

#include <cfenv>
#include <fenv.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace platform {

void mask_fpu_exceptions() {
  fedisableexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
  // The denormal-operand exception has no <fenv.h> name: mask it in both the
  // SSE control register (bit 8) and the x87 control word (bit 1).
  _mm_setcsr(_mm_getcsr() | 0x0100u);
  unsigned short cw = 0;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  cw = static_cast<unsigned short>(cw | 0x0002u);
  __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
}

bool fpu_exceptions_unmasked() {
  if (fegetexcept() != 0) return true;
#if defined(__x86_64__) || defined(__i386__)
  if ((_mm_getcsr() & 0x0100u) == 0) return true;
  unsigned short cw = 0;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  if ((cw & 0x0002u) == 0) return true;
#endif
  return false;
}

}  // namespace platform
