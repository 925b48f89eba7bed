#include "pictures/xichtportret.h"

namespace pictures {

std::int32_t TXichtPortret::VratBarvuKuze(std::int32_t) const { return 0; }

std::int32_t TXichtPortret::VratBarvuVlasu(std::int32_t) const { return 0; }

}  // namespace pictures
