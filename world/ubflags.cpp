/*
 * Keeps the battle flags as a dense list: a new flag goes behind the last, and a removal moves the
 * later ones down. An index therefore holds only until the next removal, while an id stays with
 * its flag.
 */
#include "world/ubflags.h"

#include "world/uchecks.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace world {

std::int32_t create_bflag(std::int32_t side, std::int32_t x, std::int32_t y) {
  if (nbflags >= maxbflags) {
    errormesg = kTooManyBattleFlags;
    return 0;
  }
  ++nbflags;
  ++bflagsid;
  tBflag& f = bflags[nbflags];
  f = tBflag{};
  f.id = std::int16_t(bflagsid);
  f.x = x;
  f.y = y;
  f.side = std::int16_t(side);
  f.prot = {{56, 71, 100}};
  f.range = 17;
  f.height = 100;
  errormesg.clear();
  return bflagsid;
}

void prepare_bflag(std::int32_t index) {
  tBflag& f = bflags[index];
  view().FreeRegPic(f.draw_rp);
  view().FreeRegPic(f.draw_old_rp);
  f.draw_rp = view().new_regpic("battleflag");
  f.draw_old_rp = view().new_regpic("battleflag");
  view().zrus_paletu_bflag(index);
  view().priprav_paletu_pro_bflag(index);
}

void destroy_bflag(std::int32_t index) {
  if (index < 1 || index > nbflags) return;
  // The view must let go first; after the shift this index names the next flag or an emptied
  // record.
  view().obj_draw_bflag_chcipla(bflags[index]);
  view().zrus_paletu_bflag(index);
  for (std::int32_t i = index; i < nbflags; ++i) bflags[i] = bflags[i + 1];
  bflags[nbflags] = tBflag{};
  --nbflags;
}

}  // namespace world
