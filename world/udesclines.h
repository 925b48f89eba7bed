// Unit description lines: the short text forms in which the map tool and
// the scenario kit of the tests describe units, read word by word and made
// through the creation checks and creation routines.
//
//   human    SIDE at X,Y class C  [options]
//   animal        at X,Y class C  [options]       (side 0, nation 0)
//   vehicle  SIDE at X,Y chassis C engine E control K weapon W [options]
//   building SIDE at X,Y type T   [options]
//
// Options are "word number" pairs from the caller's list for the kind:
// nation N, facing F (0..5), health H, skill S (the four base skills),
// stamina A and speed V (the attributes), fuel P (percent of the tank),
// level L.  Unless given: nation 1 for people, the chassis's or type's
// nation otherwise; facing 0; health 1000; skill 5; stamina and speed 10;
// fuel 100; level 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/exception.h"
#include "world/ucreate.h"
#include "world/udatstr_units.h"

namespace world {

// A fault of a line: "<where the line stands>: <what is wrong>".
class DescriptionFault : public foundation::Exception {
 public:
  using foundation::Exception::Exception;
};

// How one caller's lines read.
struct DescriptionForms {
  // The fault of a line that ends before its fixed part does.
  std::string ends_early = "ends too early";
  // Whether a number may carry a leading '+' (a '-' it always may).
  bool plus_sign = false;
  // The greatest magnitude of a number.
  std::int32_t largest = 1000000009;
  // Whether an option given twice takes its last value, else its first.
  bool last_option_wins = false;
  // Whether a unit's side is checked to be 0..8.
  bool checked_sides = false;
  // The options each kind accepts after its fixed part.
  std::vector<std::string> human_options{"nation", "facing", "health", "skill", "stamina", "speed"};
  std::vector<std::string> vehicle_options{"nation", "facing", "health", "fuel"};
  std::vector<std::string> building_options{"facing", "level", "nation", "health"};
};

// The options of a line in the order given.
struct DescriptionOptions {
  std::vector<std::pair<std::string, std::int32_t>> values;
  bool last_wins = false;
  std::int32_t get(const char* key, std::int32_t otherwise) const;
};

// One line split into blank-separated words, read in turn.
class DescriptionLine {
 public:
  DescriptionLine(std::string where, std::string_view text, const DescriptionForms& forms);

  bool empty() const { return words_.empty(); }
  bool done() const { return pos_ >= words_.size(); }
  const DescriptionForms& forms() const { return *forms_; }
  [[noreturn]] void fail(const std::string& why) const;
  // The next word; the line must have one.
  const std::string& word();
  // The next word as a whole number; `what` names it in the fault.
  std::int32_t number(const std::string& what);
  // The next word must be `keyword`.
  void expect(const char* keyword);
  // The next word as X,Y of a hex on the map.
  void hex(std::int32_t& x, std::int32_t& y);
  // "at" and a hex.
  void at(std::int32_t& x, std::int32_t& y);
  // The rest of the line as options from `allowed`.
  DescriptionOptions options(const std::vector<std::string>& allowed);

 private:
  std::int32_t parse(const std::string& w, const std::string& what) const;

  std::string where_;
  std::vector<std::string> words_;
  std::size_t pos_ = 0;
  const DescriptionForms* forms_;
};

// The creation record of a unit placed at (x, y).
tunitcreate placed_unit(std::int32_t x, std::int32_t y, std::uint8_t facing, std::int32_t side, std::int32_t nation,
                        std::int32_t health);
// Fails the line with the creation check's reason unless allowed.
void check_described(bool allowed, const DescriptionLine& l);
// The options' facing, checked to be 0..5.
std::uint8_t described_facing(const DescriptionLine& l, const DescriptionOptions& o);

// The unit of a line whose kind word has been read; a fault of the line or
// a refusal of the creation check fails it and makes nothing.
TKQUnit* make_described_human(DescriptionLine& l, bool animal);
TKQUnit* make_described_vehicle(DescriptionLine& l);
TKQUnit* make_described_building(DescriptionLine& l);

}  // namespace world
