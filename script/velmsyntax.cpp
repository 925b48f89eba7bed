/*
 * Compiles one script source by recursive descent, writing opcode words while it reads, with no
 * syntax tree in between. module() takes the definitions, blocks, triggers and events in turn;
 * these parse their commands, and commands parse expressions. Each routine looks one token ahead
 * (next_key and its values) and emits at addrp. An expression leaves its result in A, and PUSH or
 * PPUSH saves it on a stack. Script names are only recorded as uses with placeholder words, and
 * jumps go through labels, so both may point forward. akt_range holds the current scope, and a
 * routine that changes it puts it back. A syntax error leaves through error(), which does not
 * return.
 */
#include "script/velmsyntax.h"

#include <array>
#include <string>

#include "script/velm_events.h"
#include "script/velmdatstr.h"
#include "script/velmemit.h"
#include "script/velmidents.h"
#include "script/velmlex.h"
#include "script/velmprocessor.h"
#include "script/velmvariables.h"

namespace script {

namespace {

// ---- Operators ------------------------------------------------------------------------

struct toperator {
  std::int32_t key;
  // Higher binds tighter. It indexes the 1000-entry arrays of tpriorities, so it must stay within
  // 1..999.
  std::int32_t priority;
  std::int32_t instruction;
};

// Comparisons (500) bind tighter than "and" (420), which binds tighter than "or" and "xor" (400),
// so "a = 1 and b = 2" needs no parentheses. The binary operators of one priority group from the
// left.
constexpr std::array<toperator, 21> binops{{
    {kw_amp, 720, op_STR},          {kw_star, 620, op_MUL},          {kw_div, 620, op_DIV},
    {kw_mod, 620, op_MOD},          {kw_slash, 620, op_DIVREAL},     {kw_plus, 600, op_PLUS},
    {kw_minus, 600, op_MINUS},      {kw_caret, 550, op_ADD},         {kw_equal, 500, op_EQUAL},
    {kw_less, 500, op_LESS},        {kw_lessequal, 500, op_LESSEQUAL}, {kw_greater, 500, op_GREATER},
    {kw_greaterequal, 500, op_GREATEREQUAL}, {kw_nonequal, 500, op_NONEQUAL}, {kw_in, 440, op_IN},
    {kw_isect, 460, op_ISECT},      {kw_union, 450, op_UNION},       {kw_diff, 450, op_DIFF},
    {kw_and, 420, op_AND},          {kw_or, 400, op_OR},             {kw_xor, 400, op_XOR},
}};
// Minus stands in both tables with different priorities, so a lookup needs the priority as well as
// the key. Negation (800) is tighter than any binary operator: "-a * b" is (-a) * b. "not" shares
// 440 with "in": "not a in b" negates the whole test, while "not a and b" is (not a) and b.
constexpr std::array<toperator, 2> unops{{{kw_not, 440, op_NOT}, {kw_minus, 800, op_NEG}}};

// The priority classes: the distinct priorities of both tables in
// ascending order, class 1 the loosest.
struct tpriorities {
  // The tables give 11 classes: 400, 420, 440, 450, 460, 500, 550, 600, 620, 720 and 800. Class 1
  // is 400 and class 11 is 800; slot 0 stays unused.
  std::array<std::int32_t, 1000> value{};  // [1..count]
  std::int32_t count = 0;
  tpriorities() {
    std::array<bool, 1000> seen{};
    for (const toperator& o : binops) seen[std::size_t(o.priority)] = true;
    for (const toperator& o : unops) seen[std::size_t(o.priority)] = true;
    for (std::int32_t p = 1; p < 1000; ++p)
      if (seen[std::size_t(p)]) value[std::size_t(++count)] = p;
  }
};
const tpriorities priorities;

// ---- Parser state ---------------------------------------------------------------------

trange* akt_range = nullptr;    // the scope new names go to
tmodule* akt_module = nullptr;  // the module record of the source
// Meaningful only straight after expression() has returned true. Operands overwrite it as they are
// parsed, so after a compound expression it may still point at some variable inside.
tuse* plain_use = nullptr;      // the use of the last plain-variable operand

// The labels a command passes down to the commands inside it.
struct tcontext {
  tlab* continue_label = nullptr;  // none outside loops
  tlab* break_label = nullptr;
  tlab* exit_label = nullptr;
  // Two per enclosing for loop of the same body. "exit" must pop them itself, because its jump
  // passes over the loops' own POPs.
  std::int32_t for_values = 0;  // values enclosing for loops keep on the stack
};

// Nesting of parentheses, lists, calls and commands; deeper sources are
// refused before the parser's recursion could exhaust the stack.
constexpr std::int32_t kMaxNesting = 200;
std::int32_t nesting = 0;

// Held for as long as a nested construct is being parsed; the 201st open level is refused. The
// count is cleared before error(), and the destructor tests for zero so that outer guards still
// being destroyed cannot take it below.
struct tnest {
  tnest() {
    if (++nesting > kMaxNesting) {
      nesting = 0;
      error("Source nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
    }
  }
  ~tnest() {
    if (nesting > 0) --nesting;
  }
  // A copied guard would lower the count twice for one level.
  tnest(const tnest&) = delete;
  tnest& operator=(const tnest&) = delete;
};

std::string quoted(std::int32_t key) { return std::string("'") + keystrings[key] + "'"; }

// Consumes the token only on a match, so callers can try alternatives one after another.
bool next_is(std::int32_t key) {
  if (next_key != key) return false;
  read_key();
  return true;
}

[[noreturn]] void fail_expected(const std::string& wanted) { error(wanted + " expected but '" + next_word + "' found"); }

void expected(std::int32_t a) {
  if (!next_is(a)) fail_expected(quoted(a));
}

void expected2(std::int32_t a, std::int32_t b) {
  if (next_key == a || next_key == b) read_key();
  else fail_expected(quoted(a) + " or " + quoted(b));
}

void expected3(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (next_key == a || next_key == b || next_key == c) read_key();
  else fail_expected(quoted(a) + ", " + quoted(b) + " or " + quoted(c));
}

void expected_string(std::int32_t a, const char* text) {
  if (!next_is(a)) fail_expected(quoted(a) + " or " + text);
}

// The name of an identifier token, consumed.
std::string identifier_name() {
  expected(key_identifier);
  return current_word;
}

// Takes a literal only: a sign or a constant expression is refused with the caller's message.
std::int32_t integer_constant(const char* message) {
  if (next_key != key_integer_constant) error(message);
  const std::int32_t v = next_int;
  read_key();
  return v;
}

// A placeholder for the use: four words the linker overwrites.
void placeholder(tuse* use) {
  // The address has to be noted before nop() moves addrp on, or the linker would patch the wrong
  // words.
  use->addr1 = addrp;
  nop(op_NOP4);
}

// LD_INT 0 and one PPUSH per variable: the body's variables start as 0.
void reserve_variables(std::int32_t n) {
  if (n <= 0) return;
  out1(op_LD_INT, 0);
  for (std::int32_t k = 0; k < n; ++k) out0(op_PPUSH);
}

bool expression(std::int32_t k);
void command(const tcontext& ctx);
void definition_block();

// ---- Expressions ----------------------------------------------------------------------

// "(" arguments ")": each [E] PPUSH, its plain-variable flag kept in the
// call's use; a plain variable's own use learns which call it is passed to.
void list_of_parameters(tuse* call) {
  expected(kw_lparen);
  if (next_is(kw_rparen)) return;
  for (std::int32_t position = 1;; ++position) {
    // Cleared for each argument so that a use left by an earlier one cannot be tied to this call.
    // In "f(x, y + 1)" x is flagged plain at position 1, while position 2 is not plain.
    plain_use = nullptr;
    const bool plain = expression(1);
    if (plain && plain_use != nullptr) {
      plain_use->function_use = call;
      plain_use->param_number = position;
    }
    set_use_argument(call, position, plain);
    out0(op_PPUSH);
    if (next_is(kw_rparen)) return;
    if (!next_is(kw_comma)) fail_expected(quoted(kw_rparen) + " or " + quoted(kw_comma));
    // A comma before the closing parenthesis is accepted: "f(a,)" passes one argument.
    if (next_is(kw_rparen)) return;
  }
}

bool basic_element() {
  const tnest nest;
  switch (next_key) {
    case key_string_constant: {
      // next_string, next_int and next_real belong to the token ahead, so they are copied before
      // read_key() replaces them.
      const std::string s = next_string;
      read_key();
      out1s(op_LD_STRING, s);
      return false;
    }
    case kw_true:
    case kw_false:
      out1(op_LD_INT, read_key() == kw_true ? 1 : 0);
      return false;
    case key_integer_constant: {
      const std::int32_t v = next_int;
      read_key();
      out1(op_LD_INT, v);
      return false;
    }
    case key_real_constant: {
      const double v = next_real;
      read_key();
      out1r(op_LD_REAL, v);
      return false;
    }
    case kw_lparen:
      read_key();
      // Parentheses clear the plain flag: "f((x))" passes a value and not the variable x.
      expression(1);
      expected(kw_rparen);
      return false;
    case kw_lbracket: {
      read_key();
      std::int32_t n = 0;
      if (!next_is(kw_rbracket)) {
        for (;;) {
          expression(1);
          out0(op_PUSH);
          ++n;
          if (next_is(kw_rbracket)) break;
          if (!next_is(kw_comma)) fail_expected(quoted(kw_comma) + " or " + quoted(kw_rbracket));
          if (next_is(kw_rbracket)) break;
        }
      }
      // The elements lie on the stack in source order, and each LIST takes one, so the list is
      // built from its end. "[1, 2, 3]" gives three pushes, EMPTY and three LISTs; "[]" gives
      // EMPTY alone.
      out0(op_EMPTY);
      for (std::int32_t i = 0; i < n; ++i) out0(op_LIST);
      return false;
    }
    case key_kq_variable: {
      const std::int32_t n = next_int;
      read_key();
      tuse* u = new_builtin_using(akt_range, n, use_value, line);
      placeholder(u);
      plain_use = u;
      // A read-only built-in does not count as a plain variable. The number is checked first
      // because it indexes the table, which starts at 0 while the numbers start at 1.
      return !(n >= 1 && n <= kVelmVariableCount && velm_var_table[std::size_t(n - 1)].readonly);
    }
    case key_kq_function: {
      const std::int32_t n = next_int;
      read_key();
      tuse* u = new_builtin_using(akt_range, n, use_kq_call, line);
      if (next_key == kw_lparen) list_of_parameters(u);
      placeholder(u);
      return false;
    }
    case key_identifier: {
      read_key();
      const std::string name = current_word;
      // Only a parenthesis marks a call here. A bare name is recorded as a value, whatever it is
      // later found to be, since the parser does not look it up.
      if (next_key == kw_lparen) {
        tuse* u = new_using(akt_range, name, use_call, line);
        list_of_parameters(u);
        placeholder(u);
        return false;
      }
      tuse* u = new_using(akt_range, name, use_value, line);
      placeholder(u);
      plain_use = u;
      return true;
    }
    default: error("Expression expected");
  }
}

const toperator* find_operator(const auto& table, std::int32_t key, std::int32_t priority) {
  for (const toperator& o : table)
    if (o.key == key && o.priority == priority) return &o;
  return nullptr;
}

// An expression of priority class k and tighter; true when it is a plain
// variable (the argument flag).
bool expression(std::int32_t k) {
  // Past the tightest class only an operand is left. Indexes follow any operand and chain, as in
  // "a[1][2]"; an indexed element is no longer a plain variable.
  if (k > priorities.count) {
    bool plain = basic_element();
    while (next_is(kw_lbracket)) {
      out0(op_PUSH);
      expression(1);
      expected(kw_rbracket);
      out0(op_ARRAY);
      plain = false;
    }
    return plain;
  }
  const std::int32_t priority = priorities.value[std::size_t(k)];
  // The operand is parsed at the same class, so "not not a" works and a following "in" is already
  // taken into the operand. An operator is looked for at its own class alone: "a = not b" fails
  // with "Expression expected", because the right side of "=" starts above the class of "not", and
  // needs parentheses.
  if (const toperator* u = find_operator(unops, next_key, priority)) {
    const tnest nest;
    read_key();
    expression(k);
    out0(u->instruction);
    return false;
  }
  // The right operand starts one class tighter and the loop takes the next operator, which groups
  // from the left. "10 - 3 - 2" emits 10, PUSH, 3, MINUS, PUSH, 2, MINUS and yields 5.
  bool plain = expression(k + 1);
  while (const toperator* b = find_operator(binops, next_key, priority)) {
    out0(op_PUSH);
    read_key();
    expression(k + 1);
    out0(b->instruction);
    plain = false;
  }
  return plain;
}

// ---- Commands -------------------------------------------------------------------------

void block_of_commands(const tcontext& ctx) {
  for (;;) {
    command(ctx);
    // A semicolon may also stand before "end": the command after it is then the empty one, which
    // consumes nothing.
    if (next_is(kw_semicolon)) continue;
    expected_string(kw_end, "command");
    return;
  }
}

void if_command(const tcontext& ctx) {
  expression(1);
  tlab* else_label = new_label();
  out_jump(op_IFFALSE, else_label);
  expected(kw_then);
  command(ctx);
  // An "else" goes to the nearest "if", because the inner command() sees it first.
  if (next_is(kw_else)) {
    tlab* end_label = new_label();
    out_jump(op_GO, end_label);
    set_label(else_label, addrp);
    command(ctx);
    set_label(end_label, addrp);
  } else {
    set_label(else_label, addrp);
  }
}

void while_command(const tcontext& ctx) {
  tlab* begin = new_label();
  tlab* end = new_label();
  set_label(begin, addrp);
  expression(1);
  out_jump(op_IFFALSE, end);
  expected(kw_do);
  // A while loop keeps nothing on the stack, so for_values passes through unchanged.
  command({begin, end, ctx.exit_label, ctx.for_values});
  out_jump(op_GO, begin);
  set_label(end, addrp);
}

void repeat_command(const tcontext& ctx) {
  tlab* begin = new_label();
  tlab* end = new_label();
  set_label(begin, addrp);
  // "continue" goes to the first command of the body, without evaluating the "until" condition.
  const tcontext inner{begin, end, ctx.exit_label, ctx.for_values};
  for (;;) {
    command(inner);
    if (next_is(kw_semicolon)) continue;
    expected_string(kw_until, "command");
    break;
  }
  expression(1);
  out_jump(op_IFFALSE, begin);
  set_label(end, addrp);
}

void for_command(const tcontext& ctx) {
  const std::string name = identifier_name();
  // The variable's address is pushed first and stays on the stack for the whole loop. The list or
  // the final value goes on top of it, and the loop head works on these two.
  placeholder(new_using(akt_range, name, use_target, line));
  out0(op_PUSH);
  tlab* begin = new_label();
  tlab* end = new_label();
  if (next_is(kw_in)) {
    expression(1);
    out0(op_PUSH);
    set_label(begin, addrp);
    out0(op_FOR_IN);
  } else {
    // "in" has been ruled out above; it is passed only so that the message names it among the
    // choices.
    expected3(kw_in, kw_equal, kw_assign);
    out0(op_DOUBLE);
    expression(1);
    const bool up = next_key == kw_to;
    expected2(kw_to, kw_downto);
    // The loop head steps the variable before it tests it, so the start value is stored one step
    // back. "for i = 1 to 3" stores 0 and the first pass sees 1; "downto" stores one more than the
    // start.
    out0(up ? op_DEC : op_INC);
    out0(op_ST_TO_ADDR);
    expression(1);
    out0(op_PUSH);
    set_label(begin, addrp);
    out0(up ? op_FOR_TO : op_FOR_DOWNTO);
  }
  out_jump(op_IFFALSE, end);
  expected(kw_do);
  // "continue" jumps to the loop head, and "break" to the end label ahead of the two POPs, so both
  // leave the stack balanced.
  command({begin, end, ctx.exit_label, ctx.for_values + 2});
  out_jump(op_GO, begin);
  set_label(end, addrp);
  out0(op_POP);
  out0(op_POP);
}

// Branches "values : command ;" and "else command ;" up to "end"; the
// selector stays on the stack while the branches test it.
void case_command(const tcontext& ctx) {
  expression(1);
  out0(op_PUSH);
  expected(kw_of);
  tlab* case_end = new_label();
  tlab* next = nullptr;  // where the branch after an interval branch begins
  bool had_else = false;
  for (;;) {
    if (next_is(kw_end)) {
      // Reached with the selector still on the stack when no branch matched. With an "else" branch
      // it has already been popped there.
      if (!had_else) {
        if (next != nullptr) set_label(next, addrp);
        out0(op_POP);
      }
      break;
    }
    // "else" has to be the last branch: after it anything but "end" stops here.
    if (had_else) error("'else' used twice in case command");
    if (next != nullptr) set_label(next, addrp);
    next = nullptr;
    if (next_is(kw_else)) {
      out0(op_POP);
      command(ctx);
      had_else = true;
    } else {
      tlab* ok = new_label();
      for (;;) {
        expression(1);
        // DOUBLE copies the selector so that the comparison uses up the copy. For "3..5" a
        // selector of 2 fails the first test and jumps to skip, going on with the next value of
        // the list; 4 passes both and jumps to ok; 6 fails the second and falls through to skip.
        if (next_is(kw_range)) {
          tlab* skip = new_label();
          out0(op_DOUBLE);
          out0(op_GREATEREQUAL);
          out_jump(op_IFFALSE, skip);
          expression(1);
          out0(op_DOUBLE);
          out0(op_LESSEQUAL);
          out_jump(op_IFTRUE, ok);
          set_label(skip, addrp);
        } else {
          out0(op_DOUBLE);
          out0(op_EQUAL);
          out_jump(op_IFTRUE, ok);
        }
        if (!next_is(kw_comma)) break;
      }
      expected(kw_colon);
      next = new_label();
      out_jump(op_GO, next);
      set_label(ok, addrp);
      // The selector goes before the command runs, so "break", "continue" and "exit" inside a
      // branch need not account for it.
      out0(op_POP);
      command(ctx);
      out_jump(op_GO, case_end);
    }
    // Required after every branch, the last one before "end" included.
    expected(kw_semicolon);
  }
  set_label(case_end, addrp);
}

// enable / disable, alone or with "(" mark ")".
void switch_command(std::int32_t alone, std::int32_t marked) {
  if (next_is(kw_lparen)) {
    expression(1);
    expected(kw_rparen);
    out0(marked);
  } else {
    out0(alone);
  }
}

void command(const tcontext& ctx) {
  const tnest nest;
  new_remark();
  switch (next_key) {
    case kw_begin:
      read_key();
      block_of_commands(ctx);
      return;
    case kw_if: read_key(); if_command(ctx); return;
    case kw_while: read_key(); while_command(ctx); return;
    case kw_repeat: read_key(); repeat_command(ctx); return;
    case kw_for: read_key(); for_command(ctx); return;
    case kw_case: read_key(); case_command(ctx); return;
    case kw_continue:
      read_key();
      if (ctx.continue_label == nullptr) error("command 'continue' outside of loop");
      out_jump(op_GO, ctx.continue_label);
      return;
    case kw_break:
      read_key();
      if (ctx.break_label == nullptr) error("command 'break' outside of loop");
      out_jump(op_GO, ctx.break_label);
      return;
    case kw_exit:
      read_key();
      // In two nested for loops this emits four POPs. Loops left by "break" pop their own values
      // at their end label.
      for (std::int32_t i = 0; i < ctx.for_values; ++i) out0(op_POP);
      out_jump(op_GO, ctx.exit_label);
      return;
    case kw_sync: read_key(); out0(op_SYNC); return;
    case kw_async: read_key(); out0(op_ASYNC); return;
    case kw_enable: read_key(); switch_command(op_ENABLE, op_ENABLE_MARKED); return;
    case kw_disable: read_key(); switch_command(op_DISABLE, op_DISABLE_MARKED); return;
    case kw_mark:
      read_key();
      expression(1);
      out0(op_MARK);
      return;
    case key_kq_variable: {
      const std::int32_t n = next_int;
      read_key();
      expected2(kw_assign, kw_equal);
      out4(op_LD_ADDR_KQVAR, n);
      out0(op_PUSH);
      expression(1);
      out0(op_ST_TO_ADDR);
      return;
    }
    case key_kq_function: {
      const std::int32_t n = next_int;
      read_key();
      tuse* u = new_builtin_using(akt_range, n, use_kq_call, line);
      if (next_key == kw_lparen) list_of_parameters(u);
      placeholder(u);
      return;
    }
    case key_identifier: {
      read_key();
      const std::string name = current_word;
      // "=" and ":=" both assign. The address is pushed before the value is computed, since
      // ST_TO_ADDR needs both. Without either sign the name is a call, with or without
      // parentheses.
      if (next_key == kw_assign || next_key == kw_equal) {
        read_key();
        placeholder(new_using(akt_range, name, use_target, line));
        out0(op_PUSH);
        expression(1);
        out0(op_ST_TO_ADDR);
        return;
      }
      tuse* u = new_using(akt_range, name, use_call, line);
      if (next_key == kw_lparen) list_of_parameters(u);
      placeholder(u);
      return;
    }
    // Nothing is consumed, so an unexpected token is reported by the caller, which finds it where
    // it wants ";", "end" or "until".
    default: return;  // the empty command
  }
}

// ---- Definitions ----------------------------------------------------------------------

// Names "a, b, c;" defined as variables of the scope.
void variable_names(trange* range) {
  for (;;) {
    define_ident(identifier_name(), ident_variable, range);
    if (next_is(kw_comma)) continue;
    expected(kw_semicolon);
    return;
  }
}

void def_function(bool exported) {
  const tnest nest;
  const std::string name = identifier_name();
  tident* f = define_ident(name, ident_function, exported ? export_range : akt_range);
  trange* outer = akt_range;
  trange* body = new_range(range_block, outer);
  akt_range = body;
  if (!next_is(kw_semicolon)) {
    expected(kw_lparen);
    while (!next_is(kw_rparen)) {
      const bool by_reference = next_is(kw_var);
      define_ident(identifier_name(), by_reference ? ident_reference : ident_variable, body);
      add_parameter(f, by_reference);
      if (next_is(kw_rparen)) break;
      if (!next_is(kw_comma)) fail_expected(quoted(kw_comma) + " or " + quoted(kw_rparen));
    }
    expected(kw_semicolon);
  }
  // Defined after the parameters, so it is the first variable the function itself reserves.
  // Starting as 0, it makes a function that never assigns it return 0.
  const tident* result = define_ident("result", ident_variable, body);
  definition_block();
  if (next_key != kw_begin) fail_expected(quoted(kw_begin) + " or definition");
  new_remark();
  // Taken after the local definitions, whose code lies in front of this entry point; unlike in
  // body(), no jump over them is needed.
  f->addr = addrp;
  // nvars counts the parameters too, and those the caller has already pushed. With parameters a
  // and b and one local variable, nvars is 4 (result included) and arity 2, so two zeros are
  // pushed.
  reserve_variables(body->nvars - f->arity);
  tlab* end = new_label();
  command({nullptr, nullptr, end, 0});
  expected(kw_semicolon);
  set_label(end, addrp);
  out3(op_LD_VAR, 0, result->addr);
  out0(op_RET);
  akt_range = outer;
}

// One definition; at the module level "export" is allowed.
void definition(bool module_level) {
  switch (next_key) {
    case kw_var:
      read_key();
      variable_names(akt_range);
      return;
    case kw_export:
      // Tested before anything is consumed; the module level is the only place that may add names
      // to export_range.
      if (!module_level) error("'export' definition inside program block");
      read_key();
      if (next_is(kw_function)) def_function(true);
      else variable_names(export_range);
      return;
    case kw_function:
      read_key();
      def_function(false);
      return;
    case kw_global:
      error(module_level ? "'global' definition in mission module" : "'global' definition inside program block");
    default: return;
  }
}

void definition_block() {
  // "export" and "global" are let in here although a block may not hold them, so that definition()
  // refuses them with its own message.
  while (next_key == kw_function || next_key == kw_var || next_key == kw_export || next_key == kw_global)
    definition(false);
}

// The body of a block, task or event in its own scope: the code of its
// local functions jumped over, the variables after the first `preset`
// (parameters already on the stack) pushed as 0, one command, ";", and at
// the end label the variables dropped.  The thread ends there.
void body(trange* range, std::int32_t preset, bool disable_first) {
  trange* outer = akt_range;
  akt_range = range;
  tlab* start = new_label();
  // The thread starts at this jump, because the callers record addrp before they call body().
  // Without it the thread would run into the code of the local functions.
  out_jump(op_GO, start);
  definition_block();
  set_label(start, addrp);
  if (disable_first) out0(op_DISABLE);
  // nvars is final only once definition_block() has run. An event with two parameters and one
  // local variable has nvars 3 and preset 2: one zero is pushed here, and the PPOPN at the end
  // drops all three.
  reserve_variables(range->nvars - preset);
  tlab* end = new_label();
  command({nullptr, nullptr, end, 0});
  expected(kw_semicolon);
  set_label(end, addrp);
  if (range->nvars > 0) out1(op_PPOPN, range->nvars);
  out0(op_END);
  akt_range = outer;
}

ttrigger* new_block_record(std::int32_t at_line) {
  auto* t = new ttrigger;
  t->module = akt_module;
  // The entry point is the current address, so the record must be made before any code of the
  // block is emitted.
  t->start = addrp;
  t->modnum = module_number;
  t->linenum = at_line;
  return t;
}

void block() {
  // Saved before read_key(), which may move on to a later line.
  const std::int32_t at_line = line;
  const std::int32_t kind = read_key();
  ttrigger** slot = kind == kw_starting ? &startingblock : kind == kw_final ? &finalblock : &campaignblock;
  // Each of the three kinds has one slot; a second block of a kind is refused before a record is
  // made for it.
  if (*slot != nullptr) error(std::string("'") + keystrings[kind] + "' block redefined");
  *slot = new_block_record(at_line);
  body(new_range(range_block, akt_range), 0, false);
}

void task() {
  // Created before the condition is compiled, so the trigger's code begins with the condition.
  ttrigger* t = new_trigger(akt_module, addrp);
  t->periode = 1;
  t->modnum = module_number;
  t->linenum = line;
  // "every 70 + 10" sets periode 70 and offset 10; without "every" the period is 1. The clauses
  // are accepted only in the order every, trigger, marked, do.
  if (next_is(kw_every)) {
    t->periode = integer_constant("integer constant expected after EVERY");
    if (next_is(kw_plus)) t->offset = integer_constant("integer constant expected in offset after EVERY");
  }
  tlab* end = new_label();
  if (next_is(kw_trigger)) {
    expression(1);
    out_jump(op_IFFALSE, end);
  }
  if (next_is(kw_marked)) t->mark = integer_constant("integer constant expected after MARKED");
  if (next_key != kw_do) fail_expected(quoted(kw_do) + " or command");
  read_key();
  // The condition's jump lands on the body's end, where nothing was pushed.
  trange* range = new_range(range_block, akt_range);
  trange* outer = akt_range;
  akt_range = range;
  tlab* start = new_label();
  out_jump(op_GO, start);
  definition_block();
  set_label(start, addrp);
  // The same opcode as a bare "disable" command, placed so that it runs once the condition has
  // held and before the first command of the body.
  out0(op_DISABLE);
  reserve_variables(range->nvars);
  command({nullptr, nullptr, end, 0});
  expected(kw_semicolon);
  set_label(end, addrp);
  if (range->nvars > 0) out1(op_PPOPN, range->nvars);
  out0(op_END);
  akt_range = outer;
}

void event() {
  const std::int32_t at_line = line;
  read_key();  // "on"
  // Only checks, and uses expected() for its message: the event's number and name must be read
  // from the token before it is consumed.
  if (next_key != key_kq_event) expected(key_kq_event);
  const std::int32_t e = next_int;
  const std::string name = next_word;
  read_key();
  if (event_triggers[e] != nullptr) error("Event '" + name + "' redeclared");
  ttrigger* t = new_block_record(at_line);
  event_triggers[e] = t;
  trange* range = new_range(range_block, akt_range);
  const std::int32_t p = sevent_params[e];
  // An event takes exactly its table's number of names. One without parameters is written without
  // parentheses.
  if (p > 0) {
    expected(kw_lparen);
    for (std::int32_t i = 1; i <= p; ++i) {
      define_ident(identifier_name(), ident_variable, range);
      expected(i < p ? kw_comma : kw_rparen);
    }
  }
  if (next_is(kw_marked)) t->mark = integer_constant("integer constant expected after MARKED");
  expected(kw_do);
  // The parameters are the scope's first p variables and are already on the stack, so body() must
  // not push zeros for them.
  body(range, p, false);
}

}  // namespace

// The lexer must already hold the first token, as the loop starts by looking at next_key. nesting
// and akt_range are set anew here because a source that ended in an error may have left them
// changed. The result is true at the end of the source; failures leave through error().
bool module(bool campaign, std::string_view module_name) {
  (void)campaign;  // every compiled source is a mission module
  set_module_prefix(module_name);
  nesting = 0;
  akt_module = new_module(local_range);
  akt_range = local_range;
  for (;;) {
    switch (next_key) {
      case kw_starting:
      case kw_final:
      case kw_campaign: new_remark(); block(); break;
      case kw_trigger:
      case kw_every:
      case kw_do: new_remark(); task(); break;
      case kw_on: new_remark(); event(); break;
      case kw_function:
      case kw_var:
      case kw_export: new_remark(); definition(true); break;
      case kw_global: error("'global' definition in mission module");
      case key_end_of_file: return true;
      default: error("definition or trigger expected but '" + next_word + "' found");
    }
  }
}

}  // namespace script
