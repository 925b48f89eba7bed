/*
 * Defines the script machine's shared state and the tables describing its instruction set. Code,
 * strings, variables, threads and triggers are plain globals that loading, running and closing a
 * program all work on, so their order of release and refill is up to the callers.
 */
#include "script/velmdatstr.h"

namespace script {

// Position is the opcode, so a wrong letter makes whoever steps through the code lose the start of
// the next instruction. CALL, 73, has '%' and thus takes four words in all.
const world::parray<char, 1, kOpcodeCount> instrparam = {{
    'i', 'i', 'i', '-', '-', '-', '-', '-', '-', '-',  //  1..10
    '-', '-', '-', '-', '-', '-', '-', '-', '-', '-',  // 11..20
    '-', '-', '-', '-', '-', '-', '-', '-', '-', '-',  // 21..30
    '-', '-', '-', '-', '-', '-', '-', '-', '-', '-',  // 31..40
    '-', '-', '-', '-', '-', '-', '-', '-', '-', '-',  // 41..50
    '-', 'i', '#', '#', '#', '#', '$', '#', '#', '#',  // 51..60
    '#', '$', '#', '#', '#', '#', '$', '-', 'i', 'r',  // 61..70
    's', '#', '%', '-', '-', '-', '1', '2', '3', '4',  // 71..80
    '5',                                               // 81
}};

// Must keep the order of the op_ numbers.
const world::parray<const char*, 1, kOpcodeCount> instrstrings = {{
    "IFFALSE",      "IFTRUE",       "GO",           "TICKTEST",     "ENABLE",
    "DISABLE",      "ENABLE_MARKED", "DISABLE_MARKED", "MARK",       "SYNC",
    "ASYNC",        "PLUS",         "MINUS",        "NEG",          "MUL",
    "DIV",          "MOD",          "DIVREAL",      "INC",          "DEC",
    "EQUAL",        "LESS",         "LESSEQUAL",    "GREATER",      "GREATEREQUAL",
    "NONEQUAL",     "AND",          "OR",           "XOR",          "NOT",
    "LAND",         "LOR",          "LXOR",         "LNOT",         "EMPTY",
    "LIST",         "ADD",          "STR",          "ARRAY",        "TIME",
    "IN",           "UNION",        "ISECT",        "DIFF",         "DOUBLE",
    "PUSH",         "POP",          "FOR_IN",       "FOR_TO",       "FOR_DOWNTO",
    "PPUSH",        "PPOPN",        "LD_GLOB",      "LD_EXP",       "LD_LOC",
    "LD_KQVAR",     "LD_VAR",       "LD_FROM_GLOB", "LD_FROM_EXP",  "LD_FROM_LOC",
    "LD_FROM_KQVAR", "LD_FROM_VAR", "LD_ADDR_GLOB", "LD_ADDR_EXP",  "LD_ADDR_LOC",
    "LD_ADDR_KQVAR", "LD_ADDR_VAR", "ST_TO_ADDR",   "LD_INT",       "LD_REAL",
    "LD_STRING",    "CALL_KQ",      "CALL",         "RET",          "END",
    "NOP",          "NOP2",         "NOP3",         "NOP4",         "NOP5",
    "NOP6",
}};

std::int32_t operand_words(char kind) {
  switch (kind) {
    case 'i':
    case 's': return 1;
    case 'r': return 2;
    case '#':
    case '$':
    case '%': return 3;
    // A digit is its own count: NOP6 (81) has '5', giving 5. Other letters, '-' included, give 0.
    default: return kind >= '1' && kind <= '5' ? kind - '0' : 0;
  }
}

tcodearea prg;
std::int32_t addrp = 0;

std::array<tmystring*, kMaxStrings + 1> strings{};
std::int32_t nstrings = 0;

// PrepareToRun asserts that these three are null, so old areas must be freed first.
tvalue* globvars = nullptr;
tvalue* expvars = nullptr;
tvalue* locvars = nullptr;
std::int32_t nglob = 0, nexp = 0, nloc = 0;

tmythread* threads = nullptr;
ttrigger* triggers = nullptr;
ttrigger* startingblock = nullptr;
ttrigger* finalblock = nullptr;
ttrigger* campaignblock = nullptr;
world::parray<ttrigger*, 1, velm_event_count> event_triggers;
tmodule* modules = nullptr;

bool compiled = false;
bool started = false;
tmythread* exclusive_thread = nullptr;
std::int32_t VELMTickOffset = 0;
std::int16_t dialog_wait = 0;

tmythread* this_thread = nullptr;

void destroy_strings() {
  // Starts at 1 as slot 0 is unused; the second bound keeps the index inside the array.
  for (std::int32_t k = 1; k <= nstrings && k <= kMaxStrings; ++k) destroy_string(strings[std::size_t(k)]);
  // With the count at 0, a repeated call frees nothing twice.
  nstrings = 0;
}

}  // namespace script
