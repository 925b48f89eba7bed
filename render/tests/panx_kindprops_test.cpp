// What the Lua API's panx_set / panx_get / panx_setcallback reach in each
// kind: its own properties and callbacks, and nothing of another kind's.
#include "render/panx_props.h"
#include "render/tests/panx_kinds_fixture.h"

#include <gmock/gmock.h>

namespace render {
namespace {

using testing::KindsTest;

TPANX_PropArgs Args(std::vector<TPANX_LuaValue> v) { return TPANX_PropArgs(std::move(v)); }
TPANX_LuaValue N(double v) { return TPANX_LuaValue::Num(v); }
TPANX_LuaValue B(bool v) { return TPANX_LuaValue::Bool(v); }
TPANX_LuaValue S(std::string v) { return TPANX_LuaValue::Str(std::move(v)); }

// The value a get gives, as text: "nil", a number, true/false, 'text' or {k=v,...}.
std::string Show(const TPANX_LuaValue& v) {
  switch (v.Kind) {
    case TPANX_LuaValue::vNil: return "nil";
    // Numbers are cut to whole ones, so 2.9 would show as "2"; the cases cannot tell fractions
    // apart.
    case TPANX_LuaValue::vNumber: return std::to_string(std::int64_t(v.Number));
    case TPANX_LuaValue::vBoolean: return v.Boolean ? "true" : "false";
    case TPANX_LuaValue::vString: return "'" + v.Text + "'";
    case TPANX_LuaValue::vTable: {
      std::string s = "{";
      // Each field is printed as a number and followed by a comma, the last one too, hence
      // "{min=5,max=9,}".
      for (const auto& f : v.Fields) s += f.Key + "=" + std::to_string(std::int64_t(f.Number)) + ",";
      return s + "}";
    }
    case TPANX_LuaValue::vOther: break;
  }
  return "?";
}

// One row of the table. want decides two things: whether SetProperty must accept the value, and
// what GetProperty must give afterwards.
struct PropCase {
  // Becomes part of the gtest test name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  std::int32_t type;
  std::int32_t prop;
  std::vector<TPANX_LuaValue> set;  // empty: no set
  // Arguments of the get itself, such as the line number 0 for PROP_LINE.
  std::vector<TPANX_LuaValue> get_args;
  std::string want;  // "-": the kind does not answer
};

class KindProps : public KindsTest, public ::testing::WithParamInterface<PropCase> {};

// Reaches the kind through its base class, as the set and get calls are virtual per kind. "nil"
// and "-" are different results: with "nil" GetProperty returns true but has no value to give,
// with "-" it returns false.
TEST_P(KindProps, SetThenGet) {
  const PropCase& p = GetParam();
  TPANX_Element* e = MakeKind<TPANX_Element>(p.type, 0, 0, 0, 100, 100);
  // An accepted set need not change anything. EditCursorReadOnly sends 3, SetProperty returns
  // true, and the get still reads 0.
  if (!p.set.empty()) { EXPECT_EQ(e->SetProperty(p.prop, Args(p.set)), p.want != "-"); }
  TPANX_LuaValue r;
  const bool answered = e->GetProperty(p.prop, Args(p.get_args), r);
  EXPECT_EQ(answered ? Show(r) : "-", p.want);
}

// Similar kinds differ on purpose in these rows. A list box adds a closing break to its text while
// an edit gives back what it got. On a list box without items index 2 is kept, but a custom list
// box without items turns index 4 into -1. Progress 250 comes back unclamped. The last three rows
// use a property that belongs to another kind, which both calls must refuse.
INSTANTIATE_TEST_SUITE_P(
    Table, KindProps,
    ::testing::Values(
        PropCase{"ListText", TYPE_LISTBOX, PROP_TEXT, {S("a\rb")}, {}, "'a\rb\r'"},
        PropCase{"ListIndex", TYPE_LISTBOX, PROP_INDEX, {N(2)}, {}, "2"},
        PropCase{"ListLine", TYPE_LISTBOX, PROP_LINE, {}, {N(0)}, "''"},
        PropCase{"BarVertical", TYPE_SCROLLBAR, PROP_VERTICAL, {B(false)}, {}, "false"},
        PropCase{"BarAutoHide", TYPE_SCROLLBAR, PROP_AUTOHIDESCROLL, {B(false)}, {}, "false"},
        PropCase{"BoxAutoHide", TYPE_SCROLLBOX, PROP_AUTOHIDESCROLL, {B(false)}, {}, "false"},
        PropCase{"CustomAutoHide", TYPE_CUSTOMLISTBOX, PROP_AUTOHIDESCROLL, {}, {}, "false"},
        PropCase{"CustomItemHeight", TYPE_CUSTOMLISTBOX, PROP_ITEMHEIGHT, {N(31)}, {}, "31"},
        PropCase{"CustomIndexPastTheEnd", TYPE_CUSTOMLISTBOX, PROP_INDEX, {N(4)}, {}, "-1"},
        PropCase{"Checked", TYPE_CHECKBOX, PROP_CHECKED, {B(true)}, {}, "true"},
        PropCase{"MinMax", TYPE_PROGRESSBAR, PROP_MINMAX, {N(5), N(9)}, {}, "{min=5,max=9,}"},
        PropCase{"ProgressNotClamped", TYPE_PROGRESSBAR, PROP_PROGRESS, {N(250)}, {}, "250"},
        PropCase{"EditPassword", TYPE_EDIT, PROP_ISPASSWORD, {B(true)}, {}, "true"},
        PropCase{"EditInvalidCharsGivesNothing", TYPE_EDIT, PROP_INVALIDCHARS, {S(" ")}, {}, "nil"},
        PropCase{"EditCursorReadOnly", TYPE_EDIT, PROP_CURSORPOS, {N(3)}, {}, "0"},
        PropCase{"EditText", TYPE_EDIT, PROP_TEXT, {S("x\ry")}, {}, "'x\ry'"},
        PropCase{"TextBoxText", TYPE_TEXTBOX, PROP_TEXT, {S("x\ry")}, {}, "'x\ry'"},
        PropCase{"ImageButtonAlign", TYPE_IMAGEBUTTON, PROP_HALIGN, {N(2)}, {}, "2"},
        PropCase{"CheckedOnAList", TYPE_LISTBOX, PROP_CHECKED, {B(true)}, {}, "-"},
        PropCase{"IndexOnABar", TYPE_SCROLLBAR, PROP_INDEX, {N(1)}, {}, "-"},
        PropCase{"TextOnAProgressBar", TYPE_PROGRESSBAR, PROP_TEXT, {S("x")}, {}, "-"}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting "abc" puts the cursor behind the third character. The later set to 0 is ignored, so 3 is
// read back; with an empty text this could not be told from a set that works.
TEST_F(KindsTest, EditCursorPosFollowsTheTextNotTheSet) {
  TPANX_Element* e = MakeKind<TPANX_Edit>(TYPE_EDIT, 0, 0, 0, 100, 20);
  e->SetProperty(PROP_TEXT, Args({S("abc")}));
  e->SetProperty(PROP_CURSORPOS, Args({N(0)}));
  TPANX_LuaValue r;
  e->GetProperty(PROP_CURSORPOS, Args({}), r);
  EXPECT_EQ(Show(r), "3");
}

struct CallbackCase {
  std::int32_t type;
  std::int32_t callback;
  // When false, CallbackField must give null for this number, even if another kind has a field for
  // it.
  bool kinds_own;
};

class KindCallbacks : public KindsTest, public ::testing::WithParamInterface<CallbackCase> {};

// CallbackField hands out a pointer to the string that holds the Lua callback, or null when the
// kind has no such callback.
TEST_P(KindCallbacks, FieldOfTheKind) {
  TPANX_Element* e = MakeKind<TPANX_Element>(GetParam().type, 0, 0, 0, 10, 10);
  std::string* f = e->CallbackField(GetParam().callback);
  EXPECT_EQ(f != nullptr, GetParam().kinds_own);
  std::string* base = e->CallbackField(CALLBACK_MOUSECLICK);
  ASSERT_NE(base, nullptr);
  // Compares addresses, not texts: a kind with callbacks of its own must still pass the common
  // numbers on to the element's field, and a write through the pointer must reach that field.
  EXPECT_EQ(base, &e->FCallback_MOUSECLICK);
}

// The two list kinds split the item callbacks: ITEMCLICKED belongs to the list box alone,
// ITEMADDED to the custom list box alone, and both have INDEXSET.
INSTANTIATE_TEST_SUITE_P(
    Table, KindCallbacks,
    ::testing::Values(CallbackCase{TYPE_LISTBOX, CALLBACK_INDEXSET, true},
                      CallbackCase{TYPE_LISTBOX, CALLBACK_ITEMCLICKED, true},
                      CallbackCase{TYPE_LISTBOX, CALLBACK_ITEMADDED, false},
                      CallbackCase{TYPE_CUSTOMLISTBOX, CALLBACK_INDEXSET, true},
                      CallbackCase{TYPE_CUSTOMLISTBOX, CALLBACK_ITEMADDED, true},
                      CallbackCase{TYPE_CUSTOMLISTBOX, CALLBACK_ITEMDELETED, true},
                      CallbackCase{TYPE_CUSTOMLISTBOX, CALLBACK_ITEMUPDATED, true},
                      CallbackCase{TYPE_CUSTOMLISTBOX, CALLBACK_ITEMSELECTED, true},
                      CallbackCase{TYPE_CUSTOMLISTBOX, CALLBACK_ITEMUNSELECTED, true},
                      CallbackCase{TYPE_CUSTOMLISTBOX, CALLBACK_ITEMCLICKED, false},
                      CallbackCase{TYPE_CHECKBOX, CALLBACK_CHECKED, true},
                      CallbackCase{TYPE_CHECKBOX, CALLBACK_PROGRESS, false},
                      CallbackCase{TYPE_PROGRESSBAR, CALLBACK_PROGRESS, true},
                      CallbackCase{TYPE_SCROLLBAR, CALLBACK_INDEXSET, false}));

// Calls go through a TPANX_Element pointer, so each operation has to arrive by virtual dispatch at
// the kind that implements it.
TEST_F(KindsTest, KindOperationsOfTheApiReachTheRightKinds) {
  auto* list = MakeKind<TPANX_CustomListBox>(TYPE_CUSTOMLISTBOX, 0, 0, 0, 100, 100);
  TPANX_Element* as_base = list;
  // AddItem returns the index of the new item, 0 for the first.
  EXPECT_EQ(as_base->AddItem("{}"), 0);
  EXPECT_EQ(as_base->GetItemCount(), 1);
  as_base->SetItemIndex(0);
  EXPECT_EQ(list->FItemIndex, 0);
  as_base->DeleteItem(0);
  EXPECT_EQ(as_base->GetItemCount(), 0);
  // Both positions are made non-zero by hand, so the reset has something to undo.
  list->FPos = 10;
  list->FPosX = 4;
  as_base->ResetPosXY();
  EXPECT_EQ(list->FPos, 0);
  EXPECT_EQ(list->FPosX, 0);

  TPANX_Element* plain = Make(0, 0, 0, 10, 10);  // another kind: nothing happens
  EXPECT_EQ(plain->AddItem("{}"), -1);
  // The refused item must not leave a child element behind either.
  EXPECT_TRUE(plain->FChildren.empty());
  auto* units = MakeKind<TPANX_UnitList>(TYPE_UNITLIST, 0, 0, 0, 10, 10);
  static_cast<TPANX_Element*>(units)->SetSortResult(7);
  EXPECT_EQ(units->FSortResult, 7);
}

// Type numbers from TYPE_ELEMENT to TYPE_LABELCELLS have no gaps, and each must make an element
// that reports the same number. A kind added behind the last one has to extend the loop, and 15
// must stay a number without a kind.
TEST_F(KindsTest, EveryTypeNumberMakesItsKindAndOthersNothing) {
  for (std::int32_t t = TYPE_ELEMENT; t <= TYPE_LABELCELLS; ++t) {
    TPANX_Element* e = PANX_Registry.CreateElement(t, 0);
    ASSERT_NE(e, nullptr) << t;
    EXPECT_EQ(e->ElementType(), t);
  }
  EXPECT_EQ(PANX_Registry.CreateElement(15, 0), nullptr);
  EXPECT_EQ(PANX_Registry.CreateElement(-1, 0), nullptr);
}

}  // namespace
}  // namespace render
