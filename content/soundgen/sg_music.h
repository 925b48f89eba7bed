// The music: a small sequencer of chords, bass, melody and drums.
#pragma once

#include <cstdint>
#include <vector>

#include "content/soundgen/sg_dsp.h"
#include "content/soundgen/soundgen.h"

namespace soundgen {

// A track of the file's class (1 battle, 2 and 3 calm, 4 triumph, 5 the
// menus, 0 ambience), a whole number of bars that loops without a seam.
std::vector<std::int16_t> compose(const SoundFile& f, int rate, Rng& r);

}  // namespace soundgen
