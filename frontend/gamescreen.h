// The game screen: the form that shows a mission, with its map view.
//
// Start-up creates it on the desktop with the drawing area's size; its map
// view takes the mouse events of the PANX game-window element.  The idle
// handler is the game clock (frontend/game_clock.h): a frame without a
// running game only refreshes the tick timer; an ended mission is closed
// and left; a map change is started; otherwise the due ticks run, the view
// scrolls by the frame time (one step of 15 ms per 10 ms), and the drawing
// advances (DoDrawTick) after a frame in which a tick was due and every
// frame while the game is paused, never for scrolling alone.
//
// Keys (FormKeyDown) and clicks of the map view reach the game only while
// the screen is shown; a click outside the map view does nothing.  The
// commands that end, leave or restart the game ask their yes/no question
// first; a ladder game's quit shows a refused loss report and still quits.
#pragma once

#include "frontend/dxcontrols.h"

#include <chrono>
#include <ctime>
#include <cstdint>
#include <memory>
#include <string>

namespace render {
class TPANX_Element;
class TOGL_Texture;
}

namespace frontend {

// The map view.
class TGameWindow : public TDXControl {
 public:
  using TDXControl::TDXControl;
  ~TGameWindow() override;

  // The pointer's button, move and wheel events mark it off the interface.
  bool HandleEvent(TDXEvent& event) override;
  // The drawing's changed rectangles of the object layer uploaded into the
  // texture of the PANX game-window element (the whole view after a
  // scroll); nothing the first paint after a load.
  void Paint() override;

  // The PANX mouse callbacks of the game-window element.
  void PANX_MOUSEEVENT(render::TPANX_Element* sender, bool down, bool double_click, std::uint8_t button,
                       std::int32_t x, std::int32_t y, std::int32_t delta);
  void PANX_MOUSEMOVEANYEVENT(render::TPANX_Element* sender, bool down, bool double_click,
                              std::uint8_t button, std::int32_t x, std::int32_t y, std::int32_t delta);
  void PANX_MOUSEUPANYEVENT(render::TPANX_Element* sender, bool down, bool double_click,
                            std::uint8_t button, std::int32_t x, std::int32_t y, std::int32_t delta);

  bool DebugFillMode = false;
  std::string OverlayText;
  std::uint64_t InterfaceHintEndTime = 0;  // time of the time source; 0 none
  std::int32_t FullDrawCount = 0;
  std::unique_ptr<render::TOGL_Texture> OGLTEX;  // the map view's texture, made on first use

 private:
  // The screen is shown and the point lies on the map view.
  bool takes_pointer(std::int32_t x, std::int32_t y) const;
  // The texture sized to the view and given to the game-window element.
  void bind_texture(std::int32_t width, std::int32_t height);
};

// The ways a mission starts.
enum TLoadMode : std::uint8_t {
  cm_start_single,   // a new mission below the Missions folder
  cm_start_multi,    // the match that MultiDef describes
  cm_load_campaign,  // the mission a campaign save leads to
  cm_load_saved,     // a saved game of the profile
  cm_restart,        // the current mission again
  cm_quick_restart,  // the quick save "___tmp"
};

class TGameScreen : public TDXForm {
 public:
  using TDXForm::TDXForm;
  void FormCreate() override;
  void Done() override;
  void FormShow() override;
  void FormHide() override;
  void InternalPaint() override;
  void Idle() override;
  void FormKeyDown(std::uint16_t key, TShiftState shift) override;
  void FormKeyUp(std::uint16_t key, TShiftState shift) override;
  void FormCommand(std::int32_t command) override;
  // Hides or shows the interface around the map view: hidden, the map view
  // covers the screen; shown again, it takes its place back.
  void ToggleHud();
  // The map view's size taken by the view rectangle (mvr) with the change
  // list set up for it; run after each paint of the desktop while shown.
  void _DesktopPostPaint();

  // Starts the mission that follows the campaign save file (a save name +
  // ".txt") with VideoCurrentAnswer as the answer, then plays the waiting
  // replay or starts the recording.  A mission that cannot be loaded or a
  // replay that cannot be played raises its error with the mission closed
  // again.
  void StartSavedCampaign(const std::string& file_name, bool force_answer);

  // The one entry for every mission start (frontend/missionstart.h): the
  // loading screen, the engine when needed, the mode's loader and the
  // interface's start; a mission that cannot be loaded raises its error
  // with the game closed.
  void GenericLoad(TLoadMode mode, const std::string& name);

  // With full logging: the frames of the running game counted so far.
  std::uint64_t PlayedFrames() const { return played_frames_; }
  // A mission's load: its work (TUntimedWork) begins now and ends with the
  // frame that ran the game's first tick and drew it first, or at once
  // with FinishLoadWork when the load failed.
  void BeginLoadWork(std::string what);
  void FinishLoadWork();

  bool CanDraw = false;
  std::string SaveIm;
  TGameWindow* GameWindow = nullptr;
  bool RenderMinimap = false;
  bool NoInterfaceRedraw = false;
  bool SplitHoriz = false;
  std::int32_t SplitFillMode = 1;
  bool ClearGameWindow = false;
  void (*ReplayCheckProc)() = nullptr;
  bool FirstGameTick = false;
  bool FirstDrawTick = false;
  std::int32_t LastIPUnitNum = -1;
  bool JeVideo = false, ByloVideo = false;
  bool CLC = false;
  // The scripts were told to show the film bars.
  bool FilmsShown = false;
  // The interface is shown; the map view's place while it is hidden.
  bool HUDVIS = true;
  struct {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  } GW;

 private:
  // Asks the yes/no question of a language text; true for yes.
  bool ask(std::int32_t text) const;
  // The running game closed, the screen hidden, the menu back.
  void leave_game();
  // The time of the last idle pass; none before the first.
  std::uint64_t last_idle_ = 0;
  std::clock_t last_idle_cpu_ = 0;  // the client's processor time then (all its threads)
  bool idled_ = false;
  // The end of the last time-demo tick; none before the first.
  std::chrono::steady_clock::time_point timedemo_last_{};
  // With full logging: the frames of the running game and the longest of
  // them outside a load; the times log names each frame over 100 ms and
  // gives the count at every thousandth tick.
  std::uint64_t played_frames_ = 0;
  std::uint64_t longest_frame_ms_ = 0;
  std::int32_t logged_thousands_ = 0;
  std::string load_work_;  // the load whose end the first frame marks
  // A frame's wall time and the client's processor time in it: on a busy
  // machine a frame can last long while the client waits for the processor.
  void count_frame(std::uint64_t ms, std::uint64_t cpu_ms);
};

// With full logging, work that holds the game's frames up by its nature (a
// mission or a saved game loaded, the game saved) is marked in the times
// log around it: "begin WHAT after frame N" and "end WHAT after frame M",
// N and M the game's frames counted by then.  Frames N + 1 .. M ran within
// the work and frame M + 1 held its end; the times log names each slow
// frame's number.
class TUntimedWork {
 public:
  explicit TUntimedWork(std::string what);
  ~TUntimedWork();
  TUntimedWork(const TUntimedWork&) = delete;
  TUntimedWork& operator=(const TUntimedWork&) = delete;

 private:
  std::string what_;
};

// The game speed shown to the scripts: when current_speed differs from
// last_speed, last_speed takes it and Lua runs FROMKQ_SETSPEED(7,speed).
void PANX_SpeedChange();
// The game screen's clean-up when a game closes (simulation::UICloseGame).
void _UICloseGame();

// Milliseconds per scroll step, and those gathered for scrolling.
inline constexpr std::int32_t ScrollSpeed = 10;
extern double ScrollTickTime;
// Time of the last unit sound tick.
extern std::uint64_t PoslST;
// The question after leaving a match asks again about a lost connection.
extern bool ShowConnLost;

// The game screen's services of the layers above the front end (the
// ladder, the statistics and the match's pause); the client installs them.
// Without them no service answers: a ladder report gets an empty reply.
struct TGameScreenHooks {
  std::string (*LadderReport)(std::int32_t code) = nullptr;  // the ladder's reply
  void (*SendWinLose)(std::int32_t code) = nullptr;
  void (*SendPause)() = nullptr;
  void (*SendUnPause)() = nullptr;
};
extern TGameScreenHooks GameScreenHooks;

// Game screen commands.
inline constexpr std::int32_t kCmdIconAction55 = 355, kCmdIconAction56 = 356, kCmdLoadWindow = 590,
                              kCmdSaveWindow = 591, kCmdLeaveGame = 592, kCmdQuit = 593,
                              kCmdInterruptSave = 594, kCmdQuickRestart = 595, kCmdRestart = 596,
                              kCmdInGameMenu = 791, kCmdMenuSound1 = 792, kCmdObjectives = 793,
                              kCmdMenuSound2 = 794, kCmdPause = 927, kCmdAmerSide = 930, kCmdEditMode = 1020;
// Questions of the commands (language texts).
inline constexpr std::int32_t kTextQuitQuestion = 601, kTextLeaveQuestion = 602, kTextInterruptQuestion = 604,
                              kTextQuickRestartQuestion = 598, kTextRestartQuestion = 599;
// Result code of a lost game for the ladder and the statistics.
inline constexpr std::int32_t kLadderLoss = 4;

// The game screen; none before start-up creates it and after shutdown.
extern TGameScreen* GameScreen;

// A game-screen command asked for by the Lua API, run by the next frame.
extern bool DoGameScreenCommand;
extern std::int32_t GameScreenCommand;

// Binds the three mouse callbacks of a PANX element to the game screen's map
// view.
void BindGameWindowElement(render::TPANX_Element& element, TGameWindow& window);

}  // namespace frontend
