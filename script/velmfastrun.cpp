// The fast runner of decoded entries (see velminterpret_internal.h).

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "script/velminterpret_internal.h"

namespace script::interp {

namespace {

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
[[gnu::always_inline]] inline bool int_op(std::uint8_t op, std::int32_t a, std::int32_t b, std::int32_t& r) {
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
[[gnu::always_inline]] inline bool a_unread(const Dec& d, std::int32_t budget) { return d.a_dead && budget - d.steps >= 0; }

// The decimal text of n in buf.
inline std::string_view int_text(char (&buf)[16], std::int32_t n) {
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return {buf, std::size_t(r.ptr - buf)};
}

// The text of an operand of k_concat that is neither integer nor string.
std::string concat_scratch;

[[gnu::always_inline]] inline void set_raw_int(tvalue& v, std::int32_t n) { put_raw(v, {vk_int | (std::uint64_t(std::uint32_t(n)) << 32), 0}); }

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

// ---- The handlers' bodies ------------------------------------------------------------
//
// run_fast's locals, as its handlers see them: the thread's stack heights,
// the running frame, the counter and the budget.  The bodies below are
// inlined into run_fast's handlers and keep everything in its registers.
// Each says how its entry leaves: through the one-step rules (the entry's
// guards failed), or to the entry at pc once its steps and lastVELM are
// written, dispatched as it is (a place the entry holds) or checked first.

struct Regs {
  tmythread& t;
  tvalue& A;
  Dec* code;
  std::uint32_t size;
  std::int32_t stop;    // the budget's bound on the steps made
  std::int32_t budget;  // the budget left before the fast forms stop: steps made are stop - budget
  std::int32_t pc;
  std::int32_t esp, psp, csp;
  std::int32_t fb;  // parameter stack index of local 1 of the running frame
  Dec* d;           // the running entry
};

// held, held_b and held_c differ only in their dispatch: an entry with more
// than one way on dispatches from a place of its own for each, as one
// instruction at a time would.
enum class Go : std::uint8_t { slow, held, held_b, held_c, checked };

// The entry is done and continues at n.
[[gnu::always_inline]] inline Go next(Regs& r, std::int32_t n, Go way = Go::held) {
  r.pc = n;
  lastVELM.store(r.d->last, std::memory_order_relaxed);
  r.budget -= r.d->steps;
  return way;
}

// The entry that ends in a test continues where its result says.
[[gnu::always_inline]] inline Go next_by(Regs& r, std::int32_t res) {
  return res != 0 ? next(r, r.d->on_true, Go::held_b) : next(r, r.d->on_false);
}

// The entry is done, its steps counted, and continues at n.
[[gnu::always_inline]] inline Go next_counted(Regs& r, std::int32_t n) {
  r.pc = n;
  lastVELM.store(r.d->last, std::memory_order_relaxed);
  return Go::held;
}

// The return fused after a store (the function's value is in A).
[[gnu::always_inline]] inline Go fused_return(Regs& r) {
  r.pc = leave_frame(r.t, r.psp, r.csp, r.fb);
  lastVELM.store(r.d->ret_last, std::memory_order_relaxed);
  r.budget -= r.d->steps;
  return Go::checked;
}

// A call made by the entry: the callee's frame starts at `base`.
[[gnu::always_inline]] inline Go enter(Regs& r, std::int32_t base) {
  const Dec& d = *r.d;
  r.fb = base >= 0 ? base : kStackSize;
  if (d.pro != 0) {
    make_locals(r.t, r.psp, d);
    r.pc = d.target + 2 + d.pro;
    lastVELM.store(r.pc, std::memory_order_relaxed);
  } else {
    r.pc = d.target;
    lastVELM.store(d.last, std::memory_order_relaxed);
  }
  r.budget -= d.steps;
  return Go::held;
}

// The integer value of an operand into `out`; false when it is no integer.
[[gnu::always_inline]] inline bool int_operand(Regs& r, const Opnd& o, std::int32_t& out) {
  if (o.constant) {
    out = o.k;
    return true;
  }
  const tvalue* c = frame_cell(r.t, r.csp, r.fb, o);
  if (c == nullptr || c->typ != vk_int) return false;
  out = c->intval;
  return true;
}

// Both operands of the entry as integers and `Op` on them into `res`; false
// when the slow path is due.
template <std::int32_t Op>
[[gnu::always_inline]] inline bool int_operation(Regs& r, std::int32_t& res) {
  std::int32_t a, b;
  return int_operand(r, r.d->x, a) && int_operand(r, r.d->y, b) && int_op_t<Op>(a, b, res);
}

// [PUSH or address PUSH] before an expression: the accumulator kept, or
// the address pushed; A becomes the result res.
[[gnu::always_inline]] inline void pre(Regs& r, std::int32_t res) {
  const Dec& d = *r.d;
  if (d.pre == 1) {
    put_raw(r.t.estack[r.esp++], raw(r.A));  // moved
    set_raw_int(r.A, res);
  } else if (d.pre == 2) {
    release(r.A);
    put_address(r.t.estack[r.esp++], d.dest.scope, d.dest.k);
    set_raw_int(r.A, res);
  } else {
    put_int(r.A, res);
  }
}

// ---- The entries with an operator, one set per opcode --------------------------------

template <std::int32_t Op>
[[gnu::always_inline]] inline Go cmp_form(Regs& r) {
  std::int32_t res;
  if (r.esp + 2 > kStackSize || !int_operation<Op>(r, res)) return Go::slow;
  put_int(r.A, res);
  return next_by(r, res);
}

template <std::int32_t Op>
[[gnu::always_inline]] inline Go expr_form(Regs& r) {
  std::int32_t res;
  if (r.esp + 2 > kStackSize || !int_operation<Op>(r, res)) return Go::slow;
  pre(r, res);
  return next_by(r, res);
}

// The call of a callee whose body is one assignment, run as the expression,
// with the store that follows it run at once too (its address need not be
// pushed); false when the store does not allow it.
[[gnu::always_inline]] inline bool inline_call_and_store(Regs& r, std::int32_t inl_r) {
  const Dec& d = *r.d;
  Dec& st = r.code[d.next];
  tvalue* cell = st.kind == k_store && !st.ret ? frame_cell(r.t, r.csp, r.fb, d.dest) : nullptr;
  if (cell == nullptr) return false;
  put_int2(r.A, *cell, inl_r);
  r.budget -= d.steps + r.code[d.inl].steps + st.steps;
  r.d = &st;
  next_counted(r, st.cont);
  return true;
}

// The call's frame records and the callee's locals once its argument is on
// the parameter stack.
[[gnu::always_inline]] inline Go call_frame(Regs& r, std::int32_t res) {
  const Dec& d = *r.d;
  tmythread& t = r.t;
  if (d.plain) {
    std::int32_t* cs = t.cstack.data() + r.csp;
    cs[0] = d.next;
    cs[1] = r.psp - 1;
    cs[2] = 0;
    r.csp += 3;
    r.fb = r.psp - 1;
  } else {
    enter_call(t, r.psp, r.csp, d.next, d.depth, d.count, 1);
    r.fb = r.psp - d.count >= 0 ? r.psp - d.count : kStackSize;
  }
  if (const std::int32_t pro = d.pro; pro != 0) {
    const std::int32_t pro_k = d.pro_k;
    r.pc = d.target + 2 + pro;
    set_raw_int(r.A, pro_k);
    if (pro == 1)
      put_int(t.pstack[r.psp], pro_k);
    else
      fill_cells(&t.pstack[r.psp], pro, pro_k);
    r.psp += pro;
    lastVELM.store(r.pc, std::memory_order_relaxed);
  } else {
    set_raw_int(r.A, res);
    r.pc = d.target;
    lastVELM.store(d.last, std::memory_order_relaxed);
  }
  r.budget -= d.steps;
  return Go::held;
}

template <std::int32_t Op>
[[gnu::always_inline]] inline Go call_form(Regs& r) {
  const Dec& d = *r.d;
  std::int32_t res;
  if (r.esp + 2 > kStackSize || r.psp + d.pneed > kStackSize || r.csp + d.cneed > kStackSize) return Go::slow;
  if (!int_operation<Op>(r, res)) return Go::slow;
  std::int32_t inl_r;
  const bool inl = d.inl != 0 && inline_call(r.t, r.csp, r.code[d.inl], res, inl_r);
  if (inl && d.pre == 2 && r.budget >= d.steps + r.code[d.inl].steps && inline_call_and_store(r, inl_r))
    return Go::held_b;
  if (d.pre == 1) {
    put_raw(r.t.estack[r.esp++], raw(r.A));  // moved
  } else {
    release(r.A);
    if (d.pre == 2) put_address(r.t.estack[r.esp++], d.dest.scope, d.dest.k);
  }
  if (inl) {  // the callee's frame would be gone again: only its value stays
    set_raw_int(r.A, inl_r);
    r.pc = d.next;
    lastVELM.store(r.code[d.inl].ret_last, std::memory_order_relaxed);
    r.budget -= d.steps + r.code[d.inl].steps;
    return Go::held_c;
  }
  put_int(r.t.pstack[r.psp++], res);
  return call_frame(r, res);
}

template <std::int32_t Op>
[[gnu::always_inline]] inline Go acc_form(Regs& r) {
  std::int32_t b, res;
  if (r.esp >= kStackSize || r.A.typ != vk_int) return Go::slow;
  if (!int_operand(r, r.d->y, b) || !int_op_t<Op>(r.A.intval, b, res)) return Go::slow;
  set_raw_int(r.A, res);
  return next_by(r, res);
}

template <std::int32_t Op>
[[gnu::always_inline]] inline Go binop_form(Regs& r) {
  tmythread& t = r.t;
  const Dec& d = *r.d;
  if (r.esp < 1) return Go::slow;
  tvalue& left = t.estack[r.esp - 1];
  std::int32_t res;
  if (left.typ != vk_int || r.A.typ != vk_int || !int_op_t<Op>(left.intval, r.A.intval, res)) return Go::slow;
  tvalue* cell = nullptr;
  if (d.form == 1) {  // then ST_TO_ADDR through the address below
    if (r.esp < 2) return Go::slow;
    cell = target_cell(t, r.csp, r.fb, t.estack[r.esp - 2]);
    if (cell == nullptr) return Go::slow;
  }
  const tvalue* rv = nullptr;
  if (d.ret && (rv = return_guard(t, r.csp, r.fb, d)) == nullptr) return Go::slow;
  put_raw(left, Raw{});
  --r.esp;
  set_raw_int(r.A, res);
  if (cell != nullptr) {
    put_int(*cell, res);
    put_raw(t.estack[--r.esp], Raw{});
  }
  if (rv != nullptr) {
    copy_into(r.A, *rv);
    return fused_return(r);
  }
  return next(r, d.cont);
}

template <std::int32_t Op>
[[gnu::always_inline]] inline Go assign_form(Regs& r) {
  const Dec& d = *r.d;
  if (r.esp + 2 > kStackSize) return Go::slow;
  tvalue* dest = frame_cell(r.t, r.csp, r.fb, d.dest);
  if (dest == nullptr) return Go::slow;
  const tvalue* rv = nullptr;
  if (d.ret && (rv = return_guard(r.t, r.csp, r.fb, d)) == nullptr) return Go::slow;
  std::int32_t res;
  if (!int_operation<Op>(r, res)) return Go::slow;
  if (rv != nullptr) {  // the accumulator's result is overwritten at once
    put_int(*dest, res);
    copy_into(r.A, *rv);
    return fused_return(r);
  }
  put_int2(r.A, *dest, res);
  return next(r, d.cont);
}

// ---- The other entries -----------------------------------------------------------------

[[gnu::always_inline]] inline Go push_entry(Regs& r) {
  if (r.esp >= kStackSize) return Go::slow;
  put_raw(r.t.estack[r.esp++], raw(r.A));  // moved
  put_raw(r.A, Raw{});
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go load_entry(Regs& r) {
  const tvalue* c = frame_cell(r.t, r.csp, r.fb, r.d->x);
  if (c == nullptr) return Go::slow;
  copy_into(r.A, *c);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go push_load_entry(Regs& r) {
  const tvalue* c = frame_cell(r.t, r.csp, r.fb, r.d->x);
  if (c == nullptr || r.esp >= kStackSize) return Go::slow;
  release(r.A);
  copy_into(r.t.estack[r.esp++], *c);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go push_int_entry(Regs& r) {
  if (r.esp >= kStackSize) return Go::slow;
  release(r.A);
  set_raw_int(r.t.estack[r.esp++], r.d->x.k);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go push_addr_entry(Regs& r) {
  if (r.esp >= kStackSize) return Go::slow;
  release(r.A);
  put_address(r.t.estack[r.esp++], r.d->dest.scope, r.d->dest.k);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go ppush_entry(Regs& r) {
  if (r.psp >= kStackSize) return Go::slow;
  copy_into(r.t.pstack[r.psp++], r.A);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go ppush_int_entry(Regs& r) {
  const std::int32_t n = r.d->count;
  if (r.psp + n > kStackSize) return Go::slow;
  const std::int32_t k = r.d->x.k;
  put_int(r.A, k);
  for (std::int32_t i = 0; i < n; ++i) put_int(r.t.pstack[r.psp++], k);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go call_entry(Regs& r) {
  const Dec& d = *r.d;
  if (!call_fits(r.csp, d.x.k) || r.psp + d.form + d.pro > kStackSize) return Go::slow;
  if (d.form == 1) copy_into(r.t.pstack[r.psp++], r.A);
  enter_call(r.t, r.psp, r.csp, d.next, d.x.k, d.y.k);
  return enter(r, r.psp - d.y.k);
}

[[gnu::always_inline]] inline Go ret_entry(Regs& r) {
  const Dec& d = *r.d;
  if (r.csp < 3) return Go::slow;
  const std::int32_t depth = r.t.cstack[std::size_t(r.csp - 1)];
  if (depth < 0 || depth > r.csp - 3) return Go::slow;
  if (d.form == 1) {
    const tvalue* c = frame_cell(r.t, r.csp, r.fb, d.x);
    if (c == nullptr) return Go::slow;
    copy_into(r.A, *c);
  }
  r.pc = leave_frame(r.t, r.psp, r.csp, r.fb);
  lastVELM.store(d.last, std::memory_order_relaxed);
  r.budget -= d.steps;
  return Go::checked;
}

[[gnu::always_inline]] inline Go empty_entry(Regs& r) {
  tvalue& A = r.A;
  if (r.d->form == 1) {
    if (r.esp < 1) return Go::slow;
    empty_list(A);
    auto* node = new tlist;
    tvalue& v = r.t.estack[--r.esp];
    put_raw(node->value, raw(v));  // moved
    put_raw(v, Raw{});
    A.listval = node;
    A.listcount = 1;
    return next(r, r.d->next, Go::held_b);
  }
  empty_list(A);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go list_entry(Regs& r) {
  tvalue& A = r.A;
  if (r.esp < 1 || A.typ != vk_list) return Go::slow;
  auto* node = new tlist;
  tvalue& v = r.t.estack[--r.esp];
  put_raw(node->value, raw(v));  // moved
  put_raw(v, Raw{});
  node->next = A.listval;
  A.listval = node;
  ++A.listcount;
  return next(r, r.d->next);
}

// As the ten instructions do: A ends up sharing the new list with dest, the
// new node's tail is y's chain (one more reference to its first node).
[[gnu::always_inline]] inline Go prepend_entry(Regs& r) {
  const Dec& d = *r.d;
  tvalue& A = r.A;
  if (r.esp + 2 > kStackSize) return Go::slow;
  tvalue* dest = frame_cell(r.t, r.csp, r.fb, d.dest);
  const tvalue* yc = frame_cell(r.t, r.csp, r.fb, d.y);
  if (dest == nullptr || yc == nullptr || yc->typ != vk_list) return Go::slow;
  Raw x{vk_int | (std::uint64_t(std::uint32_t(d.x.k)) << 32), 0};
  if (!d.x.constant) {
    const tvalue* xc = frame_cell(r.t, r.csp, r.fb, d.x);
    if (xc == nullptr || xc->typ >= vk_string) return Go::slow;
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
  return next(r, d.branch == 3 ? d.target : d.next);
}

// In place: strings are never shared, so dest is the only owner.  The
// accumulator gets its copy of the result only where it is read.
[[gnu::always_inline]] inline Go concat_entry(Regs& r) {
  const Dec& d = *r.d;
  if (r.esp + 2 > kStackSize) return Go::slow;
  tvalue* dest = frame_cell(r.t, r.csp, r.fb, d.dest);
  if (dest == nullptr || dest->typ != vk_string || dest->stringval == nullptr) return Go::slow;
  char digits[16];
  std::string_view text;
  if (d.x.constant) {
    text = int_text(digits, d.x.k);
  } else {
    const tvalue* xc = frame_cell(r.t, r.csp, r.fb, d.x);
    if (xc == nullptr) return Go::slow;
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
  if (!append_bytes(*dest->stringval, text)) return Go::slow;
  if (a_unread(d, r.budget))
    release(r.A);
  else
    copy_into(r.A, *dest);
  return next(r, d.branch == 3 ? d.target : d.next);
}

[[gnu::always_inline]] inline Go append_entry(Regs& r) {
  const Dec& d = *r.d;
  if (r.esp + 2 > kStackSize) return Go::slow;
  tvalue* dest = frame_cell(r.t, r.csp, r.fb, d.dest);
  if (dest == nullptr || dest->typ != vk_list) return Go::slow;
  tvalue x;
  if (d.x.constant) {
    put_raw(x, {vk_int | (std::uint64_t(std::uint32_t(d.x.k)) << 32), 0});
  } else {
    const tvalue* xc = frame_cell(r.t, r.csp, r.fb, d.x);
    if (xc == nullptr || xc->typ == vk_list) return Go::slow;  // a list element: the general rules share it
    copy_value_without_finalizing(x, *xc);
  }
  release(r.A);
  append_element(*dest, x);
  if (!a_unread(d, r.budget)) copy_into(r.A, *dest);
  return next(r, d.branch == 3 ? d.target : d.next);
}

[[gnu::always_inline]] inline Go add_entry(Regs& r) {
  if (r.esp < 1) return Go::slow;
  tvalue& left = r.t.estack[--r.esp];
  join_lists(r.A, left);
  release(left);
  return next(r, r.d->next);
}

[[gnu::always_inline]] inline Go pop_entry(Regs& r) {
  if (r.esp < 1) return Go::slow;
  tvalue& v = r.t.estack[--r.esp];
  release(r.A);
  put_raw(r.A, raw(v));
  put_raw(v, Raw{});
  return next(r, r.d->next);
}

// An assignment of a plain operand.
[[gnu::always_inline]] inline Go assign_entry(Regs& r) {
  const Dec& d = *r.d;
  if (r.esp + 2 > kStackSize) return Go::slow;
  tvalue* dest = frame_cell(r.t, r.csp, r.fb, d.dest);
  if (dest == nullptr) return Go::slow;
  const tvalue* rv = nullptr;
  if (d.ret && (rv = return_guard(r.t, r.csp, r.fb, d)) == nullptr) return Go::slow;
  if (d.x.constant) {
    put_int(r.A, d.x.k);
    put_int(*dest, d.x.k);
  } else {
    const tvalue* src = frame_cell(r.t, r.csp, r.fb, d.x);
    if (src == nullptr) return Go::slow;
    copy_into(r.A, *src);
    copy_into(*dest, r.A);
  }
  if (rv != nullptr) {
    copy_into(r.A, *rv);
    return fused_return(r);
  }
  return next(r, d.cont);
}

[[gnu::always_inline]] inline Go store_entry(Regs& r) {
  const Dec& d = *r.d;
  if (r.esp < 1) return Go::slow;
  tvalue& address = r.t.estack[r.esp - 1];
  tvalue* cell = target_cell(r.t, r.csp, r.fb, address);
  if (cell == nullptr) return Go::slow;
  const tvalue* rv = nullptr;
  if (d.ret && (rv = return_guard(r.t, r.csp, r.fb, d)) == nullptr) return Go::slow;
  copy_into(*cell, r.A);
  put_raw(address, Raw{});
  --r.esp;
  if (rv != nullptr) {
    copy_into(r.A, *rv);
    return fused_return(r);
  }
  return next(r, d.cont);
}

// The turns of a FOR loop whose body (the next entry) is one assignment run
// at once; true when the loop ended.
[[gnu::always_inline]] inline bool turns(Regs& r, tvalue* cell, tvalue* list, std::int32_t lim) {
  const Dec& d = *r.d;
  if (static_cast<std::uint32_t>(d.next) >= r.size || !assigns_expression(r.code[d.next].kind)) return false;
  std::int32_t turned = r.stop - r.budget;
  const bool ended = turn_loop(r.t, r.esp, r.csp, r.fb, d, r.code[d.next], std::int32_t(r.d - r.code), cell, list,
                               lim, r.stop, turned);
  r.budget = r.stop - turned;
  return ended;
}

[[gnu::always_inline]] inline Go for_entry(Regs& r) {
  const Dec& d = *r.d;
  tmythread& t = r.t;
  if (r.esp < 2) return Go::slow;
  const tvalue& limit = t.estack[r.esp - 1];
  tvalue* cell = target_cell(t, r.csp, r.fb, t.estack[r.esp - 2]);
  if (cell == nullptr) return Go::slow;
  const std::int32_t step = d.op == op_FOR_TO ? 1 : -1;
  std::int32_t v = wrap(std::int64_t(as_int(*cell)) + step);
  put_int(*cell, v);
  const std::int32_t lim = as_int(limit);
  bool more = step > 0 ? lim >= v : lim <= v;
  put_bool(r.A, more);
  if (!more) return next(r, d.target, Go::held_b);
  if (turns(r, cell, nullptr, lim)) return next(r, d.target, Go::held_c);
  return next(r, d.next);
}

[[gnu::always_inline]] inline Go for_in_entry(Regs& r) {
  const Dec& d = *r.d;
  tmythread& t = r.t;
  if (r.esp < 2) return Go::slow;
  tvalue& list = t.estack[r.esp - 1];
  if (list.typ != vk_list) return Go::slow;
  tvalue* cell = target_cell(t, r.csp, r.fb, t.estack[r.esp - 2]);
  if (cell == nullptr) return Go::slow;
  if (list.listval == nullptr) {
    put_bool(r.A, false);
    return next(r, d.target, Go::held_b);
  }
  copy_into(*cell, list.listval->value);
  drop_first(list);
  put_bool(r.A, true);
  if (turns(r, cell, &list, 0)) return next(r, d.target, Go::held_c);
  return next(r, d.next);
}

}  // namespace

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
  Regs r{t, t.A, decoded.data(), std::uint32_t(decoded.size()), stop, stop - steps_out, t.counter,
         t.esp, t.psp, t.csp, kStackSize, nullptr};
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
#define VELM_DISPATCH()                                           \
  do {                                                            \
    if (r.budget < 0) goto out;                                   \
    if (static_cast<std::uint32_t>(r.pc) >= r.size) goto slow_at; \
    r.d = &r.code[r.pc];                                          \
    goto* r.d->handler;                                           \
  } while (0)

// VELM_DISPATCH for a position the entry holds (inside the table).
#define VELM_DISPATCH_HELD()       \
  do {                             \
    if (r.budget < 0) goto out;    \
    r.d = &r.code[r.pc];           \
    goto* r.d->handler;            \
  } while (0)

// Leaves a handler as its body says.  Each handler has its own copy of the
// dispatch, so that each dispatches from its own place.
#define VELM_GO(body)                          \
  do {                                         \
    switch (body) {                            \
      case Go::slow: goto slow;                \
      case Go::held: VELM_DISPATCH_HELD();     \
      case Go::held_b: VELM_DISPATCH_HELD();   \
      case Go::held_c: VELM_DISPATCH_HELD();   \
      case Go::checked: VELM_DISPATCH();       \
    }                                          \
    __builtin_unreachable();                   \
  } while (0)

// The handlers of the entries with an operator, one set per opcode.
#define VELM_OP_HANDLERS(OP)                             \
  L_cmp_##OP: VELM_GO(cmp_form<op_##OP>(r));            \
  L_expr_##OP: VELM_GO(expr_form<op_##OP>(r));          \
  L_call_##OP: VELM_GO(call_form<op_##OP>(r));          \
  L_acc_##OP: VELM_GO(acc_form<op_##OP>(r));            \
  L_binop_##OP: VELM_GO(binop_form<op_##OP>(r));        \
  L_assign_##OP: VELM_GO(assign_form<op_##OP>(r));

  {
  reframe:  // the running frame from the call stack, then the entry at pc
    r.fb = kStackSize;
    if (r.csp == 0) {
      r.fb = 0;
    } else if (r.csp >= 2) {
      const std::int32_t base = t.cstack[std::size_t(r.csp - 2)];
      if (base >= 0 && base <= kStackSize) r.fb = base;
    }
    VELM_DISPATCH();

  L_decode:
    decode_into(*r.d, std::int32_t(r.d - r.code), std::int32_t(r.size), handlers);
    goto* r.d->handler;
  L_k_go: VELM_GO(next(r, r.d->target));
  L_k_iffalse: VELM_GO(next(r, as_int(r.A) == 0 ? r.d->target : r.d->next));
  L_k_iftrue: VELM_GO(next(r, as_int(r.A) != 0 ? r.d->target : r.d->next));
  L_k_ld_int:
    put_int(r.A, r.d->x.k);
    VELM_GO(next(r, r.d->next));
  L_k_push: VELM_GO(push_entry(r));
  L_k_load: VELM_GO(load_entry(r));
  L_k_push_load: VELM_GO(push_load_entry(r));
  L_k_push_int: VELM_GO(push_int_entry(r));
  L_k_push_addr: VELM_GO(push_addr_entry(r));
  L_k_ppush: VELM_GO(ppush_entry(r));
  L_k_ppush_int: VELM_GO(ppush_int_entry(r));
  L_k_call: VELM_GO(call_entry(r));
  L_k_ret: VELM_GO(ret_entry(r));
  L_k_end:
    t.esp = r.esp;
    t.psp = r.psp;
    t.csp = r.csp;
    t.running = false;
    t.counter = r.d->next;
    lastVELM.store(r.d->last, std::memory_order_relaxed);
    steps_out = stop - r.budget + r.d->steps;
    return;
  L_k_nop: VELM_GO(next(r, r.d->next));
  L_k_empty: VELM_GO(empty_entry(r));
  L_k_list: VELM_GO(list_entry(r));
  L_k_prepend: VELM_GO(prepend_entry(r));
  L_k_concat: VELM_GO(concat_entry(r));
  L_k_append: VELM_GO(append_entry(r));
  L_k_add: VELM_GO(add_entry(r));
  L_k_pop: VELM_GO(pop_entry(r));
  VELM_OP_FORMS(VELM_OP_HANDLERS)
  L_k_assign: VELM_GO(assign_entry(r));
  L_k_store: VELM_GO(store_entry(r));
  L_k_for: VELM_GO(for_entry(r));
  L_k_for_in: VELM_GO(for_in_entry(r));
  L_slow:
    goto slow;

  slow:  // the entry at d runs its first instruction through execute
    r.pc = std::int32_t(r.d - r.code);
  slow_at:
    t.counter = r.pc;
    t.esp = r.esp;
    t.psp = r.psp;
    t.csp = r.csp;
    steps_out = stop - r.budget + 1;
    slow_step(t);
    if (!t.running || t.waiting.typ != wait_none) return;
    r.budget = stop - steps_out;
    r.esp = t.esp;
    r.psp = t.psp;
    r.csp = t.csp;
    this_thread = &t;  // a built-in may have run another thread
    refresh_decoded();
    r.code = decoded.data();
    r.size = std::uint32_t(decoded.size());
    r.pc = t.counter;
    goto reframe;

  out:
    t.counter = r.pc;
    t.esp = r.esp;
    t.psp = r.psp;
    t.csp = r.csp;
    steps_out = stop - r.budget;
  }
#undef VELM_OP_HANDLERS
#undef VELM_GO
#undef VELM_DISPATCH
#undef VELM_DISPATCH_HELD
}

}  // namespace script::interp
