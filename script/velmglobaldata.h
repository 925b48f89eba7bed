// The campaign store of the scripts (unit VELMGlobalData): named script
// values ("variables") and named sets of characters carried from mission to
// mission.
//
// The store has two slots, chosen by `start`:
//   false  the current slot: loaded at mission start from the mission's
//          input file, read and changed by the scripts, written when a
//          campaign mission is won, when the map changes and into every
//          saved game;
//   true   the start slot: the campaign's Campaigns\<short>\Start.txt, only
//          read, by the built-ins that make a new character.
// Identifiers are compared without regard to letter case (the project's one
// fold) and kept sorted, so written files list them in sorted order.
//
// A character is the saved description of a human in the form that creates
// one (`thumancreate`).  Entries of a set keep their place when they are
// "DEAD": the n-th entry counts every entry, the size counts the living.
//
// Text file (words, one entry a line, two blanks of indentation a level):
//
//   VARIABLES <n>
//     <ident> <value>             value: "-" void | I <int> | R <real>
//     ...                                | A <kind> <n> | S <text>
//   CHARACTERS <m>                       | L <count>, then each element
//     <ident> <entries>                    on its own line, 2 blanks deeper
//       DEAD
//       DEFINE
//         NAME <name>
//         HUMAN <sex> <class> <nation>
//         ATTR <a1> <a2>
//         SKILLS <base1> <exp1> ... <base4> <exp4>
//         LAST_MISSION <n>
//         CHAR <actor> <importance> <aggressiveness>
//         RANDSEED <seed>
//         VOICE <n> RANDFACE | GALLERY <name> <index> | PORTRET <signature>
//       END_OF_DEFINE
//   END
//
// A packed file is an archive <folder><name>.kqp holding <name>.txt; the
// reader prefers it to the plain file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ufiles.h"
#include "script/velmvalue.h"
#include "world/ucreate.h"

namespace script {

// One entry of a character set.
struct tcharacterlist {
  bool alive = false;         // false for an entry written as "DEAD"
  world::thumancreate hc;     // the description; nxichtdata stays nullptr
  std::string portrait;       // face kind 2: the portrait's component code; "" none kept
};

// Module start and end: both slots emptied.
void init_global_data();
void destroy_global_data();
// Frees every value and character set of the slot.
void clear_global_data(bool start);

// Stores a deep copy under the identifier; true when it was there before.
bool add_variable_to_global_data(const std::string& ident, const tvalue& value, bool start);
// Replaces the set with the living humans of the list, in list order; true
// when the set was there before.
bool add_character_set_to_global_data(const std::string& ident, const tlist* units, bool start);
bool delete_global_variable(const std::string& ident, bool start);
bool delete_global_character(const std::string& ident, bool start);
bool test_global_variable(const std::string& ident, bool start);
// Whether the slot holds a character set of that identifier.
bool test_global_character(const std::string& ident, bool start);
// A deep copy of the stored value into `value` (released first); false and
// `value` untouched when absent.
bool get_global_variable(const std::string& ident, tvalue& value, bool start);
// The number of living characters of the set; 0 for a set it does not hold.
std::int32_t get_global_character_set_size(const std::string& ident, bool start);
// Fills the record from entry n (from 1, dead ones counted) of the set; the
// facing is drawn from the script stream.  False, record untouched, when the
// set or the entry does not exist or the entry is dead.  Position, side and
// `noskilllimit` stay as the caller set them.
bool copy_global_character_parametres(const std::string& ident, world::thumancreate& hc, std::int32_t n,
                                      bool start);
// The identifiers of the slot in their sorted order (tests, the cut-scene
// player).
std::vector<std::string> global_variable_names(bool start);
std::vector<std::string> global_character_set_names(bool start);
// The entries of a set, dead ones included; nullptr when absent.
const std::vector<tcharacterlist>* global_character_set(const std::string& ident, bool start);

// Writes the slot as a text file (a game path).  Packed when `pack` is set
// and the path lies under the profiles folder: the text goes through the
// folder's temp\ into <folder><name>.kqp, which replaces the old archive
// only when it is whole, and an older unpacked <name>.txt is removed then.
// Raises "save_global_data() - <file> - <file> : <message>"; the slot is
// unchanged.
void save_global_data(const std::string& file, bool start = false, bool pack = false);
// Clears the slot and reads it from the file or from its pack; a missing
// file leaves it empty.  A damaged file raises an error naming the file and
// leaves the slot empty.
void load_global_data(const std::string& file, bool start);

// One value and one character entry in the text form.
void save_global_value(foundation::tsoubor& f, const tvalue& value);
void load_global_value(foundation::tsoubor& f, tvalue& value);
void save_global_character(foundation::tsoubor& f, const tcharacterlist& entry);
void load_global_character(foundation::tsoubor& f, tcharacterlist& entry);

}  // namespace script
