// Sight and fog of war (module USight).
//
// Every hex holds, per fog index 0..8, a sight weight `jakvidet`: each unit
// that sees the hex from its inner range adds 256, from its outer band 1;
// a hidden area subtracts 16384.  Positive means seen now.  Sight is purely
// additive: a unit adds its sight when placed and takes exactly the same
// amount back when removed (a second identical pass with negated weights),
// and sight areas do the same, so no weight is ever recounted except by
// reset_LOS.  A unit of stealth v on a hex is seen by a fog index while the
// hex's weight exceeds v; `kdokolikvidi` counts the unit's hexes so seen.
//
// The line-of-sight pass walks rings 1..100 round the observer.  Ring
// `vzd`'s hex i of side sm covers the direction steps ind1..ind2 (120 steps
// per turn); a work array keeps per step the highest obstacle elevation
// met so far, and a hex is seen when its own elevation exceeds the lowest of the
// obstacles over its steps.  A pass stops after the first ring in which
// nothing changed.  All of it is integer work on tables built once.
//
// Elevations are held in 8 bits: values are clamped to -128..127 and 127
// blocks fully (an obstacle object or building, or terrain that steep).
//
// Everything here is game state except the display side: the displayed
// fog classes, the grass copies drawn under fog, the fog objects and the
// discovery messages, which follow only the fog index shown on this machine
// (`ktery_fog`) and only while the fog display is on (`druh_fogu` 0).  The
// displayed classes, redraws, exclamations and hints go to world::GameView;
// the discoveries are told by the nearest person of the local side who sees
// them (Get_nearest_human_in_sight).
#pragma once

#include <cstdint>

#include "foundation/node_store.h"
#include "world/fog_display.h"
#include "world/udatstr_types.h"

namespace world {
class TKQUnit;
class TKQHuman;
}  // namespace world

namespace simulation {

// ---- Geometry tables (filled once, shared with line of fire and goals) -------------

inline constexpr std::int32_t kSightRings = 100;
inline constexpr std::int32_t kViewSteps = 120;  // direction steps per turn

// Real distance of a hex offset; one hex step is 86.
extern world::parray<world::parray<std::uint16_t, -100, 100>, -100, 100> rvzd;
// First and last direction step covered by hex i of side sm of ring vzd:
// [vzd][sm][i]; may lie outside 0..119, every use takes it modulo 120.
using tindring = world::parray<world::parray<world::parray<std::int8_t, 1, 100>, 0, 5>, 1, 100>;
extern tindring ind1, ind2;
// Offset of the hex of ring vzd that covers direction step a: [vzd][a].
extern world::parray<world::parray<std::int8_t, 0, 119>, 1, 100> xind, yind;

// Per offset, floor(2^40 / rvzd) + 1: dividing by the real distance as a
// multiplication (elevation).
extern world::parray<world::parray<std::uint64_t, -100, 100>, -100, 100> rvzd_recip;

// The direction step a taken modulo kViewSteps.
inline int view_step(int a) { return ((a % kViewSteps) + kViewSteps) % kViewSteps; }

// Calls f with the steps a1..a2 (in that order), each modulo kViewSteps.
template <class F>
inline void for_each_view_step(int a1, int a2, F&& f) {
  int am = view_step(a1);
  for (int a = a1; a <= a2; ++a) {
    f(am);
    am = am + 1 == kViewSteps ? 0 : am + 1;
  }
}

// clamp(a * 1000 / rv, -128, 127), the quotient truncated towards zero:
// the elevation of a height difference a at real distance rv (rv >= 1),
// where recip = floor(2^40 / rv) + 1.  For |a| * 1000 < 2^20 the quotient
// is floor(n * recip / 2^40) of n = |a| * 1000, because n * (recip * rv -
// 2^40) < 2^20 * 2^16 <= 2^40; larger |a| divide.
inline std::int8_t elevation(std::int32_t a, std::uint32_t rv, std::uint64_t recip) {
  const std::int64_t n = std::int64_t(a < 0 ? -std::int64_t(a) : a) * 1000;
  std::int64_t q;
  if (n < (std::int64_t(1) << 20) && rv < (1u << 16))
    q = std::int64_t((std::uint64_t(n) * recip) >> 40);
  else
    q = n / std::int64_t(rv);
  if (a < 0) q = -q;
  return static_cast<std::int8_t>(q < -128 ? -128 : q > 127 ? 127 : q);
}

// The real distance of an offset, rvzd[100][100] beyond the table.
std::uint16_t rvzd_of(std::int32_t dx, std::int32_t dy);
// Fills the tables (once); later calls do nothing.
void usight_start();

// ---- The fog display -----------------------------------------------------------------

// The displayed fog class of a hex (129 seen, 130 explored, 132 never
// explored) stored without bit 7 as its `draw_fog`; nothing off the map.
// Views without a drawing (tests) store what world::GameView::sectors_set_zobrfog
// shows with it.
void store_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls);

// Language texts of the discoveries.
inline constexpr std::int32_t TID_info_crates_found = 381;
inline constexpr std::int32_t TID_info_deposit_found = 382;

// ---- Unit sight ------------------------------------------------------------------

// Adds (add not 0) or takes back the unit's sight round its position;
// nothing when its sight range `dohled` is -1.
void rozhledni_se(world::TKQUnit* unit, std::uint8_t add);

// The placed units with a sight range that see hex (x, y) with their range
// raised by PlusSight (and stand fewer than PlusSight + 30 hexes away)
// take their sight back (with_sight 0) or register it again (1); a
// building is taken off and put back for it.  With a unit given, the point
// is that unit's position and the unit itself is left out.  People inside
// vehicles and buildings are skipped.
void Look_units_in_sight(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::uint8_t with_sight,
                         std::int32_t PlusSight);

// Sight taken back at a unit's position and given again at the same place
// with only the trampling of the ground between, which reads and changes
// no sight.  rozhledni_se_hold stands for rozhledni_se(obj, 0) and may hold
// the pass back; rozhledni_se_again stands for rozhledni_se(obj, 1) and
// settles a held pass first.  A held pass is one whose hexes are kept, of
// a fog index not on display; when the unit gives the very same kept pass
// again and no hex's weight would cross the level of a unit on it on the
// way, the two cancel: only the explored bits and what was last seen are
// written, as the two passes would leave them.  Otherwise both passes run
// when the sight is given again, the take-back exactly as it would have
// run at the hold.
struct HeldSight {
  bool held = false;
  std::int32_t x = 0, y = 0, dohl1 = 0, dohl2 = 0, cfogu = 0;
};
void rozhledni_se_hold(world::TKQUnit* obj, HeldSight& held);
void rozhledni_se_again(world::TKQUnit* obj, HeldSight& held);
// Takes a held pass back now, as rozhledni_se(obj, 0) would have at the
// hold; nothing when none is held.
void release_held_sight(HeldSight& held);
// Switches the cancelling of held passes on (the default) or off; the
// results are the same either way.
void sight_hold_enable(bool on);

// As rozhledni_se, and for a unit between two hexes again at its second
// hex and direction (restored afterwards).
void rozhledni_se_correctly(world::TKQUnit* obj, std::uint8_t vid);

// One line-of-sight pass from (xx, yy) for fog index cfogu: weight h2
// within dohl1, h1 beyond it within dohl2 (hexes); detekce 1 finds oil, 2
// also veverovo.  dohl2 < -1 selects radar mode (absolute ranges, terrain
// ignored).  obj is the observer, nullptr for an area.
void spocti_dohled(world::TKQUnit* obj, std::int32_t xx, std::int32_t yy, std::int32_t dohl1,
                   std::int32_t dohl2, std::int32_t cfogu, std::int32_t h1, std::int32_t h2,
                   std::int32_t detekce);
// Switches the kept line-of-sight passes on (the default) or off (and
// drops them); the results are the same either way.
void sight_cache_enable(bool on);
// Weight h on every hex within hex distance r, terrain ignored.
void do_seeing(std::int32_t x0, std::int32_t y0, std::int32_t r, std::int32_t cfogu, std::int32_t h);
// Weight h on one hex, with every consequence of the change.
void zmen_fog(std::int32_t x, std::int32_t y, std::int32_t cfogu, std::int32_t h);
// Changes by zmena the seen-by count of the unit on the hex; fog_obj: a
// remembered fog object covered the hex just before it came into sight.
void zmen_pocet_viditelnych_poli_objektu(std::int32_t cfogu, std::int32_t xh, std::int32_t yh,
                                         std::int32_t zmena, bool fog_obj);
// Marks a hex explored for a side without giving sight.
void reveal_fog(std::int32_t side, std::int32_t x, std::int32_t y);

// ---- Sight areas -------------------------------------------------------------------

// time > 0: a timed disc of one side; 0: permanent with line of sight;
// < 0: a hidden camera (radius follows the camera upgrade unless Fixed).
// A negative side serves every side 1..8.
//
// A timed area keeps the see_tick count at which it ends rather than its
// time left, so the countdown touches only the areas that end.
extern std::int64_t see_ticks;  // see_tick calls so far
class tsee_time {
 public:
  tsee_time& operator=(std::int32_t t) noexcept {
    v_ = t > 0 ? see_ticks + t : t;
    return *this;
  }
  operator std::int32_t() const noexcept { return std::int32_t(timed() ? v_ - see_ticks : v_); }
  // The see_tick count at which a timed area ends.
  std::int64_t end() const noexcept { return v_; }
  // An end is at least 1 (see_ticks starts at 0); other times are <= 0.
  bool timed() const noexcept { return v_ > 0; }

 private:
  std::int64_t v_ = 0;
};
// Areas come and go by the thousand in a battle: they have a store of
// their own, apart from the records that other lists walk.
struct tsee : foundation::NodeStored<tsee> {
  std::int8_t side = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t r = 0;
  tsee_time time;
  bool Fixed = false;
  tsee* next = nullptr;
  // The list's bookkeeping: the newer neighbour, and the number of the
  // area in the order of making.
  tsee* prev = nullptr;
  std::uint64_t made = 0;
};
// Newest first.
extern tsee* seeing;
// Frees every area without taking sight back.
void clear_see_areas();

tsee* add_see_area(std::int32_t side, std::int32_t x, std::int32_t y, std::int32_t r, std::int32_t time,
                   bool Fixed);
tsee* reg_see_area(std::int32_t side, std::int32_t x, std::int32_t y, std::int32_t r, std::int32_t time,
                   bool Fixed);
void see_area(tsee* ps);
void unsee_area(tsee* ps);
// Per-tick countdown of the timed areas.
void see_tick();
// Re-sizes every non-fixed camera to its sides' camera range.
void Update_HiddenCameras();
// Frees every area without taking sight back (start of a mission).
void init_seeing();

// Recounts all sight, keeping exploration and hidden areas (unit
// destruction reports it to destroy_seam_probe): people outside other
// units, vehicles and buildings are placed again with sight; crates, which
// have none, stay as they are.
void reset_LOS();
// Takes back and frees every area at (x, y) of the side (any side when
// negative).
void unreg_see_area(std::int32_t side, std::int32_t x, std::int32_t y);
// Takes back (see 0) or gives again the sight of every camera 1..range
// hexes from (x, y).
void Seeing_HiddenCameras(std::int32_t x, std::int32_t y, std::int32_t range, std::uint8_t see);

// The whole map back under fog for everybody, hidden areas ended, all sight
// recounted.
void reset_fog();

// ---- Grass under fog ---------------------------------------------------------------

void fog_trava(std::int32_t nx, std::int32_t ny);
void fog_trava_hex(std::int32_t hx, std::int32_t hy);
void fog_trava_reset();

}  // namespace simulation
