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
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

struct trange {
  std::int32_t typ = 0;
  std::int32_t nvars = 0;  // variable slots defined so far
  std::int32_t level = 0;  // 0 for the root
  trange* overrange = nullptr;
  trange* subranges = nullptr;  // newest first
  tident* idents = nullptr;     // in definition order
  trange* next = nullptr;       // next sibling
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

}  // namespace script
