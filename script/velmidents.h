// Identifiers and scopes of the script compiler (module VELMIdents): the
// records that the compiled code file carries.
//
// A compile keeps its identifiers in a tree of scopes (`trange`): the global
// scope (kind 1, level 0) encloses the export scope (kind 2, level 1), which
// encloses the one module scope (kind 3, level 2) that all sources share;
// bodies of tasks, events, blocks and functions get scopes of kind 4 below
// the scope they are written in.  An identifier (`tident`) is a function
// (kind 1), a variable (kind 2) or a by-reference parameter (kind 3); a
// variable's `addr` is its slot in its scope, 1-based, in definition order.
// The variable counts of the three top scopes size the run-time variable
// areas.
//
// The module scope is shared by all sources of a compile, so a module's own
// names are stored with its prefix "$<module>:" in front: x of module M is
// $M:x, invisible to other modules, while exported names are seen by all.
//
// Linking.  The parser emits every use of a script identifier or built-in
// as a four-word placeholder (NOP4) and records a use (`tuse`).  After all
// sources are compiled, `link_usings` binds each use to its definition,
// searching from the use's scope outwards (so a name may be defined after
// its use, or in a later source), checks it, and writes the real
// instruction over the placeholder.  A variable's access family follows its
// scope's level: 0 GLOB, 1 EXP, 2 LOC (operand: the slot), 3 and deeper VAR
// (operands: the level distance from the use, the slot).  A call carries the
// entry, the nesting depth (the function's scope level - 2, at least 0) and
// the argument count.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/text.h"

namespace script {

inline constexpr std::int32_t range_global = 1;
inline constexpr std::int32_t range_export = 2;
inline constexpr std::int32_t range_local = 3;
inline constexpr std::int32_t range_block = 4;

inline constexpr std::int32_t ident_function = 1;
inline constexpr std::int32_t ident_variable = 2;
inline constexpr std::int32_t ident_reference = 3;

// Longest stored identifier name.
inline constexpr std::size_t kIdentNameLength = 100;

struct trange;

struct tident {
  std::string name;  // at most kIdentNameLength characters
  std::int32_t typ = 0;
  std::int32_t addr = 0;   // functions: code address; variables: slot, 1-based
  std::int32_t arity = 0;  // functions: number of parameters
  std::array<bool, 257> paramtypes{};  // [1..256]: by-reference parameter
  trange* range = nullptr;
  tident* next = nullptr;
};

// A scope's identifiers by name, ignoring case: the first of each name.
using tident_index = foundation::NocaseMap<tident*>;

struct trange {
  std::int32_t typ = 0;
  std::int32_t nvars = 0;  // variable slots defined so far
  std::int32_t level = 0;  // 0 for the root
  trange* overrange = nullptr;
  trange* subranges = nullptr;  // newest first
  tident* idents = nullptr;     // in definition order
  trange* next = nullptr;       // next sibling
  tident* last_ident = nullptr;  // the end of `idents`
  std::int32_t count = 0;        // identifiers in `idents`
  // Made once the scope holds more than a few identifiers.
  std::unique_ptr<tident_index> index;
};

// The three top scopes of the current program; nullptr while there is none.
extern trange* global_range;
extern trange* export_range;
extern trange* local_range;

// A scope with no identifiers, linked at the front of the enclosing scope's
// sub-scopes; its level is one more than the enclosing one (0 without).
trange* new_range(std::int32_t typ, trange* overrange);
// Appends an identifier to the scope; a variable or by-reference parameter
// takes the scope's next slot.  The name is stored cut to 100 characters.
tident* add_ident(trange* range, std::string_view name, std::int32_t typ);
// The first identifier of the list whose name equals the name, ignoring
// letter case; nullptr when none.
tident* find_ident(tident* first, std::string_view name);
// The same for the scope's list, through its index.
tident* find_in_range(const trange* range, std::string_view name);
// The variable identifiers (kinds 2 and 3) of the scope in slot order.
template <class F>
void for_each_variable(const trange* range, F&& f) {
  if (range == nullptr) return;
  for (const tident* i = range->idents; i != nullptr; i = i->next)
    if (i->typ == ident_variable || i->typ == ident_reference) f(*i);
}
// Frees the scope tree of the current program; the three top scopes become
// nullptr.
void destroy_ranges();
// The three top scopes made anew, empty.
void make_top_ranges();

// ---- Compiling ---------------------------------------------------------------------------

// Most parameters of a function and arguments of a call.
inline constexpr std::int32_t kMaxParameters = 256;

// "$" + module name + ":", set at the start of each source.
extern std::string akt_module_prefix;
void set_module_prefix(std::string_view module_name);

// Defines a name in the scope (in the module scope with the module prefix in
// front): a function's addr starts as the current code position, a variable
// takes the next slot.  A name the scope holds already is the compile error
// "identifier redefined '<name as stored>'".
tident* define_ident(std::string_view name, std::int32_t typ, trange* range);
// Marks the function's next parameter (by reference or not); more than 256
// is a compile error.
void add_parameter(tident* function, bool by_reference);

// Use kinds.
inline constexpr std::int32_t use_call = 1;        // a call is required
inline constexpr std::int32_t use_target = 2;      // assignment target
inline constexpr std::int32_t use_value = 3;       // read, argument, or call without arguments
inline constexpr std::int32_t use_kq_call = 5;     // built-in function call

// The first character of a built-in's use name; no identifier holds it.
inline constexpr char kBuiltinMarker = '#';

struct tuse {
  tuse* next = nullptr;
  std::string name;             // as written; built-ins: marker + number
  tident* ident = nullptr;      // bound by the linker
  std::int32_t typ = 0;
  std::int32_t arity = 0;
  tuse* function_use = nullptr;  // the call this use is a direct argument of
  std::int32_t param_number = 0;  // its position, from 1
  std::int32_t line = 0;
  std::int32_t modulenum = 0;
  std::int32_t addr1 = 0;       // the placeholder's code position
  trange* range = nullptr;
  std::string prefix;
  std::array<bool, kMaxParameters + 1> paramtypes{};  // [1..256]: argument is a plain variable
};
extern tuse* usings;  // in order of creation

// Appends a use with the current module prefix, source number and code
// position.
tuse* new_using(trange* range, std::string_view name, std::int32_t typ, std::int32_t line);
// A use of built-in variable n (a value) or built-in function n (kind 5).
tuse* new_builtin_using(trange* range, std::int32_t number, std::int32_t typ, std::int32_t line);
// Records argument `position` (from 1) of a call use; more than 256 is a
// compile error.
void set_use_argument(tuse* call, std::int32_t position, bool plain_variable);
tident* find_definition(const tuse& use);
bool function_type_pass(const tuse& use, const tident& function);
bool kq_function_type_pass(const tuse& use, std::int32_t number);
// Binds every use, then writes each one's instruction; the first failure
// raises the link error for the use's source and line.
bool link_usings();
void destroy_usings();

}  // namespace script
