// The compile driver (module VELMCompile, the compiling half): turns a
// mission's sources into the program the script machine runs.
//
// A mission lists its modules in order, each "+name" (enabled) or "-name"
// (disabled), and its libraries by name.  Module j (counting disabled ones)
// is source number j, library k is source number (modules) + k; error texts
// name a source by its entry without the mark, or by the library name.  A
// compile runs
//
//   InitCompiler -> compile (each enabled module, then each library)
//     -> CloseCompiler -> link -> CloseLinker -> PrepareToRun
//
// and all sources share one code area, one string pool and one module
// scope (each module's names kept apart by its prefix).  Module files are
// Missions\<mission>\<module>.src; a library is Libraries\<name>.src from
// the mod folder or the community-map archive, else the game folder's
// VELM\Libraries\<name>.src.  Module and library names come from mission
// data: a name that would leave the data layers ('..', a root, a drive) is
// refused before any file name is built.
//
// The first compile or link error ends the compile as a VelmCompileError
// ("Compiling error at <source> line <n>: <message>!" or "Linking error
// ..."); the labels, uses and module records of the failed compile are
// freed first, so the next compile starts clean, and nothing is compiled.
// The game builds write nothing; the mission editor (UseEditor) writes
// Missions\<mission>\code.bin and crc.bin after every successful compile and
// uses code.bin only while no module source and no map.txt is newer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace script {

// The compile's inputs, kept by mission loading.
extern std::vector<std::string> mission_source_codes;
extern std::vector<std::string> mission_libary_source_codes;

// Drops the previous program (its variables, threads, scopes, strings,
// triggers and remarks) and makes the three top scopes anew; the code area
// is emptied.
void InitCompiler();
// Compiles the source file as the named module; true on success.
bool compile(const std::string& path, const std::string& module_name);
// The same for source text held in memory (the editor's buffer, tests).
bool compile_text(std::string_view text, const std::string& module_name);
// Patches the forward references and moves the string pool into the
// machine's strings.
void CloseCompiler();
// Links every use; true on success (errors raise).
bool link();
// Frees the labels, the uses and the module records.
void CloseLinker();
// The variable counts of the program from the three top scopes.
void take_variable_counts();

// Compiles and links the current mission; true when a program resulted (it
// is then prepared to run).  A mission without modules answers false
// without an error.
bool compile_and_link_mission();

// The file a library is compiled from (see above).
std::string library_file(const std::string& name);
// The mission editor's rule: code.bin exists and no module source (enabled
// or not) and no map.txt of the mission is newer.
bool editor_code_bin_is_current();

}  // namespace script
