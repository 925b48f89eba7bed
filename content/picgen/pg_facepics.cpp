// The face pictures of the interface and the portrait gallery: the missing
// face, the faces of the classes and building kinds that name a picture in
// the rules, the vehicle faces of every part combination the rules allow (in
// the chassis's nation, under the folders of the three playing interface
// sides) and
// Gallery\heroes.xgl.  Pictures are 80 x 100 uncompressed 8-bit TGA.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/picgen/picgen.h"
#include "pictures/pe_xichtdata.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"

namespace picgen {

namespace {

// Each picture is painted into an in-memory canvas of floating-point colours, back to front, so a
// later shape covers an earlier one. The canvas then turns itself into the bytes of a palette
// picture, which are handed to the output under a path. Shapes and colours come from fixed
// numbers, nation tables and hashes of names or part numbers, so the same rules give the same
// pictures. The drawing code reads the rule tables in world, so these must be filled before
// draw_face_pictures runs. The portrait gallery is plain text built from component names, not
// drawn here.
constexpr int kW = 80, kH = 100;

// Channels run from 0 to 255 but are not limited here: shading by a factor above 1 may pass 255,
// and only tga() clamps them.
struct Rgb {
  double r = 0, g = 0, b = 0;
};
// Takes 0xRRGGBB, so 0x5E7A48 gives r 94, g 122, b 72.
Rgb rgb_of(std::uint32_t c) { return {double(c >> 16 & 255), double(c >> 8 & 255), double(c & 255)}; }
Rgb shade(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }

// An 80 x 100 picture, top line first.
struct Face {
  // Stored line by line, pixel (x, y) at y * kW + x, and black until painted.
  std::vector<Rgb> px = std::vector<Rgb>(std::size_t(kW * kH));
  // Clips silently, so the shapes may reach past the edges without checks of their own.
  void put(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) px[std::size_t(y * kW + x)] = c;
  }
  void backdrop(Rgb top, Rgb bottom) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Dividing by kH - 1 makes the last line exactly the bottom colour.
        const double t = double(y) / (kH - 1);
        put(x, y, {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t});
      }
  }
  // A shaded ellipse lit from the upper left.
  void oval(double cx, double cy, double rx, double ry, Rgb c) {
    // The range is a pixel wider on each side because int() cuts fractions off; the test on d
    // below trims it to the true outline.
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
      for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
        // Measured from the pixel's centre and scaled by the radii, so d is 1 on the outline. Both
        // radii must be above zero.
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, d = dx * dx + dy * dy;
        if (d > 1) continue;
        // The root is the height of a unit sphere at this point. The centre gets 0.55 + 0.55 =
        // 1.1; at dx = dy = 0.5 the factor falls to about 0.64, and at dx = dy = -0.5 it would be
        // 1.24 and is held at 1.2.
        const double lit = std::clamp(0.55 * std::sqrt(1 - d) - 0.3 * dx - 0.3 * dy + 0.55, 0.25, 1.2);
        put(x, y, shade(c, lit));
      }
  }
  void box(double x0, double y0, double x1, double y1, Rgb c) {
    // The right and bottom edges are exclusive and fractions are cut off, so boxes that share a
    // whole-number edge meet without overlapping.
    for (int y = int(y0); y < int(y1); ++y)
      for (int x = int(x0); x < int(x1); ++x) {
        // Fades from about 1.1 at the top towards 0.7 at the bottom. The max keeps the divisor at
        // 1 or more for a box of little or no height.
        const double lit = 1.1 - 0.4 * (y - y0) / std::max(1.0, y1 - y0);
        put(x, y, shade(c, lit));
      }
  }
  // Overwrites the outermost pixels, so the painters call it last, after any shape that may run to
  // the edge.
  void frame(Rgb c) {
    for (int x = 0; x < kW; ++x) put(x, 0, c), put(x, kH - 1, c);
    for (int y = 0; y < kH; ++y) put(0, y, c), put(kW - 1, y, c);
  }
  // An 8-bit picture over a fixed colour cube (6 reds, 7 greens, 6 blues),
  // bottom line first: a third of the bytes of 24-bit pixels.
  std::vector<std::uint8_t> tga() const {
    std::vector<std::uint8_t> out(18, 0);
    out[1] = 1, out[2] = 1;  // a colour map, colour-mapped pixels
    out[6] = 1, out[7] = 24;  // 256 entries of 24 bits
    // Width and height are little-endian, then 8 bits per pixel. The last header byte stays 0,
    // which in TGA means that the lines start at the bottom, hence the reversed loop below.
    out[12] = kW & 255, out[13] = kW >> 8, out[14] = kH & 255, out[15] = kH >> 8, out[16] = 8;
    // Entry i is red * 42 + green * 6 + blue, stored as blue, green, red. Entry 100 is red 2,
    // green 2, blue 4, which is the colour (102, 85, 204). The cube fills 6 * 7 * 6 = 252 entries
    // and the last four are black padding.
    for (int i = 0; i < 256; ++i) {
      const int r = i / 42, g = i / 6 % 7, b = i % 6;
      const bool cube = i < 252;
      out.push_back(std::uint8_t(cube ? b * 51 : 0));
      out.push_back(std::uint8_t(cube ? g * 255 / 6 : 0));
      out.push_back(std::uint8_t(cube ? r * 51 : 0));
    }
    // Clamps first, then rounds to the nearest step of the cube: a red of 200 gives 200 * 5 / 255
    // = 3.9, so step 4, shown as 204.
    auto level = [](double v, int top) { return int(std::nearbyint(std::clamp(v, 0.0, 255.0) * top / 255.0)); };
    for (int y = kH - 1; y >= 0; --y)
      for (int x = 0; x < kW; ++x) {
        const Rgb& c = px[std::size_t(y * kW + x)];
        // Must use the same weights as the palette loop above; the largest index is 5 * 42 + 6 * 6
        // + 5 = 251.
        out.push_back(std::uint8_t(level(c.r, 5) * 42 + level(c.g, 6) * 6 + level(c.b, 5)));
      }
    return out;
  }
};

// A colour of the name's hash, kept in the middle of the brightness range.
Rgb hashed_colour(const std::string& name, int salt) {
  // Seven bits from each of three bytes give channels of 60 to 187. The salt lets one name yield
  // several unrelated colours, such as fur and backdrop.
  const std::uint32_t h = hash_of(name + std::to_string(salt));
  return {60.0 + (h & 127), 60.0 + (h >> 8 & 127), 60.0 + (h >> 16 & 127)};
}

// The colour of a nation: 1 blue, 2 sand, 3 red, 0 green.
Rgb nation_colour(int nation) {
  static const std::uint32_t kColours[] = {0x5E7A48, 0x4A6A9C, 0xB89A5C, 0x9C4A42};
  // The clamp keeps the index inside the table: a nation above 3 takes the last colour, a negative
  // one the first.
  return rgb_of(kColours[std::clamp(nation, 0, 3)]);
}

std::vector<std::uint8_t> missing_face() {
  Face f;
  f.backdrop({70, 70, 76}, {30, 30, 34});
  f.oval(40, 44, 24, 30, {120, 120, 128});
  // The five boxes in this colour form a question mark over the grey head: top bar, right side,
  // hook, stem and dot.
  const Rgb mark{230, 200, 60};
  f.box(32, 22, 48, 28, mark);
  f.box(44, 22, 50, 44, mark);
  f.box(36, 40, 46, 46, mark);
  f.box(36, 46, 42, 56, mark);
  f.box(36, 62, 42, 68, mark);
  f.frame({200, 200, 200});
  return f.tga();
}

// An animal's head: ears, a snout and eyes in the colour of its name.
std::vector<std::uint8_t> animal_face(const std::string& icon) {
  Face f;
  const Rgb fur = hashed_colour(icon, 1);
  f.backdrop(shade(hashed_colour(icon, 2), 0.6), shade(hashed_colour(icon, 2), 0.3));
  const std::uint32_t h = hash_of(icon);
  // Low hash bits vary the shape: ear radius 8 to 15 here, snout half-width 14 to 21 below. The
  // ears are painted before the head so that it covers their inner parts.
  const double ear = 8 + (h & 7);
  f.oval(22, 30, ear, ear * 1.6, shade(fur, 0.8));
  f.oval(58, 30, ear, ear * 1.6, shade(fur, 0.8));
  f.oval(40, 52, 26, 30, fur);
  f.oval(40, 68, 14 + (h >> 4 & 7), 10, shade(fur, 1.2));
  f.oval(31, 46, 4, 4, {20, 20, 20});
  f.oval(49, 46, 4, 4, {20, 20, 20});
  f.oval(40, 64, 5, 3, {30, 20, 20});
  f.frame(shade(fur, 0.5));
  return f.tga();
}

// A building front: walls of the nation's colour, a roof and windows set by
// the kind's name.
std::vector<std::uint8_t> building_face(const std::string& icon, int nation) {
  Face f;
  f.backdrop({150, 180, 210}, {200, 210, 200});
  const std::uint32_t h = hash_of(icon);
  const Rgb wall = nation_colour(nation), roof = shade(hashed_colour(icon, 3), 0.8);
  // The wall's top lies at 30 to 45, its left edge at 8 to 15 and its right edge at 65 to 72. Each
  // takes its own hash bits, so they vary independently.
  const double top = 30 + (h & 15), left = 8 + (h >> 4 & 7), right = kW - 8 - (h >> 7 & 7);
  f.box(0, 86, kW, kH, {90, 110, 70});
  f.box(left, top, right, 88, wall);
  f.box(left - 3, top - 8, right + 3, top, roof);
  const int windows = 1 + int(h >> 10 & 3);
  for (int i = 0; i < windows; ++i) {
    // Every window takes the middle half of an equal share of the wall. With left 10, right 70 and
    // three windows, a share is 20 and the windows span 15-25, 35-45 and 55-65.
    const double w = (right - left) / windows;
    f.box(left + i * w + w * 0.25, top + 12, left + i * w + w * 0.75, top + 24, {230, 220, 140});
  }
  f.box(kW / 2 - 7, 68, kW / 2 + 7, 88, shade(wall, 0.45));
  if (h >> 12 & 1) f.box(right - 12, top - 26, right - 6, top - 8, shade(wall, 0.7));  // a chimney or mast
  f.frame(shade(wall, 0.5));
  return f.tga();
}

// A vehicle from the side: hull by chassis, running gear by movement, a lamp
// by engine, the crew by control and the weapon by its number.
std::vector<std::uint8_t> vehicle_face(const world::tdefchassis& ch, int chassis, int engine, int control,
                                       int weapon, int nation) {
  Face f;
  f.backdrop({120, 150, 180}, {170, 160, 130});
  f.box(0, 78, kW, kH, {110, 100, 80});
  const Rgb hull = nation_colour(nation);
  const std::uint32_t h = hash_of("chassis" + std::to_string(chassis));
  // Heavier chassis are longer and taller, up to weight 4: weight 1 gives length 51 and top 48,
  // weight 4 gives 66 and 42.
  const double len = 46 + std::min<int>(ch.weight, 4) * 5, top = 50 - std::min<int>(ch.weight, 4) * 2;
  const double x0 = (kW - len) / 2, x1 = x0 + len;
  // The running gear is painted before the hull, whose lower edge at 70 then hides the tops of the
  // wheels and legs.
  switch (ch.movement_type) {
    case world::movement_Tracked:
    case world::pohyb_specialni_pasy:
      f.box(x0 - 2, 66, x1 + 2, 80, {40, 40, 40});
      for (double x = x0 + 4; x < x1; x += 9) f.oval(x, 73, 4, 4, {90, 90, 90});
      break;
    case world::movement_Hover: f.oval(kW / 2.0, 74, len / 2 + 4, 6, {60, 60, 70}); break;
    case world::movement_Foot:
    case world::movement_Behemoth:
      // The step of a third of the length gives three legs; a fourth would start beyond x1.
      for (double x = x0 + 6; x < x1; x += len / 3) f.box(x, 64, x + 6, 84, shade(hull, 0.6));
      break;
    default:
      f.oval(x0 + 9, 74, 8, 8, {35, 35, 35});
      f.oval(x1 - 9, 74, 8, 8, {35, 35, 35});
      if (ch.weight >= 3) f.oval(kW / 2.0, 74, 8, 8, {35, 35, 35});
      break;
  }
  f.box(x0, top + 10, x1, 70, hull);
  // The upper body; the chassis hash moves its left edge by 0 to 3 pixels, so chassis of equal
  // weight can still differ.
  f.box(x0 + len * 0.2 + (h & 3), top, x1 - len * 0.25, top + 12, shade(hull, 0.85));
  static const Rgb kLamps[] = {{200, 200, 200}, {240, 140, 40}, {80, 160, 240}, {120, 230, 90}};
  f.oval(x0 + 5, top + 16, 3, 3, kLamps[std::clamp(engine, 0, 3)]);
  switch (control) {
    case world::controler_human:  // a driver in a cap
      f.oval(x0 + len * 0.35, top - 2, 5, 6, {210, 170, 130});
      f.box(x0 + len * 0.35 - 5, top - 9, x0 + len * 0.35 + 5, top - 5, {60, 70, 50});
      break;
    case world::controler_desertrider:  // a rider in a headcloth
      f.oval(x0 + len * 0.35, top - 3, 6, 7, {225, 215, 190});
      f.oval(x0 + len * 0.35 + 2, top - 1, 3, 3, {190, 140, 100});
      break;
    case world::controler_apeman: f.oval(x0 + len * 0.35, top - 1, 7, 6, {110, 75, 45}); break;  // a hominid
    case world::controler_radar: f.box(x1 - 10, top - 22, x1 - 8, top, {200, 200, 200}); break;
    default: f.box(x0 + len * 0.3, top - 6, x0 + len * 0.45, top, {60, 200, 200}); break;
  }
  const std::uint32_t w = hash_of("weapon" + std::to_string(weapon));
  // The length varies by 10 to 25 and the half thickness by 2 to 5. At weight 4 the weapon starts
  // near x = 53 and may end near 88, where put() cuts it at the picture's edge.
  const double barrel = 10 + (w & 15), thick = 2 + (w >> 4 & 3), wy = top + 4 + (w >> 6 & 3);
  f.box(x1 - len * 0.3, wy - thick, x1 - len * 0.3 + barrel + 10, wy + thick, shade(hashed_colour("w", weapon), 0.7));
  f.frame(shade(hull, 0.5));
  return f.tga();
}

// Pads to two digits for the file names, 7 becoming "07"; larger numbers are not shortened.
std::string two_digits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// The part must list chassis c, and the weight must lie in its range, both ends included.
bool part_fits(const world::parray<bool, 1, 100>& chassis, int weight1, int weight2, int c, int weight) {
  return chassis[c] && weight >= weight1 && weight <= weight2;
}

void vehicle_faces(Output& out) {
  using world::defvehicles;
  static constexpr const char* kFolders[] = {"Amer\\", "Rus\\", "Arab\\"};
  // Indexed by nation number, in the same order as the colours in nation_colour.
  static constexpr char kNations[] = {'n', 'u', 'a', 'r'};
  for (int c = 1; c <= world::nchassis; ++c) {
    const world::tdefchassis& ch = defvehicles.chassis[c];
    if (ch.name.empty()) continue;
    // Used for the colour only; the weapon test below compares the unreduced ch.nation.
    const int nation = ch.nation <= 3 ? ch.nation : 0;
    std::vector<std::array<int, 3>> parts;  // engine, control, weapon
    if (ch.vehicle_type == world::typvozidla_behemoth) {
      // Behemoths and animals skip the search and get one fixed set of parts each.
      parts.push_back({3, world::controler_computer, 59});
    } else if (ch.vehicle_type == world::typvozidla_zvire) {
      parts.push_back({3, world::controler_desertrider, 61});
    } else {
      for (int e = 1; e <= world::nengines; ++e) {
        const world::tdefengine& en = defvehicles.engines[e];
        if (!part_fits(en.chassis, en.weight1, en.weight2, c, ch.weight)) continue;
        for (int k = 1; k <= world::ncontrols; ++k) {
          const world::tdefcontrol& co = defvehicles.controls[k];
          if (!part_fits(co.chassis, co.weight1, co.weight2, c, ch.weight)) continue;
          for (int z = 1; z <= world::nweapons; ++z) {
            const world::tdefweapon& we = defvehicles.weapons[z];
            // Weapons are matched by nation and weight alone, with no list of chassis as engines
            // and controls have.
            if (we.name.empty() || we.nation != ch.nation || ch.weight < we.weight1 || ch.weight > we.weight2)
              continue;
            parts.push_back({e, k, z});
          }
        }
      }
    }
    // The face is named by the nation of the vehicle, which is its factory's:
    // a side may build another nation's chassis in a factory of that kind.
    const bool animal = ch.vehicle_type == world::typvozidla_zvire;
    for (const auto& p : parts) {
      // Drawn once per combination and stored under several names: three letters in three folders
      // make nine files, while an animal has only the letter n and so three.
      const std::vector<std::uint8_t> pic = vehicle_face(ch, c, p[0], p[1], p[2], animal ? 0 : nation);
      // Chassis, engine, control, weapon: 5, 2, 1 and 12 with the letter u give
      // "vehimg-u-05-02-01-12.TGA".
      const std::string parts_name = two_digits(c) + "-" + two_digits(p[0]) + "-" + two_digits(p[1]) + "-" +
                                     two_digits(p[2]) + ".TGA";
      for (int letter = animal ? 0 : 1; letter <= (animal ? 0 : 3); ++letter) {
        const std::string name = std::string("vehimg-") + kNations[letter] + "-" + parts_name;
        for (const char* folder : kFolders) out.put(std::string("interface\\") + folder + "Faces\\" + name, pic);
      }
    }
  }
}

// A portrait description of the face type `pak` with the named parts and
// colours, as the gallery reader takes it.
std::string gallery_portrait(const std::string& pak, const std::string& name, const std::vector<std::string>& comps,
                             std::uint32_t skin, std::uint32_t hair) {
  std::string s = "  PORTRET\n    PAK " + pak + "\n    PORT_COMPONENTS\n      NAZEV " + name + "\n";
  auto hex = [](std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", v);
    return std::string(b);
  };
  // comps must hold one entry per kind in kind order, as entry k - 1 is read for kind k. An empty
  // entry leaves out the COMP line but keeps the rest of the block.
  for (int k = 1; k <= pictures::kXichtKinds; ++k) {
    s += std::string("      TYP ") + pictures::C_Slova[std::size_t(k)] + "\n";
    if (!comps[std::size_t(k - 1)].empty()) s += "        COMP " + comps[std::size_t(k - 1)] + "\n";
    // Hair, beard and eyebrows share the hair colour, the background and clothing have fixed ones,
    // and every other kind takes the skin colour.
    const std::uint32_t main = k == pictures::XK_VLASY || k == pictures::XK_VOUSY || k == pictures::XK_OBOCI ? hair
                               : k == pictures::XK_POZADI                                                 ? 0x706050u
                               : k == pictures::XK_SATY                                                   ? 0x406050u
                                                                                                          : skin;
    s += "        BARVY " + hex(main) + " 60 202020 30 " + hex(skin) + " 60 808080 85\n";
    s += "        POSUN 0 0\n        ROZESUN 0 0\n      END_OF_TYP\n";
  }
  return s + "    END_OF_PORT_COMPONENTS\n  END_OF_PORTRET\n";
}

void gallery(Output& out) {
  using V = std::vector<std::string>;
  std::string s = "GALLERY\n";
  // The component names must be ones that face_components creates for the same face type;
  // "beard0", for example, is not made for "female". The skin and hair values repeat entries of
  // the table in face_colours, which is written BBGGRR, the reverse of what rgb_of takes.
  s += gallery_portrait("male", "Hale",
                        V{"us-pozadi", "neck0", "face1", "cheeks0", "eyes0", "nose1", "mouth0", "ears0", "brows0",
                          "hair0", "beard0", "cloth_sol", "glasses_none", "fore_none"},
                        0x9CC8F0, 0x203040);
  s += gallery_portrait("female", "Iris",
                        V{"us-pozadibr", "neck1", "face0", "cheeks0", "eyes1", "nose0", "mouth0", "ears0", "brows1",
                          "hair1", "beard_none", "cloth_sci", "glasses0", "badge"},
                        0x6FA0D8, 0x60B8E0);
  s += gallery_portrait("male", "Varg",
                        V{"pokus2-3", "neck1", "face2", "cheeks0", "eyes1", "nose2", "mouth0", "ears0", "brows1",
                          "hair2", "beard_none", "cloth_mech", "glasses_none", "badge"},
                        0x3C6494, 0x305C8C);
  s += "END_OF_GALLERY\nEND\n";
  out.put("Gallery\\heroes.xgl", std::vector<std::uint8_t>(s.begin(), s.end()));
}

}  // namespace

void draw_face_pictures(Output& out) {
  out.put("Interface\\MissingFace.TGA", missing_face());
  for (int c = 1; c <= world::nclasses; ++c) {
    const std::string& icon = world::defhumans.classes[c].icon;
    // Several classes may share an icon; the first one draws it and the rest find it present.
    if (!icon.empty() && !out.has("Interface\\Faces\\" + icon + ".tga"))
      out.put("Interface\\Faces\\" + icon + ".tga", animal_face(icon));
  }
  // The classes come first, so an icon used by both a class and a building keeps the animal's
  // head. Among buildings that share one, the first sets the nation's colour.
  for (const world::tdefbuilding& b : world::defbuildings.buildings)
    if (!b.icon.empty() && !out.has("Interface\\Faces\\" + b.icon + ".tga"))
      out.put("Interface\\Faces\\" + b.icon + ".tga", building_face(b.icon, b.nation));
  vehicle_faces(out);
  gallery(out);
}

}  // namespace picgen
