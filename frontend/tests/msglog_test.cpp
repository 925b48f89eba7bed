/*
 * Checks how log entries become coloured lines in the in-game log box and how a double click finds
 * its way back to the entry. Entries wait in simulation::DialogsLog; UpdateLog cuts them into
 * lines, puts the text in the box and notes in LogIDSL the entry number behind each line. A double
 * click looks up that list, so UpdateLog has to run first. The wrapping functions are also tested
 * alone, with a fixed character width so that breaks can be worked out by hand.
 */
#include "frontend/sui.h"

#include "foundation/text.h"
#include "frontend/tests/seqcamp_fixture.h"
#include "render/font_system.h"
#include "render/panx_edit.h"
#include "world/udebrief.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every character 10 pixels wide, lines 20 high.
class TenPixelFont : public render::TOGL_Font_Base {
 public:
  TenPixelFont() {
    FStepH = 20;
    FStepW = 10;
  }
  std::int32_t CharW(std::uint16_t) const override { return 10; }
  std::int32_t CharH(std::uint16_t) const override { return 20; }
  std::int32_t TextWidth(std::u16string_view text, std::uint16_t) override { return std::int32_t(text.size()) * 10; }
  std::int32_t TextIndex(std::u16string_view, std::int32_t, std::uint16_t) override { return 0; }
  std::int32_t DrawChar(std::uint16_t, float, float) override { return 10; }
  std::int32_t DrawText(std::u16string_view text, float, float) override { return TextWidth(text, 0); }
};

// The same measure as the font, as a plain function, because Rozsekej_Dialog takes the measuring
// function as an argument.
std::int32_t ten(std::u16string_view s) { return std::int32_t(s.size()) * 10; }

// The lines of a log text without their colour prefix.
std::vector<std::string> lines_of(const TLogText& log) {
  std::vector<std::string> out;
  const std::string all = foundation::utf16_to_utf8(log.text);
  std::size_t start = 0;
  // The <= lets the loop reach the end after a final '\r'. The empty rest found there is skipped
  // and ends the loop.
  while (start <= all.size()) {
    const std::size_t end = all.find('\r', start);
    const std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The prefix is 2 + 6 + 1 = 9 characters long. A line shorter than that would make substr
    // throw, so this helper works only on lines that carry a colour.
    if (!line.empty()) out.push_back(line.substr(9));  // "#CRRGGBB "
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

TEST(LogWrap, DialogueLinesWrapAtBlanksWithTheSpeakersIndent) {
  struct Case {
    const char* name;
    std::string text;
    std::int32_t box;
    std::vector<std::string> lines;
  };
  // This is 38 characters long, so ": " puts the colon at position 39 and "a: " at position 40.
  const std::string a38 = "aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaa";
  const Case cases[] = {
      // Continuation lines are indented by the width of "Anna: " in blanks;
      // their test adds the speaker's width again.
      {"speaker", "Anna: one two three four five six", 206,
       {"Anna: one two three ", "      four ", "      five ", "      six"}},
      // The speaker's colon is followed by one long word: the break falls
      // inside it, not after the colon.
      {"long word", "Bob: abcdefghijklmnopqrstuvwxyz", 206, {"Bob: abcdefghijklm", "     nopqrstu", "     vwxyz"}},
      // A colon at position 39 still ends a speaker's name (40 blanks of indent).
      {"colon 39", a38 + ": bbbbbbbbbb", 506, {a38 + ": bbbbbbbb", std::string(40, ' ') + "bb"}},
      // At position 40 it is a letter like any other: no indent.
      {"colon 40", a38 + "a: bbbbbbbbbb", 506, {a38 + "a: ", "bbbbbbbbbb"}},
      {"fits", "Cid: short", 506, {"Cid: short"}},
  };
  // In the "speaker" case "      four five" is 150 pixels wide; with the 60 of "Anna: " added
  // again it is 210, over the box's 206, so "five" gets its own line. In "long word" the first
  // line has 18 characters and the next 13 plus the 5 counted again.
  for (const Case& c : cases) {
    TLogText log;
    Rozsekej_Dialog(foundation::utf8_to_utf16(c.text), 7, 0xFFFFF7, c.box, ten, log);
    EXPECT_THAT(lines_of(log), ElementsAreArray(c.lines)) << c.name;
    // The entry number is repeated for each line, so wrapped lines still lead back to their entry.
    EXPECT_EQ(log.ids, std::vector<std::string>(c.lines.size(), "7")) << c.name;
  }
}

TEST(LogWrap, HintsJoinTheirFirstTwoLinesAndOtherEntriesStayWhole) {
  struct Case {
    std::u16string text;
    std::vector<std::string> lines;
  };
  // Only the first '\r' is dropped, with no blank in its place; the text from the second one on is
  // cut. If both first lines are empty, nothing is left to show.
  const Case cases[] = {
      {u"Oil found\rnear the river\rthird line", {"Oil foundnear the river"}},
      {u"single", {"single"}},
      {u"a\rb", {"ab"}},
      {u"\r\rrest", {}},
  };
  for (const Case& c : cases) {
    TLogText log;
    Rozsekej_Hint(c.text, 3, 0x22BF0A, log);
    EXPECT_EQ(lines_of(log), c.lines) << foundation::utf16_to_utf8(c.text);
  }
  TLogText log;
  Rozsekej_Other(u"A new building: a very long text that is never wrapped at all", 4, 0xFF0000, log);
  EXPECT_EQ(foundation::utf16_to_utf8(log.text), "#CFF0000 A new building: a very long text that is never wrapped at all\r");
}

// Connects a real text box to the log through the script call. The log, the filters and the line
// list are globals, so SetUp clears them before a test fills them.
class LogBox : public testing::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    simulation::DialogsLog.clear();
    DialogCHChecked = HintCHChecked = OtherCHChecked = false;
    ForceLogUpdate = false;
    LogLines = 0;
    LogIDSL.clear();
    box_ = dynamic_cast<render::TPANX_TextBox*>(render::PANX_Registry.CreateElement(render::TYPE_TEXTBOX, 0));
    ASSERT_NE(box_, nullptr);
    // Wide enough for 50 characters of the test font.
    box_->FW = 506;
    box_->FH = 400;
    box_->FFont.Font = &font_;
    Lua("KQ_INGAMELOG_SET(" + std::to_string(box_->FID) + ")");
  }
  void TearDown() override {
    simulation::DialogsLog.clear();
    DialogCHChecked = HintCHChecked = OtherCHChecked = false;
    // The box belongs to this test, so the log must let go of it before the base class tears down.
    SetInGameLogElement(-1);
    GameScreenTest::TearDown();
  }
  void add(const std::u16string& text, simulation::TLogType type) {
    simulation::DialogsLog.push_back({text, type, simulation::la_None, 0, 0});
  }
  std::string shown() const { return foundation::utf16_to_utf8(box_->GetText()); }

  TenPixelFont font_;
  render::TPANX_TextBox* box_ = nullptr;
};

TEST_F(LogBox, EntriesShowInTheirColoursAndFiltersRebuildAtOnce) {
  using namespace simulation;
  add(u"Anna: hello", lt_Dialog);
  add(u"Oil\rfound", lt_Hint);
  add(u"", lt_Dialog);  // counts, shows nothing
  add(u"Depot built", lt_Building);
  add(u"Which way?", lt_Query);
  add(u" - left", lt_QueryAnswer);
  add(u" * right", lt_QueryChoosenAnswer);
  UpdateLog();
  // Entry 2 is empty and has no line, yet it keeps its number, so the numbers jump from 1 to 3.
  // The box's text ends without the final '\r'.
  EXPECT_EQ(shown(),
            "#CFFFFF7 Anna: hello\r#C0ABF22 Oilfound\r#C0000FF Depot built\r#C82FF91 Which way?\r"
            "#C82D1FF  - left\r#CB56DBF  * right");
  EXPECT_THAT(LogIDSL, ElementsAre("0", "1", "3", "4", "5", "6"));
  EXPECT_EQ(LogLines, 6);

  // Nothing changed: no rebuild, even when the box's text was replaced.
  box_->SetText(u"kept");
  UpdateLog();
  EXPECT_EQ(shown(), "kept");

  // true hides a kind of entry. Here the hint, entry 1, disappears although the log itself has not
  // changed.
  Lua("KQ_LOGCHECK(2, true)");
  UpdateLog();
  EXPECT_THAT(LogIDSL, ElementsAre("0", "3", "4", "5", "6"));
  Lua("KQ_LOGCHECK(0, true)");
  Lua("KQ_LOGCHECK(1, true)");
  UpdateLog();
  EXPECT_EQ(shown(), "");
  EXPECT_TRUE(LogIDSL.empty());
  Lua("KQ_LOGCHECK(0, false)");
  Lua("KQ_LOGCHECK(1, false)");
  Lua("KQ_LOGCHECK(2, false)");
  add(u"More", lt_Idle);  // a new entry rebuilds by itself
  box_->SetText(u"");
  // The filter calls may have asked for a rebuild. Clearing the request leaves the new entry as
  // the only cause. Eight entries less the empty one give 7 lines.
  ForceLogUpdate = false;
  UpdateLog();
  EXPECT_EQ(LogIDSL.size(), 7u);
}

TEST_F(LogBox, ADoubleClickHandsTheEntryBehindTheWrappedLineToTheSimulation) {
  using namespace simulation;
  add(u"Anna: a dialogue line long enough to wrap in the box of this test at least once", lt_Dialog);
  add(u"Hint: build a depot\rsoon", lt_Hint);
  UpdateLog();
  ASSERT_GE(LogIDSL.size(), 3u);
  // The hint's two lines are joined into one, so it takes exactly the last place in the list and
  // the lines before it belong to entry 0.
  const std::size_t hint_line = LogIDSL.size() - 1;
  for (std::size_t i = 0; i < hint_line; ++i) EXPECT_EQ(LogIDSL[i], "0");
  EXPECT_EQ(LogIDSL[hint_line], "1");

  // Lines are 20 pixels high: y 25 is the second line, a dialogue line.
  Lua("KQ_LOG_DBLCLICK(25)");
  EXPECT_FALSE(view_.has("GameDialogOK"));
  Lua("KQ_LOG_DBLCLICK(" + std::to_string(hint_line * 20 + 5) + ")");
  EXPECT_TRUE(view_.has("GameDialogOK"));
  // Forgets the hint's call, so that the last check sees only the clicks outside the list.
  view_.clear();
  Lua("KQ_LOG_DBLCLICK(5000)");  // below the last line
  LogDBLClick(-1);
  LogDBLClick(99);
  EXPECT_TRUE(view_.calls.empty());
}

TEST_F(LogBox, AHiddenOrMissingBoxIsLeftAlone) {
  add(u"Anna: hello", simulation::lt_Dialog);
  box_->SetVisible(false);
  UpdateLog();
  EXPECT_TRUE(LogIDSL.empty());
  // Shown again, so that the second half tests the missing element alone.
  box_->SetVisible(true);
  Lua("KQ_INGAMELOG_SET(99999)");  // not an element: the slot is cleared
  UpdateLog();
  EXPECT_TRUE(LogIDSL.empty());
  EXPECT_EQ(InGameLogElement(), nullptr);
  EXPECT_TRUE(testing::g_reports.empty()) << ::testing::PrintToString(testing::g_reports);
}

TEST(LogColours, BgrGivesTheWindowsValueOfTheDefaults) {
  EXPECT_EQ(BGR(255, 255, 247), 0xFFFFF7);
  EXPECT_EQ(BGR(0, 0, 255), 0x0000FF);
  // The first argument goes to the highest byte: 10, 191 and 34 are 0A, BF and 22.
  EXPECT_EQ(BGR(10, 191, 34), 0x0ABF22);
  EXPECT_EQ(Log_Colours[5], 0xB56DBF);
}

}  // namespace
}  // namespace frontend
