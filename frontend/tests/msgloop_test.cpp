// The main loop, the window procedure and the frame routine with synthetic
// input: SDL events queued through the platform layer come back as window
// messages and reach the form tree as TDXEvents; modal forms nest inside
// the loop; errors stored by other threads are raised by the next pass;
// the frame routine's steps run in their order.
#include "frontend/dxcontrols.h"

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "foundation/serrorlog.h"
#include "foundation/sfilehandler.h"
#include "frontend/game_scroll.h"
#include "frontend/mainwnd.h"
#include "frontend/msgloop.h"
#include "frontend/slua.h"
#include "frontend/wndmsg.h"
#include "platform/window.h"
#include "render/ogl.h"
#include "frontend/tests/gl_window.h"
#include "testing/gl_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace frontend {
namespace {

using testing::ElementsAre;

// A form that keeps every event it gets.
class RecordingForm : public TDXForm {
 public:
  using TDXForm::TDXForm;
  // The event is stored before the throw, so a test still finds the key that raised the error in
  // the list. The base class then handles it as for a plain form.
  bool HandleEvent(TDXEvent& e) override {
    events.push_back(e);
    if (throw_on_key && e.Typ == evKeydown) throw foundation::Exception(throw_on_key);
    return TDXForm::HandleEvent(e);
  }
  std::vector<TDXEvent> events;
  // While this is set, each key press raises an error with this text; null lets keys pass. It is
  // not reset after a throw.
  const char* throw_on_key = nullptr;
};

// An invisible SDL window for the event queue, the form desktop with one
// form at 100,50 and every message dispatched as the main loop does.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    platform::WindowSpec spec;
    spec.visible = false;
    // The last argument 0 keeps a driver already chosen in the environment. SDL reads the variable
    // when its video part starts, so it has to be set before the window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed
    window_ = platform::create_gl_window(spec, error);
    // The skip leaves SetUp here, with form_ still null, but TearDown runs all the same. That is
    // why TearDown tests its pointers before freeing.
    if (!window_) GTEST_SKIP() << "no window: " << error;
    zarn_testing::keep_gl_driver_loaded();
    Desktop = DXCreate<TDXDesktop>(600, 800);
    Desktop->Show();
    // The sizes come first, height before width, then top before left: 400 wide and 300 high, with
    // its corner at x 100, y 50.
    form_ = DXCreate<RecordingForm>(Desktop, 300, 400, 50, 100);
    form_->Show();
    foundation::HlavniOknoHW = platform::window_id(window_);
  }
  // Waiting messages are drained first so that none reaches the next test, and the form goes
  // before the desktop that holds it.
  void TearDown() override {
    TMsg m;
    while (TakeWindowMessage(m)) {
    }
    if (Desktop) {
      if (form_) form_->Free();
      Desktop->Free();
    }
    DXControlsReset();
    foundation::HlavniOknoHW = 0;
    // A text left here would be raised by the next test that enters MsgLoop.
    foundation::WndProcException.clear();
    platform::destroy_window(window_);
  }
  // Every waiting message through the accelerators and the window procedure.
  void Dispatch() {
    TMsg m;
    // Takes messages until the queue is empty, including those posted while an earlier one is
    // handled. A message used up by an accelerator does not reach the window procedure.
    while (TakeWindowMessage(m))
      if (!TranslateAccelerator(m)) MainWndProc(m.message, m.wparam, m.lparam);
  }
  platform::Window* window_ = nullptr;
  RecordingForm* form_ = nullptr;
};

// Each case goes the whole way: a press and a release are queued, dispatched, and compared with
// what the form recorded. The key name and the scancode are given separately because the last
// cases pair a foreign character with a US key position.
TEST_F(Input, KeysBecomeVirtualKeysWithTheirShiftBits) {
  struct Case {
    const char* key;
    const char* scancode;
    std::uint32_t mods;
    std::uint32_t vk;
    // What the form should see, in the form tree's own bits; mods above holds the platform's bits
    // for the same keys.
    TShiftState shift;
  } cases[] = {
      {"A", "A", 0, 'A', 0},
      {"a", "A", platform::kModShift, 'A', ssShift},
      {"s", "S", platform::kModCtrl | platform::kModShift, 'S', ssCtrl | ssShift},  // 5: Ctrl and Shift
      {"1", "1", platform::kModAlt, '1', ssAlt},                                    // a system key
      {"F1", "F1", platform::kModCtrl, 0x70, ssCtrl},
      {"Return", "Return", 0, 0x0D, 0},
      {"Escape", "Escape", 0, 0x1B, 0},
      {"Left", "Left", 0, 0x25, 0},
      {"Keypad 5", "Keypad 5", 0, 0x65, 0},
      {"Space", "Space", 0, 0x20, 0},
      // The keys of the keyboard layout, 186..222, on a US layout ...
      {";", ";", 0, 186, 0},
      {"=", "=", 0, 187, 0},
      {",", ",", 0, 188, 0},
      {"-", "-", 0, 189, 0},
      {".", ".", 0, 190, 0},
      {"/", "/", 0, 191, 0},
      {"`", "`", 0, 192, 0},
      {"[", "[", 0, 219, 0},
      {"\\", "\\", 0, 220, 0},
      {"]", "]", 0, 221, 0},
      {"'", "'", 0, 222, 0},
      // ... and keys of other layouts by their place on the keyboard.
      {"\xC3\xB6", ";", 0, 186, 0},  // o umlaut
      {"\xC3\xBC", "[", 0, 219, 0},  // u umlaut
      {"\xC3\xA4", "'", 0, 222, 0},  // a umlaut
      {"\xC3\x9F", "-", 0, 189, 0},  // sharp s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    form_->events.clear();
    ASSERT_TRUE(platform::inject_key(c.key, c.scancode, c.mods, true));
    // The release carries the same modifiers as the press, so one expected shift state serves both
    // events.
    ASSERT_TRUE(platform::inject_key(c.key, c.scancode, c.mods, false));
    Dispatch();
    // Other events, such as the characters that some of these keys also produce, are left out, so
    // exactly one press and one release remain.
    std::vector<TDXEvent> keys;
    for (const TDXEvent& e : form_->events)
      if (e.Typ == evKeydown || e.Typ == evKeyUp) keys.push_back(e);
    // This has to be fatal, since the next lines index both elements.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Typ, evKeydown);
    EXPECT_EQ(keys[1].Typ, evKeyUp);
    for (const TDXEvent& e : keys) {
      EXPECT_FALSE(e.IsMouseEv);
      EXPECT_EQ(e.Klav, c.vk);
      EXPECT_EQ(e.ShiftState, c.shift);
    }
  }
  platform::inject_key("A", "A", 0, false);  // the modifiers released
  Dispatch();
}

// Records that arrive together keep their own modifiers: a Ctrl+1 pressed
// and released before the loop takes it still reaches the form as Ctrl+1.
TEST_F(Input, KeysQueuedTogetherKeepTheModifiersOfTheirPress) {
  form_->events.clear();
  ASSERT_TRUE(platform::inject_key("Left Ctrl", "Left Ctrl", platform::kModCtrl, true));
  ASSERT_TRUE(platform::inject_key("1", "1", platform::kModCtrl, true));
  ASSERT_TRUE(platform::inject_key("1", "1", platform::kModCtrl, false));
  // Ctrl's own release carries no modifiers and is already queued when the first record is
  // dispatched. The digit can therefore get its Ctrl only from its own records.
  ASSERT_TRUE(platform::inject_key("Left Ctrl", "Left Ctrl", 0, false));
  Dispatch();
  // Filtered by the digit's key code, because Ctrl itself also arrives as a key press and a
  // release.
  std::vector<TShiftState> ones;
  for (const TDXEvent& e : form_->events)
    if ((e.Typ == evKeydown || e.Typ == evKeyUp) && e.Klav == '1') ones.push_back(e.ShiftState);
  EXPECT_THAT(ones, ElementsAre(ssCtrl, ssCtrl));
  EXPECT_EQ(KeyboardShiftState(), 0u) << "the release of Ctrl came last";
}

TEST_F(Input, TypedTextAndControlKeysBecomeCharacters) {
  // The two bytes C3 A9 are one character in UTF-8, so the form should get the single code 0xE9
  // and not two events.
  ASSERT_TRUE(platform::inject_text("z\xC3\xA9"));  // z, e acute
  // Backspace sends no text event here; its character 8 has to come from the key press itself.
  ASSERT_TRUE(platform::inject_key("Backspace", "Backspace", 0, true));
  Dispatch();
  std::vector<std::uint32_t> chars;
  for (const TDXEvent& e : form_->events)
    if (e.Typ == evCharDown) chars.push_back(e.Klav);
  EXPECT_THAT(chars, ElementsAre(U'z', 0xE9u, 8u));
}

TEST_F(Input, MouseEventsArriveRelativeToTheFormUnderThePointer) {
  using K = platform::WindowEventKind;
  struct Case {
    K kind;
    // Button 0 is the left one and 1 the right one. Two clicks on a press add ssDouble to the
    // expected state, while a release expects no button bit at all.
    int button, clicks, x, y, delta;
    TDXEventType typ;
    TShiftState shift;
    std::int32_t wheel;
  } cases[] = {
      {K::MouseMove, 0, 1, 110, 60, 0, evMove, 0, 0},
      {K::MouseDown, 0, 1, 130, 70, 0, evLDown, ssLeft, 0},
      {K::MouseUp, 0, 1, 130, 70, 0, evLUp, 0, 0},
      {K::MouseDown, 0, 2, 130, 70, 0, evLDown, ssLeft | ssDouble, 0},
      {K::MouseUp, 0, 1, 130, 70, 0, evLUp, 0, 0},
      {K::MouseDown, 1, 1, 499, 349, 0, evRDown, ssRight, 0},
      {K::MouseUp, 1, 1, 499, 349, 0, evRUp, 0, 0},
      {K::MouseWheel, 0, 1, 0, 0, -240, evWheel, 0, -240},
  };
  // The whole sequence is queued before anything is dispatched, so each event must carry its own
  // button state rather than the state at the time of dispatch.
  for (const Case& c : cases) ASSERT_TRUE(platform::inject_mouse(c.kind, c.button, c.clicks, c.x, c.y, c.delta));
  Dispatch();
  ASSERT_EQ(form_->events.size(), std::size(cases) - 1);  // the wheel is at 0,0: outside the form
  // The bound stops one short of the table, because its last entry, the wheel, has no recorded
  // event to compare with.
  for (std::size_t i = 0; i + 1 < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const TDXEvent& e = form_->events[i];
    EXPECT_TRUE(e.IsMouseEv);
    EXPECT_TRUE(e.MouseInside);
    EXPECT_EQ(e.Typ, cases[i].typ);
    EXPECT_EQ(e.ShiftState, cases[i].shift);
    // Window coordinates minus the form's corner. The press at 499,349 becomes 399,299, the last
    // point inside a form of 400 by 300.
    EXPECT_EQ(e.X, cases[i].x - 100);
    EXPECT_EQ(e.Y, cases[i].y - 50);
  }

  // Shift held: the mouse events carry it; under capture an event outside
  // still reaches the owner, with MouseInside false.
  form_->events.clear();
  platform::inject_key("Left Shift", "Left Shift", platform::kModShift, true);
  platform::inject_mouse(K::MouseWheel, 0, 1, 0, 0, 120);
  // Set after the wheel was queued but before Dispatch, and the wheel at 0,0 still reaches the
  // form: the receiver is chosen when a message is dispatched, not when it is queued.
  MouseOwner = form_;
  platform::inject_mouse(K::MouseMove, 0, 1, 10, 10);
  Dispatch();
  // Cleared before TearDown frees the form, so that the global does not keep pointing at it.
  MouseOwner = nullptr;
  std::vector<TDXEvent> mouse;
  for (const TDXEvent& e : form_->events)
    if (e.IsMouseEv) mouse.push_back(e);
  ASSERT_EQ(mouse.size(), 2u);
  EXPECT_EQ(mouse[0].Typ, evWheel);
  EXPECT_EQ(mouse[0].WheelDif, 120);
  EXPECT_EQ(mouse[0].ShiftState, ssShift);
  EXPECT_FALSE(mouse[1].MouseInside);
  // The pointer at x 10 lies left of the form's edge at 100, so the relative position is 10 - 100
  // = -90. Coordinates under capture are not clamped to the form.
  EXPECT_EQ(mouse[1].X, -90);
  platform::inject_key("Left Shift", "Left Shift", 0, false);
  Dispatch();
}

TEST_F(Input, AltXAndTheCloseMessageEndTheLoopUnlessAModalFormIsOpen) {
  AppShutDown = ExitFromGame = false;
  // The flag is set by hand, without ShowModal, so no nested loop runs and the test keeps control
  // of the queue.
  form_->IsModal = true;
  platform::inject_key("x", "X", platform::kModAlt, true);  // Alt+X: command 1001
  Dispatch();
  MainWndProc(WM_CLOSE, 0, 0);
  TMsg m;
  // Had either attempt been accepted, a WM_CLOSE or WM_QUIT would now be waiting.
  EXPECT_FALSE(PeekWindowMessage(m));  // refused under a modal form
  EXPECT_FALSE(AppShutDown);
  form_->IsModal = false;
  platform::inject_key("x", "X", platform::kModAlt, true);
  // From here messages are taken one at a time instead of through Dispatch, to show the chain: the
  // accelerator leads to WM_CLOSE, handling that sets both flags, and WM_QUIT follows in the
  // queue.
  ASSERT_TRUE(TakeWindowMessage(m));
  EXPECT_TRUE(TranslateAccelerator(m));
  ASSERT_TRUE(TakeWindowMessage(m));
  EXPECT_EQ(m.message, WM_CLOSE);
  MainWndProc(m.message, m.wparam, m.lparam);
  EXPECT_TRUE(AppShutDown);
  EXPECT_TRUE(ExitFromGame);
  ASSERT_TRUE(TakeWindowMessage(m));
  EXPECT_EQ(m.message, WM_QUIT);
  platform::inject_key("x", "X", 0, false);
  Dispatch();
  // Both flags are global and would otherwise stay set for the tests that follow.
  AppShutDown = ExitFromGame = false;
}

TEST_F(Input, AnErrorInTheWindowProcedureIsStoredForTheLoopButOneAboutASocketIsDropped) {
  form_->throw_on_key = "a socket closed";
  // The error does not come out of this call. The window procedure catches it, and for a text
  // about a socket the cell stays empty.
  MainWndProc(WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(foundation::WndProcException.empty());
  form_->throw_on_key = "bad key";
  MainWndProc(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(foundation::WndProcException.get(), "bad key");
  try {
    // The loop raises the stored text with the prefix "WndProc: ". The line after it is reached
    // only if the loop returns normally, which counts as a failure.
    MsgLoop(nullptr);
    ADD_FAILURE() << "no error raised";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "WndProc: bad key");
  }
}

// Checks the translation alone: records are built by hand and passed straight to
// TranslateWindowEvent, so no window or queue is needed.
TEST(WindowRecords, BecomeTheWindowMessagesOfTheMainWindow) {
  using K = platform::WindowEventKind;
  struct Case {
    K kind;
    int x, y;
    // Resized and Minimized share WM_SIZE; wparam tells them apart, and the minimized one carries
    // no size. The two focus changes likewise differ only in wparam.
    TMsg want;
  } cases[] = {
      {K::Close, 0, 0, {WM_CLOSE, 0, 0}},
      {K::Quit, 0, 0, {WM_CLOSE, 0, 0}},  // a signal to end: closed like the window
      {K::Resized, 640, 480, {WM_SIZE, 0, MakeLParam(640, 480)}},
      {K::Minimized, 0, 0, {WM_SIZE, SIZE_MINIMIZED, 0}},
      {K::FocusGained, 0, 0, {WM_ACTIVATEAPP, 1, 0}},
      {K::FocusLost, 0, 0, {WM_ACTIVATEAPP, 0, 0}},
      {K::MouseLeave, 0, 0, {WM_MOUSELEAVE, 0, 0}},
      {K::Moved, 30, 40, {WM_MOVE, 0, MakeLParam(30, 40)}},
  };
  for (const Case& c : cases) {
    platform::WindowEvent e;
    e.kind = c.kind;
    e.x = c.x;
    e.y = c.y;
    TMsg m;
    ASSERT_TRUE(TranslateWindowEvent(e, m));
    EXPECT_EQ(m.message, c.want.message);
    EXPECT_EQ(m.wparam, c.want.wparam);
    EXPECT_EQ(m.lparam, c.want.lparam);
  }
  // A record left at its defaults stands for no message. The function returns false, and m is not
  // looked at afterwards.
  platform::WindowEvent none;
  TMsg m;
  EXPECT_FALSE(TranslateWindowEvent(none, m));
}

// ---- The loop with a frame routine of the test -------------------------------------------

struct Frames {
  static inline int count = 0;
  // Empty slots and frames past the end do nothing. An action must not resize or reassign this
  // vector, because it would destroy the function that is running.
  static inline std::vector<std::function<void()>> at;  // run at frame n
  // The frame number is taken and advanced before the action runs. An action that starts a nested
  // loop therefore stays frame n, while the frames inside that loop count on from n + 1.
  static bool tick() {
    const int n = count++;
    if (n < int(at.size()) && at[std::size_t(n)]) at[std::size_t(n)]();
    return true;
  }
};

// Runs MsgLoop without an SDL window: messages come only from the tests, and Frames::tick stands
// in for the real frame routine.
class Loop : public ::testing::Test {
 protected:
  void SetUp() override {
    Desktop = DXCreate<TDXDesktop>(600, 800);
    Desktop->Show();
    foundation::HlavniOknoHW = 1;  // a window that gets no platform records
    foundation::UIDrawTickProc = &Frames::tick;
    Frames::count = 0;
    Frames::at.clear();
  }
  void TearDown() override {
    // Goes over a copy of the list, so the iteration stays valid even if freeing a control takes
    // it out of the desktop's own list.
    for (TDXControl* c : std::vector<TDXControl*>(Desktop->SubControls)) c->Free();
    Desktop->Free();
    DXControlsReset();
    foundation::HlavniOknoHW = 0;
    foundation::UIDrawTickProc = nullptr;
    foundation::WndProcException.clear();
    foundation::ExtrnExceptionSound.clear();
    foundation::ExtrnExceptionMasterServer.clear();
    foundation::PSockException.clear();
  }
};

class ClosingForm : public TDXForm {
 public:
  using TDXForm::TDXForm;
  // Sets the result while the form is still being shown, so ShowModal finds it already closed.
  // With the default 0 the form would stay open.
  void FormShow() override { ModalResult = result_on_show; }
  std::int32_t result_on_show = 0;
};

// Frames 0 and 1 run in the outer form's loop, 2 and 3 in the inner form's loop opened by frame 1,
// and 4 and 5 again in the outer one: six frames in all.
TEST_F(Loop, ShowModalNestsAndReturnsItsResult) {
  TDXForm* outer = DXCreate<TDXForm>(Desktop, 100, 100, 0, 0);
  TDXForm* inner = DXCreate<TDXForm>(Desktop, 50, 50, 10, 10);
  std::int32_t inner_result = 0;
  bool outer_modal_meanwhile = false;
  GamePaused = false;
  Frames::at.resize(8);
  Frames::at[1] = [&] {
    EXPECT_TRUE(GamePaused);  // single player: paused under a modal form
    // Blocks inside frame 1 until frame 3 sets the inner form's result; only then is 7 stored and
    // frame 1 finished.
    inner_result = inner->ShowModal();
  };
  Frames::at[3] = [&] {
    // Taken while both forms are open: the outer one stays modal but is disabled, and the inner
    // one is active.
    outer_modal_meanwhile = outer->IsModal && inner->IsModal && ActiveForm == inner && !outer->Enabled;
    EXPECT_THROW(inner->Hide(), foundation::Exception);  // a modal form is closed, never hidden
    inner->ModalResult = 7;
  };
  Frames::at[5] = [&] {
    EXPECT_EQ(ActiveForm, outer);
    outer->ModalResult = 3;
  };
  // The actions refer to this test's local variables. They stay valid because ShowModal returns
  // only after frame 5 has set the result.
  EXPECT_EQ(outer->ShowModal(), 3);
  EXPECT_EQ(inner_result, 7);
  EXPECT_TRUE(outer_modal_meanwhile);
  EXPECT_EQ(Frames::count, 6);
  EXPECT_FALSE(outer->IsModal);
  EXPECT_FALSE(outer->Visible());
  EXPECT_FALSE(GamePaused);
  EXPECT_EQ(ActiveForm, nullptr);

  // A form that closes while it is shown returns at once, without a loop.
  ClosingForm* quick = DXCreate<ClosingForm>(Desktop, 10, 10, 0, 0);
  quick->result_on_show = 2;
  EXPECT_EQ(quick->ShowModal(), 2);
  // The counter stands where the first part left it, which proves that no frame ran for this form.
  EXPECT_EQ(Frames::count, 6);
  EXPECT_FALSE(quick->Visible());
}

TEST_F(Loop, AnErrorStoredByAnotherThreadIsRaisedOnTheNextPass) {
  struct Case {
    foundation::TSharedText* cell;
    const char* text;
  } cases[] = {
      {&foundation::ExtrnExceptionSound, "Sound thread error:  device lost"},
      {&foundation::ExtrnExceptionMasterServer, "MasterServer thread error:  device lost"},
      {&foundation::PSockException, "Multiplayer fatal error:  device lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Frames::count = 0;
    Frames::at.assign(3, nullptr);
    Frames::at[1] = [&] {
      PostWindowMessage(1, WM_KEYDOWN, 'A', 0);  // a waiting message does not delay it
      // The text is set from a real second thread, but joining it at once guarantees that it is
      // stored before this frame ends, so the frame count below is exact.
      std::thread([&] { c.cell->set("device lost"); }).join();
    };
    // Lowered first, so that finding it set afterwards shows that raising the error set it.
    foundation::IgnoreNextErrorStack = false;
    try {
      MsgLoop(nullptr);
      ADD_FAILURE() << "no error raised";
    } catch (const foundation::Exception& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
    // Frames 0 and 1 have run; the third pass raises the error before it calls the frame routine.
    EXPECT_EQ(Frames::count, 2);  // raised at the top of the pass after the store
    EXPECT_TRUE(foundation::IgnoreNextErrorStack);
    // The key posted in frame 1 is still queued, so the stored errors are looked at before any
    // message is taken.
    TMsg m;
    EXPECT_TRUE(TakeWindowMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    c.cell->clear();
  }
  // The window procedure's cell comes first.
  foundation::ExtrnExceptionSound.set("late");
  // Stored after the sound error, yet expected first: the order of the cells decides, not the time
  // of storing.
  foundation::WndProcException.set("first");
  EXPECT_THROW(
      {
        try {
          MsgLoop(nullptr);
        } catch (const foundation::Exception& e) {
          EXPECT_STREQ(e.what(), "WndProc: first");
          // EXPECT_THROW checks only the type. The inner handler compares the text and passes the
          // error on, so both are tested.
          throw;
        }
      },
      foundation::Exception);
  foundation::IgnoreNextErrorStack = false;
}

// ---- The frame routine ---------------------------------------------------------------------

std::vector<std::string> g_steps;
// Receives the step names from the frame routine. Entries made inside a step begin with two
// spaces, so the list shows which step each of them belongs to.
void record(const char* s) { g_steps.push_back(s); }

// Neither override calls the base class, so a paint leaves an entry in the list and draws nothing.
class PaintingForm : public TDXForm {
 public:
  using TDXForm::TDXForm;
  void Paint() override { g_steps.push_back("  Paint"); }
  void DoOGLPaint() override { g_steps.push_back("  DoOGLPaint"); }
};

// The script must pass a string or a number, since lua_tostring gives a null pointer for other
// types. Returning 0 tells Lua that there are no results.
int lua_record(lua_State* L) {
  g_steps.push_back(std::string("  lua ") + lua_tostring(L, 1));
  return 0;
}

foundation::TKQStream content_loader(std::string_view path, bool) {
  std::string host = std::string(ZARN_SOURCE_DIR) + "/content/data1/";
  // Game paths use backslashes; they become slashes below the content folder, so a\b.txt is looked
  // up as a/b.txt. A file that cannot be opened gives a null stream.
  for (char c : path) host += c == '\\' ? '/' : c;
  auto f = std::make_unique<std::ifstream>(host, std::ios::binary);
  if (!f->is_open()) return nullptr;
  return f;
}

TEST(FrameRoutine, RunsItsStepsInOrder) {
  foundation::CustomFileLoader = &content_loader;
  foundation::TWindowHandle handle = 0;
  render::TOGL* ogl = gl_test::open_gl_window("frame", handle);
  if (ogl == nullptr) GTEST_SKIP() << "no OpenGL window";
  foundation::HlavniOknoHW = handle;
  MainWndInit();
  Desktop = DXCreate<TDXDesktop>(64, 64);
  Desktop->Show();
  PaintingForm* form = DXCreate<PaintingForm>(Desktop, 64, 64, 0, 0);
  form->Show();
  TLUA lua;
  lua.Open();
  TLUA* saved_lua = LUAScript;
  // The frame routine reaches Lua through this global. The old pointer is put back before the
  // local interpreter is closed, so the global never refers to a closed one.
  LUAScript = &lua;
  lua.RegFunc("record", lua_record);
  // Only the first four characters are recorded, because the numbers that follow differ from run
  // to run. The entry is then always "fps FPS:".
  lua.ToLua("function FROMKQ_FPSCOUNTER(t) record('fps ' .. string.sub(t, 1, 4)) end");
  const bool saved_counter = foundation::DisableFpsCounter;
  foundation::DisableFpsCounter = false;
  FrameHooks.SteamCheckStatus = [] { g_steps.push_back("  steam status hook"); };
  FrameHooks.MultiSwitch = [] { g_steps.push_back("  multi switch hook"); };
  FrameHooks.MusicTick = [](bool) { g_steps.push_back("  music hook"); };
  FrameHooks.LobbyIdle = [](double) { g_steps.push_back("  lobby hook"); };
  FrameHooks.IRCUpdate = [] { g_steps.push_back("  irc hook"); };
  FrameHooks.SavePreviewTick = [] { g_steps.push_back("  save preview hook"); };
  FrameHooks.SteamRunFrame = [] {
    g_steps.push_back("  steam frame hook");
    return false;
  };
  // Installed after all the setup, and the list is emptied next, so only the steps of the measured
  // frame are compared.
  FrameStepObserver = &record;
  g_steps.clear();

  EXPECT_TRUE(UIDrawTick());
  EXPECT_THAT(g_steps,
              ElementsAre("steam status", "  steam status hook", "game screen command", "multiplayer switch",
                          "  multi switch hook", "music", "  music hook", "timer", "paint", "  Paint",
                          "fps text", "panx restart", "frame start", "ogl paint", "  DoOGLPaint", "cursor",
                          "panx draw", "log", "hint timer", "lua tick", "sequence", "campaign check", "  lobby hook",
                          "fps counter", "  lua fps FPS:", "frame end", "irc", "  irc hook", "save preview",
                          "  save preview hook", "steam frame", "  steam frame hook"));
  // Showing the form invalidated the desktop: two passes of the desktop,
  // each repainting the form, then the form's own second pass; after that
  // only the OpenGL pass runs.
  std::vector<long> paints, ogl_paints;
  // The frame checked above was the first and painted the form once. These are the second to
  // fourth, so Paint runs in three frames in all.
  for (int frame = 0; frame < 3; ++frame) {
    g_steps.clear();
    UIDrawTick();
    paints.push_back(std::count(g_steps.begin(), g_steps.end(), "  Paint"));
    ogl_paints.push_back(std::count(g_steps.begin(), g_steps.end(), "  DoOGLPaint"));
  }
  EXPECT_THAT(paints, ElementsAre(1, 1, 0));
  EXPECT_THAT(ogl_paints, ElementsAre(1, 1, 1));

  FrameStepObserver = nullptr;
  // Empties all the hooks, since they are global and would go on writing to the list in later
  // tests.
  FrameHooks = {};
  foundation::DisableFpsCounter = saved_counter;
  LUAScript = saved_lua;
  lua.Close();
  form->Free();
  MainWndDone();
  DXControlsReset();
  ogl->KillWindow(handle);
  render::FreeOpenGL();
  foundation::HlavniOknoHW = 0;
}

// The numbers give the least width, four digits and three; a longer value is not cut.
TEST(FrameRoutine, FpsTextPadsItsNumbers) {
  EXPECT_EQ(AddZeros(7), "0007");
  EXPECT_EQ(AddZeros(12345), "12345");  // printed whole
  EXPECT_EQ(AddZeros3(5), "005");
  EXPECT_EQ(AddZeros3(100), "100");
}

TEST(FrameRoutine, FpsTextCarriesTheMemoryStatisticWhenAsked) {
  MainWndInit();
  foundation::Mem = std::make_unique<foundation::TM>();
  UpdateFPSText();
  EXPECT_EQ(FPSSTR.find(" MA: "), std::string::npos);
  ShowMemStat = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the text follows a moved tick count
  UpdateFPSText();
  ShowMemStat = false;
  // MatchesRegex has to match the whole text, hence the open ends around the part that is checked.
  EXPECT_THAT(FPSSTR, testing::MatchesRegex(".* tck: [0-9]+ MA: [0-9.]+(B|KiB|MiB|GiB) MO: [0-9.]+(B|KiB|MiB|GiB).*"));
  foundation::Mem.reset();
  MainWndDone();
}

TEST(FrameRoutine, TickTimerCountsTheTicksOfEachFullSecond) {
  // Static, because the clock is passed as a lambda without captures, which can read only such a
  // variable. The 1000 makes one second 1000 units of this clock.
  static std::int64_t now = 0;
  TTickTimerSystem t([] { return now; }, 1000);
  now = 0;
  t.RefreshTick(true);
  // Twenty calls 40 units apart make 800, still short of 1000, so no result is published yet.
  for (int i = 0; i < 20; ++i) {
    now += 40;
    t.RefreshTick(false);
  }
  EXPECT_EQ(t.GetTicks(), 0);  // 0.8 s so far
  // 800 + 250 = 1050 passes the full second. The count so far becomes the result and Ticks starts
  // again from 0.
  now += 250;
  t.RefreshTick(true);  // the second is full: 20 ticks, without counting this call
  EXPECT_EQ(t.GetTicks(), 20);
  EXPECT_EQ(t.Ticks, 0);
  now += 5000;
  t.RefreshTick(false);  // a long stall restarts the second
  EXPECT_EQ(t.TickTime, 0);
}

TEST(LimitMouse, ACursorOnAnotherMonitorGoesInsideTheWindowsMonitor) {
  // Each rectangle is left, top, right, bottom. The monitors touch, so 1920 is both the right edge
  // of one and the left edge of the next.
  const TMonitorRect left{0, 0, 1920, 1080}, right{1920, 0, 3840, 1080}, below{0, 1080, 1920, 2160};
  struct Case {
    TMonitorRect cursor, window;
    std::int32_t x, y, want_x, want_y;
    bool moved;
  } cases[] = {
      {left, left, 100, 100, 100, 100, false},
      {right, left, 2500, 300, 1918, 300, true},  // further right: 2 inside the right edge
      {left, right, 100, 300, 1922, 300, true},   // further left: 2 inside the left edge
      {below, left, 400, 1500, 400, 1078, true},
  };
  for (const Case& c : cases) {
    // Copies, because LimitMousePoint changes the point in place. Only the coordinate that lies
    // outside moves: 400,1500 becomes 400,1078, which is 1080 - 2, and a cursor already on the
    // window's monitor is left alone.
    std::int32_t x = c.x, y = c.y;
    EXPECT_EQ(LimitMousePoint(c.cursor, c.window, x, y), c.moved);
    EXPECT_EQ(x, c.want_x);
    EXPECT_EQ(y, c.want_y);
  }
}

}  // namespace
}  // namespace frontend
