/*
 * Keeps the face table, pool list, chat log and hints in step with the game world and exchanges
 * them with the Lua interface. An idle pass rebuilds the table if the units changed, refreshes
 * each face, relists the pools and sends them out as generated Lua text. Drawing runs the other
 * way: the unit lists call back with a box and position, which are resolved through FaceBoxes to
 * an entry of MyFaces and from there to a unit. Clicks take the same path or arrive through the
 * registered KQ_ functions. The state sits in globals without locking, and positions held in the
 * boxes are valid only for the current MyFaces.
 */
#include "frontend/gamepanels.h"

#include "drawing/unit_faces.h"
#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "foundation/sgettickcount64.h"
#include "foundation/text.h"
#include "frontend/gamescreen.h"
#include "frontend/ghints.h"
#include "frontend/pdialogui.h"
#include "frontend/selection_seam.h"
#include "frontend/slua.h"
#include "frontend/u_infopanel.h"
#include "frontend/sui.h"
#include "frontend/wndmsg.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "render/panx_unitlist.h"
#include "world/hexgeom.h"
#include "world/pgameuidef.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udebrief.h"
#include "world/uinfotexts.h"
#include "world/upredicates.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cmath>

namespace frontend {

// The type has to match the box's position, because GetSizesEtc uses it to pick the size limits.
std::array<TFaceBox, 3> FaceBoxes = [] {
  std::array<TFaceBox, 3> b;
  for (std::int32_t i = 0; i < 3; ++i) b[std::size_t(i)].FaceType = i;
  return b;
}();
// The boxes refer to entries by position, so this vector must not be reordered or shortened
// without rebuilding their FaceIndexes.
std::vector<TMyFace> MyFaces;
std::string PANX_FACESORTCALLBACK;

TResourcePanel ResourcePanel;
// Holds the top last sent for text row 1, which is the panel bottom plus 10, not the bottom
// itself.
std::int32_t LastRTextTop = 0;
TChatLog ChatLog;
std::vector<THint> GameHints;

namespace {

using world::TKQUnit;

void to_lua(const std::string& text) {
  // Text is dropped silently while there is no script object, so callers need no check of their
  // own.
  if (LUAScript) LUAScript->ToLua(text);
}

// Maximum face sizes of the people, vehicle and building boxes.
constexpr std::array<std::int32_t, 3> kMaxFaceW = {80, 80, 64};
constexpr std::array<std::int32_t, 3> kMaxFaceH = {100, 64, 64};
// UnitListUpdate hands out the same 12 and 6 as gaps; change both together, or the lists are laid
// out with other gaps than the face size was computed for.
constexpr std::int32_t kFaceFrameH = 12, kFaceFrameW = 6;

// Building activities whose progress shows as the second bar.
bool progress_activity(std::int32_t a) {
  // Both refresh_face and UnitListUpdateUnit ask here, so the stored state and the drawn bar agree
  // on which activities count.
  for (std::int32_t v : {18, 22, 23, 26, 37, 48, 52, 58})
    if (a == v) return true;
  return false;
}

// Milliseconds: a flash lives 1000 after its stamp and is lit for the first 200 of each 400.
constexpr std::uint32_t kFlashLife = 1000, kFlashPeriod = 400, kFlashLit = 200;
constexpr std::int16_t kImportant = 100;

bool important(const TKQUnit* u) {
  const world::TKQHuman* h = world::as_human(u);
  return h && h->dulezitost >= kImportant;
}

// Collects the new state in a scratch face and copies it over only if something differs. The
// control, teleport and grey fields are written straight to the face, outside that comparison, and
// the flash fields are updated in the loop.
void refresh_face(TDXFace& f, const TKQUnit& u, std::uint64_t now) {
  f.RemContDriver = world::Unit_can_control_next_remote_vehicle(u);
  f.BudIsTeleport = world::Unit_is_Teleport(u);
  f.GreyState = GetGreyState(&u);

  TDXFace n = {};
  n.HP = u.maxhealth > 0 ? double(u.health) / u.maxhealth : 0;
  n.Selected = u.selected == 0 ? 0 : &u == world::ActiveUnit ? 2 : 1;
  // Carries the old value over, so a face without a second bar does not count as changed because
  // of it.
  n.HP2 = f.HP2;
  n.SingleBar = true;
  if (const world::TKQBuilding* b = world::as_building(&u); b && progress_activity(u.activity)) {
    n.SingleBar = false;
    n.HP2 = u.nfazi > 0 ? double(u.faze) / u.nfazi : 0;
  } else if (const world::TKQVehicle* v = world::as_vehicle(&u); v && (v->motor == 1 || v->motor == 2)) {
    n.SingleBar = false;
    // Adding 10 marks motor 2 within the one number: fuel 30 of 60 gives 0.5 for motor 1 and 10.5
    // for motor 2.
    n.HP2 = (v->maxfuel > 0 ? double(v->fuel) / v->maxfuel : 0) + (v->motor == 2 ? 10 : 0);
  }
  world::GetUnitIcon(u, n.LIcon, n.RIcon);
  n.DeadUnit = u.DeadUnit;
  const world::TKQHuman* h = world::as_human(&u);
  // Besides people who already steer something, one who could take another vehicle shows the count
  // while the link command waits for its target.
  n.IsRemote = h && (h->RemoteCount > 0 || (f.RemContDriver && GetCursorState() == CursorState_WaitForTarget &&
                                            akt_command == world::com_link));
  if (n.IsRemote) n.RemCnt = std::to_string(h->RemoteCount) + "/" + std::to_string(h->skills[3]);

  bool flash_changed = false;
  for (std::size_t i = 0; i < 4; ++i) {
    // FlashState is read from index 1, while DoFlash and LastFlash start at 0.
    const std::uint32_t t = u.FlashState[std::int32_t(i) + 1];
    // A stamp of 0 means no flash. The subtraction is done in 32 bits so that it survives the wrap
    // of the clock: stamp 0xFFFFFF00 and a low clock word of 0x64 give 356 ms.
    const bool set = t != 0 && std::uint32_t(now) - t <= kFlashLife;
    const bool lit = set && (now - f.LastFlash[i]) % kFlashPeriod < kFlashLit;
    if (lit != f.DoFlash[i]) {
      f.DoFlash[i] = lit;
      // The phase restarts at each lighting, so a late pass still gets a full lit span: lit at
      // 450, the face goes dark from 650.
      if (lit) f.LastFlash[i] = now;
      flash_changed = true;
    }
  }
  if (!flash_changed && n.HP == f.HP && n.Selected == f.Selected && n.SingleBar == f.SingleBar && n.HP2 == f.HP2 &&
      n.DeadUnit == f.DeadUnit && n.LIcon == f.LIcon && n.RIcon == f.RIcon && n.IsRemote == f.IsRemote &&
      n.RemCnt == f.RemCnt)
    return;
  f.HP = n.HP, f.Selected = n.Selected, f.SingleBar = n.SingleBar, f.HP2 = n.HP2, f.DeadUnit = n.DeadUnit;
  f.LIcon = n.LIcon, f.RIcon = n.RIcon, f.IsRemote = n.IsRemote, f.RemCnt = n.RemCnt;
}

// Builds in two passes: the first gives every unit a picture, the second lists the units the
// player may see and control. Only the people are then sorted, first by FaceSortProc and then, if
// one is set, by the Lua comparator.
void rebuild_faces() {
  ClearFaceBoxes();
  // Lowered before the work, so a change signalled during the build, for instance by a comparator
  // calling KQ_FACESORT, leads to another rebuild on the next pass.
  world::jednotky_zmeneny = false;
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    TKQUnit* u = world::unit_by_number(n);
    if (u && !world::UnitFaces[n]) drawing::GenUnitFace(*u);
    if (!u && world::UnitFaces[n])
      throw foundation::Exception("Fatal inconsistency detected: Jednotky[" + std::to_string(n) +
                                  "] is NIL, but UnitFaces[" + std::to_string(n) + "] IS NOT NIL");
  }
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    TKQUnit* u = world::unit_by_number(n);
    if (!u || !(u->placed || u->DeadUnit) || !world::unit_can_be_controled(*u)) continue;
    // No face for a unit without a technology type or a factory extension.
    const world::TechType tech = world::GetUnitTechType(u);
    if (tech == world::TT_None || world::IsSubTypeOf(tech, world::TT_FactoryExt)) continue;
    // The unit's type number doubles as the box number, 1 to 3; other types get no face.
    const std::int32_t box = u->GetType();
    if (box < 1 || box > 3) continue;
    TMyFace entry;
    entry.Index = n;
    entry.BoxIndex = box;
    // Every rebuild makes new face objects, so flash phases and remembered bar values start
    // afresh.
    entry.Face = std::make_unique<TDXFace>();
    // The size before the push is the position the entry is about to take; this and the box's
    // index must both be read before push_back.
    entry.Face->MyFaceIndex = std::int32_t(MyFaces.size());
    entry.Face->FL = world::UnitFaces[n];
    FaceBoxes[std::size_t(box - 1)].FaceIndexes.push_back(std::int32_t(MyFaces.size()));
    MyFaces.push_back(std::move(entry));
  }
  // Sorts the indices and not MyFaces, which keeps MyFaceIndex and the other boxes' indices valid.
  std::vector<std::int32_t>& people = FaceBoxes[0].FaceIndexes;
  std::stable_sort(people.begin(), people.end(), [](std::int32_t a, std::int32_t b) {
    return FaceSortProc(MyFaces[std::size_t(a)], MyFaces[std::size_t(b)]);
  });
  if (!PANX_FACESORTCALLBACK.empty()) people = SortFaceList(people, PANX_FACESORTCALLBACK);
  // FaceCount is a copy of the list's size and is what the layout reads, so it is set after the
  // last change to the lists.
  for (TFaceBox& b : FaceBoxes) b.FaceCount = std::int32_t(b.FaceIndexes.size());
}


}  // namespace

// ---- Face boxes ----------------------------------------------------------------------------

void TFaceBox::GetSizesEtc(std::int32_t width, std::int32_t height, std::int32_t& rows, std::int32_t& cols,
                           std::int32_t& face_h, std::int32_t& face_w) const {
  // The outputs are zeroed before the early return, so an empty box yields 0 rows and columns
  // instead of leftovers.
  rows = cols = face_h = face_w = 0;
  if (FaceCount == 0) return;
  const std::size_t t = std::size_t(std::clamp(FaceType, 0, 2));
  drawing::FacesFitInRect(FaceCount, width, height, rows, cols, face_h, face_w, kFaceFrameH, kFaceFrameW,
                          kMaxFaceH[t], kMaxFaceW[t]);
}

// Entries and indices go together, since an index left behind would point into an empty vector.
// FaceType stays.
void ClearFaceBoxes() {
  MyFaces.clear();
  for (TFaceBox& b : FaceBoxes) {
    b.FaceCount = 0;
    b.FaceIndexes.clear();
  }
}

// Serves as the predicate of a stable sort, so equal faces must give false both ways. Missing
// units go last; importance is compared only between two people.
bool FaceSortProc(const TMyFace& a, const TMyFace& b) {
  const TKQUnit* ua = world::unit_by_number(a.Index);
  const TKQUnit* ub = world::unit_by_number(b.Index);
  if (!ua || !ub) return ua != nullptr && ub == nullptr;
  if (world::as_human(ua) && world::as_human(ub) && important(ua) != important(ub)) return important(ua);
  if (ua->SortNumber != ub->SortNumber) return ua->SortNumber < ub->SortNumber;
  // Larger keys come first, and a dead unit is ranked by trvaninapadu instead of its number. With
  // equal sort numbers, living units 12 and 7 and a dead one with value 9 come out as 12, dead, 7.
  const std::int32_t ka = ua->DeadUnit ? ua->trvaninapadu : a.Index;
  const std::int32_t kb = ub->DeadUnit ? ub->trvaninapadu : b.Index;
  return ka > kb;
}

std::string MakeLUAFaceList(const std::vector<std::int32_t>& faces) {
  std::string s = "{";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (i > 0) s += ",";
    // The index passed along is the position in this list, from 0, not the position in MyFaces;
    // ApplySortOrder relies on that to map the result back.
    s += MakeInfoPanelData(MyFaces[std::size_t(faces[i])].Index, false, std::int32_t(i));
  }
  return s + "}";
}

// Each entry of the order names the old position of the face that goes next: faces {4,7,9} with
// order {2,0,1} become {9,4,7}. A wrong length, an index out of range or a repeat such as {2,0,0}
// returns the input, so no face is lost or doubled.
std::vector<std::int32_t> ApplySortOrder(const std::vector<std::int32_t>& faces,
                                         const std::vector<std::int32_t>& order) {
  if (order.size() != faces.size()) return faces;
  std::vector<bool> seen(faces.size(), false);
  std::vector<std::int32_t> out;
  out.reserve(faces.size());
  for (std::int32_t k : order) {
    if (k < 0 || std::size_t(k) >= faces.size() || seen[std::size_t(k)]) return faces;
    seen[std::size_t(k)] = true;
    out.push_back(faces[std::size_t(k)]);
  }
  return out;
}

std::vector<std::int32_t> SortFaceList(const std::vector<std::int32_t>& faces, const std::string& callback) {
  if (!LUAScript) return faces;
  // A failing comparator leaves no order behind: the list is cleared first.
  LUASortListClear();
  // The callback is pasted in as Lua source, not quoted, so it has to be a name or expression that
  // Lua can evaluate. With the list left empty by a failure, the length check keeps the previous
  // order.
  LUAScript->ToLua("PANX_SORTTABLE(" + MakeLUAFaceList(faces) + "," + callback + ");", "PANX_SORTTABLE");
  return ApplySortOrder(faces, LUASortList());
}

void RefreshFaces(std::uint64_t now) {
  // Must come first: the loop expects every entry's unit to exist, and a rebuild drops the entries
  // of units that are gone.
  if (world::jednotky_zmeneny) rebuild_faces();
  for (TMyFace& m : MyFaces) {
    const TKQUnit* u = world::unit_by_number(m.Index);
    ZARN_ASSERT(u != nullptr, "gamepanels");
    if (u && m.Face) refresh_face(*m.Face, *u, now);
  }
}

// ---- Resource panel ------------------------------------------------------------------------

void RefreshPools() {
  TResourcePanel& r = ResourcePanel;
  r.ActiveNum = -1;
  // Pool numbers start at 1, so 0 matches none and ActiveNum stays -1 when the active unit is not
  // a building in a base with a pool.
  std::int32_t active_pool = 0;
  if (const world::TKQBuilding* b = world::as_building(world::ActiveUnit); b && b->base >= 1 &&
                                                                          b->base <= world::nbases) {
    if (const world::tbase* base = world::bases[b->base]; base && base->pool)
      active_pool = world::find_pool_number(base->pool);
  }
  r.Num = 0;
  // Also stops once Idx is full; pools beyond its 256 entries are not listed.
  for (std::int32_t p = 1; p <= world::npools && r.Num < std::int32_t(r.Idx.size()); ++p) {
    const world::tpool* pool = world::pools[p];
    if (!pool || pool->side != world::ktery_hrac) continue;
    if (p == active_pool) r.ActiveNum = r.Num;
    r.Idx[std::size_t(r.Num++)] = p;
  }
  // Each pool row takes 25, and room for one row is kept even with no pools: three pools give 75,
  // none gives 25.
  AdjustRTexts(std::max(r.Num * 25, 25));
}

std::string MakeResourcePool(const world::tpool& pool) {
  const auto n = [](std::int32_t v) { return std::to_string(v); };
  return "{mat1=" + n(pool.mats[1]) + ",mat2=" + n(pool.mats[2]) + ",mat3=" + n(pool.mats[3]) + "," +
         "powerneed=" + n(pool.power.need) + ",needmax=" + n(pool.power.needmax) +
         ",prodmax=" + n(pool.power.prodmax) + ",prod=" + n(pool.power.prod) + "}";
}

// Slots are written with explicit keys from 1, so a pool that has vanished leaves a gap and the
// others keep their numbers.
std::string GetResourcePools_Lua() {
  std::string s = "{";
  for (std::int32_t i = 0; i < ResourcePanel.Num; ++i) {
    const world::tpool* pool = world::pools[ResourcePanel.Idx[std::size_t(i)]];
    if (!pool) continue;
    s += "[" + std::to_string(i + 1) + "]=" + MakeResourcePool(*pool) + ",";
  }
  return s + "}";
}

// ActiveNum goes out counted from 0 while the table keys start at 1: an ActiveNum of 1 means entry
// [2].
std::string RefreshPoolsCall() {
  return "FROMKQ_REFRESHPOOLS(" + std::to_string(ResourcePanel.Num) + "," + std::to_string(ResourcePanel.ActiveNum) +
         "," + GetResourcePools_Lua() + ")";
}

void AdjustRTexts(std::int32_t top) {
  // Runs on every idle pass, so the 15 script calls are made only when the height changed. With
  // top 75, row 1 lands at 85, row 15 at 295, and 85 is remembered.
  if (top + 10 == LastRTextTop) return;
  for (std::int32_t i = 1; i <= 15; ++i)
    to_lua("FROMKQ_DISPLAY_STRINGS_ADJUST_TOP({ID=" + std::to_string(i) + ",TOP=" + std::to_string(top + i * 15 - 5) +
           "});");
  LastRTextTop = top + 10;
}

// ---- Chat log and interface hint -----------------------------------------------------------

void AddToChatLog(const std::u16string& text, std::int32_t type) {
  std::u16string t;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    t += text[i] == u'\n' ? u'\r' : text[i];
  }
  std::size_t start = 0;
  while (true) {
    // The loop body runs at least once, so an empty text still sends one empty line.
    const std::size_t end = t.find(u'\r', start);
    const std::u16string line = t.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    to_lua("FROMKQ_ADDCHAT({FROM=0,TEXT=" + TLUA::SafeString_UTF8(line) + ",TYPE=" + std::to_string(type) + "})");
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  // Shifts from the back so that no entry is overwritten before it is copied. The newest is at 0,
  // and the fourth-oldest drops out.
  for (std::size_t i = 3; i > 0; --i) ChatLog.Data[i] = ChatLog.Data[i - 1];
  ChatLog.Count = std::min(ChatLog.Count + 1, 4);
  // The stamp lies 15000 ms ahead of the present, so it is not the time of arrival.
  ChatLog.Data[0] = {text, type, foundation::GetTickCount64() + 15000};
  simulation::DialogLog(nullptr, text, simulation::lt_Dialog, 0, 0, simulation::la_None);
  foundation::ConsoleAddLine(foundation::utf16_to_utf8(text));
}

void SetInterfaceHint(const std::u16string& text, std::int32_t time) {
  TGameWindow* w = GameScreen ? GameScreen->GameWindow : nullptr;
  if (text.empty()) {
    if (w) w->InterfaceHintEndTime = 0;
    to_lua("FROMKQ_INGAME_HINT({HINT=\"\",TIME=0})");
    return;
  }
  // An end time of 0 stands for no end, so a negative time is raised to 0 and ends at the current
  // tick instead. The script receives the time unaltered.
  if (w) w->InterfaceHintEndTime = time == 0 ? 0 : foundation::GetTickCount64() + std::uint64_t(std::max(time, 0));
  to_lua("FROMKQ_INGAME_HINT({HINT=" + TLUA::SafeString_UTF8(text) + ",TIME=" + std::to_string(time) + "})");
}

void _SIHProc(const std::u16string& text, std::int32_t time, bool to_console) {
  SetInterfaceHint(text, time);
  if (to_console && !text.empty()) foundation::ConsoleAddLine(foundation::utf16_to_utf8(text));
}

// ---- Hint and skill-hint clicks ------------------------------------------------------------

namespace {
// Elements are queued here on a click and released later by PANX_FreeHintElements, not while the
// click is still being handled.
std::vector<render::TPANX_Element*> g_free_hint_elements;
}

void PANX_AddFreeHintElement(render::TPANX_Element* element) {
  if (!element) return;
  // An element queued twice would be freed twice.
  if (std::find(g_free_hint_elements.begin(), g_free_hint_elements.end(), element) == g_free_hint_elements.end())
    g_free_hint_elements.push_back(element);
}

void PANX_FreeHintElements() {
  std::vector<render::TPANX_Element*> list;
  // Emptying the queue first means an element added while others are being freed waits for the
  // next call and does not disturb this loop.
  list.swap(g_free_hint_elements);
  for (render::TPANX_Element* e : list) render::PANX_FreeElement(e);
}

void PANX_DoHint(render::TPANX_Element* element, bool left) {
  if (!element) return;
  // Hints are matched by the element's FID, not by its pointer.
  auto it = std::find_if(GameHints.begin(), GameHints.end(), [element](const THint& h) {
    return h.PANX_Element && h.PANX_Element->FID == element->FID;
  });
  if (it == GameHints.end()) return;
  if (left) {
    // Set before the dialogue opens, so code running in its nested loop already sees the hint as
    // dismissed.
    it->Deleted = true;
    // The dialogue runs a nested loop that may change the list: keep a copy.
    const THint hint = *it;
    // An x of -1 marks a hint without a place on the map, which gets no button to go there.
    if (hint.x == -1) {
      GameDialog(hint.Hint, AnswerOk);
    } else if (GameDialog(hint.Hint, AnswerOkGo) == 1) {
      std::int32_t px = 0, py = 0;
      world::hex_coordinates(hint.x, hint.y, px, py);
      // Subtracting half the view centres it: pixel 1000 in a view 800 wide gives 600. The result
      // can lie beyond the map's edge, hence the normalising.
      world::mvr.x = px - world::mvr.idx / 2;
      world::mvr.y = py - world::mvr.idy / 2;
      world::NormalizeMvrXY();
    }
    // The earlier iterator may no longer be valid after the nested loop, so the hint is looked up
    // again; if it is gone, there is nothing left to remove.
    it = std::find_if(GameHints.begin(), GameHints.end(), [element](const THint& h) {
      return h.PANX_Element && h.PANX_Element->FID == element->FID;
    });
    if (it == GameHints.end()) return;
  }
  PANX_AddFreeHintElement(it->PANX_Element);
  GameHints.erase(it);
}

// Walks the units from the one after the active unit round to the active unit itself. A strictly
// higher value wins, the first met among equals. If nobody is higher, the next person with the
// same value is taken, so clicking on from one of the best moves among the equally good.
void PANX_SkillHintClick(std::int32_t skill) {
  if (skill < 1 || skill > 4) return;
  const auto value = [skill](const TKQUnit* u) -> std::int32_t {
    const world::TKQHuman* h = world::as_human(u);
    return h ? h->skills[skill] : 0;
  };
  TKQUnit* active = world::ActiveUnit;
  std::int32_t reference = value(active);
  TKQUnit *candidate = nullptr, *fallback = nullptr;
  const std::int32_t start = active ? active->cislo : 0;
  const auto visit = [&](std::int32_t n) {
    TKQUnit* u = world::unit_by_number(n);
    if (!world::as_human(u) || !u->placed || !world::unit_can_be_controled(*u)) return;
    const std::int32_t v = value(u);
    // Raising the reference leaves the first holder of the maximum. With 3 for active unit 5 and 7
    // for units 8 and 2, unit 8 is met first and 2 does not replace it.
    if (v > reference) {
      reference = v;
      candidate = u;
    }
    // Matters only when no candidate was found; the reference is then still the active unit's
    // value.
    if (!fallback && v == reference) fallback = u;
  };
  for (std::int32_t n = start + 1; n <= world::njednotek; ++n) visit(n);
  for (std::int32_t n = 1; n <= start; ++n) visit(n);
  if (TKQUnit* u = candidate ? candidate : fallback) click_on_unit(u, TShiftState(0), false);
}

// ---- Idle work -----------------------------------------------------------------------------

void PanelsIdle() {
  RefreshFaces(foundation::GetTickCount64());
  // Has to precede RefreshPoolsCall, which only formats what this stored in ResourcePanel.
  RefreshPools();
  to_lua(RefreshPoolsCall());
}

void PanelsCloseGame() {
  ClearFaceBoxes();
  ResourcePanel.Num = 0;
}

// ---- Face box lists of the interface ------------------------------------------------------

namespace {

// Registry ids of the linked list elements, -1 for none; the element is looked up on each use and
// no pointer is kept.
std::array<std::int32_t, 3> g_face_lists = {-1, -1, -1};

render::TPANX_Colour rgb(std::int32_t r, std::int32_t g, std::int32_t b, float a = 1) {
  return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}

// The face at position `pos` of face box `user_data` (1..3); nullptr outside.
const TMyFace* face_at(std::int32_t user_data, std::int32_t pos) {
  if (user_data < 1 || user_data > 3) return nullptr;
  const TFaceBox& box = FaceBoxes[std::size_t(user_data - 1)];
  if (pos < 0 || pos >= std::int32_t(box.FaceIndexes.size())) return nullptr;
  const std::int32_t i = box.FaceIndexes[std::size_t(pos)];
  return i >= 0 && std::size_t(i) < MyFaces.size() ? &MyFaces[std::size_t(i)] : nullptr;
}

}  // namespace

void UnitListUpdate(std::int32_t user_data, render::TPANX_UL_UpdateData& d) {
  if (user_data < 1 || user_data > 3) return;
  const TFaceBox& box = FaceBoxes[std::size_t(user_data - 1)];
  d.Count = box.FaceCount;
  const render::TPANX_Element* list = FaceListElement(user_data - 1);
  // Without a linked list the layout is computed for a size of 0 by 0.
  const std::int32_t w = list ? std::int32_t(list->FW) : 0, h = list ? std::int32_t(list->FH) : 0;
  box.GetSizesEtc(w, h, d.Row, d.Col, d.H, d.W);
  d.GapW = 6;
  d.GapH = 12;
}

// Reads health, bars and selection from the unit at the time of drawing; only icons and flashes
// come from the stored face, so those are as old as the last RefreshFaces. A position without a
// face leaves the record untouched.
void UnitListUpdateUnit(std::int32_t user_data, std::int32_t pos, render::TPANX_UL_UpdateUnitData& r) {
  const TMyFace* f = face_at(user_data, pos);
  if (!f) return;
  const TKQUnit* u = world::unit_by_number(f->Index);
  r.Texture = drawing::UnitFaceTexture(world::UnitFaces[f->Index]);
  r.Health = u && u->maxhealth > 0 ? float(u->health) / float(u->maxhealth) : 0.0f;
  // The limits are exclusive: 40 of 100 is yellow, exactly one half is also yellow, exactly one
  // quarter is red.
  r.HealthCol = r.Health > 0.5f ? rgb(70, 214, 70) : r.Health > 0.25f ? rgb(255, 255, 0) : rgb(255, 0, 0);
  r.SecondBar = false;
  if (const world::TKQBuilding* b = world::as_building(u); b && progress_activity(u->activity)) {
    r.SecondBar = true;
    r.SecondBarValue = u->nfazi > 0 ? float(u->faze) / float(u->nfazi) : 0.0f;
    r.SecondBarCol = rgb(250, 170, 50);
  } else if (const world::TKQVehicle* v = world::as_vehicle(u); v && (v->motor == 1 || v->motor == 2)) {
    r.SecondBar = true;
    // The plain fuel share, without the 10 that refresh_face adds; here the colour tells motor 2
    // apart.
    r.SecondBarValue = v->maxfuel > 0 ? float(v->fuel) / float(v->maxfuel) : 0.0f;
    r.SecondBarCol = v->motor == 2 ? rgb(0, 176, 239) : rgb(250, 170, 50);
  }
  r.Selected = u && u->selected != 0;
  if (r.Selected) r.SelectedCol = u == world::ActiveUnit ? rgb(235, 253, 255) : rgb(104, 255, 23);
  switch (GetGreyState(u)) {
    case grey_no: {
      // One pulse takes 510 ms, as t runs through 0 to 254 at 2 ms a step. Green swings around 128
      // by up to 127 and replaces any selection colour chosen above.
      const double t = double((foundation::GetTickCount64() / 2) % 255);
      r.Selected = true;
      r.SelectedCol = rgb(0, std::int32_t(127 * std::sin(2 * 3.14159265358979323846 * t / 255) + 128), 0);
      break;
    }
    case grey_yes: r.TextureCol = rgb(128, 128, 128); break;
    case grey_none: break;
  }
  if (f->Face) {
    r.LIcon = f->Face->LIcon;
    r.RIcon = f->Face->RIcon;
  }
  r.RemCnt.clear();
  if (const world::TKQHuman* h = world::as_human(u);
      h && (h->RemoteCount > 0 || (world::Unit_can_control_next_remote_vehicle(*h) &&
                                   GetCursorState() == CursorState_WaitForTarget && akt_command == world::com_link)))
    r.RemCnt = std::to_string(h->RemoteCount) + "/" + std::to_string(h->skills[3]);
  r.DoFlash = false;
  static constexpr std::array<std::array<std::int32_t, 3>, 4> kFlash = {
      {{255, 0, 0}, {119, 255, 61}, {102, 252, 255}, {255, 255, 0}}};
  // The lowest lit state wins: with the first and third both lit, the face flashes red.
  for (std::size_t i = 0; f->Face && i < 4; ++i)
    if (f->Face->DoFlash[i]) {
      r.FlashColor = rgb(kFlash[i][0], kFlash[i][1], kFlash[i][2], 0.5f);
      r.DoFlash = true;
      break;
    }
}

void UnitListClick(std::int32_t user_data, std::int32_t pos, std::uint8_t button) {
  if (pos == -1) return;
  const TMyFace* f = face_at(user_data, pos);
  if (!f) return;
  // A double click on a face takes the unit's whole kind.
  const render::TPANX_Element* list = FaceListElement(user_data - 1);
  const bool twice = list && list->FLastClickDouble;
  if (TKQUnit* u = world::unit_by_number(f->Index)) click_on_unit(u, render::MakeShiftState(button, twice), true);
}

void UnitListMoveMouse(std::int32_t user_data, std::int32_t pos) {
  const TMyFace* f = pos == -1 ? nullptr : face_at(user_data, pos);
  // Stores a unit number, not a list position, so a rebuild of the faces does not change its
  // meaning.
  LastFaceMouseOver = f ? f->Index : -1;
}

render::TPANX_Element* FaceListElement(std::int32_t box) {
  if (box < 0 || box > 2 || g_face_lists[std::size_t(box)] < 0) return nullptr;
  return render::PANX_Registry.GetElement(g_face_lists[std::size_t(box)]);
}

// Linking any box also drops the Lua comparator, so a script has to call KQ_FACESORT after its
// setup calls, not before. An id that is not a unit list unlinks the box.
void UnitListSetup(std::int32_t box, std::int32_t id) {
  if (box < 0 || box > 2) return;
  PANX_FACESORTCALLBACK.clear();
  auto* list = dynamic_cast<render::TPANX_UnitList*>(render::PANX_Registry.GetElement(id));
  g_face_lists[std::size_t(box)] = list ? id : -1;
  if (!list) return;
  // The list callbacks take boxes from 1, while this function and FaceListElement count from 0.
  list->FUserData = box + 1;
  list->SetUpdateProcs(&UnitListUpdate, &UnitListUpdateUnit, &UnitListClick, &UnitListMoveMouse,
                       [](std::int32_t, std::int32_t, const render::TPANX_UL_UpdateData&, std::int32_t, std::int32_t) {},
                       &MakeShortName, nullptr, nullptr);
}

// ---- Lua handlers --------------------------------------------------------------------------

namespace {

// KQ_RESOURCEBAR_CLICK(slot): the main building of the first base that owns
// the pool shown in the slot is clicked.
int kq_resourcebar_click(lua_State* L) {
  const std::int32_t slot = LUA_ToInt(L, 1);
  // The slot counts from 0 and is bounded by the size of Idx; an entry never filled holds 0 and is
  // turned away by the pool check.
  if (slot < 0 || slot > 255) return 0;
  const std::int32_t p = ResourcePanel.Idx[std::size_t(slot)];
  if (p < 1 || p > world::maxpools || p > world::npools || !world::pools[p]) return 0;
  for (std::int32_t b = 1; b <= world::nbases; ++b) {
    const world::tbase* base = world::bases[b];
    if (!base || base->pool != world::pools[p]) continue;
    if (base->depot) click_on_unit(base->depot, KeyboardShiftState(), false);
    // Ends the search at the first base with the pool, even if it has no depot and nothing was
    // clicked.
    break;
  }
  return 0;
}

int kq_hintclick(lua_State* L) {
  // A second argument of 0 means the left button; other values remove the hint without showing it.
  PANX_DoHint(render::PANX_Registry.GetElement(LUA_ToInt(L, 1)), LUA_ToInt(L, 2) == 0);
  return 0;
}

int kq_info_skillhintclick(lua_State* L) {
  PANX_SkillHintClick(LUA_ToInt(L, 1));
  return 0;
}

int kq_facesort(lua_State* L) {
  PANX_FACESORTCALLBACK = LUA_ToANSIString(L, 1);
  // The new comparator takes effect only in a rebuild, so one is requested for the next refresh.
  world::jednotky_zmeneny = true;
  return 0;
}

// Does nothing, but being registered it can be called from scripts without an error.
int kq_facesortresult(lua_State*) { return 0; }

int kq_unitlist_setup(lua_State* L) {
  UnitListSetup(LUA_ToInt(L, 1), LUA_ToInt(L, 2));
  return 0;
}

int kq_clear_lastfacemouseover(lua_State*) {
  LastFaceMouseOver = -1;
  return 0;
}

}  // namespace

void GamePanelsRegister() {
  // Without a script object nothing is registered and no error is raised, so this has to run after
  // the object is created.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_RESOURCEBAR_CLICK", kq_resourcebar_click);
  LUAScript->RegFunc("KQ_HINTCLICK", kq_hintclick);
  LUAScript->RegFunc("KQ_INFO_SKILLHINTCLICK", kq_info_skillhintclick);
  LUAScript->RegFunc("KQ_FACESORT", kq_facesort);
  LUAScript->RegFunc("KQ_FACESORTRESULT", kq_facesortresult);
  LUAScript->RegFunc("KQ_UNITLIST_SETUP", kq_unitlist_setup);
  LUAScript->RegFunc("KQ_CLEAR_LASTFACEMOUSEOVER", kq_clear_lastfacemouseover);
}

}  // namespace frontend
