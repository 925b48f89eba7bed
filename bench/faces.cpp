// Face generation per person: a random face of a person (components,
// clothing by profession, colours, signature) from a generated face type,
// and its drawing: the 80 x 100 portrait, and the portrait with its twenty
// talking frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/global.h"
#include "foundation/ufiles.h"
#include "foundation/urandom.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/xichtportret.h"

namespace {

// A face type with `n` components a kind and 20 colours a colour kind.
std::unique_ptr<pictures::TXichtTyp> make_type(int n) {
  auto t = std::make_unique<pictures::TXichtTyp>("male");
  for (int k = 1; k <= pictures::kXichtKinds; ++k) {
    auto& c = *t->Typ[std::size_t(k)];
    c.Barvy = {0, k % 11 + 1, 10, 0, 0};
    for (int i = 0; i < n; ++i) {
      auto p = std::make_unique<pictures::TXichtKomp>();
      p->Typ = k;
      p->Parent = &c;
      p->Animace[0] = p.get();
      p->Nazev = (i % 3 ? "sol" : "civ") + std::to_string(i);
      p->Cetnost = 1 + i % 7;
      p->Vlastnosti = {0, 10 + i % 80, 50, 90 - i % 80, 50, 30};
      c.Komp.push_back(std::move(p));
    }
  }
  for (int d = 1; d <= pictures::kXichtColorKinds; ++d)
    for (int i = 0; i < 20; ++i) {
      pictures::TDefBarva b;
      b.Barva = 0x102030 * (i + 1);
      b.Cetnost = 1 + i;
      b.Vlastnosti = {0, 20 + i, 50, 80 - i, 50, 50};
      t->DruhyBarev[std::size_t(d)]->Barva.push_back(b);
      t->DruhyBarev[std::size_t(d)]->Aktivni = 1;
    }
  return t;
}

void BM_RandomPersonFace(benchmark::State& state) {
  auto t = make_type(int(state.range(0)));
  std::int32_t seed = 1;
  for (auto _ : state) {
    foundation::randomseeds[13] = seed++;
    pictures::TXichtPortret p(t.get());
    p.SetVlast(1 + seed % 3);
    p.VyberNahodneKomponentyVl();
    p.NastavBarvuStrany(0x2040C0);
    p.NahodneSatyVl("sol");
    p.VyberNahodneBarvyPovVl();
    p.PripravSignaturu();
    benchmark::DoNotOptimize(p.VratBarvuKuze(50));
  }
}
BENCHMARK(BM_RandomPersonFace)->Arg(10)->Arg(50)->Arg(200);

// Sub-picture n of a component, loaded in place: dx x dy pixels of slot
// `slot`, every fifth transparent.
void give_picture(pictures::TXichtKomp& p, int n, std::uint16_t dx, std::uint16_t dy, int x, int y, int slot) {
  auto s = std::make_unique<pictures::TXichtSubKomp>();
  s->dx = dx;
  s->dy = dy;
  s->Ref = {x, y};
  s->data.resize(std::size_t(dx) * dy);
  for (std::size_t i = 0; i < s->data.size(); ++i)
    s->data[i] = i % 5 == 0 ? 0 : std::uint8_t(64 * (slot - 1) + int(i * 7 % 64));
  s->loaded = true;
  p.Pic[std::size_t(n)] = std::move(s);
  p.PicRead = 1;
}

// The face type of make_type with pictures of portrait sizes for every
// kind, animation frames for the talking kinds, and a draw order of 20
// items with a mask and cropped hair.
std::unique_ptr<pictures::TXichtTyp> make_drawn_type(int n) {
  auto t = make_type(n);
  struct Shape {
    std::uint16_t dx, dy;
    int x, y;
  };
  const Shape shapes[15] = {{},           {160, 200, 0, 0}, {60, 80, 50, 120}, {110, 140, 25, 20},
                            {90, 30, 35, 90}, {20, 10, 0, 0},  {16, 24, 72, 80},  {40, 16, 60, 128},
                            {140, 40, 10, 60}, {24, 6, 0, 0},  {130, 60, 15, 5},  {70, 40, 45, 115},
                            {160, 50, 0, 150}, {100, 20, 30, 62}, {160, 30, 0, 170}};
  for (int k = 1; k <= pictures::kXichtKinds; ++k) {
    auto& c = *t->Typ[std::size_t(k)];
    for (auto& p : c.Komp) {
      const Shape& s = shapes[k];
      give_picture(*p, 1, s.dx, s.dy, s.x, s.y, 1 + k % 4);
      if (k == pictures::XK_OBLICEJE) give_picture(*p, 2, 100, 120, 30, 20, 1);
      if (k == pictures::XK_OCI || k == pictures::XK_OBOCI) give_picture(*p, 2, s.dx, s.dy, 0, 0, 2);
    }
    // Frames: the first components after the base one serve as its frames.
    const int frames = pictures::C_NAnim[std::size_t(k)];
    for (auto& p : c.Komp) p->JeAnimace = false;
    if (frames > 0 && int(c.Komp.size()) > frames)
      for (int a = 1; a <= frames; ++a) {
        c.Komp[std::size_t(a)]->JeAnimace = true;
        for (auto& p : c.Komp)
          if (!p->JeAnimace) p->Animace[std::size_t(a)] = c.Komp[std::size_t(a)].get();
      }
  }
  // Eyes and eyebrows hang on the face, spread apart.
  auto& face = *t->Typ[pictures::XK_OBLICEJE];
  face.TypUmistBoduCount = 2;
  face.TypUmistBodu[1] = pictures::XK_OCI;
  face.TypUmistBodu[2] = pictures::XK_OBOCI;
  face.TypNaUmBod[pictures::XK_OCI] = 1;
  face.TypNaUmBod[pictures::XK_OBOCI] = 2;
  for (auto& p : face.Komp) {
    pictures::TBod eyes, brows;
    eyes.Pozice = {80, 75};
    eyes.MaxRozesun[0] = 14;
    brows.Pozice = {80, 62};
    brows.MaxRozesun[0] = 15;
    p->UmistBody = {eyes, brows};
  }
  for (int k : {pictures::XK_OCI, pictures::XK_OBOCI}) {
    t->Typ[std::size_t(k)]->SRozesunem = true;
    t->Typ[std::size_t(k)]->OpacnaZavislost = pictures::XK_OBLICEJE;
  }
  t->Typ[pictures::XK_VLASY]->Komp[0]->Pic[1]->Orezat = true;
  t->PoradiKresleni = {{1, 1, 'C'},  {2, 1, 'C'},  {3, 1, 'C'},  {4, 1, 'C'},  {3, 2, 'M'},
                       {10, 1, 'C'}, {5, 1, 'C'},  {5, 2, 'C'},  {6, 1, 'N'},  {7, 1, 'C'},
                       {8, 1, 'C'},  {9, 1, 'C'},  {9, 2, 'C'},  {11, 1, 'C'}, {12, 1, 'C'},
                       {13, 1, 'C'}, {14, 1, 'O'}, {10, 1, 'O'}, {8, 1, 'N'},  {13, 1, 'N'}};
  return t;
}

// A random person's face drawn; with range(1) set, its talking frames too.
void BM_PortraitPerPerson(benchmark::State& state) {
  foundation::PixForm565 = true;
  auto t = make_drawn_type(int(state.range(0)));
  const bool frames = state.range(1) != 0;
  std::int32_t seed = 1;
  for (auto _ : state) {
    foundation::randomseeds[13] = seed++;
    pictures::TXichtPortret p(t.get());
    p.SetVlast(1 + seed % 3);
    p.VyberNahodneKomponentyVl();
    p.NastavBarvuStrany(0x2040C0);
    p.NahodneSatyVl("sol");
    p.VyberNahodneBarvyPovVl();
    p.GenerujPortret();
    if (frames) p.GenerujAnimace();
    benchmark::DoNotOptimize(p.Portret.layer->line(50)[40]);
  }
  foundation::PixForm565 = false;
}
BENCHMARK(BM_PortraitPerPerson)->Args({10, 0})->Args({10, 1})->Args({50, 0});

}  // namespace
