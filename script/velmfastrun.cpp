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

}  // namespace script::interp
