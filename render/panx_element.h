// The PANX element base (module PANX_Element).
//
// Every menu, dialog and panel of the interface is a tree of elements that
// the Lua scripts build at run time.  TPANX_Element holds what every kind
// shares: its place in the tree (it owns its children, drawn first to last,
// so the last lies on top), geometry relative to its parent with anchors
// that follow the parent's resizing, colours, texture slots, a font record,
// a hit-test mask, the flags that steer drawing and input, seventeen Lua
// callback texts and four native callbacks for game code.
//
// Input.  The desktop (render/panx_desktop.h) feeds the pointer in at the
// root; each element that is visible, enabled, open to the pointer and hit
// tries its children topmost first and takes the event itself when none
// did.  Moves and releases also visit every open element without an area
// test (the "any" events), which is how a drag that leaves an element is
// followed.  The wheel runs the handler of every element on the way up
// until one that accepts the wheel.  A callback text gets its placeholders
// (%id, %x, ...) replaced, in any case, and runs at once through the Lua
// host hook PANXLua.
//
// Deletion inside an event.  A callback may delete the element that runs it
// or an ancestor.  While an event is being handled (TPANX_EventScope) a
// deleted element is unlinked at once (it leaves its parent, the registry
// and the interaction globals, so it is neither drawn nor reached again)
// but its memory lives until the outermost event returns; outside events it
// is freed at once.
//
// Clocks.  The double-click test reads the tick count and the double-click
// time, drawing reads the frame time, all through PANXClock, so that tests
// can drive them.
#pragma once

#include "render/panx_textures.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

class TOGL_Font_Base;
struct TPANX_Shader;
class TPANX_Element;
class TPANX_PropArgs;
struct TPANX_LuaValue;

// ---- Hooks to the layers above -------------------------------------------------------------

// Where callback texts run: the Lua host of the front-end installs itself.
class TPANX_LuaHost {
 public:
  virtual ~TPANX_LuaHost() = default;
  virtual void ToLua(const std::string& text) = 0;
  // The wide text as a UTF-8 Lua string literal that reads back exactly.
  virtual std::string SafeString_UTF8(std::u16string_view text);
  // Whether a Lua call is running: a restart waits until none is.
  virtual bool Busy() const { return false; }
};
// The host in use; nullptr drops the texts.
extern TPANX_LuaHost* PANXLua;

// Runs a text through PANXLua (nothing when it is empty or no host is set).
void PANX_ToLua(const std::string& text);

class TPANX_Clock {
 public:
  virtual ~TPANX_Clock() = default;
  // Milliseconds of the system tick count.
  virtual std::uint32_t TickCount();
  // The system double-click time in milliseconds.
  virtual std::uint32_t DoubleClickTime() { return 500; }
  // Seconds of the frame being drawn.
  virtual double FrameTime();
};
extern TPANX_Clock* PANXClock;  // never null; SetPANXClock(nullptr) restores the system clock
void SetPANXClock(TPANX_Clock* clock);

// ---- Records ----------------------------------------------------------------------------------

struct TPANX_Colour {
  float R = 0, G = 0, B = 0, A = 0;
  bool operator==(const TPANX_Colour&) const = default;
};
TPANX_Colour SetColour(float r, float g, float b, float a);
// C is 0xRRGGBB; alpha as given.
TPANX_Colour SetColourBGRI(std::uint32_t c, float a);

struct TPANX_Anchor {
  bool Left = true, Top = true, Right = false, Bottom = false;
  bool operator==(const TPANX_Anchor&) const = default;
};
// Left in the low byte, then Top, Right, Bottom.
std::uint32_t SetAnchor(bool left, bool right, bool top, bool bottom);
std::uint32_t PackAnchor(const TPANX_Anchor& a);
TPANX_Anchor UnpackAnchor(std::uint32_t v);

enum TPANX_BorderType : std::uint8_t { btNone = 0, btInner = 1, btOuter = 2 };
struct TPANX_Border {
  std::uint8_t Size = 1;
  TPANX_BorderType _Type = btNone;
  TPANX_Colour Colour{0, 0, 1, 1};
};

enum TPANX_FontStyles : std::uint8_t { fsStrikeThrough = 0, fsUnderline = 1, fsOutline = 2, fsOutline2 = 3 };
using TPANX_FontStyle = std::uint8_t;  // member n in bit n
constexpr bool HasStyle(TPANX_FontStyle s, TPANX_FontStyles m) { return (s >> m) & 1u; }

struct TPANX_Font {
  TOGL_Font_Base* Font = nullptr;  // resolved font, owned by the font manager
  std::string Name = "trebuchet ms H20Wdefault";
  TPANX_Colour Colour{0.7f, 0.7f, 0.7f, 1};
  TPANX_Colour Disabled{0.4f, 0.4f, 0.4f, 1};
  TPANX_Colour MouseOver{1, 1, 1, 1};
  TPANX_Colour Background{0, 0, 0, 0};
  TPANX_FontStyle Style = 0;
  double Scale = 1, MinRange = 0, MaxRange = 0;
  std::uint16_t CharGap = 0;
};

// One bit a pixel: pixel (x, y) is bit y * W + x, in byte i / 8 under 1 << (i % 8).
struct TPANX_Mask {
  std::vector<std::uint8_t> Data;  // empty: no mask
  std::int32_t W = 0, H = 0;
};
bool GetMaskBool(const TPANX_Mask& mask, std::int32_t x, std::int32_t y);
// A mask from decoded picture rows (B G R A, first row the picture's top).
TPANX_Mask MakeMask(const std::uint8_t* bgra, std::int32_t width, std::int32_t height);

struct TPANX_Size {
  double X = 0, Y = 0, W = 0, H = 0;
};

struct TPANX_SubTexture_Coords {
  std::int32_t X = 0, Y = 0, W = 0, H = 0;
};
TPANX_SubTexture_Coords SetSubCoords(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

enum TPANX_AlignH : std::uint8_t { ahLeft = 0, ahCenter = 1, ahMiddle = 1, ahRight = 2 };

// Native callbacks of game code.  The three mouse callbacks share one form:
// sender, down, double click, button (0..2; 254 a plain move, 255 the
// wheel), position and wheel step; the "any" callbacks pass down and double
// click false and delta 0.
using TPANX_MouseCallback = std::function<void(TPANX_Element* sender, bool down, bool double_click,
                                               std::uint8_t button, std::int32_t x, std::int32_t y,
                                               std::int32_t delta)>;
using TPANX_KeyCallback = std::function<void(TPANX_Element* sender, std::uint32_t key)>;

// Replaces old[i] by repl[i] in turn, every occurrence, case ignored.  Throws
// std::logic_error "Pattern array lengths differ" for arrays of unequal length.
std::string MultiStringReplace(std::string s, const std::vector<std::string>& old_pattern,
                               const std::vector<std::string>& new_pattern);

// Releases a texture slot and names a new file; loading waits for drawing.
void SetATexture(const std::string& value, TPANX_Texture& texture);

// Shift-state byte for the form framework: 8 button 0, 16 button 1, 64 a
// double click, 1 Shift, 4 Ctrl, 2 Alt held on the desktop.
std::uint8_t MakeShiftState(std::uint8_t button, bool double_click);

// Element type numbers (the Lua TYPE_ constants).
enum TPANX_ElementType : std::int32_t {
  TYPE_ELEMENT = 0, TYPE_LABEL, TYPE_CHECKBOX, TYPE_PROGRESSBAR, TYPE_LISTBOX, TYPE_SCROLLBAR, TYPE_EDIT,
  TYPE_TEXTBOX, TYPE_SCROLLBOX, TYPE_CUSTOMLISTBOX, TYPE_IMAGEBUTTON, TYPE_SPRITEMAPBUTTON, TYPE_UNITLIST,
  TYPE_SPRITEMAPBUTTONS, TYPE_LABELCELLS
};

// ---- Event scope ---------------------------------------------------------------------------------

// Held while an event is handled; elements deleted meanwhile are freed when
// the outermost scope ends.
class TPANX_EventScope {
 public:
  TPANX_EventScope();
  ~TPANX_EventScope();
  TPANX_EventScope(const TPANX_EventScope&) = delete;
  TPANX_EventScope& operator=(const TPANX_EventScope&) = delete;
  static bool Active();
};

// Deletes an element with its subtree: unlinked now, freed now or at the end
// of the event being handled.  nullptr does nothing.
void PANX_FreeElement(TPANX_Element* e);
// Elements waiting for the end of the event.
std::size_t PANX_PendingFrees();

// ---- The element -------------------------------------------------------------------------------

class TPANX_Element {
 public:
  explicit TPANX_Element(TPANX_Element* parent = nullptr, bool special = false);
  virtual ~TPANX_Element();
  TPANX_Element(const TPANX_Element&) = delete;
  TPANX_Element& operator=(const TPANX_Element&) = delete;

  // The kind's type number.
  virtual std::int32_t ElementType() const { return TYPE_ELEMENT; }

  // Virtual operations.
  virtual void DoResize();
  virtual void DoBackground(float a);
  virtual void DoDraw();
  virtual void DoUpdateScroll() { FUpdateScroll = false; }
  virtual void SetTexture(const std::string& value);
  virtual void DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y);
  virtual void DoMouseMove(std::int32_t x, std::int32_t y);
  virtual void DoMouseMove_Any(std::int32_t x, std::int32_t y);
  virtual void DoMouseUp(std::uint8_t button, std::int32_t x, std::int32_t y);
  virtual void DoMouseUp_Any(std::uint8_t button, std::int32_t x, std::int32_t y);
  virtual void DoMouseClick(std::uint8_t button, std::int32_t x, std::int32_t y);
  virtual void DoMouseWheel(std::int32_t x, std::int32_t y, std::int32_t delta);
  virtual void DoWMChar(std::uint16_t) {}
  virtual void DoKeyDown(std::uint32_t key);
  virtual void DoKeyUp(std::uint32_t key);
  virtual void DoKeyPress(std::uint32_t key);
  virtual void Resized(const TPANX_Size& old_parent_size);
  virtual void SetWidth(double value);
  virtual void SetHeight(double value);
  virtual void SetWrap(bool value) { FWordWrap = value; }
  virtual void AddMouseOffset(std::int32_t&, std::int32_t&) {}
  virtual void Draw();
  virtual double GetAbsX() const;
  virtual double GetAbsY() const;
  virtual void ChildResized(TPANX_Element*) {}
  virtual bool MouseMove(std::int32_t x, std::int32_t y);
  virtual bool MouseUp(std::uint8_t button, std::int32_t x, std::int32_t y);
  virtual bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t delta);
  virtual void KeyDown(std::uint32_t key);
  virtual void KeyUp(std::uint32_t key);
  virtual void KeyPress(std::uint32_t key);
  virtual void WMChar(std::uint16_t c);
  virtual void SetScrollbar(std::int32_t id, std::int32_t i);
  virtual void Scrolled(double, TPANX_Element*) {}
  virtual void BringChildToFront(TPANX_Element* child);
  virtual void SendChildToBack(TPANX_Element* child);
  virtual void AddChild(TPANX_Element* e);
  virtual bool MouseOverElements(std::int32_t x, std::int32_t y);
  // Scroll bars: a wheel step handed on by the element they scroll.
  virtual void MouseWheelScroll(std::int32_t) {}
  // Scroll boxes: the horizontal scroll position their children are shifted by.
  virtual double HorzScrollPos() const { return 0; }
  // Sprite-map buttons take moves while disabled.
  virtual bool MovesWhenDisabled() const { return false; }

  // ---- What the Lua API asks of a kind (render/panx_props.h) ----
  // panx_set of a property the kind handles itself; true when it took it.
  virtual bool SetProperty(std::int32_t /*prop*/, const TPANX_PropArgs& /*args*/) { return false; }
  // panx_get: true when the kind answered (result nil: no value).  args
  // holds the values after the property number (the index of PROP_LINE).
  virtual bool GetProperty(std::int32_t /*prop*/, const TPANX_PropArgs& /*args*/, TPANX_LuaValue& /*result*/) {
    return false;
  }
  // The text field of a callback number, nullptr when the element has no
  // such callback (panx_setcallback then ignores it).  The base answers its
  // seventeen callbacks; a kind adds its own and calls the base for the rest.
  virtual std::string* CallbackField(std::int32_t callback);
  // Labels and their kinds: the auto-size pass (panx_autosizecheck).
  virtual void DoAutoSizeCheck(bool /*force*/) {}
  // Scroll boxes and custom list boxes: scroll positions to 0.
  virtual void ResetPosXY() {}
  // Custom list boxes: items with a data text, and the selection.
  virtual std::int32_t AddItem(const std::string& /*data*/) { return -1; }
  virtual void DeleteItem(std::int32_t /*index*/) {}
  virtual std::int32_t GetItemCount() const { return 0; }
  virtual void SetItemIndex(std::int32_t /*index*/) {}
  // Unit lists: a sort through the named Lua comparator, and its answer.
  virtual void DoSort(const std::string& /*lua_callback*/) {}
  virtual void SetSortResult(std::int32_t /*value*/) {}

  // Tree.
  void RemoveChild(TPANX_Element* child);
  void DeleteChildren();
  void BringToFront();
  void SendToBack();
  // False when refused: special elements, and a new parent inside this
  // element's own subtree (which would make the tree a cycle).
  bool ChangeParent(TPANX_Element* new_parent);
  // Whether e is this element or lies below it.
  bool Contains(const TPANX_Element* e) const;

  // Geometry.
  void SetXYWH(double x, double y, double w, double h);
  TPANX_Size GetSize() const { return {FX, FY, FW, FH}; }
  bool DifferentSize(const TPANX_Size& old) const;
  bool OutsideScreen() const;
  bool OutsideParent() const;

  // State.
  void SetVisible(bool value);
  void SetDisabled(bool value);
  bool GetVisible() const;
  bool Visibility() const { return GetVisible(); }
  bool GetEnabled() const;
  float GetAlpha() const;
  void SetKeyboardFocus();
  void ClearMouseDown();
  void SetHint(const std::u16string& value);
  void DoPlayAnim(bool value);
  void SetBlendFunc(std::uint32_t a, std::uint32_t b);
  void SetRotate(std::uint8_t axis, bool flip, float angle);

  // Textures and mask.
  void SetTexture2(const std::string& value) { SetATexture(value, FTextures[1]); }
  void SetTexture3(const std::string& value) { SetATexture(value, FTextures[2]); }
  void SetTextureCorners(const std::string& value) { SetATexture(value, FTextureCorners); }
  void SetGlyph(const std::string& value) { SetATexture(value, FGlyph); }
  void SetTextureID(std::uint32_t id, std::int32_t width, std::int32_t height, std::int32_t a_width,
                    std::int32_t a_height);
  void TryToLoadTexture(TPANX_Texture& texture, bool background);
  void ForceTextures();
  // Reads the mask from a PNG through the texture hook; without a readable
  // file the element has no mask.
  void SetMask(const std::string& file_name);
  void SetMaskData(TPANX_Mask mask) { FMask = std::move(mask); }
  bool InArea(double x, double y) const;
  // Algorithm of the drawing module: a background effect from shaders\<name>.fglsl.
  void SetShader(const std::string& name, std::int32_t width, std::int32_t height, std::uint32_t t0 = 0,
                 std::uint32_t t1 = 0, std::uint32_t t2 = 0, std::uint32_t t3 = 0);

  // Fonts and text.
  void SetFontName(const std::string& value);
  void SetFontScale(double value);
  void GetFont();
  bool FontAssigned() const { return FFont.Font != nullptr; }
  void DrawColouredText(std::u16string text, std::string format, float x, float y, float a,
                        const TPANX_Colour& def_c);
  void DrawColouredText(const std::u16string& text, const std::string& format, float x, float y, float a) {
    DrawColouredText(text, format, x, y, a, FFont.Colour);
  }

  // Pointer dispatch: whether the event was taken.
  bool MouseDown(std::uint8_t button, std::int32_t x, std::int32_t y);
  void MouseMove_Any(std::int32_t x, std::int32_t y);
  void MouseUp_Any(std::uint8_t button, std::int32_t x, std::int32_t y);

  // Native callbacks.
  void SetICallback_KeyPress(TPANX_KeyCallback callback) { FICallback_KeyPress = std::move(callback); }
  void SetICallback_MouseEvent(TPANX_MouseCallback callback) { FICallback_MouseEvent = std::move(callback); }
  void SetICallback_MouseMoveAnyEvent(TPANX_MouseCallback callback) {
    FICallback_MouseMoveAnyEvent = std::move(callback);
  }
  void SetICallback_MouseUpAnyEvent(TPANX_MouseCallback callback) {
    FICallback_MouseUpAnyEvent = std::move(callback);
  }

  // Drawing helpers of the element (drawing module).
  void DoBorders(float a);
  void DrawCorners(float a);
  void DrawAnimated(float x, float y);

  // Unlinks the element and its subtree from the registry and the
  // interaction globals and the element from its parent (deletion).
  void Detach();
  bool Deleted() const { return FDeleted; }

  // ---- Fields (accessed directly by the kinds, the desktop and the Lua API) ----
  std::int32_t FID = -1;
  std::array<bool, 3> FMouseDown{};
  double FX = 0, FY = 0, FW = 50, FH = 50;
  TPANX_Anchor FAnchor;
  TPANX_Element* FParent = nullptr;
  bool FNoDraw = false;
  TPANX_Colour FColour{1, 1, 1, 1};
  TPANX_Colour FColour2{0.5f, 0.5f, 0.5f, 0.5f};
  TPANX_Colour FGradientColour{1, 1, 1, 1};
  TPANX_Colour FGradientColour2{0.5f, 0.5f, 0.5f, 0.5f};
  TPANX_Colour FBevelCol1{22 / 255.0f, 22 / 255.0f, 22 / 255.0f, 0};
  TPANX_Colour FBevelCol2{62 / 255.0f, 62 / 255.0f, 62 / 255.0f, 0};
  bool FBevel = false;
  TPANX_Colour FHighlightCol{0.6f, 0.6f, 0.6f, 0.3f};
  TPANX_Colour FMouseOverCol{0.6f, 0.6f, 0.6f, 0.8f};
  std::vector<TPANX_Element*> FChildren;
  bool FVisible = true;
  bool FAcceptsMouseWheel = false;
  TPANX_Font FFont;
  std::array<TPANX_Texture, 3> FTextures;
  TPANX_Texture FTextureCorners;
  TPANX_Texture FGlyph;
  bool FCorners = false;
  TPANX_Border FBorder;
  bool FOverdraw = false;
  std::u16string FHint;
  float FTileScaleX = 1, FTileScaleY = 1;
  bool FSpecial = false;
  bool FNoDrawOutsideParent = false;
  std::string FFallbackTexture;
  bool FTexture_Blend = true;
  bool FTexture_BlendFuncSet = false;
  std::array<std::uint32_t, 2> FTexture_BlendFunc{770, 771};
  bool FGradient = false;
  float FAlpha = 1;
  TPANX_Shader* FShader = nullptr;
  float FShaderTime = 0;
  bool FTile = false;
  bool FSubTexture = false;
  TPANX_SubTexture_Coords FSubCoords;
  bool FLastClickDouble = false;
  TPANX_Mask FMask;
  std::int32_t FPos = 0;
  double FPosVis = 0;
  bool FSmoothScroll = false;
  std::string FCallback_MOUSEWHEEL, FCallback_MOUSEOVER, FCallback_MOUSELEAVE, FCallback_MOUSEDOWN,
      FCallback_MOUSEMOVE, FCallback_MOUSEMOVEANY, FCallback_MOUSEUP, FCallback_MOUSEUPANY, FCallback_MOUSECLICK,
      FCallback_MOUSEDBLCLICK, FCallback_KEYDOWN, FCallback_KEYUP, FCallback_KEYPRESS, FCallback_RESIZED,
      FCallback_ANIMEND, FCallback_DISABLE, FCallback_HIDDEN;
  bool FMouseOver = false;
  bool FNoMouseEvent = false;
  bool FNoMouseEventOnlyThis = false;
  std::array<TPANX_Element*, 2> FScrollbar{};
  bool FUpdateScroll = false;
  bool FHasResized = false;
  bool FDisabled = false;
  bool FAutosize = false;
  bool FNeedAuto = true;
  TPANX_AlignH FGlyph_Align = ahLeft;
  bool FWordWrap = false;
  bool FScissor = false;
  std::int32_t FScissorBorder = 0;
  bool FIsDrawing = false;
  bool FShadowText = false;
  bool FLoopAnim = true;
  bool FPlayAnim = true;
  std::uint32_t FLastMouseClick = 0;
  std::array<std::int32_t, 2> FLastMousePos{};
  std::int32_t FTag = 0;
  float FRotateAngle = -1;
  std::uint8_t FRotateAxis = 0;
  bool FRotateFlip = false;
  TPANX_KeyCallback FICallback_KeyPress;
  TPANX_MouseCallback FICallback_MouseEvent;
  TPANX_MouseCallback FICallback_MouseMoveAnyEvent;
  TPANX_MouseCallback FICallback_MouseUpAnyEvent;

 protected:
  // Offers a pointer event to the children, topmost first, each with the
  // point in its own coordinates; true as soon as one takes it.  Children
  // removed by an earlier offer are passed over.
  template <class Offer>
  bool OfferToChildren(std::int32_t x, std::int32_t y, Offer&& offer) {
    for (std::size_t i = FChildren.size(); i-- > 0;) {
      if (i >= FChildren.size()) continue;
      TPANX_Element* c = FChildren[i];
      if (c && offer(*c, x - std::int32_t(std::trunc(c->FX)), y - std::int32_t(std::trunc(c->FY)))) return true;
    }
    return false;
  }
  // Runs a callback text with its placeholders replaced.
  void RunCallback(const std::string& text, const std::vector<std::string>& patterns,
                   const std::vector<std::string>& values);
  std::string IdText() const { return std::to_string(FID); }

  bool FDeleted = false;
};

// Interaction state (cleared when its element is deleted).
extern TPANX_Element* MouseOverGUI;
extern TPANX_Element* MouseDownEle;
extern std::uint8_t MouseDownButton;
extern TPANX_Element* PANX_KeyboardEle;
extern bool PANX_ClickTest;

// Quad helpers, window pixels from the top-left corner.
void PANX_DrawColouredQuadRGBA(float x, float y, float w, float h, float r, float g, float b, float a);
void PANX_DrawTexture(float x, float y, float w, float h, std::uint32_t texture, double tex_w, double tex_h,
                      double tex_x, double tex_y);
void PANX_DrawTexture_Actual(float x, float y, float w, float h, float t_width, float t_height, float a_width,
                             float a_height, std::uint32_t texture);
void PANX_DrawGradient(float x, float y, float w, float h, float r1, float g1, float b1, float a1, float r2,
                       float g2, float b2, float a2);
void DoBevel(float x, float y, float w, float h, float alpha, const TPANX_Colour& col1, const TPANX_Colour& col2);

}  // namespace render
