// A mission script for the saved-game tests: threads that wait, a
// periodic task and an event handler.
#pragma once

#include <string>
#include <vector>

#include "script/tests/velm_asm.h"
#include "script/velmcodefile.h"

namespace saves_testing {

using namespace velm_test;

inline constexpr std::int32_t kWait = 67, kSetTag = 109, kTickVar = 1;

// The starting block counts in global 1 and waits 3 ticks between counts;
// a task every 10 ticks keeps the count as tag <time>; the UnitDestroyed
// handler keeps the time of the death as tag -1.
inline CodeImage counting_mission() {
  const std::string tick = "LD_KQVAR " + std::to_string(kTickVar);
  const std::vector<std::string> code = {
      "start:", "LD_ADDR_GLOB 1", "PUSH", "LD_GLOB 1", "INC", "ST_TO_ADDR", "LD_INT 3", "PPUSH",
      "CALL_KQ " + std::to_string(kWait), "GO @start",
      "every:", tick, "PPUSH", "LD_GLOB 1", "PPUSH", "CALL_KQ " + std::to_string(kSetTag), "END",
      "died:", "LD_INT -1", "PPUSH", tick, "PPUSH", "CALL_KQ " + std::to_string(kSetTag), "END"};
  const Program p = assemble(code);
  CodeImage im;
  im.has_starting = true;
  im.starting.start = p.labels.at("start");
  CodeFileTrigger every;
  every.start = p.labels.at("every");
  every.periode = 10;
  im.triggers.push_back(every);
  CodeFileTrigger died;
  died.start = p.labels.at("died");
  im.events.emplace_back(SE_UnitDestroyed, died);
  im.code = p.code;
  im.globals = {"count"};
  im.nglob = 1;
  return im;
}

}  // namespace saves_testing
