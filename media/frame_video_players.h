// The players of the frame videos (Rilx, text art) for the video manager
// (media/ogl_video.h): each wraps its decoder (media/srilx.h,
// media/sascii.h), uploads every new picture into its texture (text art
// with nearest filtering), hands the decoder's subtitle calls to
// VideoToLua, and stops at the last frame or starts again when looping.
#pragma once

#include <cstdint>
#include <string>

namespace media {

// Registers the two players with the manager (once, at client start).
void RegisterFrameVideoPlayers();

}  // namespace media
