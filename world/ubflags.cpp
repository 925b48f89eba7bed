#include "world/ubflags.h"

#include "drawing/objdraw_seam.h"
#include "pictures/objpics_seam.h"
#include "pictures/regpic.h"
#include "world/uchecks.h"
#include "world/udatstr_globals.h"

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
  pictures::FreeRegPic(f.draw_rp);
  pictures::FreeRegPic(f.draw_old_rp);
  f.draw_rp = new pictures::TRegPic("battleflag");
  f.draw_old_rp = new pictures::TRegPic("battleflag");
  pictures::zrus_paletu_bflag(index);
  pictures::priprav_paletu_pro_bflag(index);
}

void destroy_bflag(std::int32_t index) {
  if (index < 1 || index > nbflags) return;
  drawing::obj_draw_bflag_chcipla(bflags[index]);
  pictures::zrus_paletu_bflag(index);
  for (std::int32_t i = index; i < nbflags; ++i) bflags[i] = bflags[i + 1];
  bflags[nbflags] = tBflag{};
  --nbflags;
}

}  // namespace world
