/*
 * Implements the base element of the PANX interface: a tree of boxes that handles placement,
 * textures, fonts, pointer and key events, and script callbacks. Pointer events go down the tree,
 * with children offered an event before their parent, and the element that takes it runs a Do
 * handler, which builds Lua text through RunCallback and may also call native callbacks. A
 * callback can free the elements it runs on, so each event entry opens a TPANX_EventScope:
 * PANX_FreeElement detaches at once, and the memory goes when the outermost scope closes. Handlers
 * therefore test FDeleted after a callback. Global pointers such as MouseOverGUI and the registry
 * share the elements, and forget clears them on detaching.
 */
#include "render/panx_element.h"

#include "foundation/hirestimer.h"
#include "foundation/serrorhelper.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "platform/gl.h"
#include "platform/time.h"
#include "render/font_system.h"
#include "render/ogl.h"
#include "render/panx_canvas.h"
#include "render/png_read.h"
#include "render/panx_desktop.h"
#include "render/panx_filesystem.h"
#include "render/panx_scrollbar.h"
#include "render/shader_manager.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace render {

// ---- Hooks ----------------------------------------------------------------------------------------

TPANX_LuaHost* PANXLua = nullptr;

std::string TPANX_LuaHost::SafeString_UTF8(std::u16string_view text) {
  return foundation::LuaLongString(foundation::utf16_to_utf8(text));
}

// Text is dropped silently when it is empty or when no Lua host is set, so callers need no check
// of their own.
void PANX_ToLua(const std::string& text) {
  if (!text.empty() && PANXLua) PANXLua->ToLua(text);
}

namespace {
TPANX_Clock g_system_clock;
}
TPANX_Clock* PANXClock = &g_system_clock;
// Null brings back the system clock, so PANXClock set through here is never null and DoMouseClick
// can use it unchecked.
void SetPANXClock(TPANX_Clock* clock) { PANXClock = clock ? clock : &g_system_clock; }

// The cast to 32 bits wraps after about 49.7 days, so compare two ticks by unsigned subtraction,
// as DoMouseClick does, and not by order.
std::uint32_t TPANX_Clock::TickCount() { return static_cast<std::uint32_t>(platform::tick_count_ms()); }
double TPANX_Clock::FrameTime() { return static_cast<double>(foundation::SystemTimer.FrameTime()); }

// These are plain pointers without ownership. They stay valid because forget clears them when an
// element is detached; a new global that names an element needs the same treatment there.
TPANX_Element* MouseOverGUI = nullptr;
TPANX_Element* MouseDownEle = nullptr;
std::uint8_t MouseDownButton = 0;
TPANX_Element* PANX_KeyboardEle = nullptr;
bool PANX_ClickTest = false;

// ---- Records ----------------------------------------------------------------------------------------

TPANX_Colour SetColour(float r, float g, float b, float a) { return {r, g, b, a}; }

// Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is
// ignored. 0xFF8000 gives red 1, green about 0.502 and blue 0.
TPANX_Colour SetColourBGRI(std::uint32_t c, float a) {
  return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, a};
}

// The bytes run left, top, right, bottom from the lowest up, which is not the order of the
// arguments. Left and top together give 0x00000101.
std::uint32_t SetAnchor(bool left, bool right, bool top, bool bottom) {
  return (left ? 1u : 0u) | (top ? 1u << 8 : 0u) | (right ? 1u << 16 : 0u) | (bottom ? 1u << 24 : 0u);
}

std::uint32_t PackAnchor(const TPANX_Anchor& a) { return SetAnchor(a.Left, a.Right, a.Top, a.Bottom); }

// Any nonzero byte counts as set, so a value with other numbers than 1 in its bytes still unpacks.
TPANX_Anchor UnpackAnchor(std::uint32_t v) {
  return {(v & 0xFF) != 0, ((v >> 8) & 0xFF) != 0, ((v >> 16) & 0xFF) != 0, ((v >> 24) & 0xFF) != 0};
}

TPANX_SubTexture_Coords SetSubCoords(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return {x, y, w, h};
}

// Bits are stored row by row without padding, lowest bit first. In a mask 10 wide, x = 3 and y = 2
// is bit 23, which is bit 7 of byte 2. Points outside the mask, or beyond its data, read as false.
bool GetMaskBool(const TPANX_Mask& mask, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= mask.W || y >= mask.H) return false;
  const std::size_t i = std::size_t(y) * std::size_t(mask.W) + std::size_t(x);
  if (i / 8 >= mask.Data.size()) return false;
  return (mask.Data[i / 8] >> (i % 8)) & 1u;
}

// Needs width * height * 4 bytes at bgra and sizes that are not negative. A pixel is solid when
// its alpha, the fourth byte, is above 126. The byte count rounds up: 10 by 3 pixels are 30 bits
// and take 4 bytes.
TPANX_Mask MakeMask(const std::uint8_t* bgra, std::int32_t width, std::int32_t height) {
  TPANX_Mask m;
  m.W = width;
  m.H = height;
  const std::size_t bits = std::size_t(width) * std::size_t(height);
  m.Data.assign((bits + 7) / 8, 0);
  for (std::size_t i = 0; i < bits; ++i)
    if (bgra[i * 4 + 3] > 126) m.Data[i / 8] |= std::uint8_t(1u << (i % 8));
  return m;
}

// Replaces one pattern after another over the whole text, ignoring the case of ASCII letters, so a
// later pattern also sees what an earlier one put in. "f(%ID,%b)" with %id as 7 and %b as 1
// becomes "f(7,1)". Lists of different length throw, and empty patterns are skipped.
std::string MultiStringReplace(std::string s, const std::vector<std::string>& old_pattern,
                               const std::vector<std::string>& new_pattern) {
  if (old_pattern.size() != new_pattern.size()) throw std::logic_error("Pattern array lengths differ");
  auto lower = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return t;
  };
  for (std::size_t p = 0; p < old_pattern.size(); ++p) {
    const std::string& pat = old_pattern[p];
    if (pat.empty()) continue;
    const std::string lp = lower(pat);
    // The search runs on a lower-case copy of equal length, so a hit has the same position in s
    // and the surrounding text keeps its case.
    std::string ls = lower(s), out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = ls.find(lp, pos)) != std::string::npos; pos = hit + lp.size())
      out.append(s, pos, hit - pos).append(new_pattern[p]);
    out.append(s, pos, std::string::npos);
    s = std::move(out);
  }
  return s;
}

// Releases what the texture holds, then sets it to not loaded under the new name; TryToLoadTexture
// does the loading later because ID is 0. An Index of 0 or more belongs to the texture manager and
// goes back to it, while a bare ID is deleted through OpenGL unless the name is kNoDeleteTexture.
// The old name must be tested before it is overwritten.
void SetATexture(const std::string& value, TPANX_Texture& texture) {
  if (texture.Index >= 0) {
    if (TextureManager) TextureManager->FreeTexture(texture);
  } else if (texture.ID != 0 && texture.Filename != kNoDeleteTexture) {
    if (Renderer && platform::gl::DeleteTextures) platform::gl::DeleteTextures(1, &texture.ID);
  }
  texture.Filename = value;
  texture.ID = 0;
  texture.Index = -1;
  texture.Actual = false;
  texture.Anim.Animated = false;
}

// Button 0 gives 8, button 1 gives 16 and a double click adds 64; held keys 16, 17 and 18 add 1, 4
// and 2. A double click of button 0 with key 16 held gives 8 + 64 + 1 = 73. Without a desktop the
// keys are left out.
std::uint8_t MakeShiftState(std::uint8_t button, bool double_click) {
  std::uint8_t s = button == 0 ? 8 : button == 1 ? 16 : 0;
  if (double_click) s |= 64;
  if (PANXDesktop) {
    if (PANXDesktop->GetKey(16)) s |= 1;
    if (PANXDesktop->GetKey(17)) s |= 4;
    if (PANXDesktop->GetKey(18)) s |= 2;
  }
  return s;
}

// ---- Event scope and deferred deletion ------------------------------------------------------------

namespace {
// Counts the nested event scopes; while it is above zero, freed elements wait in g_pending.
int g_event_depth = 0;
std::vector<TPANX_Element*> g_pending;

const char* b2s(bool b) { return b ? "True" : "False"; }
std::string i2s(std::int64_t v) { return std::to_string(v); }

// Clears what names e anywhere in PANX.
void forget(TPANX_Element* e) {
  if (MouseOverGUI == e) MouseOverGUI = nullptr;
  if (MouseDownEle == e) MouseDownEle = nullptr;
  if (PANX_KeyboardEle == e) PANX_KeyboardEle = nullptr;
  if (ActiveHint == e) {
    ActiveHint = nullptr;
    ActiveHintTime = 0;
  }
  if (LastHint == e) LastHint = nullptr;
  // Elements keep plain pointers to their scrollbars, so a leaving scrollbar is looked up in every
  // registered element. The scan is limited to this type because it walks the whole registry.
  if (e->ElementType() == TYPE_SCROLLBAR)
    for (std::int32_t id = 0; id < std::int32_t(PANX_Registry.Count()); ++id)
      if (TPANX_Element* o = PANX_Registry.GetElement(id); o && o != PANXDesktop)
        for (TPANX_Element*& link : o->FScrollbar)
          if (link == e) link = nullptr;
  PANX_ScrollbarsForget(e);
  // The slot is released only if it still holds this element, so one that has since taken the same
  // id is left alone.
  if (e->FID >= 0 && PANX_Registry.GetElement(e->FID) == e) PANX_Registry.RemoveElement(e->FID);
}
}  // namespace

TPANX_EventScope::TPANX_EventScope() { ++g_event_depth; }

TPANX_EventScope::~TPANX_EventScope() {
  // Only the outermost scope deletes, since the handlers of the outer ones may still be running on
  // a pending element.
  if (--g_event_depth > 0) return;
  while (!g_pending.empty()) {
    TPANX_Element* e = g_pending.back();
    // Taken off the list before the delete, so that a scope opened and closed during the
    // destructor cannot delete it again.
    g_pending.pop_back();
    delete e;
  }
}

bool TPANX_EventScope::Active() { return g_event_depth > 0; }

// Detaches first in both cases. At this point the derived part of the object still exists, so
// forget gets the real ElementType; from the base destructor the virtual call would no longer
// reach the derived class.
void PANX_FreeElement(TPANX_Element* e) {
  if (!e) return;
  e->Detach();
  if (g_event_depth > 0) {
    // Freeing the same element twice within a scope is harmless, because it is queued once.
    if (std::find(g_pending.begin(), g_pending.end(), e) == g_pending.end()) g_pending.push_back(e);
  } else {
    delete e;
  }
}

std::size_t PANX_PendingFrees() { return g_pending.size(); }

// ---- Construction and the tree ------------------------------------------------------------------------

TPANX_Element::TPANX_Element(TPANX_Element* parent, bool special) : FParent(parent), FSpecial(special) {
  FTextures[0].Linear = true;
  FTextureCorners.Filename = "corners2.png";
  FTextureCorners.Linear = true;
  // A special element goes on the desktop's own list and not into FChildren; Detach has to take
  // the same branch to remove it.
  if (special) {
    if (auto* d = dynamic_cast<TPANX_Desktop*>(parent)) d->AddSpecialChild(this);
  } else if (parent) {
    parent->AddChild(this);
  }
}

// Marks the whole subtree as deleted and clears every reference to it, but leaves the subtree
// linked below this element, so the destructor can still find and delete the children. Calling it
// again does no further harm.
void TPANX_Element::Detach() {
  if (!FDeleted) {
    FDeleted = true;
    std::vector<TPANX_Element*> stack{this};
    while (!stack.empty()) {
      TPANX_Element* e = stack.back();
      stack.pop_back();
      e->FDeleted = true;
      forget(e);
      // The id is reset after forget, which needs it to find the registry slot.
      e->FID = -1;
      for (TPANX_Element* c : e->FChildren)
        if (c) stack.push_back(c);
    }
  }
  // This runs even if the walk of an ancestor has already marked the element. Freeing a child of a
  // deleted parent must still unlink it, or both the parent's destructor and the pending list
  // would delete it.
  if (FParent) {
    if (FSpecial) {
      if (auto* d = dynamic_cast<TPANX_Desktop*>(FParent)) d->RemoveSpecialChild(this);
    } else {
      FParent->RemoveChild(this);
    }
    FParent = nullptr;
  }
}

// An element owns its children and deletes them with itself.
TPANX_Element::~TPANX_Element() {
  Detach();
  for (TPANX_Texture& t : FTextures) SetATexture("", t);
  SetATexture("", FGlyph);
  if (FShader) PANXShaderManager.FreeShader(FShader);
  FShader = nullptr;
  while (!FChildren.empty()) {
    TPANX_Element* c = FChildren.back();
    FChildren.pop_back();
    if (!c) continue;
    // The child is already off the list, so its own Detach must not go looking for a parent that
    // is being destroyed.
    c->FParent = nullptr;
    delete c;
  }
}

// Null and duplicates are ignored; a child listed twice would be deleted twice.
void TPANX_Element::AddChild(TPANX_Element* e) {
  if (e && std::find(FChildren.begin(), FChildren.end(), e) == FChildren.end()) FChildren.push_back(e);
}

void TPANX_Element::RemoveChild(TPANX_Element* child) {
  auto it = std::find(FChildren.begin(), FChildren.end(), child);
  if (it != FChildren.end()) FChildren.erase(it);
}

void TPANX_Element::DeleteChildren() {
  TPANX_EventScope scope;  // every child leaves now; memory goes with the scope
  while (!FChildren.empty()) {
    TPANX_Element* c = FChildren.back();
    if (!c) {
      FChildren.pop_back();
      continue;
    }
    // The loop ends because Detach removes c from FChildren through its FParent, so each listed
    // child must point back to this element.
    PANX_FreeElement(c);
  }
}

// The front is the end of FChildren and the back is its start. A child that is not listed changes
// nothing.
void TPANX_Element::BringChildToFront(TPANX_Element* child) {
  auto it = std::find(FChildren.begin(), FChildren.end(), child);
  if (it == FChildren.end()) return;
  FChildren.erase(it);
  FChildren.push_back(child);
}

void TPANX_Element::SendChildToBack(TPANX_Element* child) {
  auto it = std::find(FChildren.begin(), FChildren.end(), child);
  if (it == FChildren.end()) return;
  FChildren.erase(it);
  FChildren.insert(FChildren.begin(), child);
}

void TPANX_Element::BringToFront() {
  if (FParent) FParent->BringChildToFront(this);
}

void TPANX_Element::SendToBack() {
  if (FParent) FParent->SendChildToBack(this);
}

// Climbs from e to the root, so an element contains itself, and null is contained in nothing.
bool TPANX_Element::Contains(const TPANX_Element* e) const {
  for (; e; e = e->FParent)
    if (e == this) return true;
  return false;
}

// Null stands for the desktop. The position stays relative, so the element moves on screen with
// its new parent and is not resized.
bool TPANX_Element::ChangeParent(TPANX_Element* new_parent) {
  if (FSpecial || FDeleted) return false;
  if (!new_parent) new_parent = PANXDesktop;
  if (!new_parent || new_parent == FParent) return false;
  // A new parent inside this element would close a loop, and every walk along FParent would then
  // run forever.
  if (new_parent->Deleted() || Contains(new_parent)) return false;
  if (FParent) FParent->RemoveChild(this);
  FParent = new_parent;
  new_parent->AddChild(this);
  return true;
}

// ---- Geometry ---------------------------------------------------------------------------------------

double TPANX_Element::GetAbsX() const { return FParent ? FX + FParent->GetAbsX() : FX; }
double TPANX_Element::GetAbsY() const { return FParent ? FY + FParent->GetAbsY() : FY; }

void TPANX_Element::SetWidth(double value) {
  // The old size is read before the change, because children work out their shift from the
  // difference between it and the new size.
  const TPANX_Size old = GetSize();
  FW = value;
  for (std::size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i]) FChildren[i]->Resized(old);
  if (old.W != FW) FHasResized = true;
}

void TPANX_Element::SetHeight(double value) {
  const TPANX_Size old = GetSize();
  FH = value;
  for (std::size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i]) FChildren[i]->Resized(old);
  if (old.H != FH) FHasResized = true;
}

void TPANX_Element::SetXYWH(double x, double y, double w, double h) {
  FX = x;
  FY = y;
  // Children are adjusted in two passes. SetHeight reads its old size after the width has changed,
  // so the second pass sees no difference in width and does not apply it again.
  SetWidth(w);
  SetHeight(h);
}

bool TPANX_Element::DifferentSize(const TPANX_Size& old) const {
  return old.X != FX || old.Y != FY || old.W != FW || old.H != FH;
}

// p is the size the parent had before, while FParent already holds the new one. When the parent
// grows from 200 to 300 wide, a child anchored left and right gets 100 wider, one anchored right
// moves by 100, and one with neither moves by 50. Left and top alone means nothing to do.
void TPANX_Element::Resized(const TPANX_Size& p) {
  if (FAnchor.Left && FAnchor.Top && !FAnchor.Right && !FAnchor.Bottom) return;
  if (!FParent) return;
  const double dw = FParent->FW - p.W, dh = FParent->FH - p.H;
  const TPANX_Size old = GetSize();
  bool do_children = false;
  if (FAnchor.Right && FAnchor.Left) {
    FW += dw;
    do_children = true;
  } else if (FAnchor.Right) {
    FX += dw;
  } else if (!FAnchor.Left) {
    // Half of an odd change is cut toward zero: -5 moves the element by -2, and two separate steps
    // of 1 do not move it at all.
    FX += std::trunc(dw * 0.5);
  }
  if (FAnchor.Bottom && FAnchor.Top) {
    FH += dh;
    do_children = true;
  } else if (FAnchor.Bottom) {
    FY += dh;
  } else if (!FAnchor.Top) {
    FY += std::trunc(dh * 0.5);
  }
  // Only a change of this element's size concerns its children. A mere move does not, since their
  // positions are relative to it.
  if (do_children)
    for (std::size_t i = 0; i < FChildren.size(); ++i)
      if (FChildren[i]) FChildren[i]->Resized(old);
  if (DifferentSize(old)) FHasResized = true;
}

void TPANX_Element::DoResize() {
  RunCallback(FCallback_RESIZED, {"%id"}, {IdText()});
  // FParent is read after the callback, which may have freed this element; Detach then leaves it
  // null.
  if (FParent) FParent->ChildResized(this);
}

// Touching an edge still counts as on screen, and without a desktop nothing is reported as
// outside.
bool TPANX_Element::OutsideScreen() const {
  if (!PANXDesktop) return false;
  const double ax = std::trunc(GetAbsX()), ay = std::trunc(GetAbsY());
  return !(ax + FW >= 0 && ax <= PANXDesktop->FW && ay <= PANXDesktop->FH && ay + FH >= 0);
}

bool TPANX_Element::OutsideParent() const {
  if (!FParent) return false;
  double x = FX, y = FY;
  // Children of these two types are shifted by the scroll position before the test. With FY = 500,
  // FPosVis = 450 and a parent 100 high, y is 50 and the child counts as inside.
  if (FParent->ElementType() == TYPE_SCROLLBOX || FParent->ElementType() == TYPE_CUSTOMLISTBOX) {
    x = FX - FParent->HorzScrollPos();
    y = FY - FParent->FPosVis;
  }
  return !(x + FW >= 0 && x <= FParent->FW && y + FH >= 0 && y <= FParent->FH);
}

// ---- State ------------------------------------------------------------------------------------------

void TPANX_Element::RunCallback(const std::string& text, const std::vector<std::string>& patterns,
                                const std::vector<std::string>& values) {
  // This test keeps scripts from being called for an element that has already been freed but still
  // waits in a scope.
  if (text.empty() || FDeleted) return;
  PANX_ToLua(MultiStringReplace(text, patterns, values));
}

void TPANX_Element::SetVisible(bool value) {
  if (value == FVisible) return;
  // The scope keeps this element in memory if the callback frees it. The flag is set first, so the
  // script sees the new state; showing runs no callback.
  TPANX_EventScope scope;
  FVisible = value;
  if (!value) RunCallback(FCallback_HIDDEN, {"%id"}, {IdText()});
}

void TPANX_Element::SetDisabled(bool value) {
  if (value == FDisabled) return;
  TPANX_EventScope scope;
  FDisabled = value;
  if (value) RunCallback(FCallback_DISABLE, {"%id"}, {IdText()});
}

// One hidden ancestor hides the element; FVisible alone tells just its own state.
bool TPANX_Element::GetVisible() const {
  for (const TPANX_Element* e = this; e; e = e->FParent)
    if (!e->FVisible) return false;
  return true;
}

bool TPANX_Element::GetEnabled() const {
  for (const TPANX_Element* e = this; e; e = e->FParent)
    if (e->FDisabled) return false;
  return true;
}

// Alphas multiply up the tree: 0.5 inside a parent of 0.5 gives 0.25.
float TPANX_Element::GetAlpha() const { return FParent ? FAlpha * FParent->GetAlpha() : FAlpha; }

// A deleted element clears the focus instead of leaving a pointer to itself behind.
void TPANX_Element::SetKeyboardFocus() {
  // The desktop hears every key anyway: focus on it means no focus.
  PANX_KeyboardEle = (this == PANXDesktop || FDeleted) ? nullptr : this;
  if (PANXDesktop) PANXDesktop->ResetKeys2();
}

// Drops the pressed state for the whole subtree, so that a later release on any of these elements
// does not become a click.
void TPANX_Element::ClearMouseDown() {
  for (std::size_t i = FChildren.size(); i-- > 0;)
    if (FChildren[i]) FChildren[i]->ClearMouseDown();
  FMouseDown = {false, false, false};
}

void TPANX_Element::SetHint(const std::u16string& value) {
  if (value == FHint) return;
  TPANX_EventScope scope;
  FHint = value;
  // DoMouseMove sets a hint when the pointer enters, so with the pointer already here the new text
  // has to be activated at once or it would wait until the pointer left and came back.
  if (MouseOverGUI == this) {
    ActiveHint = nullptr;
    LastHint = nullptr;
    if (!FHint.empty() && PANXDesktop) SetActiveHint(this, PANXDesktop->FMouseX, PANXDesktop->FMouseY);
  }
}

void TPANX_Element::DoPlayAnim(bool value) {
  FPlayAnim = value;
  // Starting resets the running state of the animation; stopping leaves it as it is.
  if (value) FTextures[0].AnimLive = {};
}

void TPANX_Element::SetBlendFunc(std::uint32_t a, std::uint32_t b) {
  FTexture_BlendFuncSet = true;
  FTexture_BlendFunc = {a, b};
}

void TPANX_Element::SetRotate(std::uint8_t axis, bool flip, float angle) {
  FRotateAxis = axis;
  FRotateFlip = flip;
  FRotateAngle = angle;
}

// ---- Textures and mask ------------------------------------------------------------------------------

void TPANX_Element::SetTexture(const std::string& value) { SetATexture(value, FTextures[0]); }

// Shows an OpenGL texture that stays the caller's. The marker name keeps SetATexture from deleting
// it, so the caller must keep it alive while it is shown here.
void TPANX_Element::SetTextureID(std::uint32_t id, std::int32_t width, std::int32_t height, std::int32_t a_width,
                                 std::int32_t a_height) {
  TPANX_Texture& t = FTextures[0];
  SetATexture("", t);
  t.Filename = kNoDeleteTexture;
  t.ID = id;
  t.Width = width;
  t.Height = height;
  t.AWidth = a_width;
  t.AHeight = a_height;
  t.Actual = width != a_width || height != a_height;
  t.Anim.Animated = false;
}

// Tries the named file, then the fallback. After both fail the name is empty, so later calls
// return at once instead of trying and logging the same failure again.
void TPANX_Element::TryToLoadTexture(TPANX_Texture& texture, bool background) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (texture.Filename.empty() || texture.ID != 0) return;
    try {
      if (TextureManager) TextureManager->LoadTexture(texture);
    } catch (const std::exception& e) {
      texture.ID = 0;
      texture.Index = -1;
      foundation::SError("PANX_Texture", e.what());
    }
    if (texture.ID != 0) {
      // The element takes the image size only while both sides are still 0; a size set on either
      // side wins.
      if (background && FW == 0 && FH == 0) {
        FW = texture.Width;
        FH = texture.Height;
      }
      return;
    }
    // The fallback is used up by the first texture that fails, so another texture of this element
    // finds none.
    texture.Filename = FFallbackTexture;
    FFallbackTexture.clear();
  }
}

void TPANX_Element::ForceTextures() {
  // The corner texture is loaded without the size rule, since its dimensions say nothing about the
  // element.
  TryToLoadTexture(FTextureCorners, false);
  for (TPANX_Texture& t : FTextures) TryToLoadTexture(t, true);
  for (std::size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i]) FChildren[i]->ForceTextures();
}

namespace {
// Decodes a PNG into B G R A rows from the top; false when it is no PNG.
// Grey and colour images without an alpha channel read as opaque whatever
// their transparency chunk says; palette images keep their transparency.
bool decode_mask_png(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& bgra, std::int32_t& w,
                     std::int32_t& h) {
  // In a PNG the colour type is byte 25: 8 bytes of signature, 8 of chunk header, then width,
  // height and bit depth. It must come from the file, because the decoded rows have an alpha byte
  // in every case.
  if (file.size() < 26) return false;
  const std::uint8_t colour_type = file[25];
  if (!DecodePNG(file, PNG_FORMAT_BGRA, bgra, w, h)) return false;
  if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_RGB)
    for (std::size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 255;
  return true;
}
}  // namespace

void TPANX_Element::SetMask(const std::string& file_name) {
  // The old mask goes first, so after any failure the element has no mask and InArea falls back to
  // the plain rectangle. A file that cannot be opened is passed over silently, an unreadable one
  // is logged.
  FMask = {};
  std::string name = file_name;
  foundation::TKQStream stream =
      CustomTextureLoader ? CustomTextureLoader(name) : OpenDataFile(std::string(TextureDirectory) + name);
  if (!stream) return;
  std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
  std::vector<std::uint8_t> bgra;
  std::int32_t w = 0, h = 0;
  if (!decode_mask_png(file, bgra, w, h)) {
    foundation::SError("PANX_SetMask", "Mask " + file_name + " is not a readable PNG image");
    return;
  }
  FMask = MakeMask(bgra.data(), w, h);
}

// x and y are relative to the element, with the far edges included. The mask is stretched over the
// element: with FW = 100 and a mask 50 wide, x = 30 reads column 15, and x = 100 gives 50, which
// is clamped to 49.
bool TPANX_Element::InArea(double x, double y) const {
  if (!(x >= 0 && x <= FW && y >= 0 && y <= FH)) return false;
  if (FMask.Data.empty()) return true;
  // The far edges map onto the last mask column and row.
  std::int32_t mx = FW > 0 ? std::int32_t(std::trunc(x / FW * FMask.W)) : 0;
  std::int32_t my = FH > 0 ? std::int32_t(std::trunc(y / FH * FMask.H)) : 0;
  mx = std::clamp(mx, 0, std::max(FMask.W - 1, 0));
  my = std::clamp(my, 0, std::max(FMask.H - 1, 0));
  return GetMaskBool(FMask, mx, my);
}

// ---- Fonts ------------------------------------------------------------------------------------------

void TPANX_Element::SetFontName(const std::string& value) {
  // Reads "name;scale;min;max;gap", where parts may be empty or left off. "main.kqf;1.5;;;2" sets
  // scale 1.5, both ranges 0 and a gap of 2. Clearing the font pointer makes GetFont look it up
  // again.
  FFont.Font = nullptr;
  FFont.Scale = 1;
  FFont.MinRange = 0;
  FFont.MaxRange = 0;
  FFont.CharGap = 0;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Running one step past the end stores the last part too, and gives an empty value one empty
  // part, so parts[0] always exists.
  for (std::size_t i = 0; i <= value.size(); ++i)
    if (i == value.size() || value[i] == ';') {
      parts.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  // The whole part has to be a finite number; "1.5x" counts as unreadable and gives the default.
  auto number = [](const std::string& s, double def) {
    if (s.empty()) return def;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return (end && *end == 0 && std::isfinite(v)) ? v : def;
  };
  FFont.Name = parts[0];
  if (parts.size() > 1) FFont.Scale = number(parts[1], 1);
  if (parts.size() > 2) FFont.MinRange = number(parts[2], 0);
  if (parts.size() > 3) FFont.MaxRange = number(parts[3], 0);
  if (parts.size() > 4) {
    const double g = number(parts[4], 0);
    FFont.CharGap = (g >= 0 && g <= 65535 && g == std::trunc(g)) ? std::uint16_t(g) : 0;
  }
}

void TPANX_Element::SetFontScale(double value) {
  FFont.Font = nullptr;
  FFont.Scale = value;
}

// Looks the font up on first use and keeps it until the name or scale changes. If none is found
// the pointer stays null, and the next call tries again.
void TPANX_Element::GetFont() {
  if (FFont.Font) return;
  if (FontFileExtension(FFont.Name).empty()) FFont.Name += ".kqf";
  FFont.Font = FontManager().GetFont("\\fonts\\" + FFont.Name, FFont.Scale);
}

namespace {
// Takes one record of five bytes off the front: character count, red, green, blue and a flag. The
// bytes 3, 255, 0, 0, 0 make three characters red. A nonzero flag gives alpha 0, which
// DrawColouredText reads as the default colour; bytes missing at the end count as 0.
void ExtractColour(std::string& format, TPANX_Colour& colour, std::int32_t& count) {
  if (format.empty()) return;
  const auto byte = [&](std::size_t i) { return i < format.size() ? std::uint8_t(format[i]) : std::uint8_t(0); };
  count = byte(0);
  colour = {byte(1) / 255.0f, byte(2) / 255.0f, byte(3) / 255.0f, byte(4) == 0 ? 1.0f : 0.0f};
  format.erase(0, std::min<std::size_t>(5, format.size()));
}
}  // namespace

// Draws the text run by run, using up its own copies of text and format; text left after the last
// record gets def_c. Nothing is drawn until GetFont has found a font. Gap and range are set on the
// font object itself, so they have to be put back before returning.
void TPANX_Element::DrawColouredText(std::u16string text, std::string format, float x, float y, float a,
                                     const TPANX_Colour& def_c) {
  TOGL_Font_Base* font = FFont.Font;
  if (!font) return;
  const std::uint16_t gap = FFont.CharGap;
  font->SetCharGap(gap);
  const double saved_min = font->MinRange(), saved_max = font->MaxRange();
  const bool ranged = FFont.MinRange != 0 || FFont.MaxRange != 0;
  if (ranged) {
    font->SetMinRange(FFont.MinRange);
    font->SetMaxRange(FFont.MaxRange);
  }
  const float es = float(ExtraSpacing);
  const float step_h = float(font->StepH());
  // The loop empties text, but the underline and strike-through still need the full width
  // afterwards.
  const std::u16string whole = text;
  if (FFont.Background.A > 0)
    PANX_DrawColouredQuadRGBA(x - es, y, float(font->TextWidth(whole, gap)) + 2 * es, step_h, FFont.Background.R,
                              FFont.Background.G, FFont.Background.B, FFont.Background.A * a);
  float pen = 0;
  const float win_h = float(PANXCanvas->Height());
  while (!text.empty()) {
    TPANX_Colour c = def_c;
    std::int32_t count = std::int32_t(text.size());
    if (!format.empty()) ExtractColour(format, c, count);
    if (c.A == 0) c = def_c;
    count = std::clamp<std::int32_t>(count, 0, std::int32_t(text.size()));
    // A count of 0 in the last record takes the rest of the text, otherwise the loop would go on
    // without using anything up. Earlier zero counts still use up their record.
    if (count == 0 && format.empty()) count = std::int32_t(text.size());
    const std::u16string run = text.substr(0, std::size_t(count));
    if (FShadowText) {
      font->SetFontShader(0, 0, 0, a * c.A);
      font->DrawText(run, x + pen - 1, y + 1);
    }
    font->SetFontShader(c.R, c.G, c.B, a * c.A);
    FontShaderOutline(HasStyle(FFont.Style, fsOutline));
    if (HasStyle(FFont.Style, fsOutline2)) {
      // Each glyph is drawn twice, black with the upper limit halved toward lo, then coloured with
      // the full range: 0.2 and 0.6 give 0.4 for the black pass. Without a range of its own, hi is
      // the saved maximum, so the last SetMaxRange also restores the font.
      const double lo = ranged ? FFont.MinRange : saved_min, hi = ranged ? FFont.MaxRange : saved_max;
      for (char16_t ch : run) {
        font->SetMaxRange(lo + std::fabs(hi - lo) / 2);
        font->SetFontShader(0, 0, 0, a * c.A);
        // DrawChar is given the height measured from the bottom of the canvas, unlike DrawText,
        // which is given y as it is.
        font->DrawChar(ch, x + pen, win_h - y);
        font->SetMaxRange(hi);
        font->SetFontShader(c.R, c.G, c.B, a * c.A);
        font->DrawChar(ch, x + pen, win_h - y);
        pen += float(font->CharW(ch));
      }
    } else {
      pen += float(font->DrawText(run, x + pen, y));
    }
    text.erase(0, std::size_t(count));
  }
  const float tw = float(font->TextWidth(whole, gap)) + 2 * es;
  if (HasStyle(FFont.Style, fsUnderline))
    PANX_DrawColouredQuadRGBA(x - es, y + es + step_h + 2 * es - 2, tw, 1, def_c.R, def_c.G, def_c.B, a * def_c.A);
  if (HasStyle(FFont.Style, fsStrikeThrough))
    PANX_DrawColouredQuadRGBA(x - es, y + es + float(font->StepH() / 2) + es - 2, tw, 1, def_c.R, def_c.G, def_c.B,
                              a * def_c.A);
  FontShaderOutline(false);
  font->SetCharGap(0);
  if (ranged) {
    font->SetMinRange(saved_min);
    font->SetMaxRange(saved_max);
  }
}

// ---- Pointer ------------------------------------------------------------------------------------------

bool TPANX_Element::MouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) {
  // True means the press was taken, which ends the search in the callers. The area is tested
  // before AddMouseOffset, because size and mask belong to the element and not to its content.
  TPANX_EventScope scope;
  if (!FVisible || FNoMouseEvent || !GetEnabled() || !InArea(x, y)) return false;
  AddMouseOffset(x, y);
  if (OfferToChildren(x, y, [&](TPANX_Element& c, std::int32_t cx, std::int32_t cy) { return c.MouseDown(button, cx, cy); }))
    return true;
  // Such an element lets the press through to whatever lies behind it, though its children have
  // had their chance.
  if (FNoMouseEventOnlyThis) return false;
  DoMouseDown(button, x, y);
  // The handler may have freed this element, and forget has then already run; setting the pointer
  // now would leave it dangling.
  if (!FDeleted) {
    MouseDownEle = this;
    MouseDownButton = button;
  }
  if (button < 3) FMouseDown[button] = true;
  return true;
}

bool TPANX_Element::MouseMove(std::int32_t x, std::int32_t y) {
  TPANX_EventScope scope;
  // Unlike the other pointer events, a move can also reach a disabled element if MovesWhenDisabled
  // allows it.
  if (!FVisible || FNoMouseEvent || !(GetEnabled() || MovesWhenDisabled()) || !InArea(x, y)) return false;
  AddMouseOffset(x, y);
  if (OfferToChildren(x, y, [&](TPANX_Element& c, std::int32_t cx, std::int32_t cy) { return c.MouseMove(cx, cy); }))
    return true;
  if (FNoMouseEventOnlyThis) return false;
  DoMouseMove(x, y);
  return true;
}

bool TPANX_Element::MouseUp(std::uint8_t button, std::int32_t x, std::int32_t y) {
  TPANX_EventScope scope;
  if (!FVisible || FNoMouseEvent || !GetEnabled() || !InArea(x, y)) return false;
  AddMouseOffset(x, y);
  if (OfferToChildren(x, y, [&](TPANX_Element& c, std::int32_t cx, std::int32_t cy) { return c.MouseUp(button, cx, cy); }))
    return true;
  if (FNoMouseEventOnlyThis) return false;
  DoMouseUp(button, x, y);
  MouseDownEle = nullptr;
  if (button < 3) {
    // A click needs the press and the release on the same element. DoMouseUp comes first, so the
    // script hears the release before the click.
    if (FMouseDown[button]) DoMouseClick(button, x, y);
    FMouseDown[button] = false;
  }
  return true;
}

bool TPANX_Element::MouseWheel(std::int32_t x, std::int32_t y, std::int32_t delta) {
  TPANX_EventScope scope;
  if (!FVisible || FNoMouseEvent || !GetEnabled() || !InArea(x, y)) return false;
  // Read before the handlers run, since they may change it. An element that does not accept the
  // wheel still runs its handler, but returns false so that the search goes on.
  const bool accepts = FAcceptsMouseWheel;
  AddMouseOffset(x, y);
  if (OfferToChildren(x, y, [&](TPANX_Element& c, std::int32_t cx, std::int32_t cy) { return c.MouseWheel(cx, cy, delta); }))
    return true;
  if (FNoMouseEventOnlyThis) return false;
  DoMouseWheel(x, y, delta);
  return accepts;
}

// There is no area test here, so elements hear of moves anywhere. The lambda returns false so that
// no child ends the round.
void TPANX_Element::MouseMove_Any(std::int32_t x, std::int32_t y) {
  TPANX_EventScope scope;
  if (!FVisible || FNoMouseEvent || !GetEnabled()) return;
  AddMouseOffset(x, y);
  OfferToChildren(x, y, [&](TPANX_Element& c, std::int32_t cx, std::int32_t cy) {
    c.MouseMove_Any(cx, cy);
    return false;
  });
  if (!FNoMouseEventOnlyThis) DoMouseMove_Any(x, y);
}

void TPANX_Element::MouseUp_Any(std::uint8_t button, std::int32_t x, std::int32_t y) {
  TPANX_EventScope scope;
  if (!FVisible || FNoMouseEvent || !GetEnabled()) return;
  AddMouseOffset(x, y);
  OfferToChildren(x, y, [&](TPANX_Element& c, std::int32_t cx, std::int32_t cy) {
    c.MouseUp_Any(button, cx, cy);
    return false;
  });
  if (!FNoMouseEventOnlyThis) DoMouseUp_Any(button, x, y);
  // Clears a press that was released elsewhere. For one release this has to run after MouseUp,
  // which needs the flag to recognise a click.
  if (button < 3) FMouseDown[button] = false;
}

// Disabled elements count as well, since GetEnabled is not asked. An element that ignores the
// mouse only for itself counts where one of its children does.
bool TPANX_Element::MouseOverElements(std::int32_t x, std::int32_t y) {
  if (FNoMouseEventOnlyThis && FVisible && FAlpha > 0) {
    return OfferToChildren(
        x, y, [](TPANX_Element& c, std::int32_t cx, std::int32_t cy) { return c.MouseOverElements(cx, cy); });
  }
  return !FNoMouseEvent && FVisible && FAlpha > 0 && InArea(x, y);
}

void TPANX_Element::DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) {
  RunCallback(FCallback_MOUSEDOWN, {"%id", "%b", "%x", "%y"}, {IdText(), i2s(button), i2s(x), i2s(y)});
  // The two flags after the element mean pressed and double click. Each listener is preceded by a
  // test of FDeleted because the one before it may have freed the element.
  if (FICallback_MouseEvent && !FDeleted) FICallback_MouseEvent(this, true, false, button, x, y, 0);
  if (PANX_ClickTest && !FDeleted) PANX_ToLua("FROMKQ_CLICKTEST({DOWN=true,ID=" + IdText() + "})");
}

void TPANX_Element::DoMouseUp(std::uint8_t button, std::int32_t x, std::int32_t y) {
  RunCallback(FCallback_MOUSEUP, {"%id", "%b", "%x", "%y"}, {IdText(), i2s(button), i2s(x), i2s(y)});
  if (FICallback_MouseEvent && !FDeleted) FICallback_MouseEvent(this, false, false, button, x, y, 0);
  if (PANX_ClickTest && !FDeleted) PANX_ToLua("FROMKQ_CLICKTEST({DOWN=false,ID=" + IdText() + "})");
}

void TPANX_Element::DoMouseWheel(std::int32_t x, std::int32_t y, std::int32_t delta) {
  if (FScrollbar[0]) FScrollbar[0]->MouseWheelScroll(delta);
  // Button 255 marks a wheel event for the native callback, as 254 marks a move with no button
  // held.
  if (delta != 0 && FICallback_MouseEvent && !FDeleted) FICallback_MouseEvent(this, false, false, 255, x, y, delta);
  RunCallback(FCallback_MOUSEWHEEL, {"%id", "%delta", "%x", "%y"}, {IdText(), i2s(delta), i2s(x), i2s(y)});
}

void TPANX_Element::DoMouseMove(std::int32_t x, std::int32_t y) {
  if (!ActiveHint && LastHint && LastHint != this && !FMouseOver) PANX_ToLua("HideFloatingHint();");
  // Runs once on entering: the element left behind is told first, then this one. The pointer to
  // the former cannot dangle, because forget clears it.
  if (MouseOverGUI != this) {
    if (TPANX_Element* prev = MouseOverGUI) {
      prev->FMouseOver = false;
      prev->RunCallback(prev->FCallback_MOUSELEAVE, {"%id", "%x", "%y"}, {prev->IdText(), i2s(x), i2s(y)});
    }
    // The leave callback may have freed this element, which must not become MouseOverGUI then.
    if (FDeleted) return;
    FMouseOver = true;
    MouseOverGUI = this;
    RunCallback(FCallback_MOUSEOVER, {"%id", "%x", "%y"}, {IdText(), i2s(x), i2s(y)});
    if (!FHint.empty() && !FDeleted)
      SetActiveHint(this, std::int32_t(std::trunc(GetAbsX() + x)), std::int32_t(std::trunc(GetAbsY() + y)));
  }
  RunCallback(FCallback_MOUSEMOVE, {"%id", "%x", "%y", "%left", "%right"},
              {IdText(), i2s(x), i2s(y), b2s(FMouseDown[0]), b2s(FMouseDown[1])});
  if (FICallback_MouseEvent && !FDeleted) {
    if (FMouseDown[0])
      FICallback_MouseEvent(this, true, false, 0, x, y, 0);
    else if (FMouseDown[1])
      FICallback_MouseEvent(this, true, false, 1, x, y, 0);
    else if (FMouseDown[2])
      FICallback_MouseEvent(this, true, false, 2, x, y, 0);
    else
      FICallback_MouseEvent(this, false, false, 254, x, y, 0);
  }
}

void TPANX_Element::DoMouseMove_Any(std::int32_t x, std::int32_t y) {
  if (FICallback_MouseMoveAnyEvent && !FDeleted) FICallback_MouseMoveAnyEvent(this, false, false, 254, x, y, 0);
  RunCallback(FCallback_MOUSEMOVEANY, {"%id", "%x", "%y", "%left", "%right"},
              {IdText(), i2s(x), i2s(y), b2s(FMouseDown[0]), b2s(FMouseDown[1])});
}

void TPANX_Element::DoMouseUp_Any(std::uint8_t button, std::int32_t x, std::int32_t y) {
  if (FICallback_MouseUpAnyEvent && !FDeleted) FICallback_MouseUpAnyEvent(this, false, false, button, x, y, 0);
  RunCallback(FCallback_MOUSEUPANY, {"%id", "%b", "%x", "%y"}, {IdText(), i2s(button), i2s(x), i2s(y)});
}

void TPANX_Element::DoMouseClick(std::uint8_t button, std::int32_t x, std::int32_t y) {
  FLastClickDouble = false;
  const std::uint32_t now = PANXClock->TickCount();
  const std::string id = IdText();  // the text of a deleted element no longer runs
  // A second click on the same pixel within the double click time plus 100 ms is a double click
  // and replaces the plain one; with a time of 500 it must come in under 600. The unsigned
  // difference stays right when the tick count wraps, and 0 means no click so far.
  if (FLastMouseClick != 0 && x == FLastMousePos[0] && y == FLastMousePos[1] &&
      std::uint32_t(now - FLastMouseClick) < PANXClock->DoubleClickTime() + 100) {
    FLastClickDouble = true;
    RunCallback(FCallback_MOUSEDBLCLICK, {"%id", "%b", "%x", "%y"}, {id, i2s(button), i2s(x), i2s(y)});
    if (FICallback_MouseEvent && !FDeleted) FICallback_MouseEvent(this, false, true, button, x, y, 0);
    // A position of -1, -1 keeps a quick third click from counting as another double click.
    FLastMousePos = {-1, -1};
  } else {
    RunCallback(FCallback_MOUSECLICK, {"%id", "%b", "%x", "%y"}, {id, i2s(button), i2s(x), i2s(y)});
    FLastMousePos = {x, y};
  }
  FLastMouseClick = now;
}

// ---- Keys -------------------------------------------------------------------------------------------

void TPANX_Element::KeyDown(std::uint32_t key) {
  TPANX_EventScope scope;
  // Both tests include the ancestors, so an element that holds the focus inside a hidden or
  // disabled window gets no keys. The same holds for the other three key entries.
  if (GetVisible() && GetEnabled()) DoKeyDown(key);
}

void TPANX_Element::KeyUp(std::uint32_t key) {
  TPANX_EventScope scope;
  if (GetVisible() && GetEnabled()) DoKeyUp(key);
}

void TPANX_Element::KeyPress(std::uint32_t key) {
  TPANX_EventScope scope;
  if (GetVisible() && GetEnabled()) DoKeyPress(key);
}

void TPANX_Element::WMChar(std::uint16_t c) {
  TPANX_EventScope scope;
  if (GetVisible() && GetEnabled()) DoWMChar(c);
}

void TPANX_Element::DoKeyDown(std::uint32_t key) { RunCallback(FCallback_KEYDOWN, {"%id", "%k"}, {IdText(), i2s(key)}); }

void TPANX_Element::DoKeyUp(std::uint32_t key) { RunCallback(FCallback_KEYUP, {"%id", "%k"}, {IdText(), i2s(key)}); }

void TPANX_Element::DoKeyPress(std::uint32_t key) {
  RunCallback(FCallback_KEYPRESS, {"%id", "%k"}, {IdText(), i2s(key)});
  if (FICallback_KeyPress && !FDeleted) FICallback_KeyPress(this, key);
}

// Slot 0 is the one that the mouse wheel moves in DoMouseWheel; other slots than 0 and 1 are
// ignored. An unknown id or one of another type clears the slot and logs why.
void TPANX_Element::SetScrollbar(std::int32_t id, std::int32_t i) {
  if (i < 0 || i > 1) return;
  TPANX_Element* e = PANX_Registry.GetElement(id);
  if (e && e->ElementType() == TYPE_SCROLLBAR) {
    FScrollbar[std::size_t(i)] = e;
    return;
  }
  FScrollbar[std::size_t(i)] = nullptr;
  if (e)
    foundation::SError("PANX_Set", "Element with ID <" + i2s(id) + "> is not a TYPE_SCROLLBAR");
  else
    foundation::SError("PANX_Set", "Unable to find Scrollbar with ID <" + i2s(id) + ">");
}

}  // namespace render
