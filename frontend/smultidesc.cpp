/*
 * Turns multiplayer map descriptors into records and the records into Lua table text. A
 * descriptor's bytes go word by word through Reader into a TMapDescription, which must be cleared
 * beforehand because team and position counts add up during the read. The map-information path
 * works on a local record and leaves the room's state alone. The lobby path reads into a local
 * record too, then copies it to the shared world variables, and remembers the map name so that the
 * same map is not read twice in a row. The Lua handlers at the end reach both paths and report
 * exceptions instead of letting them pass into Lua.
 */
#include "frontend/smultidesc.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"
#include "frontend/slua.h"
#include "world/udatstr.h"
#include "world/uinfo.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

std::string LastLoadedMap;

namespace {

// Bounds the item loop of a list box, so a descriptor cannot ask for an arbitrary number of words
// and strings.
constexpr std::int32_t kMaxListItems = 100;

// The end of the text arrives as a word holding one NUL character. An empty word is not the end,
// so testing for emptiness would stop at the wrong place.
bool is_end(const std::u16string& w) { return w.size() == 1 && w[0] == u'\0'; }
// For these numbers the reader goes straight on to the next word, which must therefore be a
// keyword again and not a label.
bool no_store(std::int32_t n) { return n >= 55 && n <= 58; }

// One descriptor being read.
class Reader {
 public:
  // The file name and the callback are kept as references, so both must outlive the reader.
  // ReadMultiDesc uses it as a temporary within one call, which meets this.
  Reader(std::string_view bytes, const std::string& file, TDescReader kind, TMapDescription& d,
         const TParamDefault& on_default)
      : file_(file), kind_(kind), d_(d), on_default_(on_default) {
    foundation::open_wide_buffer(f_, bytes);
  }

  // Each pass takes one keyword and lets its handler consume exactly the words that belong to it.
  // A handler that read one word too few or too many would make the next pass take a value for a
  // keyword.
  void run() {
    for (world::TMapParam& p : d_.Map.MapParams) p = world::TMapParam{};
    // Holds the last stored parameter number plus one. It starts at the table size, so a plain
    // keyword standing before the first parameter already raises MapParamsCount to the full table.
    std::int32_t running = world::kMapParamCount;
    for (std::u16string w = word(); !is_end(w); w = word()) {
      const std::string key = foundation::utf16_to_cp1252(foundation::upper(w));
      bool counts = true;
      if (key == "LISTBOX" || key == "CHECKBOX" || key == "NUMEDIT") {
        if (key != "LISTBOX" && kind_ == TDescReader::MapInfo) unexpected(w);
        // The upper bound keeps both the index n and the count n + 1 within the parameter table.
        const std::int32_t n = number(key, 0, world::kMapParamCount - 1);
        if (no_store(n)) {
          // A number that stores nothing must leave the parameter count as it was.
          counts = false;
        } else {
          // Set for NUMEDIT as well, although that stores nothing, so its cleared slot is still
          // covered by the count.
          running = n + 1;
          if (key == "LISTBOX") listbox(n);
          else if (key == "CHECKBOX") checkbox(n);
          else numedit();
        }
      } else if (!keyword(key)) {
        unexpected(w);
      }
      // The count only grows: LISTBOX 4 followed by LISTBOX 1 leaves it at 5, because parameter 4
      // must stay inside it.
      if (counts && running > d_.Map.MapParamsCount) d_.Map.MapParamsCount = running;
    }
  }

 private:
  std::u16string word() { return foundation::cti_slovo(f_); }

  [[noreturn]] void unexpected(const std::u16string& w) const {
    throw foundation::Exception("Unexpected identifier in MultiDesc: \"" + foundation::utf16_to_cp1252(w) + "\"\r" +
                                file_);
  }

  // Conversion faults are raised again with the file name added, since the converter knows only
  // the word.
  std::int32_t integer(const std::u16string& w) const {
    try {
      return foundation::text_to_integer(foundation::utf16_to_cp1252(w));
    } catch (const foundation::Exception& e) {
      throw foundation::Exception(e.message() + " in '" + file_ + "'");
    }
  }

  // A number that picks a table entry or sizes one.
  std::int32_t number(const std::string& what, std::int32_t lo, std::int32_t hi) {
    // The word is kept beside its value so that the message can quote what the descriptor really
    // says. Both bounds are allowed values.
    const std::u16string w = word();
    const std::int32_t v = integer(w);
    if (v < lo || v > hi)
      throw foundation::Exception("Number out of range in MultiDesc: " + what + " \"" +
                                  foundation::utf16_to_cp1252(w) + "\" is not within " + std::to_string(lo) +
                                  ".." + std::to_string(hi) + "\r" + file_);
    return v;
  }

  bool truefalse() { return foundation::cti_TrueFalse(f_); }

  // Sub-keywords are compared without regard to case, so "COUNT" satisfies "count". The word is
  // consumed either way.
  void expect(const char* keyword) {
    const std::u16string w = word();
    if (!foundation::equals_nocase(foundation::utf16_to_cp1252(w), keyword))
      throw foundation::Exception(std::string("Expected '") + keyword + "', but found '" +
                                  foundation::utf16_to_cp1252(w) + " in '" + file_ + "'");
  }

  // The words up to `end`, each after one blank.
  std::u16string text_block(const char* end) {
    // The result starts with a blank: the words Hold the hill give " Hold the hill". Words are
    // upper-cased before the comparison, so the end keyword must be passed in capitals.
    std::u16string text;
    for (std::u16string w = word();; w = word()) {
      // Without this check a block lacking its end would go on collecting words past the end of
      // the text.
      if (is_end(w)) throw foundation::Exception(std::string("Missing ") + end);
      if (foundation::utf16_to_cp1252(foundation::upper(w)) == end) return text;
      text += u' ';
      text += w;
    }
  }

  // "|type|name", else the name with type 1.
  void label(world::TMapParam& p) {
    // For "|2|Speed" the second bar is at index 2, so the type is read from "2" and the name
    // becomes "Speed". A word without a second bar, or of at most two characters, stays whole as
    // the name. Anything but a number between the bars raises.
    const std::u16string w = word();
    p.Name = w;
    p._Type = 1;
    if (w.size() <= 2 || w[0] != u'|') return;
    const std::size_t bar = w.find(u'|', 1);
    if (bar == std::u16string::npos) return;
    p._Type = integer(w.substr(1, bar - 1));
    p.Name = w.substr(bar + 1);
  }

  // Reads one list box in the fixed order label, count, items, default, hints. The default is a
  // 0-based item index, so with a count of 3 it may be 0 to 2, and an empty list accepts just 0.
  void listbox(std::int32_t n) {
    world::TMapParam& p = d_.Map.MapParams[n];
    label(p);
    expect("count");
    const std::int32_t c = number("LISTBOX count", 0, kMaxListItems);
    expect("items");
    for (std::int32_t i = 0; i < c; ++i) p.ListBoxValues.push_back(word());
    expect("default");
    p.Value = number("LISTBOX default", 0, c > 0 ? c - 1 : 0);
    // The hints are consumed in both modes, because otherwise the map-information reader would
    // meet them as keywords. Only the storing depends on the mode.
    for (std::int32_t i = 0; i < c; ++i) {
      std::u16string hint = word();
      if (kind_ == TDescReader::Lobby) p.ListBoxHints.push_back(std::move(hint));
    }
    // Reported after the whole entry has been read, so an entry broken off by a fault announces no
    // default.
    if (on_default_) on_default_(n, p.Value);
  }

  void checkbox(std::int32_t n) {
    world::TMapParam& p = d_.Map.MapParams[n];
    label(p);
    expect("default");
    // The flag is stored as 1 or 0 in the same Value field that holds a list box's item index,
    // which lets the callback and the Lua text treat both kinds alike.
    p.Value = truefalse() ? 1 : 0;
    p.CheckBoxHints[0] = word();
    p.CheckBoxHints[1] = word();
    if (on_default_) on_default_(n, p.Value);
  }

  // Consumes and checks the entry without keeping any of it. The words must still be read to bring
  // the reader to the next keyword, and a misspelt sub-keyword or a bad number still raises.
  void numedit() {
    word();  // label
    for (const char* sub : {"min", "max", "default"}) {
      expect(sub);
      integer(word());
    }
    word();
  }

  // The keywords without a parameter number; false for an unknown one.
  bool keyword(const std::string& key) {
    // GAMETYPE takes any integer, since it neither picks a table entry nor sizes one. The bare
    // flags can only switch on here; their off state comes from the clearing done before the read.
    world::TMultiMap& m = d_.Map;
    if (key == "NAME") m.Name = word();
    else if (key == "DESCRIPTION") m.Description = text_block("END_OF_DESCRIPTION");
    else if (key == "RULES") m.Rules = text_block("END_OF_RULES");
    else if (key == "GAMETYPE") m.GameType = integer(word());
    else if (key == "ADDCOMP_BUTTON") m.AddCompButton = truefalse();
    else if (key == "CANSPECTATE") m.CanSpec = truefalse();
    else if (key == "RANDOMNATIONS") m.RandomNations = true;
    else if (key == "RESTRICTTECH") m.RestrictTech = true;
    else if (key == "RESTRICTBUILDINGS") m.RestrictBuildings = true;
    else if (key == "TEAMS") {
    } else if (key == "TEAMS_DEFINITION") teams();
    else if (kind_ == TDescReader::Lobby && lobby_only(key)) {
    } else {
      // The map-information reader also ends here for the lobby's own keywords, and run then
      // raises on them.
      return false;
    }
    return true;
  }

  static bool lobby_only(const std::string& key) {
    for (const char* k : {"PLAYERS_MIN", "PLAYERS_MAX", "NUMBER_OF_TEAMS_MIN", "NUMBER_OF_TEAMS_MAX",
                          "SIDES_PER_TEAM_MIN", "SIDES_PER_TEAM_MAX", "PLAYERS_PER_SIDE_MIN", "PLAYERS_PER_SIDE_MAX",
                          "SHARED_VISION_DEFAULT", "SHARED_VISION_CHANGEABLE"})
      if (key == k) return true;
    return false;
  }

  void teams() {
    // The team that following PLAYERS and POSITION words belong to. Before the first TEAM they go
    // to team 0.
    std::int32_t team = 0;
    for (std::u16string w = word();; w = word()) {
      if (is_end(w)) throw foundation::Exception("Missing END_TEAMS_DEFINITION");
      // Unlike the top level, a word that is not recognised inside this block is passed over
      // without a fault.
      const std::string key = foundation::utf16_to_cp1252(foundation::upper(w));
      if (key == "END_TEAMS_DEFINITION") return;
      if (key == "TEAM") {
        team = number("TEAM", 0, 8);
        // Counts TEAM entries, not distinct numbers: naming team 1 twice gives a TeamCount of 2.
        // The test comes before the entry is stored, so a tenth one changes no team.
        if (d_.TeamCount >= 9) throw foundation::Exception("Prekrocen pocet tymu na mape !");
        world::TTeamDef& t = d_.Teams[team];
        t.Name = word();
        t.AssignedSidesCount = 0;
        ++d_.TeamCount;
      } else if (key == "PLAYERS" || key == "TEAMS") {
        // TEAMS limits go to team 0 whichever team is current, and stay out of CBSideCount.
        // PLAYERS maxima of 4 and 4 add 8 to it.
        world::TTeamDef& t = d_.Teams[key == "PLAYERS" ? team : 0];
        t.SidesMin = number(key + " min", 0, 8);
        t.SidesMax = number(key + " max", 0, 8);
        if (key == "PLAYERS") d_.CBSideCount += t.SidesMax;
      } else if (key == "POSITION") {
        position(team);
      }
    }
  }

  // Gives one position to the current team. The range check keeps s inside both the team's flags
  // and the side table, which start at 1.
  void position(std::int32_t team) {
    const std::int32_t s = number("POSITION", 1, 8);
    world::TTeamDef& t = d_.Teams[team];
    world::TSideDef& side = d_.Sides[s];
    t.AssignedSides[s] = true;
    ++t.AssignedSidesCount;
    ++d_.TotalAssignedSides;
    // Must run before the name is stored, as an empty name marks a position not met before.
    // Position 3 given a name under two teams adds 2 to TotalAssignedSides but 1 to SideCount.
    if (side.Name.empty()) ++d_.SideCount;
    side.Name = word();
    // A repeated position starts afresh, so the last entry decides its name and nations.
    side.Nations = 0;
    // Nation numbers serve as bit numbers: "UR" sets bits 1 and 3, giving 2 + 8 = 10. Case does
    // not matter and other letters are ignored.
    for (char16_t c : word()) {
      const char16_t u = foundation::to_upper_wide(c);
      if (u == u'U') side.Nations |= 1 << 1;
      else if (u == u'A') side.Nations |= 1 << 2;
      else if (u == u'R') side.Nations |= 1 << 3;
    }
    // A position whose word names no known nation stays off.
    side.Enabled = side.Nations != 0;
  }

  foundation::TUniSoubor f_;
  const std::string& file_;
  TDescReader kind_;
  TMapDescription& d_;
  const TParamDefault& on_default_;
};

// Takes a copy because it edits the text: each CR LF pair loses its LF, so "a\r\nb" becomes
// "a\rb". The callers put no quotes around the result, so it has to come back as a complete Lua
// string.
std::string lua_text(std::u16string text) {
  for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at + 1))
    text.erase(at + 1, 1);
  return TLUA::SafeString_UTF8(text);
}
std::string lua_text(const std::string& cp1252) { return lua_text(foundation::cp1252_to_utf16(cp1252)); }
const char* lua_bool(bool b) { return b ? "true" : "false"; }

// Writes the counted parameters as a 1-based Lua array, so parameter 0 appears as entry 1. The
// second loop bound keeps the index inside the table whatever count the record carries. The text
// ends with a comma, which Lua accepts before a closing brace.
std::string params_text(const world::TMultiMap& m) {
  std::string s = "MAPPARAMS={";
  for (std::int32_t i = 1; i <= m.MapParamsCount && i <= world::kMapParamCount; ++i) {
    const world::TMapParam& p = m.MapParams[i - 1];
    s += "[" + std::to_string(i) + "]={NAME=" + lua_text(p.Name) + ",TYPE=" + std::to_string(p._Type) +
         ",ITEMS={NAMES={";
    for (std::size_t k = 0; k < p.ListBoxValues.size(); ++k)
      s += "[" + std::to_string(k + 1) + "]=" + lua_text(p.ListBoxValues[k]) + ",";
    s += "},HINTS={";
    for (std::size_t k = 0; k < p.ListBoxHints.size(); ++k)
      s += "[" + std::to_string(k + 1) + "]=" + lua_text(p.ListBoxHints[k]) + ",";
    // VALUE stays 0-based while NAMES starts at 1: a default of 1 means the item at NAMES[2].
    // COUNT comes from the values, since the hints may have been dropped.
    s += "},COUNT=" + std::to_string(p.ListBoxValues.size()) + "},VALUE=" + std::to_string(p.Value) +
         ",HINTS={[1]=" + lua_text(p.CheckBoxHints[0]) + ",[2]=" + lua_text(p.CheckBoxHints[1]) + "}},";
  }
  return s + "},";
}

// Splits "folder\type" (a name without a backslash is a folder).
void split_map_name(std::string name, std::string& folder, std::string& type) {
  // The added backslash lets one split serve both forms: "Isles" gives the folder "Isles" and an
  // empty type. With several backslashes the last one divides, so "a\b\c" gives "a\b" and "c".
  if (name.find('\\') == std::string::npos) name += '\\';
  const std::size_t at = name.rfind('\\');
  folder = name.substr(0, at);
  type = name.substr(at + 1);
}

// Lets callers pass a folder with or without a trailing backslash without doubling it in the path.
std::string strip_backslash(std::string s) {
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

// Null when the list was never made. The pointer is borrowed, and the unique_ptr keeps ownership.
const std::vector<std::string>* list_or_null(const std::unique_ptr<foundation::TStringList>& l) { return l.get(); }

// Without a running script the text is dropped silently, so callers need no check of their own.
void to_lua(const std::string& text, const char* task) {
  if (LUAScript) LUAScript->ToLua(text, task);
}

}  // namespace

void ClearMapDescription(TMapDescription& d, const std::u16string& team0_name) {
  // Replacing the whole record also drops old list items and resets the counters that the reader
  // adds to.
  d = TMapDescription{};
  d.Teams[0].Name = team0_name;
}

void ReadMultiDesc(std::string_view bytes, const std::string& file_name, TDescReader reader, TMapDescription& d,
                   const TParamDefault& on_default) {
  Reader(bytes, file_name, reader, d, on_default).run();
}

std::string MultiDescFileName(const std::string& map_folder, const std::string& game_type, bool ladder) {
  // Folder "Isles\" with type "1" in ladder mode gives
  // Missions\_multiplayer\Isles\CB_MultiDesc1.wri.
  return "Missions\\_multiplayer\\" + strip_backslash(map_folder) + "\\" + (ladder ? "CB_MultiDesc" : "MultiDesc") +
         game_type + ".wri";
}

bool IsMultiDescValid(const std::string& file_name) {
  std::int32_t size = 0;
  const foundation::TMemBlock data = foundation::GamePakGetMemAndReadFile_RS(foundation::GamePakLocalize(file_name), size);
  // A byte-order mark takes two bytes, so a file of that size or less has no text. A file that
  // cannot be read counts as not valid too.
  return data && data->size() > 2;
}

std::string GetFirstMultiDesc(const std::vector<std::string>& files, const std::string& map_folder) {
  for (const std::string& f : files)
    if (IsMultiDescValid("Missions\\_multiplayer\\" + strip_backslash(map_folder) + "\\" + f)) return f;
  return {};
}

std::vector<std::string> MapGameTypes(const std::string& map_folder, bool ladder) {
  const std::string prefix = ladder ? "CB_MultiDesc" : "MultiDesc";
  std::unique_ptr<foundation::TFileList> fl;
  foundation::GamePakMakeDirList("Missions\\_multiplayer\\" + strip_backslash(map_folder), prefix + "*.wri", "",
                                 nullptr, nullptr, fl);
  std::vector<std::string> types;
  if (!fl) return types;
  for (const foundation::TFileInfo& f : fl->Items) {
    // The length test comes first because the sizes are unsigned: a name shorter than the prefix
    // plus ".wri" would make the subtraction below wrap round.
    if (f.Name.size() < prefix.size() + 4 || !foundation::starts_with_nocase(f.Name, prefix)) continue;
    // "MultiDesc1.wri" has 14 characters, and 14 - 9 - 4 leaves the one-character type "1". A
    // plain "MultiDesc.wri" gives the empty type, which is a usable one.
    const std::string type = f.Name.substr(prefix.size(), f.Name.size() - prefix.size() - 4);
    // Checks the name as rebuilt from the type, the same one the loaders will open later.
    if (IsMultiDescValid(MultiDescFileName(map_folder, type, ladder))) types.push_back(type);
  }
  return types;
}

std::string GetMapFirstWRI(const std::string& map_folder) {
  const std::vector<std::string> types = MapGameTypes(map_folder, world::MultiDef.ClanbaseUsed);
  return types.empty() ? std::string() : types.front();
}

void LoadMapWRI(const std::string& map_folder, const std::string& game_type, bool ladder, TMapDescription& d) {
  ClearMapDescription(d, foundation::LangGetString(843));
  const std::string name = foundation::GamePakLocalize(MultiDescFileName(map_folder, game_type, ladder));
  std::int32_t size = 0;
  const foundation::TMemBlock data = foundation::GamePakGetMemAndReadFile_RS(name, size);
  // A missing descriptor is no fault here: the caller gets the cleared record. A format fault does
  // raise, and leaves in d what was read up to then.
  if (!data) return;
  ReadMultiDesc(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), name,
                TDescReader::MapInfo, d);
}

std::string GET_MAP_INFO_CALLBACK(const TMapDescription& d) {
  const world::TMultiMap& m = d.Map;
  std::string s = "{MULTIMAP={GAMETYPE=" + std::to_string(m.GameType) + ",DESCRIPTION=" + lua_text(m.Description) +
                  ",RULES=" + lua_text(m.Rules) + ",RANDOMNATIONS=" + lua_bool(m.RandomNations) +
                  ",ADDCOMPBUTTON=" + lua_bool(m.AddCompButton) + ",CANSPEC=" + lua_bool(m.CanSpec) +
                  ",MAPPARAMCOUNT=" + std::to_string(m.MapParamsCount) + ",RESTRICTTECH=" + lua_bool(m.RestrictTech) +
                  ",RESTRICTBUILDINGS=" + lua_bool(m.RestrictBuildings) + "," + params_text(m) + "},TEAMDEF={";
  // Teams shift by one for Lua, so TEAMDEF[1] is team 0. Positions keep their own numbers in
  // SIDEDEF, because they already start at 1.
  for (std::int32_t k = 1; k <= 9; ++k) {
    const world::TTeamDef& t = d.Teams[k - 1];
    s += "[" + std::to_string(k) + "]={NAME=" + lua_text(t.Name) + ",SIDESMIN=" + std::to_string(t.SidesMin) +
         ",SIDESMAX=" + std::to_string(t.SidesMax) + ",ASSIGNED_POSITIONS={";
    for (std::int32_t p = 1; p <= 8; ++p) s += "[" + std::to_string(p) + "]=" + lua_bool(t.AssignedSides[p]) + ",";
    s += "},ASSIGNED_POSITIONS_COUNT=" + std::to_string(t.AssignedSidesCount) + ",},";
  }
  s += "},SIDEDEF={";
  for (std::int32_t k = 1; k <= 8; ++k) {
    const world::TSideDef& side = d.Sides[k];
    s += "[" + std::to_string(k) + "]={NAME=" + lua_text(side.Name) + ",ENABLED=" + lua_bool(side.Enabled) +
         ",NATIONS={AR=" + lua_bool(side.AllowsNation(2)) + ",US=" + lua_bool(side.AllowsNation(1)) +
         ",RU=" + lua_bool(side.AllowsNation(3)) + ",},},";
  }
  return s + "}}";
}

std::string GetMapData(const std::string& map_folder, const std::string& game_type, bool ladder) {
  // A local record keeps the room's shared description untouched while other maps are looked at.
  TMapDescription d;
  LoadMapWRI(map_folder, game_type, ladder, d);
  return GET_MAP_INFO_CALLBACK(d);
}

std::string GetMapGameTypes(const std::string& map_folder, bool ladder) {
  // Every valid descriptor is read twice here, once for the validity check and once for its data.
  // A format fault in one of them raises out of the whole list.
  const std::vector<std::string> types = MapGameTypes(map_folder, ladder);
  // The result has no braces of its own, as GetMapList places it inside a map's entry.
  std::string s = "GAMETYPELIST={";
  for (std::size_t k = 0; k < types.size(); ++k)
    s += "[" + std::to_string(k + 1) + "]={NAME=" + lua_text(types[k]) + ",NAMELOC=" + lua_text(GetMultiDesc(types[k])) +
         ",MAPDATA=" + GetMapData(map_folder, types[k], ladder) + "},";
  return s + "},GAMETYPELISTCOUNT=" + std::to_string(types.size());
}

std::vector<std::string> MultiMapFolders(bool ladder) {
  std::unique_ptr<foundation::TFileList> fl;
  foundation::GamePakMakeDirList("missions\\_multiplayer", "", "*",
                                 list_or_null(ladder ? foundation::DisallowList_CB : foundation::DisallowList),
                                 list_or_null(ladder ? foundation::AllowList_CB : foundation::AllowList), fl);
  std::vector<std::string> maps;
  if (!fl) return maps;
  for (const foundation::TFileInfo& f : fl->Items)
    if (!f.Name.empty() && f.Name[0] != '^') maps.push_back(f.Name);
  return maps;
}

std::string GetMapList(bool ladder) {
  const std::vector<std::string> maps = MultiMapFolders(ladder);
  std::string s = "{MAPLIST={";
  for (std::size_t k = 0; k < maps.size(); ++k)
    s += "[" + std::to_string(k + 1) + "]={NAME=" + lua_text(maps[k]) + ",NAMELOC=" + lua_text(GetMultiDesc(maps[k])) +
         "," + GetMapGameTypes(maps[k], ladder) + "},";
  return s + "},MAPLISTCOUNT=" + std::to_string(maps.size()) + "}";
}

// ---- The room's map ----------------------------------------------------------------------

TMapDescription SharedMapDescription() {
  // Must copy the same fields as SetSharedMapDescription. A field added to the record has to be
  // added to both, or it is lost on the way.
  TMapDescription d;
  d.Map = world::MultiMap;
  d.Teams = world::TeamDef;
  d.Sides = world::SideDef;
  d.TotalAssignedSides = world::TotalAssignedSides;
  d.CBSideCount = world::CBSideCount;
  d.SideCount = world::SideCount;
  d.TeamCount = world::TeamCount;
  return d;
}

void SetSharedMapDescription(const TMapDescription& d) {
  world::MultiMap = d.Map;
  world::TeamDef = d.Teams;
  world::SideDef = d.Sides;
  world::TotalAssignedSides = d.TotalAssignedSides;
  world::CBSideCount = d.CBSideCount;
  world::SideCount = d.SideCount;
  world::TeamCount = d.TeamCount;
}

bool LobbyReadMultiDesc(const TParamDefault& send) {
  if (world::MultiDef.MapName == LastLoadedMap) return false;
  // Set before the read, so a missing or faulty descriptor is not tried again on later calls until
  // the map name changes.
  LastLoadedMap = world::MultiDef.MapName;
  TMapDescription d;
  ClearMapDescription(d, foundation::LangGetString(843));
  // Published before the file is looked for, so that a map without a descriptor does not leave the
  // previous map's teams and parameters in place.
  SetSharedMapDescription(d);
  std::string folder, type;
  split_map_name(world::MultiDef.MapName, folder, type);
  const std::string name = foundation::GamePakLocalize(MultiDescFileName(folder, type, world::MultiDef.ClanbaseUsed));
  std::int32_t size = 0;
  const foundation::TMemBlock data = foundation::GamePakGetMemAndReadFile_RS(name, size);
  if (!data) return false;
  try {
    // The defaults go to the callback during the read, when the shared description is still the
    // cleared one.
    ReadMultiDesc(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), name,
                  TDescReader::Lobby, d, send);
  } catch (...) {
    SetSharedMapDescription(d);  // what was read before the fault
    throw;
  }
  // Done after the read, so it also replaces a name that the descriptor gave to team 0.
  d.Teams[0].Name = u"?";
  SetSharedMapDescription(d);
  return true;
}

std::string UpdateMapsList() {
  const std::vector<std::string> maps = MultiMapFolders(false);
  to_lua("FROMKQ_MULTIROOM_UPDATE_MAP_LIST(" + GetMapList(false) + "," + GetMapList(true) + ");", "map list");
  return maps.empty() ? std::string() : maps.front();
}

std::vector<std::string> UpdateMapGameTypes(const std::string& map_folder) {
  const bool ladder = world::MultiDef.ClanbaseUsed;
  std::unique_ptr<foundation::TFileList> fl;
  foundation::GamePakMakeDirList("Missions\\_multiplayer\\" + strip_backslash(map_folder),
                                 ladder ? "CB_MultiDesc*.wri" : "MultiDesc*.wri", "", nullptr, nullptr, fl);
  // Looks at the raw listing, before validity is checked. A folder whose descriptors are all
  // invalid does not raise; it sends and returns an empty list.
  if (!fl || fl->Count() == 0) throw foundation::Exception("Multiplayer: Missing map WRI ! - " + map_folder);
  const std::vector<std::string> types = MapGameTypes(map_folder, ladder);
  std::string s = "FROMKQ_MULTIROOM_UPDATE_MAP_GAMETYPE_LIST({GAMETYPELIST={";
  for (std::size_t k = 0; k < types.size(); ++k)
    s += "[" + std::to_string(k + 1) + "]={NAME=" + lua_text(types[k]) + ",NAMELOC=" + lua_text(GetMultiDesc(types[k])) +
         "},";
  to_lua(s + "},GAMETYPELISTCOUNT=" + std::to_string(types.size()) + "});", "game types");
  return types;
}

std::u16string GetMultiDesc(const std::string& name) { return world::Get_MultiDesc(name); }

// ---- Lua ---------------------------------------------------------------------------------
//
// Each handler leaves its result in a text outside its frame before Lua
// may unwind.

namespace {

// A Lua error can leave a C function without running destructors, so strings local to a handler
// could leak. Being shared, these are overwritten by the next handler that uses them.
std::string g_text, g_arg1, g_arg2;

// Keeps standard exceptions from travelling through Lua's own C frames by reporting them under the
// handler's name. After a fault the handler carries on and returns to Lua normally.
template <class F>
void guarded(const char* name, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    foundation::SError(name, ex.what());
  }
}

// Returns no value to the calling script; the answer goes out through the callback text. That text
// is complete before it is sent, so a handler started by it may overwrite the arguments.
int kq_get_map_info(lua_State* L) {
  g_arg1 = LUA_ToANSIString(L, 1);
  g_arg2 = LUA_ToANSIString(L, 2);
  guarded("KQ_MULTIROOM_GET_MAP_INFO", [] {
    to_lua("FROMKQ_MULTIROOM_GET_MAP_INFO_CALLBACK(" + GetMapData(g_arg1, g_arg2, world::MultiDef.ClanbaseUsed) + ");",
           "map info");
  });
  return 0;
}

int kq_get_current_map_info(lua_State*) {
  // Shows the shared description as the lobby reader left it, without reading a file again.
  guarded("KQ_MULTIROOM_GET_CURRENT_MAP_INFO", [] {
    to_lua("FROMKQ_MULTIROOM_GET_MAP_INFO_CALLBACK(" + GET_MAP_INFO_CALLBACK(SharedMapDescription()) + ");",
           "map info");
  });
  return 0;
}

int kq_get_multidesc(lua_State* L) {
  g_arg1 = LUA_ToANSIString(L, 1);
  // Cleared first, so that a failed lookup returns an empty string and not the previous answer.
  g_text.clear();
  guarded("KQ_GET_MULTIDESC", [] { g_text = foundation::utf16_to_utf8(GetMultiDesc(g_arg1)); });
  // Stays outside the guarded part, since pushing a string can itself raise a Lua error.
  lua_pushlstring(L, g_text.data(), g_text.size());
  return 1;
}

}  // namespace

void SMultiDescRegister() {
  // Registers nothing without a script object, so this has to be called after LUAScript has been
  // made.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_MULTIROOM_GET_MAP_INFO", kq_get_map_info);
  LUAScript->RegFunc("KQ_MULTIROOM_GET_CURRENT_MAP_INFO", kq_get_current_map_info);
  LUAScript->RegFunc("KQ_GET_MULTIDESC", kq_get_multidesc);
}

}  // namespace frontend
