// The controls driven from Lua scripts: panx_create, panx_set, panx_get and
// panx_setcallback per kind, with input through the desktop where a
// callback needs it.
#include "render/panx_lua.h"
#include "render/tests/panx_fixture.h"

extern "C" {
#include <lua.h>
}

#include <gmock/gmock.h>

namespace render {
namespace {

using testing::Errors;

// log(s) keeps s in LOG.
const char kLog[] = R"(
LOG = {}
function log(s) LOG[#LOG + 1] = s end
)";

// The script may press the pointer: click(x, y) is a press and release
// of the left button at window position x, y.
class ControlsLua : public testing::PanxLuaTest<> {
 protected:
  void SetUp() override {
    PanxLuaTest::SetUp();
    // The log function has to exist before a case runs, because the callbacks set by the scripts
    // call it by name.
    ASSERT_TRUE(state_.Run(kLog));
    lua_register(state_.State(), "click", Click);
    lua_register(state_.State(), "type_chars", TypeChars);
  }
  // Lua takes a plain function pointer, so the helper is static and reaches the desktop through
  // the global PANXDesktop instead of the fixture. The move comes first so that the element under
  // the pointer is known before the press. Returning 0 tells Lua that there are no results.
  static int Click(lua_State* L) {
    const auto x = std::int32_t(lua_tonumber(L, 1)), y = std::int32_t(lua_tonumber(L, 2));
    PANXDesktop->MouseMove(x, y);
    PANXDesktop->MouseDown(0, x, y);
    PANXDesktop->MouseUp(0, x, y);
    return 0;
  }
  static int TypeChars(lua_State* L) {
    const char* s = lua_tostring(L, 1);
    // Each byte is sent as one character, so this suits ASCII text only. The cast through unsigned
    // char keeps a byte of 0x80 or more from being sign-extended into a wrong 16-bit value. An
    // argument that is not a string gives a null pointer, and the loop then sends nothing.
    for (; s && *s; ++s) PANXDesktop->WMChar(std::uint16_t(static_cast<unsigned char>(*s)));
    return 0;
  }
};

struct ControlCase {
  const char* name;
  // The script and the expression run as separate chunks, so the script has to keep its elements
  // in global variables; a local would be gone when the expression reads it.
  const char* script;  // builds and drives the control
  const char* expr;    // show() of it after the script
  // Tables are written as key=value pairs, and entries that are nil do not appear. In the last
  // case x is nil and y is 1, which gives {2=1}.
  const char* want;
  const char* error;   // the one SError report expected, or ""
};

// Many rows rely on the IDs starting again at 1 for each case. The button pair takes 1 and its two
// buttons take 2 and 3, so the label made next is 4. A refused type uses up no ID, so the label
// after it is still 1. The custom list row puts closing brackets and a call to os.exit in a name:
// if that text were run as code the test program would end, and the two log entries show that both
// items were added normally.
const ControlCase kCases[] = {
    // List box.
    {"listbox lines", "l = panx_create(TYPE_LISTBOX); panx_set(l, PROP_TEXT, 'one\\rtwo\\rthree')",
     "{panx_get(l, PROP_LINE, 0), panx_get(l, PROP_LINE, 2), panx_get(l, PROP_LINE, 3), panx_get(l, PROP_TEXT)}",
     "{1=one,2=three,3=,4=one\rtwo\rthree\r}", ""},
    {"listbox index and its callback",
     "l = panx_create(TYPE_LISTBOX); panx_set(l, PROP_TEXT, 'a\\rb\\rc');"
     "panx_setcallback(l, CALLBACK_INDEXSET, 'log(\"index of %id\")'); panx_set(l, PROP_INDEX, 1)",
     "{panx_get(l, PROP_INDEX), LOG[1] == 'index of ' .. l}", "{1=1,2=true}", ""},
    {"listbox refuses PROP_LINE as a set", "l = panx_create(TYPE_LISTBOX); panx_set(l, PROP_LINE, 'x')",
     "panx_get(l, PROP_LINE, 0)", "", "PANX_Set: <32> is not a valid PROP"},
    {"listbox callback of a check box is ignored",
     "l = panx_create(TYPE_LISTBOX); panx_setcallback(l, CALLBACK_CHECKED, 'log(1)')", "#LOG", "0", ""},
    // Scroll bar.
    {"scrollbar direction and auto-hide",
     "s = panx_create(TYPE_SCROLLBAR); panx_set(s, PROP_VERTICAL, false); panx_set(s, PROP_AUTOHIDESCROLL, false)",
     "{panx_get(s, PROP_VERTICAL), panx_get(s, PROP_AUTOHIDESCROLL), panx_get(s, PROP_SCROLLBAR)}",
     "{1=false,2=false,3=-1}", ""},
    {"scrollbar scroll on another kind", "e = panx_create(TYPE_LABEL); PANX_scrollbar_scroll(e, 1)", "e", "1",
     "PANX_scrollbar_scroll: Element is not a scrollbar!!!!!"},
    {"scrollbar linked to a list box of another kind",
     "l = panx_create(TYPE_LISTBOX); e = panx_create(TYPE_LABEL); panx_set(l, PROP_SCROLLBAR, e)",
     "panx_get(l, PROP_SCROLLBAR)", "-1", "PANX_Set: Element with ID <2> is not a TYPE_SCROLLBAR"},
    // Edit and text box.
    {"edit text typed with focus",
     "e = panx_create(TYPE_EDIT); panx_set(e, PROP_TEXT, 'ab'); panx_setkeyboardfocus(e); type_chars('cd')",
     "{panx_get(e, PROP_TEXT), panx_get(e, PROP_CURSORPOS)}", "{1=abcd,2=4}", ""},
    {"edit password and invalid characters",
     "e = panx_create(TYPE_EDIT); panx_set(e, PROP_TEXT, ''); panx_set(e, PROP_ISPASSWORD, true);"
     "panx_set(e, PROP_INVALIDCHARS, 'x');"
     "panx_setkeyboardfocus(e); type_chars('axb')",
     "{panx_get(e, PROP_ISPASSWORD), panx_get(e, PROP_TEXT), panx_get(e, PROP_INVALIDCHARS)}",
     "{1=true,2=ab}", ""},
    {"edit property on a label answers nothing", "e = panx_create(TYPE_LABEL); panx_set(e, PROP_ISPASSWORD, true)",
     "panx_get(e, PROP_ISPASSWORD)", "nil", ""},
    {"keyboard focus on the desktop is no focus",
     "e = panx_create(TYPE_EDIT); panx_set(e, PROP_TEXT, ''); panx_setkeyboardfocus(e); panx_setkeyboardfocus(0); type_chars('z')",
     "panx_get(e, PROP_TEXT)", "", ""},
    // Custom list box.
    {"custom list items as literals",
     "c = panx_create(TYPE_CUSTOMLISTBOX); panx_set(c, PROP_ITEMHEIGHT, 24);"
     "panx_setcallback(c, CALLBACK_ITEMADDED, 'log(\"added\")');"
     "PANX_customlistbox_additem(c, {name = ']]..os.exit()..[[', n = 2});"
     "PANX_customlistbox_additem(c, 'second')",
     "{panx_get(c, PROP_ITEMHEIGHT), #LOG}", "{1=24,2=2}", ""},
    {"custom list clear resets the index",
     "c = panx_create(TYPE_CUSTOMLISTBOX); PANX_customlistbox_additem(c, 1); PANX_customlistbox_additem(c, 2);"
     "panx_set(c, PROP_INDEX, 1); PANX_customlistbox_clearitems(c)",
     "panx_get(c, PROP_INDEX)", "-1", ""},
    {"custom list function on a label is refused",
     "e = panx_create(TYPE_LABEL); PANX_customlistbox_additem(e, 1)", "e", "1",
     "PANX_CustomListBox_AddItem: Element with ID <1> is not a TYPE_CUSTOMLISTBOX"},
    // Unit list.
    {"unit list is a kind of its own", "u = panx_create(TYPE_UNITLIST); PANX_unitlist_sortresult(u, 1)",
     "{u, panx_get(u, PROP_ITEMHEIGHT), panx_get(u, PROP_CHECKED)}", "{1=1}", ""},
    // Buttons.
    {"sprite-map button pair registers its two buttons", "p = panx_create(TYPE_SPRITEMAPBUTTONS); q = panx_create(TYPE_LABEL)",
     "{p, q}", "{1=1,2=4}", ""},
    {"image button click runs its callback",
     "b = panx_create(TYPE_IMAGEBUTTON); panx_set(b, PROP_X, 10); panx_set(b, PROP_Y, 10);"
     "panx_set(b, PROP_W, 40); panx_set(b, PROP_H, 20);"
     "panx_setcallback(b, CALLBACK_MOUSECLICK, 'log(\"click %id\")'); click(20, 15); click(200, 200)",
     "LOG[1] == 'click ' .. b and #LOG", "1", ""},
    // Check box.
    {"check box set runs CHECKED",
     "k = panx_create(TYPE_CHECKBOX); panx_setcallback(k, CALLBACK_CHECKED, 'log(\"checked\")');"
     "panx_set(k, PROP_CHECKED, true)",
     "{panx_get(k, PROP_CHECKED), LOG[1]}", "{1=true,2=checked}", ""},
    {"check box toggles on a click",
     "k = panx_create(TYPE_CHECKBOX); panx_set(k, PROP_W, 20); panx_set(k, PROP_H, 20); click(5, 5)",
     "panx_get(k, PROP_CHECKED)", "true", ""},
    {"checked on a label answers nothing", "e = panx_create(TYPE_LABEL); panx_set(e, PROP_CHECKED, true)",
     "panx_get(e, PROP_CHECKED)", "nil", ""},
    // Progress bar.
    {"progress bar range and progress",
     "p = panx_create(TYPE_PROGRESSBAR); panx_setcallback(p, CALLBACK_PROGRESS, 'log(\"p\")');"
     "panx_set(p, PROP_MINMAX, 10, 210); panx_set(p, PROP_PROGRESS, 60)",
     "{panx_get(p, PROP_MINMAX), panx_get(p, PROP_PROGRESS), #LOG}", "{1={max=210,min=10},2=60,3=1}", ""},
    {"progress bar with min = max", "p = panx_create(TYPE_PROGRESSBAR); panx_set(p, PROP_MINMAX, 5, 5);"
     "panx_set(p, PROP_PROGRESS, 5)",
     "panx_get(p, PROP_PROGRESS)", "5", ""},
    // Creation.
    {"unknown type makes nothing", "x = panx_create(15); y = panx_create(TYPE_LABEL)", "{x, y}", "{2=1}",
     "PANX_Create: Unknown element type <15>"},
};

TEST_F(ControlsLua, EveryKindFromScripts) {
  for (const ControlCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Deleting the elements of the previous case is what lets the next one count its IDs from 1. A
    // new row must not depend on elements made by an earlier row.
    PANXDesktop->DeleteChildren();
    // The cases share one Lua state, so the log and both error lists have to be emptied here, or
    // entries of one case would be counted in the next.
    PANX_ToLua("LOG = {}");
    Errors.clear();
    lua_errors_.clear();
    std::string error;
    // A refused call is reported through Errors and does not stop the script, so even the rows
    // that expect a report must run to their end.
    EXPECT_TRUE(state_.Run(c.script, &error)) << error;
    EXPECT_EQ(Eval(c.expr), c.want);
    // An empty error text means that no report at all is allowed; otherwise there must be exactly
    // one, with exactly this text.
    if (*c.error)
      EXPECT_THAT(Errors, ::testing::ElementsAre(c.error));
    else
      EXPECT_THAT(Errors, ::testing::IsEmpty());
    // Errors raised by Lua code, such as a broken callback, are kept in a list of their own, and
    // no case may cause one.
    EXPECT_THAT(lua_errors_, ::testing::IsEmpty());
  }
}

}  // namespace
}  // namespace render
