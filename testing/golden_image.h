// Golden pictures: a drawn 16-bit (565) picture compared with a reference
// PNG kept in the tree under testing/golden/.
//
// On a mismatch the picture and a difference picture (the differing pixels
// red over a dimmed copy of the reference) are written into the test output
// folder, <build>/test-output/golden/, as <name>.actual.png and
// <name>.diff.png.  With ZARN_UPDATE_GOLDEN=1 in the environment the
// reference is written anew instead and the comparison passes:
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=Ground*
#pragma once

#include <cstdint>
#include <string>

namespace zarn_testing {

// Empty when the picture matches the reference: no colour channel of any
// pixel (expanded to 8 bits) differs by more than `tolerance`.  Otherwise a
// text naming the reference and the fault (missing file, other size, how many
// pixels differ and the first of them).  `pitch` counts pixels per row.
std::string match_golden(const std::string& name, const std::uint16_t* pixels, int width, int height, int pitch,
                         int tolerance = 0);

// The same for a 32-bit picture whose pixels read red, green, blue, alpha
// in memory (alpha ignored).
std::string match_golden_rgba(const std::string& name, const std::uint32_t* pixels, int width, int height, int pitch,
                              int tolerance = 0);

// The reference folder and the output folder.
std::string golden_folder();
std::string golden_output_folder();

}  // namespace zarn_testing
