// The PANX Lua API driven from Lua scripts on a real Lua 5.1 state.
#include "render/panx_input.h"
#include "render/panx_label.h"
#include "render/panx_lua.h"
#include "render/panx_props.h"
#include "render/tests/panx_fixture.h"

#include "foundation/sfilehandler.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <gmock/gmock.h>

#include <map>
#include <sstream>
#include <stdexcept>

namespace render {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::Errors;

// A kind for the API's seams: answers a type number and records what
// the list functions hand it; PROP_TAG 666 throws.
class TestKind : public TPANX_Element {
 public:
  TestKind(std::int32_t type, TPANX_Element* parent) : TPANX_Element(parent, false), FType(type) {}
  std::int32_t ElementType() const override { return FType; }
  // Answering false leaves the property to the ordinary handling, so PROP_TAG 5 can still be set
  // and read back on this kind. The one value 666 leaves through a C++ exception, which lets a
  // test see what the API does with an exception from inside an element.
  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& a) override {
    if (prop == PROP_TAG && a.Int(0) == 666) throw std::runtime_error("kind refused 666");
    return false;
  }
  // The answer is the zero-based index of the new item, so the first one gives 0. Additions are
  // not written to Log and show up just in Items.
  std::int32_t AddItem(const std::string& data) override {
    Items.push_back(data);
    return std::int32_t(Items.size()) - 1;
  }
  // An index outside the list removes nothing but is still logged, so Log shows what the caller
  // asked for and not what was changed.
  void DeleteItem(std::int32_t index) override {
    if (index >= 0 && std::size_t(index) < Items.size()) Items.erase(Items.begin() + index);
    Log.push_back("delete " + std::to_string(index));
  }
  std::int32_t GetItemCount() const override { return std::int32_t(Items.size()); }
  void SetItemIndex(std::int32_t index) override { Log.push_back("index " + std::to_string(index)); }
  void ResetPosXY() override { Log.push_back("reset"); }
  // Items holds the literals in the order they arrived. Log mixes deletions, index changes and
  // resets in one sequence, which lets a test check the order of calls across these methods.
  std::vector<std::string> Items, Log;

 private:
  std::int32_t FType;
};

// The state of the tests: show() plus a function that asks for a restart.
class TestState : public testing::ShowLuaState {
 public:
  // The base Open comes first because lua_register needs an open state. Registering here and not
  // in a test body matters for restarts: a fresh Lua state has none of the old globals, so each
  // Open has to add the function again.
  void Open() override {
    ShowLuaState::Open();
    // The lambda captures nothing, which is what allows it to convert to a plain lua_CFunction.
    // The 0 it returns is the number of Lua results.
    lua_register(State(), "request_restart", [](lua_State*) -> int {
      PANX_Restart();
      return 0;
    });
  }
};

// Fixture for driving the API from script text. Run executes a chunk, Eval gives an expression's
// value as text in the form show() writes, and Errors gathers the messages the API reports. Script
// globals stay alive between the calls of one test, so later chunks can use ids that earlier ones
// stored.
class LuaApi : public testing::PanxLuaTest<TestState> {
 protected:
  // Puts a TestKind under the desktop and enters it in the registry, which is where scripts'
  // numeric ids are looked up. The id from AddElement has to be stored in FID, because tests build
  // their script text from that field.
  TestKind* MakeKind(std::int32_t type) {
    auto* e = new TestKind(type, desk_);
    e->FID = PANX_Registry.AddElement(e);
    return e;
  }
};

TEST_F(LuaApi, ConstantsAreAssignmentsWithoutSpaces) {
  const std::string c = PANX_Constants();
  // rfind with start position 0 can match only at the very beginning, so this is a test for a
  // prefix.
  EXPECT_EQ(c.rfind("TYPE_ELEMENT=0;TYPE_LABEL=1;TYPE_CHECKBOX=2;", 0), 0u);
  // The two substrings span the joins between groups: the last TYPE_ is followed by desktop and
  // then PROP_X, and the last PROP_ by the first CALLBACK_. A constant added at the end of a group
  // breaks them.
  EXPECT_THAT(c, HasSubstr("TYPE_LABELCELLS=14;desktop=0;PROP_X=0;"));
  EXPECT_THAT(c, HasSubstr("PROP_NODRAWOUTSIDEPARENT=93;CALLBACK_MOUSEOVER=0;"));
  EXPECT_EQ(c.find(' '), std::string::npos);
  // show() orders keys as text, so entries 10 and 11 are printed between 1 and 2. They are the
  // capitalised True and False, which plain Lua does not define.
  EXPECT_EQ(Eval("{PROP_LINE, PROP_HINT, CALLBACK_CHECKED, CALLBACK_MOUSEWHEEL, ALIGN_BOTTOM, CASE_TITLE, "
                 "BORDER_TYPE_OUTER, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA_SATURATE, True, False}"),
            "{1=32,10=true,11=false,2=61,3=5,4=25,5=2,6=3,7=2,8=771,9=776}");
  // Both handlers can be called before a script has defined its own, and they give no value, so
  // the table stays empty. Calling an undefined global would raise a Lua error.
  EXPECT_EQ(Eval("{FROMPANX_KEYDOWN(1), FROMPANX_KEYUP(1)}"), "{}");
}

TEST_F(LuaApi, CreateGivesLowestFreeIdAndSpecialChildren) {
  // Parent 0 is the desktop, and the third argument makes the element a special child, kept in
  // FSpecialChildren.
  Run("a = panx_create(TYPE_LABEL); b = panx_create(TYPE_ELEMENT, a); c = panx_create(TYPE_LABEL, 0, true)");
  EXPECT_EQ(Eval("{a, b, c}"), "{1=1,2=2,3=3}");
  TPANX_Element* label = PANX_Registry.GetElement(1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->ElementType(), TYPE_LABEL);
  // ElementType alone would also be satisfied by another class that answers the same number, so
  // the cast checks that a real label was built.
  EXPECT_NE(dynamic_cast<TPANX_Label*>(label), nullptr);
  EXPECT_EQ(PANX_Registry.GetElement(2)->FParent, label);
  TPANX_Element* special = PANX_Registry.GetElement(3);
  EXPECT_TRUE(special->FSpecial);
  EXPECT_THAT(desk_->FSpecialChildren, ::testing::Contains(special));
  // Ids 1 to 3 are in use. Deleting b frees 2, and the next create takes 2 and not 4, so an id a
  // script keeps after a delete can come to mean a different element.
  Run("panx_delete(b); d = panx_create(TYPE_LABELCELLS)");
  EXPECT_EQ(Eval("d"), "2");
  EXPECT_EQ(PANX_Registry.GetElement(2)->ElementType(), TYPE_LABELCELLS);
  EXPECT_THAT(Errors, IsEmpty());
}

// One row of a set and get round trip. The set text is pasted into Lua source unchanged, so
// strings carry their own quotes, and constants, nil or several comma-separated values work too.
struct PropCase {
  const char* set;   // values after id and prop
  const char* prop;
  const char* want;  // show(panx_get(id, prop))
};

// Every property group of the base element: set from Lua, read back.
const PropCase kBaseProps[] = {
    {"10.7", "PROP_X", "10"},
    {"10.7", "PROP_XF", "10.7"},
    {"-3.5", "PROP_Y", "-3"},
    {"20.9", "PROP_YF", "20.9"},
    {"120.5", "PROP_W", "120"},
    {"33.25", "PROP_WF", "33.25"},
    {"44", "PROP_H", "44"},
    {"44.5", "PROP_HF", "44.5"},
    {"255, 0, 0, 128", "PROP_COL1", "{alpha=0.502,blue=0,green=0,red=1}"},
    {"0, 255, 0, 255", "PROP_COL2", "{alpha=1,blue=0,green=1,red=0}"},
    {"0, 0, 255, 51", "PROP_FONT_COL", "{alpha=0.2,blue=1,green=0,red=0}"},
    {"1, 2, 3, 4", "PROP_FONT_COL_DISABLED", "{alpha=0.01569,blue=0.01176,green=0.007843,red=0.003922}"},
    {"255, 255, 255, 0", "PROP_FONT_COL_OVER", "{alpha=0,blue=1,green=1,red=1}"},
    {"0, 0, 0, 255", "PROP_FONT_COL_BACK", "{alpha=1,blue=0,green=0,red=0}"},
    {"51, 102, 153, 204", "PROP_HIGHLIGHTCOL", "{alpha=0.8,blue=0.6,green=0.4,red=0.2}"},
    {"255, 0, 255, 255", "PROP_BEVEL_COL1", "{alpha=1,blue=1,green=0,red=1}"},
    {"0, 255, 255, 255", "PROP_BEVEL_COL2", "{alpha=1,blue=1,green=1,red=0}"},
    {"255, 255, 0, 255", "PROP_GRADIENT_COL1", "{alpha=1,blue=0,green=1,red=1}"},
    {"0, 0, 0, 0", "PROP_GRADIENT_COL2", "{alpha=0,blue=0,green=0,red=0}"},
    {"255, 0, 0, 255", "PROP_BORDER_COLOUR", "{alpha=1,blue=0,green=0,red=1}"},
    {"0, 255, 0, 255", "PROP_MOUSEOVERCOL", "{alpha=1,blue=0,green=1,red=0}"},
    {"\"fonts\\\\arial.dff;0.5\"", "PROP_FONT_NAME", "arial.dff"},
    {"1.5", "PROP_FONT_SCALE", "1.5"},
    {"7", "PROP_FONT_CHARGAP", "7"},
    {"true", "PROP_GRADIENT", "true"},
    {"\"back.png\"", "PROP_TEXTURE", "back.png"},
    {"\"two.png\"", "PROP_TEXTURE2", "two.png"},
    {"\"three.png\"", "PROP_TEXTURE3", "three.png"},
    {"\"glyph.png\"", "PROP_GLYPH", "glyph.png"},
    {"\"edges.png\"", "PROP_EDGES_TEXTURE", "edges.png"},
    {"\"fallback.png\"", "PROP_FALLBTEXTURE", "fallback.png"},
    {"false", "PROP_VISIBLE", "false"},
    {"false, true, false, true", "PROP_ANCHOR", "{bottom=true,left=false,right=true,top=false}"},
    {"1", "PROP_NOMOUSEEVT", "true"},
    {"nil", "PROP_NOMOUSEEVTTHIS", "false"},
    {"127.9", "PROP_ALPHA", "127"},
    {"true", "PROP_DISABLED", "true"},
    {"true", "PROP_AUTOSIZE", "true"},
    {"true", "PROP_BEVEL", "true"},
    {"2", "PROP_GLYPH_ALIGN", "2"},
    {"true", "PROP_WORDWRAP", "true"},
    {"false", "PROP_TEXTURE_BLEND", "false"},
    {"false", "PROP_TEXTURE_LINEAR", "false"},
    {"true", "PROP_TILE", "true"},
    {"0.5", "PROP_TILESCALEX", "0.5"},
    {"2", "PROP_TILESCALEY", "2"},
    {"true", "PROP_EDGES", "true"},
    {"true", "PROP_SHADOWTEXT", "true"},
    {"true", "PROP_STRIKETHROUGH", "true"},
    {"true", "PROP_UNDERLINE", "true"},
    {"true", "PROP_OUTLINE", "true"},
    {"true", "PROP_OUTLINE2", "true"},
    {"3", "PROP_BORDER_SIZE", "3"},
    {"BORDER_TYPE_OUTER", "PROP_BORDER_TYPE", "2"},
    {"false", "PROP_ANIM_LOOP", "false"},
    {"false", "PROP_ANIM_PLAY", "false"},
    {"true", "PROP_OVERDRAW", "true"},
    {"true", "PROP_SUBTEXTURE", "true"},
    {"1, 2, 3, 4", "PROP_SUBCOORDS", "{[1]=1,[2]=2,[3]=3,[4]=4}"},
    {"\"h\\195\\169llo\"", "PROP_HINT", "h\xC3\xA9llo"},
    {"true", "PROP_SCISSOR", "true"},
    {"4", "PROP_SCISSOR_BORDER", "4"},
    {"-12", "PROP_TAG", "-12"},
    {"2.5", "PROP_SHADER_TIME", "2.5"},
    {"true", "PROP_SMOOTHSCROLL", "true"},
    {"true", "PROP_NODRAWOUTSIDEPARENT", "true"},
    {"7", "PROP_SCROLLBAR", "-1"},
    {"7", "PROP_SCROLLBAR2", "-1"},
    {"\"none\", 1, 1", "PROP_SHADER", "-1"},
    {"770, 1", "PROP_BLENDFUNC", "nil"},
    {"\"nomask.png\"", "PROP_MASK", "nil"},
    {"2, 45, true", "PROP_ROTATE", "nil"},
    {"0", "PROP_ABS_X", "40.7"},  // the parent's 30 and the element's 10.7 set above
    {"0", "PROP_ABS_Y", "60.9"},
};

// Rows whose wanted text differs from the input show the conversions. PROP_X and PROP_Y cut
// towards zero, so 10.7 reads as 10 and -3.5 as -3, while the F variants keep the fraction.
// Colours go in as 0 to 255 and come back as fractions, so 128 gives 128 / 255 = 0.502. A font set
// with a folder and a suffix reads back as the bare file name.
TEST_F(LuaApi, EveryBasePropertyGroupRoundTrips) {
  Run("p = panx_create(TYPE_ELEMENT); panx_set(p, PROP_X, 30); panx_set(p, PROP_Y, 40);"
      "e = panx_create(TYPE_ELEMENT, p)");
  // One element goes through the whole table, so the order of the rows matters. The absolute
  // positions at the end rest on earlier rows: 30 + 10.7 = 40.7 across and 40 + 20.9 = 60.9 down.
  // Setting them to 0 has no effect on what is read.
  for (const PropCase& c : kBaseProps) {
    // Errors is shared by the whole test, so it is emptied to judge each row alone.
    Errors.clear();
    Run(std::string("panx_set(e, ") + c.prop + ", " + c.set + ")");
    EXPECT_EQ(Eval(std::string("panx_get(e, ") + c.prop + ")"), c.want) << c.prop;
    // The two scroll bar rows name id 7, which does not exist. They are expected to report an
    // error and read back as -1, so they are left out of this check.
    if (std::string(c.prop) != "PROP_SCROLLBAR" && std::string(c.prop) != "PROP_SCROLLBAR2") {
      EXPECT_THAT(Errors, IsEmpty()) << c.prop;
    }
  }
  // Rotation and blend function give nil through panx_get, so their rows in the table prove
  // nothing about storage. The fields are read directly instead; p has id 1 and e has id 2.
  TPANX_Element* e = PANX_Registry.GetElement(2);
  EXPECT_EQ(e->FRotateAxis, 2);
  EXPECT_FLOAT_EQ(e->FRotateAngle, 45);
  EXPECT_TRUE(e->FRotateFlip);
  EXPECT_EQ(e->FTexture_BlendFunc[0], 770u);
  // 127.9 was cut to 127 before the division, and the field holds the fraction, not the byte.
  EXPECT_FLOAT_EQ(e->FAlpha, 127 / 255.0f);
  EXPECT_DOUBLE_EQ(e->FFont.Scale, 1.5);
}

// The table's keys are the strings "[1]" to "[4]", brackets included, and not the numbers 1 to 4.
// That is why t[1] is nil and leaves no third entry. Scripts that index with the string form
// depend on this.
TEST_F(LuaApi, SubcoordsAreReadWithStringKeys) {
  Run("e = panx_create(TYPE_ELEMENT); panx_set(e, PROP_SUBCOORDS, 5, 6, 7, 8); t = panx_get(e, PROP_SUBCOORDS)");
  EXPECT_EQ(Eval("{t[\"[1]\"], t[\"[4]\"], t[1]}"), "{1=5,2=8}");
}

// Kind properties: nothing on a plain element, the label's own on a label.
const PropCase kLabelProps[] = {
    {"\"#C0000FFred#C-00001 plain\"", "PROP_TEXT", "#C0000FFred plain"},
    {"ALIGN_RIGHT", "PROP_HALIGN", "2"},
    {"ALIGN_TOP", "PROP_VALIGN", "0"},
    {"CASE_UPPER", "PROP_TEXTCASE", "2"},
    {"150", "PROP_AUTOMAXWIDTH", "150"},
    {"true", "PROP_NOHIGHLIGHT", "true"},
    {"false", "PROP_TOPDOWN", "false"},
    {"2", "PROP_DOWN_PIXELS", "2"},
    {"true", "PROP_SCROLL_TEXT", "true"},
    {"true", "PROP_WORDWRAP", "true"},
    {"true", "PROP_AUTOSIZE", "true"},
    {"31", "PROP_H", "31"},
};

// Runs each label row on a label and on a plain element at once. The plain element has to accept
// the kind properties without a message, and since Errors is not emptied inside the loop, the
// check at the end covers all rows on both elements.
TEST_F(LuaApi, LabelPropertiesAndTheirAbsenceOnPlainElements) {
  Run("l = panx_create(TYPE_LABEL); e = panx_create(TYPE_ELEMENT)");
  for (const PropCase& c : kLabelProps) {
    Run(std::string("panx_set(l, ") + c.prop + ", " + c.set + "); panx_set(e, " + c.prop + ", " + c.set + ")");
    EXPECT_EQ(Eval(std::string("panx_get(l, ") + c.prop + ")"), c.want) << c.prop;
  }
  // Each of these reads gives nil, and nil entries do not exist in a Lua table, so a single real
  // value would show up here.
  EXPECT_EQ(Eval("{panx_get(e, PROP_TEXT), panx_get(e, PROP_HALIGN), panx_get(e, PROP_TEXTCASE),"
                 " panx_get(e, PROP_CHECKED), panx_get(e, PROP_LINE, 0), panx_get(e, PROP_CURSORPOS)}"),
            "{}");
  auto* l = dynamic_cast<TPANX_Label*>(PANX_Registry.GetElement(1));
  ASSERT_NE(l, nullptr);
  EXPECT_FALSE(l->FAutoHeight);  // PROP_H ends auto height
  // The split text has lost its colour codes and follows CASE_UPPER, although PROP_TEXT, read
  // before the case was set, still carried the opening code.
  EXPECT_THAT(l->FTexts, ElementsAre(u"RED PLAIN"));
  EXPECT_THAT(Errors, IsEmpty());
}

struct ErrorCase {
  const char* call;
  const char* want;
};

// Element 1 is the plain one the test creates; ids such as 9, 42, 50, 77 and 99 are unused.
// Several numbers sit just outside a range: type 15 follows TYPE_LABELCELLS = 14, and property 94
// follows PROP_NODRAWOUTSIDEPARENT = 93. The function names in the messages do not always match
// the Lua names, as with PANX_absX for PANX_getabsx, and the full text is compared.
const ErrorCase kErrors[] = {
    {"panx_create()", "PANX_Create: Less than one param or param is not a number"},
    {"panx_create('x')", "PANX_Create: Less than one param or param is not a number"},
    {"panx_create(15)", "PANX_Create: Unknown element type <15>"},
    {"panx_create(-1)", "PANX_Create: Unknown element type <-1>"},
    {"panx_bringtofront()", "PANX_BringToFront: Less than one param or param is not a number"},
    {"panx_sendtoback(nil)", "PANX_SendToBack: Less than one param or param is not a number"},
    {"panx_bringtofront(99)", "PANX_BringToFront: Unable to find Element with ID <99>"},
    {"panx_delete()", "PANX_Element_Delete: Less than 1 params"},
    {"panx_delete({})", "PANX_Element_Delete: param 1 is not a number"},
    {"panx_delete(0)", "PANX_Element_Delete: Unable to delete Desktop....."},
    {"panx_delete(-1)", "PANX_Element_Delete: Unable to delete Desktop....."},
    {"panx_delete(99)", "PANX_Element_Delete: Unable to find Element with ID <99>"},
    {"panx_deletechildren('a')", "PANX_Element_DeleteChildren: param 1 is not a number"},
    {"panx_forcetextures()", "PANX_forcetextures: Less than 1 params"},
    {"panx_autosizecheck(true)", "PANX_autosizecheck: param 1 is not a number"},
    {"panx_setkeyboardfocus()", "PANX_SetKeyboardFocus: Less than 1 params"},
    {"panx_scrollbox_xyreset('q')", "PANX_Scrollbox_XYReset: param 1 is not a number"},
    {"panx_set(1, 2)", "PANX_Set: Less than 3 params"},
    {"panx_set('a', 2, 3)", "PANX_Set: param 1 and/or 2 is not a number"},
    {"panx_set(1, 'b', 3)", "PANX_Set: param 1 and/or 2 is not a number"},
    {"panx_set(99, 0, 3)", "PANX_Set: Unable to find Element with ID <99>"},
    {"panx_set(1, PROP_LINE, 3)", "PANX_Set: <32> is not a valid PROP"},
    {"panx_set(1, 94, 3)", "PANX_Set: <94> is not a valid PROP"},
    {"panx_set(1, -1, 3)", "PANX_Set: <-1> is not a valid PROP"},
    {"panx_set(1, PROP_SCROLLBAR, 1)", "PANX_Set: Element with ID <1> is not a TYPE_SCROLLBAR"},
    {"panx_set(1, PROP_SCROLLBAR2, 77)", "PANX_Set: Unable to find Scrollbar with ID <77>"},
    {"panx_get(1)", "PANX_Get: Less than 2 params"},
    {"panx_get(1, nil)", "PANX_Get: param 1 and/or 2 is not a number"},
    {"panx_get(1, 200)", "PANX_Get: <200> is not a valid PROP"},
    {"panx_get(42, 0)", "PANX_Get: Unable to find Element with ID <42>"},
    {"panx_setcallback(1, 2)", "PANX_SetCallback: Less than 3 params"},
    {"panx_setcallback(1, 'x', 'y')", "PANX_SetCallback: param 1 and/or 2 is not a number"},
    {"panx_setcallback(1, 26, 'y')", "PANX_SetCallback: <26> is not a valid CALLBACK"},
    {"panx_setcallback(50, 1, 'y')", "PANX_SetCallback: Unable to find Element with ID <50>"},
    {"PANX_settextureid(50, 1, 2, 3, 4, 5)", "PANX_settextureid: Unable to find Element with ID <50>"},
    {"PANX_scrollbar_scroll(1, 120)", "PANX_scrollbar_scroll: Element is not a scrollbar!!!!!"},
    {"PANX_getabsx(9)", "PANX_absX: Unable to find Element with ID <9>"},
    {"PANX_getabsy(9)", "PANX_GetAbsY: Unable to find Element with ID <9>"},
    {"PANX_inarea(9, 0, 0)", "PANX_inarea: Unable to find Element with ID <9>"},
    {"PANX_setparent(9, 0)", "PANX_setparent: Unable to find Element with ID <9>"},
    {"PANX_customlistbox_additem(1, {})",
     "PANX_CustomListBox_AddItem: Element with ID <1> is not a TYPE_CUSTOMLISTBOX"},
    {"PANX_customlistbox_deleteitem(1, 0)",
     "PANX_CustomListBox_DeleteItem: Element with ID <1> is not a TYPE_CUSTOMLISTBOX"},
    {"PANX_customlistbox_clearitems(1)",
     "PANX_CustomListBox_ClearItems: Element with ID <1> is not a TYPE_CUSTOMLISTBOX"},
    {"PANX_unitlist_sort(9, 'f')", "PANX_unitlist_sort: Unable to find Element with ID <9>"},
    {"PANX_unitlist_sortresult(9, 1)", "PANX_unitlist_sortresult: Unable to find Element with ID <9>"},
};

TEST_F(LuaApi, EveryArgumentCheckReachesSErrorAndChangesNothing) {
  Run("e = panx_create(TYPE_ELEMENT)");
  for (const ErrorCase& c : kErrors) {
    Errors.clear();
    // Wrapping the call in a table constructor catches whatever it returns. An empty table then
    // means no result or nil.
    Run(std::string("r = {") + c.call + "}");
    // ElementsAre with one string also fails on a second message, so a check that reports and then
    // carries on into the next one is noticed.
    EXPECT_THAT(Errors, ElementsAre(c.want)) << c.call;
    EXPECT_EQ(Eval("r"), "{}") << c.call;
  }
  // The count of 2 is the desktop and e. It shows that no failed create left an element behind and
  // no failed delete removed one.
  EXPECT_EQ(PANX_Registry.Count(), 2u);
  EXPECT_EQ(PANX_Registry.GetElement(1)->FX, 0);
}

TEST_F(LuaApi, MouseOverFunctionsReportAndAnswerFalseForUnknownIds) {
  Run("e = panx_create(TYPE_ELEMENT); panx_set(e, PROP_X, 100); panx_set(e, PROP_Y, 50)");
  desk_->MouseMove(120, 70);
  // The x and y answers are relative to the element: 120 - 100 = 20 and 70 - 50 = 20.
  EXPECT_EQ(Eval("{PANX_mouseoverelement(e), PANX_mouseoverelementx(e), PANX_mouseoverelementy(e)}"),
            "{1=true,2=20,3=20}");
  desk_->MouseMove(500, 70);
  EXPECT_EQ(Eval("PANX_mouseoverelement(e)"), "false");
  // For an unknown id these three give false as well as the error, unlike the functions in
  // kErrors, which give nothing.
  EXPECT_EQ(Eval("{PANX_mouseoverelement(9), PANX_mouseoverelementx(9), PANX_mouseoverelementy(9)}"),
            "{1=false,2=false,3=false}");
  EXPECT_THAT(Errors, ElementsAre("PANX_mouseoverelement: Unable to find Element with ID <9>",
                                  "PANX_mouseoverelementX: Unable to find Element with ID <9>",
                                  "PANX_mouseoverelementY: Unable to find Element with ID <9>"));
  // PANX_inarea takes coordinates relative to the element. The far edge belongs to the area, so at
  // the default size 50 is inside and 50.5 is outside.
  EXPECT_EQ(Eval("{PANX_inarea(e, 50, 50), PANX_inarea(e, 50.5, 10), PANX_getabsx(e), PANX_getabsy(e)}"),
            "{1=true,2=false,3=100,4=50}");
}

TEST_F(LuaApi, CallbacksRunAsLuaWithTheirPlaceholders) {
  Run("e = panx_create(TYPE_ELEMENT); panx_set(e, PROP_W, 100); panx_set(e, PROP_H, 100);"
      "panx_setcallback(e, CALLBACK_MOUSECLICK, 'clicked = {%id, %b, %x, %y}');"
      "panx_setcallback(e, CALLBACK_CHECKED, 'checked = true');"  // no check box: ignored
      "panx_setcallback(e, CALLBACK_HIDDEN, 'hidden = %id');"
      "panx_setcallback(e, CALLBACK_MOUSEDOWN, 'down = 1');"
      "panx_setcallback(e, CALLBACK_MOUSEDOWN, '')");  // switched off
  desk_->MouseDown(0, 10, 20);
  desk_->MouseUp(0, 10, 20);
  // Press and release on the same element make the click, with its placeholders filled as id 1,
  // button 0 and position 10, 20. The other two globals were not set, so they leave no entries.
  EXPECT_EQ(Eval("{clicked, checked, down}"), "{1={1=1,2=0,3=10,4=20}}");
  Run("panx_set(e, PROP_VISIBLE, false)");  // HIDDEN runs nested, before panx_set returns
  EXPECT_EQ(Eval("hidden"), "1");
  EXPECT_THAT(Errors, IsEmpty());
  EXPECT_THAT(lua_errors_, IsEmpty());
}

// The label lies at the top left of e, so the press at 5, 5 runs the label's callback. Each %id is
// replaced by 2 in the text before it runs, which is why the last panx_get still asks for 2 after
// deleting e has taken its child along.
TEST_F(LuaApi, ACallbackMayDeleteItsOwnElementAndNestIntoTheApi) {
  Run("e = panx_create(TYPE_ELEMENT); c = panx_create(TYPE_LABEL, e);"
      "panx_setcallback(c, CALLBACK_MOUSEDOWN, 'panx_set(%id, PROP_TEXT, \"gone\"); panx_delete(e); after = panx_get(%id, PROP_TEXT)')");
  desk_->MouseDown(0, 5, 5);
  EXPECT_EQ(PANX_Registry.GetElement(1), nullptr);
  EXPECT_EQ(PANX_Registry.GetElement(2), nullptr);
  // Elements deleted during the event may have their memory released later, but nothing may still
  // be waiting once MouseDown has returned.
  EXPECT_EQ(PANX_PendingFrees(), 0u);
  EXPECT_EQ(Eval("after"), "nil");
  // The message comes from the panx_get inside the callback: the id is already unknown there, even
  // though the code that called the callback is still running.
  EXPECT_THAT(Errors, ElementsAre("PANX_Get: Unable to find Element with ID <2>"));
}

// Keys go to the focused element, or to the script's FROMPANX_KEYDOWN when there is none.
// elementkey staying at 65 shows that key 66 did not reach the element after the focus was given
// to id 0.
TEST_F(LuaApi, KeyboardFocusOnTheDesktopMeansNoFocus) {
  Run("e = panx_create(TYPE_ELEMENT); panx_setcallback(e, CALLBACK_KEYDOWN, 'elementkey = %k');"
      "function FROMPANX_KEYDOWN(k) desktopkey = k end");
  Run("panx_setkeyboardfocus(e)");
  EXPECT_EQ(PANX_KeyboardEle, PANX_Registry.GetElement(1));
  desk_->KeyDown(65);
  Run("panx_setkeyboardfocus(0)");
  EXPECT_EQ(PANX_KeyboardEle, nullptr);
  desk_->KeyDown(66);
  Run("panx_setkeyboardfocus(e); panx_setkeyboardfocus(-1)");
  EXPECT_EQ(PANX_KeyboardEle, nullptr);
  Run("panx_setkeyboardfocus(e); panx_setkeyboardfocus(77)");  // no such element: no focus, silently
  EXPECT_EQ(PANX_KeyboardEle, nullptr);
  // Key 65 was pressed and not released, so it still reads as down. 67 was not pressed, and 70000,
  // far beyond any key code, answers false without an error.
  EXPECT_EQ(Eval("{elementkey, desktopkey, PANX_getkeystate(65), PANX_getkeystate(67), PANX_getkeystate(70000)}"),
            "{1=65,2=66,3=true,4=false,5=false}");
  EXPECT_THAT(Errors, IsEmpty());
}

TEST_F(LuaApi, SetParentRefusesTheElementsOwnSubtree) {
  Run("a = panx_create(TYPE_ELEMENT); b = panx_create(TYPE_ELEMENT, a); c = panx_create(TYPE_ELEMENT)");
  // b is a child of a, so this move would close a loop of parents with no way up to the desktop.
  // The call is refused and a keeps its parent.
  Run("PANX_setparent(a, b)");
  EXPECT_THAT(Errors, ElementsAre("PANX_setparent: Element with ID <1> cannot move into its own subtree"));
  EXPECT_EQ(PANX_Registry.GetElement(1)->FParent, desk_);
  Run("PANX_setparent(b, c)");
  EXPECT_EQ(PANX_Registry.GetElement(2)->FParent, PANX_Registry.GetElement(3));
  Run("PANX_setparent(b, 55)");  // no such parent: the desktop
  EXPECT_EQ(PANX_Registry.GetElement(2)->FParent, desk_);
  Run("panx_bringtofront(a); panx_sendtoback(b)");
  // FChildren runs from back to front. Raising a puts it last and lowering b puts it first, which
  // leaves c, id 3, in the middle.
  EXPECT_THAT(desk_->FChildren, ElementsAre(PANX_Registry.GetElement(2), PANX_Registry.GetElement(3),
                                            PANX_Registry.GetElement(1)));
}

struct WideCase {
  const char* expr;
  const char* want;
};

// Positions start at 1 and the end is included, so 2 to 4 of abcdef is bcd. A start of 0 with end
// 2 still gives three characters, taken from the first one. An end before the start gives an empty
// string, and an end past the text stops at its end. PANX_utf8 keeps the low 16 bits, so 65536 +
// 66 is B, and trimming removes control characters as well as spaces.
const WideCase kWide[] = {
    {"PANX_widesub('abcdef', 2, 4)", "bcd"},
    {"PANX_widesub('abc', 0, 2)", "abc"},
    {"PANX_widesub('abc', 3, 1)", ""},
    {"PANX_widesub('abcdef', 4)", "def"},
    {"PANX_widesub('abc', 2, 99)", "bc"},
    {"PANX_widesub('abc', 9)", ""},
    {"PANX_widesub('\\226\\130\\172xy', 1, 1)", "\xE2\x82\xAC"},
    {"PANX_widelen('\\226\\130\\172')", "1"},
    {"PANX_widelen('\\240\\159\\152\\128')", "2"},
    {"PANX_widelen('')", "0"},
    {"PANX_utf8(233)", "\xC3\xA9"},
    {"PANX_utf8(65536 + 66)", "B"},
    {"PANX_wideuppercase('h\\195\\169llo')", "H\xC3\x89LLO"},
    {"PANX_widelowercase('\\208\\148A')", "\xD0\xB4" "a"},
    {"'[' .. PANX_widetrim(' \\t ab c \\n') .. ']'", "[ab c]"},
    {"'[' .. PANX_widetrimleft('  ab  ') .. ']'", "[ab  ]"},
    {"'[' .. PANX_widetrimright('  ab  ') .. ']'", "[  ab]"},
    {"'[' .. PANX_widetrim('\\1\\2 ') .. ']'", "[]"},
};

// A character outside the basic plane takes two UTF-16 units, so the four-byte sequence in the
// table has length 2, while the three-byte euro sign has length 1. Scripts that cut by position
// have to count the same way.
TEST_F(LuaApi, WideStringHelpersCountUtf16CodeUnits) {
  for (const WideCase& c : kWide) EXPECT_EQ(Eval(c.expr), c.want) << c.expr;
}

// Items pass to the list as Lua source text, so data that looks like code has to come back as
// data. The first item holds a quote and closing brackets that could end a string early, and the
// second is a whole statement that must stay a quoted string.
TEST_F(LuaApi, CustomListDataReachesTheListAsASafeLiteral) {
  TestKind* list = MakeKind(TYPE_CUSTOMLISTBOX);
  const std::string id = std::to_string(list->FID);
  Run("PANX_customlistbox_additem(" + id + ", {name = 'x\"]]) os.exit() --', ping = 12, [1] = true, sub = {1, 2}})");
  Run("PANX_customlistbox_additem(" + id + ", 'return os.exit()')");
  Run("PANX_customlistbox_additem(" + id + ", {f = print})");
  // A function cannot be written as a literal, so the whole item is refused and the list keeps its
  // two earlier ones.
  EXPECT_THAT(Errors, ElementsAre("PANX_CustomListBox_AddItem: Item data holds a function, which has no literal"));
  ASSERT_EQ(list->Items.size(), 2u);
  EXPECT_EQ(list->Items[0], "{[1]=true,[\"name\"]=\"x\\\"]]) os.exit() --\",[\"ping\"]=12,[\"sub\"]={[1]=1,[2]=2}}");
  EXPECT_EQ(list->Items[1], "\"return os.exit()\"");
  // Put into Lua source as a callback would, the literal gives the same value back.
  EXPECT_EQ(Eval(list->Items[0]), "{1=true,name=x\"]]) os.exit() --,ping=12,sub={1=1,2=2}}");
  Run("PANX_customlistbox_clearitems(" + id + ")");
  // Clearing works from the highest index down, so the indexes still to be deleted do not shift,
  // and then takes the selection away with -1.
  EXPECT_THAT(list->Log, ElementsAre("delete 1", "delete 0", "index -1"));
  Run("panx_scrollbox_xyreset(" + id + "); panx_scrollbox_xyreset(-5); panx_scrollbox_xyreset(321)");
  EXPECT_THAT(list->Log, ::testing::Contains("reset"));
}

TEST_F(LuaApi, QuotedLiteralsEscapeEveryByteThatCouldEndThem) {
  // Escapes have three digits because Lua reads up to three: the byte 169 followed by the
  // character 9 becomes \1699, and a shorter escape before a digit would swallow it. The C++
  // literal is split before the 9 for a similar reason, as a hex escape would otherwise run on
  // into it.
  EXPECT_EQ(PANX_LuaQuote("a\"b\\c\n\x01\xC3\xA9" "9"), "\"a\\\"b\\\\c\\010\\001\\195\\1699\"");
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end. All 10 bytes have to survive the trip through Lua.
  const std::string bytes("a\"b\\c\n\0z]]", 10);
  EXPECT_EQ(Eval("{#" + PANX_LuaQuote(bytes) + ", " + PANX_LuaQuote(bytes) + " == 'a\"b\\\\c\\n\\0z]]'}"),
            "{1=10,2=true}");
}

TEST_F(LuaApi, CppExceptionsBecomeLuaErrors) {
  MakeKind(TYPE_ELEMENT);
  // The exception must not cross Lua's C frames, so it arrives as a normal Lua error that pcall
  // can catch, with the what() text as its message. The second panx_set shows that the API still
  // works afterwards.
  Run("ok, message = pcall(panx_set, 1, PROP_TAG, 666); panx_set(1, PROP_TAG, 5)");
  EXPECT_EQ(Eval("{ok, message, panx_get(1, PROP_TAG)}"), "{1=false,2=kind refused 666,3=5}");
}

// The callback shows the element and hides it again, so each run starts the next one before it has
// finished. A limit on nesting has to stop this while there is still stack left.
TEST_F(LuaApi, RunawayNestingIsALuaErrorNotACrash) {
  // A callback that sets its own property again: each level one API call deeper.
  Run("e = panx_create(TYPE_ELEMENT); depth = 0;"
      "panx_setcallback(e, CALLBACK_HIDDEN, 'depth = depth + 1; panx_set(%id, PROP_VISIBLE, true); panx_set(%id, PROP_VISIBLE, false)');"
      "panx_set(e, PROP_VISIBLE, false)");
  EXPECT_THAT(lua_errors_, ::testing::Contains(HasSubstr("PANX: calls nested too deeply")));
  // The exact limit is left open; this just makes sure that ordinary nesting of some ten levels is
  // not cut off.
  EXPECT_GT(std::stoi(Eval("depth")), 10);
}

// The comparison is run by Lua, and C++ gets back the SORTINDEX values in sorted order. The v
// values 1, 2 and 3 belong to indexes 1, 2 and 0.
TEST_F(LuaApi, SortTableHandsTheSortIndexOrderBack) {
  Run("PANX_SORTTABLE({{SORTINDEX=0, v=3}, {SORTINDEX=1, v=1}, {SORTINDEX=2, v=2}},"
      " function(a, b) return a.v < b.v end)");
  EXPECT_THAT(PANX_SortOrder(), ElementsAre(1, 2, 0));
}

// ---- Restart requested inside a callback --------------------------------------------------------------

std::map<std::string, std::string> g_files;

// File loader that serves g_files in place of the disk. The path must match a key exactly,
// backslash included, and a null stream means the file does not exist. The stream holds its own
// copy of the text, so it does not depend on the map entry afterwards.
foundation::TKQStream memory_files(std::string_view path, bool) {
  auto it = g_files.find(std::string(path));
  if (it == g_files.end()) return nullptr;
  return std::make_unique<std::istringstream>(it->second);
}

TEST_F(LuaApi, RestartInsideACallbackWaitsForTheNextFrame) {
  g_files["lua\\menu.lua"] =
      "starts = (starts or 0) + 1\n"
      "button = panx_create(TYPE_LABEL)\n"
      "panx_set(button, PROP_W, 100); panx_set(button, PROP_H, 30)\n"
      "panx_setcallback(button, CALLBACK_MOUSECLICK, 'request_restart(); still = panx_get(%id, PROP_W)')\n"
      "function Init() inited = ScrWidth .. 'x' .. ScrHeight end\n";
  // The loader is a global hook shared by the whole test program, so the old one is kept and put
  // back at the end.
  const foundation::TFileLoaderProc saved = foundation::CustomFileLoader;
  foundation::CustomFileLoader = memory_files;
  PANXStartHost = &state_;
  // Starting runs lua\menu.lua and then its Init, which sees the screen size passed here; inited
  // therefore reads 640x480.
  PANXStart(640, 480, false);
  EXPECT_THAT(lua_errors_, IsEmpty());
  TPANX_Desktop* first = PANXDesktop;
  EXPECT_EQ(Eval("{starts, button, inited, default_font, japanese}"),
            "{1=1,2=1,3=640x480,4=Trebuchet MS_70_Fixed_16_2.DFF;0.52;0.3;0.5;1,5=false}");

  PANXDesktop->MouseDown(0, 10, 10);
  PANXDesktop->MouseUp(0, 10, 10);
  // The click only records the request. Rebuilding at once would destroy the button and the Lua
  // state while its callback is still running, and the rest of that callback, which reads PROP_W,
  // would have nothing to work on.
  EXPECT_TRUE(PANX_RestartRequested());
  EXPECT_EQ(PANXDesktop, first);  // nothing was rebuilt inside the callback
  EXPECT_EQ(Eval("still"), "100");

  // The check carries out the waiting request by taking the desktop down. It does not build a new
  // one, so the caller has to follow it with PANXStart.
  ASSERT_TRUE(PANX_Restart_Check());  // the next frame
  EXPECT_EQ(PANXDesktop, nullptr);
  PANXStart(800, 600, false);
  EXPECT_FALSE(PANX_RestartRequested());
  // starts is 1 again and not 2, and still is missing, because no global outlived the old state.
  // The button gets id 1 again, as the registry was emptied too.
  EXPECT_EQ(Eval("{starts, button, inited, still}"), "{1=1,2=1,3=800x600}");  // a new state
  EXPECT_NE(dynamic_cast<TPANX_Label*>(PANX_Registry.GetElement(1)), nullptr);
  // The fixture's pointer still names an earlier desktop, so it is moved to the current one before
  // the fixture goes on to use it.
  desk_ = PANXDesktop;
  foundation::CustomFileLoader = saved;
}

TEST_F(LuaApi, LuaErrorsOfTextsGoToTheErrorHookNotTheCaller) {
  state_.ToLua("this is not lua");
  state_.ToLua("   ");
  state_.ToLua("error('boom')");
  // Three texts give two errors: the first does not compile and the last fails while running, but
  // blank text counts as nothing to do.
  ASSERT_EQ(lua_errors_.size(), 2u);
  EXPECT_THAT(lua_errors_[1], HasSubstr("boom"));
  // Include takes a bare name and adds the lua folder and the .lua ending itself, as the message
  // shows.
  state_.Include("missing");
  EXPECT_THAT(lua_errors_.back(), HasSubstr("Unable to open lua\\missing.lua"));
}

TEST_F(LuaApi, WindowRecordsReachTheScriptsThroughTheDesktop) {
  using K = platform::WindowEventKind;
  Run("e = panx_create(TYPE_ELEMENT); panx_set(e, PROP_W, 100); panx_set(e, PROP_H, 100); log = {}"
      "function note(s) log[#log + 1] = s end;"
      "function FROMPANX_KEYDOWN(k) note('down ' .. k .. ' ' .. tostring(PANX_getkeystate(k))) end;"
      "function FROMPANX_KEYUP(k) note('up ' .. k) end;"
      "panx_setcallback(e, CALLBACK_MOUSEDBLCLICK, 'note(\\'double %b\\')');"
      "panx_setcallback(e, CALLBACK_MOUSECLICK, 'note(\\'click %b %x %y\\')');"
      "panx_setcallback(e, CALLBACK_MOUSEWHEEL, 'note(\\'wheel %delta\\')');"
      "panx_setcallback(desktop, CALLBACK_KEYPRESS, 'note(\\'press %k\\')')");
  // A key pressed twice without a release between stands for keyboard repeat. The second MouseDown
  // carries a click count of 2, which is what makes it a double click.
  const platform::WindowEvent records[] = {
      {K::KeyDown, 0, 17}, {K::KeyDown, 0, 67}, {K::Char, 0, 0, 3}, {K::KeyDown, 0, 67}, {K::KeyUp, 0, 67},
      {K::KeyUp, 0, 17},   {K::MouseMove, 0, 0, 0, 0, 1, 30, 40}, {K::MouseDown, 0, 0, 0, 1, 1, 30, 40},
      {K::MouseUp, 0, 0, 0, 1, 1, 30, 40}, {K::MouseDown, 0, 0, 0, 1, 2, 30, 40}, {K::MouseUp, 0, 0, 0, 1, 1, 30, 40},
      {K::MouseWheel, 0, 0, 0, 0, 1, 30, 40, -120}, {K::Close},
  };
  std::vector<bool> taken;
  for (const platform::WindowEvent& r : records) taken.push_back(PANX_WindowEvent(r));
  EXPECT_EQ(taken.back(), false);
  // The down handler runs before the key is marked as held, so key 67 reports false at first and
  // true on the repeat; scripts can tell the two apart by this. KEYPRESS follows the release, not
  // the Char record, which leaves no entry. The second press gives a double click in place of a
  // click, and its release adds nothing.
  EXPECT_EQ(Eval("table.concat(log, ';')"),
            "down 17 false;down 67 false;down 67 true;up 67;press 67;up 17;press 17;click 1 30 40;double 1;wheel -120");
  PANXClose();
  EXPECT_FALSE(PANX_WindowEvent(records[0]));
}

}  // namespace
}  // namespace render
