// KQPPak: packs a folder tree into a KQP archive, or shows an archive's figures.
#include "tools/archive/kqppak.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return archive::RunKQPPak(args, ZARN_VERSION);
}
