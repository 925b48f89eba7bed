// Script tags (module VelmExtras): a small table of integer values indexed
// by integers that a mission script sets and reads through the built-ins
// SetTag and GetTag; a tag never set reads 0.
//
// The table is a list in ascending index order, each index once; a tag set
// to 0 keeps its entry.  It lives for one mission run: emptied whenever the
// built-ins are initialised for a run, and carried by the TAGS section of a
// saved game's script state, where every non-zero tag is the line of its
// value followed by the line of its index, in index order, and a line "0"
// ends the section (so tags of value 0 are not written):
//
//   TAGS      (written by the script state writer)
//   7         tag 3 = 7
//   3
//   -1        tag 10 = -1
//   10
//   0
#pragma once

#include <cstdint>
#include <iosfwd>

namespace script {

struct ttag {
  std::int32_t index = 0;
  std::int32_t value = 0;
  ttag* next = nullptr;
};

// The list head; nullptr when the table is empty.
extern ttag* tags;

void SetTag(std::int32_t index, std::int32_t value);
std::int32_t GetTag(std::int32_t index);
void ResetTags();
// Writes the tag lines after the "TAGS" line, each ended by "\r\n".
void SaveTags(std::ostream& out);
// Empties the table and reads the tag lines up to the closing "0" (a line
// ending "\r\n" or "\n").  The entries take their sorted places, so a file
// whose indices are out of order or repeated still reads every tag (a
// repeated index keeps its last value).  A line that is no integer, or a
// file that ends before the "0", raises an error naming the line.
void LoadTags(std::istream& in);

}  // namespace script
