// bldanimc: compiles the text source of the building animations into the
// game's buildings_anim.bin.
//
//   bldanimc SOURCE OUT
//
// The source is words separated by blanks and line ends; text in braces is
// a comment.  Named animations are defined first, then every building type
// takes one of them:
//
//   ANIMATION name
//     PHASE type w o main working occupy     type B (construction) or M;
//                                            main M|N, working W|N, occupy O|N
//       DIRECTION d                          0..5; each at most once a phase
//         POINT x y z efect efstyle mode ifoccupy ifworking i_max i_min
//               par1 par2 par3 par4 par5 par6
//     END_OF_PHASE
//   END_OF_ANIMATION
//   BUILDING n name anim_cfg_done
//
// An animation holds at most 71 phases, a direction at most 21 points.  The
// buildings must be numbered 1, 2, 3, ... without a gap, in order, one line
// each: the file's building count is the highest number, which must equal
// the number of building types of the rules.  A phase without any
// DIRECTION is written without points; one with a DIRECTION gets all six
// direction blocks, the missing ones empty.
//
// buildings_anim.bin, little-endian, all integers signed:
//
//   int32 4 | int16 N | N building blocks | int16 1111
//   building  int16 n | int16 anim_cfg_done | int16 last phase (-1: none)
//             | phase blocks | int16 7777
//   phase     int16 p | char type | int16 w | int16 o | char main
//             | char working | char occupy | int16 1234 | byte points present
//             | [6 x (int16 k | k points of 30 bytes)] | int16 4321
//   point     int16 x y z efect efstyle mode | byte ifoccupy ifworking
//             | int16 i_max i_min par1..par6
//
// Errors name the source, the line and what is wrong; nothing is written
// then.
#include "platform/config.h"
#include "platform/shown_text.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMaxPhases = 71;
constexpr int kMaxPoints = 21;
constexpr std::size_t kShownBytes = 4096;  // of a message: a binary source may hold a word of any length

struct Point {
  std::array<std::int16_t, 6> head{};  // x y z efect efstyle mode
  std::uint8_t ifoccupy = 0, ifworking = 0;
  std::array<std::int16_t, 8> tail{};  // i_max i_min par1..par6
};

struct Phase {
  char type = 'M', main = 'N', working = 'N', occupy = 'N';
  std::int16_t w = 0, o = 0;
  bool has_points = false;
  std::array<std::vector<Point>, 6> dirs;
};

struct Building {
  std::string animation;
  std::int16_t cfg = 0;
};

class Source {
 public:
  Source(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(name_ + ":" + std::to_string(word_line_) + ": " + what);
  }

  // The next word; empty at the end of the text.
  std::string word() {
    for (;;) {
      while (pos_ < text_.size() && is_blank(text_[pos_])) step();
      if (pos_ < text_.size() && text_[pos_] == '{') {
        int opened = line_;
        while (pos_ < text_.size() && text_[pos_] != '}') step();
        if (pos_ >= text_.size()) {
          word_line_ = opened;
          fail("comment without its closing brace");
        }
        step();
        continue;
      }
      break;
    }
    if (pos_ >= text_.size()) return {};  // errors at the end name the last word's line
    word_line_ = line_;
    std::string w;
    while (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != '{') {
      w += text_[pos_];
      step();
    }
    return w;
  }

  std::string expect_word(const char* what) {
    std::string w = word();
    if (w.empty()) fail(std::string("the source ends where ") + what + " is expected");
    return w;
  }

  long integer(const char* what, long lo, long hi) {
    std::string w = expect_word(what);
    size_t used = 0;
    long v = 0;
    try {
      v = std::stol(w, &used, 10);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != w.size() || used == 0) fail(std::string(what) + ": '" + w + "' is no integer");
    if (v < lo || v > hi)
      fail(std::string(what) + " " + w + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
  }

  char letter(const char* what, std::string_view allowed) {
    std::string w = expect_word(what);
    if (w.size() != 1 || allowed.find(w[0]) == std::string_view::npos)
      fail(std::string(what) + ": '" + w + "' is none of " + std::string(allowed));
    return w[0];
  }

 private:
  static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void step() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }

  std::string name_, text_;
  size_t pos_ = 0;
  int line_ = 1;
  int word_line_ = 1;
};

std::int16_t i16(Source& s, const char* what) {
  return static_cast<std::int16_t>(s.integer(what, -32768, 32767));
}

Phase read_phase(Source& s) {
  Phase ph;
  ph.type = s.letter("phase type", "BM");
  ph.w = i16(s, "phase w");
  ph.o = i16(s, "phase o");
  ph.main = s.letter("main mark", "MN");
  ph.working = s.letter("working mark", "WN");
  ph.occupy = s.letter("occupy mark", "ON");
  std::array<bool, 6> seen{};
  int dir = -1;
  for (;;) {
    std::string w = s.expect_word("END_OF_PHASE");
    if (w == "END_OF_PHASE") return ph;
    if (w == "DIRECTION") {
      dir = static_cast<int>(s.integer("direction", 0, 5));
      if (seen[size_t(dir)]) s.fail("direction " + std::to_string(dir) + " given twice in one phase");
      seen[size_t(dir)] = true;
      ph.has_points = true;
    } else if (w == "POINT") {
      if (dir < 0) s.fail("POINT before the first DIRECTION of the phase");
      auto& pts = ph.dirs[size_t(dir)];
      if (int(pts.size()) == kMaxPoints)
        s.fail("more than " + std::to_string(kMaxPoints) + " points in direction " + std::to_string(dir));
      Point p;
      static const char* head[] = {"x", "y", "z", "efect", "efstyle", "mode"};
      for (size_t i = 0; i < 6; ++i) p.head[i] = i16(s, head[i]);
      p.ifoccupy = static_cast<std::uint8_t>(s.integer("ifoccupy", 0, 1));
      p.ifworking = static_cast<std::uint8_t>(s.integer("ifworking", 0, 1));
      static const char* tail[] = {"i_max", "i_min", "par1", "par2", "par3", "par4", "par5", "par6"};
      for (size_t i = 0; i < 8; ++i) p.tail[i] = i16(s, tail[i]);
      pts.push_back(p);
    } else {
      s.fail("unexpected word '" + w + "' in a phase");
    }
  }
}

class Writer {
 public:
  void i16(std::int32_t v) {
    auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    out_ += char(u & 0xFF);
    out_ += char(u >> 8);
  }
  void i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_ += char((u >> (8 * i)) & 0xFF);
  }
  void byte(std::uint8_t v) { out_ += char(v); }
  const std::string& bytes() const { return out_; }

 private:
  std::string out_;
};

std::string compile(const std::string& name, const std::string& text) {
  Source s(name, text);
  std::map<std::string, std::vector<Phase>> animations;
  std::vector<Building> buildings;
  for (;;) {
    std::string w = s.word();
    if (w.empty()) break;
    if (w == "ANIMATION") {
      std::string an = s.expect_word("an animation name");
      if (animations.count(an)) s.fail("animation " + an + " defined twice");
      std::vector<Phase> phases;
      for (;;) {
        std::string k = s.expect_word("END_OF_ANIMATION");
        if (k == "END_OF_ANIMATION") break;
        if (k != "PHASE") s.fail("unexpected word '" + k + "' in animation " + an);
        if (int(phases.size()) == kMaxPhases)
          s.fail("animation " + an + " has more than " + std::to_string(kMaxPhases) + " phases");
        phases.push_back(read_phase(s));
      }
      animations.emplace(an, std::move(phases));
    } else if (w == "BUILDING") {
      long n = s.integer("building number", 1, 255);
      if (n != long(buildings.size()) + 1)
        s.fail("building " + std::to_string(n) + " where " + std::to_string(buildings.size() + 1) +
               " is due: the buildings run 1, 2, 3 ... without a gap");
      Building b;
      b.animation = s.expect_word("an animation name");
      if (!animations.count(b.animation)) s.fail("unknown animation " + b.animation);
      b.cfg = i16(s, "anim_cfg_done");
      buildings.push_back(b);
    } else {
      s.fail("unexpected word '" + w + "'");
    }
  }
  if (buildings.empty()) s.fail("no BUILDING lines");

  Writer out;
  out.i32(4);
  out.i16(std::int32_t(buildings.size()));
  for (size_t i = 0; i < buildings.size(); ++i) {
    const std::vector<Phase>& phases = animations.at(buildings[i].animation);
    out.i16(std::int32_t(i + 1));
    out.i16(buildings[i].cfg);
    out.i16(std::int32_t(phases.size()) - 1);
    for (size_t p = 0; p < phases.size(); ++p) {
      const Phase& ph = phases[p];
      out.i16(std::int32_t(p));
      out.byte(std::uint8_t(ph.type));
      out.i16(ph.w);
      out.i16(ph.o);
      out.byte(std::uint8_t(ph.main));
      out.byte(std::uint8_t(ph.working));
      out.byte(std::uint8_t(ph.occupy));
      out.i16(1234);
      out.byte(ph.has_points ? 1 : 0);
      if (ph.has_points) {
        for (const auto& dir : ph.dirs) {
          out.i16(std::int32_t(dir.size()));
          for (const Point& pt : dir) {
            for (std::int16_t v : pt.head) out.i16(v);
            out.byte(pt.ifoccupy);
            out.byte(pt.ifworking);
            for (std::int16_t v : pt.tail) out.i16(v);
          }
        }
      }
      out.i16(4321);
    }
    out.i16(7777);
  }
  out.i16(1111);
  return out.bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bldanimc SOURCE OUT\n");
    return 2;
  }
  std::string why;
  std::optional<std::string> text = platform::read_host_file(argv[1], &why);
  if (!text) {
    std::fprintf(stderr, "bldanimc: %s: cannot read (%s)\n", platform::shown_text(argv[1], kShownBytes).c_str(),
                 why.c_str());
    return 1;
  }
  std::string bytes;
  try {
    bytes = compile(argv[1], *text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bldanimc: %s\n", platform::shown_text(e.what(), kShownBytes).c_str());
    return 1;
  }
  if (!platform::write_host_file_atomic(argv[2], bytes)) {
    std::fprintf(stderr, "bldanimc: %s: cannot write (%s)\n", platform::shown_text(argv[2], kShownBytes).c_str(),
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
