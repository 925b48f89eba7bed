/*
 * Starts missions: load() shows a loading page, closes a running game, sets up the engine when
 * needed, runs the loader of the requested mode and then moves the interface to the loaded
 * mission's side. The page and the interface are driven by FROMKQ_ calls sent as Lua text. The
 * public start functions pass a mode and a name and meet in load(). The steps share globals, above
 * all world::Multiplayer, foundation::InterfSide, next_mission_name and LoadingForm.LStr, so their
 * order matters: screen, BeforeGenericLoad, loader, AfterGenericLoad.
 */
#include "frontend/missionstart.h"

#include <array>
#include <cstdio>

#include "drawing/u_ground.h"
#include "drawing/unit_faces.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/unicodestringlist.h"
#include "frontend/fakeforms.h"
#include "frontend/ghints.h"
#include "frontend/sdiplomacy.h"
#include "frontend/slua.h"
#include "frontend/smapview.h"
#include "frontend/sresults.h"
#include "media/music.h"
#include "pictures/u_chlist.h"
#include "render/panx.h"
#include "render/panx_element.h"
#include "saves/ucampaignsave.h"
#include "saves/usavegame.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ucrc.h"
#include "simulation/ugame.h"
#include "simulation/ureplay.h"
#include "world/ucreate.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/uview.h"

namespace frontend {

TLoadingForm LoadingForm;
void (*SetLoadingPhase)(std::int32_t phase) = &_SetLoadingPhase;
std::string next_mission_name;
std::int32_t LastInterfSide = 1;
std::string InterfPath = "Amer\\", InterfPath2 = "Amer\\1024\\", InterfPathGameScreen = "Amer\\1024\\GameScreen\\";

namespace {

constexpr std::int32_t kPhaseStart = 0;
constexpr std::int32_t kPhaseEngine = 420;
constexpr std::int32_t kPhaseGround = 436;
constexpr std::int32_t kTextMission = 417;
constexpr std::int32_t kTextCoordinates = 418;
constexpr const char* kDefaultPicture = "LoadImgs\\1024\\Am01_cont.tga";
constexpr const char* kQuickSave = "___tmp";

// Without a Lua script the text is dropped, so the callers need no check of their own and a start
// can run without the interface.
void to_lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text);
}

// The result goes into a Lua call as it is: callers put no quotes around it, unlike slashed() text
// in FROMKQ_SETLOADIMAGE, which gets its quotes there.
std::string lua_text(const std::u16string& text) { return TLUA::SafeString_UTF8(text); }
std::string lua_text(const std::string& text) { return lua_text(foundation::cp1252_to_utf16(text)); }

// A backslash starts an escape inside a quoted Lua string, so paths are sent with forward slashes.
std::string slashed(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// The size test comes first because the subtraction is unsigned and would wrap around for a string
// shorter than the tail.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct SideFolders {
  const char* path;
  const char* path2;  // nullptr: unchanged
};
// Indexed by interface side 0..9. From 1 on, the nations repeat in threes, one group per screen
// size: side 5 is "Rus\" with "Rus\800\". The order must agree with the modulo in GetSideID.
constexpr std::array<SideFolders, 10> kSides = {{{"Alien\\", nullptr},
                                                 {"Amer\\", "Amer\\1024\\"},
                                                 {"Rus\\", "Rus\\1024\\"},
                                                 {"Arab\\", "Arab\\1024\\"},
                                                 {"Amer\\", "Amer\\800\\"},
                                                 {"Rus\\", "Rus\\800\\"},
                                                 {"Arab\\", "Arab\\800\\"},
                                                 {"Amer\\", "Amer\\640\\"},
                                                 {"Rus\\", "Rus\\640\\"},
                                                 {"Arab\\", "Arab\\640\\"}}};

// The interface side of a nation for the game's own layout: 2 is side 3,
// 3 is side 2, any other side 1.
std::int32_t side_of_nation(std::int32_t nation) { return nation == 2 ? 3 : nation == 3 ? 2 : 1; }

// The nation of the local player's entry of the match; 0 without one.
std::int32_t local_player_nation() {
  // Entries of Colors are used from 1 to 8; a colour outside that range counts as no entry and is
  // not used as an index.
  const std::int32_t c = world::MultiDef.YourColor;
  return c >= 1 && c <= 8 ? world::MultiDef.Colors[c].Nation : 0;
}

}  // namespace

// ---- Sides ---------------------------------------------------------------------------------

std::int32_t GetSideID(std::int32_t side) {
  if (side == 0) return 0;
  // Folds the three size groups onto 1..3: side 5 gives (5 - 1) % 3 + 1 = 2, the same as side 2.
  // Side 9 reaches the last return, which gives the 3 the formula would give too.
  if (side >= 1 && side <= 8) return (side - 1) % 3 + 1;
  return 3;
}

void GetSide(std::int32_t side, std::string& side_name) {
  static constexpr std::array<const char*, 4> kNames = {"Alien", "Amer", "Rus", "Arab"};
  if (side >= 0 && side <= 9) side_name = kNames[std::size_t(GetSideID(side))];
}

// Differs from side_of_nation in the other values: 0 stays 0 here, while side_of_nation turns it
// into 1.
std::int32_t NationToInterfaceSide(std::int32_t nation) { return nation == 2 ? 3 : nation == 3 ? 2 : nation; }

void SetSide(std::int32_t side) {
  foundation::InterfSide = side;
  LastInterfSide = side;
  // A side outside the table still becomes InterfSide, but the folders of the previous side stay
  // in force. Side 0 has no second folder, so InterfPath2 also keeps its last value then.
  if (side >= 0 && side <= 9) {
    InterfPath = kSides[std::size_t(side)].path;
    drawing::FacesSideFolder = InterfPath;
    if (kSides[std::size_t(side)].path2) InterfPath2 = kSides[std::size_t(side)].path2;
  }
  GameHintsWidth = 0;
  InitHints();
  // The alien side ends here: folders and hints have changed, but faces, map window and the Lua
  // interface are left as they were.
  if (side == 0) return;
  InterfPathGameScreen = InterfPath2 + "GameScreen\\";
  world::jednotky_zmeneny = true;
  // The faces are made again for the new side's backgrounds.
  for (std::int32_t i = 1; i <= std::min(world::njednotek, world::maxjednotek); ++i) {
    world::TKQUnit* unit = world::jednotky[i];
    // Slots count from 1 and may be empty; the loop bound is capped at maxjednotek so that a
    // larger unit count cannot run past it.
    if (unit == nullptr) continue;
    if (world::TKQHuman* human = world::as_human(unit)) world::change_human_face_background(human);
    world::view().DestroyFaceList(world::UnitFaces[i]);
  }
  // The full size of the game screen, kept to compare with the final window size below. Both are 0
  // without a game screen, and Lua is told that size as well.
  const std::int32_t w = GameScreen ? GameScreen->Width : 0, h = GameScreen ? GameScreen->Height : 0;
  TGameWindow* window = GameScreen ? GameScreen->GameWindow : nullptr;
  if (window) {
    window->Top = 0;
    window->Width = w;
    window->Height = h;
  }
  // Sent before the element is read below, so that the position and size taken from
  // PANX_GameWindow are those in force after this call.
  to_lua("FROMKQ_SETGAMEWINDOW(" + std::to_string(w) + "," + std::to_string(h) + ",0);");
  // The map view takes the place the interface gave its element.
  if (window && render::PANX_GameWindow) {
    const render::TPANX_Element& e = *render::PANX_GameWindow;
    window->Left = std::int32_t(e.GetAbsX());
    window->Top = std::int32_t(e.GetAbsY());
    window->Width = std::int32_t(e.FW);
    window->Height = std::int32_t(e.FH);
    // The lists are set up again only if the element's size differs from the full screen: with a
    // 1024 x 768 screen and a 1024 x 600 element they are made for 1024 x 600.
    if (window->Width != w || window->Height != h) pictures::chlist_init(window->Width, window->Height);
  }
  if (render::TPANX_Element* label = SlotElement(PANX_PausedLabel)) label->SetVisible(false);
  world::view().reset_minimap32();
  const render::TPANX_Element* film = SlotElement(PANX_Films[0]);
  if (!film || !film->FVisible) to_lua("FROMKQ_SHOWFILMS(true)");
  std::int32_t n = GetSideID(side);
  // In a match the interface follows the local player's own nation instead of the side passed in.
  if (world::Multiplayer) n = NationToInterfaceSide(local_player_nation());
  to_lua("FROMKQ_CHANGEINTERFACE(" + std::to_string(n) + ")");
}

// ---- The loading page ----------------------------------------------------------------------

void _SetLoadingPhase(std::int32_t phase) {
  to_lua("FROMKQ_SETLOADINGPHASE(" + std::to_string(phase) + ")");
  // Loading keeps the main thread busy, so the message loop cannot draw; the frames are drawn from
  // here instead. Without an installed draw routine the phase is only sent.
  if (foundation::TUIDrawTickProc proc = foundation::UIDrawTickProc)
    for (int i = 0; i < 4; ++i) proc();
}

void TLoadingForm::Show() {
  media::DisableMenuMusic = true;
  world::view().StopAll();
  to_lua("FROMKQ_CHANGEINTERFACE(" + std::to_string(GetSideID(foundation::InterfSide)) + ")");
  // LStr "Am03" gives "LoadImgs\1024\Am03.tga". If that picture is not in the paks the default one
  // is tried, and if that is absent too an empty name is sent.
  std::string picture = LStr.empty() ? std::string(kDefaultPicture) : "LoadImgs\\1024\\" + LStr + ".tga";
  if (!foundation::DoesGamePakFileExist("Interface\\" + picture))
    picture = foundation::DoesGamePakFileExist(std::string("Interface\\") + kDefaultPicture) ? kDefaultPicture : "";
  // load() leaves the name empty for both kinds of restart; the folder then comes from
  // world::mission_name, the mission known at this moment.
  if (next_mission_name.empty()) next_mission_name = "Missions\\" + world::mission_name + "\\";
  // A picture in the mission's own folder wins over the one chosen above. The "%custom%" prefix
  // marks it for the interface, as its path does not start in the Interface folder.
  if (foundation::DoesGamePakFileExist(next_mission_name + "LoadImg.tga"))
    picture = "%custom%" + next_mission_name + "LoadImg.tga";
  to_lua("FROMKQ_SETLOADIMAGE('" + slashed(picture) + "')");
}

void TLoadingForm::SetTexty(const std::u16string& name, const std::u16string& coordinates,
                            const std::u16string& briefing) {
  to_lua("FROMKQ_SETLOADINGTEXT(" + std::to_string(GetSideID(foundation::InterfSide)) + "," + lua_text(name) + "," +
         lua_text(coordinates) + "," + lua_text(briefing) + ")");
  // An empty name means a screen without mission texts; the three briefing lines are cleared so
  // that those of an earlier mission do not remain.
  if (name.empty()) {
    for (std::int32_t i = 0; i <= 2; ++i) world::MissionBriefing[i].clear();
    return;
  }
  world::MissionBriefing[0] = foundation::LangGetString(kTextMission) + u": " + name;
  world::MissionBriefing[1] = foundation::LangGetString(kTextCoordinates) + u": " + coordinates;
  world::MissionBriefing[2] = briefing;
}

void TLoadingForm::Hide() {
  // The modal form holds the start here until it is closed. A multiplayer start skips it, so one
  // player's key press does not hold up the match.
  if (!world::Multiplayer) {
    const std::int32_t id = FakeForm_Create();
    to_lua("FROMKQ_LOADING_PRESSKEY(" + std::to_string(id) + ");");
    FakeFormID = id;
    FakeFormGD_ShowModal();
  }
  to_lua("FROMKQ_SETSPEED(7," + std::to_string(world::current_speed) + ")");
  to_lua("FROMKQ_LOADINGEND();");
}

// ---- Loading screens -----------------------------------------------------------------------

std::string LoadingMissionNumber(const saves::tcampsave* save, std::int32_t answer, const std::string& mission) {
  if (save != nullptr) {
    char buf[16];
    // Answer 0 counts as answer 1. The number is padded to two digits, 3 becoming "03", to match
    // the names of pictures and header keys.
    std::snprintf(buf, sizeof buf, "%02d", saves::GetNextMissionNum(save, answer == 0 ? 1 : answer));
    return buf;
  }
  if (mission.empty()) return "01";
  const std::size_t slash = mission.find('\\');
  if (slash == std::string::npos) return "01";
  // Takes what follows the first backslash and drops the continuation mark: "Am\03_cont" gives
  // "03_cont" and then "03". The caller adds "_cont" again from its own flag.
  std::string number = mission.substr(slash + 1);
  if (ends_with(number, "_cont")) number.erase(number.size() - 5);
  return number;
}

MissionHeader GetMissionHeader(const std::string& key) {
  MissionHeader header;
  const std::string file = foundation::GamePakLocalize("Campaigns\\Headers.wri");
  if (!foundation::DoesGamePakFileExist(file)) return header;
  foundation::TUnicodeStringList lines;
  // A header file that cannot be read only leaves the texts empty; the error is swallowed so that
  // it does not stop the mission start.
  try {
    lines.LoadFromFile(file);
  } catch (const foundation::Exception&) {
    return header;
  }
  const std::u16string wanted = foundation::cp1252_to_utf16(key);
  for (std::int32_t i = 0; i < lines.Count(); ++i) {
    if (lines.GetString(i) != wanted) continue;
    // Offsets count from the key's line; a block cut off by the end of the file gives empty texts.
    // The first matching key wins.
    auto line = [&](std::int32_t k) { return i + k < lines.Count() ? lines.GetString(i + k) : std::u16string(); };
    header.name = line(1);
    header.briefing = line(3);
    header.coordinates = line(5);
    break;
  }
  return header;
}

void SetStartCampaignLoadingScreen(const saves::tcampsave* save, std::int32_t answer, const std::string& mission,
                                   bool continuation) {
  world::Multiplayer = false;
  const std::string number = LoadingMissionNumber(save, answer, mission);
  const std::string cont = continuation ? "_cont" : "";
  // With campaign "Am", number "03" and a continuation, the picture is "Am03_cont" and the header
  // key "__Am\03_cont".
  const std::string picture = world::akt_camp + number + cont;
  const MissionHeader header = GetMissionHeader("__" + world::akt_camp + "\\" + number + cont);
  LoadingForm.LStr = picture;
  // The side must be set before SetTexty and Show, since both send the value of InterfSide. Other
  // prefixes leave it unchanged. The folders are not touched here; they change in SetSide after
  // the load.
  const std::string prefix = foundation::upper(picture.substr(0, 2));
  if (prefix == "AM") foundation::InterfSide = 1;
  if (prefix == "RU") foundation::InterfSide = 2;
  if (prefix == "AR") foundation::InterfSide = 3;
  LoadingForm.SetTexty(header.name, header.coordinates, header.briefing);
  LoadingForm.Show();
}

void SetLoadCampaignLoadingScreen(const std::string& save_name) {
  saves::current_camp_save = nullptr;
  const saves::SaveDescription d = saves::read_save_description(save_name);
  const saves::tcampsave* save = nullptr;
  // A save without a campaign leaves `save` null, and the mission number then comes from the
  // mission path in the description. The campaign is read only when it is not the current one, and
  // before its save is looked up.
  if (!d.campaign.empty()) {
    if (d.campaign != world::akt_camp) saves::read_campaign(d.campaign);
    save = saves::get_camp_save_by_fname(d.campaign_save + ".txt");
  }
  SetStartCampaignLoadingScreen(save, d.answer, d.mission, d.mission.find("_cont") != std::string::npos);
}

void SetGenericLoadingScreen() {
  world::Multiplayer = false;
  // The empty name makes Show fall back to the default picture.
  LoadingForm.LStr.clear();
  LoadingForm.SetTexty(u"", u"", u"");
  LoadingForm.Show();
}

void SetMultiplayerLoadingScreen(const std::string& map_path) {
  world::Multiplayer = true;
  LoadingForm.LStr = "multiplayer\\" + simulation::MultiplayerMapFolder(map_path);
  LoadingForm.SetTexty(u"", u"", u"");
  LoadingForm.Show();
}

// ---- The start -----------------------------------------------------------------------------

void BeforeGenericLoad() {
  simulation::ClearVELMLog();
  if (simulation::music_mute > 0 && script::music_class == 5) script::music_class = 0;
  SetLoadingPhase(kPhaseStart);
  // The engine is kept between missions with the same rules mode. When it has to be made again, it
  // is closed first and the lists are sized to the game window before the new one starts.
  if (!simulation::GameEngineInitialised() || world::GameInit_CurrentMode() != world::GameInit_LastMode) {
    SetLoadingPhase(kPhaseEngine);
    simulation::CloseGameEngine();
    if (GameScreen && GameScreen->GameWindow)
      pictures::chlist_init(GameScreen->GameWindow->Width, GameScreen->GameWindow->Height);
    simulation::InitGameEngine();
  }
  if (GameScreen) {
    GameScreen->FirstGameTick = true;
    GameScreen->FirstDrawTick = true;
  }
  // Cleared for every mode, so a multiplayer start has to set the flag again, which run_loader
  // does before its loader.
  world::Multiplayer = false;
}

void AfterGenericLoad() {
  const std::int32_t nation = world::Multiplayer ? local_player_nation() : world::mission_campaign;
  // The result is 1, 2 or 3, so SetSide never takes its early return here: a campaign nation of 2
  // gives side 3, the "Arab\" folders.
  SetSide(side_of_nation(nation));
  if (Diplomacy) {
    Diplomacy->Clear();
    DiplomacyFromWorld();
  }
  world::view().reset_minimap32();
  // The ground picture is drawn only when there is a map and it needs one; this is a slow step, so
  // it has a phase of its own on the page.
  if (world::map != nullptr && drawing::ground_need_render()) {
    SetLoadingPhase(kPhaseGround);
    drawing::ground_create_image256();
    drawing::ground_set_image_mode(true);
    world::view().draw_repaint();
  }
  // The mission "Am\03" is sent as "/Am/03/".
  to_lua("FROMKQ_MAP_START(" + lua_text(slashed("\\" + world::mission_name + "\\")) + ");");
  simulation::ReplayStartMission(world::mission_name);
  // Last, because in single player it waits for the player: everything the mission needs is in
  // place by then.
  LoadingForm.Hide();
}

namespace {

// The loading screen of the mode.
void show_loading_screen(TLoadMode mode, const std::string& name) {
  switch (mode) {
    case cm_start_single:
      // A single start belongs to a campaign only when data was carried over and the save it came
      // from is named; the carried save then decides the mission number.
      if (world::tmp_global_data_saved && !world::carried_campaign_save.empty())
        SetStartCampaignLoadingScreen(saves::get_camp_save_by_fname(world::carried_campaign_save + ".txt"),
                                      saves::current_answer, name, ends_with(name, "_cont"));
      else
        SetGenericLoadingScreen();
      break;
    case cm_start_multi: SetMultiplayerLoadingScreen(world::MultiDef.MapName); break;
    case cm_load_campaign:
      // The campaign has to be read before its save is looked up by name. The empty mission path
      // is enough, as the number comes from the save, or is "01" if none is found.
      saves::read_campaign_of(name);
      SetStartCampaignLoadingScreen(saves::get_camp_save_by_fname(name), foundation::VideoCurrentAnswer, "", false);
      break;
    case cm_load_saved: SetLoadCampaignLoadingScreen(name); break;
    case cm_restart:
      if (saves::current_camp_save != nullptr)
        SetStartCampaignLoadingScreen(saves::current_camp_save, saves::current_answer, "", false);
      else
        SetGenericLoadingScreen();
      break;
    case cm_quick_restart: SetLoadCampaignLoadingScreen(kQuickSave); break;
  }
}

// The loader of the mode, between BeforeGenericLoad and AfterGenericLoad.
void run_loader(TLoadMode mode, const std::string& name, bool force_answer) {
  switch (mode) {
    case cm_start_single: simulation::LoadGame(name); break;
    case cm_start_multi:
      // Has to follow BeforeGenericLoad, which clears the flag, and precede the loader and
      // AfterGenericLoad, which picks the nation by it.
      world::Multiplayer = true;
      simulation::StartMultiplayerGame();
      break;
    case cm_load_campaign:
      simulation::LoadSavedCampaign(name, foundation::VideoCurrentAnswer, force_answer);
      break;
    case cm_load_saved: simulation::LoadSavedGame(name); break;
    case cm_restart: simulation::DoRestart(); break;
    case cm_quick_restart: simulation::DoQuickRestart(); break;
  }
}

void load(TLoadMode mode, const std::string& name, bool force_answer) {
  // Tested before anything changes, so this error leaves a running game and the page as they were;
  // the catch block below is not involved.
  if (mode == cm_start_multi && world::MultiDef.MapName.empty())
    throw foundation::Exception("Multiplayer is not available: no match is defined");
  next_mission_name = mode == cm_restart || mode == cm_quick_restart ? "" : "Missions\\" + name + "\\";
  // A mission description that fails half-read leaves the rules mode of
  // the last mission, so that the next start does not set the engine up again.
  const bool skirmish = world::skirmish;
  if (GameScreen)
    GameScreen->BeginLoadWork(mode == cm_load_saved || mode == cm_quick_restart ? "loading a saved game"
                                                                                : "loading a mission");
  try {
    show_loading_screen(mode, name);
    // A restart or a map change from the running game ends it first.
    if (simulation::GameRunning) simulation::CloseGame();
    BeforeGenericLoad();
    run_loader(mode, name, force_answer);
    // Read after the loader, so that the caption names the campaign the loader left current;
    // without one it is emptied.
    SingleDebriefCampCaption =
        saves::current_camp_save ? foundation::cp1252_to_utf16(saves::campaign.name) : std::u16string();
    AfterGenericLoad();
  } catch (...) {
    // No half-started game stays behind the error, and the page closes.
    simulation::CloseGame();
    // Put back after the game is closed and before the error goes on to the caller, so the next
    // BeforeGenericLoad compares the mode with the old rules.
    world::skirmish = skirmish;
    to_lua("FROMKQ_LOADINGEND();");
    if (GameScreen) GameScreen->FinishLoadWork();
    throw;
  }
}

}  // namespace

void GenericLoad(TLoadMode mode, const std::string& name) { load(mode, name, false); }

void StartSingleGame(const std::string& name) { GenericLoad(cm_start_single, name); }
void StartMultiGame() { GenericLoad(cm_start_multi, world::MultiDef.MapName); }
void StartSavedCampaign(const std::string& file_name, bool force_answer) {
  // Calls load() directly because GenericLoad has no way to pass force_answer and fixes it to
  // false.
  load(cm_load_campaign, file_name, force_answer);
}
void StartSavedGame(const std::string& name) { GenericLoad(cm_load_saved, name); }
void Restart() { GenericLoad(cm_restart, ""); }
void QuickRestart() { GenericLoad(cm_quick_restart, ""); }

void ChangeMap(TLoadMode mode, const std::string& name) {
  // Here the running game is closed before the loading page appears, while a plain GenericLoad
  // shows the page first.
  simulation::CloseGame();
  GenericLoad(mode, name);
}

}  // namespace frontend
