// Dedicated server: the windowless and console server shell.
//
// The server build's start-up creates the desktop form only, starts the
// server core (SDedicated_Start) before the message loop and stops the
// console thread at shutdown.  The core keeps its game lists and settings,
// hosts matches from them and takes remote administration by chat.  Its
// start prepares nothing and no console thread runs.
#pragma once

#include <atomic>
#include <memory>

namespace server {

// Prepares the server's lists and settings, makes sure one game is defined
// and loads the game list named in the settings, or dedigames\default.KQGAME
// when none is named and that file exists.  Reports no failure.
void SDedicated_Start();

// The console thread of the windowless build.
class TConsoleThread {
 public:
  virtual ~TConsoleThread() = default;
  // Sets the stop request; the thread then ends by itself.
  virtual void Stop() { stop_requested_ = true; }
  bool StopRequested() const { return stop_requested_; }

 private:
  std::atomic<bool> stop_requested_{false};
};

// The console thread, none until the server build starts one.
extern std::unique_ptr<TConsoleThread> ConsoleThread;

}  // namespace server
