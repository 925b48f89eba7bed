// The AI's answers to the simulation (simulation/uai_calls.h): the
// commanders' table and the hex path search.
#pragma once

namespace ai {

// Makes the commanders and the path search the simulation's AICalls; a
// program's start and the test kit do it.
void register_ai_calls();

}  // namespace ai
