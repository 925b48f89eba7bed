// Drawing registrations: the record through which the world drawing keeps an
// object of the map (unit, environment object, corpse, battle flag) in its
// drawing layers.  The owner creates one with a label that names the object
// in the picture registries' dumps; the world drawing moves and retires it.
#pragma once

#include <string>
#include <utility>

namespace pictures {

class TRegPic {
 public:
  explicit TRegPic(std::string label) : label_(std::move(label)) {}
  TRegPic(const TRegPic&) = delete;
  TRegPic& operator=(const TRegPic&) = delete;

  const std::string& Label() const { return label_; }

 private:
  std::string label_;
};

// Frees a registration (nullptr does nothing); the reference becomes nullptr.
inline void FreeRegPic(TRegPic*& rp) {
  delete rp;
  rp = nullptr;
}

}  // namespace pictures
