/*
 * Edits lists by copying, switches the dialogue and in-game video modes, reseeds and draws random
 * numbers, and looks for random hexes. The list editors assemble a separate value and assign it to
 * the result last. Each On routine saves the script tick in stored_tick and makes the calling
 * thread exclusive, and the matching Off works out VELMTickOffset from that tick. Both modes share
 * the one stored_tick, so a second On before the Off replaces the tick saved first. The hex
 * routines differ in the picker they pass to try_random_hexes, which does the testing and
 * retrying.
 */
#include "script/velmfce_lists.h"

#include <cmath>
#include <string>

#include "foundation/urandom.h"
#include "script/uservices.h"
#include "script/velmdatstr.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ureplay.h"
#include "simulation/usaves_calls.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uview.h"

namespace script {

namespace {

constexpr std::int32_t kRandomHexTries = 100;
// How far beyond a list's end Replace and Insert may place their item; an
// index further out gives an unchanged copy, as an index below 1 does.
constexpr std::int32_t kMaxPadding = 65536;

void add_void(tvalue& list, tlist*& cursor) {
  tvalue nothing;
  add_item_at_end(list, cursor, nothing);
}

// The separator line of the dialogue log between dialogues and videos.
void log_separator() {
  simulation::DialogLog(nullptr, std::u16string(46, u'-'), simulation::lt_Dialog, 0, 0, simulation::la_Separator);
}

// The cursor starts at null with the emptied list and is carried by reference from one append to
// the next, so x stays ahead of y.
void result_hex(tvalue& result, std::int32_t x, std::int32_t y) {
  empty_list(result);
  tlist* cursor = nullptr;
  add_int_at_end(result, cursor, x);
  add_int_at_end(result, cursor, y);
}

bool acceptable(std::int32_t x, std::int32_t y, bool border) {
  return border ? world::valid_hex(x, y) : !world::invalid_or_bordering_hex(x, y);
}

template <class Pick>
void try_random_hexes(tvalue& result, bool border, Pick pick) {
  // The bound keeps a map or area without an acceptable hex from looping forever. Rejected
  // candidates have still used up their picker's draws.
  for (std::int32_t i = 0; i < kRandomHexTries; ++i) {
    // Reset on each try, so that a candidate from an earlier round cannot carry over.
    std::int32_t x = -1, y = -1;
    pick(x, y);
    if (acceptable(x, y, border)) {
      result_hex(result, x, y);
      return;
    }
  }
  set_int(result, 0);
}

// Clock seeds would differ between the machines of a multiplayer game and would part a running
// replay from its recording.
bool may_reseed() { return !world::Multiplayer && !simulation::ReplayPlaying; }

}  // namespace

// ---- Lists ---------------------------------------------------------------------------

void impl_Replace(tvalue& result, const tlist* list, std::int32_t index, const tvalue& item) {
  // Built apart from result, so list and item stay readable up to finalize_var even if result
  // holds them.
  tvalue out;
  empty_list(out);
  tlist* cursor = nullptr;
  std::int32_t pos = 0;
  for (const tlist* p = list; p != nullptr; p = p->next) {
    ++pos;
    add_item_at_end(out, cursor, pos == index ? item : p->value);
  }
  // Reached when the walk never met the index. With 3 items and index 6, voids fill positions 4
  // and 5 and the item becomes the sixth. The subtraction cannot overflow, since index > pos >= 0.
  if (index > pos && index - pos <= kMaxPadding) {
    for (++pos; pos < index; ++pos) add_void(out, cursor);
    add_item_at_end(out, cursor, item);
  }
  finalize_var(result);
  result = out;
}

void impl_Insert(tvalue& result, const tlist* list, std::int32_t index, const tvalue& item) {
  tvalue out;
  empty_list(out);
  tlist* cursor = nullptr;
  std::int32_t pos = 0;
  for (const tlist* p = list; p != nullptr; p = p->next) {
    ++pos;
    // The item goes in front of the one now at index: x at 2 in [a, b] gives [a, x, b]. Index 3 is
    // not met here and is appended below, without padding.
    if (pos == index) add_item_at_end(out, cursor, item);
    add_item_at_end(out, cursor, p->value);
  }
  if (index > pos && index - pos <= kMaxPadding) {
    for (++pos; pos < index; ++pos) add_void(out, cursor);
    add_item_at_end(out, cursor, item);
  }
  finalize_var(result);
  result = out;
}

void impl_Delete(tvalue& result, const tlist* list, std::int32_t index) {
  tvalue out;
  empty_list(out);
  tlist* cursor = nullptr;
  std::int32_t pos = 0;
  // Counting happens inside the test, so an index outside the list skips nothing and yields a full
  // copy.
  for (const tlist* p = list; p != nullptr; p = p->next)
    if (++pos != index) add_item_at_end(out, cursor, p->value);
  finalize_var(result);
  result = out;
}

// ---- Dialogue and in-game video --------------------------------------------------------

void impl_DialogueOn() {
  world::view().desktop_ClearMouseDown();
  log_separator();
  // Script time is the game tick plus the offset, and it is this sum that Off has to restore.
  stored_tick = simulation::tick + VELMTickOffset;
  world::stop_action = true;
  exclusive_thread = akt_thread;
}

void impl_DialogueOff() {
  log_separator();
  // Makes script time resume where On left it. With tick 1000 and offset 20, On stores 1020; at
  // tick 1300 Off sets the offset to -280, and 1300 - 280 is 1020 again.
  VELMTickOffset = stored_tick - simulation::tick;
  world::stop_action = false;
  exclusive_thread = nullptr;
}

void impl_InGameOn() {
  log_separator();
  stored_tick = simulation::tick + VELMTickOffset;
  world::ingame_video = true;
  exclusive_thread = akt_thread;
  // With the option off, InterfaceHidden keeps whatever value it had.
  if (HideInterfaceAutomaticaly) InterfaceHidden = true;
}

void impl_InGameOff() {
  log_separator();
  VELMTickOffset = stored_tick - simulation::tick;
  world::ingame_video = false;
  exclusive_thread = nullptr;
  if (HideInterfaceAutomaticaly) InterfaceHidden = false;
}

// ---- Random numbers ----------------------------------------------------------------------

void impl_Randomize() {
  if (!may_reseed()) return simulation::ReplayTakeRandoms();
  foundation::Randomize();
  foundation::set_randseed(14, foundation::RandSeed.load());  // script stream
  // A second seeding, so the mission stream takes its seed from its own call and not from the
  // script stream's.
  foundation::Randomize();
  foundation::set_randseed(12, foundation::RandSeed.load());  // mission stream
  // Comes after both streams are set, so that the new seeds are in place when the replay takes
  // note of them.
  simulation::ReplayAddRandoms(false);
}

void impl_RandomizeAll() {
  if (!may_reseed()) return simulation::ReplayTakeRandoms();
  for (int k = 1; k <= foundation::kRandomStreams; ++k) {
    foundation::Randomize();
    // The drawn number is dropped; what gets stored is RandSeed as it stands after the draw.
    foundation::Random(1000);
    foundation::set_randseed(k, foundation::RandSeed.load());
  }
  simulation::ReplayAddRandoms(false);
}

std::int32_t velm_Rand(std::int32_t min, std::int32_t max) {
  if (max < min) return 0;
  // Unsigned arithmetic lets a span wider than the signed 32-bit range wrap instead of
  // overflowing. For -3..4 the span is 8, the draw 0..7, and the sum falls back into -3..4.
  return std::int32_t(std::uint32_t(min) +
                      std::uint32_t(foundation::rand_velm(std::int32_t(std::uint32_t(max) - std::uint32_t(min) + 1u))));
}

// The draw is taken even when the outcome is certain: 0 or less is never true, 100 or more always
// is.
bool velm_Prob(std::int32_t percentage) { return foundation::rand_velm(100) < percentage; }

std::int32_t velm_MultiRand(std::int32_t min, std::int32_t max, std::int32_t n) {
  if (max < min || n <= 0) return 0;
  // Summed as a double, because n large draws could exceed a 32-bit total. Draws of 2 and 3
  // average 2.5, which becomes 2.
  double sum = 0;
  for (std::int32_t i = 0; i < n; ++i) sum += double(velm_Rand(min, max));
  return real_to_int(sum / double(n));
}

// ---- Random hexes ------------------------------------------------------------------------

void impl_RandHex(tvalue& result, bool border) {
  try_random_hexes(result, border, [](std::int32_t& x, std::int32_t& y) { select_random_hex(x, y); });
}

void impl_RandHexArea(tvalue& result, std::int32_t area, bool border) {
  // The order matters: the range is checked before the array is indexed, and the pointer before
  // its selection is read. A refused area costs no draws.
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr || world::areas[area]->sel == nullptr) {
    set_int(result, 0);
    return;
  }
  try_random_hexes(result, border, [area](std::int32_t& x, std::int32_t& y) { select_random_hex_in_area(area, x, y); });
}

void impl_RandHexXYR(tvalue& result, std::int32_t cx, std::int32_t cy, std::int32_t r, bool border) {
  // Centre and radius are not checked here; a candidate off the map is rejected by acceptable and
  // costs one try.
  try_random_hexes(result, border,
                   [=](std::int32_t& x, std::int32_t& y) { select_random_hex_in_circle(cx, cy, r, x, y); });
}

// ---- Quick restart ---------------------------------------------------------------------

void impl_SaveForQuickRestart() {
  // A failed save leaves no point to restart from.
  simulation::saves_calls().save_for_quick_restart();
}

// ---- Registration ------------------------------------------------------------------------

void register_lists_builtins() {
  // The number in a.l, a.i or a.v is the argument's position in the script call, whatever its
  // type. The item is passed as a whole tvalue, so it may be of any type.
  set_velm_routine(1, [](tvalue& r, tvelm_args& a) { impl_Replace(r, a.l[0], a.i[1], *a.v[2]); });
  set_velm_routine(2, [](tvalue& r, tvelm_args& a) { impl_Insert(r, a.l[0], a.i[1], *a.v[2]); });
  set_velm_routine(3, [](tvalue& r, tvelm_args& a) { impl_Delete(r, a.l[0], a.i[1]); });
  set_velm_routine(6, [](tvalue&, tvelm_args&) { impl_DialogueOn(); });
  set_velm_routine(7, [](tvalue&, tvelm_args&) { impl_DialogueOff(); });
  set_velm_routine(8, [](tvalue&, tvelm_args&) { impl_InGameOn(); });
  set_velm_routine(9, [](tvalue&, tvelm_args&) { impl_InGameOff(); });
  set_velm_routine(10, [](tvalue&, tvelm_args&) { impl_Randomize(); });
  set_velm_routine(11, [](tvalue&, tvelm_args&) { impl_RandomizeAll(); });
  set_velm_routine(12, [](tvalue& r, tvelm_args& a) { set_int(r, velm_Rand(a.i[0], a.i[1])); });
  set_velm_routine(13, [](tvalue& r, tvelm_args& a) { set_bool(r, velm_Prob(a.i[0])); });
  set_velm_routine(14, [](tvalue& r, tvelm_args& a) { set_int(r, velm_MultiRand(a.i[0], a.i[1], a.i[2])); });
  set_velm_routine(15, [](tvalue& r, tvelm_args& a) { impl_RandHex(r, a.b[0]); });
  set_velm_routine(16, [](tvalue& r, tvelm_args& a) { impl_RandHexArea(r, a.i[0], a.b[1]); });
  set_velm_routine(17, [](tvalue& r, tvelm_args& a) { impl_RandHexXYR(r, a.i[0], a.i[1], a.i[2], a.b[3]); });
  set_velm_routine(22, [](tvalue&, tvelm_args&) { impl_SaveForQuickRestart(); });
}

}  // namespace script
