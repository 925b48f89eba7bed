// The campaign screen and the campaign run (module SCampaign).
//
// The screen draws the current campaign's tree of campaign saves into a GUI
// element as pictures "camp\<short>\tree\<name>.png": one box per save,
// coloured by difficulty ("First" for the start, "Green", "Yellow", "Red",
// "Empty" for the placeholder), "Act" over the selected one, medals
// "M1".."M3" and a "Star", joined by "V2"/"H2" bars with "T" junctions and
// "LT"/"RT" corners.  A node's point is (xlevel * 40 + 220 rounded to
// even, ylevel * 35 + 20); its box sits 17 left and 12 up of it.  The
// left column labels each mission row that received a box, with a
// "question" or "camera" mark.
//
// A click on a box only records the node (KQ_campclick); the next frame's
// CampaignCheck selects it and redraws, or runs the campaign when the
// placeholder (the node shown after the selected save when its mission
// has successors) was clicked.  Running plays the next mission's intro
// sequence through the interface (FROMKQ_PLAYSEQ) and, when the interface
// reports its end (KQ_SEQ_FINISH), starts that mission from the selected
// save; at the campaign's end it plays the final sequence and returns to
// the menu.  A won campaign mission continues the same way (CampGo with the
// new save).
//
// Deleting removes the selected save with all saves after it and, after a
// second question, the game saves of the profile made from any of them
// (only entries that lie inside the profile's GameSaves folder).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace render {
class TPANX_Element;
}
namespace saves {
struct tcampsave;
}

namespace frontend {

extern render::TPANX_Element* CAMP_ELE;
extern std::string CAMP_NATION;
extern std::int32_t CAMP_DIFF;           // 1..3, 2
extern saves::tcampsave* akt_save;
extern saves::tcampsave* new_save;       // the placeholder
extern saves::tcampsave* CAMP_CLICKED;
extern std::array<bool, 31> kresleno;    // rows that received a box
// The game marked the last mission as ended with the rejection video.
extern bool play_special_video;

// The screen's pictures are placed from this origin.
constexpr std::int32_t kCampOriginX = 220;
constexpr std::int32_t kCampOriginY = 20;

// Opens the screen on the element (KQ_loadcampaign); false, reported, for
// a missing element or an empty short name.
bool LoadCampaignScreen(std::int32_t element_id, const std::string& short_name);
void Campaign_MakeGUI(saves::tcampsave* node, std::int32_t xs, std::int32_t ys);
void Campaign_MakeText();
// The click of a box (KQ_campclick).
void CampClick(const std::string& save_name);
// Once a frame after the sequence tick.
void CampaignCheck();
void RunCamp();
void CampGo(saves::tcampsave* node);
void CampGo_PlaySeq(const std::string& file);
// Starts the mission from the selected save and shows the game screen; a
// start that fails sends the player back to the menu and raises its error.
void RunCampSave();
void BackToMenu();
void LeaveGameHook_2();
bool ButDeleteClick();
// The campaign save a game save was made from ("CHYBA" when its
// description cannot be read); `path` is the archive or the folder on disk.
std::string Zjisti_Camp(const std::string& path, bool archive);
// The save names of the node's subtree, the placeholder left out.
std::vector<std::string> list_of_names_of_subtree(const saves::tcampsave* node);

// Lua: KQ_loadcampaign, KQ_campclick, KQ_camprun, KQ_CAMPDELETE, KQ_campdiff.
void SCampaignRegister();
// Module end: the screen's state cleared.
void SCampaignDone();

}  // namespace frontend
