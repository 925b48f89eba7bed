// Tables of script expressions and the values they must give, run through
// the script rig in one starting block.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/velm_rig.h"

namespace zarn_testing {

struct VelmCase {
  std::string expr;      // a script expression
  std::string expected;  // its value as the machine prints it
};

// Each expression stored in a variable of its own, after the statements of
// `before`, in one tick; with `quiet` no run-time report may be made.
inline void expect_values(VelmRig& rig, const std::vector<VelmCase>& cases, const std::string& before = "",
                          bool quiet = true) {
  std::string vars, body;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    vars += (i ? ", r" : "r") + std::to_string(i);
    body += "r" + std::to_string(i) + " := " + cases[i].expr + "; ";
  }
  ASSERT_TRUE(rig.compile("var " + vars + "; starting begin " + before + body + "end;")) << rig.error();
  rig.run(1);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(rig.local("r" + std::to_string(i)), cases[i].expected) << cases[i].expr;
  if (quiet) { EXPECT_EQ(rig.reports(), std::vector<std::string>{}); }
}

}  // namespace zarn_testing
