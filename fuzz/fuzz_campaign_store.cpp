// Reads arbitrary bytes as a campaign store (variables and characters).
// Checks that a damaged file leaves the slot empty, and that a store read
// whole is written and read back to the same names and values.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "platform/fs.h"
#include "script/velmglobaldata.h"
#include "script/velmvalue.h"
#include "testing/files.h"

namespace fs = std::filesystem;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

const fs::path& folder() {
  static const zarn_testing::TempFolder dir("zarn_fuzz_store_");
  static const bool ready = [] {
    // The store is read through the game's file layers: a folder layer there.
    platform::set_game_dir(dir.path().string() + "/");
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", dir.path().string(), "");
    return true;
  }();
  (void)ready;
  return dir.path();
}

std::vector<std::string> values_of(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    script::tvalue v;
    check(script::get_global_variable(n, v, false));
    out.push_back(script::to_string(v));
    script::finalize_var(v);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    script::init_global_data();
    return true;
  }();
  (void)ready;
  const fs::path in = folder() / "in.txt";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  try {
    script::load_global_data("in.txt", false);
  } catch (const foundation::Exception&) {
    check(script::global_variable_names(false).empty());
    check(script::global_character_set_names(false).empty());
    return 0;
  }
  const std::vector<std::string> names = script::global_variable_names(false);
  const std::vector<std::string> sets = script::global_character_set_names(false);
  const std::vector<std::string> values = values_of(names);

  const std::string out = "out.txt";
  script::save_global_data(out, false, false);
  script::load_global_data(out, false);
  check(script::global_variable_names(false) == names);
  check(script::global_character_set_names(false) == sets);
  check(values_of(names) == values);
  for (const std::string& s : sets)
    check(script::get_global_character_set_size(s, false) >= 0);
  script::clear_global_data(false);
  return 0;
}
