/*
 * Keeps the compiler's tree of scopes and a list of the places that use an identifier, and joins
 * the two after compiling. Definitions go into a scope through define_ident, while new_using notes
 * the code address, scope, module and line of a use. link_usings then finds the definition of each
 * use and writes the instruction at the noted address, so a use may come before its definition.
 * Uses point into the scope tree, so linking has to happen while the ranges still exist.
 */
#include "script/velmidents.h"

#include <cstring>

#include "foundation/text.h"
#include "script/velmdatstr.h"
#include "script/velmemit.h"
#include "script/velmfunctions.h"
#include "script/velmlex.h"
#include "script/velmvariables.h"

namespace script {

namespace {

// Scopes with more identifiers than this are searched through an index.
constexpr std::int32_t kIndexAfter = 8;

}  // namespace

// The global range is the root that owns the tree; the other two point to ranges inside it and are
// not freed separately.
trange* global_range = nullptr;
trange* export_range = nullptr;
trange* local_range = nullptr;

// A new range goes to the front of its parent's list of subranges and lies one level deeper. The
// level later selects the instruction that reaches a variable.
trange* new_range(std::int32_t typ, trange* overrange) {
  auto* r = new trange;
  r->typ = typ;
  r->overrange = overrange;
  if (overrange != nullptr) {
    r->level = overrange->level + 1;
    r->next = overrange->subranges;
    overrange->subranges = r;
  }
  return r;
}

// Appends to the scope, so the list stays in order of definition. The name is cut to
// kIdentNameLength, and lookups must cut theirs the same way or a long name would not be found.
tident* add_ident(trange* range, std::string_view name, std::int32_t typ) {
  auto* i = new tident;
  i->name = std::string(name.substr(0, kIdentNameLength));
  i->typ = typ;
  i->range = range;
  // Variables and references take the next number in their scope; a function gets its address in
  // define_ident.
  if (typ == ident_variable || typ == ident_reference) i->addr = ++range->nvars;
  if (range->last_ident == nullptr) {  // lists built elsewhere: find the end once
    tident* last = range->idents;
    for (; last != nullptr && last->next != nullptr; last = last->next) {}
    range->last_ident = last;
  }
  (range->last_ident != nullptr ? range->last_ident->next : range->idents) = i;
  range->last_ident = i;
  ++range->count;
  if (range->index != nullptr) {
    range->index->emplace(i->name, i);  // an earlier identifier of the name stays first
  } else if (range->count > kIndexAfter) {
    // Built when the ninth identifier arrives, from the whole list including the new one. emplace
    // keeps the first entry of a name, which matches the linear search.
    range->index = std::make_unique<tident_index>();
    for (tident* j = range->idents; j != nullptr; j = j->next) range->index->emplace(j->name, j);
  }
  return i;
}

tident* find_ident(tident* first, std::string_view name) {
  for (tident* i = first; i != nullptr; i = i->next)
    if (foundation::equals_nocase(i->name, name)) return i;
  return nullptr;
}

tident* find_in_range(const trange* range, std::string_view name) {
  if (range->index == nullptr) return find_ident(range->idents, name);
  const auto it = range->index->find(name);
  return it != range->index->end() ? it->second : nullptr;
}

namespace {

// Goes along the siblings in a loop and recurses into subranges. The next pointer is saved because
// r is deleted before moving on.
void free_range(trange* r) {
  while (r != nullptr) {
    trange* next = r->next;
    free_range(r->subranges);
    while (r->idents != nullptr) {
      tident* i = r->idents;
      r->idents = i->next;
      delete i;
    }
    delete r;
    r = next;
  }
}

}  // namespace

void destroy_ranges() {
  free_range(global_range);
  global_range = export_range = local_range = nullptr;
}

// ---- Compiling ---------------------------------------------------------------------------

std::string akt_module_prefix;
tuse* usings = nullptr;

namespace {

tuse* last_using = nullptr;

// Cuts a name to the length that add_ident stores, so that uses and definitions compare equal.
std::string stored_name(std::string_view name) { return std::string(name.substr(0, kIdentNameLength)); }

}  // namespace

void set_module_prefix(std::string_view module_name) { akt_module_prefix = "$" + std::string(module_name) + ":"; }

// Local names carry the module prefix, so modules can share one local range: x in module Main is
// stored as $Main:x. The prefix counts towards the length limit, and two names equal up to that
// limit count as a redefinition.
tident* define_ident(std::string_view name, std::int32_t typ, trange* range) {
  const std::string full = range->typ == range_local ? akt_module_prefix + std::string(name) : std::string(name);
  if (find_in_range(range, std::string_view(full).substr(0, kIdentNameLength)) != nullptr)
    error("identifier redefined '" + full + "'");
  tident* i = add_ident(range, full, typ);
  // A function starts at the current code address, so it has to be defined before its code is
  // emitted.
  if (typ == ident_function) i->addr = addrp;
  return i;
}

void add_parameter(tident* function, bool by_reference) {
  if (function->arity >= kMaxParameters)
    error("Too many parameters: more than " + std::to_string(kMaxParameters));
  // Parameters are numbered from 1, so arity is raised before it serves as the index.
  function->paramtypes[std::size_t(++function->arity)] = by_reference;
}

// The module number, line and prefix are copied because linking runs later, when the globals may
// already describe another module. The address is taken from addrp at this moment, so the call
// must come when addrp stands at the instruction to be filled in.
tuse* new_using(trange* range, std::string_view name, std::int32_t typ, std::int32_t at_line) {
  auto* u = new tuse;
  u->name = stored_name(name);
  u->typ = typ;
  u->line = at_line;
  u->modulenum = module_number;
  u->addr1 = addrp;
  u->range = range;
  u->prefix = akt_module_prefix;
  if (last_using != nullptr) last_using->next = u;
  else usings = u;
  last_using = u;
  return u;
}

// A built-in is recorded as the marker followed by its number in decimal; is_builtin and
// builtin_number read that form back.
tuse* new_builtin_using(trange* range, std::int32_t number, std::int32_t typ, std::int32_t at_line) {
  return new_using(range, std::string(1, kBuiltinMarker) + std::to_string(number), typ, at_line);
}

void set_use_argument(tuse* call, std::int32_t position, bool plain_variable) {
  if (position < 1 || position > kMaxParameters)
    error("Too many arguments: more than " + std::to_string(kMaxParameters));
  call->paramtypes[std::size_t(position)] = plain_variable;
  // Arity is the highest position seen, so arguments may be reported in any order.
  if (position > call->arity) call->arity = position;
}

// Searches from the scope of the use outwards, so an inner definition hides an outer one. In a
// local range the name is looked up with the prefix of the using module, built once when first
// needed.
tident* find_definition(const tuse& use) {
  std::string prefixed;
  for (trange* r = use.range; r != nullptr; r = r->overrange) {
    std::string_view key = use.name;
    if (r->typ == range_local) {
      if (prefixed.empty()) prefixed = stored_name(use.prefix + use.name);
      key = prefixed;
    }
    if (tident* i = find_in_range(r, key)) return i;
  }
  return nullptr;
}

// The counts must be equal, and a by-reference parameter accepts nothing but a plain variable. A
// plain variable also fits a by-value parameter.
bool function_type_pass(const tuse& use, const tident& function) {
  if (use.arity != function.arity) return false;
  for (std::int32_t k = 1; k <= function.arity && k <= kMaxParameters; ++k)
    if (function.paramtypes[std::size_t(k)] && !use.paramtypes[std::size_t(k)]) return false;
  return true;
}

// The parameter string has one character per parameter, and v marks one by reference. With two
// characters, the second being v, a call needs two arguments and a plain variable as the second.
bool kq_function_type_pass(const tuse& use, std::int32_t number) {
  if (number < 1 || number > kVelmFunctionCount) return false;
  const char* pars = sfce_pars[std::size_t(number - 1)];
  const std::int32_t n = std::int32_t(std::strlen(pars));
  if (use.arity != n) return false;
  for (std::int32_t k = 1; k <= n && k <= kMaxParameters; ++k)
    if (pars[k - 1] == 'v' && !use.paramtypes[std::size_t(k)]) return false;
  return true;
}

namespace {

bool is_builtin(const tuse& u) { return !u.name.empty() && u.name[0] == kBuiltinMarker; }
std::int32_t builtin_number(const tuse& u) { return std::atoi(u.name.c_str() + 1); }

// Whether the value use is a direct argument of a call whose parameter at
// its position is by reference.
bool passed_by_reference(const tuse& u) {
  const tuse* call = u.function_use;
  if (call == nullptr || u.param_number < 1 || u.param_number > kMaxParameters) return false;
  if (call->typ == use_kq_call) {
    const std::int32_t n = builtin_number(*call);
    if (n < 1 || n > kVelmFunctionCount) return false;
    const char* pars = sfce_pars[std::size_t(n - 1)];
    return std::int32_t(std::strlen(pars)) >= u.param_number && pars[u.param_number - 1] == 'v';
  }
  // Relies on the identifier of the call being resolved already, which the first pass of
  // link_usings ensures.
  return call->ident != nullptr && call->ident->typ == ident_function &&
         call->ident->paramtypes[std::size_t(u.param_number)];
}

// The family member for the identifier's scope: GLOB, EXP, LOC or VAR,
// given the family's GLOB code (the VAR code is GLOB + 4).
void write_access(const tuse& u, const tident& i, std::int32_t glob_code) {
  // Levels 0 to 2 have instructions of their own. Deeper variables use the VAR form with the
  // number of levels to go up: a use at level 5 of a variable at level 3 writes 2.
  const std::int32_t level = i.range->level;
  if (level <= 2) write_at(u.addr1, glob_code + level, i.addr);
  else write_at(u.addr1, glob_code + 4, u.range->level - level, i.addr);
}

void write_call(const tuse& u, const tident& f) {
  // Functions in the three top ranges get depth 0, and one at level 3 gets 1.
  write_at(u.addr1, op_CALL, f.addr, std::max(f.range->level - 2, 0), u.arity);
}

[[noreturn]] void fail(const tuse& u, const std::string& message) { linker_error(u.modulenum, u.line, message); }

void build_code(const tuse& u) {
  if (u.typ == use_kq_call) {
    const std::int32_t n = builtin_number(u);
    if (!kq_function_type_pass(u, n))
      fail(u, "type of kq function '" + std::string(n >= 1 && n <= kVelmFunctionCount ? sfce_names[std::size_t(n - 1)] : "") +
                  "' don't match");
    write_at(u.addr1, op_CALL_KQ, n);
    return;
  }
  const bool by_ref = u.typ == use_value && passed_by_reference(u);
  if (is_builtin(u)) {  // a built-in variable's value
    const std::int32_t n = builtin_number(u);
    if (!by_ref) {
      write_at(u.addr1, op_LD_KQVAR, n);
      return;
    }
    // A by-reference argument could be written to by the called function, so a read-only variable
    // is refused here.
    if (n >= 1 && n <= kVelmVariableCount && velm_var_table[std::size_t(n - 1)].readonly)
      fail(u, "read only variable " + std::to_string(n) + " used as var parameter");
    write_at(u.addr1, op_LD_ADDR_KQVAR, n);
    return;
  }
  const tident& i = *u.ident;
  switch (u.typ) {
    case use_call:
      if (i.typ != ident_function) fail(u, "variable '" + u.name + "' used as a function");
      if (!function_type_pass(u, i)) fail(u, "type of function '" + u.name + "' don't match");
      write_call(u, i);
      return;
    case use_target:
      if (i.typ == ident_function) fail(u, "function '" + u.name + "' used as left value");
      // A reference already holds the address of its target, so its content is loaded; for a plain
      // variable the address of the variable itself is needed.
      write_access(u, i, i.typ == ident_reference ? op_LD_GLOB : op_LD_ADDR_GLOB);
      return;
    default:
      // A function named where a value is expected is called, and its result cannot stand for a
      // variable.
      if (i.typ == ident_function) {
        if (!function_type_pass(u, i)) fail(u, "function '" + u.name + "' type don't match");
        if (by_ref) fail(u, "function '" + u.name + "' used as var parameter");
        write_call(u, i);
      } else if (i.typ == ident_reference) {
        // Handing a reference on by reference passes the stored address; reading it as a value
        // goes through that address.
        write_access(u, i, by_ref ? op_LD_GLOB : op_LD_FROM_GLOB);
      } else {
        write_access(u, i, by_ref ? op_LD_ADDR_GLOB : op_LD_GLOB);
      }
      return;
  }
}

}  // namespace

// Resolves every use that is not built in before any code is written, because an argument needs
// the definition of its enclosing call to know whether it goes by reference. Errors leave through
// fail, so a normal return is true.
bool link_usings() {
  for (tuse* u = usings; u != nullptr; u = u->next) {
    if (is_builtin(*u)) continue;
    u->ident = find_definition(*u);
    if (u->ident == nullptr) fail(*u, "undefined identifier '" + u->name + "'");
  }
  for (const tuse* u = usings; u != nullptr; u = u->next) build_code(*u);
  return true;
}

void destroy_usings() {
  while (usings != nullptr) {
    tuse* next = usings->next;
    delete usings;
    usings = next;
  }
  // Left as it was, this would point to a deleted record, and the next new_using would append to
  // it.
  last_using = nullptr;
}

// Nests global, export and local so that a search starting in local passes through export to
// global. The old tree is freed first, which invalidates pointers into it.
void make_top_ranges() {
  destroy_ranges();
  global_range = new_range(range_global, nullptr);
  export_range = new_range(range_export, global_range);
  local_range = new_range(range_local, export_range);
}

}  // namespace script
