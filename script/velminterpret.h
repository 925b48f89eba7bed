// The interpreter of the script machine (module VELMInterpret): one
// instruction of one thread at a time.
//
// A step reads the opcode at the thread's counter, performs it against the
// thread's accumulator, its three stacks, the script variables and the
// built-ins, and leaves the counter at the next instruction.  Recoverable
// script errors (division by zero, a store through a non-address, an
// unknown opcode, a stack overflow or underflow) are reported through
// runtime_error and the step goes on with the fallback result; errors
// raised by built-ins leave the step as "VELM function \"<name>\" : <text>".
//
// run_steps runs a decoded form of the code: each code position decoded once
// (operands taken out, the sequences the compiler emits for assignments,
// expressions, conditions, loops, calls and returns fused into one entry
// with the instruction count it stands for).  An entry whose guards fail
// (other kinds than integers, a missing cell, a full stack, an error to
// report) runs its first instruction through one_step's rules, so every
// result, error text, code position and step count is that of one
// instruction at a time.  The decoded form is rebuilt when the code area
// changes.
#pragma once

#include <cstdint>

#include "script/velmdatstr.h"

namespace script {

// Executes one instruction of the thread.
void one_step(tmythread& thread);
// one_step while the thread runs and does not wait, at most max_steps
// times; the number of steps made.
std::int32_t run_steps(tmythread& thread, std::int32_t max_steps);

// Resolves a variable of static distance d and number k of the running
// frame (the thread's body when the call stack is empty); nullptr when the
// place lies outside the parameter stack.
tvalue* local_variable(tmythread& thread, std::int32_t d, std::int32_t k);

// How CALL_KQ reaches the built-ins: by default the built-in table
// (velmfunctions.h); tests and benchmarks install their own.
class BuiltinCaller {
 public:
  virtual ~BuiltinCaller() = default;
  // Runs built-in n with its arguments on the thread's parameter stack; the
  // result goes to `result` (void on entry).
  virtual void call(std::int32_t n, tvalue& result, tmythread& thread);
  // The built-in's name; empty for a number outside the table.
  virtual const char* name(std::int32_t n);
  // Its number of parameters (popped after a call); 0 outside the table.
  virtual std::int32_t arity(std::int32_t n);
};
// nullptr restores the built-in table.
void SetBuiltinCaller(BuiltinCaller* caller);

}  // namespace script
