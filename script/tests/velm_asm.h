// A small assembler for hand-written script machine code, and a clean
// script machine for each test.
//
// One line per instruction: the opcode's name, then its operands separated
// by blanks.  "name:" defines a label, "@name" stands for its code position,
// a real operand is written as a decimal number, a string operand in single
// quotes (added to the string pool).  The reserved words of the '#' and '$'
// kinds are written as 0; padding words of NOP2..NOP6 may be given, else 0.
// "WORD n" places a raw word.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/velmdatstr.h"
#include "script/velminterpret.h"
#include "script/velmprocessor.h"
#include "script/velmthreads.h"
#include "simulation/gameengine.h"
#include "world/udatstr_globals.h"

namespace velm_test {

using namespace script;

struct Program {
  std::vector<std::int32_t> code;
  std::vector<std::string> pool;
  std::map<std::string, std::int32_t> labels;
};

inline std::int32_t opcode_of(const std::string& name) {
  for (std::int32_t op = 1; op <= kOpcodeCount; ++op)
    if (name == instrstrings[op]) return op;
  throw std::runtime_error("unknown opcode " + name);
}

inline Program assemble(const std::vector<std::string>& lines) {
  Program p;
  struct Fix {
    std::size_t at;
    std::string label;
  };
  std::vector<Fix> fixes;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name.empty()) continue;
    if (name.back() == ':') {
      p.labels[name.substr(0, name.size() - 1)] = std::int32_t(p.code.size());
      continue;
    }
    std::vector<std::string> ops;
    std::string rest;
    std::getline(in, rest);
    // Operands: quoted strings may hold blanks.
    for (std::size_t i = 0; i < rest.size();) {
      if (rest[i] == ' ') {
        ++i;
        continue;
      }
      if (rest[i] == '\'') {
        const std::size_t end = rest.find('\'', i + 1);
        ops.push_back(rest.substr(i, end - i + 1));
        i = end + 1;
        continue;
      }
      const std::size_t end = rest.find(' ', i);
      ops.push_back(rest.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? rest.size() : end;
    }
    if (name == "WORD") {
      p.code.push_back(std::stoi(ops.at(0)));
      continue;
    }
    const std::int32_t op = opcode_of(name);
    p.code.push_back(op);
    const char kind = instrparam[op];
    auto word = [&](std::size_t i) {
      if (i >= ops.size()) {
        p.code.push_back(0);
      } else if (ops[i][0] == '@') {
        fixes.push_back({p.code.size(), ops[i].substr(1)});
        p.code.push_back(0);
      } else {
        p.code.push_back(std::stoi(ops[i]));
      }
    };
    switch (kind) {
      case 'r': {
        const double r = std::stod(ops.at(0));
        std::uint64_t bits;
        std::memcpy(&bits, &r, sizeof bits);
        p.code.push_back(std::int32_t(std::uint32_t(bits)));
        p.code.push_back(std::int32_t(std::uint32_t(bits >> 32)));
        break;
      }
      case 's':
        if (!ops.empty() && ops[0][0] == '\'') {
          p.pool.push_back(ops[0].substr(1, ops[0].size() - 2));
          p.code.push_back(std::int32_t(p.pool.size()));
        } else {
          word(0);
        }
        break;
      default:
        for (std::int32_t i = 0; i < operand_words(kind); ++i) word(std::size_t(i));
        break;
    }
  }
  for (const Fix& f : fixes) p.code[f.at] = p.labels.at(f.label);
  return p;
}

// Every piece of the script machine's state empty; the game tick 0.
inline void reset_machine() {
  kill_threads();
  destroy_triggers();
  destroy_modules();
  free_vars();
  destroy_strings();
  prg.fill(0);
  addrp = 0;
  compiled = started = false;
  exclusive_thread = nullptr;
  this_thread = nullptr;
  VELMTickOffset = 0;
  dialog_wait = 0;
  simulation::tick = 0;
  world::dialogue_skipped = false;
  reset_runtime_errors();
  SetBuiltinCaller(nullptr);
}

// Loads the program into the code area and its strings into the pool, and
// makes variable areas of the given sizes.
inline void load(const Program& p, std::int32_t globals = 8, std::int32_t exports = 4, std::int32_t modules = 4) {
  reset_machine();
  std::copy(p.code.begin(), p.code.end(), prg.begin());
  addrp = std::int32_t(p.code.size());
  for (const std::string& s : p.pool) strings[std::size_t(++nstrings)] = strtomystr(s);
  nglob = globals;
  nexp = exports;
  nloc = modules;
  prepare_vars();
  compiled = true;
}

}  // namespace velm_test
