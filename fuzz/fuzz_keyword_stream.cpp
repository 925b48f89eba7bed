// Reads arbitrary bytes as a keyword stream in the text, binary and long
// binary forms.  The first byte picks the form; the keywords read pick what
// is read after them.  Whatever reads cleanly is written again in the same
// form and must read back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/ubinfiles.h"
#include "foundation/usaveloadutils.h"

using namespace foundation;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Rec {
  int op = 0;  // 0 keyword, 1 int, 2 real, 3 hex, 4 yes/no, 5 string, 6 packed record
  int32_t i = 0;
  double r = 0;
  std::string s;
  std::vector<int> vals;
};

bool same_real(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Reads the stream; records every value read cleanly until the first error.
std::vector<Rec> read_stream(size_t limit) {
  std::vector<Rec> recs;
  try {
    for (size_t n = 0; n < limit; ++n) {
      int k = rdc();
      if (k == kEndOfStream) break;
      Rec key;
      key.i = k;
      recs.push_back(key);
      Rec r;
      r.op = 1 + k % 6;
      switch (r.op) {
        case 1: r.i = rdi(); break;
        case 2: r.r = rdr(); break;
        case 3: r.i = rdh(); break;
        case 4: r.i = rdl(); break;
        case 5: r.s = rds(); break;
        default:
          begr();
          for (int j = 0; j < 250 && !endr(); ++j) {
            int v = getv();
            check(v >= 0 && v <= 255);
            r.vals.push_back(v);
          }
          check(endr());
      }
      recs.push_back(std::move(r));
      if (k % 13 == 0) {
        try {
          rdch();
        } catch (const Exception&) {
        }
        break;
      }
    }
  } catch (const Exception&) {
  }
  return recs;
}

// The records up to the first one this form cannot write.
size_t writable_prefix(const std::vector<Rec>& recs, bool binary) {
  size_t n = 0;
  for (; n < recs.size(); ++n) {
    const Rec& r = recs[n];
    if (r.op == 0 && !binary && (r.i < 1 || r.i > kIdentCount)) break;
    if (r.op == 5 && !binary && !is_writable_word(r.s)) break;
  }
  return n;
}

void write_stream(const std::vector<Rec>& recs, size_t n) {
  for (size_t j = 0; j < n; ++j) {
    const Rec& r = recs[j];
    switch (r.op) {
      case 0: wrc(r.i); break;
      case 1: wri(r.i); break;
      case 2: wrr(r.r); break;
      case 3: wrh(r.i, j % 9); break;
      case 4: wrl(r.i != 0); break;
      case 5: wrs(r.s); break;
      default:
        begs();
        for (int v : r.vals) addv(v);
        ends();
    }
    if (j % 4 == 3) ln();
  }
}

void replay_check(const std::vector<Rec>& recs, size_t n) {
  for (size_t j = 0; j < n; ++j) {
    const Rec& r = recs[j];
    switch (r.op) {
      case 0: check(rdc() == r.i); break;
      case 1: check(rdi() == r.i); break;
      case 2: check(same_real(rdr(), r.r)); break;
      case 3: check(rdh() == r.i); break;
      case 4: check(rdl() == (r.i != 0)); break;
      case 5: check(rds() == r.s); break;
      default:
        begr();
        for (int v : r.vals) check(getv() == v);
        check(endr());
    }
  }
  check(rdc() == kEndOfStream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const names[] = {"fuzz.txt", "fuzz.bin", "fuzz.bin2"};
  const char* name = names[data[0] % 3];
  bool binary = data[0] % 3 != 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  usaveloadutils_reset();
  SaveLoadUtils.bin = binary;
  openrd_memory(name, bytes);
  std::vector<Rec> recs = read_stream(bytes.size() + 2);  // every keyword takes a byte
  closerd();

  size_t n = writable_prefix(recs, binary);
  SaveLoadUtils.bin = binary;
  openwr_memory(name);
  write_stream(recs, n);
  closewr();
  std::string written = stream_output();
  openrd_memory(name, written);
  replay_check(recs, n);
  closerd();
  return 0;
}
