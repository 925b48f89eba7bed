// The PANX desktop, the element registry and the toolkit's lifecycle
// (module PANX_Desktop).
//
// The desktop is the root element: the main window hands it every pointer,
// key and character message, and it draws the tree once a frame.  Beside
// its normal children it keeps special children (the cursor first), drawn
// after the whole tree and never reached by the pointer.  Keys go to the
// element with keyboard focus, or to FROMPANX_KEYDOWN / FROMPANX_KEYUP
// without one; a key press is the release of a key whose first down no
// focus change has cleared since.
//
// The registry hands out element ids, the lowest free one first; the
// desktop is 0, and -1 also names it.  Floating hints show 0.7 s after the
// pointer entered a hinted element and for 3.7 s after one showed another
// element's hint shows at once.
//
// PANXStart builds the desktop, opens the Lua state through the start-up
// hook, runs the menu script and its Init(); PANXClose frees the tree.  A
// restart asked for from a callback happens between two frames
// (PANX_Restart_Check).
#pragma once

#include "render/panx_element.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

inline constexpr std::int32_t PANX_DESKTOP_DEF_WIDTH = 1024;
inline constexpr std::int32_t PANX_DESKTOP_DEF_HEIGHT = 768;

class TPANX_Desktop : public TPANX_Element {
 public:
  TPANX_Desktop();
  ~TPANX_Desktop() override;

  void CreateCursor();
  void AddSpecialChild(TPANX_Element* e);
  void RemoveSpecialChild(TPANX_Element* e);
  bool GetKey(std::int64_t index) const;
  void ResetKeys2();

  void DoDraw() override;
  void SetWidth(double value) override;
  void SetHeight(double value) override;
  void Draw() override;
  bool MouseMove(std::int32_t x, std::int32_t y) override;
  bool MouseUp(std::uint8_t button, std::int32_t x, std::int32_t y) override;
  void KeyDown(std::uint32_t key) override;
  void KeyUp(std::uint32_t key) override;
  void KeyPress(std::uint32_t key) override;
  void WMChar(std::uint16_t c) override;
  void BringChildToFront(TPANX_Element* child) override;
  void SendChildToBack(TPANX_Element* child) override;
  bool MouseOverElements(std::int32_t x, std::int32_t y) override;

  std::int32_t FMouseX = 0, FMouseY = 0;
  std::vector<TPANX_Element*> FSpecialChildren;
  TPANX_Element* FCursor = nullptr;

 private:
  std::vector<bool> FKeys = std::vector<bool>(65536);
  std::vector<bool> FKeys2 = std::vector<bool>(65536);
};

class TPANX_Registry {
 public:
  void Clear() { FList.clear(); }
  void AddDesktop(TPANX_Element* d) { FList.push_back(d); }
  std::int32_t AddElement(TPANX_Element* e);
  TPANX_Element* GetElement(std::int32_t id) const;
  // Makes an element of a kind under the element with id parent (-1: a
  // special child of the desktop).  A type outside 0..14 makes nothing: the
  // result is nullptr and the fault goes to SError ("PANX_Create").
  TPANX_Element* CreateElement(std::int32_t element_type, std::int32_t parent);
  void RemoveElement(std::int32_t id);
  std::size_t Count() const { return FList.size(); }

 private:
  std::vector<TPANX_Element*> FList;
};

// Builds an element kind; nullptr for an unknown type.
TPANX_Element* CreateAElement(std::int32_t element_type, TPANX_Element* parent, bool special);

extern TPANX_Desktop* PANXDesktop;
extern TPANX_Registry PANX_Registry;

// Floating hints.
extern TPANX_Element* ActiveHint;
extern TPANX_Element* LastHint;
extern double ActiveHintTime;
extern std::int32_t ActiveHintX, ActiveHintY;
void SetActiveHint(TPANX_Element* element, std::int32_t x, std::int32_t y);
void ActiveHintTimer(double frame_time);

// Hooks of the front-end.
extern void (*PANX_SetCursorPos)();
extern void (*CustomPANXReset)();

// What PANXStart asks of the Lua host of the front-end.
class TPANX_StartHost {
 public:
  virtual ~TPANX_StartHost() = default;
  // Opens the state anew and registers the API (the PANX functions included).
  virtual void Open() = 0;
  // Builds the Lua error window.
  virtual void MakeLUADebug() {}
  // Runs lua\<name>.lua.
  virtual void Include(const std::string& name) = 0;
  // Seed of the run-time random generator.
  virtual std::uint32_t RandomSeed();
};
extern TPANX_StartHost* PANXStartHost;  // nullptr: no Lua state is opened

TPANX_Element* PANX_Create_Element(std::int32_t type, TPANX_Element* parent);

// Restart requests (main loop: PANX_Restart_Check once a frame before drawing;
// while the Lua host is busy, as under a modal run from a handler, the
// request waits).
void PANX_Restart();
bool PANX_Restart_Check();
bool PANX_RestartRequested();

void PANXStart(std::int32_t scr_width, std::int32_t scr_height, bool japmode);
void PANXClose();

}  // namespace render
