// Main: the command line and the screens of the console packer KQPPak.
//
//   KQPPak -filename OUT.kqp -make FOLDER [-nowait]   packs FOLDER into OUT.kqp
//   KQPPak -filename OUT.kqp                          shows the archive's figures
//   KQPPak                                            shows the usage
//
// Arguments are compared in lower case and every one of them is looked at,
// the values after switches included.  The screen is a TConsole; errors end
// the program with their text on standard error and exit code 1.
#pragma once

#include "tools/archive/sconsoleutils.h"

#include <string>
#include <vector>

namespace archive {

class TKQP;

struct KQPPakArgs {
  std::string FileName;  // after "-filename"
  std::string Folder;    // after "-make"
  int Mode = 2;          // 0 "-extract" (nothing), 1 pack, 2 show information
  bool Wait = true;      // cleared by "-nowait"
};

KQPPakArgs ParseKQPPakArgs(const std::vector<std::string>& args);

// "KQP Pak v" followed by the program's version.
std::string KQPPakTitle(const std::string& version);

// The screens, drawn on a given canvas.
void ShowInformation(TConsole& con, const KQPPakArgs& args);
void Pack(TConsole& con, const KQPPakArgs& args, const std::string& title);
void DrawProgress(TConsole& con, const TKQP& kqp, int done, int total);
// Blinks "PRESS ANY KEY" on the second row from the bottom until a key
// arrives (or the input ends); `shown` tells whether the text is there now.
void WaitForKey(TConsole& con, bool shown);

// The whole program: returns the exit code.
int RunKQPPak(const std::vector<std::string>& args, const std::string& version);

}  // namespace archive
