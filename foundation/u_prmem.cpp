/*
 * Keeps live objects as plain addresses and logs those still registered; the objects themselves
 * are never dereferenced here.
 */
#include "foundation/u_prmem.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/pdebug.h"

namespace foundation {

TObjLog::TObjLog(std::string name, std::int32_t typ) : Fname(std::move(name)), Ftyp(typ) {}

void TObjLog::reg(const void* obj) {
  ZARN_ASSERT(std::find(Flist.begin(), Flist.end(), obj) == Flist.end(), "U_prmem");
  Flist.push_back(obj);
}

void TObjLog::unreg(const void* obj) {
  auto it = std::find(Flist.begin(), Flist.end(), obj);
  // An unlisted address is ignored; erase keeps the others in registration order.
  if (it != Flist.end()) Flist.erase(it);
}

void TObjLog::dump() {
  DebugLog(LOG_PRMEM, "start of " + Fname);
  // An object unregistered during the dump is still visited, because the loop walks this snapshot.
  const std::vector<const void*> live = Flist;  // dump_item may unregister
  for (const void* obj : live) dump_item(obj);
  DebugLog(LOG_PRMEM, "end of " + Fname);
}

void TObjLog::dump_item(const void*) { DebugLog(LOG_PRMEM, Fname + " unknow object"); }

}  // namespace foundation
