// Recolouring a unit after a change of side (a capture, a hack, a tamer's
// death): prebarvi_jednotku of pictures/ucolors.h.
#pragma once

#include "pictures/ucolors.h"
