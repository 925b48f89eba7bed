// Helpers of the archive tools' tests: files, sox and sounds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace archive::test {

namespace fs = std::filesystem;

inline std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void write_text(const fs::path& p, const std::string& text) {
  write_file(p, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs sox to make a wave file; `args` follow the output file's options.
inline void sox(const fs::path& out, const std::string& format, const std::string& synth) {
  fs::create_directories(out.parent_path());
  // The same options on the null input make sample counts ("2050s") exact.
  std::string cmd =
      "sox " + format + " -n " + format + " " + quoted(out) + " synth " + synth + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The raw sample bytes of a wave file as sox reads them.
inline std::vector<uint8_t> sox_raw(const fs::path& wav, const fs::path& raw) {
  std::string cmd = "sox " + quoted(wav) + " -t raw " + quoted(raw) + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return read_file(raw);
}

inline void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}
inline void app32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void app_id(std::vector<uint8_t>& v, const char* id) { v.insert(v.end(), id, id + 4); }

// Appends a cue chunk with points at the given sample positions and fixes
// the RIFF size.
inline void add_cue(std::vector<uint8_t>& wav, const std::vector<uint32_t>& samples) {
  app_id(wav, "cue ");
  app32(wav, uint32_t(4 + 24 * samples.size()));
  app32(wav, uint32_t(samples.size()));
  uint32_t id = 1;
  for (uint32_t s : samples) {
    app32(wav, id++);
    app32(wav, s);
    app_id(wav, "data");
    app32(wav, 0);
    app32(wav, 0);
    app32(wav, s);
  }
  put32(wav, 4, uint32_t(wav.size() - 8));
}

// Signal-to-noise ratio in dB of 16-bit samples `got` against `want`.
inline double snr_db(const uint8_t* want, const uint8_t* got, size_t bytes) {
  double sig = 0, noise = 0;
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    int a = int16_t(want[i] | want[i + 1] << 8), b = int16_t(got[i] | got[i + 1] << 8);
    sig += double(a) * a;
    noise += double(a - b) * (a - b);
  }
  if (noise == 0) return 1000;
  return 10 * std::log10(sig / noise);
}

}  // namespace archive::test
