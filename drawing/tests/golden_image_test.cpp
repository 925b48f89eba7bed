// The golden-picture comparison the drawing tests rely on.
#include "testing/golden_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

// A 4x2 picture: the corners of the 565 range and two greys.
std::vector<std::uint16_t> sample() { return {0x0000, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410, 0x4208, 0xFFE0}; }

// The self test compares only: a run that writes the references keeps its own.
class NoUpdate {
 public:
  NoUpdate() {
    if (const char* v = std::getenv("ZARN_UPDATE_GOLDEN")) saved_ = v;
    unsetenv("ZARN_UPDATE_GOLDEN");
  }
  ~NoUpdate() {
    if (saved_) setenv("ZARN_UPDATE_GOLDEN", saved_->c_str(), 1);
  }

 private:
  std::optional<std::string> saved_;
};

TEST(GoldenImage, MatchesMismatchesAndExplains) {
  NoUpdate no_update;
  auto pic = sample();
  EXPECT_EQ(zarn_testing::match_golden("golden_selftest", pic.data(), 4, 2, 4), "");

  // A pitch wider than the picture reads only the picture's pixels.
  std::vector<std::uint16_t> wide(16, 0x1234);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) wide[std::size_t(y) * 8 + x] = pic[std::size_t(y) * 4 + x];
  EXPECT_EQ(zarn_testing::match_golden("golden_selftest", wide.data(), 4, 2, 8), "");

  pic[5] = 0x8430;  // green one step (4 in 8 bits) brighter
  EXPECT_EQ(zarn_testing::match_golden("golden_selftest", pic.data(), 4, 2, 4, 4), "");
  const std::string fault = zarn_testing::match_golden("golden_selftest", pic.data(), 4, 2, 4, 3);
  EXPECT_NE(fault.find("1 pixels differ"), std::string::npos) << fault;
  EXPECT_NE(fault.find("(1,1)"), std::string::npos) << fault;
  EXPECT_TRUE(std::filesystem::exists(zarn_testing::golden_output_folder() + "/golden_selftest.diff.png"));

  const std::string size = zarn_testing::match_golden("golden_selftest", pic.data(), 2, 2, 4);
  EXPECT_NE(size.find("4x2, the picture drawn is 2x2"), std::string::npos) << size;
  const std::string missing = zarn_testing::match_golden("golden_none", pic.data(), 4, 2, 4);
  EXPECT_NE(missing.find("golden_none.png: cannot be read"), std::string::npos) << missing;
}

}  // namespace
