// A game folder of the test's own served by a folder layer, the profile
// "Tester", the front-end's Lua host opened through the interface start
// with the game's registration, and the interface calls recorded in Lua.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "frontend/dxcontrols.h"
#include "frontend/gamescreen.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/scampaign.h"
#include "frontend/slua.h"
#include "frontend/sseq.h"
#include "media/oalsound.h"
#include "media/ogl_video.h"
#include "platform/fs.h"
#include "render/panx_desktop.h"
#include "saves/ucampaignsave.h"
#include "saves/usavegame.h"
#include "testing/core_links.h"
#include "testing/files.h"
#include "testing/profile_folder.h"
#include "testing/recording_view.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

namespace frontend::testing {

namespace fs = std::filesystem;

// Collects texts from two sources: SError reports as "title: message" and Lua errors behind "Lua:
// ". Being inline, it is one list for every test file that includes this header, so SetUp has to
// empty it.
inline std::vector<std::string> g_reports;

// Answers the game's questions from a list (then 0, the first answer).
class AnsweringView : public zarn_testing::RecordingView {
 public:
  // The base class records the call first, then the question is kept as UTF-8. Replies are used up
  // front to back: with {2, 1} queued, three dialogs get 2, 1 and 0. A reply is returned as
  // queued, so the test must keep it within the answers offered.
  std::int32_t GameDialog(const std::u16string& question, const std::vector<std::u16string>& answers) override {
    zarn_testing::RecordingView::GameDialog(question, answers);
    questions.push_back(foundation::utf16_to_utf8(question));
    if (replies.empty()) return 0;
    const std::int32_t r = replies.front();
    replies.pop_front();
    return r;
  }
  std::deque<std::int32_t> replies;
  std::vector<std::string> questions;
};

class SeqCampTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the other members and destroyed after them.
  zarn_testing::CoreLinks core_links_;

  void SetUp() override {
    // Held in an optional so that the folder appears here and goes at the end of TearDown, not
    // with the fixture's members. The save paths below are asked for only once it exists.
    folder_.emplace("zarn_seqcamp_");
    root_ = folder_->path();
    fs::create_directories(camp_saves());
    fs::create_directories(game_saves());
    g_reports.clear();
    foundation::SetSErrorCallback([](const std::string& t, const std::string& m) { g_reports.push_back(t + ": " + m); });
    SLuaInit();
    SSeqInit();
    // Must be set before PANXStart, because the hook runs while the Lua state is being opened.
    LUA_CustomRegister = &KQLUA_Register;
    render::PANXStart(800, 600, false);
    // PANXStart has opened the host by now, so only errors from here on reach g_reports through
    // this callback.
    LUAScript->ErrorCallback = [](const std::string& e) { g_reports.push_back("Lua: " + e); };
    // rec looks its list up in _G on each call, because Calls replaces the table with a new one; a
    // captured table would go on filling the old list. FROMKQ_PLAYSEQ(3, true) is stored as
    // "FROMKQ_PLAYSEQ 3 true", and select('#') keeps nil arguments too.
    LUAScript->ToLua(R"(
calls = {}
loading = {}
local function rec(name, list)
  _G[name] = function(...)
    local t = {name}
    for i = 1, select('#', ...) do t[#t + 1] = tostring(select(i, ...)) end
    local into = _G[list]
    into[#into + 1] = table.concat(t, ' ')
  end
end
for _, n in ipairs({'FROMKQ_PLAYSEQ', 'FROMKQ_BACKTOMENU', 'FROMKQ_SET_CAMP_RUN_BUTTON',
                    'FROMKQ_SET_CAMP_RUN_BUTTON_VIS', 'FROMKQ_SET_CAMP_DIFF', 'FROMKQ_CAMP_TREE_MAKE_TEXT',
                    'seqdone'}) do rec(n, 'calls') end
for _, n in ipairs({'FROMKQ_SETLOADINGTEXT', 'FROMKQ_CHANGEINTERFACE', 'FROMKQ_SETLOADIMAGE',
                    'FROMKQ_SETLOADINGPHASE', 'FROMKQ_SETGAMEWINDOW', 'FROMKQ_SHOWFILMS',
                    'FROMKQ_LOADING_PRESSKEY', 'FROMKQ_SETSPEED', 'FROMKQ_LOADINGEND',
                    'FROMKQ_MAP_START'}) do rec(n, 'loading') end
menu = 'menu'
function setVisible(e, v) calls[#calls + 1] = 'setVisible ' .. tostring(e) .. ' ' .. tostring(v) end
)");
    now_ = 0;
    // Sound time stands still until a test changes now_. The lambda captures this fixture, so
    // TearDown must drop it.
    media::OALSoundSystem.Clock = [this] { return now_; };
    foundation::VideoCurrentAnswer = 1;
    // Discards what the start itself reported, so a test sees only its own reports.
    g_reports.clear();
  }
  // Sequences and the campaign are released while the interface and the Lua host are still open.
  // The report callback and the folder go last, so that closing can still report and still finds
  // its files.
  void TearDown() override {
    SeqFree();
    SeqOnFinish = nullptr;
    SCampaignDone();
    saves::Close_save_tree(saves::savetree);
    saves::clear_campaign_position();
    saves::campaign = saves::tcampaign{};
    world::akt_camp = "Am";
    render::PANXClose();
    LUA_CustomRegister = nullptr;
    SSeqDone();
    SLuaDone();
    media::OALSoundSystem.Clear();
    // A fresh object also drops the Clock lambda that points into this fixture.
    media::OALSoundSystem = media::TOALSoundSystem();
    foundation::SetSErrorCallback(nullptr);
    folder_.reset();
  }

  // The interface calls recorded since the last look, then forgotten; the
  // loading screen's calls are kept apart.
  std::vector<std::string> Calls(const std::string& list = "calls") {
    lua_State* L = LUAScript->State();
    // The list is joined and replaced in one chunk, so no entry is returned twice. An entry that
    // contains '|' would come back as two; an empty list gives an empty vector.
    LUAScript->ToLua("__calls = table.concat(" + list + ", '|'); " + list + " = {}");
    lua_getglobal(L, "__calls");
    const char* p = lua_tostring(L, -1);
    const std::string all = p ? p : "";
    lua_pop(L, 1);
    std::vector<std::string> out;
    std::stringstream ss(all);
    for (std::string item; std::getline(ss, item, '|');) out.push_back(item);
    return out;
  }
  std::vector<std::string> LoadingCalls() { return Calls("loading"); }
  void Lua(const std::string& text) { LUAScript->ToLua(text); }

  void put(const std::string& rel, const std::string& bytes) {
    fs::create_directories((root_ / rel).parent_path());
    zarn_testing::write_file(root_ / rel, bytes);
  }
  fs::path camp_saves() const { return foundation::PakHostPath(saves::camp_save_folder()); }
  fs::path game_saves() const { return foundation::PakHostPath(saves::save_folder()); }

  // missions.dat of a campaign as UTF-16LE with its byte-order mark.
  void write_missions(const std::string& short_name, const std::string& text) {
    // Each UTF-16 unit follows the mark with its low byte first: 'A' (U+0041) becomes 41 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : foundation::cp1252_to_utf16(text)) {
      bytes.push_back(char(c & 0xFF));
      bytes.push_back(char(c >> 8));
    }
    put("Campaigns/" + short_name + "/missions.dat", bytes);
  }

  std::optional<zarn_testing::ScopedProfileFolder> folder_;
  fs::path root_;
  double now_ = 0;
  AnsweringView view_;
};

// With the client's desktop and game screen, where a campaign mission runs.
class GameScreenTest : public SeqCampTest {
 protected:
  void SetUp() override {
    SeqCampTest::SetUp();
    Desktop = DXCreate<TDXDesktop>(600, 800);
    GameScreen = DXCreate<TGameScreen>(Desktop, 600, 800, 0, 0);
  }
  // Clears the global form pointers and lists as well, so the next test finds no freed form. The
  // base part comes last because it closes the interface.
  void TearDown() override {
    // The desktop frees none of its forms: the client frees the game screen itself.
    if (GameScreen) GameScreen->Free();
    GameScreen = nullptr;
    if (Desktop) Desktop->Free();
    Desktop = nullptr;
    ActiveForm = nullptr;
    DisabledForms.clear();
    SeqCampTest::TearDown();
  }
};

// One picture: its name, place, size, whether it takes clicks and its click text.
inline std::string describe(const render::TPANX_Element& e) {
  // Cuts everything up to "\tree\" (6 characters) and then a 4-character extension, so
  // "x\tree\a.tga" at 10,20 sized 32x16 reads "a@10,20 32x16". Needs at least one texture;
  // coordinates are truncated to whole numbers.
  std::string name = e.FTextures[0].Filename;
  const std::size_t tree = name.find("\\tree\\");
  if (tree != std::string::npos) name = name.substr(tree + 6);
  if (name.size() > 4) name.erase(name.size() - 4);
  std::string s = name + "@" + std::to_string(int(e.FX)) + "," + std::to_string(int(e.FY)) + " " +
                  std::to_string(int(e.FW)) + "x" + std::to_string(int(e.FH));
  if (!e.FNoMouseEvent) s += " " + e.FCallback_MOUSECLICK;
  if (!e.FTile) s += " untiled";
  return s;
}

// The pictures of the campaign screen's element.
inline std::vector<std::string> pictures_of(const render::TPANX_Element& element) {
  std::vector<std::string> out;
  for (const render::TPANX_Element* c : element.FChildren) out.push_back(describe(*c));
  return out;
}

// A WAV file of PCM silence: rate 8000, 8 bits, mono, `seconds` long.
inline std::string wav_of(double seconds) {
  // One byte per sample, so half a second gives n = 4000, a data size of 4000 and a RIFF size of
  // 4036. The 36 counts "WAVE" (4), the format chunk (24) and the data header (8).
  const std::uint32_t n = std::uint32_t(seconds * 8000);
  auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  std::string s = "RIFF" + u32(36 + n) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) +
                  u16(1) + u16(8) + "data" + u32(n);
  // Samples of 8 bits are unsigned, so silence is the midpoint 0x80, not 0.
  return s + std::string(n, char(0x80));
}

}  // namespace frontend::testing
