// Property and callback numbers of PANX and the values that pass between
// the Lua API (render/panx_lua.h) and the element kinds.
//
// panx_set (id, prop, a1, a2, ...) hands the element the values a1... as
// a TPANX_PropArgs, already copied out of Lua; panx_get (id, prop [, a1])
// asks for one TPANX_LuaValue back.  The API first offers a property to the
// element's virtual SetProperty / GetProperty: a kind that answers true has
// taken it.  Otherwise the API applies the base element's table, where the
// properties that belong to one family of kinds (PANX_KindProperty) do
// nothing and give no value.  So a kind adds its own properties, or changes
// what a shared one means for it, by overriding those two functions, and
// its own callbacks by overriding CallbackField; nothing in the API needs to
// know the kind's class.
//
// Values follow the conventions of the Lua API: an integer is the number
// with its fraction dropped (0 for a missing value or one that is no
// number), a boolean follows Lua truth, a text is the bytes of the Lua
// string up to its first zero byte (a number reads as its text), and a
// colour is four integers 0..255 stored divided by 255.
#pragma once

#include "render/panx_element.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace render {

enum TPANX_Prop : std::int32_t {
  PROP_X = 0, PROP_Y, PROP_W, PROP_H, PROP_COL1, PROP_COL2, PROP_FONT_COL, PROP_FONT_NAME, PROP_GRADIENT,
  PROP_TEXTURE, PROP_TEXT, PROP_VISIBLE, PROP_ANCHOR, PROP_HALIGN, PROP_NOMOUSEEVT, PROP_TEXTURE2, PROP_CHECKED,
  PROP_MINMAX, PROP_PROGRESS, PROP_ALPHA, PROP_SCROLLBAR, PROP_INDEX, PROP_HIGHLIGHTCOL, PROP_DISABLED,
  PROP_FONT_COL_DISABLED, PROP_FONT_COL_OVER, PROP_AUTOSIZE, PROP_BEVEL, PROP_BEVEL_COL1, PROP_BEVEL_COL2,
  PROP_GLYPH, PROP_GLYPH_ALIGN, PROP_LINE, PROP_WORDWRAP, PROP_TEXTCASE, PROP_TEXTURE_BLEND, PROP_SHADER, PROP_TILE,
  PROP_SCROLLBAR2, PROP_VALIGN, PROP_VERTICAL, PROP_FALLBTEXTURE, PROP_GRADIENT_COL1, PROP_GRADIENT_COL2,
  PROP_ITEMHEIGHT, PROP_AUTOHIDESCROLL, PROP_EDGES, PROP_SHADOWTEXT, PROP_NOMOUSEEVTTHIS, PROP_STRIKETHROUGH,
  PROP_UNDERLINE, PROP_TEXTURE3, PROP_FONT_COL_BACK, PROP_BORDER_SIZE, PROP_BORDER_TYPE, PROP_BORDER_COLOUR,
  PROP_ANIM_LOOP, PROP_ANIM_PLAY, PROP_OVERDRAW, PROP_SUBTEXTURE, PROP_SUBCOORDS, PROP_HINT, PROP_AUTOMAXWIDTH,
  PROP_INVALIDCHARS, PROP_NOHIGHLIGHT, PROP_EDGES_TEXTURE, PROP_ABS_X, PROP_ABS_Y, PROP_SCISSOR, PROP_TAG,
  PROP_OUTLINE, PROP_TOPDOWN, PROP_TEXTURE_LINEAR, PROP_DOWN_PIXELS, PROP_MOUSEOVERCOL, PROP_SCISSOR_BORDER,
  PROP_ISPASSWORD, PROP_FONT_SCALE, PROP_SHADER_TIME, PROP_OUTLINE2, PROP_FONT_CHARGAP, PROP_SCROLL_TEXT,
  PROP_BLENDFUNC, PROP_MASK, PROP_ROTATE, PROP_CURSORPOS, PROP_XF, PROP_YF, PROP_WF, PROP_HF, PROP_SMOOTHSCROLL,
  PROP_TILESCALEX, PROP_TILESCALEY, PROP_NODRAWOUTSIDEPARENT,
  PROP_COUNT  // one past the last
};

enum TPANX_CallbackId : std::int32_t {
  CALLBACK_MOUSEOVER = 0, CALLBACK_MOUSELEAVE, CALLBACK_MOUSEDOWN, CALLBACK_MOUSEMOVE, CALLBACK_MOUSEUP,
  CALLBACK_CHECKED, CALLBACK_MOUSEMOVEANY, CALLBACK_RESIZED, CALLBACK_INDEXSET, CALLBACK_MOUSEUPANY,
  CALLBACK_MOUSECLICK, CALLBACK_KEYDOWN, CALLBACK_KEYUP, CALLBACK_PROGRESS, CALLBACK_ITEMADDED,
  CALLBACK_ITEMDELETED, CALLBACK_ITEMUPDATED, CALLBACK_ITEMSELECTED, CALLBACK_ITEMUNSELECTED, CALLBACK_ANIMEND,
  CALLBACK_DISABLED, CALLBACK_HIDDEN, CALLBACK_MOUSEDBLCLICK, CALLBACK_ITEMCLICKED, CALLBACK_KEYPRESS,
  CALLBACK_MOUSEWHEEL,
  CALLBACK_COUNT
};

// The name of a property or callback without its prefix ("TEXT",
// "MOUSEOVER"); empty outside the table.
std::string_view PANX_PropName(std::int32_t prop);
std::string_view PANX_CallbackName(std::int32_t callback);

// Whether the property belongs to one family of kinds (labels, list boxes,
// check boxes, ...): on an element whose kind does not take it, panx_set
// does nothing and panx_get gives no value.
bool PANX_KindProperty(std::int32_t prop);

// A value crossing the Lua boundary: nil (no value), a number, a boolean, a
// byte string, or a table of named numbers and booleans (colours, anchors,
// ranges).
struct TPANX_LuaValue {
  enum TKind : std::uint8_t { vNil, vNumber, vBoolean, vString, vTable };
  struct TField {
    std::string Key;
    TKind Kind = vNumber;  // vNumber or vBoolean
    double Number = 0;
    bool Boolean = false;
  };

  TKind Kind = vNil;
  double Number = 0;
  bool Boolean = false;
  bool IsNumber = false;  // a number or a string that reads as one
  std::string Text;       // vString, or the text of a number
  std::vector<TField> Fields;

  static TPANX_LuaValue Nil() { return {}; }
  static TPANX_LuaValue Num(double v);
  static TPANX_LuaValue Bool(bool v);
  static TPANX_LuaValue Str(std::string v);
  // A UTF-8 text of a wide string.
  static TPANX_LuaValue Wide(std::u16string_view v);
  // {red=, green=, blue=, alpha=} of the stored floats.
  static TPANX_LuaValue Colour(const TPANX_Colour& c);
  TPANX_LuaValue& Add(std::string key, double v);
  TPANX_LuaValue& AddBool(std::string key, bool v);
};

// The values of panx_set after id and prop (index 0 is a1).
class TPANX_PropArgs {
 public:
  TPANX_PropArgs() = default;
  explicit TPANX_PropArgs(std::vector<TPANX_LuaValue> values) : FValues(std::move(values)) {}

  std::size_t Count() const { return FValues.size(); }
  const TPANX_LuaValue& At(std::size_t i) const;

  // The number with its fraction dropped, within the 32-bit range; 0 for
  // a missing value or one that is no number.
  std::int32_t Int(std::size_t i) const;
  // The number as it is; 0 as for Int.
  double Real(std::size_t i) const;
  // Lua truth: nil, false and a missing value are false.
  bool Bool(std::size_t i) const;
  // The bytes up to the first zero byte; a number as its text; else empty.
  std::string Text(std::size_t i) const;
  // Text decoded from UTF-8.
  std::u16string WideText(std::size_t i) const;
  // Four integers from i on, each divided by 255.
  TPANX_Colour Colour(std::size_t i) const;

 private:
  std::vector<TPANX_LuaValue> FValues;
};

// UTF-8 and UTF-16 of the texts shown to the player.  Broken UTF-8 bytes
// decode as U+FFFD; lone surrogates encode as U+FFFD.
std::u16string PANX_UTF8Decode(std::string_view s);
std::string PANX_UTF8Encode(std::u16string_view s);

// A Lua source literal of a byte string: double-quoted, with backslash,
// quote, control and non-ASCII bytes written as decimal escapes, so that
// the text can never end the literal or run as code.
std::string PANX_LuaQuote(std::string_view s);

}  // namespace render
