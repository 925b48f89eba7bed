#include "media/music.h"

namespace media {

bool DisableMenuMusic = false;

}  // namespace media
