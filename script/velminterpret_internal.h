// The parts of the script machine's interpreter that its three files share:
// the one-step interpreter (velminterpret.cpp), the decoder of the fast
// forms (velmdecode.cpp) and the fast runner (velmfastrun.cpp).  Internal
// to those files.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "script/velmdatstr.h"
#include "script/velmvariables.h"
#include "script/velmvm.h"

namespace script::interp {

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
[[gnu::noinline, gnu::cold]] void put_raw_released(tvalue& v, Raw r);
[[gnu::noinline, gnu::cold]] void put_raw_released2(tvalue& a, tvalue& b, Raw r);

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

inline tvalue* area_cell(tvalue* area, std::int32_t n, std::int32_t k) {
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

inline std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// An argument that is the address of a caller's variable is fixed to its
// cell when the call is made: inside the callee the same distance names
// another frame.
// `psp` and `csp` are the heights of the parameter and call stacks.
inline void fix_call_arguments_in(tmythread& t, std::int32_t psp, std::int32_t csp, std::int32_t count) {
  for (std::int32_t i = std::max(psp - count, 0); i < psp; ++i) {
    tvalue& a = t.pstack[std::size_t(i)];
    if (a.typ == vk_addr && a.addrtype >= 0)
      if (const tvalue* cell = local_cell_in(t, csp, a.addrtype, a.addrval))
        put_address(a, as_stack, std::int32_t(cell - t.pstack.data()) + 1);
  }
}

// The callee's display: the frames of the scopes around its declaration.
// The caller's own base and its display are the frames around the caller
// (depth word + 1 of them); a callee declared `depth` levels deep takes the
// outermost `depth` of them: all when it is declared directly inside the
// caller, all but the caller's own frame for itself or a sibling.  The
// result is how many of the caller's innermost frames the callee skips.
inline std::int32_t call_display_skip(const tmythread& t, std::int32_t csp, std::int32_t depth) {
  return csp > 0 ? std::max(t.cstack[std::size_t(csp - 1)] + 1 - depth, 0) : 0;
}

// One instruction through the one-step rules, for an entry of the fast
// forms whose guards failed.
void slow_step(tmythread& t);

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

// The decoded table, one entry per code position; the handler of entries
// not decoded yet (set by run_fast); the code area's generation it fits.
extern std::vector<Dec> decoded;
extern const void* decode_handler;
extern std::uint64_t decoded_generation;

// Whether an entry of that kind is an assignment of x op y.
inline bool assigns_expression(std::uint8_t kind) { return kind >= k_f_assign && kind < k_kind_count; }

// decode_entry into `out`, with the handler of its kind from `handlers`
// (kept out of run_fast, whose frame holds no entry).
// An entry that could continue outside the decoded table runs as single
// steps, so that the fast forms never check where they continue.
void decode_into(Dec& out, std::int32_t p, std::int32_t end, void* const* handlers);

// Makes the decoded table fit the code area as it is now.
void rebuild_decoded();

inline void refresh_decoded() {
  if (prg.generation() != decoded_generation || decoded.size() != std::size_t(std::clamp(addrp, 0, kCodeSize)))
    rebuild_decoded();
}

// Runs decoded entries of the thread while it runs, does not wait and has at
// least kMaxFusedSteps of its budget left; `steps` counts the instructions.
void run_fast(tmythread& t, std::int32_t& steps_out, std::int32_t max_steps);

}  // namespace script::interp
