/*
 * Writes the state of the script machine as text lines and restores it from them. VELM_state_text
 * puts out one keyword section after another: variables, code checksums, trigger marks, running
 * threads and tags. Loading goes in two steps: Reader parses the whole text into a SavedState,
 * throwing on a fault, and then apply copies that record into the live machine. The save functions
 * and the Reader methods mirror each other line by line, so a change of format has to be made on
 * both sides. Variables are matched by name, while triggers and threads go by their position in
 * the lists.
 */
#include "script/velmsave.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"
#include "script/velmdatstr.h"
#include "script/velmemit.h"
#include "script/velmidents.h"
#include "script/velmprocessor.h"
#include "script/velmtags.h"
#include "script/velmthreads.h"
#include "script/velmvariables.h"
#include "world/uview.h"

namespace script {

namespace {

constexpr const char* kEol = "\r\n";
// Lists nested deeper than this are refused (the reader recurses).
constexpr int kMaxListDepth = 256;

// Shown by apply outside the editor when saved threads were dropped because the INST checksum
// differs; the rest of the state is still restored.
const char16_t kNotRunningText[] =
    u"Saved game will load, but mission script will NOT RUN. Reason: this version of the game contains different "
    u"mission script, incompatible with your saved game.";

// ---- Writing -----------------------------------------------------------------------------

bool reads_back(const std::string& text, double r) {
  double back = 0;
  std::string_view t = text;
  // The same trimming as in Reader::parse_real. The two must stay in step, or a text accepted here
  // could be refused at load.
  if (t.size() > 2 && t.ends_with(".0") && t.find_first_of("Ee") != std::string_view::npos) t.remove_suffix(2);
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), back);
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  // NaN equals nothing, itself included, so it is matched by kind. The sign comparison keeps -0.0
  // from passing as 0.0, which == alone would allow.
  return back != back ? r != r : back == r && std::signbit(back) == std::signbit(r);
}

// Prefers the script's own text form of a real and falls back to the shortest std::to_chars form
// when that text would not give back exactly the same value.
std::string real_line(double r) {
  tvalue v;
  set_real(v, r);
  std::string text = to_string(v);
  if (reads_back(text, r)) return text;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, r);
  text.assign(buf, res.ptr);
  // A whole number such as 5 comes out of to_chars as "5" and becomes "5.0". Texts with an
  // exponent stay as they are, and the 'n' in the set does the same for inf and nan.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

// Appends one value, its kind given by the first character of its line. Each kind but a list takes
// exactly one line, which is why line breaks inside strings must be escaped.
void save_value(std::string& out, const tvalue& v) {
  switch (v.typ) {
    case vk_int: out += "i" + std::to_string(v.intval) + kEol; break;
    case vk_real: out += "r" + real_line(v.realval) + kEol; break;
    case vk_addr: out += "a" + std::to_string(v.addrtype) + " " + std::to_string(v.addrval) + kEol; break;
    case vk_string: {
      const std::string s = mystrtostr(v.stringval);
      // A string without line breaks is written raw after one opening quote. There is no closing
      // quote, so quotes and backslashes inside it need no escape.
      if (s.find_first_of("\r\n") == std::string::npos) {
        out += '"' + s + kEol;
        break;
      }
      // The backslash as first character tells the reader that escapes follow. The letters a and b
      // with a line feed between them are written as \a\nb on one line.
      out += '\\';
      for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
      }
      out += kEol;
      break;
    }
    case vk_list: {
      // The count goes ahead of the items, so the list is walked twice. A list of the integers 3
      // and 4 becomes the four lines l2, i3, i4 and ].
      std::int32_t n = 0;
      for (const tlist* l = v.listval; l != nullptr; l = l->next) ++n;
      out += "l" + std::to_string(n) + kEol;
      for (const tlist* l = v.listval; l != nullptr; l = l->next) save_value(out, l->value);
      out += std::string("]") + kEol;
      break;
    }
    // Void cells, and kinds without a case above, are written as a bare '-', for which the reader
    // leaves the cell untouched.
    default: out += std::string("-") + kEol; break;
  }
}

// The names of a scope's first n variables by slot; a slot without an
// identifier has an empty name.
std::vector<std::string> variable_names(const trange* range, std::int32_t n) {
  std::vector<std::string> names(std::size_t(n > 0 ? n : 0));
  for_each_variable(range, [&](const tident& i) {
    // Identifier addresses count from 1 and the vector from 0. If several identifiers share a
    // slot, the first one visited gives the name.
    if (i.addr >= 1 && i.addr <= n && names[std::size_t(i.addr - 1)].empty()) names[std::size_t(i.addr - 1)] = i.name;
  });
  return names;
}

// Writes the keyword, the count, then a name line and a value for each slot. The name is what
// load_variables matches by; the slot number itself is not stored.
void save_variables_type(std::string& out, const char* keyword, std::int32_t n, const trange* range,
                         const tvalue* cells) {
  out += std::string(keyword) + kEol + std::to_string(n) + kEol;
  const std::vector<std::string> names = variable_names(range, n);
  for (std::int32_t k = 0; k < n; ++k) {
    out += names[std::size_t(k)] + kEol;
    save_value(out, cells[k]);
  }
}

void save_variables(std::string& out) {
  save_variables_type(out, "GLOBAL", nglob, global_range, globvars);
  save_variables_type(out, "EXPORT", nexp, export_range, expvars);
  save_variables_type(out, "LOCAL", nloc, local_range, locvars);
}

// These values carry neither name nor count: their place among the entries of velm_var_table that
// are not read-only identifies them. Reordering that table, or changing a readonly flag, shifts
// the meaning of existing saves.
void save_KQ_variables(std::string& out) {
  out += std::string("KQ_VAR") + kEol;
  for (std::int32_t n = 1; n <= kVelmVariableCount; ++n)
    if (!velm_var_table[std::size_t(n - 1)].readonly) save_value(out, read_velm_variable(n));
}

std::string crc_line(const tcrc& c) {
  return std::to_string(c.len) + " " + std::to_string(c.crc1) + " " + std::to_string(c.crc2);
}

// The INST checksum decides at load whether the saved threads can be taken over. The CODE line is
// checked for its form at load but not compared.
void save_code_informations(std::string& out) {
  out += std::string("INST") + kEol + crc_line(get_crc(true)) + kEol;
  out += std::string("CODE") + kEol + crc_line(get_crc(false)) + kEol;
}

void save_triggers_state(std::string& out) {
  out += std::string("TRIGGERS") + kEol;
  // One mark per trigger in list order. At load the number of marks is compared with the number of
  // triggers before any mark is used.
  for (const ttrigger* t = triggers; t != nullptr; t = t->next) out += t->enabled ? '+' : '-';
  out += kEol;
}

void save_event_triggers_state(std::string& out) {
  out += std::string("EVENT_TRIGGERS") + kEol;
  for (std::int32_t e = 1; e <= velm_event_count; ++e) {
    const ttrigger* t = event_triggers[e];
    // An event without a trigger still takes a place, marked 'X', so that the mark at place e
    // belongs to event e.
    out += t == nullptr ? 'X' : t->enabled ? '+' : '-';
  }
  out += kEol;
}

// Gives a trigger the number that trigger_of turns back into a pointer: -2 final block, -1
// starting block, 1 and up the place in the trigger list. 0 stands for no trigger and also for one
// that is not found in the list.
std::int32_t trigger_number(const ttrigger* t) {
  if (t == nullptr) return 0;
  if (t == finalblock) return -2;
  if (t == startingblock) return -1;
  std::int32_t k = 1;
  for (const ttrigger* x = triggers; x != nullptr; x = x->next, ++k)
    if (x == t) return k;
  return 0;
}

void save_thread(std::string& out, const tmythread& t) {
  out += std::string("THREAD") + kEol;
  if (&t == VELM_breaked_thread()) out += std::string("BREAKED") + kEol;
  if (&t == exclusive_thread) out += std::string("EXCLUSIVE") + kEol;
  out += std::string("REG") + kEol;
  save_value(out, t.A);
  // The order is counter, parameter, expression and call stack height. This line must come before
  // the stacks, because they are written without counts and the reader takes their sizes from
  // here.
  out += std::to_string(t.counter) + " " + std::to_string(t.psp) + " " + std::to_string(t.esp) + " " +
         std::to_string(t.csp) + kEol;
  out += std::string("PSTACK") + kEol;
  for (std::int32_t i = 0; i < t.psp; ++i) save_value(out, t.pstack[std::size_t(i)]);
  out += std::string("ESTACK") + kEol;
  for (std::int32_t i = 0; i < t.esp; ++i) save_value(out, t.estack[std::size_t(i)]);
  out += std::string("CSTACK") + kEol;
  // An empty call stack writes no line at all after CSTACK; the reader tests csp in the same way
  // before it takes a line.
  if (t.csp > 0) {
    for (std::int32_t i = 0; i < t.csp; ++i) out += " " + std::to_string(t.cstack[std::size_t(i)]);
    out += kEol;
  }
  out += std::string(t.sync ? "SYNC" : "ASYNC") + kEol;
  out += std::string("TRIGGER") + kEol + std::to_string(trigger_number(t.trigger)) + kEol;
  out += std::string("WAITING") + kEol + std::to_string(t.waiting.typ) + kEol;
  // Which numbers follow depends on the kind of wait. The switch in Reader::thread has to read the
  // same fields in the same order.
  switch (t.waiting.typ) {
    case wait_time: out += std::to_string(t.waiting.time) + kEol; break;
    case wait_sound: out += std::to_string(t.waiting.soundid) + kEol; break;
    case wait_dialog: out += std::to_string(t.waiting.time) + " " + std::to_string(t.waiting.soundid) + kEol; break;
    case wait_mc: out += std::to_string(t.waiting.soundid) + kEol; break;
    case wait_dwait: out += std::to_string(t.waiting.time) + kEol; break;
    default: break;
  }
}

void save_current_threads(std::string& out) {
  out += std::string("THREADS") + kEol;
  // Threads that have stopped but are still waiting for remove_threads are left out.
  for (const tmythread* t = threads; t != nullptr; t = t->next)
    if (t->running) save_thread(out, *t);
  out += std::string("END_OF_THREADS") + kEol;
}

// ---- Reading: the file checked whole into these records, then applied ----------------------

// A value cell that frees what it owns.
struct Cell {
  tvalue v;
  Cell() = default;
  // The source is marked void after the copy, so the two destructors do not both finalize the same
  // value.
  Cell(Cell&& o) noexcept : v(o.v) { o.v.typ = vk_none; }
  Cell& operator=(Cell&& o) noexcept {
    // Without this test a move onto itself would finalize the value and then keep it.
    if (this != &o) {
      finalize_var(v);
      v = o.v;
      o.v.typ = vk_none;
    }
    return *this;
  }
  // A plain copy would leave two cells finalizing the same value.
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;
  ~Cell() { finalize_var(v); }
  // Hands the value to `dest` (released first); the cell is void after.
  void move_to(tvalue& dest) {
    finalize_var(dest);
    dest = v;
    v.typ = vk_none;
  }
};

struct SavedVar {
  std::string name;
  Cell value;
};

struct SavedThread {
  bool breaked = false;
  bool exclusive = false;
  Cell A;
  std::int32_t counter = 0, psp = 0, esp = 0, csp = 0;
  std::vector<Cell> pstack, estack;
  std::vector<std::int32_t> cstack;
  bool sync = true;
  // A number as made by trigger_number. It becomes a pointer in apply.
  std::int32_t trigger = 0;
  tevent waiting;
};

// The whole file in parsed form. The has_ flags and the optionals tell a section that is absent,
// which leaves the live state alone, from one that is present but empty.
struct SavedState {
  bool not_compiled = false;
  bool has_glob = false, has_exp = false, has_loc = false;
  std::vector<SavedVar> glob, exp, loc;
  bool has_kq = false;
  std::vector<Cell> kq;
  // inst_match starts false, so threads are also dropped when no INST section comes before them.
  bool inst_seen = false, inst_match = false;
  std::optional<std::string> triggers_line, events_line;
  bool threads_seen = false, threads_dropped = false;
  std::vector<SavedThread> threads;
  std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>> tags;  // index, value
};

// Walks the text line by line, counting lines for its messages. The name and the text are not
// copied and must outlive the reader; the SavedState it returns owns its strings and refers to
// neither.
class Reader {
 public:
  Reader(const std::string& name, std::string_view text) : name_(name), text_(text) {}

  // Names the line taken last. Code that runs out of text raises line_ first, so that the message
  // points at the line that should have been there.
  [[noreturn]] void fail(const std::string& fault) const {
    throw foundation::Exception(name_ + ": line " + std::to_string(line_) + ": " + fault);
  }

  bool at_end() const { return pos_ >= text_.size(); }

  // The next line without its CR LF (or LF).
  std::string_view line() {
    if (at_end()) {
      ++line_;
      fail("the file ends early");
    }
    // Every line the writer makes ends in CR LF: one without its end is cut.
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      ++line_;
      fail("the file ends early");
    }
    const std::size_t next = end + 1;
    std::string_view l = text_.substr(pos_, end - pos_);
    // The CR is optional, so a text whose line ends were turned into bare LF still loads.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    pos_ = next;
    ++line_;
    return l;
  }

  // The next line without taking it; empty at the end.
  std::string_view peek() {
    // Takes the line and then puts position and line number back. The returned view stays valid
    // because it points into the text. A last line without its LF throws here just as it does in
    // line().
    const std::size_t p = pos_;
    const std::int32_t n = line_;
    if (at_end()) return {};
    std::string_view l = line();
    pos_ = p;
    line_ = n;
    return l;
  }

  // from_chars takes no leading blank or plus sign and reports overflow. The end test refuses
  // trailing text: "12x" gives false although v already holds 12, so v counts only on true.
  static bool parse_int(std::string_view t, std::int32_t& v) {
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
  }

  std::int32_t int_of(std::string_view t, const char* what) {
    std::int32_t v = 0;
    if (!parse_int(t, v)) fail(std::string(what) + " '" + std::string(t) + "' is not an integer");
    return v;
  }

  std::int32_t int_line(const char* what) { return int_of(line(), what); }

  std::int32_t int_line_in(const char* what, std::int32_t lo, std::int32_t hi) {
    const std::int32_t v = int_line(what);
    if (v < lo || v > hi)
      fail(std::string(what) + " " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
  }

  // The blank-separated integers of one line.
  std::vector<std::int32_t> ints_line(const char* what) {
    // Runs of blanks count as one separator and a leading blank is skipped, as the call stack line
    // needs: " 5 7" gives 5 and 7. An empty line gives no numbers, so callers check the size.
    std::vector<std::int32_t> out;
    const std::string_view l = line();
    std::size_t i = 0;
    while (i < l.size()) {
      if (l[i] == ' ') {
        ++i;
        continue;
      }
      std::size_t j = l.find(' ', i);
      if (j == std::string_view::npos) j = l.size();
      out.push_back(int_of(l.substr(i, j - i), what));
      i = j;
    }
    return out;
  }

  static double parse_real(std::string_view t, bool& ok) {
    // The script text form writes ".0" after an exponent (1E20.0).
    if (t.size() > 2 && t.ends_with(".0") && t.find_first_of("Ee") != std::string_view::npos) t.remove_suffix(2);
    double r = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), r);
    // Reads inf and nan as well, which std::to_chars may have written in real_line.
    ok = !t.empty() && ec == std::errc() && end == t.data() + t.size();
    return r;
  }

  // Used to find the end of the KQ_VAR values, which have no count. Section keywords start with
  // capital letters, so they cannot be mistaken for a value.
  static bool is_value_line(std::string_view l) {
    return !l.empty() && std::string_view("-iral\"\\").find(l[0]) != std::string_view::npos;
  }

  // Reads one value with everything nested in it. The cell should be void on entry, because '-'
  // returns without changing it.
  void value(Cell& c, int depth = 0) {
    const std::string_view l = line();
    if (l.empty()) fail("empty value line");
    const std::string_view rest = l.substr(1);
    switch (l[0]) {
      case '-': return;
      case 'i': set_int(c.v, int_of(rest, "integer value")); return;
      case 'r': {
        bool ok = false;
        const double r = parse_real(rest, ok);
        if (!ok) fail("real value '" + std::string(rest) + "' is not a number");
        set_real(c.v, r);
        return;
      }
      case 'a': {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) fail("address value '" + std::string(rest) + "' without an index");
        const std::int32_t scope = int_of(rest.substr(0, blank), "address scope");
        const std::int32_t index = int_of(rest.substr(blank + 1), "address index");
        // The upper bound makes the cast to int8_t below lossless. The index is checked here for
        // parameter-stack addresses alone, which count from 1.
        if (scope < as_stack || scope > 127) fail("address scope " + std::to_string(scope) + " outside -5..127");
        if (scope == as_stack && (index < 1 || index > kStackSize))
          fail("parameter-stack address " + std::to_string(index) + " outside 1.." + std::to_string(kStackSize));
        set_address(c.v, std::int8_t(scope), index);
        return;
      }
      case '"': set_string(c.v, strtomystr(rest)); return;
      case '\\': {
        std::string s;
        for (std::size_t i = 0; i < rest.size(); ++i) {
          if (rest[i] != '\\') {
            s += rest[i];
            continue;
          }
          // Steps onto the character after the backslash, so that an escaped backslash is not
          // taken for the start of another escape.
          if (++i >= rest.size()) fail("string value ends in a lone backslash");
          switch (rest[i]) {
            case '\\': s += '\\'; break;
            case 'r': s += '\r'; break;
            case 'n': s += '\n'; break;
            default: fail(std::string("unknown escape \\") + rest[i] + " in a string value");
          }
        }
        set_string(c.v, strtomystr(s));
        return;
      }
      case 'l': {
        const std::int32_t n = int_of(rest, "list count");
        if (n < 0) fail("list count " + std::to_string(n) + " below 0");
        // The outermost list has depth 0, so 256 levels pass and the 257th is refused.
        if (depth >= kMaxListDepth) fail("lists nested deeper than " + std::to_string(kMaxListDepth));
        // Done before the items are read, so that a count of 0 still gives an empty list and not a
        // void cell.
        empty_list(c.v);
        tlist* cursor = nullptr;
        for (std::int32_t i = 0; i < n; ++i) {
          Cell item;
          value(item, depth + 1);
          add_item_at_end(c.v, cursor, item.v);
        }
        // The closing line confirms the count: with more items than announced, an item would stand
        // here in place of the bracket.
        if (line() != "]") fail("list of " + std::to_string(n) + " values not closed by ']'");
        return;
      }
      default: fail("value line '" + std::string(l.substr(0, 40)) + "' of no value kind");
    }
  }

  void variables(std::vector<SavedVar>& out) {
    const std::int32_t n = int_line("variable count");
    if (n < 0) fail("variable count " + std::to_string(n) + " below 0");
    // A repeated section replaces the earlier one. Nothing is reserved from the count, so a count
    // larger than the lines present ends in a fault and not in a huge allocation.
    out.clear();
    for (std::int32_t i = 0; i < n; ++i) {
      SavedVar v;
      v.name = std::string(line());
      value(v.value);
      out.push_back(std::move(v));
    }
  }

  void code_information(bool inst, SavedState& s) {
    const std::vector<std::int32_t> v = ints_line("checksum");
    if (v.size() != 3) fail("checksum line of " + std::to_string(v.size()) + " numbers, not 3");
    if (!inst) return;
    const tcrc now = get_crc(true);
    s.inst_seen = true;
    // All three numbers must agree with the code loaded now. INST has to precede THREADS, since
    // threads() tests this result.
    s.inst_match = v[0] == now.len && v[1] == now.crc1 && v[2] == now.crc2;
  }

  // The height n was checked against kStackSize with the REG line, or is 0 if there was none.
  void stack(std::vector<Cell>& out, std::int32_t n) {
    out.clear();
    out.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) value(out[std::size_t(i)]);
  }

  // Reads the block after a THREAD line that threads() has already taken. The end of the block is
  // seen with peek, so that the next THREAD or END_OF_THREADS is left for the caller.
  SavedThread thread(std::int32_t ntriggers) {
    SavedThread t;
    bool reg = false;
    for (;;) {
      const std::string_view l = peek();
      if (at_end()) fail("the file ends early, inside a thread");
      if (l == "THREAD" || l == "END_OF_THREADS") break;
      line();
      if (l == "BREAKED") {
        t.breaked = true;
      } else if (l == "EXCLUSIVE") {
        t.exclusive = true;
      } else if (l == "REG") {
        value(t.A);
        const std::vector<std::int32_t> r = ints_line("register");
        // The counter must lie within the loaded code and the heights within the stacks before
        // they are used as sizes here and as loop bounds in apply.
        if (r.size() != 4) fail("register line of " + std::to_string(r.size()) + " numbers, not 4");
        if (r[0] < 0 || r[0] > addrp)
          fail("thread position " + std::to_string(r[0]) + " outside the code 0.." + std::to_string(addrp));
        const char* names[] = {"parameter", "expression", "call"};
        for (int i = 1; i <= 3; ++i)
          if (r[std::size_t(i)] < 0 || r[std::size_t(i)] > kStackSize)
            fail(std::string(names[i - 1]) + " stack height " + std::to_string(r[std::size_t(i)]) + " outside 0.." +
                 std::to_string(kStackSize));
        t.counter = r[0];
        t.psp = r[1];
        t.esp = r[2];
        t.csp = r[3];
        reg = true;
      } else if (l == "PSTACK") {
        stack(t.pstack, t.psp);
      } else if (l == "ESTACK") {
        stack(t.estack, t.esp);
      } else if (l == "CSTACK") {
        if (t.csp > 0) {
          t.cstack = ints_line("call stack entry");
          if (std::int32_t(t.cstack.size()) != t.csp)
            fail("call stack of " + std::to_string(t.cstack.size()) + " entries, its height " + std::to_string(t.csp));
        } else {
          t.cstack.clear();
        }
      } else if (l == "SYNC" || l == "ASYNC") {
        t.sync = l == "SYNC";
      } else if (l == "TRIGGER") {
        t.trigger = int_line_in("thread trigger", -2, ntriggers);
      } else if (l == "WAITING") {
        // Starts from a fresh event, so that fields the wait kind does not use keep their
        // defaults.
        t.waiting = tevent{};
        t.waiting.typ = std::uint8_t(int_line_in("wait kind", 0, 5));
        switch (t.waiting.typ) {
          case wait_time: t.waiting.time = int_line("wait ticks"); break;
          case wait_sound: t.waiting.soundid = int_line("wait sound"); break;
          case wait_dialog: {
            const std::vector<std::int32_t> v = ints_line("dialogue wait");
            if (v.size() != 2) fail("dialogue wait line of " + std::to_string(v.size()) + " numbers, not 2");
            t.waiting.time = v[0];
            t.waiting.soundid = v[1];
            break;
          }
          case wait_mc:
          case wait_dwait: {
            // The commander or the ticks left, when the file holds them.
            std::int32_t v = 0;
            // If the number is absent, the next line is a keyword such as THREAD, which does not
            // parse as an integer. It is then left in place and the field keeps its default.
            if (!at_end() && parse_int(peek(), v)) {
              line();
              (t.waiting.typ == wait_mc ? t.waiting.soundid : t.waiting.time) = v;
            }
            break;
          }
          default: break;
        }
      }
      // Other lines of a block are skipped.
    }
    // Stacks named by the registers must have been given.
    if (reg && (std::int32_t(t.pstack.size()) != t.psp || std::int32_t(t.estack.size()) != t.esp ||
                std::int32_t(t.cstack.size()) != t.csp))
      fail("thread without the stacks its registers name");
    if (!reg && (!t.pstack.empty() || !t.estack.empty() || !t.cstack.empty())) fail("thread stacks before its REG");
    return t;
  }

  void threads(SavedState& s, std::int32_t ntriggers) {
    s.threads_seen = true;
    // Positions, addresses and stack contents have meaning only for the code they were saved with.
    // On a mismatch the section is skipped up to its end mark, unparsed, and the sections after it
    // are still read.
    if (!s.inst_match) {
      s.threads_dropped = true;
      for (;;) {
        if (at_end()) fail("the file ends early, before END_OF_THREADS");
        if (line() == "END_OF_THREADS") return;
      }
    }
    s.threads.clear();
    for (;;) {
      if (at_end()) fail("the file ends early, before END_OF_THREADS");
      const std::string_view l = line();
      if (l == "END_OF_THREADS") return;
      if (l != "THREAD") fail("'" + std::string(l.substr(0, 40)) + "' where THREAD or END_OF_THREADS belongs");
      s.threads.push_back(thread(ntriggers));
    }
  }

  void tag_lines(SavedState& s) {
    std::vector<std::pair<std::int32_t, std::int32_t>> tags;
    for (;;) {
      const std::int32_t value = int_line("tag value");
      if (value == 0) break;
      tags.emplace_back(int_line("tag index"), value);
    }
    s.tags = std::move(tags);
  }

  SavedState read() {
    SavedState s;
    std::int32_t ntriggers = 0;
    // Counted ahead as the upper limit for the trigger numbers of the threads.
    for (const ttrigger* t = triggers; t != nullptr; t = t->next) ++ntriggers;
    while (!at_end()) {
      const std::string_view l = line();
      if (l == "NOT_COMPILED") {
        s.not_compiled = true;
        // Returns before the test for tags below, because the writer puts nothing after this
        // keyword.
        return s;
      } else if (l == "GLOBAL") {
        variables(s.glob);
        s.has_glob = true;
      } else if (l == "EXPORT") {
        variables(s.exp);
        s.has_exp = true;
      } else if (l == "LOCAL") {
        variables(s.loc);
        s.has_loc = true;
      } else if (l == "KQ_VAR") {
        s.kq.clear();
        s.has_kq = true;
        for (std::int32_t n = 1; n <= kVelmVariableCount; ++n) {
          // Skips the same entries as save_KQ_variables, which keeps values and table in step.
          // Fewer values than entries are accepted.
          if (velm_var_table[std::size_t(n - 1)].readonly) continue;
          if (at_end() || !is_value_line(peek())) break;
          Cell c;
          value(c);
          s.kq.push_back(std::move(c));
        }
      } else if (l == "INST" || l == "CODE") {
        code_information(l == "INST", s);
      } else if (l == "TRIGGERS") {
        s.triggers_line = std::string(line());
      } else if (l == "EVENT_TRIGGERS") {
        s.events_line = std::string(line());
      } else if (l == "THREADS") {
        threads(s, ntriggers);
      } else if (l == "TAGS") {
        tag_lines(s);
      }
      // Any other line is skipped.
    }
    // The tags close every file the writer makes; a file without them is cut.
    if (!s.tags) {
      ++line_;
      fail("the file ends early");
    }
    return s;
  }

 private:
  const std::string& name_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::int32_t line_ = 0;
};

// Matches by name without regard to case, so a variable keeps its value when it has moved to
// another slot. Saved names that no longer exist are dropped, and variables absent from the file
// keep their present value.
void load_variables(std::vector<SavedVar>& saved, const trange* range, std::int32_t n, tvalue* cells) {
  const std::vector<std::string> names = variable_names(range, n);
  for (SavedVar& v : saved) {
    if (v.name.empty()) continue;
    for (std::int32_t k = 0; k < n; ++k)
      if (foundation::lower(names[std::size_t(k)]) == foundation::lower(v.name)) {
        v.value.move_to(cells[k]);
        break;
      }
  }
}

// The inverse of trigger_number. With k = 2 the countdown reaches 0 at the second trigger. With k
// = 0 it goes straight below zero and never matches, which gives nullptr.
ttrigger* trigger_of(std::int32_t k) {
  if (k == -2) return finalblock;
  if (k == -1) return startingblock;
  for (ttrigger* t = triggers; t != nullptr; t = t->next)
    if (--k == 0) return t;
  return nullptr;
}

void warn(const std::string& editor_text) {
  if (foundation::UseEditor) world::view().editor_warning(editor_text);
}

// Puts the parsed record into the live machine. Variable areas and triggers must already exist for
// the loaded script, since their cells and flags are filled in here, not created.
void apply(SavedState& s) {
  if (s.not_compiled) {
    compiled = false;
    return;
  }
  if (s.has_glob) load_variables(s.glob, global_range, nglob, globvars);
  if (s.has_exp) load_variables(s.exp, export_range, nexp, expvars);
  if (s.has_loc) load_variables(s.loc, local_range, nloc, locvars);
  if (s.has_kq) {
    std::size_t i = 0;
    // The index i moves on for writable variables alone, matching the order in which they were
    // read.
    for (std::int32_t n = 1; n <= kVelmVariableCount && i < s.kq.size(); ++n)
      if (!velm_var_table[std::size_t(n - 1)].readonly) write_velm_variable(n, s.kq[i++].v);
  }
  if (s.triggers_line) {
    std::size_t n = 0;
    for (const ttrigger* t = triggers; t != nullptr; t = t->next) ++n;
    const std::string& l = *s.triggers_line;
    // Marks are tied to triggers by position, so with 4 marks for 5 triggers none can be assigned
    // reliably, and all triggers are enabled instead.
    if (l.size() == n) {
      std::size_t k = 0;
      for (ttrigger* t = triggers; t != nullptr; t = t->next) t->enabled = l[k++] == '+';
    } else {
      for (ttrigger* t = triggers; t != nullptr; t = t->next) t->enabled = true;
      warn("Number of triggers changed, all triggers are enabled");
    }
  }
  if (s.events_line) {
    const std::string& l = *s.events_line;
    // Stops at the shorter of the event count and the line, so events beyond the end of the line
    // keep their state.
    for (std::int32_t e = 1; e <= velm_event_count && std::size_t(e) <= l.size(); ++e)
      if (ttrigger* t = event_triggers[e]) t->enabled = l[std::size_t(e - 1)] == '+';
  }
  if (s.threads_dropped) {
    if (foundation::UseEditor)
      world::view().editor_warning("Compiled code changed, all running threads are lost");
    else
      world::view().GameDialogOK(kNotRunningText);
  }
  for (SavedThread& st : s.threads) {
    // Each thread is appended, so the file's order is kept and threads already in the list stay
    // ahead of the loaded ones.
    tmythread* t = new_thread();
    // Also resets the cleared flag of a reused thread. Otherwise a later init_thread would take
    // the stacks filled below for empty ones and not release them.
    init_thread(*t);
    st.A.move_to(t->A);
    t->counter = st.counter;
    t->psp = st.psp;
    t->esp = st.esp;
    t->csp = st.csp;
    // Moves the values, so the saved cells are void afterwards. The reader has made sure that each
    // stack has exactly the height used here.
    for (std::int32_t i = 0; i < st.psp; ++i) st.pstack[std::size_t(i)].move_to(t->pstack[std::size_t(i)]);
    for (std::int32_t i = 0; i < st.esp; ++i) st.estack[std::size_t(i)].move_to(t->estack[std::size_t(i)]);
    for (std::int32_t i = 0; i < st.csp; ++i) t->cstack[std::size_t(i)] = st.cstack[std::size_t(i)];
    t->sync = st.sync;
    t->trigger = trigger_of(st.trigger);
    t->waiting = st.waiting;
    // remove_threads frees whatever is not running, so a loaded thread has to be marked as running
    // to stay.
    t->running = true;
    // Only the mission editor's debugger can resume a held thread.
    if (st.breaked && foundation::UseEditor) VELM_set_breaked_thread(t);
    if (st.exclusive) exclusive_thread = t;
  }
  if (s.tags) {
    ResetTags();
    for (const auto& [index, value] : *s.tags) SetTag(index, value);
  }
  // A loaded mission is already past its start, so the starting block is disabled and the machine
  // marked as started.
  if (startingblock != nullptr) startingblock->enabled = false;
  started = true;
}

}  // namespace

std::string VELM_state_text() {
  std::string out;
  // For an uncompiled script this keyword is the whole text; loading it sets compiled to false and
  // changes nothing else.
  if (!compiled) return std::string("NOT_COMPILED") + kEol;
  save_variables(out);
  save_KQ_variables(out);
  save_code_informations(out);
  save_triggers_state(out);
  save_event_triggers_state(out);
  save_current_threads(out);
  // TAGS must stay the last section: the reader takes its presence as proof that the file is
  // complete.
  out += std::string("TAGS") + kEol;
  std::ostringstream tags_out;
  SaveTags(tags_out);
  out += tags_out.str();
  return out;
}

void VELM_load_state_text(const std::string& name, std::string_view text) {
  // A fault in the text throws from read(), before apply has touched the machine, so a refused
  // file leaves the running state as it was.
  SavedState s = Reader(name, text).read();
  apply(s);
}

void VELM_save_state(const std::string& file) {
  // The text is built in full before the file is opened, so a failure while building it does not
  // touch an existing save.
  const std::string text = VELM_state_text();
  foundation::tsoubor f;
  foundation::otevri_soubor_pro_zapis(f, file);
  if (f.txt.out.write(text.data(), text.size()) != text.size())
    throw foundation::Exception(file + ": the file could not be written");
  foundation::zavri_soubor(f);
}

void VELM_load_state(const std::string& file) {
  const foundation::TMemBlock bytes = foundation::GamePakGetMemAndReadFile(file);
  if (!bytes) throw foundation::Exception(file + ": the file cannot be read");
  // The view points into bytes, which lives until the call returns; nothing in the loaded state
  // refers to it afterwards.
  VELM_load_state_text(file, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace script
