/*
 * Divides the map picture into a grid of sectors and turns fog changes of single hexes into a list
 * of sectors to redraw. sectors_init gives each sector its hex list and writes the owner and
 * neighbour bits into the hexes themselves, so a later change reads those bits instead of
 * searching the grid. mark_sector then queues the sectors, and sectors_get_ground_to_draw pops
 * them and recomputes their fog from the hexes at that moment. Grid, queue and counter are shared
 * globals, so fog changes reach the queue only while a grid exists.
 */
#include "drawing/u_sectors.h"

#include <algorithm>
#include <string>

#include "drawing/u_fogtri.h"
#include "foundation/exception.h"
#include "foundation/pdebug.h"

namespace drawing {

namespace u_sectors {
std::vector<tsector> sectors;
std::int32_t sec_x = 0, sec_y = 0;
std::int32_t sec_dx = -1, sec_dy = -1;
const world::tmap* sec_map = nullptr;
std::array<tchangedsector, kMaxChangedSectors + 1> changelist_visible{};
std::int32_t changecount_visible = 0;
// mark_sector compares the queue with this value and not with the array, so it must not exceed the
// array's size.
std::int32_t changelist_capacity = kMaxChangedSectors;
}  // namespace u_sectors

using namespace u_sectors;

namespace {

constexpr const char* kModule = "Sectors";

// Neighbour (dc, dr) of an owner sector as its sec_others bit; 0 when the
// sector is farther away (or the owner itself).
std::uint8_t neighbour_bit(std::int32_t dc, std::int32_t dr) {
  // Indexed [dr + 1][dc + 1]: the neighbour to the right, dc 1 and dr 0, reads bits[1][2] = 16.
  static constexpr std::uint8_t bits[3][3] = {{1, 2, 4}, {8, 0, 16}, {32, 64, 128}};
  if (dc < -1 || dc > 1 || dr < -1 || dr > 1) return 0;
  return bits[dr + 1][dc + 1];
}

// The hex (x, y) listed by sector (column, row): ownership and neighbour bits.
void claim_hex(world::thex& h, std::int32_t column, std::int32_t row) {
  if (h.sec_x < 0 || h.sec_y < 0) {
    h.sec_x = std::int16_t(column);
    h.sec_y = std::int16_t(row);
    h.sec_others = 0;
    return;
  }
  // Sectors are built row by row, so a later sector next to the owner lies to its right or in the
  // row below; with that order the bits set here are 16, 32, 64 or 128.
  if (const std::uint8_t bit = neighbour_bit(column - h.sec_x, row - h.sec_y)) {
    h.sec_others |= bit;
    return;
  }
  // Neighbour bits are relative to the owner, so they start again from zero when the ownership
  // moves.
  h.sec_x = std::int16_t(column);
  h.sec_y = std::int16_t(row);
  h.sec_others = 0;
}

void calculate_sector_hex(tsector& s) {
  for (const world::THexPos& p : world::sector_hexes(s.owner_x, s.owner_y)) {
    world::thex& h = world::hexes[p.y][p.x];
    if (h.typ == 4) s.border = true;
    s.hexlist.push_back({std::int16_t(p.x), std::int16_t(p.y)});
    claim_hex(h, s.owner_x, s.owner_y);
  }
  s.hexlist.shrink_to_fit();
}

void mark_sector(std::int32_t column, std::int32_t row) {
  if (!valid_sector(column, row)) return;
  tsector& s = sector_at(column, row);
  s.hexchange = true;
  if (s.in_changelist) return;
  // A sector left out here keeps in_changelist false, so the next change of one of its hexes tries
  // to queue it again.
  if (changecount_visible >= changelist_capacity) {
    foundation::DebugLog(foundation::LOG_GRERROR, "Sectors: more than " + std::to_string(changelist_capacity) +
                                                      " sectors to redraw, sector " + std::to_string(column) + "," +
                                                      std::to_string(row) + " left out");
    ZARN_ASSERT(false, kModule);
    return;
  }
  changelist_visible[std::size_t(changecount_visible++)] = {column, row};
  s.in_changelist = true;
}

}  // namespace

// ---- Life cycle ----

void sectors_update() {
  sectors_close();
  sectors_init();
}

void sectors_init() {
  ZARN_ASSERT(!sectors_ready(), kModule);
  ZARN_ASSERT(world::map != nullptr, kModule);
  if (sectors_ready() || world::map == nullptr) return;
  const world::tmap& m = *world::map;
  // claim_hex takes a negative owner as unclaimed. sectors_close leaves the hexes alone, so
  // without this reset the owners of an earlier grid would be kept.
  for (std::int32_t y = m.hminy; y <= m.hmaxy; ++y)
    for (std::int32_t x = m.hminx[y]; x <= m.hmaxx[y]; ++x) {
      world::hexes[y][x].sec_x = -1;
      world::hexes[y][x].sec_y = -1;
    }
  const world::TSectorGrid g = world::sector_grid();
  sec_x = g.x;
  sec_y = g.y;
  sec_dx = g.dx;
  sec_dy = g.dy;
  sec_map = world::map;
  sectors.assign(std::size_t(sec_dx) * std::size_t(sec_dy), tsector{});
  for (std::int32_t row = 0; row < sec_dy; ++row)
    for (std::int32_t column = 0; column < sec_dx; ++column) {
      tsector& s = sector_at(column, row);
      s.owner_x = column;
      s.owner_y = row;
      s.rect = world::sector_rect(column, row);
      // The hex list has to be complete first, because the fog status is the OR over that list.
      calculate_sector_hex(s);
      sector_update_fogstatus(column, row);
    }
  changecount_visible = 0;
}

void sectors_close() {
  sectors.clear();
  sectors.shrink_to_fit();
  sec_dx = sec_dy = -1;
  sec_map = nullptr;
  changecount_visible = 0;
}

bool sectors_ready() { return sec_dx >= 0 && sec_dy >= 0; }

bool sectors_of_current_map() {
  const world::tmap* m = world::map;
  if (!sectors_ready() || m == nullptr || sec_map != m) return false;
  return world::hexes[m->hminy][m->hminx[m->hminy]].sec_x >= 0;
}

// ---- Sectors ----

bool valid_sector(std::int32_t column, std::int32_t row) {
  return column >= 0 && column < sec_dx && row >= 0 && row < sec_dy;
}

// Row-major index without a range check: with 10 columns, column 3 of row 2 is element 23.
tsector& sector_at(std::int32_t column, std::int32_t row) {
  return sectors[std::size_t(row) * std::size_t(sec_dx) + std::size_t(column)];
}

// Truncation pulls points up to 55 pixels left of the origin into column 0: x - sec_x = -30 gives
// 0, while -56 gives -1 and so the fallback.
tchangedsector point2sector(std::int32_t x, std::int32_t y) {
  const tchangedsector s{(x - sec_x) / kSectorWidth, (y - sec_y) / kSectorHeight};
  return valid_sector(s.x, s.y) ? s : tchangedsector{0, 0};
}

// ---- Fog ----

void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t fog) {
  ZARN_ASSERT(world::valid_hex(x, y), kModule);
  ZARN_ASSERT(sectors_ready(), kModule);
  if (!world::valid_hex(x, y)) return;
  // Queuing before the store loses nothing, since the queue holds only sector coordinates and the
  // fog is read when the sector is taken. A value of 0x81 queues the sectors and stores 1.
  if ((fog & 0x80) != 0 && sectors_ready()) sectors_distribute_hex_change(x, y);
  world::hexes[y][x].draw_fog = fog & 0x7F;
}

std::int32_t fog_class(std::uint8_t draw_fog) {
  switch (draw_fog) {
    case 1: return 0;
    case 2: return 1;
    case 8: return 3;
    case 16: return 4;
    default: return 2;
  }
}

std::int32_t sectors_get_zobrfog_old(std::int32_t x, std::int32_t y) {
  ZARN_ASSERT(world::valid_hex(x, y), kModule);
  if (!world::valid_hex(x, y)) return 2;
  return fog_class(world::hexes[y][x].draw_fog);
}

void sectors_distribute_hex_change(std::int32_t x, std::int32_t y) {
  ZARN_ASSERT(world::valid_hex(x, y), kModule);
  if (!world::valid_hex(x, y)) return;
  const world::thex& h = world::hexes[y][x];
  const std::int32_t column = h.sec_x, row = h.sec_y;
  if (!valid_sector(column, row)) return;
  mark_sector(column, row);
  // The centre offset has no bit, so the owner is not marked a second time.
  for (std::int32_t dr = -1; dr <= 1; ++dr)
    for (std::int32_t dc = -1; dc <= 1; ++dc)
      if ((h.sec_others & neighbour_bit(dc, dr)) != 0) mark_sector(column + dc, row + dr);
}

void sector_update_fogstatus(std::int32_t column, std::int32_t row) {
  if (!valid_sector(column, row)) return;
  tsector& s = sector_at(column, row);
  std::uint8_t fog = 0;
  for (const tsectorhex& p : s.hexlist)
    if (world::valid_hex(p.x, p.y)) fog |= world::hexes[p.y][p.x].draw_fog;
  s.fogstatus = fog;
}

// ---- Queries ----

bool sectors_get_ground_to_draw(TRect& rect, std::uint8_t& fog, bool& fulldraw) {
  if (changecount_visible <= 0) return false;
  const tchangedsector c = changelist_visible[std::size_t(--changecount_visible)];
  ZARN_ASSERT(valid_sector(c.x, c.y), kModule);
  if (!valid_sector(c.x, c.y)) return false;
  // The hexes may have changed several times since the sector was queued; one refresh here covers
  // all of those changes.
  sector_update_fogstatus(c.x, c.y);
  tsector& s = sector_at(c.x, c.y);
  rect = s.rect;
  fog = s.fogstatus & 0x7F;
  fulldraw = s.fulldraw;
  s.hexchange = false;
  s.fulldraw = false;
  // From here on a new change can queue the sector again.
  s.in_changelist = false;
  return true;
}

std::uint8_t sectors_get_point_type(std::int32_t x, std::int32_t y) {
  ZARN_ASSERT(sectors_ready(), kModule);
  // A grid of zero columns or rows counts as ready but holds no sectors, and the fallback (0, 0)
  // would then index an empty vector.
  if (!sectors_ready() || sectors.empty()) return 4;
  const tchangedsector c = point2sector(x, y);
  return sector_at(c.x, c.y).fogstatus & 0x7F;
}

std::uint8_t sectors_get_rect_type(const TRect& rect) {
  const tchangedsector lt = point2sector(rect.Left, rect.Top);
  // Right and bottom lie outside the rectangle, hence the -1: a rectangle from the origin to 56
  // stays within column 0.
  const tchangedsector rb = point2sector(rect.Right - 1, rect.Bottom - 1);
  std::uint8_t fog = 0;
  for (std::int32_t row = lt.y; row < rb.y + 1; ++row)
    for (std::int32_t column = lt.x; column < rb.x + 1; ++column) {
      ZARN_ASSERT(valid_sector(column, row), kModule);
      if (!valid_sector(column, row)) continue;
      sector_update_fogstatus(column, row);
      const tsector& s = sector_at(column, row);
      fog |= s.fogstatus;
      if (s.border) fog |= 16;
    }
  return fog & 0x7F;
}

bool is_point_in_any_sector(std::int32_t x, std::int32_t y) {
  return valid_sector((x - sec_x) / kSectorWidth, (y - sec_y) / kSectorHeight);
}

void sectors_createrectmask(const TRect& rect, tfogmask& mask) {
  const bool proper = rect != world::nilrect && rect != world::blankrect && rect.Right > rect.Left &&
                      rect.Bottom > rect.Top;
  ZARN_ASSERT(proper, kModule);
  if (!proper) return;
  const std::size_t size = std::size_t(rect.Right - rect.Left) * std::size_t(rect.Bottom - rect.Top);
  // The old bytes are about to be overwritten, so they are freed before the larger buffer is
  // allocated rather than copied into it.
  if (mask.data.size() < size) {
    mask.data.clear();
    mask.data.shrink_to_fit();
    mask.data.resize(size);
  }
  mask.rect = rect;
  // Only the first size bytes belong to this rectangle; a buffer kept from a larger one has old
  // bytes behind them. A 56 x 48 rectangle uses 2688.
  std::fill_n(mask.data.begin(), size, std::uint8_t(2));
  fn_drawmaskrect(mask.data.data(), rect);
}

}  // namespace drawing
