// The commanders' answers to the script machine (simulation/ucommander_calls.h).
//
// The script's commander built-ins read their arguments and form their
// results; creating, configuring, querying and ending the commanders of the
// table (ai/umc.h) happens here.
#pragma once

namespace ai {

// Makes the commanders the script machine's CommanderCalls; a program's
// start and the test kit do it.
void register_commander_calls();

}  // namespace ai
