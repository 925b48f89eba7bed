// Fixture of the tests of the research, name, sound and name-list rules:
// the rules fixture with those records at their start values, and helpers
// that hand a rules text or a name file straight to one reader.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ufiles.h"
#include "world/namelists.h"
#include "world/tests/gameinit_test.h"
#include "world/ugameinit_names.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_tech.h"

namespace gameinit_test {

// A UTF-16LE file with its byte-order mark.
inline std::string wri(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += char(std::uint8_t(c));
    out += char(std::uint8_t(c >> 8));
  }
  return out;
}

class DirectRulesTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    reset();
  }
  void TearDown() override {
    reset();
    RulesTest::TearDown();
  }
  static void reset() {
    world::init_gameinit_tech();
    world::init_gameinit_names();
    world::init_gameinit_sounds();
    world::init_namelists();
  }

  // `text` starts with the section word; the reader reads the rest.
  static void read_with(void (*reader)(), const std::string& text) {
    foundation::open_text_buffer(world::f, "test.txt", text);
    foundation::cti_slovo(world::f);
    reader();
  }
  // The message of the EReadException the reader raises; empty for none.
  static std::string error_with(void (*reader)(), const std::string& text) {
    try {
      read_with(reader, text);
    } catch (const foundation::EReadException& e) {
      return e.message();
    } catch (const foundation::Exception& e) {
      return "(not a read error) " + e.message();
    }
    return {};
  }

  // A name file's text (without its mark) read by a name-file reader.
  static void read_wri(void (*reader)(), std::u16string_view text) {
    foundation::open_wide_buffer(world::flang, wri(text));
    reader();
    foundation::zavri_soubor(world::flang);
  }
  static std::string wri_error(void (*reader)(), std::u16string_view text) {
    try {
      read_wri(reader, text);
    } catch (const foundation::EReadException& e) {
      return e.message();
    } catch (const foundation::Exception& e) {
      return "(not a read error) " + e.message();
    }
    return {};
  }

  // Whether the driver dispatches the word; for a word it does not, the tests
  // of the whole road through read_gameinit are skipped.
  static bool dispatched(std::string_view word) {
    return world::find_gameinit_section(word) != nullptr;
  }
  static bool dispatched_name_file(std::string_view name) {
    return world::find_gameinit_name_file(name) != nullptr;
  }
};

}  // namespace gameinit_test
