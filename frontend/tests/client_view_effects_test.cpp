// Laser beams and time-lapser particles go into a saved game through the
// client view and come back, beyond-the-table entries of the stream
// ignored.
#include <gtest/gtest.h>

#include <string>

#include "drawing/u_lapser.h"
#include "drawing/u_laser.h"
#include "foundation/usaveloadutils.h"
#include "frontend/client_view.h"
#include "pictures/u_pic2.h"
#include "saves/umapstream.h"
#include "testing/scenario.h"
#include "world/uview.h"

namespace {

// The null view with the client's effect stores.
class EffectsView : public world::GameView {
 public:
  // These six calls are all that reaches the client; the rest of the view keeps the behaviour of
  // the base class, so the save needs no further presentation set up.
  void laser_clear() override { client_.laser_clear(); }
  void lapser_clear() override { client_.lapser_clear(); }
  std::vector<world::tlasereffect> laser_save() override { return client_.laser_save(); }
  void laser_load_store(const world::tlasereffect& l) override { client_.laser_load_store(l); }
  std::vector<world::tlapserfield> lapser_save() override { return client_.lapser_save(); }
  void lapser_load_store(const world::tlapserfield& f) override { client_.lapser_load_store(f); }

 private:
  frontend::ClientView client_;
};

// The section of the text stream from its keyword line to its end line.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
  // A missing keyword gives an empty string instead of an exception from substr, so the test
  // reports a failed expectation. The end line itself is not part of the result.
  const std::size_t a = text.find(from + "\r\n"), b = text.find(to, a);
  return a == std::string::npos || b == std::string::npos ? "" : text.substr(a, b - a);
}

// The first entry line of a section repeated `n` more times.
std::string with_extra_lines(std::string text, const std::string& from, int n) {
  // The search starts at the section's keyword, so PARAMS lines of earlier sections are passed
  // over. The copied line begins at PARAMS without its indentation, which is why two blanks are
  // put before each copy.
  const std::size_t a = text.find("PARAMS", text.find(from + "\r\n"));
  const std::size_t e = text.find("\r\n", a) + 2;
  const std::string line = text.substr(a, e - a);
  for (int i = 0; i < n; ++i) text.insert(e, "  " + line);
  return text;
}

class EffectsSave : public ::testing::Test {
 protected:
  EffectsSave() {
    world::set_view(&view_);
    drawing::u_laser::pg_laser[2] = &segments_;
    drawing::u_laser::nlaser_sets = 2;
  }
  // The body runs before the members are destroyed, so the global laser table and the view pointer
  // are reset while segments_ and view_ still exist. Otherwise they would be left pointing at dead
  // objects.
  ~EffectsSave() override {
    drawing::laser_clear();
    drawing::lapser_clear();
    drawing::u_laser::pg_laser[2] = nullptr;
    drawing::u_laser::nlaser_sets = 0;
    world::set_view(nullptr);
  }
  // Declared first and therefore destroyed last, after the view and the picture set.
  zarn_testing::Scenario game_{{.width = 30, .height = 20, .seed = 3}};
  EffectsView view_;
  pictures::TPicSet segments_{"", "", 1};
};

TEST_F(EffectsSave, BeamsAndParticlesComeBackAndTheTablesCapTheStream) {
  drawing::laser_load_store({100, 80, 12, 180, 40, -7, 20, 3, 6, 2});
  // Negative and zero fields check that signs and empty values survive both stream forms.
  drawing::laser_load_store({-5, 9, 0, 7, 8, 9, 44, -1, 43, 2});
  drawing::lapser_load_store(300, 210, 7, 31);
  drawing::lapser_load_store(-4, 0, 0, 0);
  // The expected entries are taken before the first save and compared after each load.
  const auto beams = drawing::u_laser::las;
  const auto stars = drawing::u_lapser::lapser.stars;

  // The second round saves what the first one loaded, so it also starts with two beams and two
  // particles.
  for (const char* form : {"map.txt", "map.bin2"}) {
    const saves::MapBytes bytes = saves::save_map_bytes(form);
    drawing::laser_load_store({1, 1, 1, 1, 1, 1, 9, -1, 0, 1});  // both replaced by the load
    drawing::lapser_load_store(1, 1, 1, 1);
    saves::load_map_bytes(form, bytes);
    // There were three beams just before the load; a load that appended to the table would give
    // five, and one that did nothing would leave three.
    ASSERT_EQ(drawing::u_laser::nlaseru, 2) << form;
    EXPECT_EQ(drawing::u_laser::las[0], beams[0]);
    EXPECT_EQ(drawing::u_laser::las[1], beams[1]);
    ASSERT_EQ(drawing::u_lapser::lapser.nstars, 2) << form;
    EXPECT_EQ(drawing::u_lapser::lapser.stars[0], stars[0]);
    EXPECT_EQ(drawing::u_lapser::lapser.stars[1], stars[1]);
  }

  const saves::MapBytes text = saves::save_map_bytes("map.txt");
  EXPECT_NE(section(text.stream, "LASER_EFECTS", "END_OF_LASER_EFECTS")
                .find("PARAMS 100 80 12 180 40 -7 20 3 6 2\r\n"),
            std::string::npos)
      << text.stream.substr(text.stream.find("LAPSER_EFECTS"), 300);
  EXPECT_NE(section(text.stream, "LAPSER_EFECTS", "END_OF_LAPSER_EFECTS").find("PARAMS 300 210 7 31\r\n"),
            std::string::npos);

  // The sections' keyword numbers.
  EXPECT_EQ(foundation::cidents[190], "LAPSER_EFECTS");
  EXPECT_EQ(foundation::cidents[191], "END_OF_LAPSER_EFECTS");
  EXPECT_EQ(foundation::cidents[194], "LASER_EFECTS");
  EXPECT_EQ(foundation::cidents[195], "END_OF_LASER_EFECTS");
  EXPECT_EQ(foundation::cidents[110], "PARAMS");

  // A stream with 105 beams and 305 particles: the tables keep 100 and 300.
  saves::MapBytes crowded = text;
  // Each section already holds two entries, so 103 and 303 copies make 105 and 305. The inner call
  // extends the beams first, and the outer one works on its result.
  crowded.stream = with_extra_lines(with_extra_lines(text.stream, "LASER_EFECTS", 103), "LAPSER_EFECTS", 303);
  saves::load_map_bytes("map.txt", crowded);
  // The surplus entries must be dropped without failing the load, leaving both tables exactly
  // full.
  EXPECT_EQ(drawing::u_laser::nlaseru, drawing::kMaxLasers);
  EXPECT_EQ(drawing::u_lapser::lapser.nstars, drawing::kMaxStars);
}

}  // namespace
