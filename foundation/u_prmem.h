// Registries of live objects (module U_prmem).
//
// A TObjLog lists the objects of one kind while they live, in registration
// order, without owning them.  At its module's end the owner dumps it to the
// PRMEM log channel: one line per object still alive, between "start of "
// and "end of " lines with the registry's name.  Subclasses override
// dump_item to describe their objects.  A registry belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace foundation {

class TObjLog {
 public:
  TObjLog(std::string name, std::int32_t typ);
  virtual ~TObjLog() = default;
  TObjLog(const TObjLog&) = delete;
  TObjLog& operator=(const TObjLog&) = delete;

  // Adds the object; registering one twice fails the consistency check.
  void reg(const void* obj);
  // Removes the object when it is listed.
  void unreg(const void* obj);
  // Writes the registry to the PRMEM channel.
  void dump();

  const std::string& Name() const { return Fname; }
  std::int32_t Typ() const { return Ftyp; }
  const std::vector<const void*>& Items() const { return Flist; }

 protected:
  // One line for a live object; the base writes the name and " unknow object".
  virtual void dump_item(const void* obj);

  std::string Fname;
  std::vector<const void*> Flist;
  std::int32_t Ftyp;
};

}  // namespace foundation
