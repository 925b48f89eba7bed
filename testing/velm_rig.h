// A test rig for mission scripts: VELM sources compiled and linked by the
// real compiler against a small generated world (the scenario kit), run
// for a number of game ticks (each runs one script tick inside DoGameTick),
// with what came out of it: the scripts' variables, the machine's run-time
// reports and every call the core made to the presentation.
//
//   zarn_testing::VelmRig rig({.units = "human 1 at 8,8 class 1\n"});
//   ASSERT_TRUE(rig.compile("var n; every 1 do begin n := n + 1; enable end;")) << rig.error();
//   rig.run(5);
//   EXPECT_EQ(rig.local("n"), "4");
//
// The rig owns the script machine while it lives and leaves it empty; a new
// rig starts as a mission does (the built-ins' mission start run, no script
// areas, no tags, orders not queued).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testing/recording_view.h"
#include "testing/scenario.h"

namespace zarn_testing {

struct VelmSource {
  std::string name;
  std::string text;
  bool enabled = true;  // a disabled module keeps its source number and is skipped
};

class VelmRig {
 public:
  struct Setup {
    Scenario::Setup world{.width = 30, .height = 20, .seed = 5, .relief = 0};
    std::string units;  // Scenario::add lines
  };
  explicit VelmRig(const Setup& setup);
  VelmRig() : VelmRig(Setup{}) {}
  ~VelmRig();
  VelmRig(const VelmRig&) = delete;
  VelmRig& operator=(const VelmRig&) = delete;

  // One mission module named "Mission"; false (the text in error()) on a
  // compile or link error.
  bool compile(std::string_view source);
  // Modules in mission order, then libraries.
  bool compile(const std::vector<VelmSource>& modules, const std::vector<VelmSource>& libraries = {});
  const std::string& error() const { return error_; }

  // Game ticks through the scenario kit; the first runs the starting block.
  void run(std::int32_t ticks);

  // Text forms (as the machine prints values) of a module's variable, an
  // exported variable; "<none>" when the program has no such variable.
  std::string local(std::string_view name, std::string_view module = "Mission") const;
  std::string exported(std::string_view name) const;

  // The run-time reports so far, in order.
  const std::vector<std::string>& reports() const { return reports_; }
  // The core's calls to the presentation since the rig was made.
  const std::vector<std::string>& calls() const { return view_->calls; }
  // The recording view itself (to set what it answers).
  RecordingView& view() { return *view_; }
  const std::vector<std::uint32_t>& sums() const { return game_->sums(); }
  Scenario& game() { return *game_; }

 private:
  std::unique_ptr<Scenario> game_;
  std::unique_ptr<RecordingView> view_;
  std::vector<std::string> reports_;
  std::string error_;
};

// The machine's state emptied: threads, triggers, variables, strings,
// scopes, code; the script areas, the tags and the append flag of orders.
void reset_velm_machine();

}  // namespace zarn_testing
