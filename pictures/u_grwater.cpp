/*
 * Holds the stream lines in proud and their number in nproud, which are set together here so that
 * a loop up to nproud stays inside the vector.
 */
#include "pictures/u_grwater.h"

#include <utility>

namespace pictures {

std::vector<tproudnice> proud;
std::int32_t nproud = 0;

std::size_t water_load_proud(std::span<const std::uint8_t> file, std::size_t pos, std::string_view name) {
  // Emptied before reading, so an exception from read_gbi_lines leaves no lines rather than the
  // old ones.
  grwater_closemap();
  std::vector<tproudnice> lines = read_gbi_lines(file, pos, name);
  grwater_setlines(std::move(lines));
  return pos;
}

void grwater_setlines(std::vector<tproudnice> lines) {
  proud = std::move(lines);
  nproud = std::int32_t(proud.size());
}

void grwater_closemap() {
  proud.clear();
  proud.shrink_to_fit();
  nproud = 0;
}

}  // namespace pictures
