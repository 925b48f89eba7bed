/*
 * Builds and recolours the private palettes of units, corpses, flags, cursors, projectiles and
 * grass. A priprav_ function usually frees what the object holds, copies a loaded palette and
 * paints colour ramps over it; a prebarvi_ function paints again in the palettes already there; a
 * zrus_ function frees them through disp_palette. Painting comes down to prepare_color, which
 * computes a ramp from one colour alone, so painting twice gives the same result. Brightening
 * reads the old entries and adds up, so it belongs on fresh colours. A missing source travels as
 * nullptr, which the copying and painting helpers skip.
 */
#include "pictures/ucolors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/ucolutils.h"
#include "pictures/ugr.h"
#include "pictures/unit_pictures.h"
#include "pictures/upalreg.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace pictures {

namespace {

constexpr const char* kModule = "UColors";

void failure(const char* text, int line) { world::consistency_failure(text, kModule, line); }

std::int32_t side_color(std::int32_t side) { return world::defsides.sides[side].color; }

struct Rgb {
  std::int32_t r, g, b;
};
Rgb channels(std::uint16_t c) {
  Rgb x{};
  foundation::hicolor_to_rgb(c, x.r, x.g, x.b);
  return x;
}

// Seven ramp colours of a head or a corpse: ramp 1 the given colour, the
// others the skin, then the colour-code letters from the second character.
std::array<std::int32_t, 8> head_ramps(std::int32_t first, std::int32_t skin, std::int32_t hair,
                                       std::string_view code) {
  // Index 0 is unused, so that indices match ramp numbers.
  std::array<std::int32_t, 8> c{};
  c[1] = first;
  for (int r = 2; r <= 7; ++r) c[r] = skin;
  // With the code xBy, ramps 3 and 4 take the hair colour while 2, 5, 6 and 7 stay skin. An empty
  // code leaves skin everywhere but in ramp 1.
  for (std::size_t i = 1; i < code.size(); ++i) {
    switch (code[i]) {
      case 'B': case 'b': c[3] = hair; break;
      case 'Y': case 'y': c[4] = hair; break;
      case 'M': case 'm': c[5] = hair; break;
      case 'C': case 'c': c[6] = hair; break;
      case 'O': case 'o': c[7] = hair; break;
      default: break;
    }
  }
  return c;
}

// For these heads both callers copy list[1] into list[3] before painting the palette taken from
// pp_smrti, whatever the colour code put there.
bool head_keeps_ramp1_on_3(std::int32_t head) { return head == 2 || head == 3 || head == 5; }

void paint_ramps(tpal* pal, const std::array<std::int32_t, 8>& c) {
  for (int r = 1; r <= 7; ++r) paint_ramp(pal, r, c[r]);
}

// Ramps 2..4 of an ape-man by class; false (after the assertion) for a
// class that is no ape-man.
bool paint_ape_ramps(tpal* pal, std::int32_t cls, std::int32_t skin, std::int32_t side) {
  // All three start as skin and the class changes single ones: class 17 gives skin, skin, side
  // colour. An unknown class returns before painting, so the palette keeps what it had.
  std::int32_t r2 = skin, r3 = skin, r4 = skin;
  switch (cls) {
    case 12: break;
    case 15: r3 = 0; r4 = 0; break;
    case 16: r3 = 0; break;
    case 17: r4 = side; break;
    default:
      failure("neznamej class opicaka pri prebarveni", __LINE__);
      return false;
  }
  paint_ramp(pal, 2, r2);
  paint_ramp(pal, 3, r3);
  paint_ramp(pal, 4, r4);
  return true;
}

// Gives the caller a new palette with ramp 1 in col, to be freed with disp_palette, or nullptr
// when source is null. The fog step runs last, on the finished colours.
tpal* side_copy(const tpal* source, std::int32_t col, bool fog) {
  tpal* p = copy_palette(source);
  paint_ramp(p, 1, col);
  if (fog) prepare_fogpal(p);
  return p;
}

// The weapon palette source of a vehicle (nullptr for none).
const tpal* vehicle_weapon_source(const world::TKQVehicle& v) {
  const std::int32_t z = v.zbran;
  if (z == 0 || !decltype(world::defvehicles.weapons)::in_range(z)) return nullptr;
  // A weapon with modchassis has an entry per chassis, so v.podvozek must lie in that weapon's own
  // range before it serves as an index. The pg_ entry must exist before the pp_ entry is handed
  // out.
  if (world::defvehicles.weapons[z].modchassis) {
    if (!pg_modzbrane[z].in_range(v.podvozek) || pg_modzbrane[z][v.podvozek] == nullptr) return nullptr;
    return pp_modzbrane[z][v.podvozek];
  }
  return pg_zbrane[z] != nullptr ? pp_zbrane[z] : nullptr;
}

struct VehicleSources {
  const tpal* podv = nullptr;
  const tpal* zbran = nullptr;
  const tpal* motor = nullptr;
  const tpal* rizeni = nullptr;
};
// Decides which of the four parts have a palette at all. An unknown chassis gives four nulls; the
// engine is looked up for typvozidla_kombinovane only, the control part for that type and
// typvozidla_zvire. Both priprav_paletu_pro_vozidlo and prebarvi_vozidlo ask here, which keeps
// their choices the same.
VehicleSources vehicle_sources(const world::TKQVehicle& v) {
  VehicleSources s;
  const std::int32_t p = v.podvozek;
  if (!decltype(pp_npodv)::in_range(p)) return s;
  s.podv = pp_npodv[p];
  s.zbran = vehicle_weapon_source(v);
  const bool engine = pp_motory[p].in_range(v.motor);
  const bool control = pp_rizeni[p].in_range(v.controler);
  if (v.typ_vozidla == world::typvozidla_kombinovane) {
    if (engine) s.motor = pp_motory[p][v.motor];
    if (control) s.rizeni = pp_rizeni[p][v.controler];
  } else if (v.typ_vozidla == world::typvozidla_zvire) {
    if (control) s.rizeni = pp_rizeni[p][v.controler];
  }
  return s;
}

// The loaded palette of a building kind and direction; nullptr outside the tables.
const tpal* building_source(std::int32_t kind, std::int32_t dir) {
  return pp_budovy_new.in_range(kind) && dir >= 0 && dir <= 5 ? pp_budovy_new[kind][dir] : nullptr;
}

}  // namespace

// ---- Palette helpers -------------------------------------------------------------

tpal* copy_palette(const tpal* source, const char*) { return source ? new tpal(*source) : nullptr; }

// Overwrites an existing palette and allocates nothing, so pointers to dest held elsewhere stay
// valid.
void copy_palette2(tpal* dest, const tpal* source) {
  if (dest && source) *dest = *source;
}

// Takes the pointer by reference and leaves it null, so a second call does nothing and the
// priprav_ functions can start with it.
void disp_palette(tpal*& pal) {
  if (pal == nullptr) return;
  FreePalette(pal, true);
  delete pal;  // still set when the register does not exist
  pal = nullptr;
}

// Writes len entries running from dark to nearly full col. The channels first become c * (t + 1) /
// n, then the weaker ones are lowered against the strongest by a power that is larger at the dark
// end. For col (240, 120, 0), koef 1 and len 24, entry 0 is (10, 1, 0) and entry 23 is (238, 118,
// 0) before packing to hicolor.
void prepare_color(tpal* pal, std::int32_t from, std::int32_t len, std::int32_t col, double koef) {
  if (pal == nullptr || len <= 0) return;
  if (from < 0 || from + len > 512) return failure("prepare_color: ramp outside the palette", __LINE__);
  std::int32_t rr, gg, bb;
  foundation::color_to_rgb(col, rr, gg, bb);
  const std::array<double, 3> c = {std::nearbyint(rr * koef), std::nearbyint(gg * koef), std::nearbyint(bb * koef)};
  // Index of the strongest channel. On a tie the first one stays, which changes nothing, since
  // equal channels have the ratio 1.
  std::size_t m = 0;
  for (std::size_t k = 1; k < 3; ++k)
    if (c[k] > c[m]) m = k;
  const double n = len;
  for (std::int32_t i = 0; i < len; ++i) {
    const double t = i == 0 ? 0.0 : std::pow(i / n, 1.2) * n;
    std::array<double, 3> v{};
    for (std::size_t k = 0; k < 3; ++k) v[k] = c[k] * (t + 1) / n;
    std::array<double, 3> out{};
    // With len 24 the exponent falls from about 2.92 at i = 0 to about 1.02 at the end. A ratio of
    // 0.5 thus shrinks to 0.13 in the darkest entry but only to 0.49 in the brightest, which makes
    // dark shades more saturated.
    const double e = (n - t - 1) / 12 + 1;
    for (std::size_t k = 0; k < 3; ++k) {
      // For black the strongest channel is 0 and the ratio below would divide by zero.
      if (v[m] == 0)
        out[k] = std::nearbyint(v[k]);
      else {
        const double base = v[k] / v[m];
        out[k] = std::nearbyint((base == 0 ? 0.0 : std::pow(base, e)) * v[m]);
      }
    }
    (*pal)[std::size_t(from + i)] =
        foundation::rgb_to_hicolor(std::int32_t(out[0]), std::int32_t(out[1]), std::int32_t(out[2]));
  }
}

void paint_ramp(tpal* pal, std::int32_t r, std::int32_t col) { prepare_color(pal, ramp_start(r), 24, col, 1.0); }

// Rounds first and clamps after, so 254.6 becomes 255 and a negative value 0. The rounded value
// must fit an int32 before the clamp sees it.
std::int32_t cut(double x) { return std::clamp(std::int32_t(std::nearbyint(x)), 0, 255); }

std::int32_t neaktivni_barva(std::int32_t col) {
  std::int32_t rr, gg, bb;
  foundation::color_to_rgb(col, rr, gg, bb);
  return foundation::rgb_to_color(std::int32_t(std::nearbyint(rr * c_neaktivni_koef)),
                                  std::int32_t(std::nearbyint(gg * c_neaktivni_koef)),
                                  std::int32_t(std::nearbyint(bb * c_neaktivni_koef)));
}

// Scales the first 256 entries by 1 + r: with r = 0.5 a channel of 100 becomes 150 and one of 200
// stops at 255. It works in place and repeated calls add up, so the entries have to be restored
// before it runs again.
void brighter_palette(tpal* pal, double r) {
  if (pal == nullptr) return;
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb x = channels((*pal)[i]);
    (*pal)[i] = foundation::rgb_to_hicolor(cut((1 + r) * x.r), cut((1 + r) * x.g), cut((1 + r) * x.b));
  }
}

// koef is a percentage: 76 turns 200 into 152, and 124 turns 250 into 310, cut to 255. An entry is
// read before it is written, so dest and source may be the same palette, as they are for corpses.
void change_brightness(tpal* dest, const tpal* source, std::int32_t koef) {
  if (dest == nullptr || source == nullptr) return;
  auto f = [koef](std::int32_t c) { return std::min(255, std::int32_t(std::nearbyint(c / 100.0 * koef))); };
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb x = channels((*source)[i]);
    (*dest)[i] = foundation::rgb_to_hicolor(f(x.r), f(x.g), f(x.b));
  }
}

// ---- People ----------------------------------------------------------------------

std::int32_t barva_strany_pro_cloveka(const world::TKQHuman& human) {
  std::int32_t side = human.strana;
  // In this one mission people of side 5 wear the colour of side 7. Vehicles and buildings call
  // side_color directly and are not affected.
  if (world::mission_campaign == 1 && world::mission_number == 15 && side == 5) side = 7;
  return side_color(side);
}

// Repaints ramp 1 of telopal and padpal and leaves the head and dummy palettes alone. Palettes
// that are null get skipped.
void prebarvi_cloveka(world::TKQHuman& human) {
  human.changed = true;
  const std::int32_t s = barva_strany_pro_cloveka(human);
  paint_ramp(human.telopal, 1, s);
  paint_ramp(human.padpal, 1, s);
}

void prebarvi_tigra(world::TKQHuman& tiger) {
  tiger.changed = true;
  // A tamed tiger shows the side of its Tamer, not its own strana.
  const std::int32_t col = tiger.Tamer ? side_color(tiger.Tamer->strana) : c_barva_kuze_tygra;
  paint_ramp(tiger.telopal, 1, col);
}

void prebarvi_opicaka(world::TKQHuman& human) {
  human.changed = true;
  const std::int32_t s = barva_strany_pro_cloveka(human);
  const std::int32_t k = human.barvakuze;
  // With strana 0 the ramp takes the skin colour in place of a side colour;
  // priprav_paletu_pro_cloveka makes the same choice for padpal.
  paint_ramp(human.telopal, 1, human.strana == 0 ? k : s);
  paint_ape_ramps(human.telopal, world::get_class(human), k, s);
}

// Rebuilds a person's palettes from the loaded ones. The old ones are freed first, so an invalid
// kind leaves all four null rather than stale. Tigers and critters leave early and get no head
// palette; critters keep the loaded colours in telopal and padpal.
void priprav_paletu_pro_cloveka(world::TKQHuman* human) {
  if (human == nullptr) return;
  world::TKQHuman& h = *human;
  zrus_paletu_cloveka(h);
  if (!person_kind_valid(h.narod, h.povolani, h.pohlavi)) return;
  const std::int32_t s = barva_strany_pro_cloveka(h);
  const std::int32_t k = h.barvakuze, hair = h.barvavlasu;
  h.telopal = copy_palette(pp_lidi[h.narod][h.povolani][h.pohlavi], "telopal");
  h.padpal = copy_palette(pp_smrti[h.narod][h.povolani][h.pohlavi], "padpal");
  h.dummypal = copy_palette(pp_dummy_people, "dummypal");
  paint_ramp(h.dummypal, 1, s);
  paint_ramp(h.dummypal, 2, k);
  paint_ramp(h.dummypal, 3, hair);

  const std::uint8_t ct = world::get_class_type(h);
  if (ct == world::classtype_tiger) return prebarvi_tigra(h);
  if (ct == world::classtype_critter) return;

  paint_ramp(h.telopal, 1, s);
  paint_ramp(h.telopal, 2, k);
  const bool ape = ct == world::classtype_apeman;
  // Overwrites ramps 1 and 2 painted just above, so it has to follow them.
  if (ape) prebarvi_opicaka(h);

  std::array<std::int32_t, 8> list = head_ramps(c_barva_hlavy, k, hair, h.colorkod.view());
  // Heads exist for numbers 1..9 only; people without a colour code have none.
  if (pp_hlavy[h.pohlavi].in_range(h.chlavy)) {
    h.hlavapal = copy_palette(pp_hlavy[h.pohlavi][h.chlavy], "hlavapal");
    paint_ramps(h.hlavapal, list);
  }
  // Done after the head palette is painted, so the change reaches padpal alone.
  if (head_keeps_ramp1_on_3(h.chlavy)) list[3] = list[1];

  if (ape) {
    paint_ramp(h.padpal, 1, h.strana == 0 ? k : s);
    paint_ape_ramps(h.padpal, world::get_class(h), k, s);
  } else {
    paint_ramps(h.padpal, list);
  }
  // Comes last because a ramp painted afterwards would be back at plain brightness.
  if (world::important_character(h)) brighter_palette(h.telopal, c_zesvetleni_vyznamne_jednotky);
}

void zrus_paletu_cloveka(world::TKQHuman& human) {
  disp_palette(human.telopal);
  disp_palette(human.padpal);
  disp_palette(human.hlavapal);
  disp_palette(human.dummypal);
}

// ---- Vehicles --------------------------------------------------------------------

void priprav_paletu_pro_vozidlo(world::TKQVehicle* vehicle) {
  if (vehicle == nullptr) return;
  world::TKQVehicle& v = *vehicle;
  zrus_paletu_vozidla(v);
  const VehicleSources s = vehicle_sources(v);
  v.podvpal = copy_palette(s.podv, "podvpal");
  v.zbranpal = copy_palette(s.zbran, "zbranpal");
  v.motorpal = copy_palette(s.motor, "motorpal");
  v.rizenipal = copy_palette(s.rizeni, "rizenipal");
  // Fills the copies again from the same sources and then paints them, which keeps the colouring
  // rules in one place.
  prebarvi_vozidlo(v);
}

// Starts over from the loaded palettes because brighter_palette adds up: without the restore, an
// important driver would make the vehicle lighter at each call. It allocates nothing, so a part
// whose palette is null stays without one.
void prebarvi_vozidlo(world::TKQVehicle& v) {
  const VehicleSources s = vehicle_sources(v);
  copy_palette2(v.podvpal, s.podv);
  copy_palette2(v.zbranpal, s.zbran);
  copy_palette2(v.motorpal, s.motor);
  copy_palette2(v.rizenipal, s.rizeni);
  v.changed = true;
  std::int32_t c = side_color(v.strana);
  if (world::vehicle_is_unocupied(v)) c = neaktivni_barva(c);
  tpal* const all[4] = {v.podvpal, v.zbranpal, v.motorpal, v.rizenipal};
  if (v.typ_vozidla != world::typvozidla_zvire) {
    for (tpal* p : all) paint_ramp(p, 1, c);
    if (v.driver && world::important_character(*v.driver))
      for (tpal* p : all) brighter_palette(p, c_zesvetleni_vyznamne_jednotky);
  } else {
    // An animal has skin in ramp 2, and in ramp 1 too when its strana is 0; the parts it carries
    // show c in either case.
    paint_ramp(v.podvpal, 1, v.strana == 0 ? c_barva_kuze_mastodonta : c);
    paint_ramp(v.podvpal, 2, c_barva_kuze_mastodonta);
    for (tpal* p : {v.zbranpal, v.motorpal, v.rizenipal}) paint_ramp(p, 1, c);
  }
}

// Replaces the weapon palette alone. The old one goes first, so weapon 0 or a number outside
// pp_zbrane leaves zbranpal null.
void priprav_paletu_pro_zbran_auta(world::TKQVehicle& v) {
  disp_palette(v.zbranpal);
  const std::int32_t z = v.zbran;
  if (z == 0 || !pp_zbrane.in_range(z)) return;
  v.zbranpal = side_copy(pp_zbrane[z], side_color(v.strana), false);
}

void zrus_paletu_vozidla(world::TKQVehicle& vehicle) {
  disp_palette(vehicle.podvpal);
  disp_palette(vehicle.zbranpal);
  disp_palette(vehicle.motorpal);
  disp_palette(vehicle.rizenipal);
}

// ---- Buildings -------------------------------------------------------------------

void priprav_paletu_pro_budovu(world::TKQBuilding* building) {
  if (building == nullptr) return;
  world::TKQBuilding& b = *building;
  // This does not free budzbranpal; the call at the end of the function does.
  zrus_paletu_budovy(b);
  const std::int32_t col = side_color(b.strana);
  const std::int32_t kind = b.druh;
  b.budpal = side_copy(building_source(kind, b.smer), col, true);
  const world::tdefbuilding* d = world::building_def(kind);
  // Collects the animation palettes that the phase points refer to. A point with efect -2 asks for
  // budpalanim[2]; 0 and above ask for none, and a value below -3 is reported and passed over.
  if (d != nullptr && pp_budovy_anim.in_range(kind) && b.smer <= 5) {
    // Single-direction kinds have their phase data read under direction 0, whatever way the
    // building faces.
    const std::int32_t dir = d->SingleDirection ? 0 : b.smer;
    for (std::int32_t ph = 0; ph < d->nphases && ph <= world::kMaxBuildingPhase; ++ph) {
      const world::tdbphase* phase = d->phases[ph].get();
      if (phase == nullptr) continue;
      const world::tdbdir& pd = phase->dirs[dir];
      for (std::int32_t i = 0; i < pd.npoints && i <= world::kMaxPhasePoint; ++i) {
        const std::int32_t e = pd.points[i].efect;
        if (e >= 0) continue;
        if (e < -3) {
          failure("efekt animace neni 1..3, pri priprave Z-kovych animaci budovy", __LINE__);
          continue;
        }
        const std::int32_t n = -e;
        // Several points may name the same animation. The first one makes the copy; a second copy
        // would leak it.
        if (b.budpalanim[n] != nullptr) continue;
        // A single-direction kind loaded its animation under the building's
        // own direction when no building of direction 0 came first.
        const tpal* src = pp_budovy_anim[kind][dir][n];
        if (src == nullptr) src = pp_budovy_anim[kind][b.smer][n];
        b.budpalanim[n] = side_copy(src, col, true);
      }
    }
  }
  // A multi building carries two further pairs of kind and direction, both painted in the owner's
  // side colour.
  if (b.multi) {
    b.budpal1 = side_copy(building_source(b.druh1, b.smer1), col, true);
    b.budpal2 = side_copy(building_source(b.druh2, b.smer2), col, true);
  }
  priprav_paletu_pro_zbran_budovy(b);
}

// Can be called by itself when the weapon changes, as it frees the old palette before it looks for
// a new one.
void priprav_paletu_pro_zbran_budovy(world::TKQBuilding& b) {
  disp_palette(b.budzbranpal);
  if (b.zbran == 0 || !pp_zbrane.in_range(b.zbran)) return;
  b.budzbranpal = side_copy(pp_zbrane[b.zbran], side_color(b.strana), true);
}

// Paints in place without going back to the loaded palettes. That works because paint_ramp writes
// ramp 1 from the colour alone and never reads the old entries. The fog step follows the paint, as
// in side_copy.
void prebarvi_budovu(world::TKQBuilding& b) {
  b.changed = true;
  const std::int32_t col = side_color(b.strana);
  auto paint = [col](tpal* p) {
    paint_ramp(p, 1, col);
    prepare_fogpal(p);
  };
  paint(b.budpal);
  for (tpal* p : b.budpalanim) paint(p);
  if (b.multi) {
    paint(b.budpal1);
    paint(b.budpal2);
  }
  if (b.zbran != 0) paint(b.budzbranpal);
  b.changed = true;
}

// Leaves budzbranpal alone; releasing all palettes of a building takes
// zrus_paletu_zbrane_pro_budovu as well.
void zrus_paletu_budovy(world::TKQBuilding& building) {
  disp_palette(building.budpal);
  disp_palette(building.budpal1);
  disp_palette(building.budpal2);
  for (tpal*& p : building.budpalanim) disp_palette(p);
}

void zrus_paletu_zbrane_pro_budovu(world::TKQBuilding& building) { disp_palette(building.budzbranpal); }

// ---- Any unit, corpses, flags ----------------------------------------------------

void prebarvi_jednotku(world::TKQUnit* unit) {
  if (unit == nullptr) return;
  unit->changed = true;
  if (world::TKQHuman* h = world::as_human(unit)) {
    // Critters are not painted in a side colour: they get the changed flag and nothing more.
    switch (world::get_class_type(*h)) {
      case world::classtype_apeman: prebarvi_opicaka(*h); break;
      case world::classtype_critter: break;
      case world::classtype_tiger: prebarvi_tigra(*h); break;
      default: prebarvi_cloveka(*h); break;
    }
  } else if (world::TKQVehicle* v = world::as_vehicle(unit)) {
    prebarvi_vozidlo(*v);
  } else if (world::TKQBuilding* b = world::as_building(unit)) {
    prebarvi_budovu(*b);
  }
}

// A podvozek of 0 marks a person, another value the wreck of that chassis. The old palette is
// freed first, so the early returns leave m.pal null.
void priprav_paletu_pro_mrtvolu(world::tmrtvola& m) {
  disp_palette(m.pal);
  if (m.podvozek == 0) {
    if (!person_kind_valid(m.narod, m.povolani, m.pohlavi)) return;
    m.pal = copy_palette(pp_smrti[m.narod][m.povolani][m.pohlavi], "corpse");
    if (m.pal == nullptr) return;
    // The hair colour also goes into ramp 1 here, where priprav_paletu_pro_cloveka passes
    // c_barva_hlavy.
    std::array<std::int32_t, 8> list = head_ramps(m.barvavlasu, m.barvakuze, m.barvavlasu, m.colorkod.view());
    if (head_keeps_ramp1_on_3(m.chlavy)) list[3] = list[1];
    paint_ramps(m.pal, list);
  } else {
    if (!pp_npodv.in_range(m.podvozek)) return;
    m.pal = copy_palette(pp_npodv[m.podvozek], "wreck");
    paint_ramp(m.pal, 1, m.strana == 0 ? c_barva_kuze_mastodonta : side_color(m.strana));
    paint_ramp(m.pal, 2, c_barva_kuze_mastodonta);
  }
  // Runs once on a fresh copy, since scaling in place would add up over repeated calls. A null
  // palette is skipped.
  change_brightness(m.pal, m.pal, c_jas_mrtvoly);
}

void zrus_paletu_mrtvoly(world::tmrtvola& corpse) { disp_palette(corpse.pal); }

// The flag number indexes bflags directly, so the caller must pass a valid one.
void priprav_paletu_pro_bflag(std::int32_t flag) {
  world::tBflag& f = world::bflags[flag];
  disp_palette(f.pal);
  f.pal = side_copy(pp_bud_flag, side_color(f.side), false);
}

void zrus_paletu_bflag(std::int32_t flag) { disp_palette(world::bflags[flag].pal); }

// ---- Cursors and projectiles -----------------------------------------------------

void priprav_paletu_pro_kurzor(std::int32_t n) {
  parray<PPal, 0, 4>& slots = pp_kurzory[n];
  if (slots[0] == nullptr) return;
  // Slot 0 is the source of the four copies; colors[0] is a filler that lets one index serve both
  // arrays.
  const std::int32_t colors[5] = {0, cursor_color_none, cursor_color_friend, cursor_color_enemy,
                                  cursor_color_neutral};
  for (int i = 1; i <= 4; ++i) {
    disp_palette(slots[i]);
    slots[i] = side_copy(slots[0], colors[i], false);
  }
}

// Slot 0 of these tables is both the source and the palette of side 0. Its ramp 1 is painted in
// place, and the copies for sides 1 to 8 then get that ramp painted over in their own colour.
void priprav_palety_projektilu() {
  for (parray<PPal, 0, 8>* t : {&pp_veverovka_u, &pp_veverovka_r, &pp_projektil_wurocket, &pp_projektil_wrrocket,
                                &pp_projektil_warocket}) {
    paint_ramp((*t)[0], 1, side_color(0));
    for (int s = 1; s <= 8; ++s) {
      disp_palette((*t)[s]);
      (*t)[s] = side_copy((*t)[0], side_color(s), false);
    }
  }
}

// ---- Grass -----------------------------------------------------------------------

namespace {

// State 2, symbol S and shade 4 of a type named N give "N, trampled: S (4)".
std::string grass_ident(std::int32_t type, std::int32_t state, std::int32_t variant, std::int32_t shade) {
  const world::tdefgrasstype& g = world::defgrass.types[type];
  return world::get_string(g.name) + (state == 1 ? ": " : ", trampled: ") +
         std::string(g.symbols[state][variant].view()) + " (" + std::to_string(shade) + ")";
}

// A channel becomes a tenth of itself plus three tenths of a weighted grey: (200, 100, 100) has l
// = 140 and turns into (62, 52, 52). White gives 102, so no clamp is needed. It works in place and
// darkens further at each call.
void blacken_palette(tpal* p) {
  if (p == nullptr) return;
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb x = channels((*p)[i]);
    const std::int32_t l = (4 * x.r + 5 * x.g + x.b) / 10;
    auto f = [l](std::int32_t c) { return std::int32_t(std::nearbyint(0.1 * c + 0.3 * l)); };
    (*p)[i] = foundation::rgb_to_hicolor(f(x.r), f(x.g), f(x.b));
  }
}

// dest := w * a + (1 - w) * b, entries 0..255.
void rebuild_palette(tpal* dest, const tpal* a, const tpal* b, double w) {
  if (dest == nullptr || a == nullptr || b == nullptr) return;
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb x = channels((*a)[i]), y = channels((*b)[i]);
    // With w = 0.25, channels 40 and 100 mix to 85.
    auto f = [w](std::int32_t p, std::int32_t q) { return cut(std::nearbyint(w * p + (1 - w) * q)); };
    (*dest)[i] = foundation::rgb_to_hicolor(f(x.r, y.r), f(x.g, y.g), f(x.b, y.b));
  }
}

// Percentages for change_brightness by column k. Entry 0 is unused, and 100 at index 4 stands for
// the unscaled middle column.
constexpr std::int32_t kBrightness[8] = {0, 76, 84, 92, 100, 108, 116, 124};

}  // namespace

// Builds a 7 by 7 grid of palettes around the loaded one at x[4][4], where j picks the shade and k
// the brightness. Variants without a loaded palette are skipped, and the loops stop at 10 types
// and 16 variants even if the definitions count more.
void priprav_paletu_travy() {
  for (std::int32_t type = 1; type <= std::min(world::ngrasstypes, 10); ++type) {
    for (std::int32_t state = 1; state <= 2; ++state) {
      const std::int32_t count = std::min<std::int32_t>(world::defgrass.types[type].count[state], 16);
      for (std::int32_t v = 0; v < count; ++v) {
        TGrassPals& x = pp_grass[type][state][v];
        tpal* src = x[4][4];
        if (src == nullptr) continue;
        reset_changes(src);
        registry_palette(src, 2, 4, grass_ident(type, state, v, 4), v);
        // Palettes that exist are refilled rather than replaced, so their addresses stay the same.
        // Column 4 alone is registered, since rebuild_grass_palette derives the other columns from
        // it.
        for (std::int32_t j = 1; j <= 7; ++j)
          for (std::int32_t k = 1; k <= 7; ++k) {
            if (j == 4 && k == 4) continue;
            if (x[j][k] == nullptr)
              x[j][k] = copy_palette(src, "grass");
            else
              copy_palette2(x[j][k], src);
            if (k == 4) registry_palette(x[j][k], 2, j, grass_ident(type, state, v, j), v);
          }
        rebuild_grass_palette(type, state, v);
      }
    }
  }
}

// The order matters: in column 4, rows 2, 3, 5 and 6 are mixed from rows 1, 4 and 7; then the
// other columns are scaled from column 4; then the fog step runs on all 49. Row 1 is blackened in
// place and must hold unblackened colours on entry, as it does after the copy in
// priprav_paletu_travy.
void rebuild_grass_palette(std::int32_t type, std::int32_t state, std::int32_t variant) {
  TGrassPals& x = pp_grass[type][state][variant];
  blacken_palette(x[1][4]);
  rebuild_palette(x[2][4], x[1][4], x[4][4], 0.5);
  rebuild_palette(x[3][4], x[1][4], x[4][4], 0.25);
  rebuild_palette(x[5][4], x[4][4], x[7][4], 0.75);
  rebuild_palette(x[6][4], x[4][4], x[7][4], 0.5);
  for (std::int32_t j = 1; j <= 7; ++j)
    for (std::int32_t k = 1; k <= 7; ++k)
      if (k != 4) change_brightness(x[j][k], x[j][4], kBrightness[k]);
  for (std::int32_t j = 1; j <= 7; ++j)
    for (std::int32_t k = 1; k <= 7; ++k) prepare_fogpal(x[j][k]);
}

// Keeps x[4][4], the loaded palette from which priprav_paletu_travy can build the grid again.
void zrus_paletu_travy() {
  for (auto& type : pp_grass)
    for (auto& state : type)
      for (TGrassPals& x : state)
        for (std::int32_t j = 1; j <= 7; ++j)
          for (std::int32_t k = 1; k <= 7; ++k)
            if (j != 4 || k != 4) disp_palette(x[j][k]);
}

// Goes through the registered palettes first and the units after, because unit palettes are copies
// and are rebuilt in full from the loaded ones.
void colors_was_changed() {
  if (palregs)
    for (std::size_t n = 0; n < palregs->size(); ++n) reapply_changes(n);
  // Units are numbered from 1, and the table may have null gaps.
  for (std::int32_t i = 1; i <= std::min(world::njednotek, world::maxjednotek); ++i) {
    world::TKQUnit* u = world::jednotky[i];
    if (u == nullptr) continue;
    if (world::TKQHuman* h = world::as_human(u))
      priprav_paletu_pro_cloveka(h);
    else if (world::TKQVehicle* v = world::as_vehicle(u))
      priprav_paletu_pro_vozidlo(v);
    else if (world::TKQBuilding* b = world::as_building(u))
      priprav_paletu_pro_budovu(b);
  }
}

// Pointer form of priprav_paletu_pro_zbran_auta that ignores null.
void priprav_paletu_zbrane_pro_vozidlo(world::TKQVehicle* vehicle) {
  if (vehicle) priprav_paletu_pro_zbran_auta(*vehicle);
}

void priprav_paletu_zbrane_pro_budovu(world::TKQBuilding* building) {
  if (building) priprav_paletu_pro_zbran_budovy(*building);
}

}  // namespace pictures
