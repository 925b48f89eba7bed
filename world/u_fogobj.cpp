/*
 * Keeps a table of remembered buildings and crates, recorded as they stood when they fell into the
 * fog. A building is stored as a frozen copy with its own shape, a crate as a few plain values.
 * Recording first forgets older objects on the same hexes, then takes a slot, marks the hexes in
 * any_fog_obj and builds a view for the command module. When a hex is seen again, the objects
 * covering it are dropped together with their marks and drawings. The table, its count and the hex
 * marks change together, so slots are taken and freed through the functions here.
 */
#include "world/u_fogobj.h"

#include <memory>

#include "foundation/exception.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"
#include "world/ushapes.h"
#include "world/uview.h"

namespace simulation {

// Entries 0 to nfogobj - 1 are non-null and the table owns them. An index is good only until the
// next removal, which may move the last entry into the freed slot.
tfogobj* fogobjs[maxfogobj] = {};
std::int32_t nfogobj = 0;
bool fogobj_server_mode = false;

namespace {

constexpr const char* kModule = "U_fogobj";

world::TKQUnit fogbedna_object;

// The consistency checks are left out in the server programs.
void check(bool cond) {
  // In server mode a false condition passes silently, so callers that can't go on still need their
  // own return after the check.
  if (!fogobj_server_mode) ZARN_ASSERT(cond, kModule);
}

bool in_table(std::int32_t i) { return i >= 0 && i < nfogobj && i < maxfogobj; }

std::int32_t points(const world::thexshape* s) { return s ? world::shape_points(*s) : 0; }

// The mark is one flag per hex, not a count of objects. Points off the map are skipped, so a shape
// may reach over the edge.
void set_mark(std::int32_t x, std::int32_t y, bool on) {
  if (world::valid_hex(x, y)) world::hexes[y][x].any_fog_obj = on;
}

void retire(pictures::TRegPic*& rp, pictures::TRegPic*& old_rp) { fogobj_retire_drawings(rp, old_rp); }

// The command module's view of object o: the shape as offsets from (x, y).
void make_view(tfogobj& o) {
  // The view points at rel_shape inside the same record. That holds because records live on the
  // heap and the table moves only their pointers. With o at (10, 4), a shape point (11, 4) becomes
  // the offset (1, 0).
  o.view = world::tfogobj{};
  o.view.typ = o.typ;
  o.view.x = o.x;
  o.view.y = o.y;
  if (o.typ == fogobj_building) {
    o.rel_shape = world::thexshape{};
    const std::int32_t n = points(o.shape);
    o.rel_shape.count = n;
    for (std::int32_t k = 0; k < n; ++k) {
      const world::tshortpoint& p = o.shape->points[static_cast<std::size_t>(k)];
      o.rel_shape.points.push_back({static_cast<std::int16_t>(p.x - o.x), static_cast<std::int16_t>(p.y - o.y)});
    }
    o.view.shape = &o.rel_shape;
    o.view.fogobj = o.fogobj;
  }
}

// Forgets every object covering the hex, from the last index down.
void forget_covering(std::int32_t x, std::int32_t y) {
  // A clear mark ends the search at once, so an object on an unmarked hex is not found here.
  if (world::invalid_hex(x, y) || !world::hexes[y][x].any_fog_obj) return;
  // Removal puts the last entry into the hole. Going down, that entry has already been tested:
  // with five entries, removing 2 moves entry 4 there and the loop goes on at 1.
  for (std::int32_t i = nfogobj - 1; i >= 0; --i)
    if (kolize_jednoho_hexu_s_jednim_fogobj(i, x, y)) zrus_fogobj(i);
}

void forget_shape(const world::thexshape* shape) {
  const std::int32_t n = points(shape);
  for (std::int32_t k = 0; k < n; ++k) {
    const world::tshortpoint& p = shape->points[static_cast<std::size_t>(k)];
    forget_covering(p.x, p.y);
  }
}

// A live unit's tvar holds offsets from its position, so they are added to xs and ys here. The
// shape kept in a record holds map coordinates and is used as it is.
void seen_shape_at(const world::TKQUnit& obj) {
  const std::int32_t n = points(obj.tvar);
  for (std::int32_t k = 0; k < n; ++k) {
    const world::tshortpoint& p = obj.tvar->points[static_cast<std::size_t>(k)];
    fogobj_hex_je_nove_videt(obj.xs + p.x, obj.ys + p.y);
  }
}


}  // namespace

world::TKQUnit& fogbedna = fogbedna_object;

void fogobj_retire_drawings(pictures::TRegPic*& draw_rp, pictures::TRegPic*& draw_old_rp) {
  world::view().obj_draw_necojineho_opustilo_mapu(draw_rp, draw_old_rp);
}

// ---- Table ------------------------------------------------------------------------------

bool check_integr() {
  // The table is full at 1000 objects; only a table below that has a null
  // entry after the last one.
  if (nfogobj < 0 || nfogobj > maxfogobj) return false;
  for (std::int32_t i = 0; i < nfogobj; ++i)
    if (fogobjs[i] == nullptr) return false;
  return nfogobj == maxfogobj || fogobjs[nfogobj] == nullptr;
}

// Returns the index of a new record, or -1 when the table is full. The caller must set typ and the
// rest, since removal chooses what to free by typ.
std::int32_t zaloz_novou() {
  if (nfogobj >= maxfogobj || nfogobj < 0) {
    check(false);  // "maxfogobj!"
    return -1;
  }
  check(fogobjs[nfogobj] == nullptr);  // "Assertion failure"
  delete fogobjs[nfogobj];
  fogobjs[nfogobj] = new tfogobj;
  const std::int32_t i = nfogobj++;
  check(check_integr());  // "fogobj rozsipalo se pole fogobj!"
  return i;
}

// Frees only the record itself; shape, building copy and drawings must be gone already. The last
// entry fills the hole to keep the table dense: with a count of 5, removing 1 moves entry 4 to
// slot 1 and clears slot 4.
void zrus_pozici(std::int32_t i) {
  if (!in_table(i)) {
    check(false);  // "fogobj ruseni neplatne polozky"
    return;
  }
  check(fogobjs[i] != nullptr);  // "fogobj nelze zrusit pozici"
  delete fogobjs[i];
  fogobjs[i] = nullptr;
  --nfogobj;
  if (i != nfogobj) fogobjs[i] = fogobjs[nfogobj];
  fogobjs[nfogobj] = nullptr;
  check(check_integr());  // "fogobj rozsipalo se pole fogobj!"
}

// Takes down a whole object: hex marks, shape, building copy, drawings and at last the slot. A bad
// index goes straight to zrus_pozici, which reports it.
void zrus_fogobj(std::int32_t i) {
  if (!in_table(i) || fogobjs[i] == nullptr) {
    zrus_pozici(i);
    return;
  }
  tfogobj& o = *fogobjs[i];
  if (o.typ == fogobj_building) {
    const std::int32_t n = points(o.shape);
    // Without a map there are no marks to clear, but the rest must still be freed.
    for (std::int32_t k = 0; k < n && world::map != nullptr; ++k) {
      const world::tshortpoint& p = o.shape->points[static_cast<std::size_t>(k)];
      check(world::valid_hex(p.x, p.y));  // "Assertion failure"
      set_mark(p.x, p.y, false);
    }
    // Cleared before the shape is destroyed, so that the copy holds no pointer to freed memory
    // when it is deleted.
    if (o.fogobj) o.fogobj->tvar = nullptr;  // the copy's tvar is o.shape
    world::destroy_shape(o.shape);
    if (o.fogobj) retire(o.fogobj->draw_rp, o.fogobj->draw_old_rp);
    destroy_dupl_building(o.fogobj);
  } else if (o.typ == fogobj_crate) {
    if (world::map != nullptr) {
      check(world::valid_hex(o.x, o.y));  // "Assertion failure"
      set_mark(o.x, o.y, false);
    }
    retire(o.fb_draw_rp, o.fb_draw_old_rp);
  } else {
    check(false);  // "neplatny typ fogobjektu"
    world::destroy_shape(o.shape);
    destroy_dupl_building(o.fogobj);
    retire(o.fb_draw_rp, o.fb_draw_old_rp);
  }
  // Must stay last: o refers to the record that is deleted here.
  zrus_pozici(i);
}

// ---- Frozen copies of buildings -----------------------------------------------------------

namespace {
world::tpal* copy_pal(const world::tpal* pal) { return pal ? new world::tpal(*pal) : nullptr; }
void free_pal(world::tpal*& pal) {
  delete pal;
  pal = nullptr;
}
}  // namespace

// Returns null if the duplicate is not a building, and the unique_ptr then frees it. The copy only
// borrows the shape, which the caller still has to destroy.
world::TKQBuilding* duplicate_building(const world::TKQBuilding& b, world::thexshape* shape) {
  std::unique_ptr<world::TKQUnit> dup(b.Duplicate());
  world::TKQBuilding* copy = world::as_building(dup.get());
  if (copy == nullptr) return nullptr;
  dup.release();
  // The copy gets palettes of its own, which destroy_dupl_building frees under the same condition.
  // The mode must therefore not change while copies exist.
  if (!fogobj_server_mode) {
    copy->budpal = copy_pal(b.budpal);
    copy->budzbranpal = copy_pal(b.budzbranpal);
    for (std::int32_t k = 1; k <= 3; ++k) copy->budpalanim[k] = copy_pal(b.budpalanim[k]);
    copy->budpal1 = copy_pal(b.budpal1);
    copy->budpal2 = copy_pal(b.budpal2);
  }
  copy->tvar = shape;
  // The copy stands alone: it keeps no links to the live building's surroundings or task.
  copy->vchody = nullptr;
  copy->okoli = nullptr;
  copy->ukol = nullptr;
  copy->nuvnitr = 0;
  copy->changed = false;
  copy->draw_rp = world::view().new_regpic("fogobj - budova");
  copy->draw_old_rp = world::view().new_regpic("fogobj - budova");
  return copy;
}

// Leaves tvar alone, so the shape has to be destroyed separately. The caller's pointer is set to
// null, and null on entry is accepted.
void destroy_dupl_building(world::TKQBuilding*& b) {
  if (b == nullptr) return;
  if (!fogobj_server_mode) {
    free_pal(b->budpal);
    free_pal(b->budzbranpal);
    for (std::int32_t k = 1; k <= 3; ++k) free_pal(b->budpalanim[k]);
    free_pal(b->budpal1);
    free_pal(b->budpal2);
  }
  fogobj_retire_drawings(b->draw_rp, b->draw_old_rp);
  delete b;
  b = nullptr;
}

// ---- Recording --------------------------------------------------------------------------

void fogobj_budova_upadla_do_fogu(world::TKQUnit& obj) {
  const world::TKQBuilding* b = world::as_building(&obj);
  if (b == nullptr || b->tvar == nullptr) return;
  world::thexshape* shape = world::duplicate_shape(b->tvar, b->xs, b->ys);
  // This has to come before zaloz_novou: removals shift entries and would make the new index
  // stale, and they clear marks that are set below.
  forget_shape(shape);  // older objects on these hexes go first
  const std::int32_t i = zaloz_novou();
  if (i < 0) {
    world::destroy_shape(shape);
    return;
  }
  tfogobj& o = *fogobjs[i];
  o.typ = fogobj_building;
  o.x = b->xs;
  o.y = b->ys;
  o.shape = shape;
  o.fogobj = duplicate_building(*b, shape);
  const std::int32_t n = points(shape);
  for (std::int32_t k = 0; k < n; ++k) {
    const world::tshortpoint& p = shape->points[static_cast<std::size_t>(k)];
    set_mark(p.x, p.y, true);
  }
  // Comes after the fields are filled, because the view is computed from typ, position, shape and
  // copy.
  make_view(o);
}

void fogobj_bedna_upadla_do_fogu(world::TKQUnit& obj) {
  forget_covering(obj.xs, obj.ys);
  const std::int32_t i = zaloz_novou();
  if (i < 0) return;
  tfogobj& o = *fogobjs[i];
  o.typ = fogobj_crate;
  o.fb_draw_rp = world::view().new_regpic("fogobj - bedna");
  o.fb_draw_old_rp = world::view().new_regpic("fogobj - bedna");
  o.x = obj.xs;
  o.y = obj.ys;
  if (world::valid_hex(o.x, o.y) && !world::hexes[o.y][o.x].any_fog_obj) {
    world::hexes[o.y][o.x].any_fog_obj = true;
    o.smer = obj.smer;
    o.stav1 = obj.stav1;
    o.Cratetype = obj.CrateType;
  }
  make_view(o);
}

// Tells the view first, then drops every object found on the hex. A building goes as a whole even
// if just one of its hexes is seen.
void fogobj_hex_je_nove_videt(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return;
  world::view().fleky_hex_je_nove_videt(x, y);
  forget_covering(x, y);
}

void fogobj_hex_upadl_do_fogu(std::int32_t x, std::int32_t y) {
  world::view().fleky_hex_upadl_do_fogu(x, y);
}

void fogobj_budova_je_nove_videt(world::TKQUnit* obj) {
  if (obj == nullptr) {
    check(false);  // fogobj_budova_je_nove_videt: obj == nullptr
    return;
  }
  if (obj->tvar == nullptr) {
    check(false);  // fogobj_budova_je_nove_videt: obj.tvar == nullptr
    return;
  }
  seen_shape_at(*obj);
}

// Seeing the shape first drops any older record on its hexes, so the new one holds the building's
// present state.
void fogobj_zviditelni_budovu_do_fogu(world::TKQUnit& obj) {
  seen_shape_at(obj);
  fogobj_budova_upadla_do_fogu(obj);
}

void fogobj_zviditelni_bednu_do_fogu(world::TKQUnit& obj) {
  fogobj_hex_je_nove_videt(obj.xs, obj.ys);
  fogobj_bedna_upadla_do_fogu(obj);
}

// ---- Forgetting and loading ---------------------------------------------------------------

void fogobj_reset_all() {
  world::view().fleky_reset_fog();
  if (nfogobj > maxfogobj) nfogobj = maxfogobj;
  for (std::int32_t i = nfogobj - 1; i >= 0; --i) {
    if (fogobjs[i] != nullptr)
      zrus_fogobj(i);
    else
      nfogobj = i;  // a count that no record backs
  }
  check(nfogobj == 0);  // "Assertion failure"
  nfogobj = 0;
}

void fogobj_init() { fogobj_reset_all(); }

// Takes over the building from novy and clears the pointer there, so on each path it is either
// stored or freed here. Its tvar must already hold map coordinates.
void fogobj_load_store(tfogobj& novy) {
  if (novy.typ == fogobj_building) {
    world::TKQBuilding* b = novy.fogobj;
    novy.fogobj = nullptr;
    if (b == nullptr) {
      check(false);  // a building record without its building
      return;
    }
    const std::int32_t i = zaloz_novou();
    if (i < 0) {
      // The shape goes first, while b still leads to it; destroy_dupl_building does not free it.
      world::destroy_shape(b->tvar);
      destroy_dupl_building(b);
      return;
    }
    tfogobj& o = *fogobjs[i];
    o.typ = fogobj_building;
    o.fogobj = b;
    o.x = novy.x;
    o.y = novy.y;
    o.shape = b->tvar;
    fogobj_retire_drawings(b->draw_rp, b->draw_old_rp);
    b->draw_rp = world::view().new_regpic("fogobj - budova");
    b->draw_old_rp = world::view().new_regpic("fogobj - budova");
    const std::int32_t n = points(o.shape);
    for (std::int32_t k = 0; k < n; ++k) {
      const world::tshortpoint& p = o.shape->points[static_cast<std::size_t>(k)];
      // Tested before the mark is set, since afterwards the hex would look taken by this very
      // object.
      const bool ok = world::valid_hex(p.x, p.y) && !world::hexes[p.y][p.x].any_fog_obj;
      check(ok);  // "Assertion failure"
      set_mark(p.x, p.y, true);
    }
    make_view(o);
  } else if (novy.typ == fogobj_crate) {
    const std::int32_t i = zaloz_novou();
    if (i < 0) return;
    tfogobj& o = *fogobjs[i];
    o.typ = fogobj_crate;
    o.fb_draw_rp = world::view().new_regpic("fogobj - bedna");
    o.fb_draw_old_rp = world::view().new_regpic("fogobj - bedna");
    o.x = novy.x;
    o.y = novy.y;
    const bool ok = world::valid_hex(o.x, o.y) && !world::hexes[o.y][o.x].any_fog_obj;
    check(ok);  // "Assertion failure"
    set_mark(o.x, o.y, true);
    o.smer = novy.smer;
    o.stav1 = novy.stav1;
    o.Cratetype = novy.Cratetype;
    make_view(o);
  } else {
    check(false);  // "load_fogobj_store, nezamy typ"
  }
}

// ---- Queries ------------------------------------------------------------------------------

bool kolize_jednoho_hexu_s_jednim_fogobj(std::int32_t i, std::int32_t x, std::int32_t y) {
  // Slots past the count are null, so testing against maxfogobj is enough to reject them.
  if (world::invalid_hex(x, y) || i < 0 || i >= maxfogobj || fogobjs[i] == nullptr) return false;
  const tfogobj& o = *fogobjs[i];
  if (o.typ == fogobj_building) {
    const std::int32_t n = points(o.shape);
    for (std::int32_t k = 0; k < n; ++k) {
      const world::tshortpoint& p = o.shape->points[static_cast<std::size_t>(k)];
      if (p.x == x && p.y == y) return true;
    }
    return false;
  }
  if (o.typ == fogobj_crate) return o.x == x && o.y == y;
  check(false);  // "neplatny typ fogobjektu"
  return false;
}

bool fogobj_je_videt_na_hexu_bedna(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) {
    check(false);  // "fogobj_je_videt_na_hexu_bedna invalid_hex"
    return false;
  }
  if (!world::hexes[y][x].any_fog_obj) return false;
  // The mark may belong to a building, so the table is searched for a crate at exactly this hex.
  for (std::int32_t i = 0; i < nfogobj && i < maxfogobj; ++i) {
    const tfogobj* o = fogobjs[i];
    if (o && o->typ == fogobj_crate && o->x == x && o->y == y) return true;
  }
  return false;
}

// Fills the one shared fogbedna and returns its address, so the next call overwrites the result.
// If the drawing pointers change meanwhile, fogobj_set_bedna with the same index must store them
// back before another crate is fetched.
world::TKQUnit* fogobj_get_bedna(std::int32_t i) {
  const bool crate = in_table(i) && fogobjs[i] && fogobjs[i]->typ == fogobj_crate;
  check(crate);  // "Assertion failure"
  if (!crate) return nullptr;
  const tfogobj& o = *fogobjs[i];
  fogbedna.xs = o.x;
  fogbedna.ys = o.y;
  fogbedna.smer = o.smer;
  fogbedna.stav2 = -1;
  fogbedna.stav1 = o.stav1;
  fogbedna.CrateType = static_cast<std::uint8_t>(o.Cratetype);
  fogbedna.draw_rp = o.fb_draw_rp;
  fogbedna.draw_old_rp = o.fb_draw_old_rp;
  return &fogbedna;
}

// Writes back only the two drawing pointers; other changes made to fogbedna are not kept.
void fogobj_set_bedna(std::int32_t i) {
  const bool crate = in_table(i) && fogobjs[i] && fogobjs[i]->typ == fogobj_crate;
  check(crate);  // "Assertion failure"
  if (!crate) return;
  fogobjs[i]->fb_draw_rp = fogbedna.draw_rp;
  fogobjs[i]->fb_draw_old_rp = fogbedna.draw_old_rp;
}

}  // namespace simulation
