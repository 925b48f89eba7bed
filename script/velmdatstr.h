// The script machine's shared state (module VELMDatStr): the code area, the
// string pool, the script variables, the thread and trigger records and the
// instruction set.
//
// Code is a flat array of 32-bit words: an instruction is its opcode (1..81)
// and the operand words its kind in `instrparam` gives:
//
//   '-' none    'i' one integer    's' one string number (1-based)
//   'r' a real, low word first     '#' an index, then two words 0
//   '$' a static distance, a variable number, one word 0
//   '%' the target position, the display depth, the number of arguments
//   '1'..'5' that many padding words
//
// All of it belongs to the main thread.
#pragma once

#include <array>
#include <cstdint>

#include "script/velm_events.h"
#include "script/velmvalue.h"
#include "world/udatstr_types.h"

namespace script {

// ---- Sizes --------------------------------------------------------------------------

inline constexpr std::int32_t kCodeSize = 262144;   // words of the code area
inline constexpr std::int32_t kMaxStrings = 65536;  // strings of the pool
inline constexpr std::int32_t kStackSize = 2048;    // entries of each thread stack
// Instructions after which a thread that has not waited writes one warning
// to the script log; it goes on running.
inline constexpr std::int32_t kLongRunSteps = 100000000;

// ---- Instruction set ----------------------------------------------------------------

enum : std::int32_t {
  op_IFFALSE = 1,
  op_IFTRUE = 2,
  op_GO = 3,
  op_TICKTEST = 4,
  op_ENABLE = 5,
  op_DISABLE = 6,
  op_ENABLE_MARKED = 7,
  op_DISABLE_MARKED = 8,
  op_MARK = 9,
  op_SYNC = 10,
  op_ASYNC = 11,
  op_PLUS = 12,
  op_MINUS = 13,
  op_NEG = 14,
  op_MUL = 15,
  op_DIV = 16,
  op_MOD = 17,
  op_DIVREAL = 18,
  op_INC = 19,
  op_DEC = 20,
  op_EQUAL = 21,
  op_LESS = 22,
  op_LESSEQUAL = 23,
  op_GREATER = 24,
  op_GREATEREQUAL = 25,
  op_NONEQUAL = 26,
  op_AND = 27,
  op_OR = 28,
  op_XOR = 29,
  op_NOT = 30,
  op_LAND = 31,
  op_LOR = 32,
  op_LXOR = 33,
  op_LNOT = 34,
  op_EMPTY = 35,
  op_LIST = 36,
  op_ADD = 37,
  op_STR = 38,
  op_ARRAY = 39,
  op_TIME = 40,
  op_IN = 41,
  op_UNION = 42,
  op_ISECT = 43,
  op_DIFF = 44,
  op_DOUBLE = 45,
  op_PUSH = 46,
  op_POP = 47,
  op_FOR_IN = 48,
  op_FOR_TO = 49,
  op_FOR_DOWNTO = 50,
  op_PPUSH = 51,
  op_PPOPN = 52,
  op_LD_GLOB = 53,
  op_LD_EXP = 54,
  op_LD_LOC = 55,
  op_LD_KQVAR = 56,
  op_LD_VAR = 57,
  op_LD_FROM_GLOB = 58,
  op_LD_FROM_EXP = 59,
  op_LD_FROM_LOC = 60,
  op_LD_FROM_KQVAR = 61,
  op_LD_FROM_VAR = 62,
  op_LD_ADDR_GLOB = 63,
  op_LD_ADDR_EXP = 64,
  op_LD_ADDR_LOC = 65,
  op_LD_ADDR_KQVAR = 66,
  op_LD_ADDR_VAR = 67,
  op_ST_TO_ADDR = 68,
  op_LD_INT = 69,
  op_LD_REAL = 70,
  op_LD_STRING = 71,
  op_CALL_KQ = 72,
  op_CALL = 73,
  op_RET = 74,
  op_END = 75,
  op_NOP = 76,
  op_NOP2 = 77,
  op_NOP3 = 78,
  op_NOP4 = 79,
  op_NOP5 = 80,
  op_NOP6 = 81,
};
inline constexpr std::int32_t kOpcodeCount = 81;

// Operand kind and name of every opcode 1..81.
extern const world::parray<char, 1, kOpcodeCount> instrparam;
extern const world::parray<const char*, 1, kOpcodeCount> instrstrings;
// Operand words after the opcode for an operand kind (0 for '-').
std::int32_t operand_words(char kind);

// ---- Threads and triggers -----------------------------------------------------------

struct tmodule;
struct trange;

struct ttrigger {
  std::int32_t start = 0;    // code position of the body
  std::int32_t mark = 0;     // 0 none
  std::int32_t periode = 0;  // period in ticks
  std::int32_t offset = 0;   // first tick
  bool enabled = false;
  std::int32_t modnum = 0;   // source module number
  std::int32_t linenum = 0;  // source line
  tmodule* module = nullptr;  // only while compiling
  ttrigger* next = nullptr;
};

struct tmodule {
  trange* range = nullptr;  // the module's identifier scope
  tmodule* next = nullptr;
};

// Wait kinds of `tevent::typ`.
inline constexpr std::uint8_t wait_none = 0;
inline constexpr std::uint8_t wait_time = 1;    // Wait(t)
inline constexpr std::uint8_t wait_sound = 2;   // until the sound ends
inline constexpr std::uint8_t wait_dialog = 3;  // a spoken line in sync mode
inline constexpr std::uint8_t wait_mc = 4;      // while the AI commander exists
inline constexpr std::uint8_t wait_dwait = 5;   // DWait(t)

struct tevent {
  std::uint8_t typ = wait_none;
  std::int32_t time = 0;     // ticks left
  std::int32_t soundid = 0;  // a sound handle; an AI commander for kind 4
};

struct tmythread {
  bool running = false;
  std::int32_t counter = 0;  // code position of the next word
  tevent waiting;
  tvalue A;  // the accumulator
  std::int32_t esp = 0, psp = 0, csp = 0;
  ttrigger* trigger = nullptr;  // the trigger it was started for, or none
  bool sync = true;
  std::array<tvalue, kStackSize> estack;
  std::array<tvalue, kStackSize> pstack;
  std::array<std::int32_t, kStackSize> cstack{};
  tmythread* next = nullptr;
  // Its stacks are as a new thread's since it was freed (a spare thread).
  bool cleared = false;
};

// ---- Shared state -------------------------------------------------------------------

// The code area.  Any access that may write (the non-const operator[],
// begin, end, data, fill) counts as a change: its generation grows, and the
// machine rebuilds its decoded form of the code before it runs it again.
// Reads through a const reference change nothing.
class tcodearea {
 public:
  using value_type = std::int32_t;
  std::int32_t& operator[](std::size_t i) {
    ++generation_;
    return words_[i];
  }
  const std::int32_t& operator[](std::size_t i) const { return words_[i]; }
  std::int32_t* begin() { return data(); }
  std::int32_t* end() { return data() + kCodeSize; }
  const std::int32_t* begin() const { return words_.data(); }
  const std::int32_t* end() const { return words_.data() + kCodeSize; }
  std::int32_t* data() {
    ++generation_;
    return words_.data();
  }
  const std::int32_t* data() const { return words_.data(); }
  void fill(std::int32_t w) {
    ++generation_;
    words_.fill(w);
  }
  static constexpr std::size_t size() { return kCodeSize; }
  std::uint64_t generation() const { return generation_; }

 private:
  std::array<std::int32_t, kCodeSize> words_{};
  std::uint64_t generation_ = 0;
};

extern tcodearea prg;
extern std::int32_t addrp;  // code length

// The string pool, strings[1..nstrings] (strings[0] unused).
extern std::array<tmystring*, kMaxStrings + 1> strings;
extern std::int32_t nstrings;

// Variable areas: variable k of a scope is the cell [k - 1].
extern tvalue* globvars;
extern tvalue* expvars;
extern tvalue* locvars;
extern std::int32_t nglob, nexp, nloc;

extern tmythread* threads;  // in order of creation
extern ttrigger* triggers;  // periodic triggers in declaration order
extern ttrigger* startingblock;
extern ttrigger* finalblock;
extern ttrigger* campaignblock;
extern world::parray<ttrigger*, 1, velm_event_count> event_triggers;
extern tmodule* modules;

extern bool compiled;
extern bool started;
extern tmythread* exclusive_thread;
extern std::int32_t VELMTickOffset;
// Ticks a thread keeps waiting after a spoken line's sound ended (0: none);
// set by the built-ins' initialisation.
extern std::int16_t dialog_wait;

// The thread of the step being executed.  The code position of the
// instruction being executed is `lastVELM` (velmvm.h).
extern tmythread* this_thread;

// Frees every string of the pool; nstrings becomes 0.
void destroy_strings();

}  // namespace script
