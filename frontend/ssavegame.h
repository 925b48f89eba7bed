// Save-game slots (module SSaveGame): the engine side of the interface's
// load and save windows.
//
// SSaveGames lists the archives <name>.kqp of the profile's save folder
// (saves::save_folder()), fills preview pictures into interface elements a
// few at a time, saves the running game under a name, loads and deletes a
// save.  An unpacked save (a folder <name>\ with preview.tga) is never
// listed, but loads, shows its preview and can be deleted.  "___tmp",
// "___tmp.kqp" and "___interrupt" are never listed.
//
// While a campaign mission runs, a new save's name starts with the
// campaign's code and the mission's code ("Am" + "05 "); the list splits
// such names into CAMP, MAP and NAME again.
//
// Names from the scripts are checked before they touch the disk: a name
// that is empty, holds '\', '/', ':', a control character, is "." or "..",
// starts with '@' (the temporary saves' mark) or resolves outside the save
// folder is refused.  Only the answer Yes
// overwrites an existing save; a deletion tells what really happened.
//
// Previews: a queued element shows "empty.png" until its turn, and keeps it
// when the save has no picture (a neutral frame rather than a bare box).
// The frame routine loads one queued preview per frame, at least 10 ms
// after the one before (GameTimeSource); LoadPreview_InitLoad loads ten at
// once.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace render {
class TPANX_Element;
}

namespace frontend {

// A listed save: its file name (with extension) and its packed DOS date.
struct TSaveGameEntry {
  std::string Name;
  std::uint32_t Time = 0;
};

class TSSaveGame {
 public:
  // Lists the profile's saves anew; the next tick may load a preview at once.
  void GetSaves();
  // The element shows "empty.png" now and its save's preview later.
  void LoadPreview(render::TPANX_Element& element, const std::string& save);
  // Up to ten queued previews at once.
  void LoadPreview_InitLoad();
  // Once a frame: at most one queued preview, 10 ms after the last one.
  void LoadPreviewTick();
  // The first queued preview loaded and dropped; nothing for an empty queue.
  void DoLoadPreview();
  // Forgets the queued previews (their elements may be gone).
  void ClearPreviews() { FLoadTextures.clear(); }
  // The running game ends and the save (a name without extension) starts.
  void Load(const std::string& save);
  // Saves the running game as the campaign prefix + `save`, asking before it
  // overwrites; the player is told the outcome.  True when it was written.
  static bool Save(const std::string& save);
  // Removes the archive <save>.kqp, or when there is none the folder
  // <save>\ with its contents; true only when that really went.
  static bool Delete(const std::string& save);

  const std::vector<TSaveGameEntry>& Saves() const { return FSaves; }
  std::size_t PendingPreviews() const { return FLoadTextures.size(); }

 private:
  struct TPreviewRequest {
    std::string Save;         // without extension
    std::int32_t ElementID;   // looked up when loaded: the element may be gone
  };
  std::vector<TSaveGameEntry> FSaves;
  std::deque<TPreviewRequest> FLoadTextures;
  std::optional<std::uint64_t> FLTTime;  // ms of the last preview load
};

extern TSSaveGame SSaveGames;
// The game's pause state kept across the load and save window.
extern bool SaveGamePause;

// The campaign prefix of a new save: code of the running campaign and of
// its mission ("Am05 "), empty outside a campaign mission.
std::string SaveGamePrefix();

// A save name (without extension) split as the list shows it.
struct TSaveNameParts {
  std::string Camp, Map, Name;
};
TSaveNameParts SplitSaveName(const std::string& name);

// The packed DOS date of a save as the list shows it: the long date, CR and
// "hh:nn:ss"; and sortable as "yyyy mm dd hh:nn:ss".
std::string SaveTimeText(std::uint32_t dos_time);
std::string SaveTimeSortText(std::uint32_t dos_time);

// The Lua table of the list: {[1]={SAVENAME=..,TIME=..,TIMESORT=..,NAME=..,
// MAP=..,CAMP=..,},...}.
std::string SaveListTable(const std::vector<TSaveGameEntry>& saves);

// The save's name as the scripts pass it (UTF-8, maybe with an extension)
// in the 8-bit code page without its extension.
std::string SaveNameFromScript(const std::string& utf8);

// Offers to go on with the interrupted game "___interrupt": 0 loads it and
// deletes its save, 1 deletes it, 2 keeps it; -1 without one.
std::int32_t SaveNextExitCheck();

// Lua: KQ_SAVEGAME_GET, _PREVIEW_GET, _PREVIEW_INIT_LOAD, _SAVE, _PREFIX,
// _LOAD, _DELETE, KQ_SAVENEXIT_CHECK and KQ_SETINGAMELOADSAVEEDTEXT.
void SSaveGameRegister();
// Module start and end: the frame routine's preview step.
void SSaveGameInit();
void SSaveGameDone();

}  // namespace frontend
