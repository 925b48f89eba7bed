// Built-ins of mission objectives, hints and map change.
//
// An objective block of the mission texts opens with "# " + ident (any
// case) and closes with a line "#"; its lines are commands, read in upper
// case:
//
//   ADD <type> <id>   objective id added, the next line its text; types MAIN
//                     and PRIMARY (1), ALTERNATIVE, OPTIONALY, OPTIONAL (2),
//                     SECONDARY (3)
//   OUT <id>          objective id done
//   CHG <id>          the next line is the new text of objective id
//   DEL <id>          objective id removed
//   DND               the objectives window is not opened for this change
//
// A hint of the campaign hint list opens with the header <campaign><mission
// as two digits> HINT X <ident> and runs up to a line "---"; a line "//..."
// sends the search on to the key from its seventh character, lines
// beginning with '[' or '$' are left out and an empty line counts as one
// blank.  Redirections are followed at most kMaxHintRedirects times.
#pragma once

#include <cstdint>
#include <string>

namespace script {

inline constexpr std::int32_t kMaxHintRedirects = 16;

// Enters the family's routines into the built-in table.
void register_objectives_builtins();

// The objective block of the ident applied; false when there is none.
bool change_mission_objectives(const std::string& ident);
// Nothing in the game; in the mission editor (UseEditor) the request to
// end the test game and go back to edit mode, as the end of a mission makes.
void ExitGame();
// The hint key of an ident in the running campaign mission (upper case).
std::string hint_key(const std::string& ident);

}  // namespace script
