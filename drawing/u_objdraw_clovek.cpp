/*
 * Registers the frame's pictures of people, animals and the ridden mastodon. For a person,
 * choose_pose turns the activity into a direction and picture, apply_aim may replace them while a
 * weapon is ready, and the final picture number selects shadow, body and crate; attachment points
 * stored in the body picture then place head, muzzle and flashes. Animals share one frame,
 * predraw_animal, with a small pose function for each species. Dying figures leave this path early
 * and use their own pictures. Drawing also writes to the object: its drawing and muzzle positions,
 * and in some cases its phase or aim.
 */
#include "drawing/u_objdraw_clovek.h"

#include <algorithm>
#include <exception>
#include <string>

#include "drawing/u_objdraw_clovek_tables.h"
#include "drawing/u_objdraw_zbran.h"
#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_grsec.h"
#include "pictures/u_pic2.h"
#include "pictures/u_rp.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/u_map.h"
#include "world/ugameinit.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace drawing {

namespace {

constexpr const char* kModule = "U_objdraw_clovek";
constexpr std::int32_t kDepth = 32;

void check(bool ok, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

// These bounds guard the picture tables; people_set answers null for a person outside them.
bool in_people(std::int32_t nation, std::int32_t cls, std::int32_t sex) {
  return nation >= 0 && nation <= 3 && cls >= 1 && cls <= 99 && sex >= 1 && sex <= 2;
}

const pictures::TPicSet* people_set(const pictures::TPeople<pictures::PSet>& sets, const world::TKQHuman& h) {
  return in_people(h.narod, h.povolani, h.pohlavi) ? sets[h.narod][h.povolani][h.pohlavi] : nullptr;
}

const world::tdefclass& class_of(const world::TKQHuman& h) { return world::defhumans.classes[h.povolani]; }

// Wider than the firing test in draw_attachments, which accepts kdystrilel only in activities 0
// and 9, so a person can hold the aiming pose without a flash.
bool ready_to_fire(const world::TKQHuman& h) { return h.chce_strilet || h.kdystrilel > 0; }

// The muzzle flash of the human's active attack at (x, y), depth `depth`,
// turned to `dir` at shooting phase `phase`.
void shot_flash(pictures::TRegPic& rp, const world::TKQHuman& h, std::int32_t x, std::int32_t y, std::int32_t depth,
                std::int32_t dir, std::int32_t phase) {
  // The class and attack numbers index tables, so a human without a valid active attack gets no
  // flash.
  if (!decltype(world::defhumans.classes)::in_range(h.povolani) || h.AktivniUtok < 1 || h.AktivniUtok > 3) return;
  const world::tdefattack& a = world::defhumans.classes[h.povolani].attack[h.AktivniUtok];
  kresli_vystrel_(rp, x, y, depth, a.anim_type, dir, phase, a.anim_file);
}

// The hex's drawing point, left as it is for a hex off the map.
void hex_point(std::int32_t hx, std::int32_t hy, std::int32_t& x, std::int32_t& y) {
  if (world::valid_hex(hx, hy)) pictures::hex_coordinates(hx, hy, x, y);
}

// Step 3 of every figure: the body lying on the hex behind, from the
// dying sets.  `last` is the last picture of the fall.
void draw_dying(world::TKQHuman& h, std::int32_t last) {
  const std::int32_t back = h.smerpoh % 7;
  std::int32_t x = 0, y = 0;
  hex_point(h.xs - world::dxh[std::size_t(back)], h.ys - world::dyh[std::size_t(back)], x, y);
  // The figure's own position moves to its current hex even when no body is drawn, while the body
  // lies at x, y on the hex behind.
  hex_point(h.xs, h.ys, h.draw_x, h.draw_y);
  const pictures::TPicSet* body = people_set(pictures::pg_smrti, h);
  if (h.umira <= 0 || body == nullptr) return;
  const std::int32_t pic = dying_picture(h.umira, h.smer, 12, last);
  h.draw_rp->add_(x, y, kDepth, people_set(pictures::pg_smrti_stin, h), pic, nullptr);
  h.draw_rp->add_(x, y, kDepth, body, pic, h.padpal);
}

// The first registered point triple after the skipped pair, and the next.
struct TPoints {
  // Tells a picture without point data from one whose points are zero; the first is passed over
  // quietly, the second is logged.
  bool present = false;
  std::int16_t hx = 0, hy = 0, hz = 0, vx = 0, vy = 0, vz = 0, bx = 0, by = 0, bz = 0;
};
TPoints read_points(const pictures::TPicSet* set, std::int32_t pic) {
  TPoints t;
  const pictures::TPic* p = set != nullptr ? set->GetPic(pic) : nullptr;
  const std::uint8_t* s = p != nullptr ? p->get_spec() : nullptr;
  if (s == nullptr) return t;
  t.present = true;
  // The reads advance s, so their order is the stored order: the pair, then head, muzzle and
  // back-blast.
  p->skip_oxoy(s);
  p->read_oxoyoz(s, t.hx, t.hy, t.hz);
  p->read_oxoyoz(s, t.vx, t.vy, t.vz);
  p->read_oxoyoz(s, t.bx, t.by, t.bz);
  return t;
}

void log_missing_point(const char* what, const pictures::TPicSet* set, std::int32_t pic) {
  // The log counts pictures from 0, the code from 1.
  foundation::DebugLog(foundation::LOG_GRERROR, std::string(what) + set->Fname + " pic:" + std::to_string(pic - 1));
}

// What the activity step of a person chose.
struct TPose {
  std::int32_t dir = 0;
  // Counts from 1 within one direction; the direction's offset is added in predraw_clovek_.
  std::int32_t pic = 0;
  std::int32_t crate = 2;
  bool bowed = false;
  // Keeps apply_aim from replacing the step picture with an aiming one.
  bool walking = false;
  std::int32_t strobe_seq = -1;  // the sequence of a stroboscopic move
};

std::int32_t seq_pic(world::TKQHuman& h, std::int32_t sequence, std::int32_t& dir) {
  // faze counts from 1 and the sequence step from 0, hence the subtraction. Most callers add 1 to
  // the result to get a picture number, and dir must hold the starting direction before the call.
  return getframe(h.faze - 1, sequence, h.nfazi, dir);
}

// Step 4: direction and picture by activity.
TPose choose_pose(world::TKQHuman& h, const TFrameCell& cell) {
  const auto& row = frametab()[std::size_t(cell.row)][std::size_t(cell.col)];
  // Somebody inside a building or vehicle is drawn upright even when plizi is set.
  const bool crawling = h.plizi && h.jeuvnitr == nullptr;
  const bool carrying = h.conese != 0;
  TPose p;
  const std::int32_t a = h.activity;
  switch (a) {
    case 0: case 7: case 8: case 9: case 32: case 33: case 34: case 42: case 43: case 45: case 46: case 54:
      p.dir = h.smer;
      if (crawling) {
        p.pic = row[anim_crawl].first + 1;
        p.bowed = true;
      } else {
        p.pic = row[carrying ? anim_stand_carry : anim_stand].first + 1;
      }
      break;
    case 1: case 2: case 3: case 4: case 5: case 6:
      if (crawling) {
        // Indexed by activity, with slot 0 unused; activity 4, for instance, plays sequence 5.
        static constexpr std::int32_t crawl_seq[7] = {0, 1, 0, 2, 5, 3, 4};
        p.dir = h.b_s;
        p.pic = seq_pic(h, crawl_seq[a], p.dir) + 1;
        p.bowed = true;
        // Activities 4 to 6 also remember the sequence, so predraw_clovek_ recomputes the drawing
        // position from it.
        if (a >= 4) p.strobe_seq = crawl_seq[a];
      } else {
        p.dir = h.e_s;
        // A machine gunner ready to fire walks with the carrying pictures even without a crate.
        const bool armed = ready_to_fire(h) && h.typ_utoku == world::typutoku_kulomet;
        const TFrames r = row[carrying || armed ? anim_walk_carry : anim_walk];
        p.pic = walk_picture(r, h.faze, h.nfazi, h.leva_noha);
        // The crate follows the step: picture first + 1 takes crate picture 3, the next one 4,
        // after the 2 used as the default.
        if (carrying) p.crate = p.pic - row[anim_walk_carry].first + 2;
        p.walking = true;
      }
      break;
    case 38:
      p.dir = h.e_s;
      p.pic = walk_picture(row[anim_aim_lying], h.faze, h.nfazi, h.leva_noha);
      p.walking = true;
      break;
    case 11: {
      p.dir = h.smer;
      std::int32_t s = -1;
      switch (h.typanim) {
        case 2: s = 21; break;
        case 6: s = 22; break;
        case 15: s = 43; p.crate = 1; break;
        case 22: s = 70; break;
        case 23: s = 71; break;
        case 24: s = 72; break;
        case 25: s = 73; break;
        default: check(false, " co to ma bejt? clovek takove hovadiny delat neumi!", __LINE__);
      }
      if (s >= 0) p.pic = seq_pic(h, s, p.dir) + 1;
      break;
    }
    case 14: case 44: case 47:
      p.dir = h.b_s;
      // A lying target selects sequences 13 and 14, another target 15 and 16; typanim decides
      // between the two.
      p.pic = seq_pic(h, (h.cil_lezi ? 13 : 15) + h.typanim % 2, p.dir) + 1;
      break;
    case 15:
      p.dir = h.b_s;
      p.pic = seq_pic(h, 9 + h.typanim % 3, p.dir) + 1;
      p.crate = 1;
      break;
    case 16: case 17:
      p.dir = h.b_s;
      p.strobe_seq = a == 16 ? 7 : 6;
      p.pic = seq_pic(h, p.strobe_seq, p.dir) + 1;
      break;
    case 19: case 20: case 36: case 50:
      p.dir = h.b_s;
      // Here the sequence's picture is relative to the work row of this person's cell, so the
      // row's start is added.
      p.pic = row[anim_work].first + seq_pic(h, 18 + h.typanim % 3, p.dir) + 1;
      p.crate = 1;
      break;
    case 35: {
      p.dir = h.b_s;
      const bool noble = class_of(h).class_type == world::classtype_noble;
      p.pic = seq_pic(h, noble ? 51 : 33 + h.typanim % 3, p.dir) + 1;
      break;
    }
    case 41:
      p.dir = h.b_s;
      p.pic = 51;
      break;
    default: check(false, "Assertion failure", __LINE__);
  }
  return p;
}

// Step 5: the weapon's aim changes the picture of a person ready to fire.
void apply_aim(world::TKQHuman& h, const TFrameCell& cell, TPose& p) {
  // Walking figures keep their step even when ready to fire.
  if (p.walking || !ready_to_fire(h)) return;
  const auto& row = frametab()[std::size_t(cell.row)][std::size_t(cell.col)];
  const TFrames aim = row[anim_aim];
  const bool crawling = h.plizi && h.jeuvnitr == nullptr;
  const auto aim_with = [&](std::int32_t limit) { p.pic = aim.first + aim_step(h.zbran_smer, p.dir, limit); };
  const std::int32_t fs = h.faze_strelby;
  switch (getAnimRenderType(h.povolani, h.AktivniUtok)) {
    case 1:
      if (crawling) {
        // Somebody crawling turns the whole body to the nearest of six directions: aims 33..35 and
        // 0..2 give 0, aim 3 gives (3 + 39) / 6 = 7, so 1. The direction must be set first because
        // aim_step works relative to it.
        p.dir = ((h.zbran_smer + 39) / 6) % 6;
        p.pic = row[anim_aim_lying].first + aim_step(h.zbran_smer, p.dir, 5);
      } else {
        aim_with(5);
      }
      break;
    case 3:
      // In these phases the picture just after the aiming row replaces the aim.
      if (fs >= -14 && fs <= -1)
        p.pic = aim.first + aim.count + 1;
      else
        aim_with(5);
      break;
    case 4: aim_with(5); break;
    case 5:
      if (fs >= -6 && fs <= -1)
        p.pic = aim.first + aim.count + 1;
      else
        aim_with(6);
      p.crate = 1;
      break;
    case 6:
      // This kind of weapon cannot turn apart from the body, so the aim itself is overwritten,
      // direction 2 giving 12; draw_attachments later uses the new value for the flash.
      h.zbran_smer = std::int8_t(6 * h.smer);
      p.pic = aim.first + (fs >= 11 && fs <= 19 ? 2 : 1);
      break;
    default: break;
  }
}

// Steps 9.5 to 9.8: head, ripple, muzzle and back-blast from the body's points.
void draw_attachments(world::TKQHuman& h, const pictures::TPicSet* body, std::int32_t pic, std::int32_t x,
                      std::int32_t y, std::int32_t depth, std::int32_t dir, bool bowed) {
  pictures::TRegPic& rp = *h.draw_rp;
  const TPoints pt = read_points(body, pic);
  if (!pt.present) return;
  if (class_of(h).head) {
    // A zero triple stands for a missing point: it is logged, and the head is still drawn at the
    // body's origin.
    if (pt.hx == 0 && pt.hy == 0 && pt.hz == 0) log_missing_point("kulicka hlavy: ", body, pic);
    // Heads have 36 directions against the body's six, and the bowed ones follow after 36:
    // direction 2 gives picture 13 upright and 49 bowed.
    if (h.chlavy >= 1 && h.chlavy <= 9)
      rp.add_(x + pt.hx, y + pt.hy, depth + pt.hz, pictures::pg_hlavy[h.pohlavi][h.chlavy],
              (6 * dir + 36) % 36 + 1 + (bowed ? 36 : 0), h.hlavapal);
  }
  const std::uint8_t water = pictures::grsec_get_water_xy(x, y);
  const pictures::TPicSet* ripple = pictures::pg_vlnka_cloveka;
  // The top bit marks water and the other seven hold its height: 138 means d = 10, which lifts the
  // ripple by 10 and gives it depth -(10 + 32 + 3) = -45. The ripple's picture changes every 5
  // ticks.
  if ((water & 0x80) != 0 && ripple != nullptr && ripple->GetPics_count() > 0) {
    const std::int32_t d = water - 128;
    rp.add_(x, y - d, -(d + depth + 3), ripple, (simulation::tick / 5) % ripple->GetPics_count() + 1, nullptr);
  }
  // The muzzle is stored before the firing test, so it stays current for people who are not
  // shooting.
  h.hlaven_draw_x = x + pt.vx;
  h.hlaven_draw_y = y + pt.vy;
  h.hlaven_draw_z = depth + pt.vz;
  if (!(h.chce_strilet || ((h.activity == 0 || h.activity == 9) && h.kdystrilel > 0))) return;
  check(h.zbran_smer >= 0 && h.zbran_smer <= 35, "Assertion failure", __LINE__);
  if (pt.vx == 0 && pt.vy == 0 && pt.vz == 0) log_missing_point("kulicka strelby: ", body, pic);
  // Render type 4 also blasts backwards, from a point of its own, in addition to the muzzle flash
  // below.
  if (getAnimRenderType(h.povolani, h.AktivniUtok) == 4) {
    if (pt.bx == 0 && pt.by == 0 && pt.bz == 0) log_missing_point("kulicka zaslehu: ", body, pic);
    kresli_zasleh_bazuky_(rp, x + pt.bx, y + pt.by, depth + pt.bz, h.faze_strelby, h.zbran_smer);
  }
  shot_flash(rp, h, x + pt.vx, y + pt.vy, depth + pt.vz, h.zbran_smer, h.faze_strelby);
}

// Shadow and body of an animal at its drawing position, depth 32.
void draw_animal_body(world::TKQHuman& h, std::int32_t pic, std::int32_t dir) {
  const std::int32_t n = class_of(h).anim_count;
  // Pictures lie direction by direction: with 20 in each, picture 3 of direction 2 is 43.
  const std::int32_t at = pic + n * (dir % 6);
  h.draw_rp->add_(h.draw_x, h.draw_y, kDepth, people_set(pictures::pg_lidi_stin, h), at, nullptr);
  h.draw_rp->add_(h.draw_x, h.draw_y, kDepth, people_set(pictures::pg_lidi, h), at, h.telopal);
}

bool in_list(std::int32_t a, std::initializer_list<std::int32_t> v) {
  return std::find(v.begin(), v.end(), a) != v.end();
}

// The common frame of the animals; `pose` sets direction and picture of
// the living animal and returns false for an activity it cannot show.
template <class F>
void predraw_animal(world::TKQHuman& h, bool check_faze, const char* faze_text, F pose) {
  // Sequences start from faze - 1, so a phase below 1 is raised to 1. With checks on the exception
  // comes first and the phase stays as it was.
  if (check_faze && h.activity != 0 && h.faze < 1) {
    check(false, faze_text, __LINE__);
    h.faze = 1;
  }
  if (h.umira != 0) {
    check(h.umira > 0, "Assertion failure", __LINE__);
    draw_dying(h, 12);
    return;
  }
  // An animal whose pose function changes nothing stands in its own direction on picture 1.
  std::int32_t dir = h.smer, pic = 1;
  pose(dir, pic);
  draw_animal_body(h, pic, dir);
}

std::int32_t gait_seq(std::int32_t bezi, std::int32_t s0, std::int32_t s1, std::int32_t s2) {
  switch (bezi) {
    case 0: return s0;
    case 1: return s1;
    case 2: return s2;
    default: check(false, "Assertion failure", __LINE__); return s0;
  }
}

}  // namespace

void predraw_dummy_text_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, bool centre, std::int32_t colour,
                         const std::string& text, std::int32_t depth, std::int32_t base_y) {
  // Glyphs are 8 wide, so half the text's width is 4 for each character.
  if (centre) x -= 4 * std::int32_t(text.size());
  const pictures::tpal* pal = colour >= 0 && colour <= 3 ? pictures::pp_dummy_chars[colour] : nullptr;
  for (std::size_t j = 0; j < text.size(); ++j) {
    // The cast matters where char is signed, as codes from 240 up would otherwise be negative.
    const std::int32_t c = std::uint8_t(text[j]);
    std::int32_t glyph = 0;
    if (c == '/')
      glyph = 11;
    else if (c >= '0' && c <= '9')
      glyph = c - '0' + 1;
    else if (c >= 240)
      glyph = c - 227;
    // Digits give glyphs 1..10, the slash 11 and codes 240..253 glyphs 13..26. Other characters
    // draw nothing but still take up their 8 of width.
    if (glyph >= 1 && glyph <= 26)
      rp.add_(x + 8 * std::int32_t(j), y, depth + (base_y - y) / 2 + 3, pictures::pg_dummy_chars, glyph, pal);
  }
}

void kresli_zasleh_bazuky_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t depth,
                           std::int32_t faze_strelby, std::int32_t zbran_smer) {
  if (faze_strelby < 5 || faze_strelby > 10) return;
  // Adding 18 of 36 directions turns the blast against the aim: aim 0 gives picture 19, aim 20
  // gives 3.
  rp.add_(x, y, -depth, pictures::pg_vystrely[4], (zbran_smer + 18) % 36 + 1, nullptr);
}

void predraw_clovek_(world::TKQHuman& h) {
  if (h.activity == 21) return;
  if (h.faze < 1 && h.activity != 0) {
    h.faze = 1;
    check(false, "obj^.faze<1! pri activity<>0", __LINE__);
  }
  const TFrameCell cell = frame_cell(h);
  if (h.umira != 0) {
    draw_dying(h, 12);
    return;
  }
  TPose p = choose_pose(h, cell);
  apply_aim(h, cell, p);
  if (p.strobe_seq >= 0 && h.nfazi > 0) {
    // A stroboscopic move places the figure by the sequence's own progress s: from 100 to 140 with
    // nfazi = 20 and s = 5 it stands at 110. The product is taken in 64 bits so that it cannot
    // overflow.
    const std::int64_t s = getstrobe(h.faze - 1, h.nfazi, p.strobe_seq);
    h.draw_x = std::int32_t(h.b_x + s * (std::int64_t(h.e_x) - h.b_x) / h.nfazi);
    h.draw_y = std::int32_t(h.b_y + s * (std::int64_t(h.e_y) - h.b_y) / h.nfazi);
  }
  // Brings any direction into 0..5, negative ones included: -1 becomes 5.
  const std::int32_t dir = ((p.dir % 6) + 6) % 6;
  const std::int32_t n = class_of(h).anim_count;
  // A larger number would run into the next direction's pictures, so it falls back to the first.
  // This has to happen before the direction offset is added.
  if (p.pic > n) p.pic = 1;
  const std::int32_t pic = p.pic + n * dir;
  std::int32_t x = h.draw_x, y = h.draw_y, depth = kDepth;
  // A person visible inside something is drawn 10 lower at a depth smaller by 10; head, crate and
  // muzzle use the same shifted values.
  if (h.jeuvnitrvidet == 1) {
    y += 10;
    depth = 22;
  }
  pictures::TRegPic& rp = *h.draw_rp;
  const pictures::TPicSet* body = people_set(pictures::pg_lidi, h);
  rp.add_(x, y, depth, people_set(pictures::pg_lidi_stin, h), pic, nullptr);
  rp.add_(x, y, depth, body, pic, h.telopal);
  if (h.conese >= 1 && h.conese <= 4 && h.narod <= 4) {
    // Crates have 18 pictures for each direction, so the default crate 2 in direction 2 is picture
    // 38.
    const std::int32_t c = p.crate + 18 * dir;
    rp.add_(x, y, depth, pictures::pg_bedny_stin[h.narod][h.pohlavi][h.conese], c, nullptr);
    rp.add_(x, y, depth, pictures::pg_bedny[h.narod][h.pohlavi][h.conese], c,
            pictures::pp_bedny[h.narod][h.pohlavi][h.conese]);
  }
  draw_attachments(h, body, pic, x, y, depth, dir, p.bowed);
}

void predraw_dummy_clovek_(world::TKQHuman& h) {
  pictures::TRegPic& rp = *h.draw_rp;
  const std::int32_t x = h.draw_x, y = h.draw_y;
  const pictures::TPicSet* set = pictures::pg_dummy_people;
  if (ready_to_fire(h)) rp.add_(x, y, kDepth, set, 7, h.dummypal);
  // One set serves all marks: pictures 1..6 show the direction, 7 readiness to fire, 8 and 9 the
  // sex.
  rp.add_(x, y, kDepth, set, h.smer + 1, h.dummypal);
  rp.add_(x, y, kDepth, set, h.pohlavi + 7, h.dummypal);
  const std::int32_t colour = h.narod;
  // The class letter: a code past 255 has no glyph.
  const std::string letter = h.povolani + 240 <= 255 ? std::string(1, char(h.povolani + 240)) : std::string();
  predraw_dummy_text_(rp, x, y - 20, true, colour, letter, kDepth, y);
  predraw_dummy_text_(rp, x, y - 10, true, colour, std::to_string(std::int32_t(h.activity)), kDepth, y);
  predraw_dummy_text_(rp, x, y, true, colour, std::to_string(h.faze) + "/" + std::to_string(h.nfazi), kDepth, y);
}

void predraw_critter_(world::TKQHuman& h) {
  predraw_animal(h, false, "", [&h](std::int32_t& dir, std::int32_t& pic) {
    if (h.activity >= 1 && h.activity <= 6) {
      dir = h.smerpoh;
      pic = seq_pic(h, 55, dir);  // the vakomys uses the sequence picture as it is
    }
  });
}

void predraw_tiger_(world::TKQHuman& h) {
  predraw_animal(h, true, "obj.faze<1!", [&h](std::int32_t& dir, std::int32_t& pic) {
    std::int32_t s = -1;
    switch (std::int32_t(h.activity)) {
      case 1: dir = h.b_s; s = 30; break;
      case 2: dir = h.smer; s = gait_seq(h.Bezi, 29, 52, 53); break;
      case 3: dir = h.b_s; s = 31; break;
      case 4: dir = h.b_s; s = 32; break;
      case 5: dir = h.b_s; s = 27; break;
      case 6: dir = h.b_s; s = 28; break;
      case 11:
        if (h.typanim == 19) {
          // For this animation zbran_smer carries a choice of sequence and not an aim; read as
          // unsigned, -2 and -1 become 254 and 255.
          switch (std::uint8_t(h.zbran_smer)) {
            case 254: s = 54; break;
            case 255: s = 49; break;
            case 0: s = 48; break;
            case 1: s = 50; break;
            default: break;
          }
        }
        check(s >= 0, " co to ma bejt? tygr takove hovadiny delat neumi!", __LINE__);
        break;
      default: break;
    }
    // Activities without a sequence keep picture 1 in the direction chosen so far.
    if (s >= 0) pic = seq_pic(h, s, dir) + 1;
  });
}

void predraw_phororhacos_(world::TKQHuman& h) {
  predraw_animal(h, true, "obj.faze<1!", [&h](std::int32_t& dir, std::int32_t& pic) {
    std::int32_t s = -1;
    if (h.activity >= 1 && h.activity <= 6) {
      dir = h.smerpoh;
      // The two step sequences alternate with the leading foot.
      s = h.leva_noha ? 44 : 45;
    } else if (h.activity == 11) {
      s = h.typanim == 17 ? 46 : h.typanim == 18 ? 47 : -1;
      check(s >= 0, " co to ma bejt? phororhacos takove hovadiny delat neumi!", __LINE__);
    }
    if (s >= 0) pic = seq_pic(h, s, dir) + 1;
  });
}

void predraw_zaba_(world::TKQHuman& h) {
  predraw_animal(h, true, "obj.faze<1!", [&h](std::int32_t& dir, std::int32_t& pic) {
    const std::int32_t a = h.activity;
    std::int32_t s = -1;
    if (in_list(a, {0, 7, 8, 9, 33, 34, 45, 46})) return;
    if (a >= 1 && a <= 6) {
      dir = h.smerpoh;
      s = 61;
    } else if (a == 11) {
      s = h.typanim == 20 ? 62 : h.typanim == 21 ? 63 : -1;
      check(s >= 0, " co to ma bejt? zaba takove hovadiny delat neumi!", __LINE__);
    } else {
      check(false, "Assertion failure", __LINE__);
    }
    if (s >= 0) pic = seq_pic(h, s, dir) + 1;
  });
}

void predraw_ryba_(world::TKQHuman& h) {
  predraw_animal(h, true, "obj^.faze<1!", [&h](std::int32_t& dir, std::int32_t& pic) {
    const std::int32_t a = h.activity;
    if (in_list(a, {0, 7, 8, 9, 45, 46})) return;
    if (a >= 1 && a <= 6) {
      // Indexed by activity, with slot 0 unused: activity 1 plays sequence 66, activity 2 sequence
      // 64.
      static constexpr std::int32_t swim[7] = {0, 66, 64, 65, 69, 67, 68};
      dir = h.smerpoh;
      pic = seq_pic(h, swim[a], dir) + 1;
      return;
    }
    check(false, "Assertion failure", __LINE__);
  });
}

void predraw_prakun_(world::TKQHuman& h) {
  predraw_animal(h, true, "obj.faze<1!", [&h](std::int32_t& dir, std::int32_t& pic) {
    const std::int32_t a = h.activity;
    std::int32_t s = -1;
    if (in_list(a, {0, 7, 8, 9, 33, 34, 45, 46})) return;
    switch (a) {
      case 1: dir = h.b_s; s = 75; break;
      case 2: dir = h.smer; s = gait_seq(h.Bezi, 74, 77, 78); break;
      case 3: dir = h.b_s; s = 76; break;
      // These moves have no sequence: the animal faces its final direction on picture 1.
      case 4: case 5: case 6: dir = h.e_s; break;
      case 11:
        s = h.typanim == 26 ? 79 : h.typanim == 27 ? 80 : -1;
        check(s >= 0, " co to ma bejt? prakun takove hovadiny delat neumi!", __LINE__);
        break;
      default: check(false, "Assertion failure", __LINE__);
    }
    if (s >= 0) pic = seq_pic(h, s, dir) + 1;
  });
}

namespace {

// Pictures in one direction; six directions end at 534, which is where the rider's own pictures in
// draw_rider begin.
constexpr std::int32_t kMastodonPics = 89;

// Direction and picture of the living mastodon.
void mastodon_pose(world::TKQVehicle& v, std::int32_t& dir, std::int32_t& pic) {
  std::int32_t s = -1;
  // The movement's starting direction is the default; standing and activity 11 use the current one
  // instead.
  dir = v.b_s;
  pic = 1;
  switch (std::int32_t(v.activity)) {
    case 0: case 9: dir = v.smer; break;
    case 1: case 2: case 3: case 4: case 5: case 6: s = v.leva_noha ? 23 : 24; break;
    case 7: case 33: s = 26; break;
    case 8: case 34: s = 25; break;
    case 11:
      dir = v.smer;
      switch (v.typanim) {
        case 9: s = 38; break;
        case 10: s = 37; break;
        case 11: s = 40; break;
        case 12: s = 42; break;
        case 13: s = 41; break;
        case 14: s = 39; break;
        default: check(false, " co to ma bejt? mastodont takove hovadiny delat neumi!", __LINE__);
      }
      break;
    default: break;
  }
  if (s >= 0) pic = getframe(v.faze - 1, s, v.nfazi, dir) + 1;
}

// The rider on the mastodon's picture `at`: its body turned with the
// weapon, then its head.
void draw_rider(world::TKQVehicle& v, const world::TKQHuman& rider, std::int32_t at) {
  if (v.podvozek < 1 || v.podvozek > 100 || v.controler < 1 || v.controler > 5) return;
  const pictures::TPicSet* set = pictures::pg_rizeni[v.podvozek][v.controler];
  if (set == nullptr) return;
  pictures::TRegPic& rp = *v.draw_rp;
  // The picture number is the animal's own, so this layer moves with it; depth 34 against the
  // animal's 32 sets it apart.
  rp.add_(v.draw_x, v.draw_y, 34, set, at, v.rizenipal);
  std::int16_t rx = 0, ry = 0, rz = 0;
  if (const pictures::TPic* p = set->GetPic(at); p != nullptr && p->get_spec() != nullptr) {
    const std::uint8_t* s = p->get_spec();
    p->skip_oxoy(s);
    p->read_oxoyoz(s, rx, ry, rz);
  }
  const bool firing = v.chce_strilet || ((v.activity == 0 || v.activity == 9) && v.kdystrilel > 0);
  const std::int32_t zs = ((v.zbran_smer % 36) + 36) % 36;
  // The rider's body has 36 pictures at rest, 535..570, and 36 firing, 571..606, chosen by the
  // vehicle's weapon direction.
  const std::int32_t body = zs + (firing ? 571 : 535);
  const std::int32_t x = v.draw_x + rx, y = v.draw_y + ry;
  rp.add_(x, y, rz + 34, set, body, v.rizenipal);
  const pictures::TPic* p = set->GetPic(body);
  const std::uint8_t* s = p != nullptr ? p->get_spec() : nullptr;
  // Without point data the rider's body stays, but head and flash have no place and are left out.
  if (s == nullptr) return;
  std::int16_t hx = 0, hy = 0, hz = 0, sx = 0, sy = 0, sz = 0;
  p->skip_oxoy(s);
  p->read_oxoyoz(s, hx, hy, hz);
  p->read_oxoyoz(s, sx, sy, sz);
  if (rider.pohlavi >= 1 && rider.pohlavi <= 2 && rider.chlavy >= 1 && rider.chlavy <= 9)
    rp.add_(x + hx, y + hy, rz + hz + 34, pictures::pg_hlavy[rider.pohlavi][rider.chlavy], zs + 1, rider.hlavapal);
  // The attack comes from the rider, while direction and shooting phase come from the animal,
  // which is the vehicle here.
  if (firing) shot_flash(rp, rider, x + sx, y + sy, rz + sz + 34, zs, v.faze_strelby);
}

}  // namespace

void predraw_zvire_mastodont_(world::TKQVehicle& v) {
  check(v.faze >= 1, "Assertion failure", __LINE__);
  const pictures::TPicSet* body = v.podvozek >= 1 && v.podvozek <= 100 ? pictures::pg_npodv[v.podvozek] : nullptr;
  const pictures::TPicSet* shadow =
      v.podvozek >= 1 && v.podvozek <= 100 ? pictures::pg_npodv_stin[v.podvozek] : nullptr;
  if (v.umira != 0) {
    const std::int32_t back = v.smerpoh % 7;
    std::int32_t x = 0, y = 0;
    hex_point(v.xs - world::dxh[std::size_t(back)], v.ys - world::dyh[std::size_t(back)], x, y);
    // The fall lies at the end of a direction's 89 pictures in the ordinary body set, hence the
    // offset 74; people and smaller animals use separate dying sets.
    const std::int32_t pic = dying_picture(std::max(v.umira, 1), v.smer, kMastodonPics, 15) + 74;
    v.draw_rp->add_(x, y, kDepth, shadow, pic, nullptr);
    v.draw_rp->add_(x, y, kDepth, body, pic, v.podvpal);
    return;
  }
  std::int32_t dir = 0, pic = 1;
  mastodon_pose(v, dir, pic);
  check(dir >= 0 && dir <= 5, "Assertion failure", __LINE__);
  check(pic >= 1 && pic <= kMastodonPics, "Assertion failure", __LINE__);
  // With checks off a direction outside 0..5 is wrapped here, so the picture number below stays
  // within the six blocks: direction 2 and picture 5 give 183.
  dir = ((dir % 6) + 6) % 6;
  const std::int32_t at = kMastodonPics * dir + pic;
  v.draw_rp->add_(v.draw_x, v.draw_y, kDepth, shadow, at, nullptr);
  v.draw_rp->add_(v.draw_x, v.draw_y, kDepth, body, at, v.podvpal);
  if (const world::TKQHuman* rider = world::as_human(v.driver)) draw_rider(v, *rider, at);
}

}  // namespace drawing
