// The label: colour-code markup, line breaks, text case, word wrap, auto
// size, line placement and the marquee, with a fixed-width font.
#include "render/font_system.h"
#include "render/panx_label.h"
#include "render/panx_lua.h"
#include "render/tests/panx_fixture.h"

#include <gmock/gmock.h>

extern "C" {
#include <lua.h>
}

#include <sstream>

namespace render {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PanxTest;

// Every character 10 pixels wide, lines 20 pixels high; draws are recorded.
class MonoFont : public TOGL_Font_Base {
 public:
  // The name can be chosen so that a font loader can make this font under the name a script asked
  // for.
  explicit MonoFont(const std::string& name = "mono") {
    FFontName = name;
    FStepH = 20;
    FStepW = 10;
  }
  std::int32_t CharW(std::uint16_t) const override { return 10; }
  std::int32_t CharH(std::uint16_t) const override { return 20; }
  std::int32_t TextWidth(std::u16string_view text, std::uint16_t) override { return 10 * std::int32_t(text.size()); }
  // Rounds down, so a width of 69 holds 6 characters, and the clamp keeps the answer between 0 and
  // the text's length.
  std::int32_t TextIndex(std::u16string_view text, std::int32_t width, std::uint16_t) override {
    return std::clamp(width / 10, 0, std::int32_t(text.size()));
  }
  std::int32_t DrawChar(std::uint16_t, float, float) override { return 10; }
  // Writes "text@x,y r/g/b/a" with the colour last given to SetFontShader. Characters are cut to
  // one byte, which suits ASCII texts.
  std::int32_t DrawText(std::u16string_view text, float x, float y) override {
    std::ostringstream s;
    s << std::string(text.begin(), text.end()) << "@" << x << "," << y << " " << colour;
    Draws.push_back(s.str());
    return TextWidth(text, 0);
  }
  void SetFontShader(float r, float g, float b, float a) override {
    std::ostringstream s;
    s << r << "/" << g << "/" << b << "/" << a;
    colour = s.str();
  }
  std::vector<std::string> Draws;
  std::string colour;
};

class Label : public PanxTest {
 protected:
  // The font goes in before the text, so that whatever measures the text has one. No height is
  // set: the label takes one line's height when drawn.
  TPANX_Label* Make(const std::u16string& text, double x = 0, double y = 0, double w = 200) {
    auto* l = static_cast<TPANX_Label*>(PANX_Registry.CreateElement(TYPE_LABEL, 0));
    l->FFont.Font = &font_;
    l->FX = x;
    l->FY = y;
    l->FW = w;
    l->SetText(text);
    return l;
  }
  MonoFont font_;
};

// Records as "count:r,g,b/kind".
std::string records(const std::string& f) {
  std::string out;
  // A record is five bytes: run length, red, green, blue, and a kind that is 0 for a coded colour
  // and 1 for the default one. The unsigned casts keep a length such as 255 from printing as
  // negative.
  for (std::size_t i = 0; i + 5 <= f.size(); i += 5) {
    if (!out.empty()) out += ' ';
    out += std::to_string(std::uint8_t(f[i])) + ":" + std::to_string(std::uint8_t(f[i + 1])) + "," +
           std::to_string(std::uint8_t(f[i + 2])) + "," + std::to_string(std::uint8_t(f[i + 3])) + "/" +
           std::to_string(std::uint8_t(f[i + 4]));
  }
  return out;
}

std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct MarkupCase {
  std::string in;
  std::string line;     // the first line with its codes removed
  std::string runs;     // its records
  // Built again from the records, so it can differ from the input.
  std::string text;     // GetText
};

// A code colours what follows it, and text before the first code gets a record of kind 1. The hex
// digits read blue, green, red, so 0000FF becomes 255,0,0. Equal neighbours merge (2 + 2
// characters give "4:255,0,0/0"), and a code without characters leaves no record. A lower-case c,
// a bad digit or a missing digit makes it plain text; a line without a valid code has no records.
TEST_F(Label, ColourCodesBecomeRunRecords) {
  // Longer than the 255 characters one record can count, so these runs split into 255 + 45.
  // GetText writes a code per coloured record, which puts a second one into the rebuilt text.
  const std::string a300(300, 'a'), b300(300, 'b');
  const MarkupCase cases[] = {
      {"#C0000FFred#C-00001 plain", "red plain", "3:255,0,0/0 6:0,0,0/1", "#C0000FFred plain"},
      {"abc#C00FF00", "abc", "3:0,0,0/1", "abc"},
      {"ab#C0000FFcd#C0000FFef", "abcdef", "2:0,0,0/1 4:255,0,0/0", "ab#C0000FFcdef"},
      {"#C0000FF#C00FF00x", "x", "1:0,255,0/0", "#C00FF00x"},
      {"#cff0000x#CFF0000y", "#cff0000xy", "9:0,0,0/1 1:0,0,255/0", "#cff0000x#CFF0000y"},
      {"#CGG0000x", "#CGG0000x", "", "#CGG0000x"},
      {"#c0000FFx", "#c0000FFx", "", "#c0000FFx"},
      {"ab#C0000F", "ab#C0000F", "", "ab#C0000F"},
      {a300 + "#C0000FFb", a300 + "b", "255:0,0,0/1 45:0,0,0/1 1:255,0,0/0", a300 + "#C0000FFb"},
      {"#C0000FF" + b300, b300, "255:255,0,0/0 45:255,0,0/0", "#C0000FF" + std::string(255, 'b') + "#C0000FF" + std::string(45, 'b')},
  };
  for (const MarkupCase& c : cases) {
    TPANX_Label* l = Make(std::u16string(c.in.begin(), c.in.end()));
    ASSERT_EQ(l->GetLineCount(), 1) << c.in;
    EXPECT_EQ(narrow(l->FTexts[0]), c.line) << c.in;
    EXPECT_EQ(records(l->FFormat[0]), c.runs) << c.in;
    EXPECT_EQ(narrow(l->GetText()), c.text) << c.in;
  }
}

// A line ahead of the first code has an empty format, while later lines get records even without a
// code of their own. With FColourFlows off each line starts in the default colour; with it on, "b"
// takes over the red of the line before.
TEST_F(Label, LinesBeforeTheFirstCodeKeepNoRecordsAndColourMayFlow) {
  TPANX_Label* l = Make(u"plain\r#C0000FFa\rb");
  EXPECT_THAT(l->FTexts, ElementsAre(u"plain", u"a", u"b"));
  EXPECT_EQ(records(l->FFormat[0]), "");
  EXPECT_EQ(records(l->FFormat[1]), "1:255,0,0/0");
  EXPECT_EQ(records(l->FFormat[2]), "1:0,0,0/1");
  // Set ahead of SetText because the records are made while the text is parsed.
  l->FColourFlows = true;
  l->SetText(u"#C0000FFa\rb");
  EXPECT_EQ(records(l->FFormat[1]), "1:255,0,0/0");
  // Rebuilt text parsed again carries the colour over the default run behind it.
  l->FColourFlows = false;
  l->SetText(u"#C0000FFab#C-00001c");
  EXPECT_EQ(narrow(l->GetText()), "#C0000FFabc");
}

// Mixed pairs in either order count as one break, two equal returns as two. A break at the very
// end opens no further line: "a\r" is one line, a lone "\r" one empty line, and an empty text has
// no line at all.
TEST_F(Label, LineBreaksAreNormalisedAndSplit) {
  const std::pair<std::u16string, std::vector<std::u16string>> cases[] = {
      {u"a\r\n\r\nb", {u"a", u"", u"b"}}, {u"a\n\rb", {u"a", u"b"}}, {u"a\r", {u"a"}},
      {u"", {}},                          {u"a\nb\n", {u"a", u"b"}}, {u"a\r\rb", {u"a", u"", u"b"}},
      {u"\r", {u""}},
  };
  for (const auto& [in, want] : cases) {
    TPANX_Label* l = Make(in);
    EXPECT_EQ(l->FTexts, want) << narrow(in);
  }
  TPANX_Label* empty = Make(u"");
  EXPECT_EQ(empty->GetLineCount(), 0);
  EXPECT_EQ(empty->GetText(), u"");
  // Each call adds a line of its own; the first on an empty label puts no break in front.
  empty->AddText(u"x");
  empty->AddText(u"y");
  EXPECT_EQ(empty->GetText(), u"x\ry");
}

TEST_F(Label, DeleteLineLeavesNoEmptyLineBehind) {
  TPANX_Label* l = Make(u"a\rb\rc");
  l->DeleteLine(1);
  EXPECT_THAT(l->FTexts, ElementsAre(u"a", u"c"));
  // "c" has moved up to index 1, so the same index now removes it.
  l->DeleteLine(1);
  EXPECT_THAT(l->FTexts, ElementsAre(u"a"));
  EXPECT_EQ(l->GetTextIgnore(-1), u"a");
}

// Title case raises the first letter of a line and letters after a space. A hyphen or a tab starts
// no new word, and repeated spaces stay. The case is written into the stored lines, so going back
// to tcNormal restores nothing, while a case already set is applied to texts that arrive later.
TEST_F(Label, TextCaseAppliesToTheStoredLines) {
  TPANX_Label* l = Make(u"hello  big-world\r\x00E9t\x00E9 \x0434\x0430");
  l->SetTC(tcTitle);
  EXPECT_THAT(l->FTexts, ElementsAre(u"Hello  Big-world", u"\x00C9t\x00E9 \x0414\x0430"));
  l->SetTC(tcUpper);
  EXPECT_THAT(l->FTexts, ElementsAre(u"HELLO  BIG-WORLD", u"\x00C9T\x00C9 \x0414\x0410"));
  l->SetTC(tcNormal);  // the earlier case does not come back
  EXPECT_EQ(l->FTexts[0], u"HELLO  BIG-WORLD");
  l->SetText(u"MiXeD");
  EXPECT_EQ(l->FTexts[0], u"MiXeD");
  l->SetTC(tcLower);
  l->SetText(u"MiXeD");
  EXPECT_EQ(l->FTexts[0], u"mixed");
  EXPECT_EQ(TextCaseTitle(u"a\tb c"), u"A\tb C");
}

// Six characters fit. "see (t" would fill the line, but the last place to break is behind the
// bracket, so "see (" stands alone. A word without such a place is cut at six characters, and an
// empty line stays an empty wrapped line.
TEST_F(Label, WrapBreaksAfterSpacesAndOpeningBracketsOrInsideLongWords) {
  TPANX_Label* l = Make(u"see (the note)", 0, 0, 66);  // 60 pixels: six characters
  l->SetWrap(true);
  EXPECT_THAT(l->FWText, ElementsAre(u"see (", u"the ", u"note)"));
  l->SetText(u"abcdefghijkl\r\rx");
  EXPECT_THAT(l->FWText, ElementsAre(u"abcdef", u"ghijkl", u"", u"x"));
  // The red run of 8 is divided with the text: 6 on the first line, and the remaining 2 before the
  // 2 green ones on the second.
  l->SetText(u"#C0000FFabcdefgh#C00FF00ij");
  EXPECT_THAT(l->FWText, ElementsAre(u"abcdef", u"ghij"));
  EXPECT_EQ(records(l->FWFormat[0]), "6:255,0,0/0");
  EXPECT_EQ(records(l->FWFormat[1]), "2:255,0,0/0 2:0,255,0/0");
  l->SetWidth(6);  // nothing fits: the whole rest stays on one line
  l->MakeWrap();
  EXPECT_THAT(l->FWText, ElementsAre(u"abcdefghij"));
  l->SetWrap(false);
  EXPECT_THAT(l->FWText, IsEmpty());
}

// Wrapping needs character widths. Without a font SetWrap just marks the label through FNeedsWrap,
// and the next Draw with a font does the work and clears the mark.
TEST_F(Label, WrapWithoutAFontWaitsForTheDraw) {
  TPANX_Label* l = Make(u"abcdefghij", 0, 0, 66);
  l->FFont.Font = nullptr;
  l->FFont.Name = "nofont.kqf";
  l->SetWrap(true);
  EXPECT_TRUE(l->FNeedsWrap);
  EXPECT_EQ(l->GetMaxSize(2), 40);  // 20 a line without a font
  l->FFont.Font = &font_;
  desk_->Draw();
  EXPECT_FALSE(l->FNeedsWrap);
  EXPECT_THAT(l->FWText, ElementsAre(u"abcdef", u"ghij"));
  l->FPadding = 3;
  // With the font a line counts 20 plus the padding of 3, so two lines make 46.
  EXPECT_EQ(l->GetMaxSize(2), 46);
}

// The needed width is the longest line plus a margin, 6 with wrapping and 4 without: 15 characters
// need 156, 8 need 84. After the cut to 80 the text has 74 pixels, which is 7 characters a line.
// The shorter "ab" would need 24, but the width stays at 84.
TEST_F(Label, AutoSizeOnlyWidens) {
  TPANX_Label* wrapped = Make(u"abcdefghijklmno", 0, 0, 50);
  wrapped->FAutosize = true;
  wrapped->FMaxAutoWidth = 80;
  wrapped->SetWrap(true);
  wrapped->DoAutoSizeCheck(true);
  EXPECT_EQ(wrapped->FW, 80);  // 156 cut to the widest allowed
  EXPECT_THAT(wrapped->FWText, ElementsAre(u"abcdefg", u"hijklmn", u"o"));
  EXPECT_EQ(wrapped->FH, 66);  // (20 + 2) x 3

  TPANX_Label* plain = Make(u"abcdefgh", 0, 0, 50);
  plain->FAutosize = true;
  plain->DoAutoSizeCheck(false);
  EXPECT_EQ(plain->FW, 84);
  plain->SetText(u"ab");
  plain->DoAutoSizeCheck(false);
  EXPECT_EQ(plain->FW, 84);
}

// The text is 30 wide in a label from 100 to 300. Left gives 100 + 4 = 104, middle 100 + (200 -
// 30) / 2 = 185, right 300 - 30 - 4 = 266. The label is exactly one line high, so the vertical
// alignment leaves y at 50.
TEST_F(Label, LinesArePlacedByAlignment) {
  desk_->FColour.A = 0;
  TPANX_Label* l = Make(u"abc", 100, 50, 200);
  struct Case {
    TPANX_AlignH h;
    TPANX_AlignV v;
    const char* want;
  };
  const Case cases[] = {
      {ahLeft, avMiddle, "abc@104,50"}, {ahMiddle, avMiddle, "abc@185,50"}, {ahRight, avTop, "abc@266,50"}};
  for (const Case& c : cases) {
    font_.Draws.clear();
    l->FTA = c.h;
    l->FTAV = c.v;
    desk_->Draw();
    ASSERT_EQ(font_.Draws.size(), 1u);
    // Cuts the record at the first space, which drops the colour.
    EXPECT_EQ(font_.Draws[0].substr(0, font_.Draws[0].find(' ')), c.want);
  }
  EXPECT_EQ(l->FH, 20);  // auto height: one line
}

// The height stays at one line, 20, although three lines need 60. Centred, the block starts at 50
// + (20 - 60) / 2 = 30. Stacked from the bottom edge at 70 it starts at 70 - 60 = 10. The red ends
// with the first line, and the others use the default colour.
TEST_F(Label, ThreeLinesOnAnAutoHeightLabelSitAboveAndBelowIt) {
  desk_->FColour.A = 0;
  TPANX_Label* l = Make(u"#C0000FFone\rtwo\rsix", 0, 50, 200);
  desk_->Draw();
  EXPECT_EQ(l->FH, 20);
  EXPECT_THAT(font_.Draws, ElementsAre("one@4,30 1/0/0/1", "two@4,50 0.7/0.7/0.7/1", "six@4,70 0.7/0.7/0.7/1"));
  font_.Draws.clear();
  l->FTopDown = false;  // stacked from the bottom edge: the alignment does not apply
  desk_->Draw();
  EXPECT_THAT(font_.Draws, ElementsAre("one@4,10 1/0/0/1", "two@4,30 0.7/0.7/0.7/1", "six@4,50 0.7/0.7/0.7/1"));
}

TEST_F(Label, ScissorSkipsLinesOutsideAndInsetsTheClip) {
  desk_->FColour.A = 0;
  TPANX_Label* l = Make(u"1\r2\r3\r4\r5", 10, 100, 200);
  l->SetHeight(60);
  l->FTAV = avTop;
  l->FScissor = true;
  l->FScissorBorder = 5;
  canvas_.Clear();
  desk_->Draw();
  // Tops 100..180: the fifth lies more than FH below the label's top.
  EXPECT_THAT(font_.Draws, ElementsAre("1@14,100 0.7/0.7/0.7/1", "2@14,120 0.7/0.7/0.7/1", "3@14,140 0.7/0.7/0.7/1",
                                       "4@14,160 0.7/0.7/0.7/1"));
  // In canvas coordinates the label's lower edge is 600 - 100 - 60 = 440. The inner box is moved
  // in by 5 on each side, so it loses 10 in width and height. Other events may be present, and the
  // order is not checked.
  EXPECT_THAT(canvas_.Events, ::testing::IsSupersetOf({std::string("box 10,440,200,60"), std::string("box 15,445,190,50")}));
  // Drawing must take off each clip box it put on the stack.
  EXPECT_EQ(ScissorStack.Count(), 0);
  font_.Draws.clear();
  l->FScissor = false;  // without clipping every line is drawn
  desk_->Draw();
  EXPECT_EQ(font_.Draws.size(), 5u);
}

// The mouse stays over the label throughout, so the second draw shows that FNoHighlight alone
// turns the hover colour off. The fourth draw leaves no record, which is why three are expected
// from four.
TEST_F(Label, DefaultColourFollowsDisabledAndHover) {
  desk_->FColour.A = 0;
  TPANX_Label* l = Make(u"x", 0, 0, 100);
  l->FFont.MouseOver = {0, 1, 0, 1};
  l->FFont.Disabled = {0, 0, 1, 1};
  desk_->MouseMove(5, 5);
  desk_->Draw();
  l->FNoHighlight = true;
  desk_->Draw();
  l->SetDisabled(true);
  desk_->Draw();
  l->FFont.Disabled.A = 0;  // invisible default colour: nothing drawn
  desk_->Draw();
  EXPECT_THAT(font_.Draws, ElementsAre("x@4,0 0/1/0/1", "x@4,0 0.7/0.7/0.7/1", "x@4,0 0/0/1/1"));
}

// At ten pixels a second, 80 frames of 0.0501 s (4.008 s) cover the overflow of 40. The slight
// excess over 0.05 carries the sums past their limits: FScrollTextPos runs on to -44 in 8 more
// frames while the offset is held at -40, and 15 frames (0.7515 s) outlast the pause.
TEST_F(Label, MarqueeMovesHoldsAndReturns) {
  TPANX_Label* l = Make(u"abcdefghijklmn", 0, 0, 104);  // overflow 140 + 4 - 104 = 40
  l->SetScrollText(true);
  clock_.Frame = 0.0501;
  std::vector<std::int32_t> offsets;
  // MarqueeOffset advances the movement by one frame time on each call, so calls stand for frames
  // and an extra one would shift the later numbers.
  for (int frame = 0; frame < 80; ++frame) offsets.push_back(l->MarqueeOffset());
  EXPECT_EQ(offsets.back(), -40);  // after 4 s
  EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), -40);
  for (int frame = 0; frame < 8; ++frame) EXPECT_EQ(l->MarqueeOffset(), -40);
  EXPECT_EQ(l->FScrollTextPos, -44);
  EXPECT_EQ(l->FScrollTextWay, 2);
  for (int frame = 0; frame < 15; ++frame) EXPECT_EQ(l->MarqueeOffset(), -40);  // the 0.75 s pause
  EXPECT_EQ(l->FScrollTextWay, 0);
  std::int32_t last = -40;
  // On the way back the offset may not fall. The bound of 100 frames ends the loop if the state
  // never changes.
  for (int frame = 0; frame < 100 && l->FScrollTextWay == 0; ++frame) {
    const std::int32_t o = l->MarqueeOffset();
    EXPECT_GE(o, last);
    last = o;
  }
  EXPECT_EQ(l->FScrollTextWay, 3);
  EXPECT_EQ(last, 0);
  l->SetText(u"abcdefghijklmn");  // the same first line keeps the position
  l->FScrollTextPos = -7;
  l->SetText(u"abcdefghijklmn");
  EXPECT_EQ(l->FScrollTextPos, -7);
  // A different first line starts the marquee again from 0.
  l->SetText(u"other");
  EXPECT_EQ(l->FScrollTextPos, 0);
}

// The element has text, a font and an opaque fill, so its silence comes from its kind alone. Its
// children must still be drawn.
TEST_F(Label, LabelCellsDrawNothingOfTheirOwn) {
  desk_->FColour.A = 0;
  auto* cells = static_cast<TPANX_Label*>(PANX_Registry.CreateElement(TYPE_LABELCELLS, 0));
  cells->FFont.Font = &font_;
  cells->SetText(u"hidden");
  cells->FColour.A = 1;
  auto* child = static_cast<TPANX_Label*>(PANX_Registry.CreateElement(TYPE_LABEL, cells->FID));
  child->FFont.Font = &font_;
  child->SetText(u"shown");
  canvas_.Clear();
  desk_->Draw();
  EXPECT_THAT(font_.Draws, ElementsAre("shown@4,0 0.7/0.7/0.7/1"));
  EXPECT_TRUE(canvas_.Quads.empty());
  EXPECT_EQ(cells->ElementType(), TYPE_LABELCELLS);
}

// Gives a stream for names ending in ".mono" and null for others. The content does not matter,
// since the loader of this test ignores the stream; the length test keeps substr in range.
foundation::TKQStream mono_files(std::string_view path, bool) {
  if (path.size() < 5 || path.substr(path.size() - 5) != ".mono") return nullptr;
  return std::make_unique<std::istringstream>(std::string("mono"));
}

TEST_F(Label, ScriptsSizeLabelsThroughTheApi) {
  // The font manager outlives the test, so the loader is added just once, even when the test is
  // repeated in one run.
  if (!FontManager().FindLoader(".mono"))
    FontManager().AddLoader({".mono", [](const std::string& name, std::istream*, double) -> TOGL_Font_Base* {
                               return new MonoFont(name);
                             }});
  const foundation::TFileLoaderProc saved = foundation::CustomFileLoader;
  foundation::CustomFileLoader = mono_files;
  TPANX_LuaState state;
  state.Open();
  PANXLua = &state;
  std::string error;
  // EXPECT lets the test go on after a script error. An early return would skip the restoring
  // lines below and leave PANXLua pointing at a local state that is gone.
  EXPECT_TRUE(state.Run("l = panx_create(TYPE_LABEL); panx_set(l, PROP_FONT_NAME, 'plain.mono');"
                        "panx_set(l, PROP_AUTOSIZE, true); panx_set(l, PROP_TEXT, 'abcdefgh\\r#C0000FFab');"
                        "panx_autosizecheck(l); w = panx_get(l, PROP_W); font = panx_get(l, PROP_FONT_NAME);"
                        "w2 = panx_get(l, PROP_WF); lines = panx_get(l, PROP_TEXT)",
                        &error))
      << error;
  lua_State* L = state.State();
  lua_getglobal(L, "w");
  EXPECT_EQ(lua_tonumber(L, -1), 84);  // widest line 80 + 4
  lua_getglobal(L, "font");
  EXPECT_STREQ(lua_tostring(L, -1), "plain.mono");
  lua_getglobal(L, "lines");
  EXPECT_STREQ(lua_tostring(L, -1), "abcdefgh\r#C0000FFab");
  lua_pop(L, 3);
  foundation::CustomFileLoader = saved;
  PANXLua = lua_;
}

// Colour numbers hold red in the lowest byte: 0x00FF8040 gives 64, 128, 255. The number -1 stands
// for the default colour and becomes a record of kind 1.
TEST_F(Label, FreeFunctions) {
  std::string f;
  AddColour(f, 0x00FF8040, 3);
  AddColour(f, -1, 255);
  EXPECT_EQ(records(f), "3:64,128,255/0 255:0,0,0/1");
  // MakeFormat takes the records for the first 2 characters out of f and shortens f itself: the
  // run of 3 leaves 1 behind. Repeated calls thus deal the records out piece by piece.
  EXPECT_EQ(records(MakeFormat(f, 2)), "2:64,128,255/0");
  EXPECT_EQ(records(f), "1:64,128,255/0 255:0,0,0/1");
  std::string empty;
  EXPECT_EQ(MakeFormat(empty, 5), "");
  EXPECT_EQ(GetColour(u"-00001"), -1);
  EXPECT_EQ(GetColour(u"0000fF"), 255);
  EXPECT_TRUE(ValidColourCode(u"aBc019"));
  // "-00001" is a valid code, but a minus sign does not make other numbers valid.
  EXPECT_FALSE(ValidColourCode(u"-00002"));
  // 0.5 x 255 is 127.5, cut to 127; green sits one byte above red.
  EXPECT_EQ(RGB_Single(1, 0.5f, 0), 255 + 127 * 256);
  EXPECT_EQ(WideStringReplace(u"aXbxc", u"x", u"-", rfReplaceAll | rfIgnoreCase), u"a-b-c");
  EXPECT_EQ(WideStringReplace(u"aXbxc", u"x", u"-", rfReplaceAll), u"aXb-c");
  EXPECT_EQ(WideStringReplace(u"axbxc", u"x", u"-", 0), u"a-bxc");
}

}  // namespace
}  // namespace render
