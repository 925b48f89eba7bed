/*
 * Checks how identifiers are declared in scopes, how their uses are resolved by name, and which
 * instruction the linker writes for a use. A test declares identifiers, emits placeholder words
 * tied to use records, and then calls link_usings, which overwrites the placeholders with loads,
 * address loads or calls. The four resulting words, or the exact text of the raised error, are
 * compared with the expectation. Scopes, uses, output and the current module are global state, so
 * the fixture rebuilds them for each test, and a test must select the module before it declares or
 * uses a name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/tests/velm_asm.h"
#include "script/velmemit.h"
#include "script/velmfunctions.h"
#include "script/velmidents.h"
#include "script/velmlex.h"
#include "script/velmvariables.h"

namespace {

using namespace velm_test;

class Linker : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_machine();
    destroy_usings();
    make_top_ranges();
    prepare_output();
    // The position in these lists gives the module number: A is 0, B is 1 and Lib is 2, which the
    // tests pass to in_module.
    set_source_names({"+A", "+B"}, {"Lib"});
    in_module(0, "A");
    open_text("");
  }
  void TearDown() override {
    destroy_usings();
    destroy_ranges();
    close_file();
    reset_machine();
  }
  // The number and the prefix must change together: a module-level name is stored with the prefix,
  // such as "$B:x", so a stale prefix would file it under another module.
  static void in_module(std::int32_t n, const char* name) {
    module_number = n;
    set_module_prefix(name);
  }
  // A placeholder with its use, as the parser emits them.
  static tuse* use(trange* r, const char* name, std::int32_t typ, std::int32_t at_line = 5) {
    // The use must be created before the placeholder is written, because it takes the current
    // output position as its addr1.
    tuse* u = new_using(r, name, typ, at_line);
    nop(op_NOP4);
    return u;
  }
  // The call use of `name` with the arguments' uses; each argument is a
  // plain variable use of the given name, or (nullptr) an expression.
  static std::vector<tuse*> call(trange* r, const char* name, std::vector<const char*> args) {
    std::vector<tuse*> out;
    // Created before its arguments so that they can point back to it through function_use.
    tuse* c = new_using(r, name, use_call, 5);
    out.push_back(c);
    std::int32_t k = 0;
    for (const char* a : args) {
      ++k;
      if (a != nullptr) {
        tuse* v = use(r, a, use_value);
        // With the function and the parameter number, counted from 1, the linker can find out
        // later whether this argument has to be passed by reference.
        v->function_use = c;
        v->param_number = k;
        out.push_back(v);
      } else {
        out1(op_LD_INT, 1);
        // Keeps the indexes in step: out[0] is the call and out[k] is argument k, even when an
        // earlier argument is an expression.
        out.push_back(nullptr);
      }
      set_use_argument(c, k, a != nullptr);
      out0(op_PPUSH);
    }
    c->addr1 = addrp;  // the call's placeholder follows its arguments
    nop(op_NOP4);
    return out;
  }
  // Copies the opcode and its three following words; an instruction with fewer operands is
  // expected to have zeros in the rest.
  static std::vector<std::int32_t> at(const tuse* u) {
    return {prg.begin() + u->addr1, prg.begin() + u->addr1 + 4};
  }
  // Returns a text even when linking succeeds, so that a missing error shows up as a failed
  // comparison.
  static std::string link_error() {
    try {
      link_usings();
    } catch (const VelmCompileError& e) {
      return e.what();
    }
    return "no error";
  }
};

using W = std::vector<std::int32_t>;

TEST_F(Linker, ModulesKeepTheirOwnLocals) {
  define_ident("x", ident_variable, local_range);
  in_module(1, "B");
  tident* bx = define_ident("x", ident_variable, local_range);
  EXPECT_EQ(bx->name, "$B:x");
  // Module variables are numbered through across modules: A's x took 1, so B's x gets 2.
  EXPECT_EQ(bx->addr, 2);
  trange* task = new_range(range_block, local_range);
  tuse* u = use(task, "X", use_value);
  // Switching back to A before linking shows that a use is resolved in the module where it was
  // made: u still finds B's x.
  in_module(0, "A");
  tuse* a = use(new_range(range_block, local_range), "x", use_target);
  link_usings();
  EXPECT_EQ(at(u), (W{op_LD_LOC, 2, 0, 0}));
  EXPECT_EQ(at(a), (W{op_LD_ADDR_LOC, 1, 0, 0}));
}

TEST_F(Linker, AnotherModulesLocalIsUndefinedAndAnExportIsSeen) {
  define_ident("x", ident_variable, local_range);
  in_module(1, "B");
  use(new_range(range_block, local_range), "x", use_value, 12);
  EXPECT_EQ(link_error(), "Linking error at B line 12: undefined identifier 'x'!");
  // Drops the use that failed, which would otherwise stop the second link as well.
  destroy_usings();
  in_module(0, "A");
  define_ident("y", ident_variable, export_range);
  in_module(2, "Lib");
  tuse* u = use(new_range(range_block, local_range), "y", use_value);
  link_usings();
  // Exports are numbered apart from module variables, so y gets 1 although x was declared first.
  EXPECT_EQ(at(u), (W{op_LD_EXP, 1, 0, 0}));
}

TEST_F(Linker, RedefinitionNamesTheStoredName) {
  open_text("\n\n\nx");
  define_ident("x", ident_variable, local_range);
  try {
    define_ident("X", ident_variable, local_range);
    FAIL();
  } catch (const VelmCompileError& e) {
    EXPECT_STREQ(e.what(), "Compiling error at A line 4: identifier redefined '$A:X'!");
  }
  trange* f = new_range(range_block, local_range);
  // Names inside a block are stored without the module prefix, so the second message shows a bare
  // 'x' where the first shows '$A:X'.
  define_ident("x", ident_variable, f);
  try {
    define_ident("x", ident_variable, f);
    FAIL();
  } catch (const VelmCompileError& e) {
    EXPECT_STREQ(e.what(), "Compiling error at A line 4: identifier redefined 'x'!");
  }
}

TEST_F(Linker, LargeScopesFindTheFirstOfANameIgnoringCase) {
  trange* f = new_range(range_block, local_range);
  for (int i = 0; i < 40; ++i) define_ident("v" + std::to_string(i), ident_variable, f);
  // Addresses start at 1 in order of declaration, so v17 has address 18.
  EXPECT_EQ(find_in_range(f, "V17")->addr, 18);
  EXPECT_EQ(find_in_range(f, "v40"), nullptr);
  EXPECT_THROW(define_ident("V39", ident_variable, f), VelmCompileError);
  // Lists read from a code file may hold a name twice: the first one counts.
  add_ident(f, "V3", ident_variable);
  // add_ident accepts the repeated name and gives it address 41, while the lookup still answers
  // with v3's address, 4.
  EXPECT_EQ(find_in_range(f, "v3")->addr, 4);
  EXPECT_EQ(f->last_ident->addr, 41);
  const tuse* u = use(new_range(range_block, f), "V20", use_value);
  link_usings();
  // The use sits one block inside f, hence distance 1, and v20 has address 21.
  EXPECT_EQ(at(u), (W{op_LD_VAR, 1, 21, 0}));
}

TEST_F(Linker, ALibraryFunctionDefinedAfterItsUseLinks) {
  trange* task = new_range(range_block, local_range);
  const std::vector<tuse*> c = call(task, "helper", {nullptr});
  in_module(2, "Lib");
  out0(op_NOP);
  tident* f = define_ident("helper", ident_function, export_range);
  add_parameter(f, false);
  link_usings();
  // The operands of CALL are the function's address, the depth and the argument count.
  EXPECT_EQ(at(c[0]), (W{op_CALL, f->addr, 0, 1}));
}

TEST_F(Linker, VarParameterTakesThePlainVariablesAddress) {
  tident* f = define_ident("f", ident_function, local_range);
  add_parameter(f, true);
  trange* task = new_range(range_block, local_range);
  define_ident("a", ident_variable, task);
  const std::vector<tuse*> c = call(task, "f", {"a"});
  link_usings();
  // The argument was emitted as a plain value use. Only at link time is it known that f takes a
  // reference, and the linker then writes an address load for variable 1 at distance 0.
  EXPECT_EQ(at(c[1]), (W{op_LD_ADDR_VAR, 0, 1, 0}));
  EXPECT_EQ(at(c[0]), (W{op_CALL, f->addr, 0, 1}));

  destroy_usings();
  call(task, "f", {nullptr});  // f(a + 1)
  // An expression has no address to pass, so it cannot match a var parameter.
  EXPECT_EQ(link_error(), "Linking error at A line 5: type of function 'f' don't match!");
}

TEST_F(Linker, ByReferenceParametersLoadThroughTheirAddress) {
  tident* f = define_ident("f", ident_function, local_range);
  add_parameter(f, true);
  trange* body = new_range(range_block, local_range);
  define_ident("p", ident_reference, body);
  tuse* target = use(body, "p", use_target);
  tuse* value = use(body, "p", use_value);
  const std::vector<tuse*> c = call(body, "f", {"p"});  // passed on by reference
  link_usings();
  // The variable p holds an address. As a target, or when passed on by reference, that address is
  // loaded as it is; reading the value goes one step further with LD_FROM_VAR. LD_ADDR_VAR would
  // give the address of p itself.
  EXPECT_EQ(at(target), (W{op_LD_VAR, 0, 1, 0}));
  EXPECT_EQ(at(value), (W{op_LD_FROM_VAR, 0, 1, 0}));
  EXPECT_EQ(at(c[1]), (W{op_LD_VAR, 0, 1, 0}));
}

TEST_F(Linker, AParameterlessFunctionIsCalledAsCommandOrOperand) {
  trange* task = new_range(range_block, local_range);
  tident* f = define_ident("g", ident_function, task);  // nested in the task
  tuse* command = use(task, "g", use_call);
  tuse* operand = use(task, "g", use_value);
  link_usings();
  EXPECT_EQ(at(command), (W{op_CALL, f->addr, 1, 0}));
  // A value use of a function without parameters becomes the same call as the command. The depth
  // is 1 because g is declared inside the task.
  EXPECT_EQ(at(operand), (W{op_CALL, f->addr, 1, 0}));
}

TEST_F(Linker, ATasksVariableSeenFromANestedFunctionIsOneLevelOut) {
  trange* task = new_range(range_block, local_range);
  define_ident("v", ident_variable, task);
  define_ident("inner", ident_function, task);
  trange* body = new_range(range_block, task);
  tuse* u = use(body, "v", use_value);
  link_usings();
  EXPECT_EQ(at(u), (W{op_LD_VAR, 1, 1, 0}));
}

// One misuse of the name h: function selects whether h is declared as a function or a variable,
// typ how it is used.
struct MisuseCase {
  const char* name;
  std::int32_t typ;
  bool function;
  const char* want;
};

TEST_F(Linker, MisusesGiveTheirTexts) {
  const MisuseCase cases[] = {
      {"VariableCalled", use_call, false, "Linking error at A line 5: variable 'h' used as a function!"},
      {"FunctionAssigned", use_target, true, "Linking error at A line 5: function 'h' used as left value!"},
  };
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.name);
    destroy_usings();
    // Fresh top ranges are needed in each round, since a second h in the same range would raise a
    // redefinition error.
    make_top_ranges();
    define_ident("h", c.function ? ident_function : ident_variable, local_range);
    use(new_range(range_block, local_range), "h", c.typ);
    EXPECT_EQ(link_error(), c.want);
  }
  // A function with parameters read as a value, and one passed by reference.
  destroy_usings();
  make_top_ranges();
  tident* two = define_ident("two", ident_function, local_range);
  add_parameter(two, false);
  tident* byref = define_ident("r", ident_function, local_range);
  add_parameter(byref, true);
  define_ident("z", ident_function, local_range);
  trange* task = new_range(range_block, local_range);
  use(task, "two", use_value);
  // A bare name passes no arguments, while this function has one parameter.
  EXPECT_EQ(link_error(), "Linking error at A line 5: function 'two' type don't match!");
  destroy_usings();
  call(task, "r", {"z"});
  EXPECT_EQ(link_error(), "Linking error at A line 5: function 'z' used as var parameter!");
}

TEST_F(Linker, BuiltinsAreCheckedAgainstTheirTable) {
  // The first built-in whose parameters are all plain values.
  std::int32_t n = 1;
  while (std::strlen(sfce_pars[std::size_t(n - 1)]) == 0) ++n;
  // The parameter string has one character per parameter, so its length is the arity. Built-in
  // numbers start at 1 and the tables at 0, hence n - 1.
  const std::int32_t arity = std::int32_t(std::strlen(sfce_pars[std::size_t(n - 1)]));
  trange* task = new_range(range_block, local_range);
  tuse* ok = new_builtin_using(task, n, use_kq_call, 5);
  for (std::int32_t k = 1; k <= arity; ++k) set_use_argument(ok, k, false);
  nop(op_NOP4);
  tuse* bad = new_builtin_using(task, n, use_kq_call, 6);
  nop(op_NOP4);
  tuse* var = new_builtin_using(task, 1, use_value, 5);
  nop(op_NOP4);
  EXPECT_EQ(link_error(), "Linking error at A line 6: type of kq function '" + std::string(sfce_names[std::size_t(n - 1)]) +
                              "' don't match!");
  // Uses are linked in the order they were made, so the good call is already written when the bad
  // one raises.
  EXPECT_EQ(at(ok), (W{op_CALL_KQ, n, 0, 0}));
  (void)bad;
  (void)var;
  destroy_usings();
  prepare_output();
  tuse* v = new_builtin_using(task, 1, use_value, 5);
  nop(op_NOP4);
  link_usings();
  EXPECT_EQ(at(v), (W{op_LD_KQVAR, 1, 0, 0}));
}

TEST_F(Linker, AReadOnlyBuiltinVariableCannotBeAVarArgument) {
  std::int32_t ro = 1;
  while (ro <= kVelmVariableCount && !velm_var_table[std::size_t(ro - 1)].readonly) ++ro;
  ASSERT_LE(ro, kVelmVariableCount);
  std::int32_t rw = 1;
  while (velm_var_table[std::size_t(rw - 1)].readonly) ++rw;
  tident* f = define_ident("f", ident_function, local_range);
  add_parameter(f, true);
  trange* task = new_range(range_block, local_range);
  // The writable variable comes first: linking stops at the read-only one, and the first words of
  // the program then prove that the writable one was accepted.
  for (std::int32_t n : {rw, ro}) {
    tuse* c = new_using(task, "f", use_call, 9);
    tuse* a = new_builtin_using(task, n, use_value, 9);
    a->function_use = c;
    a->param_number = 1;
    nop(op_NOP4);
    set_use_argument(c, 1, true);
    c->addr1 = addrp;
    nop(op_NOP4);
  }
  EXPECT_EQ(link_error(), "Linking error at A line 9: read only variable " + std::to_string(ro) + " used as var parameter!");
  EXPECT_EQ(prg[0], op_LD_ADDR_KQVAR);
  EXPECT_EQ(prg[1], rw);
}

TEST_F(Linker, ParameterAndArgumentCountsAreLimited) {
  tident* f = define_ident("f", ident_function, local_range);
  for (std::int32_t k = 0; k < kMaxParameters; ++k) add_parameter(f, false);
  EXPECT_THROW(add_parameter(f, false), VelmCompileError);
  tuse* c = new_using(local_range, "f", use_call, 1);
  EXPECT_NO_THROW(set_use_argument(c, kMaxParameters, false));
  EXPECT_THROW(set_use_argument(c, kMaxParameters + 1, false), VelmCompileError);
  // The arity follows the highest argument number accepted, and the rejected one leaves it
  // unchanged.
  EXPECT_EQ(c->arity, kMaxParameters);
}

}  // namespace
