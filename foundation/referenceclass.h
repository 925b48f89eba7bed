// Reference-counted bases (modules ReferenceClass and KTE_ReferenceClass).
//
// An object starts with one reference; AddReference adds one and Free
// drops one, destroying the object when none is left or when forced.  The
// objects live on the heap (Free deletes them).  The counts are not atomic:
// an object belongs to one thread.  Freeing a destroyed object is the
// caller's fault and is not detected.
#pragma once

#include <cstdint>

namespace foundation {

class TReferenceClass {
 public:
  TReferenceClass() = default;
  TReferenceClass(const TReferenceClass&) = delete;
  TReferenceClass& operator=(const TReferenceClass&) = delete;

  void AddReference() { ++FRefCount; }
  // Drops a reference; destroys the object when Force is set or the count
  // is then below 1.
  virtual void Free(bool Force = false);
  std::int32_t RefCount() const { return FRefCount; }

 protected:
  virtual ~TReferenceClass() = default;  // only Free destroys

  std::int32_t FRefCount = 1;
};

// The same base for the engine library's classes.
class TKTE_ReferenceClass {
 public:
  TKTE_ReferenceClass() = default;
  TKTE_ReferenceClass(const TKTE_ReferenceClass&) = delete;
  TKTE_ReferenceClass& operator=(const TKTE_ReferenceClass&) = delete;

  void AddReference() { ++FCount; }
  virtual void Free(bool Force = false);
  std::int32_t Count() const { return FCount; }

 protected:
  virtual ~TKTE_ReferenceClass() = default;

  std::int32_t FCount = 1;
};

}  // namespace foundation
