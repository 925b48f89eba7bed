// The parser of the script compiler (module VELMSyntax).
//
// One source file is read through the lexer and turned into machine code in
// a single pass, with no syntax tree: each rule writes its instructions
// through the emitter as soon as it has recognised them.  Jumps to places
// not yet known go through labels; every use of a script identifier or of a
// built-in variable or function is emitted as a four-word placeholder
// (NOP4) and recorded as a use, which the linker later overwrites with the
// real instruction, so a source may use names that a later part of it, or
// a later source, defines.
//
// A module is a sequence of items:
//
//   starting | final | campaign  <definitions> <command> ;
//   [every N [+ M]] [trigger E] [marked N] do <definitions> <command> ;
//   on <event> [(p1, ..., pn)] [marked N] do <definitions> <command> ;
//   var a, b;   export a, b;   [export] function f(a, var b); <definitions> begin ... end;
//
// Every body (block, task, event handler, function) gets a scope of its
// own; its variables live on the thread's parameter stack and start as 0.
// The code of functions declared inside a body is emitted inside it and
// jumped over.  Expressions leave their value in the accumulator; binary
// operators PUSH the left operand, evaluate the right one and combine.
// Priorities, loosest first: or xor | and | not in | union diff | isect |
// comparisons | ^ | + - | * div mod / | & | prefix -.
//
// The first error raises the compile error of the lexer and ends the
// compile.
#pragma once

#include <cstdint>
#include <string_view>

namespace script {

// Parses the open source (velmlex.h) as one module up to its end; true on
// success.  Every error raises VelmCompileError.
bool module(bool campaign, std::string_view module_name);

}  // namespace script
