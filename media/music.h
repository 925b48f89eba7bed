// Music selection.
#pragma once

namespace media {

// When set, the menu music is not chosen.
extern bool DisableMenuMusic;

}  // namespace media
