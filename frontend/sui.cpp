/*
 * Turns the simulation's log entries into coloured, wrapped lines for the bound text box and leads
 * a double-clicked line back to its entry. UpdateLog drives it: BuildLogText picks a splitter by
 * entry type, the splitters append through TLogText::AddLine, and the finished ids and text are
 * then published together. The Lua functions bind the box, set the filters and request a rebuild
 * through ForceLogUpdate. LogIDSL must stay in step with the text in the box, since a line number
 * is looked up in it directly.
 */
#include "frontend/sui.h"

#include "frontend/slua.h"
#include "render/font_system.h"
#include "render/panx_desktop.h"
#include "render/panx_edit.h"
#include "world/udebrief.h"
#include "world/ugameinit_names.h"

extern "C" {
#include <lua.h>
}

#include <cstdio>
#include <cstdlib>

namespace frontend {

// Blue comes first in the arguments but lands in the highest byte: BGR(10, 191, 34) is 34 + 48896
// + 655360 = 704290, which AddLine writes as 0ABF22.
std::int32_t BGR(std::int32_t b, std::int32_t g, std::int32_t r) { return r + 256 * g + 65536 * b; }

std::array<std::int32_t, 6> Log_Colours = {BGR(255, 255, 247), BGR(0, 0, 255),     BGR(10, 191, 34),
                                           BGR(130, 255, 145), BGR(130, 209, 255), BGR(181, 109, 191)};

std::vector<std::string> LogIDSL;
std::int32_t LogLines = 0;
bool ForceLogUpdate = false;
bool DialogCHChecked = false;
bool HintCHChecked = false;
bool OtherCHChecked = false;

namespace {

std::int32_t g_log_element = -1;

// The speaker part ends at a colon among the first 39 characters.
constexpr std::size_t kSpeakerColonLast = 39;

}  // namespace

// Each call adds one id together with one CR, which keeps the line numbers of the box usable as
// indices into ids.
void TLogText::AddLine(const std::u16string& line, std::int32_t colour, std::int32_t entry) {
  char hex[8];
  // The mask keeps the number to six digits; a negative colour would otherwise need eight and be
  // cut to fit the buffer.
  std::snprintf(hex, sizeof hex, "%06X", unsigned(colour) & 0xFFFFFFu);
  text += u"#C";
  for (const char* p = hex; *p; ++p) text += char16_t(*p);
  text += u' ';
  text += line;
  text += u'\r';
  ids.push_back(std::to_string(entry));
}

void Rozsekej_Other(const std::u16string& text, std::int32_t entry, std::int32_t colour, TLogText& out) {
  out.AddLine(text, colour, entry);
}

// Only the first CR is removed and everything from the second one on is dropped: "Move" CR "here"
// CR "more" gives "Movehere". A text without CR passes unchanged, and an empty result adds no
// line.
void Rozsekej_Hint(const std::u16string& text, std::int32_t entry, std::int32_t colour, TLogText& out) {
  std::u16string line = text;
  const std::size_t first = text.find(u'\r');
  if (first != std::u16string::npos) {
    const std::size_t second = text.find(u'\r', first + 1);
    line = text.substr(0, first) +
           text.substr(first + 1, second == std::u16string::npos ? std::u16string::npos : second - first - 1);
  }
  if (!line.empty()) out.AddLine(line, colour, entry);
}

void Rozsekej_Dialog(const std::u16string& text, std::int32_t entry, std::int32_t colour, std::int32_t box_width,
                     const TTextWidthFn& width, TLogText& out) {
  // With 10 units per character and a box of 106 the limit is 100. "Bob: hi there" reaches 100 at
  // the h of "there", so "Bob: hi " is emitted and the next line starts with five blanks and "th".
  const std::int32_t limit = box_width - 6;
  std::u16string line, last_blank, indent;
  std::int32_t blanks = 0, speaker_width = 0;
  bool speaker = false, continuation = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const std::size_t position = i + 1;
    // Blanks and colons are appended without measuring; a break is decided only at other
    // characters.
    if (c == u' ') {
      line += c;
      last_blank = line;
      ++blanks;
      continue;
    }
    if (c == u':') {
      line += c;
      if (!speaker && position <= kSpeakerColonLast) {
        speaker = true;
        speaker_width = width(line + u' ');
        // Without a font the width function returns 0, so the division needs this guard; the
        // indent is then empty.
        const std::int32_t blank = width(u" ");
        indent.assign(blank > 0 ? std::size_t(speaker_width / blank) : 0, u' ');
        blanks = 0;
      }
      continue;
    }
    const std::int32_t test = continuation ? speaker_width + width(line + c) : width(line + c);
    if (limit > test) {
      line += c;
      continue;
    }
    // A break inside the word when there is no blank to break at, or when
    // the first line's only blank follows the speaker's colon.
    if (last_blank.empty() || (!continuation && blanks == 1)) last_blank = line.substr(0, line.empty() ? 0 : line.size() - 1);
    // last_blank is a prefix of line here, so the rest is the unfinished word, and it moves down
    // with the character that did not fit.
    const std::u16string rest = line.substr(last_blank.size());
    out.AddLine(last_blank, colour, entry);
    line = indent + rest + c;
    last_blank.clear();
    continuation = true;
    blanks = 0;
  }
  if (!line.empty()) out.AddLine(line, colour, entry);
}

render::TPANX_Element* InGameLogElement() {
  return g_log_element >= 0 ? render::PANX_Registry.GetElement(g_log_element) : nullptr;
}

// An unknown id unbinds the box. The id is kept instead of a pointer, so an element that is
// removed later is noticed at the next lookup.
void SetInGameLogElement(std::int32_t id) { g_log_element = render::PANX_Registry.GetElement(id) ? id : -1; }

TLogText BuildLogText(std::int32_t box_width, const TTextWidthFn& width) {
  using namespace simulation;
  // Col[1..6] of the rebuild.
  const std::array<std::int32_t, 6> col = Log_Colours;
  TLogText out;
  for (std::size_t e = 0; e < DialogsLog.size(); ++e) {
    const TDialogLog& d = DialogsLog[e];
    if (d.Text.empty()) continue;
    // The index counts skipped and filtered entries too, because it must address DialogsLog
    // itself.
    const std::int32_t entry = std::int32_t(e);
    const TLogType t = d.LogType;
    if (t == lt_Dialog && !DialogCHChecked) Rozsekej_Dialog(d.Text, entry, col[0], box_width, width, out);
    if (in_set_lt_Query(t) && !DialogCHChecked)
      Rozsekej_Dialog(d.Text, entry, col[3 + (t - lt_Query)], box_width, width, out);
    if (t == lt_Hint && !HintCHChecked) Rozsekej_Hint(d.Text, entry, col[2], out);
    if (in_set_lt_Others(t) && !OtherCHChecked) Rozsekej_Other(d.Text, entry, col[1], out);
  }
  // The CRs now separate the lines, one fewer than there are ids.
  if (!out.text.empty() && out.text.back() == u'\r') out.text.pop_back();
  return out;
}

void UpdateLog() {
  auto* box = dynamic_cast<render::TPANX_TextBox*>(InGameLogElement());
  // Leaving before the flag is cleared keeps a forced rebuild pending until the box is visible.
  if (!box || !box->GetVisible()) return;
  const std::int32_t last = std::int32_t(simulation::DialogsLog.size()) - 1;
  // Only the number of entries is compared; a text changed in place needs ForceLogUpdate to
  // appear.
  if (!ForceLogUpdate && last == LogLines) return;
  ForceLogUpdate = false;
  box->GetFont();
  render::TOGL_Font_Base* font = box->FFont.Font;
  const std::uint16_t gap = box->FFont.CharGap;
  const TLogText log = BuildLogText(std::int32_t(box->FW), [font, gap](std::u16string_view s) {
    return font ? font->TextWidth(s, gap) : 0;
  });
  LogIDSL = log.ids;
  box->SetTextEnd(log.text);
  LogLines = last;
}

void LogDBLClick(std::int32_t line) {
  if (line < 0 || std::size_t(line) >= LogIDSL.size()) return;
  simulation::ProcessDialogLogDblClick(std::atoi(LogIDSL[std::size_t(line)].c_str()));
}

std::u16string MakeShortName(const std::u16string& name) {
  std::u16string out;
  world::BioShortName(name, out);
  return out;
}

namespace {

int kq_ingamelog_set(lua_State* L) {
  SetInGameLogElement(LUA_ToInt(L, 1));
  return 0;
}

// KQ_LOGCHECK(kind, flag): 0 dialogues, 1 other entries, 2 hints.
int kq_logcheck(lua_State* L) {
  const std::int32_t kind = LUA_ToInt(L, 1);
  const bool on = lua_toboolean(L, 2) != 0;
  if (kind == 0) DialogCHChecked = on;
  if (kind == 1) OtherCHChecked = on;
  if (kind == 2) HintCHChecked = on;
  // Set for an unknown kind too, which changes no filter but still rebuilds the text.
  ForceLogUpdate = true;
  return 0;
}

int kq_log_dblclick(lua_State* L) {
  auto* box = dynamic_cast<render::TPANX_TextBox*>(InGameLogElement());
  if (box) LogDBLClick(box->GetItemUnderMouse(LUA_ToInt(L, 1)));
  return 0;
}

}  // namespace

void SUIRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_INGAMELOG_SET", kq_ingamelog_set);
  LUAScript->RegFunc("KQ_LOGCHECK", kq_logcheck);
  LUAScript->RegFunc("KQ_LOG_DBLCLICK", kq_log_dblclick);
}

}  // namespace frontend
