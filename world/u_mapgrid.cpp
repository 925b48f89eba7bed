/*
 * Mirrors the path-search fields of the current map's hexes in flat arrays indexed like the hex
 * store. mapgrid_rebuild fills them and records the address range of that store; from then on
 * writes to the grid fields call mapgrid_touch, which turns the field's address into a hex index
 * and refreshes that hex's entries. An address outside the range changes nothing, and a range of 0
 * bytes switches the refresh off.
 */
#include "world/u_mapgrid.h"

#include <vector>

#include "world/u_map.h"

namespace world {

std::int64_t hex_time_shifts = 0;
const thexcell* hexcells = nullptr;
const thexclass* hexclasses = nullptr;
const std::uint16_t* hexstays = nullptr;
const std::uint16_t* hexplainstays = nullptr;

namespace {

std::vector<thexcell> g_cells;
std::vector<thexclass> g_classes;
std::vector<std::uint16_t> g_stays;
std::vector<std::uint16_t> g_plain;
const thex* g_store = nullptr;     // the hex store the grid mirrors
std::uintptr_t g_store_begin = 0;  // its bytes
std::size_t g_store_bytes = 0;

thexcell cell_of(const thex& h) {
  thexcell c;
  c.jedn = h.jedn;
  c.blokovano = h.blokovano;
  c.unreachable = h.unreachable;
  c.svah = h.svah;
  c.terenprolidi = h.terenprolidi;
  c.teren = h.teren;
  c.okolni = h.okolni;
  c.typ = h.typ;
  return c;
}

// Written in place in the grid: a record built aside and copied would be
// read back whole before its parts were stored.
void store_class(thexclass& c, const thex& h) {
  for (std::size_t d = 0; d < c.terenproauta.size(); ++d) c.terenproauta[d] = h.terenproauta[d];
}

thexclass class_of(const thex& h) {
  thexclass c;
  store_class(c, h);
  return c;
}

std::uint16_t plain_stay_of(const thex& h) {
  // A blokovano of 2 asks for the cell, 8 alone does not, since 8 & 3 = 0.
  const bool plain = h.jedn == nullptr && (h.blokovano & 3) == 0 && h.unreachable == 0 && h.okolni == 0;
  return plain ? std::uint16_t(h.terenproauta[6]) : kStayNeedsCell;
}

}  // namespace

void mapgrid_touch(const void* field) noexcept {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(field) - g_store_begin;
  if (offset >= g_store_bytes) return;  // also below the store: the difference wraps
  // The division drops the place inside the record: with 112-byte records, offset 230 is hex 2.
  // The record is read back, so the field must already hold its new value.
  const std::size_t i = offset / sizeof(thex);
  const thex& h = g_store[i];
  g_cells[i] = cell_of(h);
  store_class(g_classes[i], h);
  g_stays[i] = h.terenproauta[6];
  g_plain[i] = plain_stay_of(h);
}

void mapgrid_shift_changed(const void* field, int delta) noexcept {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(field) - g_store_begin;
  // Callers report only a change between zero and non-zero, so a step from 2 to 3 counts nothing.
  if (offset < g_store_bytes) hex_time_shifts += delta;
}

void mapgrid_rebuild() {
  hex_time_shifts = 0;
  g_store = nullptr;
  g_store_begin = 0;
  g_store_bytes = 0;
  if (map == nullptr || map->hex_store.empty()) {
    g_cells = {};
    g_classes = {};
    g_stays = {};
    g_plain = {};
    hexcells = nullptr;
    hexclasses = nullptr;
    hexstays = nullptr;
    hexplainstays = nullptr;
    return;
  }
  const std::vector<thex>& store = map->hex_store;
  g_cells.resize(store.size());
  g_classes.resize(store.size());
  g_stays.resize(store.size());
  g_plain.resize(store.size());
  for (std::size_t i = 0; i < store.size(); ++i) {
    g_cells[i] = cell_of(store[i]);
    g_classes[i] = class_of(store[i]);
    // A hex adds 0, 1 or 2: one for each of the two fields that is not 0.
    hex_time_shifts += (store[i].TimeShifting != 0) + (store[i].TimeShiftingCount != 0);
    g_stays[i] = store[i].terenproauta[6];
    g_plain[i] = plain_stay_of(store[i]);
  }
  // The range opens once the arrays have the store's size, so each index that mapgrid_touch can
  // form has its entry.
  g_store = store.data();
  g_store_begin = reinterpret_cast<std::uintptr_t>(store.data());
  g_store_bytes = store.size() * sizeof(thex);
  hexcells = g_cells.data();
  hexclasses = g_classes.data();
  hexstays = g_stays.data();
  hexplainstays = g_plain.data();
}

std::int64_t mapgrid_first_difference() {
  if (map == nullptr) return -1;
  const std::vector<thex>& store = map->hex_store;
  // 0 also stands for a grid that mirrors another store or has another size, not only for a
  // difference at hex 0.
  if (g_store != store.data() || g_cells.size() != store.size()) return 0;
  for (std::size_t i = 0; i < store.size(); ++i)
    if (!(g_cells[i] == cell_of(store[i])) || !(g_classes[i] == class_of(store[i])) ||
        g_stays[i] != store[i].terenproauta[6] || g_plain[i] != plain_stay_of(store[i]))
      return std::int64_t(i);
  return -1;
}

}  // namespace world
