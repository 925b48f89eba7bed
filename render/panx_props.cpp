/*
 * Gives the property and callback numbers their names, reads script arguments by the Lua
 * conventions, and converts texts between UTF-8, UTF-16 and Lua source. The readers of
 * TPANX_PropArgs all go through At, which answers a shared nil for a missing index, so the element
 * kinds can ask for arguments without checking Count first. Values going back to Lua are built by
 * the TPANX_LuaValue makers. The name tables and CallbackField depend on the enums of the header
 * and must change together with them.
 */
#include "render/panx_props.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "foundation/text.h"

namespace render {

namespace {

// Indexed by the PROP_ number, so the order must be that of TPANX_Prop. A name too many fails to
// compile, but a missing one only leaves an empty view at the end, and a swapped pair goes
// unnoticed.
constexpr std::array<std::string_view, PROP_COUNT> kPropNames = {
    "X", "Y", "W", "H", "COL1", "COL2", "FONT_COL", "FONT_NAME", "GRADIENT", "TEXTURE", "TEXT", "VISIBLE",
    "ANCHOR", "HALIGN", "NOMOUSEEVT", "TEXTURE2", "CHECKED", "MINMAX", "PROGRESS", "ALPHA", "SCROLLBAR", "INDEX",
    "HIGHLIGHTCOL", "DISABLED", "FONT_COL_DISABLED", "FONT_COL_OVER", "AUTOSIZE", "BEVEL", "BEVEL_COL1",
    "BEVEL_COL2", "GLYPH", "GLYPH_ALIGN", "LINE", "WORDWRAP", "TEXTCASE", "TEXTURE_BLEND", "SHADER", "TILE",
    "SCROLLBAR2", "VALIGN", "VERTICAL", "FALLBTEXTURE", "GRADIENT_COL1", "GRADIENT_COL2", "ITEMHEIGHT",
    "AUTOHIDESCROLL", "EDGES", "SHADOWTEXT", "NOMOUSEEVTTHIS", "STRIKETHROUGH", "UNDERLINE", "TEXTURE3",
    "FONT_COL_BACK", "BORDER_SIZE", "BORDER_TYPE", "BORDER_COLOUR", "ANIM_LOOP", "ANIM_PLAY", "OVERDRAW",
    "SUBTEXTURE", "SUBCOORDS", "HINT", "AUTOMAXWIDTH", "INVALIDCHARS", "NOHIGHLIGHT", "EDGES_TEXTURE", "ABS_X",
    "ABS_Y", "SCISSOR", "TAG", "OUTLINE", "TOPDOWN", "TEXTURE_LINEAR", "DOWN_PIXELS", "MOUSEOVERCOL",
    "SCISSOR_BORDER", "ISPASSWORD", "FONT_SCALE", "SHADER_TIME", "OUTLINE2", "FONT_CHARGAP", "SCROLL_TEXT",
    "BLENDFUNC", "MASK", "ROTATE", "CURSORPOS", "XF", "YF", "WF", "HF", "SMOOTHSCROLL", "TILESCALEX", "TILESCALEY",
    "NODRAWOUTSIDEPARENT"};

constexpr std::array<std::string_view, CALLBACK_COUNT> kCallbackNames = {
    "MOUSEOVER", "MOUSELEAVE", "MOUSEDOWN", "MOUSEMOVE", "MOUSEUP", "CHECKED", "MOUSEMOVEANY", "RESIZED",
    "INDEXSET", "MOUSEUPANY", "MOUSECLICK", "KEYDOWN", "KEYUP", "PROGRESS", "ITEMADDED", "ITEMDELETED",
    "ITEMUPDATED", "ITEMSELECTED", "ITEMUNSELECTED", "ANIMEND", "DISABLED", "HIDDEN", "MOUSEDBLCLICK",
    "ITEMCLICKED", "KEYPRESS", "MOUSEWHEEL"};

// Returned by reference from At, so it has to outlive the calls. Its default fields make a missing
// argument read as 0, false or an empty text.
const TPANX_LuaValue kNil;

}  // namespace

std::string_view PANX_PropName(std::int32_t prop) {
  return prop >= 0 && prop < PROP_COUNT ? kPropNames[std::size_t(prop)] : std::string_view();
}

std::string_view PANX_CallbackName(std::int32_t callback) {
  return callback >= 0 && callback < CALLBACK_COUNT ? kCallbackNames[std::size_t(callback)] : std::string_view();
}

bool PANX_KindProperty(std::int32_t prop) {
  switch (prop) {
    case PROP_TEXT: case PROP_HALIGN: case PROP_CHECKED: case PROP_MINMAX: case PROP_PROGRESS: case PROP_INDEX:
    case PROP_LINE: case PROP_TEXTCASE: case PROP_VALIGN: case PROP_VERTICAL: case PROP_ITEMHEIGHT:
    case PROP_AUTOHIDESCROLL: case PROP_AUTOMAXWIDTH: case PROP_INVALIDCHARS: case PROP_NOHIGHLIGHT:
    case PROP_TOPDOWN: case PROP_DOWN_PIXELS: case PROP_ISPASSWORD: case PROP_SCROLL_TEXT: case PROP_CURSORPOS:
      return true;
    default:
      return false;
  }
}

// ---- Values ----

TPANX_LuaValue TPANX_LuaValue::Num(double v) {
  // Text stays empty here; TPANX_PropArgs::Text reads that field and does not format Number
  // itself.
  TPANX_LuaValue r;
  r.Kind = vNumber;
  r.Number = v;
  r.IsNumber = true;
  return r;
}

TPANX_LuaValue TPANX_LuaValue::Bool(bool v) {
  TPANX_LuaValue r;
  r.Kind = vBoolean;
  r.Boolean = v;
  return r;
}

TPANX_LuaValue TPANX_LuaValue::Str(std::string v) {
  TPANX_LuaValue r;
  r.Kind = vString;
  r.Text = std::move(v);
  return r;
}

TPANX_LuaValue TPANX_LuaValue::Wide(std::u16string_view v) { return Str(PANX_UTF8Encode(v)); }

TPANX_LuaValue TPANX_LuaValue::Colour(const TPANX_Colour& c) {
  TPANX_LuaValue r;
  r.Kind = vTable;
  // The floats go out as stored, not scaled back: a red that was set as 255 is returned as 1.
  r.Add("red", c.R).Add("green", c.G).Add("blue", c.B).Add("alpha", c.A);
  return r;
}

TPANX_LuaValue& TPANX_LuaValue::Add(std::string key, double v) {
  // Adding a field turns the value into a table whatever it was before. Keys are not checked for
  // duplicates; a second field of the same name is simply appended.
  Kind = vTable;
  Fields.push_back({std::move(key), vNumber, v, false});
  return *this;
}

TPANX_LuaValue& TPANX_LuaValue::AddBool(std::string key, bool v) {
  Kind = vTable;
  Fields.push_back({std::move(key), vBoolean, 0, v});
  return *this;
}

const TPANX_LuaValue& TPANX_PropArgs::At(std::size_t i) const { return i < FValues.size() ? FValues[i] : kNil; }

double TPANX_PropArgs::Real(std::size_t i) const {
  const TPANX_LuaValue& v = At(i);
  // Tests IsNumber and not Kind, so that a string which reads as a number counts as one too.
  return v.IsNumber ? v.Number : 0;
}

std::int32_t TPANX_PropArgs::Int(std::size_t i) const {
  const double d = std::trunc(Real(i));
  // Only NaN differs from itself. It and the out-of-range values must be caught before the cast,
  // which is undefined for them. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return std::int32_t(d);
}

bool TPANX_PropArgs::Bool(std::size_t i) const {
  const TPANX_LuaValue& v = At(i);
  if (v.Kind == TPANX_LuaValue::vNil) return false;
  if (v.Kind == TPANX_LuaValue::vBoolean) return v.Boolean;
  // As in Lua, the number 0 and the empty string are true.
  return true;
}

std::string TPANX_PropArgs::Text(std::size_t i) const {
  const TPANX_LuaValue& v = At(i);
  if (v.Kind != TPANX_LuaValue::vString && v.Kind != TPANX_LuaValue::vNumber) return {};
  const std::size_t zero = v.Text.find('\0');
  return zero == std::string::npos ? v.Text : v.Text.substr(0, zero);
}

std::u16string TPANX_PropArgs::WideText(std::size_t i) const { return PANX_UTF8Decode(Text(i)); }

TPANX_Colour TPANX_PropArgs::Colour(std::size_t i) const {
  // Nothing is clamped: 255 gives 1.0 and 510 gives 2.0. A missing fourth value reads as 0, so a
  // colour given without alpha gets alpha 0.
  return {float(Int(i) / 255.0), float(Int(i + 1) / 255.0), float(Int(i + 2) / 255.0), float(Int(i + 3) / 255.0)};
}

// ---- Texts ----

std::u16string PANX_UTF8Decode(std::string_view s) {
  std::u16string out;
  // The byte count is enough room: no sequence yields more UTF-16 units than it has bytes, four
  // bytes giving at most two.
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    int extra;
    if (b < 0x80) {
      cp = b;
      extra = 0;
    } else if (b >= 0xC2 && b < 0xE0) {
      cp = b & 0x1F;
      extra = 1;
    } else if (b >= 0xE0 && b < 0xF0) {
      cp = b & 0x0F;
      extra = 2;
    } else if (b >= 0xF0 && b < 0xF5) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int k = 0;
    // Stops at the first byte that is no continuation, which is then decoded afresh. E2 82 41
    // therefore gives one U+FFFD followed by "A".
    for (; k < extra && j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80; ++k, ++j)
      cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF));
    // Refuses cut-off sequences, overlong forms, values past U+10FFFF and encoded surrogates, so
    // the output never holds a lone surrogate. The bytes already consumed become a single U+FFFD.
    if (k < extra || overlong || (cp >= 0xD800 && cp < 0xE000)) {
      out += u'\xFFFD';
      i = j > i + 1 ? j : i + 1;
      continue;
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and
      // whose lower ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    i = j;
  }
  return out;
}

std::string PANX_UTF8Encode(std::u16string_view text) {
  return foundation::utf16_to_utf8(text);
}

std::string PANX_LuaQuote(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03u", unsigned(c));  // three digits: a digit after it stays apart
      out += buf;
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

// ---- The base element's callbacks ----

std::string* TPANX_Element::CallbackField(std::int32_t callback) {
  switch (callback) {
    case CALLBACK_MOUSEOVER: return &FCallback_MOUSEOVER;
    case CALLBACK_MOUSELEAVE: return &FCallback_MOUSELEAVE;
    case CALLBACK_MOUSEDOWN: return &FCallback_MOUSEDOWN;
    case CALLBACK_MOUSEMOVE: return &FCallback_MOUSEMOVE;
    case CALLBACK_MOUSEUP: return &FCallback_MOUSEUP;
    case CALLBACK_MOUSEMOVEANY: return &FCallback_MOUSEMOVEANY;
    case CALLBACK_RESIZED: return &FCallback_RESIZED;
    case CALLBACK_MOUSEUPANY: return &FCallback_MOUSEUPANY;
    case CALLBACK_MOUSECLICK: return &FCallback_MOUSECLICK;
    case CALLBACK_KEYDOWN: return &FCallback_KEYDOWN;
    case CALLBACK_KEYUP: return &FCallback_KEYUP;
    case CALLBACK_ANIMEND: return &FCallback_ANIMEND;
    case CALLBACK_DISABLED: return &FCallback_DISABLE;
    case CALLBACK_HIDDEN: return &FCallback_HIDDEN;
    case CALLBACK_MOUSEDBLCLICK: return &FCallback_MOUSEDBLCLICK;
    case CALLBACK_KEYPRESS: return &FCallback_KEYPRESS;
    case CALLBACK_MOUSEWHEEL: return &FCallback_MOUSEWHEEL;
    default: return nullptr;
  }
}

}  // namespace render
