// Reads arbitrary bytes as velm.txt, the script state of a saved game,
// against a small program (two triggers, a starting block, an event
// handler, three variable scopes).  A file must load or be refused with an
// error, never crash or run wild.  A state that loads runs a few script
// ticks; the threads it adds are freed after each input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/exception.h"
#include "script/velmcodefile.h"
#include "script/velmcompile.h"
#include "script/velmdatstr.h"
#include "script/velmidents.h"
#include "script/velmprocessor.h"
#include "script/velmsave.h"
#include "script/velmtags.h"
#include "script/velmthreads.h"

namespace {

void install_program() {
  using namespace script;
  CloseVELM();
  CodeImage im;
  // LD_INT 1, END; LD_INT 2, END
  im.code = {op_LD_INT, 1, op_END, op_LD_INT, 2, op_END};
  im.has_starting = true;
  im.starting.start = 0;
  CodeFileTrigger t;
  t.start = 3;
  t.periode = 5;
  im.triggers = {t, t};
  im.events.emplace_back(2, t);
  im.globals = {"a", "b"};
  im.exports = {"c"};
  im.locals = {"$M:d"};
  install_code_image(im);
  compiled = true;
  prepare_vars();
  clear_triggers();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  install_program();
  try {
    script::VELM_load_state_text("velm.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    // What was read writes again.
    (void)script::VELM_state_text();
    for (int i = 0; i < 3; ++i) script::VELM_tick();
  } catch (const foundation::Exception&) {
  }
  script::kill_threads();
  script::ResetTags();
  return 0;
}
