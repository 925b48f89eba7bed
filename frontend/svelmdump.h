// The state of the running mission script for the interface scripts
// (KQ_DEBUG_VELM).
//
// The dump is one call text, "FROMKQ_DEBUG_VELM({" + sections + "})", the
// sections in this order, each NAME={...}, with a trailing comma:
//
//   EXPORTS   COUNT (the export area's size), ITEMS [i]={NAME=,VALUE=,}: the
//             export scope's variables in slot order with their values
//   LOCAL     the same for the module scope and its area
//   VARS      COUNT=84, ITEMS [n]={NAME=,VALUE=,}: the built-in variables,
//             each value as the script machine writes it as text
//   TRIGGERS  COUNT, ITEMS [i]=line: the periodic triggers in list order
//   EVENT     COUNT=69, ITEMS [e]=line for each event with a handler
//   ARTIFACT  MAXSIDES=9, MAXARTICONS=15, ITEMS [side+1]={[slot]={STATE=,LAB=,},...}
//             with the slots whose state or laboratory is not 0
//
// Names and texts are UTF-8 long-bracket literals of the 8-bit script texts.
#pragma once

#include <string>

namespace script {
struct tvalue;
struct ttrigger;
}  // namespace script

namespace frontend {

// A variable's value as the dump shows it: "---" void, the integer, the
// real in the general format, a reference's scope ("KQ", "GLOBAL",
// "EXPORT", "MODULE", "STACK" or "VAR[n]") and index, a string between
// double quotes, a list as "[" + its items joined by "," + "]", "???" for
// an unknown kind.
std::string VelmValueText(const script::tvalue& v);
// One trigger's line: "S" for the starting block, "+" enabled, "-"
// disabled; then 5 blanks for the starting block and an unmarked trigger,
// else "[mark]" padded on the left to 5 characters; then two blanks.
std::string VelmTriggerLine(const script::ttrigger& t);
// The whole call text (see above).
std::string VelmDumpText();

// Lua: KQ_DEBUG_VELM() runs the dump text.
void SVelmDumpRegister();

}  // namespace frontend
