/*
 * Runs a mission on screen, one Idle pass per frame: a pass first settles an ended mission, a
 * requested map change or a wait, then runs the due ticks, scrolls, draws and refreshes the
 * panels. Mouse input takes a separate path, from the PANX element's callbacks through TGameWindow
 * to GameMouse, while keys go through FormKeyDown to FormCommand, GameKeyDown or both. The drawing
 * reports its changes in the change list, which TGameWindow::Paint drains into a texture upload
 * sized by world::mvr. FormCreate installs process-wide callbacks that Done takes back, and
 * FormShow and FormHide do the same for the desktop's PostPaint.
 */
#include "frontend/gamescreen.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "drawing/timedemo.h"
#include "drawing/u_draw.h"
#include "drawing/unit_faces.h"
#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/timesource.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/fakeforms.h"
#include "frontend/game_clock.h"
#include "frontend/gamepanels.h"
#include "frontend/ghints.h"
#include "frontend/game_scroll.h"
#include "frontend/mainwnd.h"
#include "frontend/missionstart.h"
#include "frontend/multi_tick.h"
#include "frontend/pdialogui.h"
#include "frontend/slua.h"
#include "frontend/sminimap.h"
#include "frontend/smapview.h"
#include "frontend/speechbox.h"
#include "frontend/u_compreview.h"
#include "frontend/u_infopanel.h"
#include "frontend/u_sel_lists.h"
#include "frontend/ssavegame.h"
#include "media/ugamesound.h"
#include "pictures/u_chlist.h"
#include "pictures/u_copy.h"
#include "render/ogl.h"
#include "render/ogl_texture.h"
#include "render/panx.h"
#include "render/soglrect.h"
#include "saves/usavegame.h"
#include "simulation/ugame.h"
#include "simulation/ureplay.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace frontend {

TGameScreen* GameScreen = nullptr;
bool DoGameScreenCommand = false;
std::int32_t GameScreenCommand = 0;
double ScrollTickTime = 0;
std::uint64_t PoslST = 0;
bool ShowConnLost = true;
TGameScreenHooks GameScreenHooks;

namespace {

constexpr std::uint64_t kMaxFrameMs = 1000;  // a stall scrolls as one second
constexpr std::uint64_t kSlowFrameMs = 100;  // a frame a player notices
constexpr std::uint64_t kSoundTickMs = 300;
constexpr std::int32_t kSpeedShownPanel = 7;
constexpr std::uint8_t kButtonLeft = 0, kButtonRight = 1, kButtonWheel = 254, kButtonNone = 255;
constexpr std::uint16_t kKeySpace = 32, kKeyF2 = 113, kKeyF3 = 114, kKeyF10 = 121,
                        kKeyNumAdd = 107, kKeyNumSubtract = 109, kKeyNumDivide = 111, kKeyE = 69, kKeyX = 88;
constexpr std::int32_t kMaxSpeed = 7, kDefaultSpeed = 4;
constexpr std::int32_t kMinTextureSide = 100;  // a smaller mirror is not uploaded
constexpr std::uint32_t kIconActionBase = 0xBB00;  // key code of an icon action: base + icon type
constexpr const char* kMenuSound = "Effects\\Interface\\menu.wav";

// Scrolling, sound and frame counting all use this clock; the time demo measures with steady_clock
// and processor time comes from std::clock, so values of the three must not be mixed.
std::uint64_t now_ms() { return foundation::GameTimeSource().NowMs(); }

// Without a script host the text is dropped silently, so callers need no test of their own.
void lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text);
}

void refresh_tick_timer() {
  if (FPSTimer) FPSTimer->RefreshTick(true);
}

// Strips the mouse button bits, so that FormKeyDown can compare the result exactly with 0, ssCtrl
// or ssCtrl | ssShift.
TShiftState modifiers(TShiftState shift) { return shift & (ssShift | ssAlt | ssCtrl); }

// The key goes on to the game's key handler: Ctrl+E, X without Alt, and
// every key outside the letters A..Y and the keypad and F keys (97..122).
bool key_reaches_game(std::uint16_t key, TShiftState shift) {
  if (key == kKeyE && (shift & ssCtrl)) return true;
  if (key == kKeyX && !(shift & ssAlt)) return true;
  // Space (32) passes, so it toggles the pause and still reaches GameKeyDown; F10 (121) falls in
  // the second range and stays with FormKeyDown.
  return !((key >= 65 && key <= 89) || (key >= 97 && key <= 122));
}

void toggle_pause() {
  GamePaused = !GamePaused;
  GamePausedByUser = !GamePausedByUser;
  if (Desktop) Desktop->Invalidate();
}

// The modifier set of a PANX mouse event for a button.
TShiftState mouse_shift(std::uint8_t button, bool double_click) {
  // Only the modifier keys come from the live ShiftState; the button bits come from the argument.
  // A release passed as kButtonNone therefore reaches GameMouse with no button set, while a left
  // double click with Ctrl held gives ssCtrl | ssLeft | ssDouble.
  TShiftState s = ShiftState & (ssShift | ssAlt | ssCtrl);
  if (button == kButtonLeft) s |= ssLeft;
  if (button == kButtonRight) s |= ssRight;
  if (double_click) s |= ssDouble;
  return s;
}

}  // namespace

// ---- The map view ---------------------------------------------------------------

bool TGameWindow::takes_pointer(std::int32_t x, std::int32_t y) const {
  if (!GameScreen || !GameScreen->Visible() || !GameScreen->CanDraw) return false;
  // The far edges are exclusive: with Width 800, x may be 0 to 799.
  return x >= 0 && y >= 0 && x < Width && y < Height;
}

// Counterpart of the PreHandleEvent handler that FormCreate installs: that one sets
// MouseInInterface, and pointer events arriving here clear it again.
bool TGameWindow::HandleEvent(TDXEvent& event) {
  switch (event.Typ) {
    case evLDown:
    case evRDown:
    case evLUp:
    case evRUp:
    case evMove:
    case evWheel: MouseInInterface = false; break;
    default: break;
  }
  return false;
}

void TGameWindow::PANX_MOUSEEVENT(render::TPANX_Element*, bool down, bool double_click, std::uint8_t button,
                                  std::int32_t x, std::int32_t y, std::int32_t delta) {
  if (!takes_pointer(x, y)) return;
  MouseInInterface = false;
  // Plain moves stop here; a wheel event passes by its button code, and so does anything else that
  // carries a delta.
  if (button != kButtonLeft && button != kButtonRight && button != kButtonWheel && delta == 0) return;
  if (button == kButtonRight && double_click) return;
  // A wheel event is exempt because it may come with down false and must not end a drag. A real
  // release gives up MouseOwner and loses its button code, so GameMouse sees the button as up.
  if (!down && button != kButtonWheel) {
    if (MouseOwner == this) MouseOwner = nullptr;
    button = kButtonNone;
  } else if (down && (button == kButtonLeft || button == kButtonRight)) {
    MouseOwner = this;
  }
  GameMouse(mouse_shift(button, double_click), x, y, delta);
}

// Has no bounds test, unlike PANX_MOUSEEVENT, so a left drag goes on when the pointer leaves the
// map view. It needs the left button held, the normal cursor and MouseIsDown.
void TGameWindow::PANX_MOUSEMOVEANYEVENT(render::TPANX_Element*, bool down, bool, std::uint8_t button,
                                         std::int32_t x, std::int32_t y, std::int32_t) {
  if (!GameScreen || !GameScreen->Visible()) return;
  if (!(ShiftState & ssLeft) || !down || button != kButtonLeft) return;
  if (GetCursorState() != CursorState_Normal || !MouseIsDown) return;
  GameMouse(mouse_shift(kButtonLeft, false), x, y, 0);
}

// Ends a left drag wherever the button is let go. PANX_MOUSEEVENT refuses points outside the map
// view, so without this MouseOwner would stay set after such a release.
void TGameWindow::PANX_MOUSEUPANYEVENT(render::TPANX_Element*, bool, bool, std::uint8_t button,
                                       std::int32_t x, std::int32_t y, std::int32_t) {
  if (!GameScreen || !GameScreen->Visible()) return;
  if (!(ShiftState & ssLeft) || button != kButtonLeft) return;
  if (GetCursorState() != CursorState_Normal || !MouseIsDown) return;
  if (MouseOwner == this) MouseOwner = nullptr;
  GameMouse(mouse_shift(kButtonNone, false), x, y, 0);
}

TGameWindow::~TGameWindow() = default;

void TGameWindow::bind_texture(std::int32_t width, std::int32_t height) {
  if (!OGLTEX) OGLTEX = std::make_unique<render::TOGL_Texture>();
  // The null pixel pointer only sets the size; the contents follow from UploadOGLRect in Paint.
  if (OGLTEX->Width() != std::uint32_t(width) || OGLTEX->Height() != std::uint32_t(height))
    OGLTEX->Update(nullptr, std::uint32_t(width), std::uint32_t(height), GL_BGRA, GL_UNSIGNED_BYTE, false);
  render::TPANX_Element* e = render::PANX_GameWindow;
  if (e == nullptr) return;
  // The element takes the allocated size first, then the part in use.
  const render::TPANX_Texture& t = e->FTextures[0];
  const std::int32_t aw = std::int32_t(OGLTEX->AWidth()), ah = std::int32_t(OGLTEX->AHeight());
  // The element's Width and Height hold the allocated size and its AWidth and AHeight the part in
  // use, the reverse of the texture's own names, hence the crossed comparison.
  if (t.ID != OGLTEX->TextureID() || t.Width != aw || t.Height != ah || t.AWidth != width || t.AHeight != height)
    e->SetTextureID(OGLTEX->TextureID(), aw, ah, width, height);
  e->FColour = {1, 1, 1, 1};
}

void TGameWindow::Paint() {
  if (GameScreen && GameScreen->FirstDrawTick) {
    // Returning before the change list is touched keeps its rectangles for the next paint.
    GameScreen->FirstDrawTick = false;
    return;
  }
  MinimapPaint();
  pictures::player layer = drawing::get_final_layer();
  if (layer == nullptr) return;
  // Limits the rectangles to what both the layer and the control cover, whichever is smaller.
  const std::int32_t w = std::min<std::int32_t>(layer->dx, Width);
  const std::int32_t h = std::min<std::int32_t>(layer->dy, Height);
  pictures::chlist_opt();
  pictures::POGLLayer mirror = drawing::get_final_layer_OGL();
  const bool gl = render::OGL && render::OGL->IsCreated();
  const bool large = mirror && mirror->dx > kMinTextureSide && mirror->H > kMinTextureSide;
  if (gl && large) bind_texture(world::mvr.idx, world::mvr.idy);
  std::int32_t sx = 0, sy = 0;
  // A scroll moves the whole picture, so the full view is marked. Bounds are inclusive, hence the
  // -1: a view 1024 wide spans 0 to 1023.
  if (pictures::chlist_getscroll(sx, sy)) render::AddOGLRect({0, 0, world::mvr.idx - 1, world::mvr.idy - 1});
  world::TRect r;
  while (pictures::chlist_get(r)) {
    // Clips to the view; a rectangle wholly outside ends up reversed and is dropped. With w 800,
    // 790..850 becomes 790..799, while 810..850 becomes 810..799 and fails the test below.
    const render::TOGLRectBounds c{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, w - 1),
                                   std::min(r.Bottom, h - 1)};
    if (c.Left <= c.Right && c.Top <= c.Bottom) render::AddOGLRect(c);
  }
  pictures::chlist_end();
  // By this point the change list is already drained into AddOGLRect, whether or not an upload
  // follows.
  if (!drawing::u_draw::KQOGLMainDraw || !large) return;
  if (gl && render::validOGLRect) {
    render::FixOGLRect(mirror->W, mirror->H);
    const render::TOGLRectBounds& d = render::OGLRect;
    // The layer's pixels go into the mirror first, because the mirror's Data is what the upload
    // reads; in the other order the texture would get the previous picture.
    pictures::update_ogllayer_rect16(layer, mirror, {d.Left, d.Top, d.Right, d.Bottom});
    // Rows bottom up, as OpenGL draws the element's texture.
    render::UploadOGLRect(*OGLTEX, reinterpret_cast<const std::uint16_t*>(mirror->Data), mirror->W, mirror->H,
                          true);
  }
  // The request is used up even when there was nothing to upload, but the return above leaves it
  // standing while the mirror is missing or too small.
  drawing::u_draw::KQOGLMainDraw = false;
}

// ---- The screen -----------------------------------------------------------------

void TGameScreen::FormCreate() {
  Enabled = true;
  CanDraw = false;
  SaveIm.clear();
  simulation::UICloseGame = &_UICloseGame;
  world::SIH_Proc = &_SIHProc;
  PreHandleEvent = [](TDXEvent&) {
    MouseInInterface = true;
    return false;
  };
  LastIPUnitNum = -1;
  SplitHoriz = false;
  SplitFillMode = 1;
  RenderMinimap = true;
  drawing::FaceGenInit();
  GameWindow = DXCreate<TGameWindow>(this, Height, Width, 0, 0);
}

void TGameScreen::Done() {
  // Each callback is taken back only if it is still this screen's own, so a handler installed
  // later by someone else survives. UICloseGame returns to DummyProc, SIH_Proc to null.
  if (simulation::UICloseGame == &_UICloseGame) simulation::UICloseGame = &simulation::DummyProc;
  if (world::SIH_Proc == &_SIHProc) world::SIH_Proc = nullptr;
  if (GameWindow) GameWindow->Free();
  // Idle, ToggleHud and _DesktopPostPaint test this pointer, so it must not outlive the window.
  GameWindow = nullptr;
  MinimapFreeTexture();
  SpeechBoxFree();
  drawing::FaceGenClose();
}

void TGameScreen::FormShow() {
  // The lambda holds this screen's pointer; FormHide removes it again.
  if (Desktop) Desktop->PostPaint = [this] { _DesktopPostPaint(); };
  ipchanged = true;
  CanDraw = true;
}

void TGameScreen::FormHide() {
  if (Desktop) Desktop->PostPaint = nullptr;
  CanDraw = false;
}

void TGameScreen::_DesktopPostPaint() {
  if (!GameWindow || !Visible() || world::edit_mode) return;
  world::tmapviewrect& v = world::mvr;
  if (v.dx == GameWindow->Width && v.dy == GameWindow->Height) return;
  // The view's size is 16 bits unsigned, so a negative width is raised to 0 first; -1 cast
  // directly would become 65535.
  v.dx = static_cast<std::uint16_t>(std::max(GameWindow->Width, 0));
  v.dy = static_cast<std::uint16_t>(std::max(GameWindow->Height, 0));
  pictures::chlist_init(v.dx, v.dy);
  world::NormalizeMvrXY();
}

void TGameScreen::ToggleHud() {
  if (!GameWindow) return;
  HUDVIS = !HUDVIS;
  TGameWindow& w = *GameWindow;
  if (!HUDVIS) {
    // GW is filled on the way to hidden, so it is meaningful only while HUDVIS is false.
    GW = {w.Left, w.Top, w.Width, w.Height};
    w.Left = w.Top = 0;
    w.Width = foundation::ScrWidth;
    w.Height = foundation::ScrHeight;
  } else {
    w.Left = GW.Left;
    w.Top = GW.Top;
    w.Width = GW.Width;
    w.Height = GW.Height;
  }
  // Called directly so that mvr and the change list match the new size now, not after the next
  // desktop paint.
  _DesktopPostPaint();
}

void TGameScreen::InternalPaint() {
  if (CanDraw) TDXForm::InternalPaint();
}

void TGameScreen::count_frame(std::uint64_t ms, std::uint64_t cpu_ms) {
  ++played_frames_;
  // Frames during a load are counted but kept out of the longest time, which would otherwise only
  // show the loading.
  if (load_work_.empty()) longest_frame_ms_ = std::max(longest_frame_ms_, ms);
  if (ms > kSlowFrameMs)
    foundation::DebugLog(foundation::LOG_TIMES, "slow frame: " + std::to_string(ms) + " ms, the client's processor " +
                                                    std::to_string(cpu_ms) + " ms, at tick " +
                                                    std::to_string(simulation::tick) + ", frame " +
                                                    std::to_string(played_frames_));
  // Compares whole thousands because a frame may run several ticks and skip the exact one: going
  // from tick 1998 to 2003 changes 1 to 2 and logs at 2003.
  const std::int32_t thousands = simulation::tick / 1000;
  if (thousands != logged_thousands_) {
    logged_thousands_ = thousands;
    foundation::DebugLog(foundation::LOG_TIMES, "tick " + std::to_string(simulation::tick) + ": " +
                                                    std::to_string(played_frames_) + " frames, the longest " +
                                                    std::to_string(longest_frame_ms_) + " ms", true);
  }
}

namespace {

// Work may be marked before the game screen exists; the frame count is then given as 0.
void log_untimed(const char* edge, const std::string& what) {
  if (!foundation::UseLogsInFinal) return;
  const std::uint64_t frames = GameScreen ? GameScreen->PlayedFrames() : 0;
  foundation::DebugLog(foundation::LOG_TIMES, std::string(edge) + " " + what + " after frame " + std::to_string(frames),
                       true);
}

}  // namespace

TUntimedWork::TUntimedWork(std::string what) : what_(std::move(what)) { log_untimed("begin", what_); }

// Being a destructor, this writes the end line on every way out of the scope, a thrown error
// included.
TUntimedWork::~TUntimedWork() { log_untimed("end", what_); }

void TGameScreen::BeginLoadWork(std::string what) {
  // Closes a load still open, so that each begin line gets its end line before the next begins.
  FinishLoadWork();
  load_work_ = std::move(what);
  log_untimed("begin", load_work_);
}

void TGameScreen::FinishLoadWork() {
  // An empty name means no load is open, which makes repeated calls harmless; Idle calls this on
  // every pass after the first tick.
  if (load_work_.empty()) return;
  log_untimed("end", load_work_);
  load_work_.clear();
}

void TGameScreen::leave_game() {
  // Stands before the resets and CloseGame, since it reports the tick and counters of the game
  // being left.
  if (foundation::UseLogsInFinal && played_frames_ > 0)
    foundation::DebugLog(foundation::LOG_TIMES, "game left at tick " + std::to_string(simulation::tick) + " after " +
                                                    std::to_string(played_frames_) + " frames, the longest " +
                                                    std::to_string(longest_frame_ms_) + " ms", true);
  played_frames_ = longest_frame_ms_ = 0;
  logged_thousands_ = 0;
  // The next game's first panel table is sent whatever it holds.
  InfoPanelReset();
  ResetConstrLists();
  ClearHints();
  simulation::CloseGame();
  Hide();
  world::view().LeaveGameHook();
}

void TGameScreen::Idle() {
  PANX_FreeHintElements();
  const std::uint64_t t = now_ms();
  // The inner min keeps the unsigned difference from wrapping if the clock steps back: with t 500
  // and last_idle_ 520 it gives 0. The first pass also counts as 0.
  const std::uint64_t frame_ms = idled_ ? std::min(t - std::min(t, last_idle_), kMaxFrameMs) : 0;
  const std::uint64_t previous_idle = last_idle_;
  const std::clock_t cpu = std::clock(), previous_cpu = last_idle_cpu_;
  last_idle_cpu_ = cpu;
  const bool idled_before = idled_;
  // Updated before the early returns below, so time spent waiting or without a game is not charged
  // to the first frame that runs.
  last_idle_ = t;
  idled_ = true;
  if (!simulation::GameRunning) {
    refresh_tick_timer();
    return;
  }
  if (Enabled && world::end_of_mission != 0) {
    leave_game();
    return;
  }
  // A match that ended while the screen is disabled cannot leave yet. The active modal form is
  // cancelled instead, and leaving waits for a pass that finds Enabled true.
  if (world::Multiplayer && !Enabled && world::end_of_mission != 0) {
    auto* form = dynamic_cast<TDXForm*>(ActiveForm);
    if (form && form->Visible() && form->IsModal) form->ModalResult = kFakeFormCancelled;
    return;
  }
  if (!world::change_map_request.empty()) {
    // The request is copied and cleared before the load, so a load that throws or comes back into
    // Idle does not start the same map again.
    const std::string path = world::change_map_request;
    world::change_map_request.clear();
    GenericLoad(cm_start_single, path);
    return;
  }
  if (DisableGameScreenIdle) {
    refresh_tick_timer();
    return;
  }
  if (world::Multiplayer && MultiWaitForStart) {
    SetCursorState(CursorState_Normal);
    return;
  }
  // Film bars while the interface is hidden and before the first tick; a
  // bound film strip tells whether the scripts show them.
  const bool films = InterfaceHidden || simulation::tick == 0;
  if (const render::TPANX_Element* film = SlotElement(PANX_Films[0])) FilmsShown = film->FVisible;
  if (films != FilmsShown) {
    FilmsShown = films;
    lua(films ? "FROMKQ_SHOWFILMS(true)" : "FROMKQ_SHOWFILMS(false)");
  }
  const auto ticks_start = std::chrono::steady_clock::now();
  const TClockFrame frame = RunDueTicks();
  if (frame.mission_ended) return;
  const auto ticks_end = std::chrono::steady_clock::now();
  // A load's work ends with the frame that ran the first tick and drew the
  // map first: the one before this.
  if (!FirstGameTick) FinishLoadWork();
  // Must follow the FirstGameTick test above: cleared only here, the flag keeps the load open
  // through this frame's drawing and lets the next pass end it.
  if (frame.ticks_run > 0 && FirstGameTick) {
    ShowSystemCursor(false);  // the game draws its own
    FirstGameTick = false;
  }
  // Uses the full gap since the previous pass, not the capped frame_ms, so the log shows a stall's
  // true length. Processor time is multiplied before dividing: 16000 clocks at 1000000 per second
  // give 16 ms.
  if (foundation::UseLogsInFinal && idled_before)
    count_frame(t - std::min(t, previous_idle),
                std::uint64_t(std::max<std::clock_t>(cpu - previous_cpu, 0)) * 1000 / CLOCKS_PER_SEC);

  // The remainder is carried over: a 25 ms frame starting from 0 runs two steps and leaves 5 ms
  // for the next.
  ScrollTickTime += double(frame_ms);
  while (ScrollTickTime >= ScrollSpeed) {
    DoScrollTick(ScrollSpeed + ScrollSpeed / 2);
    ScrollTickTime -= ScrollSpeed;
  }
  if (Visible() && (frame.due || GamePaused || MultiPaused)) DoDrawTick(now_ms());
  SpeechBoxDraw(SlotElement(PANX_Dialog_Xicht), dynamic_cast<render::TPANX_Label*>(SlotElement(PANX_Dialog_Xicht_Say)));
  // The time demo runs a tick a frame; what the frame took besides the tick
  // (drawing, painting, presenting) counts as drawing.
  if (foundation::Timedemo && frame.ticks_run > 0) {
    using ms = std::chrono::duration<double, std::milli>;
    // The first ticked frame has no earlier end to measure from and only sets it. After that, a
    // tick that ran from 30 to 34 ms, with the last one ending at 0, adds 30 ms of drawing and 4
    // ms of tick.
    if (timedemo_last_ != std::chrono::steady_clock::time_point{})
      drawing::timedemo_add(ms(ticks_start - timedemo_last_).count(), ms(ticks_end - ticks_start).count());
    timedemo_last_ = ticks_end;
  }
  HintTick();
  // Restarts from the present time, so missed sound ticks are not made up, unlike scroll steps. It
  // runs during a pause too and passes that state on.
  if (now_ms() - std::min(now_ms(), PoslST) > kSoundTickMs) {
    media::sound_tick(GamePaused);
    PoslST = now_ms();
  }
  zjisti_tlacitka();
  if (GameWindow) {
    GameWindow->Invalidate();
    if (GameWindow->InterfaceHintEndTime != 0 && now_ms() >= GameWindow->InterfaceHintEndTime)
      GameWindow->InterfaceHintEndTime = 0;
  }
  PanelsIdle();
  // A new unit on the info panel makes the command panel choose its page anew.
  if (InfoPanelIdle() && ButtonMenu) ButtonMenu->SetMainTech(-1);
  // Comes after the SetMainTech(-1) above, so the reset page is dealt with in this same pass.
  CommPanelIdle();
  if (ReplayCheckProc) ReplayCheckProc();
  if (render::TPANX_Element* label = SlotElement(PANX_PausedLabel))
    label->SetVisible(GamePausedByUser || MultiPaused);
  // In a match the speed follows from the tick length and is overwritten here every pass, before
  // PANX_SpeedChange reports it; the keypad keys change it only in single play.
  if (world::Multiplayer) world::current_speed = SpeedOfMultiTickLength(MultiTickLength);
  PANX_SpeedChange();
}

void TGameScreen::FormKeyDown(std::uint16_t key, TShiftState shift) {
  if (!Visible() || !CanDraw) return;
  const bool single = !world::Multiplayer;
  const bool plain = modifiers(shift) == 0;
  switch (key) {
    case 13:
      if (!single) {
        FormKeyDownResult = true;
        lua("FROMKQ_SHOWCHAT();");
      }
      break;
    case kKeyNumAdd:
      if (single && plain) world::current_speed = std::min(world::current_speed + 1, kMaxSpeed);
      break;
    case kKeyNumSubtract:
      if (single && plain) world::current_speed = std::max(world::current_speed - 1, 0);
      break;
    case kKeyNumDivide:
      if (single && plain) world::current_speed = kDefaultSpeed;
      break;
    case kKeySpace:
      // In a match the pause flags are not touched here; the request goes out through the hooks,
      // and without them the key pauses nothing.
      if (single) {
        toggle_pause();
      } else if (MultiPaused) {
        if (GameScreenHooks.SendUnPause) GameScreenHooks.SendUnPause();
      } else if (GameScreenHooks.SendPause) {
        GameScreenHooks.SendPause();
      }
      break;
    case kKeyF2:
      if (single) FormCommand(kCmdSaveWindow);
      break;
    case kKeyF3:
      // The three tests compare the modifiers exactly, so at most one holds: Ctrl+Shift+F3 does
      // not also match the plain Ctrl case.
      if (single && plain) FormCommand(kCmdLoadWindow);
      if (single && modifiers(shift) == ssCtrl) FormCommand(kCmdRestart);
      if (single && modifiers(shift) == (ssCtrl | ssShift)) FormCommand(kCmdQuickRestart);
      break;
    case kKeyF10: FormCommand(kCmdInGameMenu); break;
    default: break;
  }
  if (key_reaches_game(key, shift)) {
    std::uint32_t k = key;
    GameKeyDown(k, shift);
  }
}

// Neither filters keys nor tests CanDraw, unlike FormKeyDown, so GameKeyUp also gets releases of
// keys whose press was held back.
void TGameScreen::FormKeyUp(std::uint16_t key, TShiftState shift) {
  if (!Visible()) return;
  std::uint32_t k = key;
  GameKeyUp(k, shift);
}

// A dialogue that could not be shown (-1) leaves the choice that asked for
// it standing, as the first answer.
bool TGameScreen::ask(std::int32_t text) const {
  return world::view().GameDialog(foundation::LangGetString(text), AnswerYesNo) <= 0;
}

void TGameScreen::FormCommand(std::int32_t command) {
  switch (command) {
    case kCmdLoadWindow:
    case kCmdSaveWindow: {
      // The pause state outlives the window; a save loaded meanwhile puts
      // its own in SaveGamePause.
      const bool load = command == kCmdLoadWindow;
      SaveGamePause = GamePaused;
      // The id is made first because the script call carries it; FakeFormID has to be set before
      // FakeFormGD_ShowModal, which is given no id.
      const std::int32_t id = FakeForm_Create();
      lua("FROMKQ_LOADSAVE({FORMID=" + std::to_string(id) + (load ? ",LOAD=true});" : ",LOAD=false});"));
      FakeFormID = id;
      FakeFormGD_ShowModal();
      if (load) GamePaused = SaveGamePause;
      break;
    }
    case kCmdLeaveGame:
      if (ask(kTextLeaveQuestion)) leave_game();
      // Set whatever the answer was.
      ShowConnLost = true;
      break;
    case kCmdQuit:
      if (ask(kTextQuitQuestion)) {
        if (world::MultiDef.ClanbaseUsed) {
          // Without an installed hook the reply is empty, which differs from "OK" and so also
          // brings up the message.
          const std::string reply = GameScreenHooks.LadderReport ? GameScreenHooks.LadderReport(kLadderLoss) : "";
          // A refused report is shown; the quit goes on.
          if (reply != "OK") world::view().GameDialogOK(foundation::utf8_to_utf16("CLANBASE ERROR RETURNED: " + reply));
        }
        if (GameScreenHooks.SendWinLose) GameScreenHooks.SendWinLose(kLadderLoss);
        foundation::SignalAppExit();
      }
      break;
    case kCmdInterruptSave:
      if (ask(kTextInterruptQuestion)) {
        saves::save_game("___interrupt", "");
        foundation::SignalAppExit();
      }
      break;
    case kCmdQuickRestart:
      if (ask(kTextQuickRestartQuestion) && saves::was_quicksaved) GenericLoad(cm_quick_restart, "");
      break;
    case kCmdRestart:
      if (ask(kTextRestartQuestion)) GenericLoad(cm_restart, "");
      break;
    case kCmdIconAction55:
    case kCmdIconAction56: {
      // Command 355 gives 0xBB00 + 55 = 0xBB37 and 356 gives 0xBB38. The code goes straight to
      // GameKeyDown, past the key filter.
      std::uint32_t key = kIconActionBase + std::uint32_t(command - kCmdIconAction55 + 55);
      GameKeyDown(key, 0);
      break;
    }
    case kCmdMenuSound1:
    case kCmdMenuSound2:
    case kCmdObjectives: media::PlayEffect(kMenuSound); break;
    case kCmdInGameMenu: {
      media::PlayEffect(kMenuSound);
      const std::int32_t chosen = MenuFile.ShowModal();
      // The menu's own code as the result means nothing further to run; without the test the menu
      // would open again at once.
      if (chosen != kCmdInGameMenu) FormCommand(chosen);
      break;
    }
    case kCmdPause:
      // FormKeyDown with the space key covers both single play and a match's hooks. With the
      // keyboard ignored, the pause is toggled directly, and only in single play.
      if (IgnoreKeyboard) {
        if (!world::Multiplayer) toggle_pause();
      } else {
        FormKeyDown(kKeySpace, 0);
      }
      break;
    case kCmdEditMode: simulation::to_edit_mode = true; break;
    default: break;
  }
}

void TGameScreen::StartSavedCampaign(const std::string& file_name, bool force_answer) {
  frontend::StartSavedCampaign(file_name, force_answer);
}

// The qualifier is required: a bare GenericLoad would name this member and call itself without
// end.
void TGameScreen::GenericLoad(TLoadMode mode, const std::string& name) { frontend::GenericLoad(mode, name); }

void PANX_SpeedChange() {
  if (world::current_speed == world::last_speed) return;
  // Taken over even when lua() has no script host, so that report is not repeated until the speed
  // changes again.
  world::last_speed = world::current_speed;
  lua("FROMKQ_SETSPEED(" + std::to_string(kSpeedShownPanel) + "," + std::to_string(world::current_speed) + ")");
}

// Clears all three pause flags, so the next game does not begin paused or with the paused label
// showing.
void _UICloseGame() {
  GamePaused = false;
  GamePausedByUser = false;
  MultiPaused = false;
  if (KeybOwner) SetKeybOwner(nullptr);
  SetCursorState(CursorState_Normal);
  PanelsCloseGame();
  world::jednotky_zmeneny = true;
}

void BindGameWindowElement(render::TPANX_Element& element, TGameWindow& window) {
  // The callbacks keep this bare pointer, so the window must outlive them or they must be replaced
  // before it is freed.
  TGameWindow* w = &window;
  element.SetICallback_MouseEvent([w](render::TPANX_Element* s, bool d, bool dc, std::uint8_t b,
                                      std::int32_t x, std::int32_t y, std::int32_t delta) {
    w->PANX_MOUSEEVENT(s, d, dc, b, x, y, delta);
  });
  element.SetICallback_MouseMoveAnyEvent([w](render::TPANX_Element* s, bool d, bool dc, std::uint8_t b,
                                             std::int32_t x, std::int32_t y, std::int32_t delta) {
    w->PANX_MOUSEMOVEANYEVENT(s, d, dc, b, x, y, delta);
  });
  element.SetICallback_MouseUpAnyEvent([w](render::TPANX_Element* s, bool d, bool dc, std::uint8_t b,
                                           std::int32_t x, std::int32_t y, std::int32_t delta) {
    w->PANX_MOUSEUPANYEVENT(s, d, dc, b, x, y, delta);
  });
}

}  // namespace frontend
