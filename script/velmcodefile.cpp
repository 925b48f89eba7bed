/*
 * Converts a compiled script program between the machine's global state, a CodeImage in memory and
 * a byte stream on file. Saving collects the globals into an image and writes it section by
 * section; loading reads the sections in the same order, checks the result and only then replaces
 * the running program. The writing and reading functions mirror each other, so a change to the
 * layout must be made in both. Checker walks the instructions before installation and refuses code
 * whose operands, jumps or expression-stack heights do not fit. Faults in the data are raised as
 * foundation::Exception.
 */
#include "script/velmcodefile.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "foundation/exception.h"
#include "foundation/kqp.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/ufiles.h"
#include "script/velmfunctions.h"
#include "script/velmidents.h"
#include "script/velmprocessor.h"
#include "script/velmvariables.h"

namespace script {

namespace {

// ---- Writing --------------------------------------------------------------------------

class Writer {
 public:
  void i32(std::int32_t v) {
    const auto u = std::uint32_t(v);
    // Low byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0. The unsigned copy
    // makes the shifts of a negative value plain bit moves.
    for (int s = 0; s < 32; s += 8) out_.push_back(std::uint8_t(u >> s));
  }
  void byte(std::uint8_t b) { out_.push_back(b); }
  void bytes(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
  std::vector<std::uint8_t>& out() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Writes 25 bytes: four words at offsets 0 to 15, the enabled flag at 16, three zero bytes, modnum
// at 20 and the line at 24. load_trigger picks the fields out by these offsets.
void save_trigger(Writer& w, const CodeFileTrigger& t) {
  w.i32(t.start);
  w.i32(t.mark);
  w.i32(t.periode);
  w.i32(t.offset);
  w.byte(t.enabled ? 1 : 0);
  w.byte(0);
  w.byte(0);
  w.byte(0);
  w.i32(t.modnum);
  w.byte(t.line);
}

void save_vars(Writer& w, const CodeImage& im) {
  w.i32(im.nglob);
  w.i32(im.nexp);
  w.i32(im.nloc);
}

// The optional blocks carry a tag, 1 or 2, and a 0 byte closes them. Ordinary triggers follow a
// count, while event handlers are preceded by their event number and closed by a 0 word, so 0
// cannot serve as an event number.
void save_triggers(Writer& w, const CodeImage& im) {
  if (im.has_starting) {
    w.byte(1);
    save_trigger(w, im.starting);
  }
  if (im.has_final) {
    w.byte(2);
    save_trigger(w, im.final_block);
  }
  w.byte(0);
  w.i32(std::int32_t(im.triggers.size()));
  for (const CodeFileTrigger& t : im.triggers) save_trigger(w, t);
  for (const auto& [event, t] : im.events) {
    w.i32(event);
    save_trigger(w, t);
  }
  w.i32(0);
}

void save_code(Writer& w, const CodeImage& im) {
  w.i32(std::int32_t(im.code.size()));
  for (std::int32_t word : im.code) w.i32(word);
}

void save_strings(Writer& w, const CodeImage& im) {
  w.i32(std::int32_t(im.strings.size()));
  for (const std::string& s : im.strings) {
    w.i32(std::int32_t(s.size()));
    w.bytes(s);
  }
}

void save_ranges(Writer& w, const std::vector<std::string>& names) {
  w.i32(std::int32_t(names.size()));
  for (const std::string& n : names) {
    // A longer name is cut, not refused. The length goes into a single byte, so
    // kCodeFileNameLength must not exceed 255.
    const std::string_view name = std::string_view(n).substr(0, kCodeFileNameLength);
    w.byte(std::uint8_t(name.size()));
    w.bytes(name);
  }
}

// ---- Reading --------------------------------------------------------------------------

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Copies the next size bytes and advances.
  void ReadData(void* buffer, std::size_t size) {
    // pos_ never passes size_, so the subtraction cannot wrap; adding size to pos_ instead could
    // overflow for a huge length.
    if (size > size_ - pos_) throw foundation::Exception("Unexpected end of file (VELM_load_bin)");
    if (size > 0) std::memcpy(buffer, data_ + pos_, size);
    pos_ += size;
  }
  std::int32_t i32() {
    std::uint8_t b[4];
    ReadData(b, 4);
    return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                        std::uint32_t(b[3]) << 24);
  }
  std::uint8_t byte() {
    std::uint8_t b;
    ReadData(&b, 1);
    return b;
  }
  std::string text(std::size_t n) {
    // The buffer is limited to the bytes left, so a false length cannot ask for a huge allocation:
    // a length of 1000000 with 10 bytes left allocates 10, and ReadData then throws.
    std::string s(std::min(n, size_ - pos_), '\0');
    ReadData(s.data(), n);
    return s;
  }
  std::size_t left() const { return size_ - pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

[[noreturn]] void refuse(std::string_view file_name, const std::string& fault) {
  throw foundation::Exception(std::string(file_name) + ": " + fault);
}

CodeFileTrigger load_trigger(Reader& r) {
  std::uint8_t b[kTriggerRecordSize];
  r.ReadData(b, sizeof b);
  auto at = [&](std::size_t o) {
    return std::int32_t(std::uint32_t(b[o]) | std::uint32_t(b[o + 1]) << 8 | std::uint32_t(b[o + 2]) << 16 |
                        std::uint32_t(b[o + 3]) << 24);
  };
  CodeFileTrigger t;
  t.start = at(0);
  t.mark = at(4);
  t.periode = at(8);
  t.offset = at(12);
  t.enabled = b[16] != 0;
  t.modnum = at(20);
  t.line = b[24];
  return t;
}

std::int32_t load_count(Reader& r, std::string_view file_name, const char* what) {
  const std::int32_t n = r.i32();
  // Refused here because callers convert the count to std::size_t, where a negative number would
  // become a huge one.
  if (n < 0) refuse(file_name, "negative count " + std::to_string(n) + " of " + what);
  return n;
}

void load_vars(Reader& r, CodeImage& im, std::string_view file_name) {
  im.nglob = load_count(r, file_name, "global variables");
  im.nexp = load_count(r, file_name, "export variables");
  im.nloc = load_count(r, file_name, "module variables");
}

void load_triggers(Reader& r, CodeImage& im, std::string_view file_name) {
  for (std::uint8_t kind = r.byte(); kind != 0; kind = r.byte()) {
    if (kind == 1) {
      im.has_starting = true;
      im.starting = load_trigger(r);
    } else if (kind == 2) {
      im.has_final = true;
      im.final_block = load_trigger(r);
    }
  }
  const std::int32_t n = load_count(r, file_name, "triggers");
  for (std::int32_t i = 0; i < n; ++i) im.triggers.push_back(load_trigger(r));
  for (std::int32_t e = r.i32(); e != 0; e = r.i32()) {
    // The number later indexes event_triggers, so it has to be within range before the image is
    // installed.
    if (e < 1 || e > velm_event_count)
      refuse(file_name, "event number " + std::to_string(e) + " outside 1.." + std::to_string(velm_event_count));
    im.events.emplace_back(e, load_trigger(r));
  }
}

void load_code(Reader& r, CodeImage& im, std::string_view file_name) {
  const std::int32_t w = load_count(r, file_name, "code words");
  if (w > kCodeSize)
    refuse(file_name, std::to_string(w) + " code words exceed the code area of " + std::to_string(kCodeSize));
  // Checked before the resize, so that the vector grows only when the stream holds all w words.
  if (std::size_t(w) * 4 > r.left()) throw foundation::Exception("Unexpected end of file (VELM_load_bin)");
  im.code.resize(std::size_t(w));
  for (std::int32_t& word : im.code) word = r.i32();
}

void load_strings(Reader& r, CodeImage& im, std::string_view file_name) {
  const std::int32_t s = load_count(r, file_name, "strings");
  if (s > kMaxStrings)
    refuse(file_name, std::to_string(s) + " strings exceed the string pool of " + std::to_string(kMaxStrings));
  for (std::int32_t k = 0; k < s; ++k) {
    const std::int32_t length = r.i32();
    if (length < 0) refuse(file_name, "negative length " + std::to_string(length) + " of string " + std::to_string(k + 1));
    im.strings.push_back(r.text(std::size_t(length)));
  }
}

void load_names(Reader& r, std::vector<std::string>& names, std::string_view file_name, const char* what) {
  const std::int32_t c = load_count(r, file_name, what);
  for (std::int32_t i = 0; i < c; ++i) names.push_back(r.text(r.byte()));
}

void load_ranges(Reader& r, CodeImage& im, std::string_view file_name) {
  load_names(r, im.globals, file_name, "global variable names");
  load_names(r, im.exports, file_name, "export variable names");
  load_names(r, im.locals, file_name, "module variable names");
}

// ---- Checking -------------------------------------------------------------------------

bool never_emitted(std::int32_t op) {
  return op == op_TICKTEST || (op >= op_LAND && op <= op_LNOT) || op == op_TIME || op == op_LD_FROM_KQVAR;
}

// Expression-stack entries an instruction needs, and its change of height.
void stack_effect(std::int32_t op, std::int32_t& needs, std::int32_t& change) {
  // Counts only entries of the expression stack. From height 0, two op_PUSH give 2 and op_PLUS
  // then leaves 1. The loop instructions need two entries but keep them, and an instruction not
  // listed, calls included, leaves the height as it was.
  needs = change = 0;
  switch (op) {
    case op_PLUS: case op_MINUS: case op_MUL: case op_DIV: case op_MOD: case op_DIVREAL:
    case op_EQUAL: case op_LESS: case op_LESSEQUAL: case op_GREATER: case op_GREATEREQUAL:
    case op_NONEQUAL: case op_AND: case op_OR: case op_XOR: case op_LIST: case op_ADD: case op_STR:
    case op_ARRAY: case op_IN: case op_UNION: case op_ISECT: case op_DIFF: case op_POP:
    case op_ST_TO_ADDR:
      needs = 1;
      change = -1;
      break;
    case op_DOUBLE:
      needs = 1;
      change = 1;
      break;
    case op_PUSH: change = 1; break;
    case op_FOR_IN: case op_FOR_TO: case op_FOR_DOWNTO: needs = 2; break;
    default: break;
  }
}

// Checks an image without running it. The steps of run() depend on their order: decode finds where
// instructions start, check_targets and check_entries use those starts and gather entries_, and
// check_stacks follows the code from these entries. The first fault found throws, so a return from
// run() means that all steps passed. It keeps references to the image and the file name, which
// must outlive it.
class Checker {
 public:
  Checker(const CodeImage& im, std::string_view file_name)
      : im_(im), file_(file_name), w_(std::int32_t(im.code.size())), start_(im.code.size(), false) {}

  void run() {
    decode();
    check_targets();
    check_entries();
    check_stacks();
  }

 private:
  // Looks up the instruction's name, so the word at a must already have passed decode's test of
  // the code range.
  std::string at(std::int32_t a) const {
    const std::int32_t op = im_.code[std::size_t(a)];
    return std::string(instrstrings[op]) + " at " + std::to_string(a);
  }
  [[noreturn]] void fail(const std::string& fault) const { refuse(file_, fault); }
  std::int32_t word(std::int32_t a) const { return im_.code[std::size_t(a)]; }

  void in_range(std::int32_t v, std::int32_t lo, std::int32_t hi, const char* what, std::int32_t a) const {
    if (v < lo || v > hi)
      fail(std::string(what) + " " + std::to_string(v) + " of " + at(a) + " outside " + std::to_string(lo) + ".." +
           std::to_string(hi));
  }

  // Operands count from 1, so an image with three globals accepts 1 to 3 and refuses 0. The upper
  // bound is the length of the name list, not the separately stored count.
  void check_index(std::int32_t op, std::int32_t k, std::int32_t a) const {
    switch (op) {
      case op_LD_GLOB: case op_LD_FROM_GLOB: case op_LD_ADDR_GLOB:
        in_range(k, 1, std::int32_t(im_.globals.size()), "global variable", a);
        break;
      case op_LD_EXP: case op_LD_FROM_EXP: case op_LD_ADDR_EXP:
        in_range(k, 1, std::int32_t(im_.exports.size()), "export variable", a);
        break;
      case op_LD_LOC: case op_LD_FROM_LOC: case op_LD_ADDR_LOC:
        in_range(k, 1, std::int32_t(im_.locals.size()), "module variable", a);
        break;
      case op_LD_KQVAR: case op_LD_ADDR_KQVAR:
        in_range(k, 1, kVelmVariableCount, "built-in variable", a);
        break;
      case op_CALL_KQ:
        in_range(k, 1, kVelmFunctionCount, "built-in function", a);
        if (k == kEmptyVelmFunction)
          fail("built-in function " + std::to_string(k) + " of " + at(a) + " is an empty slot");
        break;
      default: break;
    }
  }

  // Every word belongs to one instruction with all its operand words.
  void decode() {
    for (std::int32_t a = 0; a < w_;) {
      const std::int32_t op = word(a);
      // Comes first because op indexes instrparam and instrstrings in what follows.
      if (op < 1 || op > kOpcodeCount || never_emitted(op))
        fail("unknown instruction code " + std::to_string(op) + " at " + std::to_string(a));
      const char kind = instrparam[op];
      const std::int32_t n = operand_words(kind);
      // Guards the operand reads below: with 10 words in all, an instruction at 8 has room for one
      // operand word, since 10 - 8 - 1 = 1.
      if (n > w_ - a - 1) fail(at(a) + " runs past the end of the code");
      start_[std::size_t(a)] = true;
      switch (kind) {
        case '#':
          check_index(op, word(a + 1), a);
          if (word(a + 2) != 0 || word(a + 3) != 0) fail("reserved operand word of " + at(a) + " is not 0");
          break;
        case '$':
          in_range(word(a + 1), 0, kStackSize - 1, "static distance", a);
          in_range(word(a + 2), 1, kStackSize, "local variable", a);
          if (word(a + 3) != 0) fail("reserved operand word of " + at(a) + " is not 0");
          break;
        case 's': in_range(word(a + 1), 1, std::int32_t(im_.strings.size()), "string", a); break;
        case '%':
          // The first operand word, the call target, is left to check_targets, because a forward
          // target has not been decoded yet.
          in_range(word(a + 2), 0, kStackSize, "display depth", a);
          in_range(word(a + 3), 0, kStackSize, "argument count", a);
          break;
        case 'i':
          if (op == op_PPOPN) in_range(word(a + 1), 0, kStackSize, "pop count", a);
          break;
        default: break;
      }
      a += 1 + n;
    }
  }

  // Tests the range before the lookup, so any operand value may be passed, negative ones too.
  bool is_start(std::int32_t p) const { return p >= 0 && p < w_ && start_[std::size_t(p)]; }

  void check_targets() {
    for (std::int32_t a = 0; a < w_; ++a) {
      if (!start_[std::size_t(a)]) continue;
      const std::int32_t op = word(a);
      if (op == op_IFFALSE || op == op_IFTRUE || op == op_GO || op == op_CALL) {
        const std::int32_t t = word(a + 1);
        if (!is_start(t))
          fail((op == op_CALL ? "call target " : "jump target ") + std::to_string(t) + " of " + at(a) +
               " is not the start of an instruction");
        // A called routine is walked as an entry of its own. Duplicates do no harm, as
        // check_stacks queues an address only once.
        if (op == op_CALL) entries_.push_back(t);
      }
    }
  }

  void entry(const CodeFileTrigger& t, const std::string& what) {
    if (!is_start(t.start))
      fail(what + " starts at " + std::to_string(t.start) + ", not at the start of an instruction");
    entries_.push_back(t.start);
  }

  void check_entries() {
    if (im_.has_starting) entry(im_.starting, "the starting block");
    if (im_.has_final) entry(im_.final_block, "the final block");
    for (std::size_t i = 0; i < im_.triggers.size(); ++i) entry(im_.triggers[i], "trigger " + std::to_string(i + 1));
    for (const auto& [e, t] : im_.events) entry(t, "the handler of event " + std::to_string(e));
  }

  // Every path from an entry (height 0) keeps the expression stack between 0
  // and its size, and paths that meet agree on its height.
  void check_stacks() {
    // Height -1 means not reached yet. Each instruction gets its height once and is queued once,
    // so the walk ends even when the code loops. Code that no entry reaches has its words decoded
    // but its stack use unchecked.
    std::vector<std::int32_t> height(std::size_t(w_), -1);
    std::vector<std::int32_t> work;
    auto reach = [&](std::int32_t from, std::int32_t p, std::int32_t h) {
      // Only falling through can lead here, since check_targets has already confined the jump
      // targets to starts.
      if (p >= w_) fail("the code runs past its end after " + at(from));
      std::int32_t& known = height[std::size_t(p)];
      if (known < 0) {
        known = h;
        work.push_back(p);
      } else if (known != h) {
        // One address must have one height. If one branch pushes a value and the other does not,
        // they meet with 1 and 0 and the program is refused.
        fail("expression stack heights " + std::to_string(known) + " and " + std::to_string(h) + " meet at " +
             std::to_string(p));
      }
    };
    // All entries get height 0 before the walk begins, so code that falls or jumps into one with
    // values on the stack is refused, whichever is visited first.
    for (std::int32_t e : entries_) {
      std::int32_t& known = height[std::size_t(e)];
      if (known < 0) {
        known = 0;
        work.push_back(e);
      } else if (known != 0) {
        fail("expression stack heights " + std::to_string(known) + " and 0 meet at " + std::to_string(e));
      }
    }
    while (!work.empty()) {
      const std::int32_t a = work.back();
      work.pop_back();
      const std::int32_t op = word(a);
      const std::int32_t h = height[std::size_t(a)];
      std::int32_t needs, change;
      stack_effect(op, needs, change);
      if (h < needs) fail("expression stack underflow at " + at(a));
      const std::int32_t nh = h + change;
      if (nh > kStackSize) fail("expression stack overflow at " + at(a));
      const std::int32_t next = a + 1 + operand_words(instrparam[op]);
      // A conditional jump passes the same height to both successors. A call goes on at the
      // instruction after it with its height unchanged, and op_END and op_RET have no successor.
      switch (op) {
        case op_END: case op_RET: break;
        case op_GO: reach(a, word(a + 1), nh); break;
        case op_IFFALSE: case op_IFTRUE:
          reach(a, word(a + 1), nh);
          reach(a, next, nh);
          break;
        default: reach(a, next, nh); break;
      }
    }
  }

  const CodeImage& im_;
  std::string_view file_;
  std::int32_t w_;
  std::vector<bool> start_;
  std::vector<std::int32_t> entries_;
};

// ---- State ----------------------------------------------------------------------------

CodeFileTrigger image_of(const ttrigger& t) {
  CodeFileTrigger c;
  c.start = t.start;
  c.mark = t.mark;
  c.periode = t.periode;
  c.offset = t.offset;
  c.enabled = t.enabled;
  c.modnum = t.modnum;
  c.line = std::uint8_t(t.linenum & 0xFF);
  return c;
}

ttrigger* trigger_of(const CodeFileTrigger& c, ttrigger* t) {
  t->start = c.start;
  t->mark = c.mark;
  t->periode = c.periode;
  t->offset = c.offset;
  t->enabled = c.enabled;
  t->modnum = c.modnum;
  t->linenum = c.line;
  return t;
}

std::vector<std::string> names_of(const trange* range, std::int32_t count) {
  std::vector<std::string> names;
  for_each_variable(range, [&](const tident& i) {
    if (std::int32_t(names.size()) < count) names.push_back(i.name);
  });
  return names;
}

void scope_of(trange* range, const std::vector<std::string>& names) {
  for (const std::string& n : names) add_ident(range, n, ident_variable);
}

std::string local_text(std::time_t t) {
  std::tm tm{};
  // Uses the host's local time zone, so the same moment can give different text on two machines.
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

}  // namespace

// The order of these calls is the file layout, which read_code_image follows step by step. Images
// are written as given, without a check.
std::vector<std::uint8_t> write_code_image(const CodeImage& image) {
  Writer w;
  save_vars(w, image);
  save_triggers(w, image);
  save_code(w, image);
  save_strings(w, image);
  save_ranges(w, image.globals);
  save_ranges(w, image.exports);
  save_ranges(w, image.locals);
  // out() returns a reference, so without the move the whole buffer would be copied.
  return std::move(w.out());
}

void verify_code_image(const CodeImage& image, std::string_view file_name) {
  Checker(image, file_name).run();
}

CodeImage read_code_image(const std::uint8_t* data, std::size_t size, std::string_view file_name) {
  Reader r(data, size);
  CodeImage im;
  load_vars(r, im, file_name);
  load_triggers(r, im, file_name);
  load_code(r, im, file_name);
  load_strings(r, im, file_name);
  load_ranges(r, im, file_name);
  // Surplus bytes are refused as well, so a stream is accepted only if its sections account for
  // its full length.
  if (r.left() != 0) refuse(file_name, std::to_string(r.left()) + " bytes follow the end of the program");
  verify_code_image(im, file_name);
  return im;
}

CodeImage current_code_image() {
  CodeImage im;
  im.nglob = nglob;
  im.nexp = nexp;
  im.nloc = nloc;
  if (startingblock != nullptr) {
    im.has_starting = true;
    im.starting = image_of(*startingblock);
  }
  if (finalblock != nullptr) {
    im.has_final = true;
    im.final_block = image_of(*finalblock);
  }
  for (const ttrigger* t = triggers; t != nullptr; t = t->next) im.triggers.push_back(image_of(*t));
  for (std::int32_t e = 1; e <= velm_event_count; ++e)
    if (event_triggers[e] != nullptr) im.events.emplace_back(e, image_of(*event_triggers[e]));
  // The clamp keeps the copied range within 0 to kCodeSize words, whatever addrp holds.
  im.code.assign(prg.begin(), prg.begin() + std::clamp(addrp, 0, kCodeSize));
  for (std::int32_t k = 1; k <= nstrings && k <= kMaxStrings; ++k) im.strings.push_back(mystrtostr(strings[std::size_t(k)]));
  im.globals = names_of(global_range, nglob);
  im.exports = names_of(export_range, nexp);
  im.locals = names_of(local_range, nloc);
  return im;
}

// Replaces the program held in the globals. It relies on the limits that read_code_image enforces:
// the code must fit prg, the strings their pool, and event numbers their array. The old triggers,
// modules, strings and ranges go first, because the new ones take the same globals.
void install_code_image(const CodeImage& image) {
  destroy_triggers();
  destroy_modules();
  destroy_strings();
  destroy_ranges();
  if (image.has_starting) startingblock = trigger_of(image.starting, new ttrigger);
  if (image.has_final) finalblock = trigger_of(image.final_block, new ttrigger);
  for (const CodeFileTrigger& t : image.triggers) trigger_of(t, new_trigger(nullptr, t.start));
  for (const auto& [e, t] : image.events) {
    // An image may name an event twice; the later handler then replaces the earlier one, which is
    // freed here.
    delete event_triggers[e];
    event_triggers[e] = trigger_of(t, new ttrigger);
  }
  // Clearing the whole area first leaves no words of a longer previous program behind the new
  // code.
  std::fill(prg.begin(), prg.end(), 0);
  std::copy(image.code.begin(), image.code.end(), prg.begin());
  addrp = std::int32_t(image.code.size());
  // The increment comes before the store because strings are numbered from 1, as the code's
  // operands expect.
  for (const std::string& s : image.strings) strings[std::size_t(++nstrings)] = strtomystr(s);
  make_top_ranges();
  scope_of(global_range, image.globals);
  scope_of(export_range, image.exports);
  scope_of(local_range, image.locals);
  // Taken from the name lists, not from the image's own counts, so they agree with the scopes just
  // filled and with the bounds used by Checker.
  nglob = std::int32_t(image.globals.size());
  nexp = std::int32_t(image.exports.size());
  nloc = std::int32_t(image.locals.size());
}

void VELM_load_bin(std::string_view file_name) {
  std::int32_t size = 0;
  foundation::TMemBlock bytes = foundation::GamePakGetMemAndReadFile_RS(file_name, size);
  if (!bytes) throw foundation::Exception("Cannot read " + std::string(file_name));
  // The argument is read and checked in full before the installation starts, so a faulty file
  // throws while the current program is still in place.
  install_code_image(read_code_image(bytes->data(), bytes->size(), file_name));
}

namespace {

void write_file(std::string_view file_name, const void* data, std::size_t size) {
  foundation::OutFile out;
  out.open(foundation::PakHostPath(foundation::GamePakGetAbsoluteName(file_name)), std::string(file_name));
  foundation::FileWriteEx(out, data, size);
  // Comes last, so an exception while opening or writing leaves the function without a commit.
  out.commit();
}

}  // namespace

void VELM_save_bin(std::string_view file_name) {
  const std::vector<std::uint8_t> bytes = write_code_image(current_code_image());
  write_file(file_name, bytes.data(), bytes.size());
}

// Writes two packed date-time words, eight bytes, and then readable lines with the same two
// moments. The CompileDate text is formatted from compile_time itself, whereas the CreateDate text
// is unpacked from the fixed stamp. No part of the program goes into this file.
void VELM_save_ControlCode(std::string_view file_name, std::int64_t compile_time) {
  Writer w;
  const std::uint32_t compiled_at = foundation::DosDateTime(std::time_t(compile_time));
  w.i32(std::int32_t(kControlCodeStamp));
  w.i32(std::int32_t(compiled_at));
  w.bytes("\r\nCreateDate = " + local_text(foundation::DosDateTimeToTime(kControlCodeStamp)) + "\r\n" +
          "CompileDate = " + local_text(std::time_t(compile_time)));
  write_file(file_name, w.out().data(), w.out().size());
}

}  // namespace script
