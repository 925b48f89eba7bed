#include "script/velminterpret.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "foundation/serrorhelper.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "script/velmvm.h"

namespace script {

namespace {

BuiltinCaller default_caller;
BuiltinCaller* caller = &default_caller;

// A stack overflow or underflow, or code run outside the code area: the
// step stops, the fault is reported and the thread ends.
struct Fault {
  const char* text;
};

// Fast forms of the value operations for the kinds that own nothing.  A
// cell is read and written as two 64-bit words (kind byte, scope byte and
// the 32-bit slot; the 64-bit slot), so that a copy never reads a cell
// with a wider access than it was written with.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(tvalue) == 16 && offsetof(tvalue, intval) == 4 && offsetof(tvalue, realval) == 8);

struct Raw {
  std::uint64_t head = 0, slot = 0;
};

inline Raw raw(const tvalue& v) {
  Raw r;
  std::memcpy(&r.head, &v, 8);
  std::memcpy(&r.slot, reinterpret_cast<const char*>(&v) + 8, 8);
  return r;
}

inline void put_raw(tvalue& v, Raw r) {
  std::memcpy(static_cast<void*>(&v), &r.head, 8);
  std::memcpy(reinterpret_cast<char*>(static_cast<void*>(&v)) + 8, &r.slot, 8);
}

inline void release(tvalue& v) {
  if (v.typ >= vk_string) [[unlikely]]
    finalize_var(v);
  else
    put_raw(v, Raw{});
}

// The writes below release what a cell owns out of line, value and all, so
// that nothing the caller holds lives across that call in the hot path.
[[gnu::noinline, gnu::cold]] void put_raw_released(tvalue& v, Raw r) {
  finalize_var(v);
  put_raw(v, r);
}

[[gnu::noinline, gnu::cold]] void put_raw_released2(tvalue& a, tvalue& b, Raw r) {
  put_raw_released(a, r);
  if (b.typ >= vk_string) finalize_var(b);
  put_raw(b, r);
}

inline void put_owned(tvalue& v, Raw r) {
  if (v.typ >= vk_string) [[unlikely]] {
    put_raw_released(v, r);
    return;
  }
  put_raw(v, r);
}

inline Raw int_raw(std::int32_t n) { return {vk_int | (std::uint64_t(std::uint32_t(n)) << 32), 0}; }

inline void put_int(tvalue& v, std::int32_t n) { put_owned(v, int_raw(n)); }

// Both cells set to the integer n.
inline void put_int2(tvalue& a, tvalue& b, std::int32_t n) {
  if (a.typ >= vk_string || b.typ >= vk_string) [[unlikely]] {
    put_raw_released2(a, b, int_raw(n));
    return;
  }
  put_raw(a, int_raw(n));
  put_raw(b, int_raw(n));
}

inline void put_bool(tvalue& v, bool b) { put_int(v, b ? 1 : 0); }

inline void put_real(tvalue& v, double r) {
  Raw w{vk_real, 0};
  std::memcpy(&w.slot, &r, 8);
  put_owned(v, w);
}

inline void put_address(tvalue& v, std::int8_t scope, std::int32_t k) {
  put_owned(v, {vk_addr | (std::uint64_t(std::uint8_t(scope)) << 8) | (std::uint64_t(std::uint32_t(k)) << 32), 0});
}

// The machine's copy of a value: lists share their nodes (copy-on-write).
[[gnu::always_inline]] inline void copy_into(tvalue& dest, const tvalue& source) {
  if (dest.typ < vk_string && source.typ < vk_string) [[likely]]
    put_raw(dest, raw(source));
  else
    share_value(dest, source);
}

inline std::int32_t as_int(const tvalue& v) { return v.typ == vk_int ? v.intval : to_int(v); }

// A value taken off the expression stack; released when it goes.
struct Popped {
  tvalue v;
  Popped() = default;
  Popped(const Popped&) = delete;
  Popped& operator=(const Popped&) = delete;
  ~Popped() {
    if (v.typ >= vk_string) finalize_var(v);
  }
};

inline std::int32_t get_int(tmythread& t) {
  if (static_cast<std::uint32_t>(t.counter) >= static_cast<std::uint32_t>(kCodeSize))
    throw Fault{"code position outside the code area"};
  return std::as_const(prg)[std::size_t(t.counter++)];
}

inline void skip(tmythread& t, std::int32_t words) {
  t.counter += words;
}

double get_real(tmythread& t) {
  const auto lo = static_cast<std::uint32_t>(get_int(t));
  const auto hi = static_cast<std::uint32_t>(get_int(t));
  const std::uint64_t bits = std::uint64_t(lo) | (std::uint64_t(hi) << 32);
  double r;
  std::memcpy(&r, &bits, sizeof r);
  return r;
}

inline void pop(tmythread& t, tvalue& into) {
  if (t.esp <= 0) throw Fault{"expression stack underflow"};
  tvalue& cell = t.estack[std::size_t(--t.esp)];
  put_raw(into, raw(cell));
  put_raw(cell, Raw{});
}

// Moves v onto the expression stack; v becomes void.
inline void push(tmythread& t, tvalue& v) {
  if (t.esp >= kStackSize) throw Fault{"expression stack overflow"};
  put_raw(t.estack[std::size_t(t.esp++)], raw(v));
  put_raw(v, Raw{});
}

inline void ppush(tmythread& t, const tvalue& v) {
  if (t.psp >= kStackSize) throw Fault{"parameter stack overflow"};
  copy_into(t.pstack[std::size_t(t.psp++)], v);
}

inline void ppopn(tmythread& t, std::int32_t n) {
  for (; n > 0; --n)
    if (t.psp > 0) finalize_var(t.pstack[std::size_t(--t.psp)]);
}

inline void cpush(tmythread& t, std::int32_t w) {
  if (t.csp >= kStackSize) throw Fault{"call stack overflow"};
  t.cstack[std::size_t(t.csp++)] = w;
}

inline std::int32_t cpop(tmythread& t) {
  if (t.csp <= 0) throw Fault{"call stack underflow"};
  return t.cstack[std::size_t(--t.csp)];
}

// The expression stack's entry `depth` below the top (0 the top).
inline tvalue& peek(tmythread& t, std::int32_t depth) {
  if (t.esp <= depth) throw Fault{"expression stack underflow"};
  return t.estack[std::size_t(t.esp - 1 - depth)];
}

tvalue* area_cell(tvalue* area, std::int32_t n, std::int32_t k) {
  return area != nullptr && k >= 1 && k <= n ? &area[k - 1] : nullptr;
}

// The local variable of distance d and number k; nullptr outside the
// parameter stack.
// `csp` is the height of the call stack.
inline tvalue* local_cell_in(tmythread& thread, std::int32_t csp, std::int32_t d, std::int32_t k) {
  std::int64_t index;
  if (csp == 0) {
    index = std::int64_t(k) - 1;
  } else {
    const std::int64_t j = std::int64_t(csp) - d - 2;
    if (j < 0 || j >= csp) return nullptr;
    index = std::int64_t(thread.cstack[std::size_t(j)]) + k - 1;
  }
  if (index < 0 || index >= kStackSize) return nullptr;
  return &thread.pstack[std::size_t(index)];
}

inline tvalue* local_cell(tmythread& thread, std::int32_t d, std::int32_t k) {
  return local_cell_in(thread, thread.csp, d, k);
}

// The cell an address refers to; nullptr when it names no cell.
inline tvalue* get_from_address_in(tmythread& t, std::int32_t csp, std::int8_t scope, std::int32_t k) {
  switch (scope) {
    case as_kqvar: return &read_velm_variable(k);
    case as_global: return area_cell(globvars, nglob, k);
    case as_export: return area_cell(expvars, nexp, k);
    case as_module: return area_cell(locvars, nloc, k);
    case as_stack: return k >= 1 && k <= kStackSize ? &t.pstack[std::size_t(k - 1)] : nullptr;
    default: return scope >= 0 ? local_cell_in(t, csp, scope, k) : nullptr;
  }
}

inline tvalue* get_from_address(tmythread& t, std::int8_t scope, std::int32_t k) {
  return get_from_address_in(t, t.csp, scope, k);
}

// Deep-copies the value into the cell the address refers to; false when the
// address names no cell.
inline bool set_to_address(tmythread& t, const tvalue& address, const tvalue& value) {
  if (address.addrtype == as_kqvar) {
    tvalue copy;
    copy_value_without_finalizing(copy, value);
    write_velm_variable(address.addrval, copy);
    finalize_var(copy);
    return true;
  }
  tvalue* cell = get_from_address(t, address.addrtype, address.addrval);
  if (cell == nullptr) return false;
  copy_into(*cell, value);
  return true;
}

void load_copy(tmythread& t, tvalue* cell) {
  if (cell == nullptr) {
    runtime_error(&t, "variable outside its area, result set to 0");
    put_int(t.A, 0);
    return;
  }
  copy_into(t.A, *cell);
}

// LD_FROM_*: the cell that the variable's address refers to.
void load_from(tmythread& t, tvalue* variable) {
  tvalue* target = nullptr;
  if (variable != nullptr && variable->typ == vk_addr)
    target = get_from_address(t, variable->addrtype, variable->addrval);
  if (target == nullptr) {
    runtime_error(&t, "cannot use address, result set to 0");
    put_int(t.A, 0);
    return;
  }
  if (variable->addrtype == as_kqvar)
    copy_value(t.A, *target);
  else
    copy_into(t.A, *target);
}

inline std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

inline bool any_real(const tvalue& a, const tvalue& b) { return a.typ == vk_real || b.typ == vk_real; }

std::int32_t compare(const tvalue& left, const tvalue& right) {
  if (comparable_types(left.typ, right.typ)) return less_equal_greater(left, right);
  const std::int32_t a = as_int(left), b = as_int(right);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void set_marked(std::int32_t mark, bool enabled) {
  for (ttrigger* tr = triggers; tr != nullptr; tr = tr->next)
    if (tr->mark == mark) tr->enabled = enabled;
  for (ttrigger* tr : event_triggers)
    if (tr != nullptr && tr->mark == mark) tr->enabled = enabled;
}

void call_builtin(tmythread& t) {
  const std::int32_t k = get_int(t);
  release(t.A);
  skip(t, 2);
  try {
    caller->call(k, t.A, t);
  } catch (const foundation::Exception& e) {
    foundation::IgnoreNextErrorStack = true;
    throw foundation::Exception(std::string("VELM function \"") + caller->name(k) + "\" : " + e.message());
  } catch (const std::exception& e) {
    foundation::IgnoreNextErrorStack = true;
    throw foundation::Exception(std::string("VELM function \"") + caller->name(k) + "\" : " + e.what());
  }
  if (k <= kVelmFunctionCount) ppopn(t, caller->arity(k));
}

// An argument that is the address of a caller's variable is fixed to its
// cell when the call is made: inside the callee the same distance names
// another frame.
// `psp` and `csp` are the heights of the parameter and call stacks.
void fix_call_arguments_in(tmythread& t, std::int32_t psp, std::int32_t csp, std::int32_t count) {
  for (std::int32_t i = std::max(psp - count, 0); i < psp; ++i) {
    tvalue& a = t.pstack[std::size_t(i)];
    if (a.typ == vk_addr && a.addrtype >= 0)
      if (const tvalue* cell = local_cell_in(t, csp, a.addrtype, a.addrval))
        put_address(a, as_stack, std::int32_t(cell - t.pstack.data()) + 1);
  }
}

void fix_call_arguments(tmythread& t, std::int32_t count) { fix_call_arguments_in(t, t.psp, t.csp, count); }

// The callee's display: the frames of the scopes around its declaration.
// The caller's own base and its display are the frames around the caller
// (depth word + 1 of them); a callee declared `depth` levels deep takes the
// outermost `depth` of them: all when it is declared directly inside the
// caller, all but the caller's own frame for itself or a sibling.  The
// result is how many of the caller's innermost frames the callee skips.
std::int32_t call_display_skip(const tmythread& t, std::int32_t csp, std::int32_t depth) {
  return csp > 0 ? std::max(t.cstack[std::size_t(csp - 1)] + 1 - depth, 0) : 0;
}

void call_function(tmythread& t) {
  const std::int32_t target = get_int(t);
  const std::int32_t depth = get_int(t);
  const std::int32_t count = get_int(t);
  fix_call_arguments(t, count);
  const std::int32_t skip = call_display_skip(t, t.csp, depth);
  cpush(t, t.counter);
  // From a thread's body (or where fewer lie there) the body's frame base 0.
  for (std::int32_t i = 0; i < depth; ++i) {
    const std::int32_t j = t.csp - depth - 2 - skip;
    cpush(t, j >= 0 ? t.cstack[std::size_t(j)] : 0);
  }
  cpush(t, t.psp - count);
  cpush(t, depth);
  t.counter = target;
}

void return_from_function(tmythread& t) {
  const std::int32_t depth = cpop(t);
  std::int32_t base = cpop(t);
  if (base < 0) base = 0;
  if (base > kStackSize) base = kStackSize;
  while (t.psp > base) finalize_var(t.pstack[std::size_t(--t.psp)]);
  t.psp = base;
  if (depth < 0 || depth > t.csp) throw Fault{"call stack underflow"};
  t.csp -= depth;
  t.counter = cpop(t);
}

void unknown(tmythread& t, std::int32_t op) {
  runtime_error(&t, "unknown instruction code " + std::to_string(op) + ", instruction ignored");
}

[[gnu::always_inline]] inline void execute(tmythread& t) {
  const std::int32_t op = get_int(t);
  lastVELM.store(t.counter, std::memory_order_relaxed);
  tvalue& A = t.A;
  switch (op) {
    case op_IFFALSE: {
      const std::int32_t target = get_int(t);
      if (as_int(A) == 0) t.counter = target;
      break;
    }
    case op_IFTRUE: {
      const std::int32_t target = get_int(t);
      if (as_int(A) != 0) t.counter = target;
      break;
    }
    case op_GO: t.counter = get_int(t); break;
    case op_ENABLE:
      if (t.trigger != nullptr) t.trigger->enabled = true;
      break;
    case op_DISABLE:
      if (t.trigger != nullptr) t.trigger->enabled = false;
      break;
    case op_ENABLE_MARKED: set_marked(as_int(A), true); break;
    case op_DISABLE_MARKED: set_marked(as_int(A), false); break;
    case op_MARK:
      if (t.trigger != nullptr) t.trigger->mark = as_int(A);
      break;
    case op_SYNC: t.sync = true; break;
    case op_ASYNC: t.sync = false; break;
    case op_PLUS:
    case op_MINUS:
    case op_MUL: {
      Popped left;
      pop(t, left.v);
      if (any_real(left.v, A)) {
        const double a = to_real(left.v), b = to_real(A);
        put_real(A, op == op_PLUS ? a + b : op == op_MINUS ? a - b : a * b);
      } else {
        const std::int64_t a = as_int(left.v), b = as_int(A);
        put_int(A, wrap(op == op_PLUS ? a + b : op == op_MINUS ? a - b : a * b));
      }
      break;
    }
    case op_NEG: put_int(A, wrap(-std::int64_t(as_int(A)))); break;
    case op_DIV:
    case op_MOD: {
      Popped left;
      pop(t, left.v);
      const std::int32_t d = as_int(A);
      if (d == 0) {
        runtime_error(&t, op == op_DIV ? "division by zero (div), result counts as 0"
                                       : "division by zero (mod), result counts as 0");
        put_int(A, 0);
        break;
      }
      const std::int64_t a = as_int(left.v);
      put_int(A, wrap(op == op_DIV ? a / d : a % d));
      break;
    }
    case op_DIVREAL: {
      Popped left;
      pop(t, left.v);
      const double r = to_real(A);
      if (r == 0.0) {
        runtime_error(&t, "division by zero (/), result counts as 0.0");
        put_real(A, 0.0);
        break;
      }
      put_real(A, to_real(left.v) / r);
      break;
    }
    case op_INC: put_int(A, wrap(std::int64_t(as_int(A)) + 1)); break;
    case op_DEC: put_int(A, wrap(std::int64_t(as_int(A)) - 1)); break;
    case op_EQUAL:
    case op_LESS:
    case op_LESSEQUAL:
    case op_GREATER:
    case op_GREATEREQUAL:
    case op_NONEQUAL: {
      Popped left;
      pop(t, left.v);
      const std::int32_t c = compare(left.v, A);
      bool r = false;
      switch (op) {
        case op_EQUAL: r = c == 0; break;
        case op_LESS: r = c < 0; break;
        case op_LESSEQUAL: r = c <= 0; break;
        case op_GREATER: r = c > 0; break;
        case op_GREATEREQUAL: r = c >= 0; break;
        default: r = c != 0; break;
      }
      put_bool(A, r);
      break;
    }
    case op_AND:
    case op_OR:
    case op_XOR: {
      Popped left;
      pop(t, left.v);
      const bool a = to_bool(left.v), b = to_bool(A);
      put_bool(A, op == op_AND ? (a && b) : op == op_OR ? (a || b) : (a != b));
      break;
    }
    case op_NOT: put_bool(A, !to_bool(A)); break;
    case op_EMPTY: empty_list(A); break;
    case op_LIST: {
      Popped v;
      pop(t, v.v);
      as_list(A);
      auto* node = new tlist;
      node->value = v.v;  // moved: the popped cell owns nothing more
      v.v = tvalue{};
      node->next = A.listval;
      A.listval = node;
      ++A.listcount;
      break;
    }
    case op_ADD: {
      Popped left;
      pop(t, left.v);
      join_lists(A, left.v);
      break;
    }
    case op_STR: {
      Popped left;
      pop(t, left.v);
      if (left.v.typ == vk_string && left.v.stringval != nullptr) {
        // The popped string is the left operand's own copy: it grows in place.
        std::string r;
        std::string_view right;
        if (A.typ != vk_string) {
          to_string(A, r);
          right = r;
        } else if (A.stringval != nullptr && A.stringval->length > 0) {
          right = {A.stringval->chars, std::size_t(A.stringval->length)};
        }
        if (append_bytes(*left.v.stringval, right)) {
          release(A);
          put_raw(A, raw(left.v));
          put_raw(left.v, Raw{});
          break;
        }
      }
      std::string s = to_string(left.v);
      std::string r;
      to_string(A, r);
      s += r;
      set_string(A, strtomystr(s));
      break;
    }
    case op_ARRAY: {
      std::int32_t n = as_int(A);
      Popped v;
      pop(t, v.v);
      tlist* p = as_list(v.v);
      bool exclusive = p == nullptr || p->refs == 1;
      while (p != nullptr && n > 1) {
        p = p->next;
        if (p != nullptr && p->refs > 1) exclusive = false;
        --n;
      }
      if (p == nullptr) {
        put_int(A, 0);
      } else if (exclusive) {
        finalize_var(A);
        A = p->value;  // the list is released at the end: the element moves
        p->value = tvalue{};
      } else {
        share_value(A, p->value);
      }
      break;
    }
    case op_IN: {
      Popped left;
      pop(t, left.v);
      const bool in = is_in_list(left.v, A);
      put_bool(A, in);
      break;
    }
    case op_UNION:
    case op_ISECT:
    case op_DIFF: {
      Popped left;
      pop(t, left.v);
      if (op == op_UNION)
        list_union(left.v, A);
      else if (op == op_ISECT)
        list_isect(left.v, A);
      else
        list_diff(left.v, A);
      break;
    }
    case op_DOUBLE: {
      tvalue copy;
      share_value_without_finalizing(copy, peek(t, 0));
      try {
        push(t, copy);
      } catch (...) {
        finalize_var(copy);
        throw;
      }
      break;
    }
    case op_PUSH: push(t, A); break;
    case op_POP: {
      Popped v;
      pop(t, v.v);
      finalize_var(A);
      A = v.v;
      v.v = tvalue{};
      break;
    }
    case op_FOR_IN: {
      tvalue& list = peek(t, 0);
      tvalue& address = peek(t, 1);
      tlist* first = as_list(list);
      if (first == nullptr) {
        put_bool(A, false);
        break;
      }
      if (address.typ != vk_addr || !set_to_address(t, address, first->value))
        runtime_error(&t, "cannot read address, instruction ignored");
      drop_first(list);
      put_bool(A, true);
      break;
    }
    case op_FOR_TO:
    case op_FOR_DOWNTO: {
      const tvalue& limit = peek(t, 0);
      const tvalue& address = peek(t, 1);
      tvalue* cell = address.typ == vk_addr && address.addrtype != as_kqvar
                         ? get_from_address(t, address.addrtype, address.addrval)
                         : nullptr;
      std::int32_t v = 0;
      if (address.typ == vk_addr && address.addrtype == as_kqvar) {
        v = as_int(read_velm_variable(address.addrval));
      } else if (cell != nullptr) {
        v = as_int(*cell);
      } else {
        runtime_error(&t, "cannot read address, instruction ignored");
        put_bool(A, false);
        break;
      }
      v = wrap(std::int64_t(v) + (op == op_FOR_TO ? 1 : -1));
      if (cell != nullptr) {
        put_int(*cell, v);
      } else {
        tvalue nv;
        put_int(nv, v);
        set_to_address(t, address, nv);
      }
      const std::int32_t lim = as_int(limit);
      put_bool(A, op == op_FOR_TO ? lim >= v : lim <= v);
      break;
    }
    case op_PPUSH: ppush(t, A); break;
    case op_PPOPN: ppopn(t, get_int(t)); break;
    case op_LD_GLOB:
    case op_LD_EXP:
    case op_LD_LOC: {
      const std::int32_t k = get_int(t);
      skip(t, 2);
      load_copy(t, op == op_LD_GLOB  ? area_cell(globvars, nglob, k)
                   : op == op_LD_EXP ? area_cell(expvars, nexp, k)
                                     : area_cell(locvars, nloc, k));
      break;
    }
    case op_LD_KQVAR: {
      const std::int32_t k = get_int(t);
      skip(t, 2);
      copy_value(A, read_velm_variable(k));  // built-in variables share nothing
      break;
    }
    case op_LD_VAR: {
      const std::int32_t d = get_int(t);
      const std::int32_t k = get_int(t);
      skip(t, 1);
      load_copy(t, local_cell(t, d, k));
      break;
    }
    case op_LD_FROM_GLOB:
    case op_LD_FROM_EXP:
    case op_LD_FROM_LOC: {
      const std::int32_t k = get_int(t);
      skip(t, 2);
      load_from(t, op == op_LD_FROM_GLOB  ? area_cell(globvars, nglob, k)
                   : op == op_LD_FROM_EXP ? area_cell(expvars, nexp, k)
                                          : area_cell(locvars, nloc, k));
      break;
    }
    case op_LD_FROM_KQVAR: throw foundation::Exception("Unexpected instruction LD_FROM_KQVAR");
    case op_LD_FROM_VAR: {
      const std::int32_t d = get_int(t);
      const std::int32_t k = get_int(t);
      skip(t, 1);
      load_from(t, local_cell(t, d, k));
      break;
    }
    case op_LD_ADDR_GLOB:
    case op_LD_ADDR_EXP:
    case op_LD_ADDR_LOC:
    case op_LD_ADDR_KQVAR: {
      const std::int32_t k = get_int(t);
      skip(t, 2);
      put_address(A,
                  op == op_LD_ADDR_GLOB  ? as_global
                  : op == op_LD_ADDR_EXP ? as_export
                  : op == op_LD_ADDR_LOC ? as_module
                                         : as_kqvar,
                  k);
      break;
    }
    case op_LD_ADDR_VAR: {
      const std::int32_t d = get_int(t);
      const std::int32_t k = get_int(t);
      skip(t, 1);
      put_address(A, static_cast<std::int8_t>(d < 0 ? 0 : d > 127 ? 127 : d), k);
      break;
    }
    case op_ST_TO_ADDR: {
      Popped v;
      pop(t, v.v);
      if (v.v.typ != vk_addr || !set_to_address(t, v.v, A))
        runtime_error(&t, "cannot read address, instruction ignored");
      break;
    }
    case op_LD_INT: put_int(A, get_int(t)); break;
    case op_LD_REAL: put_real(A, get_real(t)); break;
    case op_LD_STRING: {
      const std::int32_t k = get_int(t);
      if (k < 1 || k > nstrings || k > kMaxStrings) {
        runtime_error(&t, "string number " + std::to_string(k) + " outside the string pool, result set to ''");
        set_string(A, empty_string());
        break;
      }
      tmystring* s = nullptr;
      copy_string(s, strings[std::size_t(k)], "LD_STRING");
      set_string(A, s);
      break;
    }
    case op_CALL_KQ: call_builtin(t); break;
    case op_CALL: call_function(t); break;
    case op_RET: return_from_function(t); break;
    case op_END: t.running = false; break;
    case op_NOP: break;
    case op_NOP2:
    case op_NOP3:
    case op_NOP4:
    case op_NOP5:
    case op_NOP6: skip(t, op - op_NOP); break;
    default: unknown(t, op); break;
  }
}

}  // namespace

// ---- Decoded code -------------------------------------------------------------------
//
// The fast path runs code decoded once per code position: operands taken
// out, variable places resolved to their kind, and the sequences the
// compiler emits for assignments, expressions, conditions and loops fused
// into one entry.  An entry's fast form runs only when its guards hold
// (integer operands, cells that exist, room on the stacks); otherwise the
// first instruction of the entry runs through `execute`, which has every
// rule and every error report.  Entries are per position, so a jump into
// the middle of a fused sequence finds that position's own entry.  The
// table is rebuilt when the code area changes (its generation).

namespace {

enum : std::uint8_t {
  k_decode = 0,  // not decoded yet
  k_slow,        // one instruction through execute
  k_go,
  k_iffalse,
  k_iftrue,
  k_ld_int,
  k_push,
  k_load,        // A := a copy of a variable
  k_push_load,   // a copy of a variable onto the expression stack
  k_push_int,
  k_push_addr,   // an address onto the expression stack
  k_ppush,
  k_call,
  k_ret,
  k_end,
  k_nop,
  k_binop,       // pop left; A := left op A
  k_acc_op,      // PUSH; load x; op: A := A op x
  k_expr,        // load x; PUSH; load y; op: A := x op y
  k_assign,      // address; PUSH; expression; ST_TO_ADDR
  k_store,       // ST_TO_ADDR
  k_for,         // FOR_TO or FOR_DOWNTO, then IFFALSE
  k_for_in,      // FOR_IN, then IFFALSE
  k_empty,
  k_list,
  k_add,
  k_pop,
  k_ppush_int,   // LD_INT, then PPUSH one or more times
  k_prepend,     // address; PUSH; x; PUSH; EMPTY; LIST; PUSH; y; ADD; ST_TO_ADDR: dest := [x] ^ y
  k_cmp_branch,  // k_expr: x op y, then IFFALSE or IFTRUE
  k_expr_call,   // k_expr: [PUSH or address PUSH] x op y, then PPUSH and CALL
  k_concat,      // address; PUSH; dest; PUSH; x; STR; ST_TO_ADDR: dest := dest & x
  k_append,      // address; PUSH; dest; PUSH; x; PUSH; EMPTY; LIST; ADD; ST_TO_ADDR: dest := dest ^ [x]
  // The forms with an operator, one kind per opcode PLUS..XOR (kOpSpan of
  // them, from the family's first kind): the operator is fixed when the entry
  // is decoded.
  k_f_cmp,                      // k_cmp_branch
  k_f_expr = k_f_cmp + 18,      // k_expr (no call)
  k_f_call = k_f_expr + 18,     // k_expr_call
  k_f_acc = k_f_call + 18,      // k_acc_op
  k_f_binop = k_f_acc + 18,     // k_binop
  k_f_assign = k_f_binop + 18,  // k_assign with x op y
  k_kind_count = k_f_assign + 18,
};

inline constexpr std::int32_t kOpSpan = op_XOR - op_PLUS + 1;
static_assert(kOpSpan == 18);

// Every opcode PLUS..XOR in order, for the families above.
#define VELM_OP_FORMS(X) \
  X(PLUS) X(MINUS) X(NEG) X(MUL) X(DIV) X(MOD) X(DIVREAL) X(INC) X(DEC) X(EQUAL) X(LESS) X(LESSEQUAL) X(GREATER) \
  X(GREATEREQUAL) X(NONEQUAL) X(AND) X(OR) X(XOR)

// An operand: an integer constant, or a variable (scope -3..-1 an area,
// 0 or more a local of that distance) with its number.
struct Opnd {
  std::int8_t scope = 0;
  bool constant = false;
  std::int32_t k = 0;
  // 1 for a local of the running frame (distance 0, 1 <= k <= kStackSize),
  // found through the frame cached by run_fast.
  bool frame = false;
};

inline Opnd variable(std::int8_t scope, std::int32_t k) {
  return Opnd{scope, false, k, scope == 0 && k >= 1 && k <= kStackSize};
}

struct alignas(128) Dec {
  std::uint8_t kind = k_decode;
  std::uint8_t steps = 0;  // instructions it stands for
  std::uint8_t op = 0;     // the arithmetic or comparison opcode
  std::uint8_t form = 0;   // k_assign: 0 a plain operand, 1 x op y
  std::int8_t branch = 0;  // 1 IFFALSE, 2 IFTRUE after a comparison or assignment; 3 GO;
                           // 4 (k_expr) PPUSH and CALL after it
  std::uint8_t pre = 0;    // k_expr: 1 PUSH before it, 2 the address dest pushed before it
  Opnd x, y, dest;
  std::int32_t depth = 0, count = 0;  // a fused CALL's display depth and arguments
  std::int32_t target = 0;  // jump target of the fused IFFALSE, IFTRUE or GO
  // Where an entry that ends in a test goes when its result is nonzero or
  // zero (both `next` without a branch); where a store goes on (`target`
  // after a fused GO, else `next`).
  std::int32_t on_true = 0, on_false = 0, cont = 0;
  std::int32_t next = 0;    // counter when it falls through
  std::int32_t last = 0;    // lastVELM after it
  // k_concat, k_append: whether the accumulator is overwritten, unread, where
  // the entry goes on, so that it need not hold the result.
  bool a_dead = false;
  // A fused call (k_call, k_expr with branch 4) whose callee starts by making
  // its locals: the constant pushed `pro` times, the body after it.
  std::uint8_t pro = 0;
  std::int32_t pro_k = 0;
  // A fused call's room on the parameter and call stacks (its argument and
  // the callee's locals; its records); `plain`: one argument, display depth 0.
  std::int32_t pneed = 0, cneed = 0;
  bool plain = false;
  // A return fused after a store (k_assign, k_store, k_binop): the function's
  // value loaded from `rv`, then RET; `ret_last` lastVELM after it.
  bool ret = false;
  Opnd rv;
  std::int32_t ret_last = 0;
  // A fused call (k_expr_call, plain) whose callee's body is one entry
  // "result := u op v" with the return fused, u and v constants, the
  // parameter or variables outside the frame: that entry's position (0
  // none), so that the call runs as the expression.
  std::int32_t inl = 0;
  // The address of its handler in run_fast (of the decoding one until it is
  // decoded).
  const void* handler = nullptr;
};

static_assert(sizeof(Dec) == 128);

inline constexpr std::int32_t kMaxFusedSteps = 16;

std::vector<Dec> decoded;
const void* decode_handler = nullptr;  // run_fast's handler of entries not decoded yet
std::uint64_t decoded_generation = ~std::uint64_t(0);

inline std::int32_t word(std::int32_t p) { return std::as_const(prg)[std::size_t(p)]; }

// Length in words of the instruction at p (1 for an unknown opcode).
inline std::int32_t length_at(std::int32_t p) {
  const std::int32_t op = word(p);
  return op >= 1 && op <= kOpcodeCount ? 1 + operand_words(instrparam[op]) : 1;
}

bool fusable_op(std::int32_t op) {
  return (op >= op_PLUS && op <= op_MUL && op != op_NEG) || op == op_DIV || op == op_MOD ||
         (op >= op_EQUAL && op <= op_XOR);
}

bool is_branch(std::int32_t op) { return op == op_IFFALSE || op == op_IFTRUE; }

// Reads a variable or constant load at p into o; its length, 0 when it is none.
std::int32_t load_at(std::int32_t p, std::int32_t end, Opnd& o) {
  if (p >= end) return 0;
  const std::int32_t op = word(p);
  const std::int32_t len = length_at(p);
  if (p + len > end) return 0;
  switch (op) {
    case op_LD_INT: o = Opnd{0, true, word(p + 1)}; return len;
    case op_LD_GLOB: o = variable(as_global, word(p + 1)); return len;
    case op_LD_EXP: o = variable(as_export, word(p + 1)); return len;
    case op_LD_LOC: o = variable(as_module, word(p + 1)); return len;
    case op_LD_VAR: {
      const std::int32_t d = word(p + 1);
      if (d < 0 || d > 127) return 0;
      o = variable(std::int8_t(d), word(p + 2));
      return len;
    }
    default: return 0;
  }
}

// An address load at p (not of a built-in variable) into o.
std::int32_t address_at(std::int32_t p, std::int32_t end, Opnd& o) {
  if (p >= end) return 0;
  const std::int32_t op = word(p);
  const std::int32_t len = length_at(p);
  if (p + len > end) return 0;
  switch (op) {
    case op_LD_ADDR_GLOB: o = variable(as_global, word(p + 1)); return len;
    case op_LD_ADDR_EXP: o = variable(as_export, word(p + 1)); return len;
    case op_LD_ADDR_LOC: o = variable(as_module, word(p + 1)); return len;
    case op_LD_ADDR_VAR: {
      const std::int32_t d = word(p + 1);
      if (d < 0 || d > 127) return 0;
      o = variable(std::int8_t(d), word(p + 2));
      return len;
    }
    default: return 0;
  }
}

// "x; PUSH; y; op" at p: the expression x op y; its length, or 0.
std::int32_t expr_at(std::int32_t p, std::int32_t end, Dec& d) {
  const std::int32_t a = load_at(p, end, d.x);
  if (a == 0 || p + a >= end || word(p + a) != op_PUSH) return 0;
  const std::int32_t b = load_at(p + a + 1, end, d.y);
  if (b == 0) return 0;
  const std::int32_t q = p + a + 1 + b;
  if (q >= end || !fusable_op(word(q))) return 0;
  d.op = std::uint8_t(word(q));
  return a + 1 + b + 1;
}

// An IFFALSE or IFTRUE at p is folded into d.
void fold_branch(std::int32_t p, std::int32_t end, Dec& d, std::int32_t& len) {
  if (p + 2 <= end && is_branch(word(p))) {
    d.branch = word(p) == op_IFFALSE ? 1 : 2;
    d.target = word(p + 1);
    d.last = p + 1;
    d.steps++;
    len += 2;
  }
}

// A PPUSH and CALL at p (an argument's value, then the call) are folded into d.
void fold_call(std::int32_t p, std::int32_t end, Dec& d, std::int32_t& len) {
  if (p + 5 <= end && word(p) == op_PPUSH && word(p + 1) == op_CALL) {
    d.branch = 4;
    d.target = word(p + 2);
    d.depth = word(p + 3);
    d.count = word(p + 4);
    d.last = p + 2;
    d.steps += 2;
    len += 5;
  }
}

// The tail of an expression entry at p + n: a branch after a comparison, or
// an argument's value and its call.
void fold_expr_tail(std::int32_t p, std::int32_t end, Dec& d, std::int32_t& n) {
  if (d.op >= op_EQUAL && d.op <= op_NONEQUAL) fold_branch(p + n, end, d, n);
  if (d.branch == 0) fold_call(p + n, end, d, n);
}

// A callee's start at q that makes its locals ("LD_INT c", then PPUSH) is
// folded into the call d, as far as the step bound allows.
void fold_prologue(std::int32_t q, std::int32_t end, Dec& d) {
  if (q < 0 || q + 3 > end || word(q) != op_LD_INT || word(q + 2) != op_PPUSH) return;
  std::int32_t n = 0;
  const std::int32_t room = kMaxFusedSteps - 1 - d.steps;
  while (n < room && q + 2 + n < end && word(q + 2 + n) == op_PPUSH) ++n;
  if (n == 0) return;
  d.pro = std::uint8_t(n);
  d.pro_k = word(q + 1);
  d.steps = std::uint8_t(d.steps + 1 + n);
}

// A function's value and its return ("load x; RET") at q are folded into d.
void fold_return(std::int32_t q, std::int32_t end, Dec& d) {
  if (q < 0 || d.steps + 2 > kMaxFusedSteps) return;
  Opnd x;
  const std::int32_t xl = load_at(q, end, x);
  if (xl == 0 || x.constant || q + xl >= end || word(q + xl) != op_RET) return;
  d.ret = true;
  d.rv = x;
  d.ret_last = q + xl + 1;
  d.steps = std::uint8_t(d.steps + 2);
}

// The return after a store: where control goes next (the GO's target or the
// next position).
void fold_store_tail(std::int32_t end, Dec& d) { fold_return(d.branch == 3 ? d.target : d.next, end, d); }

// "x; PUSH; EMPTY; LIST; PUSH; y; ADD; ST_TO_ADDR" at q, after an address
// and its PUSH: a one-element list put before the list y and stored; y is a
// variable.  Fills d as k_prepend but for the address.
bool prepend_at(std::int32_t q, std::int32_t end, Dec& d) {
  Opnd x, y;
  const std::int32_t xl = load_at(q, end, x);
  if (xl == 0) return false;
  std::int32_t r = q + xl;
  if (r + 4 > end || word(r) != op_PUSH || word(r + 1) != op_EMPTY || word(r + 2) != op_LIST || word(r + 3) != op_PUSH)
    return false;
  r += 4;
  const std::int32_t yl = load_at(r, end, y);
  if (yl == 0 || y.constant) return false;
  r += yl;
  if (r + 2 > end || word(r) != op_ADD || word(r + 1) != op_ST_TO_ADDR) return false;
  d = Dec{};
  d.kind = k_prepend;
  d.x = x;
  d.y = y;
  d.steps = 8;
  d.last = r + 2;
  d.next = r + 2;
  return true;
}

// "dest; PUSH; x; STR; ST_TO_ADDR" (k_concat) or "dest; PUSH; x; PUSH;
// EMPTY; LIST; ADD; ST_TO_ADDR" (k_append) at q, dest the variable `a`;
// fills d but for the address.
bool grow_at(std::int32_t q, std::int32_t end, const Opnd& a, Dec& d) {
  Opnd src, x;
  const std::int32_t sl = load_at(q, end, src);
  if (sl == 0 || src.constant || src.scope != a.scope || src.k != a.k) return false;
  std::int32_t r = q + sl;
  if (r >= end || word(r) != op_PUSH) return false;
  const std::int32_t xl = load_at(++r, end, x);
  if (xl == 0) return false;
  r += xl;
  std::uint8_t kind = 0;
  if (r + 2 <= end && word(r) == op_STR && word(r + 1) == op_ST_TO_ADDR) {
    kind = k_concat;
    r += 2;
  } else if (r + 5 <= end && word(r) == op_PUSH && word(r + 1) == op_EMPTY && word(r + 2) == op_LIST &&
             word(r + 3) == op_ADD && word(r + 4) == op_ST_TO_ADDR) {
    kind = k_append;
    r += 5;
  } else {
    return false;
  }
  d = Dec{};
  d.kind = kind;
  d.x = x;
  d.steps = std::uint8_t(kind == k_concat ? 5 : 8);
  d.last = r;
  d.next = r;
  return true;
}

// Whether the instruction at p sets the accumulator without reading it.
bool overwrites_accumulator(std::int32_t p, std::int32_t end) {
  if (p < 0 || p >= end) return false;
  switch (word(p)) {
    case op_LD_INT: case op_LD_REAL: case op_LD_STRING:
    case op_LD_GLOB: case op_LD_EXP: case op_LD_LOC: case op_LD_VAR: case op_LD_KQVAR:
    case op_LD_ADDR_GLOB: case op_LD_ADDR_EXP: case op_LD_ADDR_LOC: case op_LD_ADDR_VAR: case op_LD_ADDR_KQVAR:
    case op_FOR_TO: case op_FOR_DOWNTO: case op_FOR_IN: case op_EMPTY:
      return true;
    default: return false;
  }
}

Dec decode_at(std::int32_t p, std::int32_t end) {
  Dec d;
  const std::int32_t op = word(p);
  std::int32_t len = length_at(p);
  d.steps = 1;
  d.last = p + 1;
  d.kind = k_slow;
  if (p + len > end) {
    d.next = p + len;
    return d;
  }
  // Fused forms, longest first.
  if (Opnd a; std::int32_t al = address_at(p, end, a)) {
    std::int32_t q = p + al;
    if (q < end && word(q) == op_PUSH) {
      ++q;
      if (grow_at(q, end, a, d)) {
        d.dest = a;
        d.steps += 2;  // the address and its PUSH
        std::int32_t n = d.next - p;
        if (p + n + 2 <= end && word(p + n) == op_GO) {
          d.branch = 3;
          d.target = word(p + n + 1);
          d.last = p + n + 1;
          d.steps++;
          n += 2;
        }
        d.next = p + n;
        d.a_dead = overwrites_accumulator(d.branch == 3 ? d.target : d.next, end);
        return d;
      }
      if (prepend_at(q, end, d)) {
        d.dest = a;
        d.steps += 2;  // the address and its PUSH
        std::int32_t n = d.next - p;
        if (p + n + 2 <= end && word(p + n) == op_GO) {
          d.branch = 3;
          d.target = word(p + n + 1);
          d.last = p + n + 1;
          d.steps++;
          n += 2;
        }
        d.next = p + n;
        return d;
      }
      Dec e;
      std::int32_t el = expr_at(q, end, e);
      std::uint8_t form = 1;
      if (el == 0) {
        el = load_at(q, end, e.x);
        form = 0;
      }
      if (el != 0 && q + el < end && word(q + el) == op_ST_TO_ADDR) {
        d = e;
        d.kind = k_assign;
        d.form = form;
        d.dest = a;
        d.steps = std::uint8_t(form == 1 ? 7 : 4);
        d.last = q + el + 1;
        std::int32_t n = q + el + 1 - p;
        if (p + n + 2 <= end && word(p + n) == op_GO) {
          d.branch = 3;
          d.target = word(p + n + 1);
          d.last = p + n + 1;
          d.steps++;
          n += 2;
        }
        d.next = p + n;
        fold_store_tail(end, d);
        return d;
      }
      if (el != 0 && q + el + 5 <= end && word(q + el) == op_PPUSH && word(q + el + 1) == op_CALL) {
        // The address of the variable that takes a call's value, then the
        // call's last argument and the call.  A plain operand runs as x + 0,
        // which is x itself for the integers the fast form takes.
        d = e;
        if (form == 0) {
          d.y = Opnd{0, true, 0};
          d.op = op_PLUS;
        }
        d.kind = k_expr;
        d.pre = 2;
        d.dest = a;
        d.steps = std::uint8_t(form == 1 ? 2 + 4 : 2 + 1);
        std::int32_t n = q + el - p;
        fold_call(p + n, end, d, n);
        if (d.branch == 4) fold_prologue(d.target, end, d);
        d.next = p + n;
        return d;
      }
      d = Dec{};
      d.kind = k_push_addr;
      d.dest = a;
      d.steps = 2;
      d.last = q;
      d.next = q;
      return d;
    }
  }
  {
    Dec e;
    if (std::int32_t el = expr_at(p, end, e)) {
      d = e;
      d.kind = k_expr;
      d.steps = 4;
      d.last = p + el;
      std::int32_t n = el;
      fold_expr_tail(p, end, d, n);
      if (d.branch == 4) fold_prologue(d.target, end, d);
      d.next = p + n;
      return d;
    }
  }
  if (op == op_PUSH) {
    Dec e;
    if (std::int32_t el = expr_at(p + 1, end, e)) {  // the accumulator kept, then another expression
      d = e;
      d.kind = k_expr;
      d.pre = 1;
      d.steps = 5;
      d.last = p + 1 + el;
      std::int32_t n = 1 + el;
      fold_expr_tail(p, end, d, n);
      if (d.branch == 4) fold_prologue(d.target, end, d);
      d.next = p + n;
      return d;
    }
    Opnd y;
    if (std::int32_t yl = load_at(p + 1, end, y); yl != 0 && p + 1 + yl < end && fusable_op(word(p + 1 + yl))) {
      d.kind = k_acc_op;
      d.y = y;
      d.op = std::uint8_t(word(p + 1 + yl));
      d.steps = 3;
      std::int32_t n = 1 + yl + 1;
      d.last = p + n;
      if (d.op >= op_EQUAL && d.op <= op_NONEQUAL) fold_branch(p + n, end, d, n);
      d.next = p + n;
      return d;
    }
  }
  if (Opnd x; std::int32_t xl = load_at(p, end, x)) {
    d.x = x;
    if (!x.constant && p + xl < end && word(p + xl) == op_RET) {  // a function's value, then its return
      d.kind = k_ret;
      d.form = 1;
      d.steps = 2;
      d.last = p + xl + 1;
      d.next = p + xl + 1;
      return d;
    }
    if (p + xl < end && word(p + xl) == op_PUSH) {
      d.kind = x.constant ? k_push_int : k_push_load;
      d.steps = 2;
      d.last = p + xl + 1;
      d.next = p + xl + 1;
      return d;
    }
    if (x.constant && p + xl < end && word(p + xl) == op_PPUSH) {  // local variables made
      std::int32_t n = 0;
      while (n < kMaxFusedSteps - 1 && p + xl + n < end && word(p + xl + n) == op_PPUSH) ++n;
      d.kind = k_ppush_int;
      d.count = n;
      d.steps = std::uint8_t(1 + n);
      d.last = p + xl + n;
      d.next = p + xl + n;
      return d;
    }
    d.kind = x.constant ? k_ld_int : k_load;
    d.next = p + xl;
    return d;
  }
  d.next = p + len;
  switch (op) {
    case op_GO: d.kind = k_go; d.target = word(p + 1); break;
    case op_IFFALSE: d.kind = k_iffalse; d.target = word(p + 1); break;
    case op_IFTRUE: d.kind = k_iftrue; d.target = word(p + 1); break;
    case op_PUSH: d.kind = k_push; break;
    case op_PPUSH:
      d.kind = k_ppush;
      if (p + 5 <= end && word(p + 1) == op_CALL) {  // the last argument, then the call
        d.kind = k_call;
        d.form = 1;
        d.target = word(p + 2);
        d.x.k = word(p + 3);
        d.y.k = word(p + 4);
        d.steps = 2;
        d.last = p + 2;
        d.next = p + 5;
        fold_prologue(d.target, end, d);
      }
      break;
    case op_CALL:
      d.kind = k_call;
      d.target = word(p + 1);
      d.x.k = word(p + 2);  // display depth
      d.y.k = word(p + 3);  // number of arguments
      fold_prologue(d.target, end, d);
      break;
    case op_RET: d.kind = k_ret; break;
    case op_END: d.kind = k_end; break;
    case op_EMPTY:
      d.kind = k_empty;
      if (p + 2 <= end && word(p + 1) == op_LIST) {  // a one-element list literal
        d.form = 1;
        d.steps = 2;
        d.last = p + 2;
        d.next = p + 2;
      }
      break;
    case op_LIST: d.kind = k_list; break;
    case op_ADD: d.kind = k_add; break;
    case op_POP: d.kind = k_pop; break;
    case op_NOP:
    case op_NOP2:
    case op_NOP3:
    case op_NOP4:
    case op_NOP5:
    case op_NOP6: d.kind = k_nop; break;
    case op_ST_TO_ADDR:
      d.kind = k_store;
      if (p + 3 <= end && word(p + 1) == op_GO) {
        d.branch = 3;
        d.target = word(p + 2);
        d.last = p + 2;
        d.steps = 2;
        d.next = p + 3;
      }
      fold_store_tail(end, d);
      break;
    case op_FOR_TO:
    case op_FOR_DOWNTO:
    case op_FOR_IN:
      if (p + 3 <= end && word(p + 1) == op_IFFALSE) {
        d.kind = op == op_FOR_IN ? k_for_in : k_for;
        d.op = std::uint8_t(op);
        d.target = word(p + 2);
        d.last = p + 2;
        d.steps = 2;
        d.next = p + 3;
      }
      break;
    default:
      if (fusable_op(op)) {
        d.kind = k_binop;
        d.op = std::uint8_t(op);
        if (p + 2 <= end && word(p + 1) == op_ST_TO_ADDR) {
          d.form = 1;
          d.steps = 2;
          d.last = p + 2;
          d.next = p + 2;
          if (p + 4 <= end && word(p + 2) == op_GO) {
            d.branch = 3;
            d.target = word(p + 3);
            d.steps = 3;
            d.last = p + 3;
            d.next = p + 4;
          }
          fold_store_tail(end, d);
        }
      }
      break;
  }
  return d;
}

// decode_at, with the expression entries that branch or call given their
// own kinds.
// Entries with an operator take the kind of their family and opcode.
Dec decode_entry(std::int32_t p, std::int32_t end) {
  Dec d = decode_at(p, end);
  if (d.kind == k_expr) {
    if (d.branch == 4)
      d.kind = k_expr_call;
    else if ((d.branch == 1 || d.branch == 2) && d.pre == 0)
      d.kind = k_cmp_branch;
  }
  d.on_true = d.on_false = d.next;
  if (d.branch == 1) d.on_false = d.target;
  if (d.branch == 2) d.on_true = d.target;
  d.cont = d.branch == 3 ? d.target : d.next;
  if (d.kind == k_expr_call) {
    d.pneed = 1 + d.pro;
    d.cneed = d.depth >= 0 ? d.depth + 3 : kStackSize + 1;
    d.plain = d.depth == 0 && d.count == 1;
  }
  const auto family = [&](std::uint8_t first) { d.kind = std::uint8_t(first + (d.op - op_PLUS)); };
  if (d.op >= op_PLUS && d.op <= op_XOR) {
    switch (d.kind) {
      case k_cmp_branch: family(k_f_cmp); break;
      case k_expr: family(k_f_expr); break;
      case k_expr_call: family(k_f_call); break;
      case k_acc_op: family(k_f_acc); break;
      case k_binop: family(k_f_binop); break;
      case k_assign:
        if (d.form == 1) family(k_f_assign);
        break;
      default: break;
    }
  }
  return d;
}

// Whether an entry of that kind is an assignment of x op y.
inline bool assigns_expression(std::uint8_t kind) { return kind >= k_f_assign && kind < k_kind_count; }

// An operand that a callee of one parameter may read when its call runs as
// an expression: a constant, the parameter, or a variable outside frames.
bool inlinable_operand(const Opnd& o) { return o.constant || (o.scope == 0 && o.k == 1) || o.scope < 0; }

// Sets d.inl when the plain call d's callee body is one assignment that
// can run in place of the call (see Dec::inl).
void find_inline_callee(Dec& d, std::int32_t end) {
  if (d.kind < k_f_call || d.kind >= k_f_call + kOpSpan || !d.plain || d.pro == 0) return;
  const std::int32_t body = d.target + 2 + d.pro;
  if (body <= 0 || body >= end) return;
  const Dec e = decode_entry(body, end);
  if (!assigns_expression(e.kind) || !e.ret || e.branch != 0 || d.steps + e.steps > kMaxFusedSteps) return;
  const bool result_local = e.dest.scope == 0 && e.dest.k >= 2 && e.dest.k <= 1 + d.pro;
  if (!result_local || e.rv.constant || e.rv.scope != 0 || e.rv.k != e.dest.k) return;
  if (!inlinable_operand(e.x) || !inlinable_operand(e.y)) return;
  d.inl = body;
}

// decode_entry into `out`, with the handler of its kind from `handlers`
// (kept out of run_fast, whose frame holds no entry).
// An entry that could continue outside the decoded table runs as single
// steps, so that the fast forms never check where they continue.
[[gnu::noinline]] void decode_into(Dec& out, std::int32_t p, std::int32_t end, void* const* handlers) {
  out = decode_entry(p, end);
  const auto inside = [end](std::int32_t q) { return q >= 0 && q < end; };
  if (!inside(out.next) || !inside(out.target) || !inside(out.on_true) || !inside(out.on_false) ||
      !inside(out.cont) || (out.pro != 0 && !inside(out.target + 2 + out.pro)))
    out.kind = k_slow;
  else
    find_inline_callee(out, end);
  out.handler = handlers[out.kind];
}

// The cell of a variable operand; nullptr when it names none.
inline tvalue* cell_of(tmythread& t, std::int32_t csp, const Opnd& o) {
  if (o.scope >= 0) return local_cell_in(t, csp, o.scope, o.k);
  switch (o.scope) {
    case as_global: return area_cell(globvars, nglob, o.k);
    case as_export: return area_cell(expvars, nexp, o.k);
    default: return area_cell(locvars, nloc, o.k);
  }
}

// left op right on integers; false when the operation would report an error.
inline bool int_op(std::uint8_t op, std::int32_t a, std::int32_t b, std::int32_t& r) {
  switch (op) {
    case op_PLUS: r = wrap(std::int64_t(a) + b); return true;
    case op_MINUS: r = wrap(std::int64_t(a) - b); return true;
    case op_MUL: r = wrap(std::int64_t(a) * b); return true;
    case op_DIV:
      if (b == 0) return false;
      r = wrap(std::int64_t(a) / b);
      return true;
    case op_MOD:
      if (b == 0) return false;
      r = wrap(std::int64_t(a) % b);
      return true;
    case op_EQUAL: r = a == b; return true;
    case op_LESS: r = a < b; return true;
    case op_LESSEQUAL: r = a <= b; return true;
    case op_GREATER: r = a > b; return true;
    case op_GREATEREQUAL: r = a >= b; return true;
    case op_NONEQUAL: r = a != b; return true;
    case op_AND: r = (a != 0) && (b != 0); return true;
    case op_OR: r = (a != 0) || (b != 0); return true;
    case op_XOR: r = (a != 0) != (b != 0); return true;
    default: return false;
  }
}

// left Op right on integers, the opcode fixed; false when the operation
// would report an error or is none of these.
template <std::int32_t Op>
[[gnu::always_inline]] inline bool int_op_t(std::int32_t a, std::int32_t b, std::int32_t& r) {
  if constexpr (Op == op_PLUS) r = wrap(std::int64_t(a) + b);
  else if constexpr (Op == op_MINUS) r = wrap(std::int64_t(a) - b);
  else if constexpr (Op == op_MUL) r = wrap(std::int64_t(a) * b);
  else if constexpr (Op == op_DIV || Op == op_MOD) {
    if (b == 0) return false;
    r = wrap(Op == op_DIV ? std::int64_t(a) / b : std::int64_t(a) % b);
  } else if constexpr (Op == op_EQUAL) r = a == b;
  else if constexpr (Op == op_LESS) r = a < b;
  else if constexpr (Op == op_LESSEQUAL) r = a <= b;
  else if constexpr (Op == op_GREATER) r = a > b;
  else if constexpr (Op == op_GREATEREQUAL) r = a >= b;
  else if constexpr (Op == op_NONEQUAL) r = a != b;
  else if constexpr (Op == op_AND) r = (a != 0) && (b != 0);
  else if constexpr (Op == op_OR) r = (a != 0) || (b != 0);
  else if constexpr (Op == op_XOR) r = (a != 0) != (b != 0);
  else return false;
  return true;
}

// Whether the accumulator is overwritten, unread, right after the entry:
// where it goes on sets it, and the budget lets that run at once.
inline bool a_unread(const Dec& d, std::int32_t budget) { return d.a_dead && budget - d.steps >= 0; }

// The decimal text of n in buf.
inline std::string_view int_text(char (&buf)[16], std::int32_t n) {
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return {buf, std::size_t(r.ptr - buf)};
}

// The text of an operand of k_concat that is neither integer nor string.
std::string concat_scratch;

inline void set_raw_int(tvalue& v, std::int32_t n) { put_raw(v, {vk_int | (std::uint64_t(std::uint32_t(n)) << 32), 0}); }

// Makes the decoded table fit the code area as it is now.
void rebuild_decoded() {
  Dec fresh;
  fresh.handler = decode_handler;
  decoded.assign(std::size_t(std::clamp(addrp, 0, kCodeSize)), fresh);
  decoded_generation = prg.generation();
}

inline void refresh_decoded() {
  if (prg.generation() != decoded_generation || decoded.size() != std::size_t(std::clamp(addrp, 0, kCodeSize)))
    rebuild_decoded();
}

}  // namespace

namespace {

// While run_fast runs, the thread's three stack heights and the running
// frame live in its own locals (written back whenever control leaves the
// fast path).  The frame is the parameter stack index of local 1 (`fb`;
// kStackSize when the call stack names no usable frame, so that the
// general rules apply).

// The cell of a variable operand that is no local of the running frame;
// nullptr when it names none.
[[gnu::always_inline]] inline tvalue* other_cell(tmythread& t, std::int32_t csp, const Opnd& o) {
  return cell_of(t, csp, o);
}

// The cell of a variable operand; nullptr when it names none.
[[gnu::always_inline]] inline tvalue* frame_cell(tmythread& t, std::int32_t csp, std::int32_t fb, const Opnd& o) {
  if (o.frame) [[likely]] {
    const std::uint32_t i = std::uint32_t(fb) + std::uint32_t(o.k) - 1u;  // o.k >= 1
    return i < std::uint32_t(kStackSize) ? t.pstack.data() + i : nullptr;
  }
  return other_cell(t, csp, o);
}

// The cell an address refers to, other than a local of the running frame
// or a built-in variable; nullptr when it names no cell.
[[gnu::always_inline]] inline tvalue* other_target(tmythread& t, std::int32_t csp, const tvalue& address) {
  const std::int32_t k = address.addrval;
  switch (address.addrtype) {
    case as_kqvar: return nullptr;
    case as_global: return area_cell(globvars, nglob, k);
    case as_export: return area_cell(expvars, nexp, k);
    case as_module: return area_cell(locvars, nloc, k);
    case as_stack: return k >= 1 && k <= kStackSize ? &t.pstack[std::size_t(k - 1)] : nullptr;
    default: return address.addrtype >= 0 ? local_cell_in(t, csp, address.addrtype, k) : nullptr;
  }
}

// The cell an address on the expression stack refers to, for the fast
// forms: not a built-in variable; nullptr when it names no cell.
[[gnu::always_inline]] inline tvalue* target_cell(tmythread& t, std::int32_t csp, std::int32_t fb,
                                                  const tvalue& address) {
  if (address.typ != vk_addr) return nullptr;
  if (address.addrtype == 0) [[likely]] {
    const std::int32_t k = address.addrval;
    const std::uint32_t i = std::uint32_t(fb) + std::uint32_t(k) - 1u;
    return k >= 1 && i < std::uint32_t(kStackSize) ? t.pstack.data() + i : nullptr;
  }
  return other_target(t, csp, address);
}

// Whether a call with that display depth fits the call stack.
[[gnu::always_inline]] inline bool call_fits(std::int32_t csp, std::int32_t depth) {
  return depth >= 0 && csp + depth + 3 <= kStackSize;
}

// The display records of a call declared `depth` levels deep (depth > 0).
[[gnu::noinline]] std::int32_t push_display(tmythread& t, std::int32_t csp, std::int32_t back, std::int32_t depth) {
  std::int32_t* cs = t.cstack.data();
  const std::int32_t skip = call_display_skip(t, csp, depth);
  cs[csp++] = back;
  for (std::int32_t i = 0; i < depth; ++i) {
    const std::int32_t j = csp - depth - 2 - skip;
    cs[csp++] = j >= 0 ? cs[j] : 0;
  }
  return csp;
}

// CALL's frame records (call_fits holds); the callee starts at the target.
// `fixed` arguments at the top are known to be no addresses.
[[gnu::always_inline]] inline void enter_call(tmythread& t, std::int32_t psp, std::int32_t& csp, std::int32_t back,
                                              std::int32_t depth, std::int32_t count, std::int32_t fixed = 0) {
  if (count > fixed) fix_call_arguments_in(t, psp - fixed, csp, count - fixed);
  std::int32_t* cs = t.cstack.data();
  std::int32_t c = csp;
  if (depth > 0)
    c = push_display(t, c, back, depth);
  else
    cs[c++] = back;
  cs[c] = psp - count;
  cs[c + 1] = depth;
  csp = c + 2;
}

// A fused return's guards: a frame to leave with its return position, and
// the cell of the function's value; nullptr when they fail.
[[gnu::always_inline]] inline const tvalue* return_guard(tmythread& t, std::int32_t csp, std::int32_t fb,
                                                         const Dec& d) {
  if (csp < 3) return nullptr;
  const std::int32_t depth = t.cstack[std::size_t(csp - 1)];
  if (depth < 0 || depth > csp - 3) return nullptr;
  return frame_cell(t, csp, fb, d.rv);
}

// The value of a callee entry e (see Dec::inl) for the argument `arg`, when
// it computes without a report; false otherwise (e not decoded yet, say).
[[gnu::always_inline]] inline bool inline_call(tmythread& t, std::int32_t csp, const Dec& e, std::int32_t arg,
                                               std::int32_t& r) {
  if (!assigns_expression(e.kind)) return false;
  std::int32_t v[2];
  const Opnd* o[2] = {&e.x, &e.y};
  for (int i = 0; i < 2; ++i) {
    if (o[i]->constant) {
      v[i] = o[i]->k;
    } else if (o[i]->scope == 0) {
      v[i] = arg;
    } else {
      const tvalue* c = cell_of(t, csp, *o[i]);
      if (c == nullptr || c->typ != vk_int) return false;
      v[i] = c->intval;
    }
  }
  return int_op(e.op, v[0], v[1], r);
}

// The cells from `from` up to `to` made void, what they hold released.
[[gnu::noinline]] void release_cells(tvalue* from, tvalue* to) {
  while (to > from) release(*--to);
}

// n cells from c on set to the integer k, what they held released.
[[gnu::noinline]] void fill_cells_released(tvalue* c, std::int32_t n, std::int32_t k) {
  for (std::int32_t i = 0; i < n; ++i) put_int(c[i], k);
}

[[gnu::always_inline]] inline void fill_cells(tvalue* c, std::int32_t n, std::int32_t k) {
  const Raw w{vk_int | (std::uint64_t(std::uint32_t(k)) << 32), 0};
  for (std::int32_t i = 0; i < n; ++i) {
    if (c[i].typ >= vk_string) [[unlikely]] {
      fill_cells_released(c + i, n - i, k);
      return;
    }
    put_raw(c[i], w);
  }
}

// RET once its guards held: the frame's parameters released, its records
// popped; the return position, and the caller's frame into fb.  The call
// stack is read before the cells are written.
[[gnu::always_inline]] inline std::int32_t leave_frame(tmythread& t, std::int32_t& psp, std::int32_t& csp,
                                                       std::int32_t& fb) {
  const std::int32_t* cs = t.cstack.data();
  const std::int32_t depth = cs[csp - 1];
  const std::int32_t record = cs[csp - 2];
  const std::int32_t base = record < 0 ? 0 : (record > kStackSize ? kStackSize : record);
  const std::int32_t below = csp - 3 - depth;  // >= 0 by the guards
  const std::int32_t back = cs[below];
  fb = kStackSize;
  if (below == 0) {
    fb = 0;
  } else if (below >= 2) {
    const std::int32_t caller = cs[below - 2];
    if (caller >= 0 && caller <= kStackSize) fb = caller;
  }
  tvalue* const cells = t.pstack.data();
  for (tvalue* p = cells + psp; p > cells + base;) {
    --p;
    if (p->typ >= vk_string) [[unlikely]] {
      release_cells(cells + base, p + 1);
      break;
    }
    put_raw(*p, Raw{});
  }
  if (psp > base) psp = base;
  csp = below;
  return back;
}

// The locals a fused call's callee makes (the room was checked): A and
// each new parameter cell the constant.
[[gnu::always_inline]] inline void make_locals(tmythread& t, std::int32_t& psp, const Dec& d) {
  put_int(t.A, d.pro_k);
  fill_cells(t.pstack.data() + psp, d.pro, d.pro_k);
  psp += d.pro;
}

// One instruction through execute, for an entry whose guards failed.
[[gnu::noinline]] void slow_step(tmythread& t) { execute(t); }

// ---- Loops run inside one handler ----------------------------------------------------
//
// A FOR_TO, FOR_DOWNTO or FOR_IN whose body is one integer assignment that
// jumps straight back to it: the turns run here, on cells resolved once,
// while the body's operands are integers and the budget has room for a
// whole turn.

struct LoopCells {
  tvalue* A;
  tvalue* dest;
  const tvalue* x;
  const tvalue* y;
  tvalue* var;    // the loop variable
  tvalue* list;   // FOR_IN: the rest of the list
  std::int32_t lim, step;  // FOR_TO and FOR_DOWNTO
  std::int32_t turn, stop;
  std::uint8_t op;
};

enum class LoopEnd { done, stopped };

// The result of the body's operation; false when it would report an error.
template <std::uint8_t Op>
[[gnu::always_inline]] inline bool turn_op(std::uint8_t op, std::int32_t a, std::int32_t b, std::int32_t& r) {
  if constexpr (Op == op_PLUS) {
    r = wrap(std::int64_t(a) + b);
    return true;
  } else if constexpr (Op == op_MINUS) {
    r = wrap(std::int64_t(a) - b);
    return true;
  } else {
    return int_op(op, a, b, r);
  }
}

// FOR_TO and FOR_DOWNTO turns with the cells' values held in registers and
// written back at the end: nothing else runs while the loop turns, and the
// operands that are neither the body's target nor the loop variable do not
// change.  false when the cells do not allow it (run_turns then runs the
// turns on the cells).
template <std::uint8_t Op>
bool run_turns_held(const LoopCells& l, std::int32_t& steps, LoopEnd& end) {
  if (l.dest == l.var || l.var->typ != vk_int) return false;
  const bool xd = l.x == l.dest, xv = l.x == l.var, yd = l.y == l.dest, yv = l.y == l.var;
  if ((xd || yd) && l.dest->typ != vk_int) return false;
  if ((!xd && !xv && l.x->typ != vk_int) || (!yd && !yv && l.y->typ != vk_int)) return false;
  const std::int32_t xo = l.x->intval, yo = l.y->intval;
  std::int32_t vd = l.dest->intval, vv = l.var->intval;
  std::int32_t s = steps;
  const std::int32_t limit = l.stop - l.turn;
  bool turned = false, more = true;
  end = LoopEnd::stopped;
  while (s <= limit) {
    const std::int32_t a = xd ? vd : xv ? vv : xo;
    const std::int32_t b = yd ? vd : yv ? vv : yo;
    std::int32_t r;
    if (!turn_op<Op>(l.op, a, b, r)) break;
    vd = r;
    vv = wrap(std::int64_t(vv) + l.step);
    more = l.step > 0 ? l.lim >= vv : l.lim <= vv;
    turned = true;
    s += l.turn;
    if (!more) {
      end = LoopEnd::done;
      break;
    }
  }
  if (turned) {
    put_int(*l.dest, vd);
    set_raw_int(*l.var, vv);
    set_raw_int(*l.A, more ? 1 : 0);
  }
  steps = s;
  return true;
}

// Whole turns (the body, then the loop instruction); `steps` grows by a turn
// each.  done: the loop instruction ended the loop; stopped: the body is due
// next.
template <bool In, std::uint8_t Op>
LoopEnd run_turns(const LoopCells l, std::int32_t& steps) {
  if constexpr (!In) {
    LoopEnd end;
    if (run_turns_held<Op>(l, steps, end)) return end;
  }
  std::int32_t s = steps;
  const std::int32_t limit = l.stop - l.turn;
  while (s <= limit) {
    if (l.x->typ != vk_int || l.y->typ != vk_int) break;
    const std::int32_t a = l.x->intval, b = l.y->intval;
    std::int32_t r;
    if (!turn_op<Op>(l.op, a, b, r)) break;
    set_raw_int(*l.A, r);
    put_int(*l.dest, r);
    bool more;
    if constexpr (In) {
      tlist* first = l.list->listval;
      more = first != nullptr;
      if (more) {
        copy_into(*l.var, first->value);
        tlist* rest = first->next;
        if (first->refs > 1) {  // as drop_first: the node stays with its other holders
          chains_changed();
          l.list->listval = rest;
          --l.list->listcount;
          --first->refs;
          if (rest != nullptr) ++rest->refs;
        } else {
          drop_first(*l.list);
        }
      }
    } else {
      if (l.var->typ != vk_int) break;  // unreachable while the body writes integers; kept for safety
      const std::int32_t v = wrap(std::int64_t(l.var->intval) + l.step);
      set_raw_int(*l.var, v);
      more = l.step > 0 ? l.lim >= v : l.lim <= v;
    }
    set_raw_int(*l.A, more ? 1 : 0);
    s += l.turn;
    if (!more) {
      steps = s;
      return LoopEnd::done;
    }
  }
  steps = s;
  return LoopEnd::stopped;
}

template <bool In>
[[gnu::noinline]] LoopEnd run_loop(const LoopCells& l, std::int32_t& steps) {
  switch (l.op) {
    case op_PLUS: return run_turns<In, op_PLUS>(l, steps);
    case op_MINUS: return run_turns<In, op_MINUS>(l, steps);
    default: return run_turns<In, 0>(l, steps);
  }
}

// Whether the entry b is a loop body run_turns can run for the loop
// instruction at `top`: an integer assignment whose jump goes back to it,
// with cells that exist; its cells into l.
[[gnu::noinline]] bool loop_body(tmythread& t, std::int32_t esp, std::int32_t csp, std::int32_t fb, const Dec& b,
                                 std::int32_t top, const tvalue& xk, const tvalue& yk, LoopCells& l) {
  if (!assigns_expression(b.kind) || b.branch != 3 || b.ret || b.target != top || esp + 2 > kStackSize)
    return false;
  l.dest = frame_cell(t, csp, fb, b.dest);
  l.x = b.x.constant ? &xk : frame_cell(t, csp, fb, b.x);
  l.y = b.y.constant ? &yk : frame_cell(t, csp, fb, b.y);
  l.op = b.op;
  return l.dest != nullptr && l.x != nullptr && l.y != nullptr;
}

// A FOR loop whose body is one assignment: the turns it can run here; true
// when the loop ended (its FOR's jump is due), false when the body is due.
[[gnu::noinline]] bool turn_loop(tmythread& t, std::int32_t esp, std::int32_t csp, std::int32_t fb, const Dec& loop, const Dec& body, std::int32_t top, tvalue* var, tvalue* list,
                                 std::int32_t lim, std::int32_t stop, std::int32_t& steps) {
  LoopCells l;
  tvalue xk, yk;  // constant operands as integer cells
  xk.typ = yk.typ = vk_int;
  xk.intval = body.x.k;
  yk.intval = body.y.k;
  if (!loop_body(t, esp, csp, fb, body, top, xk, yk, l)) return false;
  l.A = &t.A;
  l.var = var;
  l.list = list;
  l.lim = lim;
  l.step = loop.op == op_FOR_DOWNTO ? -1 : 1;
  l.turn = loop.steps + body.steps;
  l.stop = stop;
  const LoopEnd end = list != nullptr ? run_loop<true>(l, steps) : run_loop<false>(l, steps);
  return end == LoopEnd::done;
}

// Runs decoded entries of the thread while it runs, does not wait and has at
// least kMaxFusedSteps of its budget left; `steps` counts the instructions.
//
// Each handler ends by dispatching the next entry itself, after writing
// lastVELM as the entry leaves it.  The stack heights, the frame, the
// counter and the step count stay in locals; every path that leaves the
// fast forms (an entry's guards failing, a built-in, an error) goes through
// one out-of-line step.  A FOR loop whose body is one integer assignment
// that jumps back to it runs inside the FOR's handler.
void run_fast(tmythread& t, std::int32_t& steps_out, std::int32_t max_steps) {
  decode_handler = &&L_decode;
  refresh_decoded();
  this_thread = &t;
  const std::int32_t stop = max_steps - kMaxFusedSteps;
  tvalue& A = t.A;
  Dec* code = decoded.data();
  std::uint32_t size = std::uint32_t(decoded.size());
  // The budget left before the fast forms stop: steps made are stop - budget.
  std::int32_t budget = stop - steps_out;
  std::int32_t pc = t.counter;
  std::int32_t esp = t.esp, psp = t.psp, csp = t.csp;
  std::int32_t fb = kStackSize;
  Dec* d = nullptr;
#define VELM_FORM_LABELS(OP) &&L_cmp_##OP,
#define VELM_EXPR_LABELS(OP) &&L_expr_##OP,
#define VELM_CALL_LABELS(OP) &&L_call_##OP,
#define VELM_ACC_LABELS(OP) &&L_acc_##OP,
#define VELM_BINOP_LABELS(OP) &&L_binop_##OP,
#define VELM_ASSIGN_LABELS(OP) &&L_assign_##OP,
  static void* const handlers[] = {
      &&L_decode, &&L_slow, &&L_k_go, &&L_k_iffalse, &&L_k_iftrue, &&L_k_ld_int, &&L_k_push, &&L_k_load,
      &&L_k_push_load, &&L_k_push_int, &&L_k_push_addr, &&L_k_ppush, &&L_k_call, &&L_k_ret, &&L_k_end, &&L_k_nop,
      &&L_slow, &&L_slow, &&L_slow, &&L_k_assign, &&L_k_store, &&L_k_for, &&L_k_for_in, &&L_k_empty,
      &&L_k_list, &&L_k_add, &&L_k_pop, &&L_k_ppush_int, &&L_k_prepend,
      &&L_slow, &&L_slow, &&L_k_concat, &&L_k_append,
      VELM_OP_FORMS(VELM_FORM_LABELS) VELM_OP_FORMS(VELM_EXPR_LABELS) VELM_OP_FORMS(VELM_CALL_LABELS)
      VELM_OP_FORMS(VELM_ACC_LABELS) VELM_OP_FORMS(VELM_BINOP_LABELS) VELM_OP_FORMS(VELM_ASSIGN_LABELS)};
  static_assert(sizeof handlers / sizeof handlers[0] == k_kind_count);
#undef VELM_FORM_LABELS
#undef VELM_EXPR_LABELS
#undef VELM_CALL_LABELS
#undef VELM_ACC_LABELS
#undef VELM_BINOP_LABELS
#undef VELM_ASSIGN_LABELS

// Dispatches the entry at pc.  Between entries only d says where the
// thread is (pc is d's position).
#define VELM_DISPATCH()                                       \
  do {                                                        \
    if (budget < 0) goto out;                                 \
    if (static_cast<std::uint32_t>(pc) >= size) goto slow_at; \
    d = &code[pc];                                            \
    goto* d->handler;                                         \
  } while (0)

// The running frame from the call stack, then the entry at pc.  Each
// return has its own copy, so that each dispatches from its own place.
#define VELM_REFRAME()                                                \
  do {                                                                \
    fb = kStackSize;                                                  \
    if (csp == 0) {                                                   \
      fb = 0;                                                         \
    } else if (csp >= 2) {                                            \
      const std::int32_t base_ = t.cstack[std::size_t(csp - 2)];      \
      if (base_ >= 0 && base_ <= kStackSize) fb = base_;              \
    }                                                                 \
    VELM_DISPATCH();                                                  \
  } while (0)

// The return fused after a store (the function's value is in A).
#define VELM_FUSED_RETURN()                                 \
  do {                                                      \
    pc = leave_frame(t, psp, csp, fb);                      \
    lastVELM.store(d->ret_last, std::memory_order_relaxed); \
    budget -= d->steps;                                     \
    VELM_DISPATCH();                                        \
  } while (0)

// VELM_DISPATCH for a position the entry holds (inside the table).
#define VELM_DISPATCH_HELD() \
  do {                       \
    if (budget < 0) goto out; \
    d = &code[pc];           \
    goto* d->handler;        \
  } while (0)

// The entry at d is done, its steps counted, and continues at n.
#define VELM_NEXT_COUNTED(n)                            \
  do {                                                  \
    pc = (n);                                           \
    lastVELM.store(d->last, std::memory_order_relaxed); \
    VELM_DISPATCH_HELD();                               \
  } while (0)

// The entry at d is done and continues at n.
#define VELM_NEXT(n)                                    \
  do {                                                  \
    pc = (n);                                           \
    lastVELM.store(d->last, std::memory_order_relaxed); \
    budget -= d->steps;                                  \
    VELM_DISPATCH_HELD();                                  \
  } while (0)

// A call made by the entry at d: the callee's frame starts at `base`.
#define VELM_ENTER(base)                                     \
  do {                                                       \
    const std::int32_t b_ = (base);                          \
    fb = b_ >= 0 ? b_ : kStackSize;                          \
    if (d->pro != 0) {                                       \
      make_locals(t, psp, *d);                               \
      pc = d->target + 2 + d->pro;                           \
      lastVELM.store(pc, std::memory_order_relaxed);         \
    } else {                                                 \
      pc = d->target;                                        \
      lastVELM.store(d->last, std::memory_order_relaxed);    \
    }                                                        \
    budget -= d->steps;                                       \
    VELM_DISPATCH_HELD();                                       \
  } while (0)

// The integer value of an operand into `out`; to the slow path when it is
// no integer.
#define VELM_INT(o, out)                                          \
  do {                                                            \
    if ((o).constant) {                                           \
      out = (o).k;                                                \
    } else {                                                      \
      const tvalue* c_ = frame_cell(t, csp, fb, (o));       \
      if (c_ == nullptr || c_->typ != vk_int) goto slow;          \
      out = c_->intval;                                           \
    }                                                             \
  } while (0)

// [PUSH or address PUSH] before an expression: the accumulator kept, or
// the address pushed; A becomes the result r.
#define VELM_PRE(r)                                                            \
  do {                                                                         \
    if (d->pre == 1) {                                                         \
      put_raw(t.estack[esp++], raw(A)); /* moved */                                  \
      set_raw_int(A, r);                                                       \
    } else if (d->pre == 2) {                                                  \
      release(A);                                                              \
      put_address(t.estack[esp++], d->dest.scope, d->dest.k);                        \
      set_raw_int(A, r);                                                       \
    } else {                                                                   \
      put_int(A, r);                                                           \
    }                                                                          \
  } while (0)

// The handlers of the entries with an operator, one set per opcode.
#define VELM_OP_HANDLERS(OP)                                                                     \
  L_cmp_##OP: {                                                                                  \
    std::int32_t a, b, r;                                                                        \
    if (esp + 2 > kStackSize) goto slow;                                                         \
    VELM_INT(d->x, a);                                                                           \
    VELM_INT(d->y, b);                                                                           \
    if (!int_op_t<op_##OP>(a, b, r)) goto slow;                                                  \
    put_int(A, r);                                                                               \
    if (r != 0) VELM_NEXT(d->on_true);                                                           \
    VELM_NEXT(d->on_false);                                                                      \
  }                                                                                              \
  L_expr_##OP: {                                                                                 \
    std::int32_t a, b, r;                                                                        \
    if (esp + 2 > kStackSize) goto slow;                                                         \
    VELM_INT(d->x, a);                                                                           \
    VELM_INT(d->y, b);                                                                           \
    if (!int_op_t<op_##OP>(a, b, r)) goto slow;                                                  \
    VELM_PRE(r);                                                                                 \
    if (r != 0) VELM_NEXT(d->on_true);                                                           \
    VELM_NEXT(d->on_false);                                                                      \
  }                                                                                              \
  L_call_##OP: {                                                                                 \
    std::int32_t a, b, r;                                                                        \
    if (esp + 2 > kStackSize || psp + d->pneed > kStackSize || csp + d->cneed > kStackSize)      \
      goto slow;                                                                                 \
    VELM_INT(d->x, a);                                                                           \
    VELM_INT(d->y, b);                                                                           \
    if (!int_op_t<op_##OP>(a, b, r)) goto slow;                                                  \
    std::int32_t inl_r;                                                                          \
    const bool inl_ = d->inl != 0 && inline_call(t, csp, code[d->inl], r, inl_r);                \
    if (inl_ && d->pre == 2 && budget >= d->steps + code[d->inl].steps) {                        \
      /* the store that follows runs at once too: its address need not be pushed */              \
      Dec& st_ = code[d->next];                                                                  \
      tvalue* cell_ = st_.kind == k_store && !st_.ret ? frame_cell(t, csp, fb, d->dest) : nullptr; \
      if (cell_ != nullptr) {                                                                    \
        put_int2(A, *cell_, inl_r);                                                              \
        budget -= d->steps + code[d->inl].steps + st_.steps;                                     \
        d = &st_;                                                                                \
        VELM_NEXT_COUNTED(d->cont);                                                              \
      }                                                                                          \
    }                                                                                            \
    if (d->pre == 1) {                                                                           \
      put_raw(t.estack[esp++], raw(A)); /* moved */                                              \
    } else {                                                                                     \
      release(A);                                                                                \
      if (d->pre == 2) put_address(t.estack[esp++], d->dest.scope, d->dest.k);                   \
    }                                                                                            \
    if (inl_) { /* the callee's frame would be gone again: only its value stays */              \
      set_raw_int(A, inl_r);                                                                     \
      pc = d->next;                                                                              \
      lastVELM.store(code[d->inl].ret_last, std::memory_order_relaxed);                          \
      budget -= d->steps + code[d->inl].steps;                                                   \
      VELM_DISPATCH_HELD();                                                                      \
    }                                                                                            \
    put_int(t.pstack[psp++], r);                                                                 \
    if (d->plain) {                                                                              \
      std::int32_t* cs_ = t.cstack.data() + csp;                                                 \
      cs_[0] = d->next;                                                                          \
      cs_[1] = psp - 1;                                                                          \
      cs_[2] = 0;                                                                                \
      csp += 3;                                                                                  \
      fb = psp - 1;                                                                              \
    } else {                                                                                     \
      enter_call(t, psp, csp, d->next, d->depth, d->count, 1);                                   \
      fb = psp - d->count >= 0 ? psp - d->count : kStackSize;                                    \
    }                                                                                            \
    if (const std::int32_t pro = d->pro; pro != 0) {                                             \
      const std::int32_t pro_k = d->pro_k;                                                       \
      pc = d->target + 2 + pro;                                                                  \
      set_raw_int(A, pro_k);                                                                     \
      if (pro == 1)                                                                              \
        put_int(t.pstack[psp], pro_k);                                                           \
      else                                                                                       \
        fill_cells(&t.pstack[psp], pro, pro_k);                                                  \
      psp += pro;                                                                                \
      lastVELM.store(pc, std::memory_order_relaxed);                                             \
    } else {                                                                                     \
      set_raw_int(A, r);                                                                         \
      pc = d->target;                                                                            \
      lastVELM.store(d->last, std::memory_order_relaxed);                                        \
    }                                                                                            \
    budget -= d->steps;                                                                          \
    VELM_DISPATCH_HELD();                                                                           \
  }                                                                                              \
  L_acc_##OP: {                                                                                  \
    std::int32_t b, r;                                                                           \
    if (esp >= kStackSize || A.typ != vk_int) goto slow;                                         \
    VELM_INT(d->y, b);                                                                           \
    if (!int_op_t<op_##OP>(A.intval, b, r)) goto slow;                                           \
    set_raw_int(A, r);                                                                           \
    if (r != 0) VELM_NEXT(d->on_true);                                                           \
    VELM_NEXT(d->on_false);                                                                      \
  }                                                                                              \
  L_binop_##OP: {                                                                                \
    if (esp < 1) goto slow;                                                                      \
    tvalue& left = t.estack[esp - 1];                                                                  \
    std::int32_t r;                                                                              \
    if (left.typ != vk_int || A.typ != vk_int || !int_op_t<op_##OP>(left.intval, A.intval, r))   \
      goto slow;                                                                                 \
    tvalue* cell = nullptr;                                                                      \
    if (d->form == 1) { /* then ST_TO_ADDR through the address below */                          \
      if (esp < 2) goto slow;                                                                    \
      cell = target_cell(t, csp, fb, t.estack[esp - 2]);                                         \
      if (cell == nullptr) goto slow;                                                            \
    }                                                                                            \
    const tvalue* rv = nullptr;                                                                  \
    if (d->ret && (rv = return_guard(t, csp, fb, *d)) == nullptr) goto slow;               \
    put_raw(left, Raw{});                                                                        \
    --esp;                                                                                       \
    set_raw_int(A, r);                                                                           \
    if (cell != nullptr) {                                                                       \
      put_int(*cell, r);                                                                         \
      put_raw(t.estack[--esp], Raw{});                                                                 \
    }                                                                                            \
    if (rv != nullptr) {                                                                         \
      copy_into(A, *rv);                                                                         \
      VELM_FUSED_RETURN();                                                                         \
    }                                                                                            \
    VELM_NEXT(d->cont);                                                                          \
  }                                                                                              \
  L_assign_##OP: {                                                                               \
    if (esp + 2 > kStackSize) goto slow;                                                         \
    tvalue* dest = frame_cell(t, csp, fb, d->dest);                                        \
    if (dest == nullptr) goto slow;                                                              \
    const tvalue* rv = nullptr;                                                                  \
    if (d->ret && (rv = return_guard(t, csp, fb, *d)) == nullptr) goto slow;               \
    std::int32_t a, b, r;                                                                        \
    VELM_INT(d->x, a);                                                                           \
    VELM_INT(d->y, b);                                                                           \
    if (!int_op_t<op_##OP>(a, b, r)) goto slow;                                                  \
    if (rv != nullptr) { /* the accumulator's r is overwritten at once */                      \
      put_int(*dest, r);                                                                         \
      copy_into(A, *rv);                                                                         \
      VELM_FUSED_RETURN();                                                                       \
    }                                                                                            \
    put_int2(A, *dest, r);                                                                       \
    VELM_NEXT(d->cont);                                                                          \
  }

  {
  reframe:
    VELM_REFRAME();

  L_decode:
    decode_into(*d, std::int32_t(d - code), std::int32_t(size), handlers);
    goto* d->handler;
  L_k_go: VELM_NEXT(d->target);
  L_k_iffalse: VELM_NEXT(as_int(A) == 0 ? d->target : d->next);
  L_k_iftrue: VELM_NEXT(as_int(A) != 0 ? d->target : d->next);
  L_k_ld_int:
    put_int(A, d->x.k);
    VELM_NEXT(d->next);
  L_k_push:
    if (esp >= kStackSize) goto slow;
    put_raw(t.estack[esp++], raw(A));  // moved
    put_raw(A, Raw{});
    VELM_NEXT(d->next);
  L_k_load: {
    const tvalue* c = frame_cell(t, csp, fb, d->x);
    if (c == nullptr) goto slow;
    copy_into(A, *c);
    VELM_NEXT(d->next);
  }
  L_k_push_load: {
    const tvalue* c = frame_cell(t, csp, fb, d->x);
    if (c == nullptr || esp >= kStackSize) goto slow;
    release(A);
    copy_into(t.estack[esp++], *c);
    VELM_NEXT(d->next);
  }
  L_k_push_int:
    if (esp >= kStackSize) goto slow;
    release(A);
    set_raw_int(t.estack[esp++], d->x.k);
    VELM_NEXT(d->next);
  L_k_push_addr:
    if (esp >= kStackSize) goto slow;
    release(A);
    put_address(t.estack[esp++], d->dest.scope, d->dest.k);
    VELM_NEXT(d->next);
  L_k_ppush:
    if (psp >= kStackSize) goto slow;
    copy_into(t.pstack[psp++], A);
    VELM_NEXT(d->next);
  L_k_ppush_int: {
    const std::int32_t n = d->count;
    if (psp + n > kStackSize) goto slow;
    const std::int32_t k = d->x.k;
    put_int(A, k);
    for (std::int32_t i = 0; i < n; ++i) put_int(t.pstack[psp++], k);
    VELM_NEXT(d->next);
  }
  L_k_call: {
    if (!call_fits(csp, d->x.k) || psp + d->form + d->pro > kStackSize) goto slow;
    if (d->form == 1) copy_into(t.pstack[psp++], A);
    enter_call(t, psp, csp, d->next, d->x.k, d->y.k);
    VELM_ENTER(psp - d->y.k);
  }
  L_k_ret: {
    if (csp < 3) goto slow;
    const std::int32_t depth = t.cstack[std::size_t(csp - 1)];
    if (depth < 0 || depth > csp - 3) goto slow;
    if (d->form == 1) {
      const tvalue* c = frame_cell(t, csp, fb, d->x);
      if (c == nullptr) goto slow;
      copy_into(A, *c);
    }
    pc = leave_frame(t, psp, csp, fb);
    lastVELM.store(d->last, std::memory_order_relaxed);
    budget -= d->steps;
    VELM_DISPATCH();
  }
  L_k_end:
    t.esp = esp;
    t.psp = psp;
    t.csp = csp;
    t.running = false;
    t.counter = d->next;
    lastVELM.store(d->last, std::memory_order_relaxed);
    steps_out = stop - budget + d->steps;
    return;
  L_k_nop: VELM_NEXT(d->next);
  L_k_empty:
    if (d->form == 1) {
      if (esp < 1) goto slow;
      empty_list(A);
      auto* node = new tlist;
      tvalue& v = t.estack[--esp];
      put_raw(node->value, raw(v));  // moved
      put_raw(v, Raw{});
      A.listval = node;
      A.listcount = 1;
      VELM_NEXT(d->next);
    }
    empty_list(A);
    VELM_NEXT(d->next);
  L_k_list: {
    if (esp < 1 || A.typ != vk_list) goto slow;
    auto* node = new tlist;
    tvalue& v = t.estack[--esp];
    put_raw(node->value, raw(v));  // moved
    put_raw(v, Raw{});
    node->next = A.listval;
    A.listval = node;
    ++A.listcount;
    VELM_NEXT(d->next);
  }
  L_k_prepend: {
    // As the ten instructions do: A ends up sharing the new list with dest,
    // the new node's tail is y's chain (one more reference to its first node).
    if (esp + 2 > kStackSize) goto slow;
    tvalue* dest = frame_cell(t, csp, fb, d->dest);
    const tvalue* yc = frame_cell(t, csp, fb, d->y);
    if (dest == nullptr || yc == nullptr || yc->typ != vk_list) goto slow;
    Raw x{vk_int | (std::uint64_t(std::uint32_t(d->x.k)) << 32), 0};
    if (!d->x.constant) {
      const tvalue* xc = frame_cell(t, csp, fb, d->x);
      if (xc == nullptr || xc->typ >= vk_string) goto slow;
      x = raw(*xc);
    }
    release(A);
    auto* node = new tlist;
    put_raw(node->value, x);
    node->next = yc->listval;
    if (node->next != nullptr) ++node->next->refs;
    A.typ = vk_list;
    A.listcount = yc->listcount + 1;
    A.listval = node;
    copy_into(*dest, A);
    VELM_NEXT(d->branch == 3 ? d->target : d->next);
  }
  L_k_concat: {
    // In place: strings are never shared, so dest is the only owner.  The
    // accumulator gets its copy of the result only where it is read.
    if (esp + 2 > kStackSize) goto slow;
    tvalue* dest = frame_cell(t, csp, fb, d->dest);
    if (dest == nullptr || dest->typ != vk_string || dest->stringval == nullptr) goto slow;
    char digits[16];
    std::string_view text;
    if (d->x.constant) {
      text = int_text(digits, d->x.k);
    } else {
      const tvalue* xc = frame_cell(t, csp, fb, d->x);
      if (xc == nullptr) goto slow;
      if (xc->typ == vk_int) {
        text = int_text(digits, xc->intval);
      } else if (xc->typ == vk_string) {
        if (xc->stringval != nullptr && xc->stringval->length > 0)
          text = std::string_view(xc->stringval->chars, std::size_t(xc->stringval->length));
      } else {
        to_string(*xc, concat_scratch);
        text = concat_scratch;
      }
    }
    if (!append_bytes(*dest->stringval, text)) goto slow;
    if (a_unread(*d, budget)) release(A);
    else copy_into(A, *dest);
    VELM_NEXT(d->branch == 3 ? d->target : d->next);
  }
  L_k_append: {
    if (esp + 2 > kStackSize) goto slow;
    tvalue* dest = frame_cell(t, csp, fb, d->dest);
    if (dest == nullptr || dest->typ != vk_list) goto slow;
    tvalue x;
    if (d->x.constant) {
      put_raw(x, {vk_int | (std::uint64_t(std::uint32_t(d->x.k)) << 32), 0});
    } else {
      const tvalue* xc = frame_cell(t, csp, fb, d->x);
      if (xc == nullptr || xc->typ == vk_list) goto slow;  // a list element: the general rules share it
      copy_value_without_finalizing(x, *xc);
    }
    release(A);
    append_element(*dest, x);
    if (!a_unread(*d, budget)) copy_into(A, *dest);
    VELM_NEXT(d->branch == 3 ? d->target : d->next);
  }
  L_k_add: {
    if (esp < 1) goto slow;
    tvalue& left = t.estack[--esp];
    join_lists(A, left);
    release(left);
    VELM_NEXT(d->next);
  }
  L_k_pop: {
    if (esp < 1) goto slow;
    tvalue& v = t.estack[--esp];
    release(A);
    put_raw(A, raw(v));
    put_raw(v, Raw{});
    VELM_NEXT(d->next);
  }
  VELM_OP_FORMS(VELM_OP_HANDLERS)
  L_k_assign: {  // a plain operand
    if (esp + 2 > kStackSize) goto slow;
    tvalue* dest = frame_cell(t, csp, fb, d->dest);
    if (dest == nullptr) goto slow;
    const tvalue* rv = nullptr;
    if (d->ret && (rv = return_guard(t, csp, fb, *d)) == nullptr) goto slow;
    if (d->x.constant) {
      put_int(A, d->x.k);
      put_int(*dest, d->x.k);
    } else {
      const tvalue* src = frame_cell(t, csp, fb, d->x);
      if (src == nullptr) goto slow;
      copy_into(A, *src);
      copy_into(*dest, A);
    }
    if (rv != nullptr) {
      copy_into(A, *rv);
      VELM_FUSED_RETURN();
    }
    VELM_NEXT(d->cont);
  }
  L_k_store: {
    if (esp < 1) goto slow;
    tvalue& address = t.estack[esp - 1];
    tvalue* cell = target_cell(t, csp, fb, address);
    if (cell == nullptr) goto slow;
    const tvalue* rv = nullptr;
    if (d->ret && (rv = return_guard(t, csp, fb, *d)) == nullptr) goto slow;
    copy_into(*cell, A);
    put_raw(address, Raw{});
    --esp;
    if (rv != nullptr) {
      copy_into(A, *rv);
      VELM_FUSED_RETURN();
    }
    VELM_NEXT(d->cont);
  }
  L_k_for: {
    if (esp < 2) goto slow;
    const tvalue& limit = t.estack[esp - 1];
    tvalue* cell = target_cell(t, csp, fb, t.estack[esp - 2]);
    if (cell == nullptr) goto slow;
    const std::int32_t step = d->op == op_FOR_TO ? 1 : -1;
    std::int32_t v = wrap(std::int64_t(as_int(*cell)) + step);
    put_int(*cell, v);
    const std::int32_t lim = as_int(limit);
    bool more = step > 0 ? lim >= v : lim <= v;
    put_bool(A, more);
    if (!more) VELM_NEXT(d->target);
    if (static_cast<std::uint32_t>(d->next) < size && assigns_expression(code[d->next].kind)) {
      std::int32_t turned = stop - budget;
      const bool ended = turn_loop(t, esp, csp, fb, *d, code[d->next], std::int32_t(d - code), cell, nullptr, lim, stop, turned);
      budget = stop - turned;
      if (ended) VELM_NEXT(d->target);
    }
    VELM_NEXT(d->next);
  }
  L_k_for_in: {
    if (esp < 2) goto slow;
    tvalue& list = t.estack[esp - 1];
    if (list.typ != vk_list) goto slow;
    tvalue* cell = target_cell(t, csp, fb, t.estack[esp - 2]);
    if (cell == nullptr) goto slow;
    if (list.listval == nullptr) {
      put_bool(A, false);
      VELM_NEXT(d->target);
    }
    copy_into(*cell, list.listval->value);
    drop_first(list);
    put_bool(A, true);
    if (static_cast<std::uint32_t>(d->next) < size && assigns_expression(code[d->next].kind)) {
      std::int32_t turned = stop - budget;
      const bool ended = turn_loop(t, esp, csp, fb, *d, code[d->next], std::int32_t(d - code), cell, &list, 0, stop, turned);
      budget = stop - turned;
      if (ended) VELM_NEXT(d->target);
    }
    VELM_NEXT(d->next);
  }
  L_slow:
    goto slow;


  slow:  // the entry at d runs its first instruction through execute
    pc = std::int32_t(d - code);
  slow_at:
    t.counter = pc;
    t.esp = esp;
    t.psp = psp;
    t.csp = csp;
    steps_out = stop - budget + 1;
    slow_step(t);
    if (!t.running || t.waiting.typ != wait_none) return;
    budget = stop - steps_out;
    esp = t.esp;
    psp = t.psp;
    csp = t.csp;
    this_thread = &t;  // a built-in may have run another thread
    refresh_decoded();
    code = decoded.data();
    size = std::uint32_t(decoded.size());
    pc = t.counter;
    goto reframe;

  out:
    t.counter = pc;
    t.esp = esp;
    t.psp = psp;
    t.csp = csp;
    steps_out = stop - budget;
  }
#undef VELM_OP_HANDLERS
#undef VELM_PRE
#undef VELM_INT
#undef VELM_NEXT
#undef VELM_NEXT_COUNTED
#undef VELM_ENTER
#undef VELM_DISPATCH
#undef VELM_DISPATCH_HELD
#undef VELM_REFRAME
#undef VELM_FUSED_RETURN
}

}  // namespace

tvalue* local_variable(tmythread& thread, std::int32_t d, std::int32_t k) { return local_cell(thread, d, k); }

void one_step(tmythread& thread) {
  this_thread = &thread;
  try {
    execute(thread);
  } catch (const Fault& f) {
    runtime_error(&thread, std::string(f.text) + ", thread ended");
    thread.running = false;
  }
}

std::int32_t run_steps(tmythread& thread, std::int32_t max_steps) {
  std::int32_t steps = 0;
  try {
    while (steps < max_steps && thread.running && thread.waiting.typ == wait_none) {
      if (steps <= max_steps - kMaxFusedSteps) {
        run_fast(thread, steps, max_steps);
        continue;
      }
      // The last few steps of the budget one instruction at a time, so that
      // the limit falls exactly.
      ++steps;
      this_thread = &thread;
      execute(thread);
    }
  } catch (const Fault& f) {
    runtime_error(&thread, std::string(f.text) + ", thread ended");
    thread.running = false;
  }
  return steps;
}

void BuiltinCaller::call(std::int32_t n, tvalue& result, tmythread& thread) { call_velm_fce(n, result, &thread); }

const char* BuiltinCaller::name(std::int32_t n) {
  return n >= 1 && n <= kVelmFunctionCount ? sfce_names[std::size_t(n - 1)] : "";
}

std::int32_t BuiltinCaller::arity(std::int32_t n) {
  if (n < 1 || n > kVelmFunctionCount) return 0;
  const char* codes = sfce_pars[std::size_t(n - 1)];
  return codes != nullptr ? std::int32_t(std::strlen(codes)) : 0;
}

void SetBuiltinCaller(BuiltinCaller* c) { caller = c != nullptr ? c : &default_caller; }

}  // namespace script
