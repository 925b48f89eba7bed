// Compiles and links arbitrary bytes as a mission module, then runs the
// starting block of a program that compiled, under the machine's step
// limit and with built-ins that do nothing.  Every input ends in a compile
// error or a program that runs without crashing or hanging.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/velmdatstr.h"
#include "script/velmdriver.h"
#include "script/velmemit.h"
#include "script/velminterpret.h"
#include "script/velmlex.h"
#include "script/velmprocessor.h"
#include "script/velmidents.h"

using namespace script;

namespace {

class Quiet : public BuiltinCaller {
 public:
  void call(std::int32_t, tvalue&, tmythread&) override {}
  const char* name(std::int32_t) override { return "Fuzz"; }
  std::int32_t arity(std::int32_t n) override { return BuiltinCaller::arity(n); }
};
Quiet quiet;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InitCompiler();
  set_source_names({"+Fuzz"}, {});
  module_number = 0;
  bool ok = false;
  try {
    compile_text(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz");
    CloseCompiler();
    ok = link();
  } catch (const VelmCompileError&) {
  }
  CloseLinker();
  if (ok && startingblock != nullptr) {
    take_variable_counts();
    prepare_vars();
    SetBuiltinCaller(&quiet);
    tmythread* t = start_thread(startingblock);
    run_steps(*t, 100000);
    SetBuiltinCaller(nullptr);
  }
  kill_threads();
  free_vars();
  destroy_triggers();
  destroy_pool();
  destroy_remarks();
  destroy_ranges();
  return 0;
}
