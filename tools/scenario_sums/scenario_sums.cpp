// Plays every scene of the scenario book and writes the checksum after each
// tick, one line per scene (testing/scenario_book.h), to the file named on
// the command line: written to a temporary file beside it and renamed over
// it once complete.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/exception.h"
#include "testing/scenario_book.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scenario_sums FILE\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::filesystem::path temp = out.string() + ".tmp";
  try {
    const std::string text = zarn_testing::sums_text();
    {
      std::ofstream f(temp, std::ios::binary | std::ios::trunc);
      f << text;
      f.flush();
      if (!f) throw foundation::Exception("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, out);
  } catch (const foundation::Exception& e) {
    std::fprintf(stderr, "scenario_sums: %s\n", e.message().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scenario_sums: %s\n", e.what());
    return 1;
  }
  return 0;
}
