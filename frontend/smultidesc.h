// Multiplayer map descriptors (module SMulti).
//
// A multiplayer map is a folder Missions\_multiplayer\<map>\ holding one
// descriptor per game type it offers: MultiDesc<type>.wri, or in ladder
// mode CB_MultiDesc<type>.wri.  A descriptor is UTF-16LE text after its
// byte-order mark, read word by word (foundation/ufiles.h):
//
//   NAME "Skirmish"                     the game type's display name
//   DESCRIPTION words END_OF_DESCRIPTION
//   RULES words END_OF_RULES
//   GAMETYPE 1
//   ADDCOMP_BUTTON TRUE   CANSPECTATE FALSE
//   RANDOMNATIONS  RESTRICTTECH  RESTRICTBUILDINGS  TEAMS
//   LISTBOX n label count c items i1 .. ic default d h1 .. hc
//   CHECKBOX n label default TRUE off-hint on-hint          (lobby only)
//   NUMEDIT n label min a max b default c word              (lobby only)
//   PLAYERS_MIN ... SHARED_VISION_CHANGEABLE                (lobby only)
//   TEAMS_DEFINITION
//     TEAM t name  PLAYERS min max  TEAMS min max  POSITION s name nations
//   END_TEAMS_DEFINITION
//
// Parameters n are 0..59 (55..58 take nothing further and store nothing); a
// label |type|name gives the parameter's type.  Teams t are 0..8, at most
// nine of them; positions s are 1..8, their nations letters U (1), A (2)
// and R (3).  Descriptors come with community maps and mods, so every
// number that picks a table entry is checked: one outside its range raises
// "Number out of range in MultiDesc: ..." naming the keyword, the word and
// the file.  The other format faults raise their own texts (unknown
// keyword, misspelt sub-keyword, a block without its end, a tenth team, a
// word that is not TRUE or FALSE, a word that is not a number).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "world/udatstr_multimap.h"

namespace frontend {

// One map's description as its descriptor gives it.
struct TMapDescription {
  world::TMultiMap Map;
  world::parray<world::TTeamDef, 0, 8> Teams;
  world::parray<world::TSideDef, 1, 8> Sides;
  std::int32_t TotalAssignedSides = 0;
  std::int32_t CBSideCount = 0;  // the sum of the PLAYERS maxima
  std::int32_t SideCount = 0;
  std::int32_t TeamCount = 0;
};

// The lobby reader knows every keyword and keeps the list boxes' hints; the
// map-information reader knows no CHECKBOX, NUMEDIT or player-count keyword
// and drops the hints.
enum class TDescReader { Lobby, MapInfo };

// A parameter's default as the lobby reader meets it (parameter, value).
using TParamDefault = std::function<void(std::int32_t, std::int32_t)>;

// Game type 0, no parameters, every flag off; teams without name or
// positions, their limits -1; sides off; the counts 0; team 0 named
// `team0_name`.
void ClearMapDescription(TMapDescription& d, const std::u16string& team0_name);

// Reads a descriptor's bytes (byte-order mark first) into `d` after
// clearing its 60 parameter slots; `on_default` hears each list box's and
// check box's default.  Format faults raise foundation::Exception.
void ReadMultiDesc(std::string_view bytes, const std::string& file_name, TDescReader reader, TMapDescription& d,
                   const TParamDefault& on_default = {});

// Missions\_multiplayer\<folder>\[CB_]MultiDesc<type>.wri.
std::string MultiDescFileName(const std::string& map_folder, const std::string& game_type, bool ladder);
// The archives give more than the byte-order mark for the localised name.
bool IsMultiDescValid(const std::string& file_name);
// The first entry whose Missions\_multiplayer\<folder>\<entry> is valid, or "".
std::string GetFirstMultiDesc(const std::vector<std::string>& files, const std::string& map_folder);
// The game types of the folder's valid descriptors, in listing order.
std::vector<std::string> MapGameTypes(const std::string& map_folder, bool ladder);
// The first of them (ladder by MultiDef.ClanbaseUsed), or "".
std::string GetMapFirstWRI(const std::string& map_folder);

// The map-information reader: `d` cleared (team 0 named by text 843), then
// the descriptor read when it exists.
void LoadMapWRI(const std::string& map_folder, const std::string& game_type, bool ladder, TMapDescription& d);
// The Lua table of FROMKQ_MULTIROOM_GET_MAP_INFO_CALLBACK.
std::string GET_MAP_INFO_CALLBACK(const TMapDescription& d);
std::string GetMapData(const std::string& map_folder, const std::string& game_type, bool ladder);
// "GAMETYPELIST={...},GAMETYPELISTCOUNT=n" of the folder's valid descriptors.
std::string GetMapGameTypes(const std::string& map_folder, bool ladder);
// The folders under Missions\_multiplayer that the mod's lists allow (names
// starting with '^' left out), in listing order.
std::vector<std::string> MultiMapFolders(bool ladder);
// "{MAPLIST={...},MAPLISTCOUNT=n}".
std::string GetMapList(bool ladder);

// ---- The room's map ----------------------------------------------------------------------

// The map name the lobby reader read last.
extern std::string LastLoadedMap;
// The shared description (world::MultiMap, TeamDef, SideDef and the counts)
// as one record, and back.
TMapDescription SharedMapDescription();
void SetSharedMapDescription(const TMapDescription& d);
// The lobby reader, for MultiDef.MapName ("folder\type"; a name without a
// backslash is a folder): the shared description cleared, then read from
// the map's descriptor when it exists, each parameter default handed to
// `send` (the room sends it to the server), team 0 renamed "?" at the end.
// False when the descriptor does not exist.  Nothing happens, and false
// is returned, while the map name equals LastLoadedMap.
bool LobbyReadMultiDesc(const TParamDefault& send);

// Runs FROMKQ_MULTIROOM_UPDATE_MAP_LIST with the normal and the ladder
// lists; the first map folder of the normal list, or "".
std::string UpdateMapsList();
// The folder's game types, sent through
// FROMKQ_MULTIROOM_UPDATE_MAP_GAMETYPE_LIST; raises "Multiplayer: Missing
// map WRI ! - " + folder when it holds no descriptor at all.
std::vector<std::string> UpdateMapGameTypes(const std::string& map_folder);
// The localised description text of a map or game type name.
std::u16string GetMultiDesc(const std::string& name);

// KQ_MULTIROOM_GET_MAP_INFO, KQ_MULTIROOM_GET_CURRENT_MAP_INFO and
// KQ_GET_MULTIDESC.
void SMultiDescRegister();

}  // namespace frontend
