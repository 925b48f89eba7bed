// The generated pictures: every file the game loads, read back with the
// game's own readers out of the built archives; every person set of the
// rules with the frame count the loaders demand; the same sources draw the
// same bytes.
#include "content/picgen/picgen.h"
#include "content/tests/built_game.h"
#include "drawing/u_objdraw_zbran.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/u_exceptions.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/u_gbi.h"
#include "pictures/u_pic2.h"
#include "pictures/u_pic2_gm.h"
#include "platform/fs.h"
#include "testing/files.h"
#include "world/bldanim.h"
#include "world/ugameinit.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_vehicles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zarn_content_testing::kGame;
const fs::path kPictures = fs::path(ZARN_BINARY_DIR) / "content-pictures";

std::vector<std::uint8_t> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string game_name(const fs::path& root, const fs::path& p) {
  std::string s = fs::relative(p, root).string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

class Generated : public zarn_content_testing::BuiltGameTest {
 protected:
  void SetUp() override {
    BuiltGameTest::SetUp();
    if (HasFatalFailure()) return;
    foundation::FacePak = std::make_unique<foundation::TPak>("FacePak", "", "Data3");
  }
  void TearDown() override {
    pictures::FreeXichtPaks();
    foundation::FacePak.reset();
    BuiltGameTest::TearDown();
  }
};

// Every person set of every class, nation and sex loads ready, with six
// directions of the class's pictures, its palette of 512 entries, its
// shadows and its falling pictures; the body pictures carry the head, shot
// and back-blast points.
TEST_F(Generated, EveryPersonSetOfTheRulesLoadsWithItsFrameCount) {
  int sets = 0;
  for (int c = 1; c <= 99; ++c)
    for (int n = 0; n <= 3; ++n)
      for (int s = 1; s <= 2; ++s) {
        const std::string& y = world::defhumans.classes[c].symbols[n][s];
        if (y.empty()) continue;
        SCOPED_TRACE(y);
        pictures::TPicSet body("people\\" + y + ".gmz", "");
        ASSERT_TRUE(body.ready) << body.fault;
        EXPECT_EQ(body.GetPics_count(), 6 * world::defhumans.classes[c].anim_count);
        pictures::tpal* pal = pictures::TPICSET__load_palfile("people\\" + y + ".p16");
        ASSERT_NE(pal, nullptr);
        pictures::TPICSET__unload_palfile(pal);
        pictures::TPicSet shadow("people\\" + y + ".gms", "");
        EXPECT_TRUE(shadow.ready);
        EXPECT_EQ(shadow.GetPics_count(), body.GetPics_count());
        pictures::TPicSet fal("people\\" + y + "-fal.gmz", "");
        EXPECT_TRUE(fal.ready);
        EXPECT_EQ(fal.GetPics_count(), 72);
        if (world::defhumans.classes[c].head) {
          const pictures::TPic* p = body.GetPic(1);
          ASSERT_NE(p, nullptr);
          EXPECT_EQ(p->get_spec_size(), 4 + 3 * 6) << "offset, head, shot, back-blast";
          // Read as the drawing reads it, the head stands well above the feet.
          EXPECT_LT(drawing::pic_triple(&body, 1, 1).y, -10) << y;
        }
        ++sets;
      }
  EXPECT_GT(sets, 80);
  for (int s = 1; s <= 2; ++s)
    for (int h = 1; h <= 9; ++h) {
      pictures::TPicSet head(std::string("people\\") + (s == 1 ? "m-" : "w-") + std::to_string(h) + "head.gmz", "");
      EXPECT_TRUE(head.ready);
      EXPECT_EQ(head.GetPics_count(), 72);
    }
}

// Every frame of every person set and its falling pictures, shadows too,
// stays off its canvas's outer rows and columns: no pose is cut off.
TEST_F(Generated, EveryPoseOfPeopleStaysInsideItsCanvas) {
  int frames = 0;
  auto check = [&](const std::string& file, const picgen::CanvasSize& k) {
    const std::vector<std::uint8_t> b = slurp(kPictures / "sets" / "people" / file);
    pictures::TGmFile f;
    ASSERT_EQ(pictures::gm_read(b.data(), b.size(), nullptr, f), "") << file;
    for (std::size_t i = 0; i < f.frames.size(); ++i) {
      const pictures::TGmFrame& g = f.frames[i];
      if (g.dx == 0 || g.dy == 0) continue;
      const int x0 = g.ox + k.ox, y0 = g.oy + k.oy, x1 = x0 + g.dx - 1, y1 = y0 + g.dy - 1;
      EXPECT_TRUE(x0 > 0 && y0 > 0 && x1 < k.w - 1 && y1 < k.h - 1)
          << file << " frame " << i + 1 << ": pixels " << x0 << ".." << x1 << " x " << y0 << ".." << y1 << " of "
          << k.w << " x " << k.h;
      ++frames;
    }
  };
  for (int c = 1; c <= 99; ++c)
    for (int n = 0; n <= 3; ++n)
      for (int s = 1; s <= 2; ++s) {
        const std::string& y = world::defhumans.classes[c].symbols[n][s];
        if (y.empty()) continue;
        for (const char* ext : {".gmz", ".gms"}) {
          check(y + ext, picgen::kPersonCanvas);
          check(y + "-fal" + ext, picgen::kFallingCanvas);
        }
      }
  EXPECT_GT(frames, 10000);
}

// Chassis have 72 pictures with their nine attachment points; every part
// and weapon of the rules is there.
TEST_F(Generated, EveryVehiclePartOfTheRulesLoads) {
  using world::defvehicles;
  for (int p = 1; p <= world::maxchassis; ++p) {
    const auto& ch = defvehicles.chassis[p];
    if (ch.symbol.empty()) continue;
    SCOPED_TRACE(ch.symbol);
    pictures::TPicSet set("vehicles\\p-" + ch.symbol + ".gmz", "");
    ASSERT_TRUE(set.ready) << set.fault;
    if (ch.vehicle_type == 3) {
      EXPECT_EQ(set.GetPics_count(), 6 * 89);
    } else if (ch.vehicle_type != 2) {
      EXPECT_EQ(set.GetPics_count(), 72);
      EXPECT_EQ(set.GetPic(1)->get_spec_size(), 4 + 9 * 6) << "offset, nine points";
    }
    for (int w = 1; w <= ch.nwheels; ++w)
      EXPECT_TRUE(pictures::TPicSet("vehicles\\" + defvehicles.wheels[ch.wheels[w]].symbol + ".gmz", "").ready);
  }
  for (int z = 1; z <= world::maxweapons; ++z) {
    const auto& w = defvehicles.weapons[z];
    if (w.symbol.empty() || w.modchassis) continue;
    EXPECT_TRUE(pictures::TPicSet("vehicles\\" + w.symbol + ".gmz", "").ready) << w.symbol;
  }
}

// Every chassis and every weapon is its own shape: no two chassis sets of
// different symbols, nor two weapon sets, share a frame at the same picture.
TEST_F(Generated, DifferentChassisAndWeaponsDrawDifferentFrames) {
  using world::defvehicles;
  auto frames_of = [](const std::string& symbol) {
    const std::vector<std::uint8_t> b = slurp(kPictures / "sets" / "vehicles" / (symbol + ".gmz"));
    pictures::TGmFile f;
    EXPECT_EQ(pictures::gm_read(b.data(), b.size(), nullptr, f), "") << symbol;
    return f.frames;
  };
  auto check = [](const std::map<std::string, std::vector<pictures::TGmFrame>>& sets) {
    for (auto a = sets.begin(); a != sets.end(); ++a)
      for (auto b = std::next(a); b != sets.end(); ++b) {
        int same = 0;
        for (std::size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i) {
          const pictures::TGmFrame &x = a->second[i], &y = b->second[i];
          same += x.dx == y.dx && x.dy == y.dy && x.data == y.data;
        }
        EXPECT_EQ(same, 0) << a->first << " and " << b->first << " share frames";
      }
  };
  std::map<std::string, std::vector<pictures::TGmFrame>> chassis, weapons;
  for (int p = 1; p <= world::maxchassis; ++p)
    if (const auto& ch = defvehicles.chassis[p]; !ch.symbol.empty()) chassis.emplace("p-" + ch.symbol, frames_of("p-" + ch.symbol));
  for (int z = 1; z <= world::maxweapons; ++z)
    if (const auto& w = defvehicles.weapons[z]; !w.symbol.empty()) weapons.emplace(w.symbol, frames_of(w.symbol));
  EXPECT_GT(chassis.size(), 10u);
  EXPECT_GT(weapons.size(), 30u);
  check(chassis);
  check(weapons);
}

// Every building kind has its three files in each direction, as the loader
// asserts, with one picture per phase and the one shown when none fits.
TEST_F(Generated, EveryBuildingHasItsFilesInEveryDirection) {
  static const char* kFolder[] = {"", "buildings\\Us\\", "buildings\\Ar\\", "buildings\\Ru\\"};
  int kinds = 0;
  for (std::size_t k = 1; k < world::defbuildings.buildings.size(); ++k) {
    const auto& d = world::defbuildings.buildings[k];
    if (d.ident.empty()) continue;
    ASSERT_TRUE(d.nation >= 1 && d.nation <= 3) << d.ident << ": the loader knows the folders of nations 1..3 only";
    for (int dir = 0; dir < (d.SingleDirection ? 1 : 6); ++dir) {
      std::string s = std::string(kFolder[d.nation]) + "b-" + d.ident + "\\b-" + d.ident;
      if (!d.SingleDirection) s += "_" + std::to_string(dir);
      for (const char* ext : {".gmz", ".gms", ".p16"})
        EXPECT_TRUE(foundation::DoesGamePakFileExist(s + ext)) << s << ext;
      pictures::TPicSet set(s + ".gmz", "");
      ASSERT_TRUE(set.ready) << s;
      EXPECT_EQ(set.GetPics_count(), d.nphases + 1);
    }
    ++kinds;
  }
  EXPECT_EQ(kinds, world::nbuildings);
}

// What a file of the sets shows, as the loaders group the sets: a building
// kind, an effect, a class, a part, a cursor, ...  Files of one thing may be
// byte copies of each other; a copy between two things means the game shows
// two different things alike.  A file's picture and its shadow, its bare
// name and its ".gma" name count as the thing itself.  "" for a file that
// shows nothing: palettes, which every set of one nation shares.
class Things {
 public:
  Things() {
    for (const auto& d : world::defbuildings.buildings)
      if (!d.ident.empty()) building_kind_["b-" + d.ident] = d.kind;
    for (int p = 1; p <= world::maxchassis; ++p)
      if (const auto& ch = world::defvehicles.chassis[p]; !ch.symbol.empty() && ch.vehicle_type == world::typvozidla_zvire)
        beasts_.push_back(ch.symbol);
  }

  std::string of(const fs::path& root, const fs::path& file) const {
    if (file.extension() == ".p16") return "";
    std::vector<std::string> parts;
    for (const auto& p : fs::relative(file, root)) parts.push_back(p.string());
    std::string stem = file.stem().string();
    const std::string& top = parts.front();
    if (top == "buildings") {
      if (parts.size() > 1 && parts[1] == "efects") return "building effect " + stem;
      const std::string folder = parts[parts.size() - 2];
      // A placement preview is named <symbol>-<ident>, its kind's folder b-<ident>.
      const std::string prefix = world::defbuildings.symbol + "-";
      const bool place = folder == "place" && stem.rfind(prefix, 0) == 0;
      auto it = building_kind_.find(place ? "b-" + stem.substr(prefix.size()) : folder);
      return it == building_kind_.end() ? "building folder of no kind " + folder
                                        : "building kind " + std::to_string(it->second);
    }
    // One class or one projectile is the same thing in every nation.
    static const std::regex kNationPeople("^(bo|kh|me)_|^[aru]-"), kNationShot("_(ar|ru|us)$|_w-[aru]-");
    static const std::regex kOnChassis("^(wp_[a-z]+_[0-9]+)-ch_.*$");
    if (top == "people") return "people " + std::regex_replace(stem, kNationPeople, "*_");
    if (top == "efects" && parts.size() > 2) {
      const std::string& folder = parts[1];
      // The loaders take these as the numbered steps of one animation.
      if (folder == "lapser" || folder == "vevcont" || folder == "vev") return "series " + folder;
      if (folder == "missiles") stem = std::regex_replace(stem, kNationShot, "_*_");
      return folder + " " + stem;
    }
    if (top == "vehicles") {
      // One weapon on any chassis is one weapon.
      stem = std::regex_replace(stem, kOnChassis, "$1");
      // A ridden animal shows its riders, not its engine or control.
      for (const std::string& b : beasts_)
        for (const char* part : {"c-", "e-"})
          if (stem.rfind(part + b + "-", 0) == 0) return "vehicle " + std::string(part) + b;
      return "vehicle " + stem;
    }
    // The interface's pictures are the same in every playing side's folder;
    // a vehicle's face is the same whichever nation's factory made it.
    static const std::regex kVehicleFace("^vehimg-[aru]-");
    if (top == "interface" && parts.size() > 2)
      return "interface " + parts[parts.size() - 2] + " " + std::regex_replace(stem, kVehicleFace, "vehimg-*-");
    std::string s;
    for (const std::string& p : parts) s += p + "\\";
    return s.substr(0, s.size() - file.filename().string().size() - 1) + stem;
  }

 private:
  std::map<std::string, std::int32_t> building_kind_;
  std::vector<std::string> beasts_;
};

// No file of any set is a byte copy of a file of another thing's set: every
// class, chassis, weapon, building kind, effect, cursor and mark has a look
// of its own.
TEST_F(Generated, NoPictureFileCopiesAnotherThings) {
  const fs::path root = kPictures / "sets";
  const Things things;
  std::map<std::vector<std::uint8_t>, std::vector<std::pair<std::string, std::string>>> by_bytes;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string thing = things.of(root, e.path());
    EXPECT_EQ(thing.find("of no kind"), std::string::npos) << game_name(root, e.path());
    if (thing.empty()) continue;
    by_bytes[slurp(e.path())].push_back({thing, game_name(root, e.path())});
    ++files;
  }
  EXPECT_GT(files, 5000);
  int copies = 0;
  for (const auto& [bytes, names] : by_bytes) {
    std::map<std::string, std::string> first_of;  // thing -> its first file of these bytes
    for (const auto& [thing, name] : names) first_of.emplace(thing, name);
    if (first_of.size() < 2) continue;
    std::string list;
    for (const auto& [thing, name] : first_of) list += "\n  " + name + " (" + thing + ")";
    if (++copies <= 40) ADD_FAILURE() << "the same bytes:" << list;
  }
  EXPECT_EQ(copies, 0) << "files shared by sets of different things";
}

// A phase point naming the building's own animation gets a set of 36
// pictures of the model's moving parts turning, each with the weapon point
// and the head point; a finished picture and its shadow per phase as ever.
TEST_F(Generated, ABuildingAnimationTurnsTheModelsMovingParts) {
  picgen::desc.load((fs::path(ZARN_SOURCE_DIR) / "content/picgen/kinds.txt").string());
  std::size_t k = 1;
  while (k < world::defbuildings.buildings.size() && world::defbuildings.buildings[k].ident != "ME_FACTORY") ++k;
  ASSERT_LT(k, world::defbuildings.buildings.size());
  world::tdefbuilding& d = world::defbuildings.buildings[k];
  ASSERT_GT(d.nphases, 0);
  world::tdbdir& dir = d.phases[0]->dirs[2];
  const world::tdbdir kept = dir;
  dir.npoints = 1;
  dir.points[0] = {};
  dir.points[0].efect = -2;
  picgen::Output out;
  picgen::building_sets(out, int(k));
  dir = kept;
  EXPECT_FALSE(out.has("buildings\\Us\\b-ME_FACTORY\\a-ME_FACTORY_2_0.gmz")) << "direction 0 names none";
  const auto& files = out.files();
  const auto it = files.find("buildings\\Us\\b-ME_FACTORY\\a-ME_FACTORY_2_2.gmz");
  ASSERT_NE(it, files.end());
  pictures::TGmFile gm;
  ASSERT_EQ(pictures::gm_read(it->second.data(), it->second.size(), nullptr, gm), "");
  ASSERT_EQ(gm.frames.size(), 36u);
  EXPECT_NE(gm.frames[0].data, gm.frames[9].data) << "the parts turn";
  for (const auto& f : gm.frames) EXPECT_EQ(f.spec.size(), 4u + 2 * 6u) << "offset, weapon, head";
  EXPECT_TRUE(out.has("buildings\\Us\\b-ME_FACTORY\\a-ME_FACTORY_2_2.p16"));
  EXPECT_TRUE(out.has("buildings\\Us\\b-ME_FACTORY\\b-ME_FACTORY_2.gms"));
}

// Every generated file reads with the game's readers: GM sets checked whole,
// palettes of 256 colours (a tpal of 512 entries), ground sections accepted.
TEST_F(Generated, EveryFileReadsWithTheGameReaders) {
  int gm = 0, gbi = 0;
  const fs::path root = kPictures / "sets";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    const std::vector<std::uint8_t> b = slurp(e.path());
    SCOPED_TRACE(game_name(root, e.path()));
    if (ext.size() == 4 && ext.rfind(".gm", 0) == 0) {
      pictures::TGmFile f;
      EXPECT_EQ(pictures::gm_read(b.data(), b.size(), nullptr, f), "");
      EXPECT_GT(f.frames.size(), 0u);
      ++gm;
    } else if (ext == ".p16") {
      pictures::tpal pal{};
      EXPECT_EQ(pictures::p16_read(b.data(), b.size(), pal), "");
      EXPECT_EQ(b.size(), 512u);
    } else if (ext == ".gbi") {
      EXPECT_NO_THROW(pictures::read_gbi(b, "x.gbi"));
      ++gbi;
    }
  }
  EXPECT_GT(gm, 1000);
  EXPECT_GT(gbi, 10);
}

// The three face types read from the face archive; their pictures load.
TEST_F(Generated, TheFaceTypesReadFromTheFaceArchive) {
  for (const char* t : {"male", "female", "ape"}) {
    SCOPED_TRACE(t);
    pictures::TXichtTyp* x = pictures::AddXichtPak(t);
    ASSERT_NE(x, nullptr) << pictures::ErrTXT;
    for (int k = 1; k <= pictures::kXichtKinds; ++k) {
      ASSERT_GT(x->Typ[std::size_t(k)]->KompCount(), 0);
      EXPECT_NE(x->Typ[std::size_t(k)]->komp(1)->Nazev, "NONE! check color depth");
    }
    EXPECT_NO_THROW(x->NactiData());
  }
}

// The generator draws what the loaders' list names, each by its routine,
// and stops on a name it has no drawing for, naming it.
TEST_F(Generated, TheGeneratorDrawsListedNamesAndStopsOnAnUnknownOne) {
  picgen::desc.load((fs::path(ZARN_SOURCE_DIR) / "content/picgen/kinds.txt").string());
  picgen::Output out;
  picgen::draw_sets(out, {{"cursors\\default", ".gmx"}, {"people\\me_m_rifle-fal", ".gms"}});
  EXPECT_TRUE(out.has("cursors\\default.gmx"));
  EXPECT_TRUE(out.has("cursors\\default.p16"));
  EXPECT_TRUE(out.has("people\\me_m_rifle-fal.gms"));
  EXPECT_TRUE(out.has("people\\me_m_rifle.gmz")) << "the person and its dying pictures are one drawing";
  try {
    picgen::draw_sets(out, {{"cursors\\default", ".gmx"}, {"misc\\no_such_set", ".gmz"}});
    ADD_FAILURE() << "an unknown name was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("misc\\no_such_set.gmz: the loaders ask for it and there is no drawing"));
  }
  try {
    picgen::draw_sets(out, {{"cursors\\attack", ".gms"}});
    ADD_FAILURE() << "a file the drawing does not write was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("cursors\\attack.gms: the drawing for this name does not write"));
  }
}

// Every class of people has a look of its own: within a nation and sex no
// two classes draw the same standing, walking or aiming picture, and no two
// animals the same standing one.
TEST_F(Generated, DistinctClassesDrawDistinctPictures) {
  for (int n = 0; n <= 3; ++n)
    for (int s = 1; s <= 2; ++s) {
      std::map<std::vector<std::uint8_t>, std::string> seen;
      int drawn = 0;
      for (int c = 1; c <= 99; ++c) {
        const world::tdefclass& cl = world::defhumans.classes[c];
        const std::string& y = cl.symbols[n][s];
        if (y.empty() || (s == 2 && y == cl.symbols[n][1])) continue;
        const std::vector<std::uint8_t> b = slurp(kPictures / "sets" / "people" / (y + ".gmz"));
        pictures::TGmFile gm;
        ASSERT_EQ(pictures::gm_read(b.data(), b.size(), nullptr, gm), "") << y;
        ++drawn;
        // Direction 2, pictures 1 (standing), 13 (walking) and 28 (aiming).
        for (int pic : {1, 13, 28}) {
          if (pic > cl.anim_count || (pic > 1 && (cl.class_type == 7 || cl.class_type == 8))) continue;
          const auto& f = gm.frames.at(std::size_t(2 * cl.anim_count + pic - 1));
          const auto [it, fresh] = seen.emplace(f.data, y);
          EXPECT_TRUE(fresh || it->second == y) << y << " picture " << pic << " is drawn as " << it->second << "'s";
        }
      }
      if (n == 1) {
        EXPECT_GT(drawn, 10);
      }
    }
}

// The kit's shapes: a prism of a square outline covers what a box covers, a
// frustum of taper 1 what a cylinder covers, turned or not; a cone narrows to
// its tip; parts turned with their figure land where a part turned alone
// does; every shape casts a shadow.
TEST(PicgenShapes, ShapesMatchTheirEquivalentsAndCastShadows) {
  using picgen::Prim;
  auto drawn = [](std::vector<Prim> v) {
    picgen::Canvas c(64, 64, 32, 40);
    c.draw(v);
    c.shadow(v);
    return c;
  };
  auto mask = [](const std::vector<std::uint8_t>& px) {
    std::vector<bool> m;
    for (std::uint8_t b : px) m.push_back(b != 0);
    return m;
  };
  Prim box;
  box.shape = picgen::Shape::box, box.cz = 8, box.rx = 9, box.ry = 5, box.rz = 6, box.ramp = 1;
  Prim cyl = box;
  cyl.shape = picgen::Shape::cylinder;
  for (double yaw : {0.0, 0.5, 2.0}) {
    SCOPED_TRACE(yaw);
    Prim a = box, sq = picgen::prism({0, 0, 8}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 6, 1);
    sq.rx = 9, sq.ry = 5;
    a.yaw = sq.yaw = yaw;
    EXPECT_EQ(mask(drawn({a}).index), mask(drawn({sq}).index)) << "prism of a square outline and box";
    std::reverse(sq.outline.begin(), sq.outline.end());
    EXPECT_EQ(mask(drawn({a}).index), mask(drawn({sq}).index)) << "the other winding";
    Prim c = cyl, f = picgen::cone({0, 0, 8}, 1, 6, 1.0, 1);
    f.rx = 9, f.ry = 5;
    c.pitch = f.pitch = yaw;
    const picgen::Canvas cc = drawn({c}), fc = drawn({f});
    EXPECT_EQ(mask(cc.index), mask(fc.index)) << "frustum of taper 1 and cylinder";
    EXPECT_EQ(mask(cc.shade), mask(fc.shade));
  }
  // A cone's rows narrow upwards; a triangle's prism is narrower at its point.
  auto width_at = [](const picgen::Canvas& c, int row) {
    int n = 0;
    for (int x = 0; x < c.w; ++x) n += c.index[std::size_t(row * c.w + x)] != 0;
    return n;
  };
  const picgen::Canvas cone = drawn({picgen::cone({0, 0, 10}, 8, 10, 0.0, 1)});
  EXPECT_GT(width_at(cone, 40 - 4), width_at(cone, 40 - 14));
  EXPECT_LE(width_at(cone, 40 - 16), 3);
  const picgen::Canvas tri = drawn({picgen::prism({0, 0, 1}, {{-10, -10}, {10, -10}, {0, 10}}, 1, 1)});
  EXPECT_GT(width_at(tri, 40 + 4), width_at(tri, 40 - 8));
  // Turned with the figure: a part of yaw 0.4 turned by 0.7 about the origin
  // is the part of yaw 1.1 at the turned centre.
  Prim off = box;
  off.cx = 6, off.yaw = 0.4;
  std::vector<Prim> turned{off};
  picgen::rotate_all(turned, picgen::mat_z(0.7));
  Prim alone = off;
  const picgen::Pt3 c = picgen::turn({off.cx, off.cy, off.cz}, 0.7);
  alone.cx = c.x, alone.cy = c.y, alone.yaw = 1.1;
  EXPECT_EQ(mask(drawn(turned).index), mask(drawn({alone}).index));
  for (const Prim& p : {box, cyl, picgen::sphere({0, 0, 8}, 6, 1), picgen::cone({0, 0, 8}, 6, 6, 0.3, 1),
                        picgen::prism({0, 0, 8}, {{-6, 0}, {0, -6}, {6, 0}, {0, 6}}, 6, 1)}) {
    const picgen::Canvas k = drawn({p});
    EXPECT_GT(std::count(k.shade.begin(), k.shade.end(), 1), 20) << int(p.shape);
    EXPECT_GT(std::count_if(k.index.begin(), k.index.end(), [](std::uint8_t b) { return b != 0; }), 50);
  }
}

// A binary description is named in a message of printable text.
TEST(PicgenRun, AMessageShowsBinaryBytesEscaped) {
  const zarn_testing::TempFolder tmp("zarn_picgen_");
  std::ofstream(tmp / "kinds.txt", std::ios::binary) << "\x1B[2J\xFF\x01\n";
  const std::string cmd = std::string(ZARN_PICGEN) + " " + (kGame / "Data1.kqp").string() + " " +
                          (tmp / "kinds.txt").string() + " " + (tmp / "sets").string() + " " +
                          (tmp / "faces").string() + " > /dev/null 2>" + (tmp / "err.txt").string();
  EXPECT_NE(std::system(cmd.c_str()), 0);
  const std::vector<std::uint8_t> raw = slurp(tmp / "err.txt");
  const std::string errors(raw.begin(), raw.end());
  EXPECT_THAT(errors, testing::HasSubstr("kinds.txt(1): \\x1B[2J\\xFF\\x01 has no value\n"));
  EXPECT_EQ(errors.find_first_of("\x1B\xFF\x01"), std::string::npos) << errors;
}

// Drawing again from the same sources gives the same bytes: one drawing
// after another without the cache as the build's run on several threads
// through it.
TEST(PicgenRun, TheSameSourcesDrawTheSameBytes) {
  const zarn_testing::TempFolder tmp("zarn_picgen_");
  const std::string cmd = std::string(ZARN_PICGEN) + " " + (kGame / "Data1.kqp").string() + " " +
                          (fs::path(ZARN_SOURCE_DIR) / "content/picgen/kinds.txt").string() + " " +
                          (tmp / "sets").string() + " " + (tmp / "faces").string() + " --jobs 1 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* part : {"sets", "faces"}) {
    std::vector<std::string> a, b;
    for (const auto& e : fs::recursive_directory_iterator(kPictures / part))
      if (e.is_regular_file()) a.push_back(game_name(kPictures / part, e.path()));
    for (const auto& e : fs::recursive_directory_iterator(tmp / part))
      if (e.is_regular_file()) b.push_back(game_name(tmp / part, e.path()));
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b);
    for (const std::string& n : a) {
      std::string rel = n;
      for (char& c : rel)
        if (c == '\\') c = '/';
      ASSERT_EQ(slurp(kPictures / part / rel), slurp(tmp / part / rel)) << n;
    }
  }
}

}  // namespace
