/*
 * Builds corpse records and keeps them on one global linked list. The wrappers for a person and a
 * mastodon copy the dead unit's fields into a creation record, and the common creator turns it
 * into a corpse, has the view prepare its pictures and palette, computes the pixel positions and
 * pushes a new node. Node and corpse are separate allocations, so removal searches by corpse
 * pointer and frees both. Reset empties the list through that same removal.
 */
#include "world/ucorpses.h"

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace world {

tmrtvoly* seznam_mrtvol = nullptr;

namespace {

constexpr const char* kModule = "UUnits";

std::int32_t blood_of_class(std::uint8_t povolani) {
  switch (povolani) {
    case 13:
    case 20:
      return 2;
    case 14:
    case 18:
      return 5;
    default:
      return 12;
  }
}

}  // namespace

tmrtvola* create_coldmeat(const tmeatcreate& cr) {
  auto* m = new tmrtvola;
  m->narod = cr.narod;
  m->pohlavi = cr.pohlavi;
  m->povolani = cr.povolani;
  m->strana = cr.strana;
  m->podvozek = cr.podv;
  m->colorkod = cr.colorkod;
  m->barvakuze = cr.barvakuze;
  m->barvavlasu = cr.barvavlasu;
  m->hex_x = cr.hex_x;
  m->hex_y = cr.hex_y;
  m->smer = cr.smer;
  m->smerpoh = cr.smerpoh;
  m->stari = cr.stari;
  m->litru_krve = cr.litru_krve;
  // The head number is the first character of the colour code read as a digit, so '3' gives 3. An
  // empty code gives 0, and a character below '0' is raised to 0.
  const int head = m->colorkod.empty() ? 0 : static_cast<unsigned char>(m->colorkod.view()[0]) - '0';
  m->chlavy = std::uint8_t(head < 0 ? 0 : head);

  m->druh_krve = 1 + foundation::rand_onlydraw(4);

  m->draw_rp = view().new_regpic(" mrtvola");
  m->draw_old_rp = view().new_regpic(" mrtvola");
  view().priprav_obrazky_mrtvoly(*m);
  view().priprav_paletu_pro_mrtvolu(*m);

  // The death one hex behind the way it moved (the hex itself at the map's
  // edge or without a direction of movement).
  std::int32_t bx = m->hex_x, by = m->hex_y;
  if (m->smerpoh < dxh.size()) {
    bx -= dxh[m->smerpoh];
    by -= dyh[m->smerpoh];
  }
  if (invalid_hex(bx, by)) {
    bx = m->hex_x;
    by = m->hex_y;
  }
  hex_coordinates(bx, by, m->smrtx, m->smrty);
  hex_coordinates(m->hex_x, m->hex_y, m->krevx, m->krevy);

  seznam_mrtvol = new tmrtvoly{m, seznam_mrtvol};
  return m;
}

tmrtvola* create_coldmeat_human(const TKQHuman* person) {
  ZARN_ASSERT(person != nullptr, kModule);
  if (person == nullptr) return nullptr;
  tmeatcreate cr;
  cr.hex_x = person->xs;
  cr.hex_y = person->ys;
  cr.narod = person->narod;
  cr.pohlavi = person->pohlavi;
  cr.povolani = person->povolani;
  cr.strana = person->strana;
  cr.podv = 0;
  cr.smer = person->smer;
  cr.smerpoh = person->smerpoh;
  cr.barvakuze = person->barvakuze;
  cr.barvavlasu = person->barvavlasu;
  cr.colorkod = person->colorkod;
  cr.stari = 0;
  cr.litru_krve = blood_of_class(person->povolani);
  return create_coldmeat(cr);
}

// Sex, class and colours keep the record's defaults, so the colour code stays empty and the head
// number comes out as 0.
tmrtvola* create_coldmeat_mastodont(const TKQVehicle* vehicle) {
  ZARN_ASSERT(vehicle != nullptr, kModule);
  if (vehicle == nullptr) return nullptr;
  tmeatcreate cr;
  cr.hex_x = vehicle->xs;
  cr.hex_y = vehicle->ys;
  cr.narod = vehicle->narod;
  cr.strana = vehicle->strana;
  cr.podv = vehicle->podvozek;
  cr.smer = vehicle->smer;
  cr.smerpoh = vehicle->smerpoh;
  cr.stari = 0;
  cr.litru_krve = 12;
  return create_coldmeat(cr);
}

void destroy_coldmeat(tmrtvola* corpse) {
  // Holding the address of the link, not the node, lets the first node and a later one be unlinked
  // by the same assignment.
  tmrtvoly** link = &seznam_mrtvol;
  while (*link != nullptr && (*link)->meat != corpse) link = &(*link)->next;
  const bool found = corpse != nullptr && *link != nullptr;
  ZARN_ASSERT(found, kModule);
  if (!found) return;
  tmrtvoly* node = *link;
  *link = node->next;
  // The view takes the corpse by reference, so both calls must come before it is deleted.
  view().zrus_paletu_mrtvoly(*corpse);
  view().obj_draw_mrtvola_chcipla(*corpse);
  delete corpse;
  delete node;
}

void ucorpses_reset() {
  while (seznam_mrtvol != nullptr) destroy_coldmeat(seznam_mrtvol->meat);
}

}  // namespace world
