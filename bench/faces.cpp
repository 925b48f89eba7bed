// Face generation per person: a random face of a person (components,
// clothing by profession, colours, signature) from a generated face type.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

}  // namespace
