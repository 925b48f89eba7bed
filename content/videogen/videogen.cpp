// videogen OUTPUT_FOLDER: writes the game's own videos below the folder
// (videos/intro.ogv), each through a temporary name, and only when its
// bytes changed, so that the archive that takes them is packed again only
// then.
#include "content/videogen/videogen.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

void write_if_changed(const fs::path& path, const std::string& bytes) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), {}) == bytes) return;
  }
  fs::create_directories(path.parent_path());
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: videogen OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    const fs::path out = argv[1];
    const std::string intro = videogen::IntroTheora();
    write_if_changed(out / "videos" / "intro.ogv", intro);
    std::printf("videogen: videos/intro.ogv (%zu bytes)\n", intro.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "videogen: %s\n", e.what());
    return 1;
  }
  return 0;
}
