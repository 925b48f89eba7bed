/*
 * Appends instructions to the shared array prg at addrp and gathers string constants, jump labels
 * and remarks beside it. The out functions go through emit, which claims its words before writing
 * them. prepare_output comes first; a jump's operand stays -1 until assign_references runs, so
 * labels must be set before that. The checksum and listing functions only read the result.
 */
#include "script/velmemit.h"

#include <cstring>

#include "foundation/decimalpoint.h"
#include "script/velmdatstr.h"
#include "script/velmlex.h"
#include "script/velmvalue.h"

namespace script {

// The sums are unsigned because signed overflow would be undefined. The weight a + 1 makes the
// order of words count: for the words 5, 7 the full form gives crc1 = 12, crc2 = 5 * 1 + 7 * 2 =
// 19 and len = 2.
tcrc get_crc(bool instructions_only) {
  std::uint32_t crc1 = 0, crc2 = 0, len = 0;
  std::int32_t a = 0;
  while (a >= 0 && a < addrp && a < kCodeSize) {
    const std::int32_t w = prg[std::size_t(a)];
    crc1 += std::uint32_t(w);
    crc2 += std::uint32_t(w) * std::uint32_t(a + 1);
    ++len;
    if (!instructions_only) {
      ++a;
      continue;
    }
    // The range test keeps a word that is no opcode from indexing outside instrparam.
    const char kind = w >= 1 && w <= kOpcodeCount ? instrparam[w] : '-';
    a += 1 + operand_words(kind);
  }
  return {std::int32_t(crc1), std::int32_t(crc2), std::int32_t(len)};
}

// ---- Emission ----------------------------------------------------------------------------

namespace {

// Room for n more words, else the compile ends.
std::size_t reserve(std::int32_t n) {
  // Tested before addrp moves, so a refused instruction claims nothing. With n = 3 the last
  // accepted addrp is 262141.
  if (addrp < 0 || addrp > kCodeSize - n)
    error("Code too long: the program exceeds " + std::to_string(kCodeSize) + " words");
  const std::size_t at = std::size_t(addrp);
  addrp += n;
  return at;
}

std::int32_t words_of(std::int32_t code) {
  const char kind = code >= 1 && code <= kOpcodeCount ? instrparam[code] : '-';
  return 1 + operand_words(kind);
}

// Emits the code with its operands; words beyond the operands given are 0.
void emit(std::int32_t code, std::initializer_list<std::int32_t> operands) {
  const std::int32_t n = words_of(code);
  const std::size_t at = reserve(n);
  prg[at] = code;
  std::int32_t k = 1;
  for (std::int32_t v : operands) {
    // Surplus operands are dropped, so an instruction never spills past the n words reserved for
    // it.
    if (k >= n) break;
    prg[at + std::size_t(k++)] = v;
  }
  for (; k < n; ++k) prg[at + std::size_t(k)] = 0;
}

std::vector<std::string> pool;
tremark* open_remark = nullptr;

}  // namespace

// The label list, the remark list and the pool keep their contents; each has its own destroy
// function.
void prepare_output() {
  addrp = 0;
  open_remark = nullptr;
  prg.fill(0);
}

void out0(std::int32_t code) { emit(code, {}); }
void out1(std::int32_t code, std::int32_t operand) { emit(code, {operand}); }
void out3(std::int32_t code, std::int32_t a, std::int32_t b) { emit(code, {a, b}); }
void out4(std::int32_t code, std::int32_t operand) { emit(code, {operand}); }
void out_call(std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c) { emit(code, {a, b, c}); }

void out1r(std::int32_t code, double value) {
  std::uint64_t bits = 0;
  // Copies the bits, not the value: 1.0 is 0x3FF0000000000000, so the low word is 0 and the high
  // word 0x3FF00000.
  std::memcpy(&bits, &value, sizeof bits);
  emit(code, {std::int32_t(std::uint32_t(bits)), std::int32_t(std::uint32_t(bits >> 32))});
}

void out1s(std::int32_t code, std::string_view text) {
  const std::int32_t n = words_of(code);
  // Checked ahead of emit because new_string runs first, as its argument; otherwise a refused
  // instruction would still leave its text in the pool.
  if (addrp < 0 || addrp > kCodeSize - n) reserve(n);  // raises
  emit(code, {new_string(text)});
}

void nop(std::int32_t code) { emit(code, {}); }

void write_at(std::int32_t at, std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t n = words_of(code);
  // With addrp = 10 and a four-word instruction, the highest position accepted is 6.
  if (at < 0 || at > addrp - n) error("Code position out of range");
  const std::int32_t ops[3] = {a, b, c};
  prg[std::size_t(at)] = code;
  for (std::int32_t k = 1; k < n; ++k) prg[std::size_t(at + k)] = k <= 3 ? ops[k - 1] : 0;
}

// ---- The string pool -----------------------------------------------------------------

std::int32_t new_string(std::string_view text) {
  if (std::int32_t(pool.size()) + nstrings >= kMaxStrings)
    error("Too many string constants: more than " + std::to_string(kMaxStrings));
  pool.emplace_back(text);
  // Counts the strings already indexed as well: with nstrings = 3 and an empty pool the first new
  // text gets 4.
  return nstrings + std::int32_t(pool.size());
}

void index_strings() {
  // Moves in pool order, so each text lands at the number new_string returned and operands already
  // emitted stay valid.
  for (const std::string& s : pool) strings[std::size_t(++nstrings)] = strtomystr(s);
  pool.clear();
}

const std::vector<std::string>& pool_strings() { return pool; }

void destroy_pool() {
  pool.clear();
  destroy_strings();
}

// ---- Labels -------------------------------------------------------------------------------

tlab* labels = nullptr;

// The list owns the label; the pointer is dead after destroy_references.
tlab* new_label() {
  auto* l = new tlab;
  l->next = labels;
  labels = l;
  return l;
}

void new_reference(tlab* label, std::int32_t addr) {
  // assign_references writes to the recorded addresses without a check of its own, so they are
  // bounded here.
  if (addr < 0 || addr >= kCodeSize) error("Code position out of range");
  label->ref.push_back(addr);
}

void set_label(tlab* label, std::int32_t value) {
  label->defined = true;
  label->value = value;
}

void out_jump(std::int32_t code, tlab* label) {
  out1(code, -1);
  // Takes the last emitted word as the operand, so code must have exactly one operand word. A jump
  // at 10 fills 10 and 11, and 11 is recorded.
  new_reference(label, addrp - 1);
}

// Words that refer to an undefined label keep the -1 from out_jump.
void assign_references() {
  for (const tlab* l = labels; l != nullptr; l = l->next)
    if (l->defined)
      for (std::int32_t a : l->ref) prg[std::size_t(a)] = l->value;
}

void destroy_references() {
  while (labels != nullptr) {
    tlab* next = labels->next;
    delete labels;
    labels = next;
  }
}

// ---- Remarks -------------------------------------------------------------------------------

tremark* remarks = nullptr;

void new_remark() {
  if (open_remark != nullptr) {
    open_remark->s = code_remark;
    open_remark->line = currline;
    open_remark->module = module_number;
  }
  auto* r = new tremark;
  r->adr = addrp;
  if (open_remark != nullptr) {
    open_remark->next = r;
  } else {
    // Without an open remark the tail is unknown, so the list is walked to its end.
    tremark** at = &remarks;
    while (*at != nullptr) at = &(*at)->next;
    *at = r;
  }
  open_remark = r;
  code_remark.clear();
}

void destroy_remarks() {
  while (remarks != nullptr) {
    tremark* next = remarks->next;
    delete remarks;
    remarks = next;
  }
  // The open remark was deleted with the list, and new_remark would otherwise write through a
  // dangling pointer.
  open_remark = nullptr;
}

// ---- Listing -------------------------------------------------------------------------------

namespace {

std::string pool_text(std::int32_t index) {
  if (index >= 1 && index <= nstrings && strings[std::size_t(index)] != nullptr)
    return mystrtostr(strings[std::size_t(index)]);
  // Not indexed yet: with nstrings = 3, number 5 is pool[1]. A number that fits neither place is
  // shown as digits.
  const std::int32_t k = index - nstrings - 1;
  if (k >= 0 && std::size_t(k) < pool.size()) return pool[std::size_t(k)];
  return std::to_string(index);
}

std::string instruction_text(std::int32_t a, std::int32_t& words) {
  const std::int32_t code = prg[std::size_t(a)];
  if (code < 1 || code > kOpcodeCount) {
    words = 1;
    return std::to_string(code);
  }
  const char kind = instrparam[code];
  // Cut at addrp, so the listing never steps past the emitted code; operands beyond the cut read
  // as 0.
  words = std::min(1 + operand_words(kind), addrp - a);
  std::string s = instrstrings[code];
  auto word = [&](std::int32_t k) { return k < words ? prg[std::size_t(a + k)] : 0; };
  switch (kind) {
    case 'i': s += ' ' + std::to_string(word(1)); break;
    case 's': s += ' ' + pool_text(word(1)); break;
    case 'r': {
      // Reverses out1r. The casts through uint32_t stop a negative low word from sign-extending
      // over the high half.
      const std::uint64_t bits = std::uint64_t(std::uint32_t(word(1))) | (std::uint64_t(std::uint32_t(word(2))) << 32);
      double r = 0;
      std::memcpy(&r, &bits, sizeof r);
      s += ' ' + foundation::FloatToStr_DOT(r);
      break;
    }
    case '#': s += ' ' + std::to_string(word(1)); break;
    case '$':
    case '%':
      for (std::int32_t k = 1; k <= 3; ++k) s += ' ' + std::to_string(word(k));
      break;
    default: break;
  }
  return s;
}

}  // namespace

std::string code_listing() {
  std::string out;
  const tremark* r = remarks;
  for (std::int32_t a = 0; a < addrp;) {
    std::string notes;
    for (; r != nullptr && r->adr <= a; r = r->next)
      if (!r->s.empty()) notes += ' ' + r->s;
    if (!notes.empty()) out += "//" + notes + "\r\n";
    std::int32_t words = 1;
    const std::string text = instruction_text(a, words);
    std::string pos = std::to_string(a);
    if (pos.size() < 4) pos.insert(0, 4 - pos.size(), ' ');
    out += pos + ": " + text + "\r\n";
    a += words;
  }
  return out;
}

std::string code_line_map() {
  std::int32_t last = 0;
  for (const tremark* r = remarks; r != nullptr; r = r->next) last = r->adr;
  std::string out;
  const tremark* r = remarks;
  const tremark* current = nullptr;
  // Stops before the last remark's address, so that remark, whose line is -1 while open, is never
  // printed.
  for (std::int32_t a = 0; a < last; ++a) {
    while (r != nullptr && r->adr <= a) current = r, r = r->next;
    if (current != nullptr) out += std::to_string(current->module) + ":" + std::to_string(current->line);
    out += "\r\n";
  }
  return out;
}

}  // namespace script
