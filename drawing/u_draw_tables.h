// The colour tables of the shared drawing state (pictures/u_drawdat.h),
// filled in the current pixel format when the world drawing starts and at
// the start of each game's drawing.
#pragma once

namespace drawing {

// The fogged form of each pixel: with s = (4 r + 5 g + b) div 30 on its
// 8-bit channels, (s + r div 4, s + g div 4, s + b div 4).
void fog_trans_table_gen();
// The grey form of each pixel: v = (4 r + 5 g + b) div 20 on all channels.
void color2gray_table_gen();
// A display colour for each depth value: grey from black (depth 0) to
// white (depth 65535).
void table_gen();

}  // namespace drawing
