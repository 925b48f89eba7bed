/*
 * Runs compiled code for one script thread at a time. Each instruction is read at the thread's
 * code counter, followed by its operands, and works mainly on the register A; left operands wait
 * on the expression stack, arguments lie on the parameter stack, and call frames on the call
 * stack. run_steps spends a step budget, through run_fast while enough of it is left and through
 * execute near its end, whereas one_step runs a single instruction. A Fault ends the thread, while
 * a runtime error is reported and execution goes on, often with a substitute value. Built-in
 * functions go through a caller object that can be replaced.
 */
#include "script/velminterpret.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/exception.h"
#include "foundation/serrorhelper.h"
#include "script/velmfunctions.h"
#include "script/velminterpret_internal.h"

namespace script::interp {

// The old contents of v go before r is written, so r must not depend on something that v alone
// keeps alive.
[[gnu::noinline, gnu::cold]] void put_raw_released(tvalue& v, Raw r) {
  finalize_var(v);
  put_raw(v, r);
}

[[gnu::noinline, gnu::cold]] void put_raw_released2(tvalue& a, tvalue& b, Raw r) {
  put_raw_released(a, r);
  if (b.typ >= vk_string) finalize_var(b);
  put_raw(b, r);
}

namespace {

BuiltinCaller default_caller;
// Not null at any time: SetBuiltinCaller turns a null pointer back into the default, so
// call_builtin uses it unchecked.
BuiltinCaller* caller = &default_caller;

// A value taken off the expression stack; released when it goes.
struct Popped {
  // Code that moves the value out must reset v to an empty tvalue, or the destructor releases what
  // the new owner holds.
  tvalue v;
  Popped() = default;
  Popped(const Popped&) = delete;
  Popped& operator=(const Popped&) = delete;
  ~Popped() {
    if (v.typ >= vk_string) finalize_var(v);
  }
};

inline std::int32_t get_int(tmythread& t) {
  // The unsigned comparison covers both ends: a counter of -1 becomes 4294967295 and fails like
  // one that is too large. A wrong jump target is therefore caught here, at the next read, and not
  // at the jump.
  if (static_cast<std::uint32_t>(t.counter) >= static_cast<std::uint32_t>(kCodeSize))
    throw Fault{"code position outside the code area"};
  return std::as_const(prg)[std::size_t(t.counter++)];
}

inline void skip(tmythread& t, std::int32_t words) {
  t.counter += words;
}

double get_real(tmythread& t) {
  // The low word comes first in the code. 1.5 has the bits 3FF8000000000000 in hexadecimal, so it
  // is stored as the words 0 and 1073217536. Going through uint32 keeps a negative low word from
  // spreading its sign into the high half.
  const auto lo = static_cast<std::uint32_t>(get_int(t));
  const auto hi = static_cast<std::uint32_t>(get_int(t));
  const std::uint64_t bits = std::uint64_t(lo) | (std::uint64_t(hi) << 32);
  double r;
  std::memcpy(&r, &bits, sizeof r);
  return r;
}

inline void pop(tmythread& t, tvalue& into) {
  // The target is overwritten without being released, so it must own nothing on entry. The stack
  // cell is cleared afterwards, which leaves the value with a single owner.
  if (t.esp <= 0) throw Fault{"expression stack underflow"};
  tvalue& cell = t.estack[std::size_t(--t.esp)];
  put_raw(into, raw(cell));
  put_raw(cell, Raw{});
}

// Moves v onto the expression stack; v becomes void.
inline void push(tmythread& t, tvalue& v) {
  // The check precedes the move, so on overflow v still holds its value and the caller remains
  // responsible for it; op_DOUBLE relies on this.
  if (t.esp >= kStackSize) throw Fault{"expression stack overflow"};
  put_raw(t.estack[std::size_t(t.esp++)], raw(v));
  put_raw(v, Raw{});
}

inline void ppush(tmythread& t, const tvalue& v) {
  if (t.psp >= kStackSize) throw Fault{"parameter stack overflow"};
  copy_into(t.pstack[std::size_t(t.psp++)], v);
}

inline void ppopn(tmythread& t, std::int32_t n) {
  // Stops finalizing at the bottom of the stack instead of raising a Fault; a count of zero or
  // less does nothing.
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

inline tvalue* local_cell(tmythread& thread, std::int32_t d, std::int32_t k) {
  return local_cell_in(thread, thread.csp, d, k);
}

// The cell an address refers to; nullptr when it names no cell.
inline tvalue* get_from_address_in(tmythread& t, std::int32_t csp, std::int8_t scope, std::int32_t k) {
  // A non-negative scope that is none of the named ones is a level distance, as LD_ADDR_VAR stores
  // it, and is resolved against the call stack height csp. Stack addresses are 1-based: k = 1 is
  // pstack[0].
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
  // Built-in variables are written through write_velm_variable and not through a cell. It is
  // handed a private copy, which is finalized here after the write.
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
  // Follows one indirection: the variable's own cell must hold an address, and that address must
  // name a cell. A failure at either stage leaves target null and ends in the same error with A
  // set to 0.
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

inline bool any_real(const tvalue& a, const tvalue& b) { return a.typ == vk_real || b.typ == vk_real; }

std::int32_t compare(const tvalue& left, const tvalue& right) {
  if (comparable_types(left.typ, right.typ)) return less_equal_greater(left, right);
  const std::int32_t a = as_int(left), b = as_int(right);
  // Compares instead of subtracting, since a difference such as 2147483647 - (-1) does not fit 32
  // bits.
  return a < b ? -1 : (a > b ? 1 : 0);
}

void set_marked(std::int32_t mark, bool enabled) {
  // A mark can be shared by several triggers, so both collections are searched to the end. Entries
  // of event_triggers may be null.
  for (ttrigger* tr = triggers; tr != nullptr; tr = tr->next)
    if (tr->mark == mark) tr->enabled = enabled;
  for (ttrigger* tr : event_triggers)
    if (tr != nullptr && tr->mark == mark) tr->enabled = enabled;
}

void call_builtin(tmythread& t) {
  const std::int32_t k = get_int(t);
  release(t.A);
  // Passes the two remaining words of the instruction before the call, so the counter already
  // stands at the next instruction while the built-in runs.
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
  // Arguments are removed here just for numbers up to kVelmFunctionCount; for higher numbers this
  // function leaves the parameter stack as the call left it.
  if (k <= kVelmFunctionCount) ppopn(t, caller->arity(k));
}

void fix_call_arguments(tmythread& t, std::int32_t count) { fix_call_arguments_in(t, t.psp, t.csp, count); }

void call_function(tmythread& t) {
  const std::int32_t target = get_int(t);
  const std::int32_t depth = get_int(t);
  const std::int32_t count = get_int(t);
  // This and call_display_skip work with the caller's call stack height, so both must run before
  // the first cpush below.
  fix_call_arguments(t, count);
  const std::int32_t skip = call_display_skip(t, t.csp, depth);
  // The frame grows upwards as return position, `depth` frame bases of enclosing scopes, own
  // parameter base, depth. return_from_function takes it apart in the reverse order, so the two
  // must change together.
  cpush(t, t.counter);
  // From a thread's body (or where fewer lie there) the body's frame base 0.
  for (std::int32_t i = 0; i < depth; ++i) {
    // csp grows with each push, so the source index moves up in step. With csp 10 before the call,
    // depth 1 and skip 0, the return position goes to cstack[10], j is 11 - 1 - 2 = 8, the
    // caller's own base, and its copy goes to cstack[11].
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
  // The clamp keeps a damaged base from leading outside pstack; everything from the base upwards,
  // arguments included, is then finalized.
  if (base < 0) base = 0;
  if (base > kStackSize) base = kStackSize;
  while (t.psp > base) finalize_var(t.pstack[std::size_t(--t.psp)]);
  t.psp = base;
  // A negative depth would raise csp, so it is refused before the subtraction. A depth equal to
  // csp passes, and the cpop below then raises the Fault for the absent return position.
  if (depth < 0 || depth > t.csp) throw Fault{"call stack underflow"};
  t.csp -= depth;
  t.counter = cpop(t);
}

void unknown(tmythread& t, std::int32_t op) {
  // Just the instruction word has been consumed, so the word after it is taken as the next
  // instruction.
  runtime_error(&t, "unknown instruction code " + std::to_string(op) + ", instruction ignored");
}

[[gnu::always_inline]] inline void execute(tmythread& t) {
  const std::int32_t op = get_int(t);
  // The counter has already passed the instruction word, so the stored position is one beyond it.
  lastVELM.store(t.counter, std::memory_order_relaxed);
  tvalue& A = t.A;
  switch (op) {
    case op_IFFALSE: {
      // The target is read before the test, so that the counter has passed the operand when no
      // jump is made.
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
      // The left operand was pushed earlier and the right one is in A. One real operand makes the
      // whole operation real.
      pop(t, left.v);
      if (any_real(left.v, A)) {
        const double a = to_real(left.v), b = to_real(A);
        put_real(A, op == op_PLUS ? a + b : op == op_MINUS ? a - b : a * b);
      } else {
        // Sums, differences and products of two 32-bit values fit 64 bits, so nothing overflows
        // before wrap brings the result back to 32.
        const std::int64_t a = as_int(left.v), b = as_int(A);
        put_int(A, wrap(op == op_PLUS ? a + b : op == op_MINUS ? a - b : a * b));
      }
      break;
    }
    // Widened first, because the negative of -2147483648 does not fit 32 bits.
    case op_NEG: put_int(A, wrap(-std::int64_t(as_int(A)))); break;
    case op_DIV:
    case op_MOD: {
      Popped left;
      // Popped before the divisor is tested, so the stack stays balanced on a division by zero
      // too.
      pop(t, left.v);
      const std::int32_t d = as_int(A);
      if (d == 0) {
        runtime_error(&t, op == op_DIV ? "division by zero (div), result counts as 0"
                                       : "division by zero (mod), result counts as 0");
        put_int(A, 0);
        break;
      }
      // In 32 bits, -2147483648 / -1 would overflow, hence the wider dividend. Division truncates
      // toward zero: -7 div 2 is -3 and -7 mod 2 is -1.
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
      // Both operands have been evaluated by now, so nothing is short-circuited here.
      const bool a = to_bool(left.v), b = to_bool(A);
      put_bool(A, op == op_AND ? (a && b) : op == op_OR ? (a || b) : (a != b));
      break;
    }
    case op_NOT: put_bool(A, !to_bool(A)); break;
    case op_EMPTY: empty_list(A); break;
    case op_LIST: {
      // The popped value becomes the new head, so elements pushed in source order come out in that
      // order: with 1, 2, 3 pushed and A empty, three LIST instructions give (3), (2, 3), (1, 2,
      // 3).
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
        // May view the local r or A's own characters, so both must stay untouched until
        // append_bytes has run.
        std::string_view right;
        if (A.typ != vk_string) {
          to_string(A, r);
          right = r;
        } else if (A.stringval != nullptr && A.stringval->length > 0) {
          right = {A.stringval->chars, std::size_t(A.stringval->length)};
        }
        if (append_bytes(*left.v.stringval, right)) {
          // Released only after the append, since `right` may point into A's string. When
          // append_bytes returns false, the general path below builds a new string instead.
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
      // The index is 1-based and an index below 1 acts like 1: for n = 3 the loop takes two steps.
      // Running off the end yields 0 without an error.
      std::int32_t n = as_int(A);
      Popped v;
      pop(t, v.v);
      tlist* p = as_list(v.v);
      // Tracks whether every node from the head to the wanted element has a single reference. One
      // shared node on the way means that another list can still reach the element, so it must
      // then be shared and not moved out.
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
        // On success copy has become void and needs no release; on overflow it still owns its
        // value, hence the handler.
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
      // Goes through a temporary because pop does not release its target; on underflow A also
      // keeps its value.
      pop(t, v.v);
      finalize_var(A);
      A = v.v;
      v.v = tvalue{};
      break;
    }
    case op_FOR_IN: {
      // The list is on top and the loop variable's address below it; both stay on the stack from
      // round to round. For (5, 7) the variable gets 5, then 7, with A true, and the third
      // execution sets A to false.
      tvalue& list = peek(t, 0);
      tvalue& address = peek(t, 1);
      tlist* first = as_list(list);
      if (first == nullptr) {
        put_bool(A, false);
        break;
      }
      if (address.typ != vk_addr || !set_to_address(t, address, first->value))
        runtime_error(&t, "cannot read address, instruction ignored");
      // Dropped after the assignment, which still reads the first element. It is dropped even when
      // the address was unusable, so the loop still comes to an end.
      drop_first(list);
      put_bool(A, true);
      break;
    }
    case op_FOR_TO:
    case op_FOR_DOWNTO: {
      // The limit is on top of the address, and both stay on the stack. The variable is stepped
      // before the test: with FOR_TO, a value of 0 and a limit of 3, it becomes 1, 2, 3 with A
      // true, then 4 with A false.
      const tvalue& limit = peek(t, 0);
      const tvalue& address = peek(t, 1);
      tvalue* cell = address.typ == vk_addr && address.addrtype != as_kqvar
                         ? get_from_address(t, address.addrtype, address.addrval)
                         : nullptr;
      std::int32_t v = 0;
      // A built-in variable leaves cell null and is read and written through its own functions, so
      // this test must come before the error branch.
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
      // Instruction word, slot and two unused words together fill the four-word placeholder. Forms
      // with two operands, such as LD_VAR, skip one word instead.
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
    // This is not a Fault, so run_steps and one_step do not turn it into a thread end; it passes
    // on to their caller.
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
      // The address type is a signed 8-bit number. Without the clamp a distance of 200 would
      // become -56 and no longer be read as a distance.
      put_address(A, static_cast<std::int8_t>(d < 0 ? 0 : d > 127 ? 127 : d), k);
      break;
    }
    case op_ST_TO_ADDR: {
      Popped v;
      pop(t, v.v);
      // The address was pushed before the value was computed into A; A keeps the value after the
      // store.
      if (v.v.typ != vk_addr || !set_to_address(t, v.v, A))
        runtime_error(&t, "cannot read address, instruction ignored");
      break;
    }
    case op_LD_INT: put_int(A, get_int(t)); break;
    case op_LD_REAL: put_real(A, get_real(t)); break;
    case op_LD_STRING: {
      const std::int32_t k = get_int(t);
      // String numbers start at 1 and are checked against the number of strings as well as the
      // size of the pool.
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
    // Relies on consecutive codes from NOP to NOP6: NOP4 is NOP + 3, so three words are skipped
    // after the instruction word, four in all.
    case op_NOP6: skip(t, op - op_NOP); break;
    default: unknown(t, op); break;
  }
}

}  // namespace

// One instruction through execute, for an entry whose guards failed.
[[gnu::noinline]] void slow_step(tmythread& t) { execute(t); }

}  // namespace script::interp

namespace script {

using namespace interp;

tvalue* local_variable(tmythread& thread, std::int32_t d, std::int32_t k) { return local_cell(thread, d, k); }

void one_step(tmythread& thread) {
  // Runs the instruction without looking at whether the thread is running or waiting; that
  // decision is the caller's.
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
      // run_fast is entered only while a whole fused group fits the budget, and it must advance
      // steps, which this loop tests again. With max_steps below kMaxFusedSteps the right side is
      // negative and each instruction goes through execute.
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
  // Function numbers start at 1 and the table at 0. An unknown number gives an empty name, so
  // call_builtin can always build its message.
  return n >= 1 && n <= kVelmFunctionCount ? sfce_names[std::size_t(n - 1)] : "";
}

std::int32_t BuiltinCaller::arity(std::int32_t n) {
  if (n < 1 || n > kVelmFunctionCount) return 0;
  // One character per parameter: a code string of length 2 makes call_builtin remove two
  // arguments. A null entry counts as no parameters.
  const char* codes = sfce_pars[std::size_t(n - 1)];
  return codes != nullptr ? std::int32_t(std::strlen(codes)) : 0;
}

// Just the pointer is kept, so the object must outlive its use here; nullptr restores the default
// caller.
void SetBuiltinCaller(BuiltinCaller* c) { caller = c != nullptr ? c : &default_caller; }

}  // namespace script
