/*
 * Drops one reference and deletes the object once none remain or Force is set.
 */
#include "foundation/referenceclass.h"

namespace foundation {

void TReferenceClass::Free(bool Force) {
  --FRefCount;
  if (Force || FRefCount < 1) delete this;
}

void TKTE_ReferenceClass::Free(bool Force) {
  --FCount;
  if (Force || FCount < 1) delete this;
}

}  // namespace foundation
