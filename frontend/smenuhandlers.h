// The menu screens' handlers: the credits roll, the skirmish and single map
// lists and start, map parameters, the menu music, and the videos and
// sounds the interface scripts play.
//
// Credits file (UTF-8, a leading byte-order mark dropped, lines ended by CR,
// LF or CR LF), one Lua call per line:
//
//   (empty)                               AddCreditSpace();
//   :I>file:x:y                           AddCreditImage('file',x,y);
//   :O>file:x:y:align:offset:height       AddCreditImageOffset('file',x,y,right,offset,height);
//   :C>text                               AddCreditCustom(<text>);
//   any other ":" line of 3+ characters   nothing
//   anything else                         AddCredit(<line>);
//
// x and y are 100 and offset and height 0 when they are not numbers; right
// is true only for the align "RIGHT"; a picture line that lacks one of its
// colons gives nothing.  Texts become long-bracket literals of their UTF-8.
//
// A skirmish map's folder missions\_skirmish\<map>\ may hold skirmishinfo.txt
// of key=value lines: "option" lines (the key in any case, trailing blanks
// of the key ignored) give the option list, every other line with a "="
// is a field of the map's description table, which ends with the map's
// folder name and the options:
//   {title='Crossing',players=2,map='Crossing',options={'a','b'},}
// Without the file the title is the folder name.  Folders whose names
// begin with "^" are not listed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The Lua text a credits line runs; empty for a line that runs nothing.
std::string CreditsLineLua(std::string_view line);
// The lines of a credits file, its byte-order mark dropped.
std::vector<std::string> CreditsLines(std::string_view file);
// KQ_loadcredits: false, reported, for a missing element or file.
bool LoadCredits(std::int32_t element_id, const std::string& name);

// The description table of a skirmish map from the text of its
// skirmishinfo.txt (none: the file is missing).
std::string SkirmishDescription(const std::string& map, const std::optional<std::string>& info);
// The maps of the archive folder missions\_<kind> in listing order, those
// beginning with "^" left out.
std::vector<std::string> MapList(const std::string& kind);
// KQ_skirmishlist: the list box's children deleted and each skirmish map
// handed to FROMKQ_SKIRMISH_LISTBOX_ADD; the number listed, -1 (reported)
// for a missing list box.
std::int32_t SkirmishList(std::int32_t listbox_id);

// Whether the player is joined to a multiplayer game (set by the network
// module; none: not joined).
extern bool (*MultiJoined)();

// Lua: KQ_loadcredits, KQ_skirmishlist, KQ_skirmishcount, KQ_MAPCOUNT,
// KQ_runmap_single, KQ_SKIRMISH_SET_MAPPARAM, KQ_menumusic, KQ_VIDEO_LOAD,
// KQ_VIDEO_PLAY, KQ_VIDEO_PAUSE, KQ_VIDEO_STOP, KQ_OAL_LOAD, KQ_OAL_PLAY,
// KQ_OAL_PAUSE, KQ_OAL_STOP, KQ_OAL_FREE, KQ_ASCII_EXPORT.
void MenuHandlersRegister();

}  // namespace frontend
