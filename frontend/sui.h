// The in-game log (module SUI): the dialogue log of the simulation
// (simulation::DialogsLog) as the coloured, word-wrapped text of the log
// text box that the interface scripts bind (KQ_INGAMELOG_SET).
//
// Each displayed line is "#C", its colour as six upper-case hex digits, a
// blank, the text and CR; LogIDSL keeps, per displayed line, the index of
// the log entry behind it, so that a double click hands that entry back to
// the simulation.  Three filters leave out dialogues and queries, hints or
// the other entries (KQ_LOGCHECK); the text is rebuilt when the entry count
// changed or a filter was set.
//
// Dialogue entries wrap to the box's width: a colon among the first 39
// characters ends the speaker's name, and continuation lines are indented
// by as many blanks as fit into the name, the colon and one blank.  A hint
// shows its first line directly followed by its second.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace render {
class TPANX_Element;
}

namespace frontend {

// A Windows colour value: r + 256 g + 65536 b, each 0..255.
std::int32_t BGR(std::int32_t b, std::int32_t g, std::int32_t r);

// The configured colours: dialogues, other entries, hints, questions,
// answers, the chosen answer.
extern std::array<std::int32_t, 6> Log_Colours;

// The log being built: the text and, per line, the entry it came from.
struct TLogText {
  std::u16string text;
  std::vector<std::string> ids;  // LogIDSL: the entry index as decimal text
  // Appends "#C<colour> <line>" and CR for entry `entry`.
  void AddLine(const std::u16string& line, std::int32_t colour, std::int32_t entry);
};

// Text width in the log box's font.
using TTextWidthFn = std::function<std::int32_t(std::u16string_view)>;

// The three kinds of line (see above); `box_width` is the log box's width.
void Rozsekej_Dialog(const std::u16string& text, std::int32_t entry, std::int32_t colour, std::int32_t box_width,
                     const TTextWidthFn& width, TLogText& out);
void Rozsekej_Hint(const std::u16string& text, std::int32_t entry, std::int32_t colour, TLogText& out);
void Rozsekej_Other(const std::u16string& text, std::int32_t entry, std::int32_t colour, TLogText& out);

// Log state: the displayed lines' entries, the entry count at the last
// rebuild minus one, the forced rebuild and the three filters.
extern std::vector<std::string> LogIDSL;
extern std::int32_t LogLines;
extern bool ForceLogUpdate;
extern bool DialogCHChecked;  // leaves out dialogues and queries (types 0, 8, 9, 10)
extern bool HintCHChecked;    // leaves out hints (type 1)
extern bool OtherCHChecked;   // leaves out the rest (types 2..7, 11, 12)

// The in-game log text box bound by the scripts; nullptr when none (or the
// element is gone).
render::TPANX_Element* InGameLogElement();
void SetInGameLogElement(std::int32_t id);

// Once per drawn frame: the log box shows the log again when it changed
// (nothing while the box is missing or hidden).
void UpdateLog();
// The text of the log for a box of the width (the rebuild's steps 3 to 5).
TLogText BuildLogText(std::int32_t box_width, const TTextWidthFn& width);
// A double click on displayed line `line`: its entry to the simulation.
void LogDBLClick(std::int32_t line);

// The short name of the face and unit lists.
std::u16string MakeShortName(const std::u16string& name);

// Registers KQ_INGAMELOG_SET, KQ_LOGCHECK and KQ_LOG_DBLCLICK.
void SUIRegister();

}  // namespace frontend
