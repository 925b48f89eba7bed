// SDL input as the window records the game reads: virtual-key codes,
// control characters and UTF-16 code units, pointer and wheel.
#include "platform/window.h"
#include "testing/gl_driver.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using platform::WindowEvent;
using platform::WindowEventKind;

// sdl holds a key code in kKeyTable but a scancode in the layout test; vk 0 means that no virtual
// key matches.
struct KeyCase {
  SDL_Keycode sdl;
  std::uint32_t vk;
};

// Left and right Shift, Ctrl and Alt share one code each, while the two GUI keys keep their own.
// Function keys run on from 0x70, so F24 is 0x70 + 23 = 0x87, although SDL numbers F13 to F24
// apart from F1 to F12. SDL also places keypad 0 after keypad 9, while its virtual code comes
// first. The o umlaut yields 0 here and is left to the scancode lookup.
const KeyCase kKeyTable[] = {
    {SDLK_a, 'A'},           {SDLK_z, 'Z'},          {SDLK_0, '0'},           {SDLK_9, '9'},
    {SDLK_F1, 0x70},         {SDLK_F12, 0x7B},       {SDLK_F13, 0x7C},        {SDLK_F24, 0x87},
    {SDLK_KP_0, 0x60},       {SDLK_KP_5, 0x65},      {SDLK_KP_9, 0x69},       {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},    {SDLK_KP_MINUS, 0x6D},  {SDLK_KP_PERIOD, 0x6E},  {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_KP_ENTER, 0x0D},   {SDLK_RETURN, 0x0D},    {SDLK_BACKSPACE, 0x08},  {SDLK_TAB, 0x09},
    {SDLK_ESCAPE, 0x1B},     {SDLK_SPACE, 0x20},     {SDLK_LSHIFT, 0x10},     {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},      {SDLK_RCTRL, 0x11},     {SDLK_LALT, 0x12},       {SDLK_RALT, 0x12},
    {SDLK_LGUI, 0x5B},       {SDLK_RGUI, 0x5C},      {SDLK_APPLICATION, 0x5D}, {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},   {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91}, {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_PAGEUP, 0x21},     {SDLK_PAGEDOWN, 0x22},  {SDLK_END, 0x23},        {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},       {SDLK_UP, 0x26},        {SDLK_RIGHT, 0x27},      {SDLK_DOWN, 0x28},
    {SDLK_INSERT, 0x2D},     {SDLK_DELETE, 0x2E},    {SDLK_SEMICOLON, 0xBA},  {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},      {SDLK_MINUS, 0xBD},     {SDLK_PERIOD, 0xBE},     {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},  {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},      {SDLK_LESS, 0xE2},      {SDLK_VOLUMEUP, 0xAF},   {SDLK_AUDIOMUTE, 0xAD},
    {SDLK_CLEAR, 0x0C},      {SDLK_HELP, 0x2F},      {0xF6 /* o umlaut */, 0}, {SDLK_UNKNOWN, 0},
};

TEST(WindowKeys, EverySdlKeyHasItsVirtualKeyCode) {
  for (const KeyCase& c : kKeyTable)
    EXPECT_EQ(platform::virtual_key_of_sdl_key(c.sdl), c.vk) << SDL_GetKeyName(c.sdl) << " " << c.sdl;
}

TEST(WindowKeys, CharacterKeysOfOtherLayoutsFallBackToTheirPlace) {
  // Places are named after the US layout, so the key beside L is 0xBA whatever character it types.
  // F1 gives 0 because this fallback serves character keys only.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 'A'},           {SDL_SCANCODE_0, '0'},          {SDL_SCANCODE_1, '1'},
      {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_LEFTBRACKET, 0xDB},
      {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, {SDL_SCANCODE_F1, 0},        {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(platform::virtual_key_of_sdl_scancode(c.sdl), c.vk) << c.sdl;
}

TEST(WindowKeys, ControlCharactersOfKeys) {
  struct Case {
    std::uint32_t vk;
    bool ctrl, alt;
    std::uint32_t want;
  };
  // Ctrl with a letter gives the letter minus 64: 'C' is 67, so 3. The bracket and backslash keys
  // follow the same rule, '[' being 91 and giving 27. Adding Alt cancels the character, as
  // Ctrl+Alt often stands for AltGr. Backspace and Enter change under Ctrl, from 8 to 127 and from
  // 13 to 10, while Tab gives none. A letter without Ctrl gives 0, since typed text arrives by its
  // own event.
  const Case cases[] = {
      {'C', true, false, 3},   {'V', true, false, 22}, {'X', true, false, 24}, {'A', true, false, 1},
      {'Z', true, false, 26},  {'C', false, false, 0}, {'C', true, true, 0},   {'C', false, true, 0},
      {0x08, false, false, 8}, {0x08, true, false, 127}, {0x0D, false, false, 13}, {0x0D, true, false, 10},
      {0x09, false, false, 9}, {0x09, true, false, 0}, {0x1B, false, false, 27}, {0xDB, true, false, 27},
      {0xDC, true, false, 28}, {0xDD, true, false, 29}, {'1', true, false, 0},  {0x25, true, false, 0},
      {0x08, false, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::control_char_of_key(c.vk, c.ctrl, c.alt), c.want) << c.vk << " " << c.ctrl << c.alt;
}

// SDL events pushed into a hidden offscreen window, read back as records.
class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the window is created, because SDL chooses its video driver when video starts. A
    // driver already chosen in the environment is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowSpec spec;
    spec.visible = false;
    std::string error;
    window_ = platform::create_gl_window(spec, error);
    // TearDown still runs after a skip, with window_ null.
    if (!window_) GTEST_SKIP() << "no offscreen window: " << error;
    zarn_testing::keep_gl_driver_loaded();
    id_ = Uint32(platform::window_id(window_));
    WindowEvent e;
    // Creating the window can queue events of its own; they are taken out here so that a test sees
    // only what it pushed.
    while (platform::poll_window_event(e)) {
    }
  }
  void TearDown() override { platform::destroy_window(window_); }

  // Queues one key event for the test window. The pressed state follows from the type, so the two
  // cannot disagree.
  void Key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = id_;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&e);
  }
  // Empties the queue and keeps the order, which the tests compare.
  std::vector<WindowEvent> Drain() {
    std::vector<WindowEvent> out;
    WindowEvent e;
    while (platform::poll_window_event(e)) out.push_back(e);
    return out;
  }

  platform::Window* window_ = nullptr;
  Uint32 id_ = 0;
};

TEST_F(WindowInput, CtrlCopyPasteCutTypeTheirControlCharactersAfterTheKey) {
  Key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  Key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
  Key(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
  Key(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_RCTRL);
  Key(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_RCTRL, 1);  // auto-repeat
  Key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL);
  Key(SDL_KEYDOWN, 0xF6, SDL_SCANCODE_SEMICOLON, KMOD_NONE);  // a layout's o umlaut
  const std::vector<WindowEvent> got = Drain();
  std::vector<std::string> seen;
  // Other kinds of record are ignored, so only the order of key and character records counts.
  for (const WindowEvent& e : got) {
    if (e.kind == WindowEventKind::KeyDown) seen.push_back("down " + std::to_string(e.key));
    if (e.kind == WindowEventKind::KeyUp) seen.push_back("up " + std::to_string(e.key));
    if (e.kind == WindowEventKind::Char) seen.push_back("char " + std::to_string(e.code));
  }
  // Ctrl itself gives 17 and no character. Each C, V or X press gives the key and then its control
  // character, the auto-repeated V once more, and a release gives no character. The last key has
  // no virtual code for 0xF6, so its place at the semicolon supplies 0xBA, which is 186.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 17", "down 67", "char 3", "up 67", "down 86", "char 22", "down 86",
                                            "char 22", "down 88", "char 24", "down 186"}));
}

TEST_F(WindowInput, TypedTextArrivesAsUtf16CodeUnits) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = id_;
  // The bytes are 'a', U+00E9 and U+1F600. The last lies above 0xFFFF, so it becomes two units:
  // less 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give
  // 0xDE00.
  std::strcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80");
  SDL_PushEvent(&e);
  std::vector<std::uint32_t> units;
  for (const WindowEvent& w : Drain())
    if (w.kind == WindowEventKind::Char) units.push_back(w.code);
  EXPECT_EQ(units, (std::vector<std::uint32_t>{'a', 0xE9, 0xD83D, 0xDE00}));
}

TEST_F(WindowInput, PointerButtonsAndWheel) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id_;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.clicks = 2;
  e.button.x = 12;
  e.button.y = 34;
  SDL_PushEvent(&e);
  // Button and wheel data share storage in SDL_Event, so without the reset the button's values
  // would show up as wheel fields.
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = id_;
  e.wheel.y = -2;
  SDL_PushEvent(&e);
  // Reuses the event just pushed; only the amount and the direction change.
  e.wheel.y = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&e);
  const std::vector<WindowEvent> got = Drain();
  // Stops here on a wrong count, as the lines below index the records.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, WindowEventKind::MouseDown);
  // The records number the buttons their own way: SDL's right button is 3, here it is 1.
  EXPECT_EQ(got[0].button, 1);
  EXPECT_EQ(got[0].clicks, 2);
  EXPECT_EQ(got[0].x, 12);
  EXPECT_EQ(got[0].y, 34);
  EXPECT_EQ(got[1].kind, WindowEventKind::MouseWheel);
  // One wheel step counts 120, so -2 gives -240. A flipped direction reverses the sign, and 1
  // becomes -120.
  EXPECT_EQ(got[1].delta, -240);
  EXPECT_EQ(got[2].delta, -120);
}

}  // namespace
