// The picture group (module U_def): pictures of one encoding held in a
// plain record, drawn by the dispatchers of pictures/u_pic.h.  The group,
// its pictures and their streams belong to whoever built them.
#pragma once

#include <cstdint>
#include <vector>

namespace pictures {

struct tpic {
  std::uint16_t dx = 0, dy = 0;  // width and height
  std::int16_t ox = 0, oy = 0;   // top-left pixel relative to the drawing position
  std::int32_t size = 0;         // bytes of data
  std::int16_t frame = 0;        // 0, or the picture drawn in place of this one
  void* spec = nullptr;          // extra data of the picture's owner
  const std::uint8_t* data = nullptr;  // the stream in the group's encoding
};

struct tpicgrp {
  void* mem = nullptr;     // the builder's memory block
  std::int16_t count = 0;  // pictures 1..count
  char typ = 0;            // encoding letter of every picture
  std::vector<tpic> pics;  // picture id is pics[id - 1]
};

}  // namespace pictures
