/*
 * Keeps the floating hints of the game screen. HintsRegister routes AddHint here and gives the
 * script two functions that hand elements back through HINT_Element and PANX_Hintbar. AddGameHint
 * has the script build an element and appends a record to GameHints; HintTick then drops expired
 * records and moves the rest. The list stays in order of arrival, which the layout in
 * HintPositions depends on.
 */
#include "frontend/ghints.h"

#include <algorithm>
#include <cmath>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "foundation/sgettickcount64.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"
#include "foundation/globaldec.h"
#include "frontend/gamepanels.h"
#include "frontend/ingame_calls.h"
#include "frontend/missionstart.h"
#include "frontend/slua.h"
#include "media/ugamesound.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "saves/ucampaignsave.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

std::array<THintParams, kHintTypes> GameHintsParams;
render::TPANX_Element* HINT_Element = nullptr;
render::TPANX_Element* PANX_Hintbar = nullptr;
bool GameHintsModified = false;
std::int32_t GameHintsWidth = 0;

namespace {

constexpr std::int32_t kHintStep = 22;  // pixels between resting hints
constexpr std::int32_t kRightMargin = 20;
constexpr std::int32_t kFirstChatType = 20, kLastChatType = 28;

[[noreturn]] void keyword_error(const foundation::tsoubor& f, std::string_view want, std::string_view found) {
  const std::string word = foundation::is_eof_word(found) ? std::string("<end of file>") : std::string(found);
  throw foundation::Exception("\"" + std::string(want) + "\" expected, but \"" + word + "\" found at line " +
                              std::to_string(f.line) + " in " + f.txt.name);
}

void expect(foundation::tsoubor& f, std::string_view keyword) {
  const std::string word = foundation::cti_slovo(f);
  if (foundation::lower(word) != keyword) keyword_error(f, keyword, word);
}

std::int32_t read_value(foundation::tsoubor& f, std::string_view keyword) {
  expect(f, keyword);
  return foundation::cti_integer(f);
}

// An empty FName marks a type as undefined, so old Speed and Loop values may stay. The table is
// cleared before parsing, so an error part-way leaves the entries read so far and the previous
// ones gone.
void read_defs(foundation::tsoubor& f, const std::string& picture_folder) {
  for (THintParams& p : GameHintsParams) {
    p.FName.clear();
    p.AnimCount = 0;
  }
  if (read_value(f, "fileformat") != 2) throw foundation::Exception("Udelej si novy EXE");
  for (;;) {
    const std::string word = foundation::cti_slovo(f);
    if (foundation::is_eof_word(word)) break;
    if (foundation::lower(word) != "id") keyword_error(f, "id", word);
    const std::int32_t id = foundation::cti_integer(f);
    if (id < 0 || id >= std::int32_t(kHintTypes)) keyword_error(f, "0..255", std::to_string(id));
    expect(f, "filename");
    const std::string name = foundation::cti_slovo(f);
    THintParams& p = GameHintsParams[std::size_t(id)];
    p.FName = picture_folder + name;
    p.AnimCount = read_value(f, "animcount");
    p.Speed = read_value(f, "speed");
    p.Loop = read_value(f, "loop");
  }
}

std::string side_file_name() {
  std::string side = InterfPath;
  if (!side.empty() && side.back() == '\\') side.pop_back();
  return "Interface\\HintDef" + side + ".txt";
}

// The first non-empty line of a hint's text (lines end at carriage returns).
std::u16string first_line(const std::u16string& text) {
  std::size_t start = 0;
  // When no carriage return is found, the end of the text is used, which moves start past the size
  // and ends the loop. "\r\rAmbush\rNorth" gives "Ambush".
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(u'\r', start), text.size());
    if (end > start) return text.substr(start, end - start);
    start = end + 1;
  }
  return {};
}

// During a restart the element is not freed here; the callers drop their record either way.
void free_element(render::TPANX_Element* e) {
  if (e && !foundation::PANX_IS_RESTARTING) render::PANX_FreeElement(e);
}

void on_game_hint(const THintCall& hint) { AddGameHint(hint.text, hint.expire, hint.type, hint.x, hint.y); }

int kq_sethintelement(lua_State* L) {
  HINT_Element = render::PANX_Registry.GetElement(LUA_ToInt(L, 1));
  return 0;
}

int kq_hintbar_set(lua_State* L) {
  PANX_Hintbar = render::PANX_Registry.GetElement(LUA_ToInt(L, 1));
  return 0;
}

}  // namespace

void ReadHintDefs(std::string name, std::string text, const std::string& picture_folder) {
  foundation::tsoubor f;
  foundation::open_text_buffer(f, std::move(name), std::move(text));
  read_defs(f, picture_folder);
}

void InitHints() {
  foundation::tsoubor f;
  foundation::otevri_soubor(f, side_file_name());
  read_defs(f, InterfPath2 + "GameScreen\\");
  foundation::zavri_soubor(f);
}

std::string HintPicture(std::int32_t type) {
  std::string name = type >= 0 && type < std::int32_t(kHintTypes) ? GameHintsParams[std::size_t(type)].FName : "";
  if (name.empty()) return "hint-default.png";
  const std::size_t folder = name.find_last_of("\\/");
  // The folder goes first, so a dot in a folder name is not taken for the extension:
  // "Side\GameScreen\ambush.flc" becomes "ambush", then "ambush.png".
  if (folder != std::string::npos) name.erase(0, folder + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return TLUA::FixFilename(name + ".png");
}

// A hint starts 20 pixels short of the bar's right end and moves left one pixel per millisecond
// until it meets the floor, which is 0 for the first hint and 22 pixels past the previous hint for
// the others. With width 800 and ages 1000, 900 and 300 the results are 0, 22 and 480.
std::vector<std::int32_t> HintPositions(const std::vector<THint>& hints, std::uint64_t now, std::int32_t width) {
  std::vector<std::int32_t> xs;
  xs.reserve(hints.size());
  std::int64_t floor = 0;
  for (const THint& h : hints) {
    const std::int64_t age = std::int64_t(now) - std::int64_t(h.Time);
    const std::int64_t x = std::max<std::int64_t>(std::int64_t(width) - kRightMargin - age, floor);
    xs.push_back(std::int32_t(x));
    floor = x + kHintStep;
  }
  return xs;
}

void AddGameHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x, std::int32_t y) {
  media::PlayEffect("effects\\interface\\hint.wav");
  // Types 20 to 28 only play the sound and go to the chat log; they never become floating hints.
  if (type >= kFirstChatType && type <= kLastChatType) {
    AddToChatLog(text, type);
    return;
  }
  THint hint;
  hint.Hint = text;
  hint.Time = foundation::GetTickCount64();
  // A negative time becomes 0, which HintTick treats as no expiry.
  hint.ExpireTime = std::uint64_t(std::max(expire, 0));
  hint.Typ = type;
  hint.HX = 10000;
  hint.x = x;
  hint.y = y;
  // Cleared first so that an element left from an earlier hint is not taken for this one when the
  // script is absent or registers nothing.
  HINT_Element = nullptr;
  if (LUAScript)
    LUAScript->ToLua("KQ_SETHINTELEMENT(MakeHint(" + TLUA::SafeString_UTF8(foundation::utf8_to_utf16(HintPicture(type))) +
                         "));",
                     "AddHint");
  hint.PANX_Element = HINT_Element;
  // Without an element from the script the hint could never be seen or clicked.
  if (hint.PANX_Element == nullptr) return;
  std::u16string tip = first_line(text);
  const saves::tcampsave* save = saves::current_camp_save;
  // Outside multiplayer, a save without a predecessor adds text 714 on a line of its own, and type
  // 0 puts text 713 in front.
  if (!world::Multiplayer && save != nullptr && save->prev == nullptr) tip += u"\r" + foundation::LangGetString(714);
  if (!world::Multiplayer && type == 0) tip = foundation::LangGetString(713) + u" " + tip;
  hint.PANX_Element->SetHint(TLUA::SafeString_WIDE(tip));
  hint.PANX_Element->FCallback_MOUSEDOWN = "setVisible(floating_hint,false);KQ_HINTCLICK(%id,%b);";
  GameHints.push_back(std::move(hint));
  GameHintsModified = true;
}

void HintTick() {
  const std::uint64_t now = foundation::GetTickCount64();
  for (auto it = GameHints.begin(); it != GameHints.end();) {
    // With Time 1000 and ExpireTime 5000 the hint survives a tick at 6000 and goes at 6001.
    if (it->ExpireTime != 0 && it->Time + it->ExpireTime < now) {
      free_element(it->PANX_Element);
      it = GameHints.erase(it);
      GameHintsModified = true;
    } else {
      ++it;
    }
  }
  const std::int32_t width = PANX_Hintbar ? std::int32_t(std::trunc(PANX_Hintbar->FW)) : 0;
  // Must follow the removal above, as xs is matched to GameHints by index.
  const std::vector<std::int32_t> xs = HintPositions(GameHints, now, width);
  for (std::size_t i = 0; i < GameHints.size(); ++i) {
    render::TPANX_Element* e = GameHints[i].PANX_Element;
    if (e == nullptr || std::int32_t(std::trunc(e->FX)) == xs[i]) continue;
    e->SetXYWH(xs[i], e->FY, e->FW, e->FH);
    if (!e->GetVisible()) {
      e->SetVisible(true);
      e->BringToFront();
    }
  }
  // Going from newest to oldest leaves the oldest hint on top.
  for (auto it = GameHints.rbegin(); it != GameHints.rend(); ++it)
    if (it->PANX_Element) it->PANX_Element->BringToFront();
}

void ClearHints() {
  for (THint& h : GameHints) free_element(h.PANX_Element);
  GameHints.clear();
  GameHintsModified = true;
}

// Unlike ClearHints, this frees no elements; it drops the records and asks the vector to give back
// its memory.
void FreeHints() {
  GameHints.clear();
  GameHints.shrink_to_fit();
}

void HintsRegister() {
  // Set even without a script: chat types then still reach the log, while other hints end in
  // AddGameHint for lack of an element.
  AddHint_Proc = on_game_hint;
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_SETHINTELEMENT", kq_sethintelement);
  LUAScript->RegFunc("KQ_HINTBAR_SET", kq_hintbar_set);
}

}  // namespace frontend
