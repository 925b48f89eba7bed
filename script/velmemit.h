// The code emitter of the script compiler (modules VELMOutput and
// VELMReferences).
//
// All sources of a mission compile into the one code area `prg` (262,144
// words, velmdatstr.h), one after another from position 0; `addrp` is the
// next free word.  An instruction takes the words its operand kind gives
// (1 + operand_words(instrparam[op])).  Every emission checks the room left:
// code beyond the code area's end is the compile error "Code too long: the
// program exceeds 262144 words", never a write past it.
//
// String constants go to the pool in order of creation (equal texts are not
// merged); string i is the i-th constant, and `index_strings` moves the pool
// into the machine's `strings[1..nstrings]` when the compile ends.  More than
// 65,536 constants is the compile error "Too many string constants".
//
// Jumps to places not known yet go through labels: the jump is emitted with
// the operand -1 and its operand word recorded under the label;
// `assign_references` patches every recorded word of every defined label
// once, after the last source.
//
// Remarks tie code positions to source text: before every command the
// parser opens a remark; closing it stores the lexer's `code_remark` (the
// texts of the tokens consumed since), `currline` and the source number.
// The listing and its line map are built from them.
//
// Checksums (`get_crc`): walking positions a = 0 .. addrp - 1, every counted
// word w adds w to crc1 and w * (a + 1) to crc2, in 32-bit arithmetic that
// wraps; len counts the words.  The instruction form counts only opcode
// words, stepping over each instruction's operands, so it does not change
// when only operands change.  A saved game keeps both forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

struct tcrc {
  std::int32_t crc1 = 0;
  std::int32_t crc2 = 0;
  std::int32_t len = 0;
  bool operator==(const tcrc&) const = default;
};

// The checksums of the loaded program; instructions_only counts opcodes.
tcrc get_crc(bool instructions_only);

// ---- Emission ----------------------------------------------------------------------------

// addrp 0, no open remark, the whole code area zero.
void prepare_output();
// One instruction: the code alone; code and one operand; code and two
// operands then a zero word; code, one operand and two zero words; code and
// a real (low word first); code and a new pool string's number.
void out0(std::int32_t code);
void out1(std::int32_t code, std::int32_t operand);
void out3(std::int32_t code, std::int32_t a, std::int32_t b);
void out4(std::int32_t code, std::int32_t operand);
void out1r(std::int32_t code, double value);
void out1s(std::int32_t code, std::string_view text);
// CALL and CALL_KQ carry three operands.
void out_call(std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c);
// A NOP-family code with its zero words (NOP4: the linker's placeholder).
void nop(std::int32_t code);
// Writes an instruction over words emitted before (a placeholder); addrp is
// not changed.  The instruction must fit in the words from `at` to addrp.
void write_at(std::int32_t at, std::int32_t code, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0);

// ---- The string pool -----------------------------------------------------------------

// Appends the text; its number (the pool's new count).
std::int32_t new_string(std::string_view text);
// The pool as the machine's string array strings[1..nstrings].
void index_strings();
// The texts of the pool not yet indexed.
const std::vector<std::string>& pool_strings();
// Frees the pool and the machine's strings.
void destroy_pool();

// ---- Labels -------------------------------------------------------------------------------

struct tlab {
  bool defined = false;
  std::int32_t value = 0;
  std::vector<std::int32_t> ref;  // code words that receive the value
  tlab* next = nullptr;
};
extern tlab* labels;  // newest first

tlab* new_label();
// The word at `addr` receives the label's value when references are assigned.
void new_reference(tlab* label, std::int32_t addr);
void set_label(tlab* label, std::int32_t value);
// A jump to the label: the code and the operand -1, recorded under it.
void out_jump(std::int32_t code, tlab* label);
void assign_references();
void destroy_references();

// ---- Remarks -------------------------------------------------------------------------------

struct tremark {
  std::string s;
  std::int32_t adr = 0;
  std::int32_t line = -1;    // -1 while open
  std::int32_t module = -1;  // -1 while open
  tremark* next = nullptr;
};
extern tremark* remarks;  // in code order; the last is the open one

// Closes the open remark with the lexer's code_remark, currline and source
// number, and opens one at addrp; code_remark is emptied.
void new_remark();
void destroy_remarks();

// ---- Listing -------------------------------------------------------------------------------

// The code listing: for each instruction, "// " and the remarks that start
// at or before it and were not written yet, then its position right-aligned
// in four characters, ": ", its name and its operands.  One line each,
// ending in "\r\n".
std::string code_listing();
// One line per code word up to the start of the last remark: source number,
// ':' and the line of the latest remark at or before it (empty lines before
// the first remark).
std::string code_line_map();

}  // namespace script
