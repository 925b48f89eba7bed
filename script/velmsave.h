// The script state in a saved game (module VELMLoadSave): velm.txt, the
// values of the script variables by name, the writable built-in variables,
// the code checksums, the trigger states, the running threads and the tags.
// The saved-game archive (saves/usavegame.h) writes it after the map stream
// and reads it after the mission's program has been loaded again.
//
// The file is lines ended by CR LF: either the one line "NOT_COMPILED" or
//
//   GLOBAL / EXPORT / LOCAL   count, then per variable its name and value
//   KQ_VAR                    every writable built-in variable's value, in
//                             number order
//   INST, CODE                "length crc1 crc2" of the opcode words and of
//                             all code words
//   TRIGGERS                  one '+'/'-' per trigger of the list
//   EVENT_TRIGGERS            69 characters: 'X' no handler, '+', '-'
//   THREADS                   THREAD blocks, then END_OF_THREADS
//   TAGS                      the tag lines (script/velmtags.h)
//
// A value is written as lines that begin with its kind: "-" void, "i<n>",
// "r<real>", "a<scope> <index>", '"' and the string's bytes to the end of
// the line, "l<count>", the elements and "]".  A string that holds a CR or
// LF, which the raw form cannot carry, is written as '\' and the string
// with "\\", "\r" and "\n" for backslash, CR and LF.  A real is written in
// its script text form (1E20 as "1E20.0", which the reader takes) unless
// that form does not read back exactly; then in the shortest form that
// does, so a loaded game computes with the same number.
//
// A thread block: THREAD, [BREAKED], REG with A and "counter psp esp csp",
// PSTACK and ESTACK with psp and esp values (deepest first), CSTACK with
// one line " e1 e2 ..." when csp > 0, SYNC or ASYNC, TRIGGER with -2 final
// block, -1 starting block, k the k-th trigger, 0 none, WAITING with the
// wait kind and for kind 1 the ticks, 2 the sound, 3 "ticks sound".  Kinds
// 4 (an AI commander) and 5 (a dialogue wait) add one line with the
// commander's number or the ticks left, so that the wait goes on as it
// would have; the thread that runs alone (ExclusiveOn) carries a line
// EXCLUSIVE after THREAD.  A reader that does not know these lines skips
// them as unknown lines of the block.
//
// The reader checks the whole file before it changes anything: every
// stack height against the stacks' 2048 entries and the values present,
// the code position against the program, every trigger number against the
// trigger list, every wait kind and value line.  A damaged file is refused
// with "<file>: line <n>: <fault>" and the script state stays as it was.
// Every line must end in its line end and a compiled state must reach the
// TAGS section's closing line: a file cut anywhere is refused with "the
// file ends early".
// A BREAKED line (the mission editor's debugger held that thread) counts
// only in the mission editor.  Saved threads are restored only when the
// instruction checksum matches the program's (a file without INST before
// THREADS counts as a mismatch); otherwise the game dialog tells the
// player once that the script will not run.
#pragma once

#include <string>
#include <string_view>

namespace script {

// Creates the file (a game path) and writes the script state into it.
void VELM_save_state(const std::string& file);
// Restores the script state from the file, read through the game's file
// layer.
void VELM_load_state(const std::string& file);

// The same over memory: the file's text, and the text read as the file
// `name` (the name only labels errors).
std::string VELM_state_text();
void VELM_load_state_text(const std::string& name, std::string_view text);

}  // namespace script
