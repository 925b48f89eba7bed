// The decoder of the fast forms (see velminterpret_internal.h).

#include <algorithm>
#include <utility>
#include <vector>

#include "script/velminterpret_internal.h"

namespace script::interp {

std::vector<Dec> decoded;
const void* decode_handler = nullptr;  // run_fast's handler of entries not decoded yet
std::uint64_t decoded_generation = ~std::uint64_t(0);

namespace {

inline Opnd variable(std::int8_t scope, std::int32_t k) {
  return Opnd{scope, false, k, scope == 0 && k >= 1 && k <= kStackSize};
}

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

// Ends a fused form whose last word is before `next`: a GO there becomes the
// form's branch.
void take_following_go(std::int32_t next, std::int32_t end, Dec& d) {
  if (next + 2 <= end && word(next) == op_GO) {
    d.branch = 3;
    d.target = word(next + 1);
    d.last = next + 1;
    d.steps++;
    next += 2;
  }
  d.next = next;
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
        take_following_go(d.next, end, d);
        d.a_dead = overwrites_accumulator(d.branch == 3 ? d.target : d.next, end);
        return d;
      }
      if (prepend_at(q, end, d)) {
        d.dest = a;
        d.steps += 2;  // the address and its PUSH
        take_following_go(d.next, end, d);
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
        take_following_go(q + el + 1, end, d);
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

}  // namespace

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

void rebuild_decoded() {
  Dec fresh;
  fresh.handler = decode_handler;
  decoded.assign(std::size_t(std::clamp(addrp, 0, kCodeSize)), fresh);
  decoded_generation = prg.generation();
}

}  // namespace script::interp
