// A person's portrait: the face composed of component pictures (head, eyes,
// mouth, hair, clothes, background ...) in the person's colours, with its
// mouth and eye animation frames.
//
// A portrait keeps its properties (voice, dead flag, nation, side colour,
// clothes prefix, signature) and draws nothing: loading and generating
// are no-ops.
#pragma once

#include <cstdint>
#include <string>

namespace pictures {

class TXichtPortret {
 public:
  // Component number of the clothes.
  static constexpr std::int32_t kClothes = 12;

  std::uint8_t Voice = 0;  // 0: none chosen yet
  bool Dead = false;       // generated grey
  std::uint8_t Narod = 0;
  std::int32_t SideColor = 0;
  std::string ClothesPrefix;
  std::string Signatura;   // the component code text, filled by PripravSignaturu

  void NactiData() {}
  void NactiDataAnimaci() {}
  void GenerujPortret() {}
  void GenerujAnimace() {}
  void NastavBarvuStrany(std::int32_t color) { SideColor = color; }
  void NactiDataKomp(std::int32_t) {}
  void NactiDataAnimaciKomp(std::int32_t) {}
  void ZapomenDataKomp(std::int32_t) {}
  void ZapomenDataAnimaciKomp(std::int32_t) {}
  // Random clothes among those with the picture prefix.
  void NahodneSatyVl(const std::string& prefix) { ClothesPrefix = prefix; }
  // Makes the signature text.
  void PripravSignaturu() {}
  // Skin and hair colour, with a contrast argument.
  std::int32_t VratBarvuKuze(std::int32_t contrast) const;
  std::int32_t VratBarvuVlasu(std::int32_t contrast) const;
  // A copy with its signature, voice and dead flag; the caller owns it.
  TXichtPortret* VytvorKopii() const { return new TXichtPortret(*this); }
};

}  // namespace pictures
