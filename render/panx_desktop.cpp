/*
 * Holds the root of the element tree and the global state around it: the id registry, the hint
 * timer and the start and close sequence. Input enters at the desktop, which passes pointer events
 * down the tree and keys to the focused element, then runs its own handlers. Elements are made by
 * CreateAElement and get their ids from the registry, whose vector index is the id. PANXStart
 * closes what was open before it builds a new desktop, and PANXClose resets the global pointers
 * into the old tree. A restart is only a flag until PANX_Restart_Check finds the Lua host idle.
 */
#include "render/panx_desktop.h"

#include "foundation/pdebug.h"
#include "foundation/serrorhelper.h"
#include "platform/time.h"
#include "render/font_system.h"
#include "render/ogl.h"
#include "render/panx.h"
#include "render/panx_buttons.h"
#include "render/panx_checkbox.h"
#include "render/panx_customlist.h"
#include "render/panx_edit.h"
#include "render/panx_listbox.h"
#include "render/panx_scrollbar.h"
#include "render/panx_unitlist.h"
#include "render/panx_canvas.h"
#include "render/panx_label.h"
#include "render/panx_scissor.h"

#include <algorithm>

namespace render {

TPANX_Desktop* PANXDesktop = nullptr;
TPANX_Registry PANX_Registry;

// ActiveHint is the element waiting for its hint and LastHint the one whose hint was shown last.
// ActiveHintTime counts up while ActiveHint is set and down after a hint was shown.
TPANX_Element* ActiveHint = nullptr;
TPANX_Element* LastHint = nullptr;
double ActiveHintTime = 0;
std::int32_t ActiveHintX = 0, ActiveHintY = 0;

void (*PANX_SetCursorPos)() = nullptr;
void (*CustomPANXReset)() = nullptr;
TPANX_StartHost* PANXStartHost = nullptr;

namespace {
// Set by PANX_Restart and cleared by PANXClose, so one request closes the toolkit once.
bool g_restart = false;
}

// ---- Desktop ----------------------------------------------------------------------------------

TPANX_Desktop::TPANX_Desktop() : TPANX_Element(nullptr, false) {
  FColour = {1, 1, 1, 1};
  FW = PANX_DESKTOP_DEF_WIDTH;
  FH = PANX_DESKTOP_DEF_HEIGHT;
  FScissor = true;
}

TPANX_Desktop::~TPANX_Desktop() {
  // A child leaves the list and loses its parent link before it is deleted, so its destructor
  // cannot reach the half-destroyed desktop through FParent.
  while (!FSpecialChildren.empty()) {
    TPANX_Element* e = FSpecialChildren.back();
    FSpecialChildren.pop_back();
    e->FParent = nullptr;
    delete e;
  }
  FCursor = nullptr;
}

void TPANX_Desktop::CreateCursor() {
  FCursor = new TPANX_Element(this, true);
  // The cursor is not in the registry. Looking up -1 gives the desktop, so scripts cannot reach
  // the cursor by id.
  FCursor->FID = -1;
  FCursor->FVisible = false;
}

void TPANX_Desktop::AddSpecialChild(TPANX_Element* e) {
  // A second entry for the same element would be drawn twice and deleted twice by the destructor.
  if (std::find(FSpecialChildren.begin(), FSpecialChildren.end(), e) == FSpecialChildren.end())
    FSpecialChildren.push_back(e);
}

void TPANX_Desktop::RemoveSpecialChild(TPANX_Element* e) {
  auto it = std::find(FSpecialChildren.begin(), FSpecialChildren.end(), e);
  if (it != FSpecialChildren.end()) FSpecialChildren.erase(it);
  if (e == FCursor) FCursor = nullptr;
}

bool TPANX_Desktop::GetKey(std::int64_t index) const {
  // The range test comes first, so an index from outside, negative or huge, gives false without
  // touching the vector.
  return index >= 0 && index < 65536 && FKeys[std::size_t(index)];
}

// Forgets the pending key presses but leaves FKeys alone. A key held during the call gives no
// press on release, and its repeated downs do not arm it again because FKeys still marks it as
// down.
void TPANX_Desktop::ResetKeys2() { std::fill(FKeys2.begin(), FKeys2.end(), false); }

void TPANX_Desktop::DoDraw() { TPANX_Element::DoDraw(); }

void TPANX_Desktop::SetWidth(double value) {
  // The old size has to be read before the base changes it, as Resized works from the difference.
  // The special children are told here because their list belongs to the desktop alone.
  const TPANX_Size old = GetSize();
  TPANX_Element::SetWidth(value);
  for (std::size_t i = 0; i < FSpecialChildren.size(); ++i) FSpecialChildren[i]->Resized(old);
}

void TPANX_Desktop::SetHeight(double value) {
  const TPANX_Size old = GetSize();
  TPANX_Element::SetHeight(value);
  for (std::size_t i = 0; i < FSpecialChildren.size(); ++i) FSpecialChildren[i]->Resized(old);
}

void TPANX_Desktop::Draw() {
  TPANX_EventScope scope;
  // An element that was hidden while it had the focus loses it here, before the frame is drawn.
  if (PANX_KeyboardEle && !PANX_KeyboardEle->Visibility()) PANX_KeyboardEle = nullptr;
  TPANX_Element::Draw();
  if (FVisible && !FSpecialChildren.empty()) {
    if (FScissor)
      ScissorStack.ApplyScissor(std::int32_t(FX), std::int32_t(float(PANXCanvas->Height()) - FY - FH), std::int32_t(FW),
                                std::int32_t(FH));
    if (PANX_SetCursorPos) PANX_SetCursorPos();
    // The count is fixed before the loop, so children added while drawing wait for the next frame;
    // the second test covers children removed meanwhile.
    const std::size_t n = FSpecialChildren.size();
    for (std::size_t i = 0; i < n && i < FSpecialChildren.size(); ++i) FSpecialChildren[i]->Draw();
    if (FScissor) ScissorStack.RemoveScissor();
  }
}

bool TPANX_Desktop::MouseMove(std::int32_t x, std::int32_t y) {
  TPANX_EventScope scope;
  FMouseX = x;
  FMouseY = y;
  const bool taken = TPANX_Element::MouseMove(x, y);
  // Runs whether or not an element took the event; the result tells only what the tree did.
  MouseMove_Any(x, y);
  return taken;
}

bool TPANX_Desktop::MouseUp(std::uint8_t button, std::int32_t x, std::int32_t y) {
  TPANX_EventScope scope;
  const bool taken = TPANX_Element::MouseUp(button, x, y);
  MouseUp_Any(button, x, y);
  return taken;
}

namespace {
// A focus on the desktop counts as none. Otherwise the key methods below would call themselves
// without end.
TPANX_Element* focus() { return PANX_KeyboardEle == PANXDesktop ? nullptr : PANX_KeyboardEle; }
}  // namespace

void TPANX_Desktop::KeyDown(std::uint32_t key) {
  TPANX_EventScope scope;
  if (TPANX_Element* f = focus())
    f->KeyDown(key);
  else
    PANX_ToLua("FROMPANX_KEYDOWN(" + std::to_string(key) + ");");
  DoKeyDown(key);
  if (key < 65536) {
    // Only the first down arms the press; a repeated down finds FKeys set already. Both flags are
    // written after the handlers, so GetKey still gives false for this key while its first down is
    // handled.
    if (!FKeys[key]) FKeys2[key] = true;
    FKeys[key] = true;
  }
}

void TPANX_Desktop::KeyUp(std::uint32_t key) {
  TPANX_EventScope scope;
  if (TPANX_Element* f = focus())
    f->KeyUp(key);
  else
    PANX_ToLua("FROMPANX_KEYUP(" + std::to_string(key) + ");");
  DoKeyUp(key);
  // The press comes before the flags are cleared, so its handlers still see the key as down. Codes
  // from 65536 on have no flags and give no press.
  if (key < 65536 && FKeys2[key]) KeyPress(key);
  if (key < 65536) {
    FKeys[key] = false;
    FKeys2[key] = false;
  }
}

void TPANX_Desktop::KeyPress(std::uint32_t key) {
  TPANX_EventScope scope;
  if (TPANX_Element* f = focus()) f->KeyPress(key);
  DoKeyPress(key);
}

void TPANX_Desktop::WMChar(std::uint16_t c) {
  TPANX_EventScope scope;
  if (TPANX_Element* f = focus()) f->WMChar(c);
  DoWMChar(c);
}

void TPANX_Desktop::BringChildToFront(TPANX_Element* child) {
  if (child && child->FSpecial) {
    auto it = std::find(FSpecialChildren.begin(), FSpecialChildren.end(), child);
    if (it == FSpecialChildren.end()) return;
    // The list is drawn from first to last, so the end of it is the front.
    FSpecialChildren.erase(it);
    FSpecialChildren.push_back(child);
  } else {
    TPANX_Element::BringChildToFront(child);
  }
}

void TPANX_Desktop::SendChildToBack(TPANX_Element* child) {
  if (child && child->FSpecial) {
    auto it = std::find(FSpecialChildren.begin(), FSpecialChildren.end(), child);
    if (it == FSpecialChildren.end()) return;
    FSpecialChildren.erase(it);
    FSpecialChildren.insert(FSpecialChildren.begin(), child);
  } else {
    TPANX_Element::SendChildToBack(child);
  }
}

bool TPANX_Desktop::MouseOverElements(std::int32_t x, std::int32_t y) {
  // Goes from the front child to the back with the point turned into the child's coordinates. The
  // desktop itself does not count: a point over no child gives false.
  for (std::size_t i = FChildren.size(); i-- > 0;) {
    TPANX_Element* c = FChildren[i];
    if (c && c->MouseOverElements(x - std::int32_t(c->FX), y - std::int32_t(c->FY))) return true;
  }
  return false;
}

// ---- Registry -----------------------------------------------------------------------------------

std::int32_t TPANX_Registry::AddElement(TPANX_Element* e) {
  // Freed ids are used again: with 1 free among 0, 1 and 2, the next element gets 1 and the one
  // after it 3. An id kept past its element's life may therefore name another element.
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (!FList[i]) {
      FList[i] = e;
      return std::int32_t(i);
    }
  FList.push_back(e);
  return std::int32_t(FList.size() - 1);
}

TPANX_Element* TPANX_Registry::GetElement(std::int32_t id) const {
  if (id == -1) return PANXDesktop;
  if (id < 0 || std::size_t(id) >= FList.size()) return nullptr;
  return FList[std::size_t(id)];
}

void TPANX_Registry::RemoveElement(std::int32_t id) {
  // The slot is emptied, not erased, because erasing would shift the ids of the elements behind
  // it.
  if (id >= 0 && std::size_t(id) < FList.size()) FList[std::size_t(id)] = nullptr;
}

// Builds the element without giving it an id; callers register it themselves and set FID.
TPANX_Element* CreateAElement(std::int32_t element_type, TPANX_Element* parent, bool special) {
  switch (element_type) {
    case TYPE_ELEMENT: return new TPANX_Element(parent, special);
    case TYPE_LABEL: return new TPANX_Label(parent, special);
    case TYPE_LABELCELLS: return new TPANX_LabelCells(parent, special);
    case TYPE_CHECKBOX: return new TPANX_CheckBox(parent, special);
    case TYPE_PROGRESSBAR: return new TPANX_ProgressBar(parent, special);
    case TYPE_LISTBOX: return new TPANX_Listbox(parent, special);
    case TYPE_SCROLLBAR: return new TPANX_Scrollbar(parent, special);
    case TYPE_SCROLLBOX: return new TPANX_ScrollBox(parent, special);
    case TYPE_CUSTOMLISTBOX: return new TPANX_CustomListBox(parent, special);
    case TYPE_EDIT: return new TPANX_Edit(parent, special);
    case TYPE_TEXTBOX: return new TPANX_TextBox(parent, special);
    case TYPE_IMAGEBUTTON: return new TPANX_ImageButton(parent, special);
    case TYPE_SPRITEMAPBUTTON: return new TPANX_SpriteMapButton(parent, special);
    case TYPE_UNITLIST: return new TPANX_UnitList(parent, special);
    case TYPE_SPRITEMAPBUTTONS: return new TPANX_SpriteMapButtons(parent, special);
    default: return nullptr;
  }
}

TPANX_Element* TPANX_Registry::CreateElement(std::int32_t element_type, std::int32_t parent) {
  // The element is used below without a null test, which relies on CreateAElement having a case
  // for the whole range.
  if (element_type < TYPE_ELEMENT || element_type > TYPE_LABELCELLS) {
    foundation::SError("PANX_Create", "Unknown element type <" + std::to_string(element_type) + ">");
    return nullptr;
  }
  TPANX_Element* p = GetElement(parent);
  // Both 0 and -1 find the desktop, but 0 makes a normal child and -1 a special one.
  const bool special = parent == -1;
  TPANX_Element* e = CreateAElement(element_type, p, special);
  e->FID = AddElement(e);
  // The buttons are made only after the element has its own id.
  if (auto* pair = dynamic_cast<TPANX_SpriteMapButtons*>(e)) pair->MakeButtons();
  return e;
}

TPANX_Element* PANX_Create_Element(std::int32_t type, TPANX_Element* parent) {
  // Without a parent the element goes under id 0, the desktop.
  return PANX_Registry.CreateElement(type, parent ? parent->FID : 0);
}

// ---- Hints ----------------------------------------------------------------------------------------

namespace {
void show_hint(TPANX_Element* e, std::int32_t x, std::int32_t y) {
  const std::string text = PANXLua ? PANXLua->SafeString_UTF8(e->FHint) : std::string();
  PANX_ToLua("DoFloatingHint(" + text + "," + std::to_string(x) + "," + std::to_string(y) + ")");
}
}  // namespace

void SetActiveHint(TPANX_Element* element, std::int32_t x, std::int32_t y) {
  // This also stops a null element when nothing is waiting, so show_hint below gets a real
  // element. A null element while one is waiting cancels the wait.
  if (element == ActiveHint) return;
  // A hint was shown less than 3.7 s ago, so another element skips the wait. Coming back to
  // LastHint itself goes through the full 0.7 s again.
  if (!ActiveHint && ActiveHintTime > 0 && element != LastHint) {
    ActiveHintTime = 3.7;
    LastHint = element;
    show_hint(element, x, y);
    return;
  }
  ActiveHint = element;
  ActiveHintTime = 0;
  ActiveHintX = x;
  ActiveHintY = y;
}

void ActiveHintTimer(double frame_time) {
  TPANX_EventScope scope;
  if (ActiveHint) {
    ActiveHintTime += frame_time;
    if (ActiveHintTime >= 0.7) {
      TPANX_Element* e = ActiveHint;
      // Cleared first, because from here on the timer means the time left since a hint. With
      // frames of 0.25 s this is reached in the third, at 0.75.
      ActiveHint = nullptr;
      if (e->FMouseOver) {
        ActiveHintTime = 3.7;
        LastHint = e;
        show_hint(e, ActiveHintX, ActiveHintY);
      } else {
        LastHint = nullptr;
        ActiveHintTime = 0;
      }
    }
    // The countdown starts with the next frame, not in the one that showed the hint.
    return;
  }
  if (ActiveHintTime > 0) ActiveHintTime -= frame_time;
  if (!(ActiveHintTime > 0)) LastHint = nullptr;
}

// ---- Start, close, restart ------------------------------------------------------------------------

std::uint32_t TPANX_StartHost::RandomSeed() { return static_cast<std::uint32_t>(platform::tick_count_ms()); }

void PANX_Restart() { g_restart = true; }
bool PANX_RestartRequested() { return g_restart; }

bool PANX_Restart_Check() {
  // Closing the Lua state under a running handler would pull the ground from under it.
  if (!g_restart || (PANXLua && PANXLua->Busy())) return false;
  // Only closes the toolkit; after a true result PANXDesktop is nullptr until PANXStart runs.
  PANXClose();
  return true;
}

namespace {
void black_frame() {
  if (!Renderer) return;
  Renderer->BeginFrame(0x4100);  // colour and depth
  Renderer->QuadBegin2D(0, 0);
  PANX_DrawColouredQuadRGBA(0, 0, float(Renderer->GetWidth()), float(Renderer->GetHeight()), 0, 0, 0, 1);
  Renderer->EndFrame();
}

void load_fonts() {
  FontManager().Clear();
  black_frame();
}
}  // namespace

void PANXClose() {
  g_restart = false;
  PANX_GameWindow = nullptr;
  if (PANXDesktop) {
    TPANX_Desktop* d = PANXDesktop;
    // The global still points at the desktop while the tree is freed and is cleared afterwards.
    PANX_FreeElement(d);
    PANXDesktop = nullptr;
    foundation::DebugLog(foundation::LOG_DX, "PANXClose");
  }
  PANX_Registry.Clear();
  // These pointers refer to elements of the freed tree, so none may outlive it.
  MouseOverGUI = nullptr;
  MouseDownEle = nullptr;
  MouseDownButton = 0;
  PANX_KeyboardEle = nullptr;
  ActiveHint = nullptr;
  LastHint = nullptr;
  ActiveHintTime = 0;
  FontManager().Clear();
  if (CustomPANXReset) CustomPANXReset();
}

void PANXStart(std::int32_t scr_width, std::int32_t scr_height, bool japmode) {
  load_fonts();
  PANXClose();
  PANXDesktop = new TPANX_Desktop();
  PANXDesktop->CreateCursor();
  // The desktop must be the first entry, so that its slot matches the id 0 set below. PANXClose
  // has emptied the registry, and the cursor did not take a slot.
  PANX_Registry.AddDesktop(PANXDesktop);
  PANXDesktop->FID = 0;
  if (PANXStartHost) {
    PANXStartHost->Open();
    PANX_ToLua("math.randomseed(" + std::to_string(PANXStartHost->RandomSeed()) + ");");
    PANX_ToLua("ScrWidth=" + std::to_string(scr_width));
    PANX_ToLua("ScrHeight=" + std::to_string(scr_height));
    PANX_ToLua(japmode ? "default_font=\"Arial Unicode MS 19,0.DFF\";japanese=true;"
                       : "default_font=\"Trebuchet MS_70_Fixed_16_2.DFF;0.52;0.3;0.5;1\";japanese=false;");
    PANXStartHost->MakeLUADebug();
    // An empty Init is defined before the menu script, so the call at the end works even if the
    // script defines none.
    PANX_ToLua("function Init() end;");
    PANXStartHost->Include("menu");
  }
  if (!PANXStartHost || !Renderer)
    foundation::DebugLog(foundation::LOG_DX, "PANXStart " + std::to_string(scr_width) + "x" +
                                                 std::to_string(scr_height) + (japmode ? " (Japanese)" : "") +
                                                 (Renderer ? "" : ": no renderer") +
                                                 (PANXStartHost ? "" : Renderer ? ": no Lua state" : ", no Lua state"));
  // The menu script has run against the default 1024 x 768. Setting the real size now lets its
  // elements follow through Resized, and Init then sees the final size.
  PANXDesktop->SetWidth(scr_width);
  PANXDesktop->SetHeight(scr_height);
  if (PANXStartHost) {
    PANX_ToLua("Init();");
    PANX_ToLua("FontList = {};");
    PANX_ToLua("FontListCount = 0;");
  }
}

}  // namespace render
