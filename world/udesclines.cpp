/*
 * Turns one text line into a unit by reading words in turn, filling a creation record and passing
 * it through the creation checks before the create call. DescriptionLine holds the split words and
 * a position that moves only forward, so the makers must ask for the parts in the order in which
 * they are written. Options come last, because options() reads up to the end of the line. A fault
 * leaves by an exception from fail(), so the code after a check can rely on what was checked.
 */
#include "world/udesclines.h"

#include <algorithm>
#include <sstream>

#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"

namespace world {

// Without last_wins the search stops at the first match; with it the scan runs on and later values
// overwrite. For "health 500 health 700" that gives 500 or 700.
std::int32_t DescriptionOptions::get(const char* key, std::int32_t otherwise) const {
  std::int32_t value = otherwise;
  for (const auto& [k, v] : values)
    if (k == key) {
      value = v;
      if (!last_wins) break;
    }
  return value;
}

// Only the address of forms is kept, so the caller's DescriptionForms must outlive the line.
DescriptionLine::DescriptionLine(std::string where, std::string_view text, const DescriptionForms& forms)
    : where_(std::move(where)), forms_(&forms) {
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) words_.push_back(w);
}

void DescriptionLine::fail(const std::string& why) const { throw DescriptionFault(where_ + ": " + why); }

// The reference points into words_, which does not change after construction, so it stays valid
// while later words are read.
const std::string& DescriptionLine::word() {
  if (done()) fail(forms_->ends_early);
  return words_[pos_++];
}

std::int32_t DescriptionLine::number(const std::string& what) { return parse(word(), what); }

// Reads an optional sign and then digits only; a lone sign or an empty word fails. "-12" skips the
// sign, builds 12 and returns -12.
std::int32_t DescriptionLine::parse(const std::string& w, const std::string& what) const {
  std::size_t i = 0;
  const bool negative = !w.empty() && w[0] == '-';
  if (negative || (forms_->plus_sign && !w.empty() && w[0] == '+')) i = 1;
  if (i >= w.size()) fail(what + " is not a number: " + w);
  std::int64_t value = 0;
  for (; i < w.size(); ++i) {
    // Testing the limit before each multiplication keeps value within ten times the limit plus 9,
    // which fits 64 bits however long the word is.
    if (w[i] < '0' || w[i] > '9' || value > forms_->largest) fail(what + " is not a number: " + w);
    value = value * 10 + (w[i] - '0');
  }
  // The loop tests the value before adding a digit, so the last digit needs this test: with a
  // limit of 1000000009, 1000000010 is refused here.
  if (value > forms_->largest) fail(what + " is not a number: " + w);
  return std::int32_t(negative ? -value : value);
}

void DescriptionLine::expect(const char* keyword) {
  const std::string& w = word();
  if (w != keyword) fail(std::string("expected '") + keyword + "', found '" + w + "'");
}

// Splits at the first comma, so "12,7" gives 12 and 7, while "1,2,3" fails because "2,3" is no
// number for y.
void DescriptionLine::hex(std::int32_t& x, std::int32_t& y) {
  const std::string& w = word();
  const std::size_t comma = w.find(',');
  if (comma == std::string::npos) fail("a hex is X,Y: " + w);
  x = parse(w.substr(0, comma), "x");
  y = parse(w.substr(comma + 1), "y");
  if (map == nullptr || !valid_hex(x, y)) fail("no hex " + w + " on the map");
}

void DescriptionLine::at(std::int32_t& x, std::int32_t& y) {
  expect("at");
  hex(x, y);
}

// Duplicates are stored as given, and get() decides which one counts. A key with nothing after it
// fails as a line that ends early.
DescriptionOptions DescriptionLine::options(const std::vector<std::string>& allowed) {
  DescriptionOptions o;
  o.last_wins = forms_->last_option_wins;
  while (!done()) {
    const std::string key = word();
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) fail("unknown word '" + key + "'");
    o.values.emplace_back(key, number(key));
  }
  return o;
}

tunitcreate placed_unit(std::int32_t x, std::int32_t y, std::uint8_t facing, std::int32_t side, std::int32_t nation,
                        std::int32_t health) {
  tunitcreate c;
  c.nplaced = true;
  c.x = x;
  c.y = y;
  c.sm = facing;
  c.side = side;
  c.nnat = std::uint8_t(nation);
  c.nhp = health;
  return c;
}

// Call it straight after the checks, since the reason is read from the global errormesg.
void check_described(bool allowed, const DescriptionLine& l) {
  if (!allowed) l.fail("the creation check refuses it: " + (errormesg.empty() ? "no reason given" : errormesg));
}

std::uint8_t described_facing(const DescriptionLine& l, const DescriptionOptions& o) {
  const std::int32_t f = o.get("facing", 0);
  // Tested before the narrowing to eight bits, which would otherwise turn 256 into a valid 0.
  if (f < 0 || f > 5) l.fail("facing is 0..5");
  return std::uint8_t(f);
}

namespace {

tunitcreate common(const DescriptionLine& l, const DescriptionOptions& o, std::int32_t side, std::int32_t x,
                   std::int32_t y, std::int32_t nation) {
  const std::uint8_t facing = described_facing(l, o);
  if (l.forms().checked_sides && (side < 0 || side > 8)) l.fail("side is 0..8");
  return placed_unit(x, y, facing, side, nation, o.get("health", 1000));
}

}  // namespace

TKQUnit* make_described_human(DescriptionLine& l, bool animal) {
  std::int32_t side = 0;
  if (!animal) side = l.number("side");
  std::int32_t x, y;
  l.at(x, y);
  l.expect("class");
  const std::int32_t cls = l.number("class");
  if (cls < 1 || cls > 99) l.fail("class is 1..99");
  const DescriptionOptions o = l.options(l.forms().human_options);
  thumancreate cr;
  cr.unitcr = common(l, o, side, x, y, animal ? 0 : o.get("nation", 1));
  cr.npoh = 1;
  cr.npov = std::uint8_t(cls);
  cr.nrandomseed = 1 + x * 1000 + y;  // a face of its own for each person, the same in every build
  cr.herec = '@';
  cr.nattr[1] = o.get("stamina", 10);
  cr.nattr[2] = o.get("speed", 10);
  const std::int32_t skill = o.get("skill", 5);
  for (int i = 1; i <= 4; ++i) cr.nbsk[i] = skill;
  // The person check runs only when the general unit check has passed.
  check_described(can_create_unit(cr.unitcr) && can_create_human(cr), l);
  TKQHuman* h = create_human(cr, false);
  if (h == nullptr) l.fail("no person was made");
  return h;
}

TKQUnit* make_described_vehicle(DescriptionLine& l) {
  const std::int32_t side = l.number("side");
  std::int32_t x, y;
  l.at(x, y);
  tvehiclecreate cr;
  l.expect("chassis");
  cr.chas = l.number("chassis");
  l.expect("engine");
  cr.eng = l.number("engine");
  l.expect("control");
  cr.con = l.number("control");
  l.expect("weapon");
  cr.weap = l.number("weapon");
  // Must precede the record below, where the chassis number indexes defvehicles for the default
  // nation.
  if (cr.chas < 1 || cr.chas > 40) l.fail("no chassis " + std::to_string(cr.chas));
  const DescriptionOptions o = l.options(l.forms().vehicle_options);
  cr.unitcr = common(l, o, side, x, y, o.get("nation", defvehicles.chassis[std::size_t(cr.chas)].nation));
  cr.nfuel = o.get("fuel", 100);
  check_described(can_create_unit(cr.unitcr) && can_create_vehicle(cr), l);
  TKQVehicle* v = create_vehicle(cr);
  if (v == nullptr) l.fail("no vehicle was made");
  return v;
}

TKQUnit* make_described_building(DescriptionLine& l) {
  const std::int32_t side = l.number("side");
  std::int32_t x, y;
  l.at(x, y);
  l.expect("type");
  const std::int32_t type = l.number("type");
  // The type indexes defbuildings further down, so it has to be in range first.
  if (type < 1 || type > nbuildings) l.fail("no building type " + std::to_string(type));
  const DescriptionOptions o = l.options(l.forms().building_options);
  tbuildingcreate cr;
  cr.unitcr = common(l, o, side, x, y, o.get("nation", defbuildings.buildings[std::size_t(type)].nation));
  cr.ntyp = type;
  cr.nlevel = std::uint8_t(o.get("level", 1));
  cr.nbase = -1;
  std::int32_t code = 0;
  const bool allowed = can_create_unit(cr.unitcr) && can_create_building(cr, true, code, false);
  // check_described throws on a refusal, so what the record holds in nbudetvar has to be freed
  // before that call.
  if (!allowed) {
    delete cr.nbudetvar;
    cr.nbudetvar = nullptr;
  }
  check_described(allowed, l);
  TKQBuilding* b = create_building(cr);
  if (b == nullptr) l.fail("no building was made");
  return b;
}

}  // namespace world
