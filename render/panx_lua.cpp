/*
 * Exposes the PANX elements to Lua as global functions and owns the Lua state that runs the
 * scripts. A call passes through entry, which copies the Lua arguments into a pooled record, runs
 * a C++ body on that record and then pushes the results or raises the error. The bodies never see
 * the Lua state, so C++ exceptions and Lua errors stay apart. Open builds a state in a fixed
 * order: libraries, constants, functions, helper script. Table items are turned into Lua source
 * text, and sort results come back through a shared index list.
 */
#include "render/panx_lua.h"

#include "foundation/pdebug.h"
#include "foundation/serrorhelper.h"
#include "render/panx_filesystem.h"
#include "render/panx_label.h"
#include "render/panx_props.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace render {

namespace {

// ---- Call records -----------------------------------------------------------------------------------

using TValue = TPANX_LuaValue;

// Everything one API call owns while it runs. It lives in g_calls and not on the C++ stack,
// because a Lua error can leave a frame by a jump that runs no destructors, and strings held there
// would leak.
struct TCall {
  std::vector<TValue> args;     // every argument, first at 0
  std::vector<TValue> results;  // pushed in order
  std::string literal;          // the argument written as a literal, when asked for
  bool literal_ok = false;
  std::string literal_error;
  bool failed = false;          // a C++ exception: raised as a Lua error
  std::string error;
};

constexpr int kMaxDepth = 64;  // nested API calls (callbacks that call the API)
// One record per nesting level, reused by later calls at that level. The unique_ptr keeps a record
// at its address when a nested call makes the vector grow, so an outer call can go on using its
// own. There is no lock: API calls must come from one thread.
std::vector<std::unique_ptr<TCall>> g_calls;
// Number of records in use; the next call takes g_calls[g_depth]. Every path out of entry after a
// successful acquire must lower it once.
int g_depth = 0;
// The order left by the last PANX_sortcallback, read through PANX_SortOrder.
std::vector<std::int32_t> g_sort_order;

// Returns null when the nesting limit is reached or memory runs out. The depth is raised last, so
// a failed acquire leaves nothing to undo. Clearing here, and not at the end of a call, lets entry
// read the record after it has given the level back.
TCall* acquire() noexcept {
  if (g_depth >= kMaxDepth) return nullptr;
  try {
    while (g_calls.size() <= std::size_t(g_depth)) g_calls.push_back(std::make_unique<TCall>());
    TCall* c = g_calls[std::size_t(g_depth)].get();
    c->args.clear();
    c->results.clear();
    c->literal.clear();
    c->literal_error.clear();
    c->literal_ok = false;
    c->failed = false;
    c->error.clear();
    ++g_depth;
    return c;
  } catch (...) {
    return nullptr;
  }
}

// Uses Lua's own number format, so the text matches what a script would see from tostring: 1 gives
// "1" and not "1.000000".
std::string number_text(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, LUA_NUMBER_FMT, d);
  return buf;
}

// Reads one stack value with calls that cannot raise: no conversion of a
// number to a string happens inside Lua.
void read_value(lua_State* L, int i, TValue& v) {
  // Starting from a fresh value matters for nil and absent arguments, which set nothing further.
  v = TValue();
  switch (lua_type(L, i)) {
    case LUA_TNUMBER:
      v.Kind = TValue::vNumber;
      v.Number = lua_tonumber(L, i);
      v.IsNumber = true;
      // lua_tolstring on a number would change the stack value in place and allocate, which can
      // raise, so the text is made on the C++ side.
      v.Text = number_text(v.Number);
      break;
    case LUA_TSTRING: {
      std::size_t len = 0;
      const char* p = lua_tolstring(L, i, &len);
      v.Kind = TValue::vString;
      v.Text.assign(p, len);
      // Lua also counts numeric strings as numbers: "12" keeps the kind vString but gets IsNumber
      // and Number 12, and so passes the number checks of the bodies.
      v.IsNumber = lua_isnumber(L, i) != 0;
      if (v.IsNumber) v.Number = lua_tonumber(L, i);
      break;
    }
    case LUA_TBOOLEAN:
      v.Kind = TValue::vBoolean;
      v.Boolean = lua_toboolean(L, i) != 0;
      break;
    case LUA_TTABLE:
      // Only the kind is recorded. A body that needs the contents of a table gets them as literal
      // text through collect.
      v.Kind = TValue::vTable;
      break;
    case LUA_TNIL:
    case LUA_TNONE:
      break;
    default:
      v.Kind = TValue::vOther;
      break;
  }
}

// Copies the whole argument list before the body starts. literal_index is a Lua stack position
// counted from 1, with 0 for none; position 2 is therefore args[1]. A table that cannot be written
// as a literal is not a failure here: literal_ok stays false and the body reports it. False means
// that a C++ exception, such as a failed allocation, stopped the copy.
bool collect(lua_State* L, TCall& c, int literal_index) noexcept {
  try {
    const int n = lua_gettop(L);
    c.args.resize(std::size_t(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) read_value(L, i, c.args[std::size_t(i - 1)]);
    if (literal_index > 0) c.literal_ok = PANX_LuaLiteral(L, literal_index, c.literal, c.literal_error);
    return true;
  } catch (...) {
    return false;
  }
}

using TBody = void (*)(TCall&);

// Turns a C++ exception into the failed flag and a message, since none may travel through Lua's C
// frames. Copying the message can itself throw, hence the inner try blocks; the error then stays
// empty and failed alone carries the news.
void run_body(TCall& c, TBody body) noexcept {
  try {
    body(c);
    return;
  } catch (const std::exception& e) {
    c.failed = true;
    try {
      c.error = e.what();
    } catch (...) {
    }
  } catch (...) {
    c.failed = true;
  }
  // Reached only after an exception, as the normal path has returned above. It covers exceptions
  // of other types and empty messages.
  if (c.error.empty()) {
    try {
      c.error = "PANX: internal error";
    } catch (...) {
    }
  }
}

void push_value(lua_State* L, const TValue& v) {
  switch (v.Kind) {
    case TValue::vNumber: lua_pushnumber(L, v.Number); break;
    case TValue::vBoolean: lua_pushboolean(L, v.Boolean); break;
    case TValue::vString: lua_pushlstring(L, v.Text.data(), v.Text.size()); break;
    case TValue::vTable:
      // Room is reserved for named fields only: each one is set under its string key, with none in
      // the array part.
      lua_createtable(L, 0, int(v.Fields.size()));
      for (std::size_t i = 0; i < v.Fields.size(); ++i) {
        const TValue::TField& f = v.Fields[i];
        if (f.Kind == TValue::vBoolean)
          lua_pushboolean(L, f.Boolean);
        else
          lua_pushnumber(L, f.Number);
        // Pops the value just pushed, so the table is back on top for the next field.
        lua_setfield(L, -2, f.Key.c_str());
      }
      break;
    default: lua_pushnil(L); break;
  }
}

// The one shape of every registered function (see the header): collect,
// run, push; no C++ object lives in this frame while Lua may raise.
int entry(lua_State* L, TBody body, int literal_index) {
  // A plain pointer is all this frame holds, so lua_error and a raising push can leave it without
  // skipping a destructor.
  TCall* c = acquire();
  if (!c) {
    lua_pushstring(L, "PANX: calls nested too deeply");
    return lua_error(L);
  }
  if (!collect(L, *c, literal_index)) {
    // The level is given back before anything is pushed, because the push itself may raise and
    // never return here.
    --g_depth;
    lua_pushstring(L, "PANX: out of memory");
    return lua_error(L);
  }
  run_body(*c, body);
  --g_depth;  // nothing below reaches the API again, so the record stays as it is
  if (c->failed) {
    lua_pushlstring(L, c->error.data(), c->error.size());
    return lua_error(L);
  }
  const int n = int(c->results.size());
  // A C function is promised only a limited number of free stack slots, so room for the results is
  // asked for first.
  if (n > 0 && !lua_checkstack(L, n)) {
    lua_pushstring(L, "PANX: Lua stack overflow");
    return lua_error(L);
  }
  for (int i = 0; i < n; ++i) push_value(L, c->results[std::size_t(i)]);
  return n;
}

// The body is a template argument, so each API function becomes a distinct plain C function that
// Lua can register without an upvalue.
template <TBody B>
int fn(lua_State* L) {
  return entry(L, B, 0);
}

// As fn, but the second argument is also written out as a Lua literal before the body runs.
template <TBody B>
int fn_literal2(lua_State* L) {
  return entry(L, B, 2);
}

// ---- Helpers of the bodies ----------------------------------------------------------------------------

void report(const char* source, const std::string& message) { foundation::SError(source, message); }

std::string i2s(std::int64_t v) { return std::to_string(v); }

// Copies the arguments from `first` on and renumbers them from 0. For panx_set(id, prop, v1, v2),
// first 2 makes v1 number 0 and v2 number 1. Starting past the end gives an empty list.
TPANX_PropArgs args_from(const TCall& c, std::size_t first) {
  if (first >= c.args.size()) return {};
  return TPANX_PropArgs(std::vector<TValue>(c.args.begin() + std::ptrdiff_t(first), c.args.end()));
}

// Tells an argument that is absent or not numeric from a real number; numeric strings count as
// numbers.
bool is_num(const TCall& c, std::size_t i) { return i < c.args.size() && c.args[i].IsNumber; }

std::int32_t int_arg(const TCall& c, std::size_t i) { return args_from(c, 0).Int(i); }

// The element of an id, reported when there is none.
TPANX_Element* find(const char* source, std::int32_t id) {
  // Callers must test for null. Functions that tolerate unknown ids ask the registry directly and
  // so log nothing.
  TPANX_Element* e = PANX_Registry.GetElement(id);
  if (!e) report(source, "Unable to find Element with ID <" + i2s(id) + ">");
  return e;
}

// "Less than one param or param is not a number".
bool check_one(const TCall& c, const char* source) {
  if (c.args.empty() || !c.args[0].IsNumber) {
    report(source, "Less than one param or param is not a number");
    return false;
  }
  return true;
}

// "param 1 is not a number" / "Less than 1 params".
bool check_param1(const TCall& c, const char* source) {
  if (c.args.empty()) {
    report(source, "Less than 1 params");
    return false;
  }
  if (!c.args[0].IsNumber) {
    report(source, "param 1 is not a number");
    return false;
  }
  return true;
}

// At least `need` arguments, the first two numbers.
bool check_two_numbers(const TCall& c, const char* source, std::size_t need) {
  // The count is tested before the types, which keeps the two index accesses below in range as
  // long as `need` is at least 2.
  if (c.args.size() < need) {
    report(source, "Less than " + i2s(std::int64_t(need)) + " params");
    return false;
  }
  if (!c.args[0].IsNumber || !c.args[1].IsNumber) {
    report(source, "param 1 and/or 2 is not a number");
    return false;
  }
  return true;
}

// Accepts both kinds of slash: "fonts\\a.ttf" gives "a.ttf", and a name without a slash comes back
// whole.
std::string file_part(const std::string& name) {
  const std::size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The style enumerators are bit positions, not masks: position 2 sets or clears the value 4 and
// leaves the other styles alone.
void set_style(TPANX_Font& f, TPANX_FontStyles m, bool on) {
  if (on)
    f.Style = TPANX_FontStyle(f.Style | (1u << m));
  else
    f.Style = TPANX_FontStyle(f.Style & ~(1u << m));
}

// ---- panx_set and panx_get: the base element's table ---------------------------------------------------

void set_base(TPANX_Element& e, std::int32_t prop, const TPANX_PropArgs& a) {
  // Handles what the element's own SetProperty declined. Properties with a setter go through it so
  // that the element can react to the change, for example SetHeight, which a label overrides; the
  // rest are plain field writes. X, Y, W and H take whole pixels, while XF, YF, WF and HF reach
  // the same values with fractions.
  switch (prop) {
    case PROP_X: e.FX = a.Int(0); break;
    case PROP_Y: e.FY = a.Int(0); break;
    case PROP_W: e.SetWidth(a.Int(0)); break;
    case PROP_H: e.SetHeight(a.Int(0)); break;
    case PROP_COL1: e.FColour = a.Colour(0); break;
    case PROP_COL2: e.FColour2 = a.Colour(0); break;
    case PROP_FONT_COL: e.FFont.Colour = a.Colour(0); break;
    case PROP_FONT_NAME: e.SetFontName(a.Text(0)); break;
    case PROP_GRADIENT: e.FGradient = a.Bool(0); break;
    case PROP_TEXTURE: e.SetTexture(a.Text(0)); break;
    case PROP_VISIBLE: e.SetVisible(a.Bool(0)); break;
    // Arguments come in the order left, right, top, bottom. Reading the property back gives a
    // table with named fields instead.
    case PROP_ANCHOR:
      e.FAnchor.Left = a.Bool(0);
      e.FAnchor.Right = a.Bool(1);
      e.FAnchor.Top = a.Bool(2);
      e.FAnchor.Bottom = a.Bool(3);
      break;
    case PROP_NOMOUSEEVT: e.FNoMouseEvent = a.Bool(0); break;
    case PROP_TEXTURE2: e.SetTexture2(a.Text(0)); break;
    // Scripts count alpha from 0 to 255 and the element keeps 0 to 1: 51 is stored as 0.2, and
    // get_base multiplies by 255 again.
    case PROP_ALPHA: e.FAlpha = float(a.Int(0) / 255.0); break;
    case PROP_SCROLLBAR: e.SetScrollbar(a.Int(0), 0); break;
    case PROP_HIGHLIGHTCOL: e.FHighlightCol = a.Colour(0); break;
    case PROP_DISABLED: e.SetDisabled(a.Bool(0)); break;
    case PROP_FONT_COL_DISABLED: e.FFont.Disabled = a.Colour(0); break;
    case PROP_FONT_COL_OVER: e.FFont.MouseOver = a.Colour(0); break;
    case PROP_AUTOSIZE: e.FAutosize = a.Bool(0); break;
    case PROP_BEVEL: e.FBevel = a.Bool(0); break;
    case PROP_BEVEL_COL1: e.FBevelCol1 = a.Colour(0); break;
    case PROP_BEVEL_COL2: e.FBevelCol2 = a.Colour(0); break;
    case PROP_GLYPH: e.SetGlyph(a.Text(0)); break;
    case PROP_GLYPH_ALIGN: e.FGlyph_Align = TPANX_AlignH(std::uint8_t(a.Int(0))); break;
    case PROP_WORDWRAP: e.SetWrap(a.Bool(0)); break;
    case PROP_TEXTURE_BLEND: e.FTexture_Blend = a.Bool(0); break;
    case PROP_SHADER:
      // Both sizes are limited to 0..65535 before they reach SetShader.
      e.SetShader(a.Text(0), std::clamp(a.Int(1), 0, 65535), std::clamp(a.Int(2), 0, 65535));
      break;
    case PROP_TILE: e.FTile = a.Bool(0); break;
    case PROP_SCROLLBAR2: e.SetScrollbar(a.Int(0), 1); break;
    case PROP_FALLBTEXTURE: e.FFallbackTexture = a.Text(0); break;
    case PROP_GRADIENT_COL1: e.FGradientColour = a.Colour(0); break;
    case PROP_GRADIENT_COL2: e.FGradientColour2 = a.Colour(0); break;
    case PROP_EDGES: e.FCorners = a.Bool(0); break;
    case PROP_SHADOWTEXT: e.FShadowText = a.Bool(0); break;
    case PROP_NOMOUSEEVTTHIS: e.FNoMouseEventOnlyThis = a.Bool(0); break;
    case PROP_STRIKETHROUGH: set_style(e.FFont, fsStrikeThrough, a.Bool(0)); break;
    case PROP_UNDERLINE: set_style(e.FFont, fsUnderline, a.Bool(0)); break;
    case PROP_TEXTURE3: e.SetTexture3(a.Text(0)); break;
    case PROP_FONT_COL_BACK: e.FFont.Background = a.Colour(0); break;
    case PROP_BORDER_SIZE: e.FBorder.Size = std::uint8_t(a.Int(0)); break;
    case PROP_BORDER_TYPE: e.FBorder._Type = TPANX_BorderType(std::uint8_t(a.Int(0))); break;
    case PROP_BORDER_COLOUR: e.FBorder.Colour = a.Colour(0); break;
    case PROP_ANIM_LOOP: e.FLoopAnim = a.Bool(0); break;
    case PROP_ANIM_PLAY: e.DoPlayAnim(a.Bool(0)); break;
    case PROP_OVERDRAW: e.FOverdraw = a.Bool(0); break;
    case PROP_SUBTEXTURE: e.FSubTexture = a.Bool(0); break;
    case PROP_SUBCOORDS: e.FSubCoords = SetSubCoords(a.Int(0), a.Int(1), a.Int(2), a.Int(3)); break;
    case PROP_HINT: e.SetHint(a.WideText(0)); break;
    case PROP_EDGES_TEXTURE: e.SetTextureCorners(a.Text(0)); break;
    case PROP_SCISSOR: e.FScissor = a.Bool(0); break;
    case PROP_TAG: e.FTag = a.Int(0); break;
    case PROP_OUTLINE: set_style(e.FFont, fsOutline, a.Bool(0)); break;
    case PROP_TEXTURE_LINEAR: e.FTextures[0].Linear = a.Bool(0); break;
    case PROP_MOUSEOVERCOL: e.FMouseOverCol = a.Colour(0); break;
    case PROP_SCISSOR_BORDER: e.FScissorBorder = a.Int(0); break;
    case PROP_FONT_SCALE: e.SetFontScale(a.Real(0)); break;
    case PROP_SHADER_TIME: e.FShaderTime = float(a.Real(0)); break;
    case PROP_OUTLINE2: set_style(e.FFont, fsOutline2, a.Bool(0)); break;
    case PROP_FONT_CHARGAP: e.FFont.CharGap = std::uint16_t(std::clamp(a.Int(0), 0, 65535)); break;
    case PROP_BLENDFUNC: e.SetBlendFunc(std::uint32_t(a.Int(0)), std::uint32_t(a.Int(1))); break;
    case PROP_MASK: e.SetMask(a.Text(0)); break;
    // The script order differs from the order of the call: the number goes first, the real second
    // and the flag third, but SetRotate takes the flag before the real.
    case PROP_ROTATE: e.SetRotate(std::uint8_t(std::clamp(a.Int(0), 0, 255)), a.Bool(2), float(a.Real(1))); break;
    case PROP_XF: e.FX = a.Real(0); break;
    case PROP_YF: e.FY = a.Real(0); break;
    case PROP_WF: e.SetWidth(a.Real(0)); break;
    case PROP_HF: e.SetHeight(a.Real(0)); break;
    case PROP_SMOOTHSCROLL: e.FSmoothScroll = a.Bool(0); break;
    case PROP_TILESCALEX: e.FTileScaleX = float(a.Real(0)); break;
    case PROP_TILESCALEY: e.FTileScaleY = float(a.Real(0)); break;
    case PROP_NODRAWOUTSIDEPARENT: e.FNoDrawOutsideParent = a.Bool(0); break;
    default: break;  // ABS_X, ABS_Y and the kinds' properties: nothing
  }
}

TValue get_base(TPANX_Element& e, std::int32_t prop) {
  using V = TValue;
  // The reading side of set_base. X, Y, W and H are cut to whole pixels, so a script that needs
  // the fraction must ask for XF, YF, WF or HF. Values with no readable counterpart here answer -1
  // (the scroll bars and the shader) or nil.
  switch (prop) {
    case PROP_X: return V::Num(std::trunc(e.FX));
    case PROP_Y: return V::Num(std::trunc(e.FY));
    case PROP_W: return V::Num(std::trunc(e.FW));
    case PROP_H: return V::Num(std::trunc(e.FH));
    case PROP_COL1: return V::Colour(e.FColour);
    case PROP_COL2: return V::Colour(e.FColour2);
    case PROP_FONT_COL: return V::Colour(e.FFont.Colour);
    case PROP_FONT_NAME: return V::Str(file_part(e.FFont.Name));
    case PROP_GRADIENT: return V::Bool(e.FGradient);
    case PROP_TEXTURE: return V::Str(e.FTextures[0].Filename);
    case PROP_VISIBLE: return V::Bool(e.FVisible);
    case PROP_ANCHOR: {
      V t;
      t.AddBool("top", e.FAnchor.Top).AddBool("left", e.FAnchor.Left);
      t.AddBool("right", e.FAnchor.Right).AddBool("bottom", e.FAnchor.Bottom);
      return t;
    }
    case PROP_NOMOUSEEVT: return V::Bool(e.FNoMouseEvent);
    case PROP_TEXTURE2: return V::Str(e.FTextures[1].Filename);
    case PROP_ALPHA: return V::Num(double(e.FAlpha) * 255);
    case PROP_SCROLLBAR: return V::Num(-1);
    case PROP_HIGHLIGHTCOL: return V::Colour(e.FHighlightCol);
    case PROP_DISABLED: return V::Bool(e.FDisabled);
    case PROP_FONT_COL_DISABLED: return V::Colour(e.FFont.Disabled);
    case PROP_FONT_COL_OVER: return V::Colour(e.FFont.MouseOver);
    case PROP_AUTOSIZE: return V::Bool(e.FAutosize);
    case PROP_BEVEL: return V::Bool(e.FBevel);
    case PROP_BEVEL_COL1: return V::Colour(e.FBevelCol1);
    case PROP_BEVEL_COL2: return V::Colour(e.FBevelCol2);
    case PROP_GLYPH: return V::Str(e.FGlyph.Filename);
    case PROP_GLYPH_ALIGN: return V::Num(e.FGlyph_Align);
    case PROP_WORDWRAP: return V::Bool(e.FWordWrap);
    case PROP_TEXTURE_BLEND: return V::Bool(e.FTexture_Blend);
    case PROP_SHADER: return V::Num(-1);
    case PROP_TILE: return V::Bool(e.FTile);
    case PROP_SCROLLBAR2: return V::Num(-1);
    case PROP_FALLBTEXTURE: return V::Str(e.FFallbackTexture);
    case PROP_GRADIENT_COL1: return V::Colour(e.FGradientColour);
    case PROP_GRADIENT_COL2: return V::Colour(e.FGradientColour2);
    case PROP_EDGES: return V::Bool(e.FCorners);
    case PROP_SHADOWTEXT: return V::Bool(e.FShadowText);
    case PROP_NOMOUSEEVTTHIS: return V::Bool(e.FNoMouseEventOnlyThis);
    case PROP_STRIKETHROUGH: return V::Bool(HasStyle(e.FFont.Style, fsStrikeThrough));
    case PROP_UNDERLINE: return V::Bool(HasStyle(e.FFont.Style, fsUnderline));
    case PROP_TEXTURE3: return V::Str(e.FTextures[2].Filename);
    case PROP_FONT_COL_BACK: return V::Colour(e.FFont.Background);
    case PROP_BORDER_SIZE: return V::Num(e.FBorder.Size);
    case PROP_BORDER_TYPE: return V::Num(e.FBorder._Type);
    case PROP_BORDER_COLOUR: return V::Colour(e.FBorder.Colour);
    case PROP_ANIM_LOOP: return V::Bool(e.FLoopAnim);
    case PROP_ANIM_PLAY: return V::Bool(e.FPlayAnim);
    case PROP_OVERDRAW: return V::Bool(e.FOverdraw);
    case PROP_SUBTEXTURE: return V::Bool(e.FSubTexture);
    case PROP_SUBCOORDS: {
      V t;
      t.Add("[1]", e.FSubCoords.X).Add("[2]", e.FSubCoords.Y).Add("[3]", e.FSubCoords.W).Add("[4]", e.FSubCoords.H);
      return t;
    }
    case PROP_HINT: return V::Wide(e.FHint);
    case PROP_EDGES_TEXTURE: return V::Str(e.FTextureCorners.Filename);
    case PROP_ABS_X: return V::Num(e.GetAbsX());
    case PROP_ABS_Y: return V::Num(e.GetAbsY());
    case PROP_SCISSOR: return V::Bool(e.FScissor);
    case PROP_TAG: return V::Num(e.FTag);
    case PROP_OUTLINE: return V::Bool(HasStyle(e.FFont.Style, fsOutline));
    case PROP_TEXTURE_LINEAR: return V::Bool(e.FTextures[0].Linear);
    case PROP_MOUSEOVERCOL: return V::Colour(e.FMouseOverCol);
    case PROP_SCISSOR_BORDER: return V::Num(e.FScissorBorder);
    case PROP_FONT_SCALE: return V::Num(e.FFont.Scale);
    case PROP_SHADER_TIME: return V::Num(e.FShaderTime);
    case PROP_OUTLINE2: return V::Bool(HasStyle(e.FFont.Style, fsOutline2));
    case PROP_FONT_CHARGAP: return V::Num(e.FFont.CharGap);
    case PROP_XF: return V::Num(e.FX);
    case PROP_YF: return V::Num(e.FY);
    case PROP_WF: return V::Num(e.FW);
    case PROP_HF: return V::Num(e.FH);
    case PROP_SMOOTHSCROLL: return V::Bool(e.FSmoothScroll);
    case PROP_TILESCALEX: return V::Num(e.FTileScaleX);
    case PROP_TILESCALEY: return V::Num(e.FTileScaleY);
    case PROP_NODRAWOUTSIDEPARENT: return V::Bool(e.FNoDrawOutsideParent);
    default: return V::Nil();  // BLENDFUNC, MASK, ROTATE and the kinds' properties
  }
}

// Only a range test. ABS_X and ABS_Y pass it when set, and set_base then ignores them.
bool valid_prop(std::int32_t prop) { return prop >= 0 && prop < PROP_COUNT; }

// ---- The functions ------------------------------------------------------------------------------------

void api_create(TCall& c) {
  if (!check_one(c, "PANX_Create")) return;
  const std::int32_t type = int_arg(c, 0);
  // The parent defaults to id 0, the value scripts know as `desktop`. A true third argument
  // overrides whatever parent was given with -1.
  std::int32_t parent = is_num(c, 1) ? int_arg(c, 1) : 0;
  if (args_from(c, 0).Bool(2)) parent = -1;
  TPANX_Element* e = PANX_Registry.CreateElement(type, parent);
  // When no element was made nothing is pushed, so the script receives nil.
  if (e) c.results.push_back(TValue::Num(e->FID));
}

void api_delete(TCall& c) {
  if (!check_param1(c, "PANX_Element_Delete")) return;
  const std::int32_t id = int_arg(c, 0);
  // The desktop is refused under both ids before any lookup.
  if (id == 0 || id == -1) {
    report("PANX_Element_Delete", "Unable to delete Desktop.....");
    return;
  }
  if (TPANX_Element* e = find("PANX_Element_Delete", id)) PANX_FreeElement(e);
}

void api_deletechildren(TCall& c) {
  if (!check_param1(c, "PANX_Element_DeleteChildren")) return;
  if (TPANX_Element* e = find("PANX_Element_DeleteChildren", int_arg(c, 0))) e->DeleteChildren();
}

void api_set(TCall& c) {
  if (!check_two_numbers(c, "PANX_Set", 3)) return;
  TPANX_Element* e = find("PANX_Set", int_arg(c, 0));
  if (!e) return;
  const std::int32_t prop = int_arg(c, 1);
  // PROP_LINE can be read but not set, so it is refused along with numbers outside the range.
  if (!valid_prop(prop) || prop == PROP_LINE) {
    report("PANX_Set", "<" + i2s(prop) + "> is not a valid PROP");
    return;
  }
  const TPANX_PropArgs a = args_from(c, 2);
  TPANX_EventScope scope;  // a callback the property runs may delete the element
  // The element has the first say; true means it dealt with the property. A property that belongs
  // to some kind of element but not to this one is then dropped silently, and only the common ones
  // reach the base table.
  if (e->SetProperty(prop, a)) return;
  if (PANX_KindProperty(prop)) return;
  set_base(*e, prop, a);
}

void api_get(TCall& c) {
  if (!check_two_numbers(c, "PANX_Get", 2)) return;
  TPANX_Element* e = find("PANX_Get", int_arg(c, 0));
  if (!e) return;
  const std::int32_t prop = int_arg(c, 1);
  if (!valid_prop(prop)) {
    report("PANX_Get", "<" + i2s(prop) + "> is not a valid PROP");
    return;
  }
  TValue r;
  // Same order as in api_set: the element, then nil for a property of another kind, then the base
  // table.
  if (!e->GetProperty(prop, args_from(c, 2), r)) r = PANX_KindProperty(prop) ? TValue::Nil() : get_base(*e, prop);
  // Nil is returned as no result at all. An assignment in Lua still yields nil, but passing the
  // call directly to a function that counts its arguments differs.
  if (r.Kind != TValue::vNil) c.results.push_back(std::move(r));
}

void api_setcallback(TCall& c) {
  if (!check_two_numbers(c, "PANX_SetCallback", 3)) return;
  TPANX_Element* e = find("PANX_SetCallback", int_arg(c, 0));
  if (!e) return;
  const std::int32_t cb = int_arg(c, 1);
  if (cb < 0 || cb >= CALLBACK_COUNT) {
    report("PANX_SetCallback", "<" + i2s(cb) + "> is not a valid CALLBACK");
    return;
  }
  // A null field means that this element has no such callback, and the request is ignored.
  // Otherwise the old script text is replaced.
  if (std::string* field = e->CallbackField(cb)) *field = args_from(c, 2).Text(0);
}

void api_setkeyboardfocus(TCall& c) {
  if (!check_param1(c, "PANX_SetKeyboardFocus")) return;
  const std::int32_t id = int_arg(c, 0);
  // Negative and unknown ids are a normal way to drop the focus, so the registry is asked without
  // a log entry. The keys are reset in either case.
  TPANX_Element* e = id < 0 ? nullptr : PANX_Registry.GetElement(id);
  if (e)
    e->SetKeyboardFocus();  // the desktop's own id means no focus
  else
    PANX_KeyboardEle = nullptr;
  if (PANXDesktop) PANXDesktop->ResetKeys2();
}

void api_bringtofront(TCall& c) {
  if (!check_one(c, "PANX_BringToFront")) return;
  if (TPANX_Element* e = find("PANX_BringToFront", int_arg(c, 0))) e->BringToFront();
}

void api_sendtoback(TCall& c) {
  if (!check_one(c, "PANX_SendToBack")) return;
  if (TPANX_Element* e = find("PANX_SendToBack", int_arg(c, 0))) e->SendToBack();
}

void api_scrollbox_xyreset(TCall& c) {
  if (!check_param1(c, "PANX_Scrollbox_XYReset")) return;
  const std::int32_t id = int_arg(c, 0);
  if (id < 0) return;
  TPANX_Element* e = PANX_Registry.GetElement(id);
  // Other kinds of element are passed over without a message.
  if (e && (e->ElementType() == TYPE_SCROLLBOX || e->ElementType() == TYPE_CUSTOMLISTBOX)) e->ResetPosXY();
}

void api_forcetextures(TCall& c) {
  if (!check_param1(c, "PANX_forcetextures")) return;
  if (TPANX_Element* e = find("PANX_forcetextures", int_arg(c, 0))) e->ForceTextures();
}

void api_autosizecheck(TCall& c) {
  if (!check_param1(c, "PANX_autosizecheck")) return;
  if (TPANX_Element* e = find("PANX_autosizecheck", int_arg(c, 0))) e->DoAutoSizeCheck(true);
}

void api_settextureid(TCall& c) {
  TPANX_Element* e = find("PANX_settextureid", int_arg(c, 0));
  if (!e) return;
  // With the id taken off, number 0 is the texture id and numbers 1 to 4 follow as plain integers.
  const TPANX_PropArgs a = args_from(c, 1);
  e->SetTextureID(std::uint32_t(a.Int(0)), a.Int(1), a.Int(2), a.Int(3), a.Int(4));
}

// Mouse position relative to the element's absolute corner. Without a desktop the mouse counts as
// being at 0.
double mouse_dx(const TPANX_Element& e) { return (PANXDesktop ? PANXDesktop->FMouseX : 0) - e.GetAbsX(); }
double mouse_dy(const TPANX_Element& e) { return (PANXDesktop ? PANXDesktop->FMouseY : 0) - e.GetAbsY(); }

void api_mouseoverelement(TCall& c) {
  TPANX_Element* e = find("PANX_mouseoverelement", int_arg(c, 0));
  // Testing e first makes an unknown id answer false instead of being dereferenced.
  c.results.push_back(TValue::Bool(e && e->InArea(std::trunc(mouse_dx(*e)), std::trunc(mouse_dy(*e)))));
}

void api_mouseoverelementx(TCall& c) {
  TPANX_Element* e = find("PANX_mouseoverelementX", int_arg(c, 0));
  c.results.push_back(e ? TValue::Num(std::trunc(mouse_dx(*e))) : TValue::Bool(false));
}

void api_mouseoverelementy(TCall& c) {
  TPANX_Element* e = find("PANX_mouseoverelementY", int_arg(c, 0));
  c.results.push_back(e ? TValue::Num(mouse_dy(*e)) : TValue::Bool(false));
}

void api_scrollbar_scroll(TCall& c) {
  TPANX_Element* e = find("PANX_scrollbar_scroll", int_arg(c, 0));
  if (!e) return;
  if (e->ElementType() != TYPE_SCROLLBAR) {
    report("PANX_scrollbar_scroll", "Element is not a scrollbar!!!!!");
    return;
  }
  TPANX_EventScope scope;
  e->MouseWheelScroll(int_arg(c, 1));
}

void api_getabsx(TCall& c) {
  if (TPANX_Element* e = find("PANX_absX", int_arg(c, 0))) c.results.push_back(TValue::Num(e->GetAbsX()));
}

void api_getabsy(TCall& c) {
  if (TPANX_Element* e = find("PANX_GetAbsY", int_arg(c, 0))) c.results.push_back(TValue::Num(e->GetAbsY()));
}

// The custom list functions act on custom list boxes only.
TPANX_Element* find_list(const char* source, std::int32_t id) {
  TPANX_Element* e = find(source, id);
  if (e && e->ElementType() != TYPE_CUSTOMLISTBOX) {
    report(source, "Element with ID <" + i2s(id) + "> is not a TYPE_CUSTOMLISTBOX");
    return nullptr;
  }
  return e;
}

void api_customlistbox_additem(TCall& c) {
  TPANX_Element* e = find_list("PANX_CustomListBox_AddItem", int_arg(c, 0));
  if (!e) return;
  // The literal was made in collect, before this body ran. Its error text says which value could
  // not be written, for example a function inside the item table.
  if (!c.literal_ok) {
    report("PANX_CustomListBox_AddItem", c.literal_error);
    return;
  }
  TPANX_EventScope scope;
  // The item is handed over as Lua source text, not as a reference to the script's table, so later
  // changes to that table do not reach it.
  e->AddItem(c.literal);
}

void api_customlistbox_deleteitem(TCall& c) {
  TPANX_Element* e = find_list("PANX_CustomListBox_DeleteItem", int_arg(c, 0));
  if (!e) return;
  TPANX_EventScope scope;
  e->DeleteItem(int_arg(c, 1));
}

void api_customlistbox_clearitems(TCall& c) {
  TPANX_Element* e = find_list("PANX_CustomListBox_ClearItems", int_arg(c, 0));
  if (!e) return;
  TPANX_EventScope scope;
  // The count is taken once, so items added by a callback during the loop cannot keep it running.
  // Deleting from the end avoids renumbering the items still to go. Deleted is asked before each
  // step because a callback may remove the list itself.
  const std::int32_t n = e->GetItemCount();
  for (std::int32_t i = 0; i < n && !e->Deleted(); ++i) e->DeleteItem(e->GetItemCount() - 1);
  if (!e->Deleted()) e->SetItemIndex(-1);
}

std::u16string wide_arg(const TCall& c, std::size_t i) { return args_from(c, 0).WideText(i); }

void api_widesub(TCall& c) {
  // Positions start at 1 and both ends are included, counted in UTF-16 units. For "abcdef", 2 to 4
  // gives "bcd", and 5 to 99 is cut to 6 - 5 + 1 = 2 units, "ef".
  const std::u16string s = wide_arg(c, 0);
  // The arithmetic is done in double because last - first + 1 can overflow 32 bits when scripts
  // pass extreme positions.
  const double len = double(s.size());
  const double first = int_arg(c, 1);
  const double last = c.args.size() > 2 && c.args[2].Kind != TValue::vNil ? double(int_arg(c, 2)) : len;
  double count = last - first + 1;
  const double start = std::max(first, 1.0);
  count = std::min(count, len - start + 1);
  std::u16string r;
  if (count >= 1 && start <= len) r = s.substr(std::size_t(start - 1), std::size_t(count));
  c.results.push_back(TValue::Wide(r));
}

void api_utf8(TCall& c) {
  // Builds a single UTF-16 unit from the low 16 bits, so 65 and 65 + 65536 both give "A". A
  // character beyond U+FFFF needs two units and cannot be made with one call.
  const std::u16string one(1, char16_t(std::uint32_t(int_arg(c, 0)) & 0xFFFF));
  c.results.push_back(TValue::Wide(one));
}

void api_widelen(TCall& c) { c.results.push_back(TValue::Num(double(wide_arg(c, 0).size()))); }
void api_wideuppercase(TCall& c) { c.results.push_back(TValue::Wide(WideUpperCase(wide_arg(c, 0)))); }
void api_widelowercase(TCall& c) { c.results.push_back(TValue::Wide(WideLowerCase(wide_arg(c, 0)))); }

// Strips units below 33, that is the space and the control characters, including CR and tab. Wider
// blanks such as U+00A0 stay.
std::u16string trim(std::u16string s, bool left, bool right) {
  if (right)
    while (!s.empty() && s.back() < 33) s.pop_back();
  if (left) {
    std::size_t i = 0;
    while (i < s.size() && s[i] < 33) ++i;
    s.erase(0, i);
  }
  return s;
}

void api_widetrim(TCall& c) { c.results.push_back(TValue::Wide(trim(wide_arg(c, 0), true, true))); }
void api_widetrimleft(TCall& c) { c.results.push_back(TValue::Wide(trim(wide_arg(c, 0), true, false))); }
void api_widetrimright(TCall& c) { c.results.push_back(TValue::Wide(trim(wide_arg(c, 0), false, true))); }

void api_inarea(TCall& c) {
  TPANX_Element* e = find("PANX_inarea", int_arg(c, 0));
  // An unknown id pushes nothing here, so the script sees nil and not false.
  if (!e) return;
  const TPANX_PropArgs a = args_from(c, 1);
  c.results.push_back(TValue::Bool(e->InArea(a.Real(0), a.Real(1))));
}

void api_unitlist_sort(TCall& c) {
  TPANX_Element* e = find("PANX_unitlist_sort", int_arg(c, 0));
  // An element of another kind is ignored without a log entry; only an unknown id is reported.
  if (!e || e->ElementType() != TYPE_UNITLIST) return;
  TPANX_EventScope scope;
  e->DoSort(args_from(c, 1).Text(0));
}

void api_unitlist_sortresult(TCall& c) {
  TPANX_Element* e = find("PANX_unitlist_sortresult", int_arg(c, 0));
  if (e && e->ElementType() == TYPE_UNITLIST) e->SetSortResult(int_arg(c, 1));
}

void api_getkeystate(TCall& c) {
  const double key = args_from(c, 0).Real(0);
  // Converting a double that does not fit an integer is undefined in C++, so the key is limited
  // first: 1e300 becomes 65536.
  c.results.push_back(TValue::Bool(PANXDesktop && PANXDesktop->GetKey(std::int64_t(std::clamp(key, -1.0, 65536.0)))));
}

void api_setparent(TCall& c) {
  const std::int32_t id = int_arg(c, 0);
  TPANX_Element* e = find("PANX_setparent", id);
  if (!e) return;
  TPANX_Element* parent = PANX_Registry.GetElement(int_arg(c, 1));
  // An unknown parent id means the desktop.
  if (!parent) parent = PANXDesktop;
  // Moving an element below one of its own descendants would close a loop in the parent chain, so
  // it is refused. The test is left out when the parent stays the same or the element has FSpecial
  // set.
  if (parent && parent != e->FParent && !e->FSpecial && e->Contains(parent))
    report("PANX_setparent", "Element with ID <" + i2s(id) + "> cannot move into its own subtree");
  else
    e->ChangeParent(parent);
}

struct TFunction {
  const char* name;
  lua_CFunction function;
};

// The global names seen by scripts. Lua is case sensitive, so the mix of panx_ and PANX_ prefixes
// is part of the interface. Only additem uses fn_literal2, as it alone needs a table's contents.
const TFunction kFunctions[] = {
    {"panx_create", fn<api_create>},
    {"panx_delete", fn<api_delete>},
    {"panx_deletechildren", fn<api_deletechildren>},
    {"panx_set", fn<api_set>},
    {"panx_get", fn<api_get>},
    {"panx_setcallback", fn<api_setcallback>},
    {"panx_setkeyboardfocus", fn<api_setkeyboardfocus>},
    {"panx_bringtofront", fn<api_bringtofront>},
    {"panx_sendtoback", fn<api_sendtoback>},
    {"panx_scrollbox_xyreset", fn<api_scrollbox_xyreset>},
    {"panx_forcetextures", fn<api_forcetextures>},
    {"panx_autosizecheck", fn<api_autosizecheck>},
    {"PANX_settextureid", fn<api_settextureid>},
    {"PANX_mouseoverelement", fn<api_mouseoverelement>},
    {"PANX_mouseoverelementx", fn<api_mouseoverelementx>},
    {"PANX_mouseoverelementy", fn<api_mouseoverelementy>},
    {"PANX_scrollbar_scroll", fn<api_scrollbar_scroll>},
    {"PANX_getabsx", fn<api_getabsx>},
    {"PANX_getabsy", fn<api_getabsy>},
    {"PANX_customlistbox_additem", fn_literal2<api_customlistbox_additem>},
    {"PANX_customlistbox_deleteitem", fn<api_customlistbox_deleteitem>},
    {"PANX_customlistbox_clearitems", fn<api_customlistbox_clearitems>},
    {"PANX_widesub", fn<api_widesub>},
    {"PANX_utf8", fn<api_utf8>},
    {"PANX_widelen", fn<api_widelen>},
    {"PANX_wideuppercase", fn<api_wideuppercase>},
    {"PANX_widelowercase", fn<api_widelowercase>},
    {"PANX_widetrim", fn<api_widetrim>},
    {"PANX_widetrimleft", fn<api_widetrimleft>},
    {"PANX_widetrimright", fn<api_widetrimright>},
    {"PANX_inarea", fn<api_inarea>},
    {"PANX_unitlist_sort", fn<api_unitlist_sort>},
    {"PANX_unitlist_sortresult", fn<api_unitlist_sortresult>},
    {"PANX_getkeystate", fn<api_getkeystate>},
    {"PANX_setparent", fn<api_setparent>},
};

// ---- Literals -------------------------------------------------------------------------------------------

constexpr int kMaxLiteralDepth = 8;  // two stack slots a level: within the 20 a C function is given

// One table entry during sorting. The key and value are already literal text; number is filled
// only for rank 0, so that 10 sorts after 9 and not before it as text would.
struct TKeyed {
  int rank;  // 0 number, 1 string, 2 boolean
  double number;
  std::string key, value;
};

// Appends the value at index to out as Lua source, recursing into tables. On failure it sets error
// and returns false with the stack balanced, and out must then be ignored. `path` holds the tables
// between the root and this value, so a table met inside itself is refused while one that merely
// appears in two places is written twice.
bool literal_of(lua_State* L, int index, std::string& out, std::string& error, int depth,
                std::vector<const void*>& path) {
  switch (lua_type(L, index)) {
    case LUA_TNIL: out += "nil"; return true;
    case LUA_TBOOLEAN: out += lua_toboolean(L, index) ? "true" : "false"; return true;
    case LUA_TNUMBER: {
      const double d = lua_tonumber(L, index);
      // Lua has no literal for NaN or the infinities, so they are written as divisions that
      // produce them.
      if (std::isnan(d))
        out += "(0/0)";
      else if (std::isinf(d))
        out += d > 0 ? "(1/0)" : "(-1/0)";
      else {
        char buf[40];
        // Seventeen significant digits bring a double back exactly; 0.1 is written as
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        out += buf;
      }
      return true;
    }
    case LUA_TSTRING: {
      // The string may hold zero bytes, so the length is taken along and not measured. Only real
      // strings get here, which matters for keys: converting a numeric key in place would upset
      // lua_next.
      std::size_t len = 0;
      const char* p = lua_tolstring(L, index, &len);
      out += PANX_LuaQuote(std::string_view(p, len));
      return true;
    }
    case LUA_TTABLE: break;
    default:
      error = std::string("Item data holds a ") + lua_typename(L, lua_type(L, index)) +
              ", which has no literal";
      return false;
  }
  // The root has depth 0, so eight tables may nest and the ninth is refused. Plain values have
  // returned above and do not count.
  if (depth >= kMaxLiteralDepth) {
    error = "Item data nests tables deeper than " + std::to_string(kMaxLiteralDepth) + " levels";
    return false;
  }
  const void* self = lua_topointer(L, index);
  if (std::find(path.begin(), path.end(), self) != path.end()) {
    error = "Item data holds a table that contains itself";
    return false;
  }
  path.push_back(self);
  // A negative index counts from the top and would point elsewhere once the key is pushed, so it
  // is made absolute first.
  if (index < 0) index = lua_gettop(L) + index + 1;
  std::vector<TKeyed> entries;
  bool ok = true;
  // A nil key asks lua_next for the first entry.
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {  // key at -2, value at -1
    TKeyed k{0, 0, {}, {}};
    const int kt = lua_type(L, -2);
    if (kt == LUA_TNUMBER) {
      k.rank = 0;
      k.number = lua_tonumber(L, -2);
    } else if (kt == LUA_TSTRING) {
      k.rank = 1;
    } else if (kt == LUA_TBOOLEAN) {
      k.rank = 2;
    } else {
      error = std::string("Item data holds a key of type ") + lua_typename(L, kt);
      ok = false;
    }
    if (ok) ok = literal_of(L, -2, k.key, error, depth + 1, path) && literal_of(L, -1, k.value, error, depth + 1, path);
    // Removes the value and leaves the key, from which lua_next finds the next entry.
    lua_pop(L, 1);
    if (!ok) {
      // A finished traversal takes the key off itself, but one that is cut short must do so by
      // hand.
      lua_pop(L, 1);  // the key: traversal ends here
      break;
    }
    entries.push_back(std::move(k));
  }
  path.pop_back();
  if (!ok) return false;
  // lua_next promises no order, so the entries are sorted by number, then string, then boolean.
  // Tables with equal contents thus give the same text, whatever order they were filled in: a
  // table with 5 at 1 and true at 2 is always {[1]=5,[2]=true}.
  std::sort(entries.begin(), entries.end(), [](const TKeyed& a, const TKeyed& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.rank == 0) return a.number < b.number;
    return a.key < b.key;
  });
  out += '{';
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    out += '[';
    out += entries[i].key;
    out += "]=";
    out += entries[i].value;
  }
  out += '}';
  return true;
}

// ---- The host's own functions ---------------------------------------------------------------------------

int host_sortcallback(lua_State* L) {
  // Reads the list of SORTINDEX values; no C++ object lives across a raising call.
  if (!lua_istable(L, 1)) return 0;
  // An argument that is not a table has returned above and leaves the previous order in place; an
  // empty table clears it.
  const int n = int(lua_objlen(L, 1));
  bool ok = true;
  try {
    g_sort_order.clear();
    g_sort_order.reserve(std::size_t(std::max(n, 0)));
  } catch (...) {
    ok = false;
  }
  for (int i = 1; ok && i <= n; ++i) {
    lua_rawgeti(L, 1, i);
    // An entry that is not a number becomes -1, which keeps the later positions in step with the
    // sorted table.
    const double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    try {
      // Fractions are cut and the range is limited before the cast, as an out-of-range conversion
      // is undefined. 3.7 becomes 3.
      g_sort_order.push_back(std::int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)));
    } catch (...) {
      ok = false;
    }
  }
  if (!ok) {
    // Raised only here, outside the try blocks, so the jump does not pass through C++ exception
    // handling.
    lua_pushstring(L, "PANX: out of memory");
    return lua_error(L);
  }
  return 0;
}

// Lua source run at the end of Open. The two key functions are empty defaults that a script can
// replace by defining its own. PANX_SORTTABLE sorts the rows with the given comparison, collects
// their SORTINDEX values in the new order and passes them to PANX_sortcallback, which stores them
// for PANX_SortOrder.
const char kHelpers[] =
    "True=true;False=false;"
    "function FROMPANX_KEYUP(KEY) end;"
    "function FROMPANX_KEYDOWN(KEY) end;"
    "function PANX_SORTTABLE(DATA,SORTFUNC) table.sort(DATA,SORTFUNC);"
    "local order={};for i,v in ipairs(DATA) do order[i]=v.SORTINDEX end;PANX_sortcallback(order) end;";

// The os and package libraries are not opened, so scripts have neither `os` nor `require`. Must
// run under a protected call, because opening a library can raise.
int open_libs(lua_State* L) {
  const lua_CFunction libs[] = {luaopen_base, luaopen_string, luaopen_table, luaopen_math, luaopen_io, luaopen_debug};
  for (lua_CFunction lib : libs) {
    lua_pushcfunction(L, lib);
    lua_pushstring(L, "");
    lua_call(L, 1, 0);
  }
  return 0;
}

// Adds the sort callback, which PANX_RegisterLua leaves out: a state set up through that function
// alone cannot complete PANX_SORTTABLE.
int register_all(lua_State* L) {
  PANX_RegisterLua(L);
  lua_register(L, "PANX_sortcallback", host_sortcallback);
  return 0;
}

}  // namespace

// ---- Public ---------------------------------------------------------------------------------------------

std::string PANX_Constants() {
  std::string s;
  const auto add = [&s](std::string_view name, std::int64_t v) {
    s.append(name).append("=").append(std::to_string(v)).append(";");
  };
  // The position in the array is the value, so the order must match the TYPE_ numbers that
  // ElementType returns. A new kind goes at the same place in both.
  static const char* const types[] = {"ELEMENT", "LABEL", "CHECKBOX", "PROGRESSBAR", "LISTBOX", "SCROLLBAR",
                                      "EDIT", "TEXTBOX", "SCROLLBOX", "CUSTOMLISTBOX", "IMAGEBUTTON",
                                      "SPRITEMAPBUTTON", "UNITLIST", "SPRITEMAPBUTTONS", "LABELCELLS"};
  for (std::size_t i = 0; i < std::size(types); ++i) add(std::string("TYPE_") + types[i], std::int64_t(i));
  add("desktop", 0);
  // Names and numbers come from the shared property table, so a new property reaches the scripts
  // without a change here.
  for (std::int32_t p = 0; p < PROP_COUNT; ++p) add("PROP_" + std::string(PANX_PropName(p)), p);
  for (std::int32_t cb = 0; cb < CALLBACK_COUNT; ++cb) add("CALLBACK_" + std::string(PANX_CallbackName(cb)), cb);
  // One set of names serves both directions: left and top are 0, right and bottom are 2, and the
  // middle is 1 for either.
  add("ALIGN_LEFT", 0);
  add("ALIGN_MIDDLE", 1);
  add("ALIGN_RIGHT", 2);
  add("ALIGN_TOP", 0);
  add("ALIGN_BOTTOM", 2);
  // The values of TPANX_TextCase.
  add("CASE_NORMAL", 0);
  add("CASE_LOWER", 1);
  add("CASE_UPPER", 2);
  add("CASE_TITLE", 3);
  add("BORDER_TYPE_NONE", 0);
  add("BORDER_TYPE_INNER", 1);
  add("BORDER_TYPE_OUTER", 2);
  // The OpenGL blend factors in decimal, which PROP_BLENDFUNC passes on to SetBlendFunc as they
  // are.
  add("GL_ZERO", 0);
  add("GL_ONE", 1);
  add("GL_SRC_COLOR", 768);
  add("GL_ONE_MINUS_SRC_COLOR", 769);
  add("GL_SRC_ALPHA", 770);
  add("GL_ONE_MINUS_SRC_ALPHA", 771);
  add("GL_DST_ALPHA", 772);
  add("GL_ONE_MINUS_DST_ALPHA", 773);
  add("GL_DST_COLOR", 774);
  add("GL_ONE_MINUS_DST_COLOR", 775);
  add("GL_SRC_ALPHA_SATURATE", 776);
  return s;
}

// Expects to run where a Lua error can be caught, since setting a global may raise; Open calls it
// through lua_cpcall.
void PANX_RegisterLua(lua_State* L) {
  for (const TFunction& f : kFunctions) lua_register(L, f.name, f.function);
}

// Both strings are cleared first, so text left from an earlier call cannot mix with the new
// literal. The result is meaningful only when true is returned.
bool PANX_LuaLiteral(lua_State* L, int index, std::string& out, std::string& error) {
  out.clear();
  error.clear();
  std::vector<const void*> path;
  if (index < 0) index = lua_gettop(L) + index + 1;
  return literal_of(L, index, out, error, 0, path);
}

// A reference to the shared list, not a snapshot: the next sort overwrites it, so a caller that
// needs it longer must copy it.
const std::vector<std::int32_t>& PANX_SortOrder() { return g_sort_order; }

TPANX_LuaState::TPANX_LuaState() = default;

TPANX_LuaState::~TPANX_LuaState() { Close(); }

// Clearing the pointer makes a second call harmless, which the destructor relies on after an
// explicit Close, and lets Run detect a closed state.
void TPANX_LuaState::Close() {
  if (FState) lua_close(FState);
  FState = nullptr;
}

// With an ErrorCallback set, the debug log gets nothing from here.
void TPANX_LuaState::Report(const std::string& message) {
  if (ErrorCallback)
    ErrorCallback(message);
  else
    foundation::DebugLog(foundation::LOG_DX, "Lua: " + message);
}

// Opening again closes the old state first, so globals of earlier scripts are gone. A failed step
// is reported and the following ones still run.
void TPANX_LuaState::Open() {
  Close();
  FState = luaL_newstate();
  if (!FState) {
    Report("Unable to open a Lua state");
    return;
  }
  // Outside a protected call a Lua error would end the program, so the steps that can raise go
  // through lua_cpcall. On failure it leaves one error value, which is popped to keep the stack
  // level.
  if (lua_cpcall(FState, open_libs, nullptr) != 0) {
    lua_pop(FState, 1);
    Report("Unable to open the Lua libraries");
  }
  Run(PANX_Constants(), nullptr, "PANX_Constants");
  if (lua_cpcall(FState, register_all, nullptr) != 0) {
    lua_pop(FState, 1);
    Report("Unable to register the PANX functions");
  }
  Run(kHelpers, nullptr, "PANX_Helpers");
}

// Compiles and runs a chunk, dropping its results. A message goes either to `error` or to Report,
// never to both, so a caller that passes a pointer has to show it itself.
bool TPANX_LuaState::Run(const std::string& text, std::string* error, const std::string& chunk_name) {
  if (!FState) {
    if (error) *error = "no Lua state";
    return false;
  }
  int rc = luaL_loadbuffer(FState, text.data(), text.size(), chunk_name.c_str());
  // Runs only when loading succeeded. Both calls leave exactly one error value on failure, so the
  // code below serves syntax and runtime errors alike.
  if (rc == 0) rc = lua_pcall(FState, 0, 0, 0);
  if (rc == 0) return true;
  std::string message = "(error object is not a string)";
  // A script may raise any value, even a table or nil, and only a string is read as text.
  if (lua_type(FState, -1) == LUA_TSTRING) {
    std::size_t len = 0;
    const char* p = lua_tolstring(FState, -1, &len);
    message.assign(p, len);
  }
  lua_pop(FState, 1);
  if (error)
    *error = message;
  else
    Report(message);
  return false;
}

void TPANX_LuaState::ToLua(const std::string& text) {
  // Callbacks that were never set are empty, and skipping blank text saves compiling a chunk that
  // does nothing.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
  Run(text);
}

// Takes the bare name: "hud" opens lua\hud.lua. A missing file is reported and the caller carries
// on.
void TPANX_LuaState::Include(const std::string& name) {
  const std::string path = "lua\\" + name + ".lua";
  foundation::TKQStream stream = OpenDataFile(path);
  if (!stream) {
    Report("Unable to open " + path);
    return;
  }
  const std::string text{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
  // The leading "@" tells Lua that the chunk name is a file name, so error messages show the path
  // and the line.
  Run(text, nullptr, "@" + path);
}

}  // namespace render
