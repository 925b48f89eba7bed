#include "testing/scenario_book.h"

#include <sstream>

#include "foundation/exception.h"

namespace zarn_testing {

namespace {

std::string f4(std::int32_t n) {
  std::string s = std::to_string(n);
  return s.size() >= 4 ? s : std::string(4 - s.size(), '0') + s;
}

std::string to_hex(std::int32_t x, std::int32_t y) { return TestWorld::to_hex(x, y); }
std::string on_unit(std::int32_t n) { return TestWorld::on_unit(n); }

// Tail of 'j': chassis, engine, control, weapon.
std::string vehicle_parts(std::int32_t chassis, std::int32_t engine, std::int32_t control, std::int32_t weapon) {
  return " part:" + f4(chassis) + "," + f4(engine) + "," + f4(control) + "," + f4(weapon) + ",";
}

// Tail of 'B': the site's hex, the building type and its facing.
std::string site(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t facing) {
  return to_hex(x, y) + " build: " + f4(type) + "," + f4(facing);
}

std::vector<Scene> make_scenes() {
  std::vector<Scene> s;

  // People of four classes and a vehicle with an oil motor walk across a
  // hilly map.
  s.push_back({"walk",
               {.width = 60, .height = 40, .seed = 11, .relief = 3},
               "human 1 at 9,10 class 1\n"
               "human 1 at 9,12 class 2\n"
               "human 1 at 10,14 class 3\n"
               "human 1 at 10,16 class 4\n"
               "vehicle 1 at 12,20 chassis 1 engine 1 control 3 weapon 3\n",
               {{5, '>', 'M', {1}, to_hex(44, 10)},
                {5, '>', 'M', {2}, to_hex(45, 12)},
                {5, '>', 'M', {3}, to_hex(46, 14)},
                {5, '>', 'M', {4}, to_hex(46, 16)},
                {5, '>', 'M', {5}, to_hex(50, 20)}},
               1500});

  // Three soldiers and a cannon vehicle against two soldiers.
  s.push_back({"battle",
               {.width = 40, .height = 30, .seed = 23, .relief = 2},
               "human 1 at 10,10 class 1\n"
               "human 1 at 10,12 class 5\n"
               "human 1 at 11,14 class 1\n"
               "vehicle 1 at 12,17 chassis 3 engine 1 control 3 weapon 5\n"
               "human 2 at 20,11 class 1 nation 2\n"
               "human 2 at 21,13 class 1 nation 2\n",
               {{5, '>', 'A', {1, 2, 4}, on_unit(5)},
                {5, '>', 'A', {3}, on_unit(6)},
                {5, '>', 'A', {5}, on_unit(1)},
                {5, '>', 'A', {6}, on_unit(3)},
                {6, '+', 'A', {1, 2, 4}, on_unit(6)},
                {6, '+', 'A', {3}, on_unit(5)}},
               3000});

  // A base: mechanics in a factory make a vehicle, scientists in a
  // laboratory research the first step of faster solar drives, two sun
  // collectors give power and a derrick pumps oil.
  s.push_back({"base",
               {.width = 60, .height = 40, .seed = 37, .relief = 0},
               "building 1 at 12,10 type 1\n"   // 1 stockade (the base's depot)
               "stock 1 cans 1000 oil 1000 veverovo 200\n"
               "building 1 at 24,10 type 4\n"   // 2 assembly hall (factory)
               "building 1 at 36,10 type 7\n"   // 3 study hall (laboratory)
               "building 1 at 14,20 type 26\n"  // 4 sun collector
               "building 1 at 20,20 type 26\n"  // 5 sun collector
               "source oil at 30,22\n"
               "building 1 at 30,22 type 28\n"  // 6 oil derrick
               "human 1 at 24,12 class 3\n"     // 7..9 mechanics, the first at the entrance
               "human 1 at 23,14 class 3\n"
               "human 1 at 25,14 class 3\n"
               "human 1 at 36,12 class 4 skill 10\n"  // 10, 11 scientists, the first at the entrance
               "human 1 at 35,14 class 4 skill 10\n"
               "vehicle 1 at 44,26 chassis 1 engine 2 control 3 weapon 3\n",  // 12 with a solar drive
               {{2, '>', 'D', {7, 8, 9}, on_unit(2)},
                {2, '>', 'D', {10, 11}, on_unit(3)},
                {150, '>', 'j', {2}, vehicle_parts(1, 2, 1, 2)},
                {150, '>', 'i', {3}, " tech:" + f4(48)}},
               20000});

  // Engineers raise a guardhouse from its site.
  s.push_back({"building",
               {.width = 40, .height = 30, .seed = 41, .relief = 0},
               "building 1 at 12,10 type 1\n"
               "stock 1 cans 500 oil 200\n"
               "human 1 at 10,16 class 2\n"
               "human 1 at 12,16 class 2\n"
               "human 1 at 14,16 class 2\n",
               {{5, '>', 'B', {2, 3, 4}, site(24, 14, 5, 0)}},
               3000});

  // Three walk off; one is stopped at tick 60, one sent elsewhere at tick 80.
  s.push_back({"stop_replace",
               {.width = 40, .height = 30, .seed = 53, .relief = 1},
               "human 1 at 8,10 class 1\n"
               "human 1 at 8,12 class 1\n"
               "vehicle 1 at 11,16 chassis 1 engine 1 control 3 weapon 3\n",
               {{5, '>', 'M', {1, 2, 3}, to_hex(32, 12)},
                {60, '>', 'S', {1}, ""},
                {80, '>', 'M', {2}, to_hex(20, 24)}},
               800});
  return s;
}

}  // namespace

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> all = make_scenes();
  return all;
}

const Scene& scene(const std::string& name) {
  for (const Scene& s : scenes())
    if (s.name == name) return s;
  throw foundation::Exception("no scene named " + name);
}

void stage(const Scene& scene, Scenario& game) {
  game.add(scene.units);
  for (const SceneOrder& o : scene.orders) game.order(o.tick, o.type, o.code, o.units, o.tail);
}

std::vector<std::uint32_t> play(const Scene& scene) {
  Scenario game(scene.setup);
  stage(scene, game);
  game.run(scene.ticks);
  return game.sums();
}

std::string sums_text() {
  std::string out;
  for (const Scene& s : scenes()) {
    out += s.name;
    for (std::uint32_t sum : play(s)) out += ' ' + std::to_string(sum);
    out += '\n';
  }
  return out;
}

std::vector<std::pair<std::string, std::vector<std::uint32_t>>> parse_sums(const std::string& text) {
  std::vector<std::pair<std::string, std::vector<std::uint32_t>>> r;
  std::istringstream in(text);
  std::string line;
  for (std::int32_t number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    std::istringstream words(line);
    std::pair<std::string, std::vector<std::uint32_t>> entry;
    words >> entry.first;
    for (std::string w; words >> w;) {
      if (w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos ||
          std::stoull(w) > 0xFFFFFFFFull)
        throw foundation::Exception("scene sums line " + std::to_string(number) + ": not a checksum: " + w);
      entry.second.push_back(std::uint32_t(std::stoull(w)));
    }
    r.push_back(std::move(entry));
  }
  return r;
}

}  // namespace zarn_testing
