#include "pictures/u_groundanim.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/usaveloadutils.h"
#include "pictures/u_bmp.h"
#include "pictures/u_drawutils.h"

namespace pictures {

namespace {

bool valid_slot(std::int32_t slot) { return slot >= 0 && slot < animground_slots; }

void free_frame(tanimgrounditem& it) {
  kill_layer(it.src_image);
  kill_layer(it.w_image);
  kill_layer256(it.src_image256);
}

}  // namespace

void animground_kill(std::int32_t slot) {
  if (!valid_slot(slot)) return;
  tanimground*& a = animground[std::size_t(slot)];
  if (a == nullptr) return;
  for (tanimgrounditem& it : a->items) free_frame(it);
  delete a;
  a = nullptr;
}

void animground_kill_all() {
  for (std::int32_t s = 0; s < animground_slots; ++s)
    if (animground[std::size_t(s)] != nullptr) animground_kill(s);
}

bool animground_loaditem(std::string_view name, std::int32_t slot, std::int32_t n) {
  if (!valid_slot(slot) || animground[std::size_t(slot)] == nullptr) return false;
  if (n < 0 || n > animground_maxframe) return false;
  if (!foundation::DoesGamePakFileExist(name)) return false;
  std::int32_t size = 0;
  foundation::TMemBlock mem = foundation::GamePakGetMemAndReadFile_RS(name, size);
  if (!mem) return false;
  TBmpImage img;
  try {
    img = read_bmp(*mem, name);
  } catch (const foundation::Exception& e) {
    foundation::DebugLog(foundation::LOG_GRERROR, "Animated ground frame refused: " + e.message());
    return false;
  } catch (const std::bad_alloc&) {
    foundation::DebugLog(foundation::LOG_GRERROR, "Animated ground frame refused: " + std::string(name) +
                                                      ": out of memory");
    return false;
  }
  tanimgrounditem& it = animground[std::size_t(slot)]->items[std::size_t(n)];
  free_frame(it);
  const std::size_t W = std::size_t(img.width);
  if (img.bits == 8) {
    it.src_image256 = create_layer256(img.width, img.height, "animground item");
    for (std::int32_t r = 0; r < img.height; ++r)
      std::copy_n(img.indexes.begin() + std::ptrdiff_t(std::size_t(r) * W), W,
                  it.src_image256->surface + std::ptrdiff_t(r) * it.src_image256->pitch);
  } else {
    it.src_image = create_layer(img.width, img.height, "animground item");
    std::vector<std::uint8_t> bgrx(W * 4);
    for (std::int32_t r = 0; r < img.height; ++r) {
      const std::uint8_t* src = img.bgr.data() + std::size_t(r) * W * 3;
      for (std::size_t x = 0; x < W; ++x) {
        bgrx[x * 4] = src[x * 3];
        bgrx[x * 4 + 1] = src[x * 3 + 1];
        bgrx[x * 4 + 2] = src[x * 3 + 2];
        bgrx[x * 4 + 3] = 0;
      }
      auto* dst = reinterpret_cast<std::uint8_t*>(it.src_image->line(r));
      if (foundation::PixForm565)
        foundation::Copy32to16(bgrx.data(), dst, img.width);
      else
        foundation::Copy32to15(bgrx.data(), dst, img.width);
    }
  }
  return true;
}

void animground_update(std::int32_t slot) {
  if (!valid_slot(slot) || animground[std::size_t(slot)] == nullptr) return;
  tanimground& a = *animground[std::size_t(slot)];
  const std::size_t dot = a.basefile.rfind('.');
  if (dot == std::string::npos) return;
  const std::string ext = a.basefile.substr(dot + 1);
  const std::string before = a.basefile.substr(0, dot);
  const std::string stem = before.substr(0, before.size() >= 4 ? before.size() - 4 : 0);
  std::int32_t n = 0;
  while (n <= animground_maxframe) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", n);
    if (!animground_loaditem(stem + digits + "." + ext, slot, n)) break;
    ++n;
  }
  a.frames = n;
  a.frame = 0;
  a.base_x = a.base_y = a.base_dx = a.base_dy = 0;
  if (n > 0) {
    const tanimgrounditem& f = a.items[0];
    if (f.src_image != nullptr) {
      a.base_dx = f.src_image->dx;
      a.base_dy = f.src_image->dy;
    } else if (f.src_image256 != nullptr) {
      a.base_dx = f.src_image256->dx;
      a.base_dy = f.src_image256->dy;
    }
  }
}

void animground_add(std::int32_t slot, std::string_view name, std::int32_t x, std::int32_t y) {
  if (!valid_slot(slot)) return;
  translate_save_xy(x, y, foundation::SaveLoadUtils.small_save_version != 0);
  animground_kill(slot);
  auto* a = new tanimground;
  a->basefile = std::string(name);
  animground[std::size_t(slot)] = a;
  animground_update(slot);
  a->base_x = x;
  a->base_y = y;
}

}  // namespace pictures
