// The face archive: the face types "male", "female" and "ape", each with its
// five definition files and one 8-bit picture per component.
//
// The chain of snapping points: the background places the neck and the
// face; the face places cheeks, eyes, nose, mouth, ears, eyebrows, hair,
// beard and glasses; the neck places the clothing and the foreground.  A
// picture's pixel v is slot v div 64 + 1 at shade v mod 64 (32 = the colour).
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "content/picgen/picgen.h"
#include "foundation/pak.h"
#include "foundation/ufiles.h"
#include "pictures/pe_xichtdata.h"

namespace picgen {

namespace {

using namespace pictures;

// Colour kinds of the faces.
enum : int { CK_SKIN = 1, CK_HAIR, CK_EYES, CK_BACK, CK_CLOTH, CK_TRIM, CK_LIPS, CK_GLASS, CK_METAL, CK_SIDE, CK_DARK };

struct Pic {
  int w, h;
  std::vector<std::uint8_t> px;
  Pic(int w_, int h_) : w(w_), h(h_), px(std::size_t(w_ * h_)) {}
  // A shaded ellipse in slot `slot` (1..4), lit from the upper left.
  void oval(double cx, double cy, double rx, double ry, int slot, double lo = 14, double hi = 50) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, d = dx * dx + dy * dy;
        if (d > 1) continue;
        const double nz = std::sqrt(1 - d), lit = std::clamp(0.55 * nz - 0.3 * dx - 0.3 * dy + 0.25, 0.0, 1.0);
        px[std::size_t(y * w + x)] = std::uint8_t(64 * (slot - 1) + int(std::nearbyint(lo + (hi - lo) * lit)));
      }
  }
  void rect(int x0, int y0, int x1, int y1, int slot, int shade) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) px[std::size_t(y * w + x)] = std::uint8_t(64 * (slot - 1) + shade);
  }
};

struct Built {
  std::string path;  // in the face archive
  Pic pic;
};

TXichtKomp& add_comp(TXichtKompKontejner& c, const std::string& name, int cetnost, const std::string& file,
                     int refx, int refy) {
  auto k = std::make_unique<TXichtKomp>();
  k->Typ = c.Typ, k->Nazev = name, k->Cetnost = cetnost, k->Parent = &c;
  k->Pic[1] = std::make_unique<TXichtSubKomp>();
  k->Pic[1]->FileName = file;
  k->Pic[1]->Ref = {refx, refy};
  c.Komp.push_back(std::move(k));
  return *c.Komp.back();
}

// The container's last component moved to the front.
void to_front(TXichtKompKontejner& c) { std::rotate(c.Komp.begin(), c.Komp.end() - 1, c.Komp.end()); }

void set_points(TXichtKompKontejner& c, const std::vector<int>& kinds) {
  c.TypUmistBoduCount = std::int32_t(kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    c.TypUmistBodu[i + 1] = kinds[i];
    c.TypNaUmBod[std::size_t(kinds[i])] = std::int32_t(i + 1);
  }
}

TBod bod(int x, int y) {
  TBod b;
  b.Pozice = {x, y};
  return b;
}

// The components of a face type with their pictures: backgrounds, necks,
// faces, features, hair, clothing and the foreground, each with its
// snapping points.
void face_components(TXichtTyp& t, std::vector<Built>& pics, int sex) {
  const bool ape = sex == 3;
  auto file = [&](TXichtKompKontejner& c, const std::string& f) { return t.Adresar + c.KompPath + "\\" + f; };
  auto put = [&](int kind, const std::string& cname, int cetnost, int w, int h, int refx, int refy,
                 const std::function<void(Pic&)>& paint) -> TXichtKomp& {
    TXichtKompKontejner& c = *t.Typ[std::size_t(kind)];
    const std::string fn = cname + ".pic";
    TXichtKomp& comp = add_comp(c, cname, cetnost, fn, refx, refy);
    Pic p(w, h);
    paint(p);
    pics.push_back({file(c, fn), std::move(p)});
    return comp;
  };

  // 1 backgrounds: plain, striped, dusk; they place the neck and the face.
  // The interface sides name theirs ("us-pozadi", "pokus2-3"), with a framed
  // "br" variant for important characters that is never chosen at random.
  struct Back {
    const char* name;
    int cetnost, v;
    bool framed;
  };
  for (const Back& k : {Back{"us-pozadibr", 0, 0, true}, Back{"pokus2-3br", 0, 1, true}, Back{"us-pozadi", 100, 0, false},
                        Back{"pokus2-3", 100, 1, false}, Back{"back2", 100, 2, false}}) {
    const int v = k.v;
    TXichtKomp& b = put(1, k.name, k.cetnost, 160, 200, 0, 0, [&](Pic& p) {
      for (int y = 0; y < 200; ++y) p.rect(0, y, 160, y + 1, 1, 18 + (v == 2 ? y / 12 : (v == 1 && (y / 10) % 2 ? 6 : 0)));
      if (!k.framed) return;
      p.rect(0, 0, 160, 6, 3, 40), p.rect(0, 194, 160, 200, 3, 40);
      p.rect(0, 0, 6, 200, 3, 40), p.rect(154, 0, 160, 200, 3, 40);
    });
    b.UmistBody = {bod(80, 160), bod(80, 92)};
  }
  // The multiplayer avatars' plain background, never chosen at random;
  // first in its list, so that the random choices stay as they were.
  put(1, "normalni", 0, 160, 200, 0, 0, [](Pic& p) { p.rect(0, 0, 160, 200, 1, 22); }).UmistBody = {bod(80, 160),
                                                                                                     bod(80, 92)};
  to_front(*t.Typ[1]);
  // 2 necks, which place the clothing and the foreground.
  for (int v = 0; v < 2; ++v) {
    TXichtKomp& n = put(2, "neck" + std::to_string(v), 100, 44, 60, -22, -30, [&](Pic& p) { p.oval(22, 30, 16 + v * 3, 32, 1, 10, 36); });
    n.UmistBody = {bod(0, 22), bod(0, 30)};
  }
  // 3 faces (with three talking frames each) place the features.
  const int nfaces = 3;
  for (int v = 0; v < nfaces; ++v) {
    const double rx = (ape ? 44 : sex == 2 ? 34 : 38) + 2 * v, ry = ape ? 50 : 48;
    TXichtKomp& f = put(3, "face" + std::to_string(v), 100, 96, 110, -48, -55,
                        [&](Pic& p) { p.oval(48, 55, rx, ry, 1, 12, 52); });
    f.UmistBody = {bod(0, 10), bod(0, -8), bod(0, 8), bod(0, 26), bod(0, 0), bod(0, -20), bod(0, -30), bod(0, 30),
                   bod(0, -8)};
    f.UmistBody[4].MaxRozesun[0] = int(rx) - 2;  // the ears sit at the face's sides
  }
  // 4 cheeks: a faint shade on either side.
  put(4, "cheeks0", 100, 80, 30, -40, -15, [&](Pic& p) {
    p.oval(16, 15, 10, 8, 1, 26, 34);
    p.oval(64, 15, 10, 8, 1, 26, 34);
  });
  // 5 eyes, with blinking frames.
  auto eyes = [&](const std::string& nm, double open, bool frame) {
    TXichtKomp& e = put(5, nm, frame ? 0 : 100, 64, 18, -32, -9, [&](Pic& p) {
      for (int side : {-1, 1}) {
        p.oval(32 + side * 15, 9, 8, 6 * open + 0.6, 3, 40, 62);
        if (open > 0.3) p.oval(32 + side * 15, 9, 3.2, 3.2 * open, 2, 4, 12);
      }
    });
    e.JeAnimace = frame;
    return &e;
  };
  for (int v = 0; v < 2; ++v) {
    TXichtKomp* base = eyes("eyes" + std::to_string(v), 1.0, false);
    (void)base;
  }
  for (int a = 1; a <= 4; ++a) eyes("eyes_blink" + std::to_string(a), 1.0 - a * 0.24, true);
  // 6 noses.
  for (int v = 0; v < 3; ++v)
    put(6, "nose" + std::to_string(v), 100, 20, 26, -10, -13, [&](Pic& p) { p.oval(10, 14, 5 + v * 1.5, 11, 1, 20, 48); });
  // 7 mouths, with four talking frames.
  for (int a = 0; a <= 4; ++a)
    put(7, a == 0 ? "mouth0" : "mouth_talk" + std::to_string(a), a == 0 ? 100 : 0, 40, 20, -20, -10, [&](Pic& p) {
      p.oval(20, 10, 13, 3 + a * 1.6, 1, 22, 40);
      if (a > 0) p.oval(20, 10, 9, 1 + a * 1.2, 2, 2, 8);
    }).JeAnimace = a > 0;
  // 8 ears: one picture per side, spread apart.
  t.Typ[8]->SRozesunem = true;
  put(8, "ears0", 100, 16, 26, -8, -13, [&](Pic& p) { p.oval(8, 13, 6, 11, 1, 16, 44); });
  t.Typ[8]->Komp.back()->Pic[2] = std::make_unique<TXichtSubKomp>();
  t.Typ[8]->Komp.back()->Pic[2]->FileName = "ears0.pic";
  t.Typ[8]->Komp.back()->Pic[2]->Ref = {-8, -13};
  // 9 eyebrows.
  for (int v = 0; v < 2; ++v)
    put(9, "brows" + std::to_string(v), 100, 64, 10, -32, -5, [&](Pic& p) {
      p.rect(9, 3 + v, 27, 6, 1, 24);
      p.rect(37, 3 + v, 55, 6, 1, 24);
    });
  // 10 hair: the desert riders' headcloth (never at random), short, long, bald.
  TXichtKomp& noble = put(10, "noble1", 0, 100, 90, -50, -40, [&](Pic& p) {
    p.oval(50, 34, 46, 32, 1, 16, 48);
    p.rect(6, 34, 22, 90, 4, 30), p.rect(78, 34, 94, 90, 4, 30);
  });
  noble.Druh = 4;
  noble.Signatura = "n1";
  const int nhair = 3;
  for (int v = 0; v < nhair; ++v) {
    TXichtKomp& h = put(10, "hair" + std::to_string(v), v == 2 && sex == 2 ? 10 : 100, 100, 90, -50, -40, [&](Pic& p) {
      if (v == 2) return;
      p.oval(50, 36, 42, 30 + v * 6, 1, 14, 46);
      if (v == 1 || sex == 2) p.rect(10, 36, 24, 88, 1, 24), p.rect(76, 36, 90, 88, 1, 24);
    });
    h.Druh = v + 1;
    h.Signatura = "h" + std::to_string(v);
  }
  // 11 beards: none for women, some for men.
  put(11, "beard_none", 100, 1, 1, 0, 0, [](Pic&) {});
  if (sex != 2)
    put(11, "beard0", 40, 70, 40, -35, -10, [&](Pic& p) { p.oval(35, 20, 30, 18, 1, 12, 30); }).Signatura = "b";
  // 12 clothing: profession codes in the names pick the clothing.
  for (const char* prof : {"sol", "eng", "mech", "sci", "gen"}) {
    put(12, std::string("cloth_") + prof, 100, 160, 70, -80, -20, [&](Pic& p) {
      p.oval(80, 70, 78, 60, 1, 14, 44);
      p.rect(70, 10, 90, 70, 4, 32);  // the side's colour down the front
      if (prof[0] == 's' && prof[1] == 'o') p.rect(20, 30, 50, 36, 3, 30);
    });
  }
  // The avatars' clothing in the colours of their nation (1 "USsol1", 2
  // "Asol", 3 "Rusol"), never chosen at random, first in the list.
  const struct {
    const char* name;
    int detail;
  } avatar_clothes[] = {{"Rusol", 2}, {"Asol", 1}, {"USsol1", 0}};
  for (const auto& a : avatar_clothes) {
    put(12, a.name, 0, 160, 70, -80, -20, [&](Pic& p) {
      p.oval(80, 70, 78, 60, 1, 14, 44);
      if (a.detail == 0) p.rect(40, 24, 120, 30, 4, 32);        // a band in the side's colour
      if (a.detail == 1)
        for (int y = 14; y < 70; ++y) p.rect(30 + y, y, 44 + y, y + 1, 4, 32);  // a sash
      if (a.detail == 2) p.rect(56, 8, 104, 22, 3, 36);         // a high collar
    });
    to_front(*t.Typ[12]);
  }
  // 13 glasses: mostly none.
  put(13, "glasses_none", 200, 1, 1, 0, 0, [](Pic&) {});
  put(13, "glasses0", 20, 64, 16, -32, -8, [&](Pic& p) {
    for (int side : {-1, 1}) p.oval(32 + side * 15, 8, 9, 7, 1, 40, 58);
  });
  // 14 foreground: the animals' snouts and ears per interface side (never at
  // random), nothing, or a collar badge.
  if (ape) {
    int n = 0;
    for (const char* animal : {"vakm-", "tygr-", "phor-", "ryba-", "kun-"}) {
      for (const char* side : {"us", "ru", "ar"}) {
        const int s0 = n++;
        put(14, std::string(animal) + side, 0, 120, 120, -60, -160, [&](Pic& p) {
          p.oval(22, 22, 14 + s0 % 3 * 2, 20, 1, 14, 44);
          p.oval(98, 22, 14 + s0 % 3 * 2, 20, 1, 14, 44);
          p.oval(60, 92, 24 + s0 % 5 * 2, 16, 1, 20, 52);
          p.oval(60, 84, 7, 5, 2, 2, 10);
        });
      }
    }
  }
  put(14, "fore_none", 100, 1, 1, 0, 0, [](Pic&) {});
  put(14, "badge", 30, 12, 12, -36, -6, [&](Pic& p) { p.oval(6, 6, 5, 5, 1, 30, 60); });
}

// Every component's snapping points, the animations, the draw order and the
// kinds that place each other.
void face_links(TXichtTyp& t) {
  // Every component's picture must carry its kind's snapping points.
  for (int k = 1; k <= kXichtKinds; ++k)
    for (auto& c : t.Typ[std::size_t(k)]->Komp)
      c->UmistBody.resize(std::size_t(t.Typ[std::size_t(k)]->TypUmistBoduCount));

  // Animations: the blinking eyes and the talking mouth.
  auto link = [&](int kind, const std::string& base, const std::string& frame_prefix, int n) {
    TXichtKompKontejner& c = *t.Typ[std::size_t(kind)];
    for (auto& comp : c.Komp) {
      if (comp->JeAnimace || comp->Nazev.rfind(base, 0) != 0) continue;
      comp->Animace[0] = comp.get();
      for (int a = 1; a <= n; ++a) comp->Animace[std::size_t(a)] = c.komp(c.KompByName(frame_prefix + std::to_string(a)));
    }
  };
  link(5, "eyes", "eyes_blink", 4);
  link(7, "mouth0", "mouth_talk", 4);

  // Draw order: every kind's first picture, ears twice (both sides).
  for (int k = 1; k <= kXichtKinds; ++k) {
    t.PoradiKresleni.push_back({k, 1, 'N'});
    if (k == 8) t.PoradiKresleni.push_back({k, 2, 'N'});
  }
  t.Typ[3]->Zavislost = {4, 5, 6, 7, 8, 9, 10, 11, 13};
  for (int k : {4, 5, 6, 7, 8, 9, 10, 11, 13}) t.Typ[std::size_t(k)]->OpacnaZavislost = 3;
  t.Typ[1]->Zavislost = {2, 3};
  t.Typ[2]->OpacnaZavislost = 1;
  t.Typ[3]->OpacnaZavislost = 1;
}

// The colours of each colour kind, several skins and hairs weighted by nation.
void face_colours(TXichtTyp& t) {
  struct C {
    int kind;
    std::uint32_t rgb;
    int kont;
    int vl1, vl2, vl3;
  };
  const std::vector<C> colours = {
      {CK_SKIN, 0x9CC8F0, 60, 80, 30, 70}, {CK_SKIN, 0x6FA0D8, 55, 50, 70, 40}, {CK_SKIN, 0x3C6494, 40, 40, 80, 20},
      {CK_HAIR, 0x203040, 40, 50, 80, 40}, {CK_HAIR, 0x305C8C, 50, 60, 30, 60}, {CK_HAIR, 0x60B8E0, 60, 40, 10, 70},
      {CK_EYES, 0x804020, 80, 50, 50, 50}, {CK_EYES, 0x306020, 80, 50, 50, 50}, {CK_BACK, 0x706050, 60, 50, 50, 50},
      {CK_BACK, 0x506070, 60, 50, 50, 50}, {CK_CLOTH, 0x406050, 50, 50, 50, 50}, {CK_CLOTH, 0x506878, 50, 50, 50, 50},
      {CK_TRIM, 0x30A0C0, 70, 50, 50, 50}, {CK_LIPS, 0x5060B0, 50, 50, 50, 50}, {CK_GLASS, 0x908070, 90, 50, 50, 50},
      {CK_METAL, 0xA0A0A0, 80, 50, 50, 50}, {CK_SIDE, 0x808080, 85, 50, 50, 50}, {CK_DARK, 0x202020, 30, 50, 50, 50}};
  static const char* kNames[] = {"", "Skin", "Hair", "Eyes", "Background", "Clothing", "Trim", "Lips", "Glasses",
                                 "Metal", "Side", "Dark"};
  for (int k = 1; k <= kXichtColorKinds; ++k) {
    TDruhBarvy& d = *t.DruhyBarev[std::size_t(k)];
    d.Nazev = kNames[k];
    for (const C& c : colours)
      if (c.kind == k) {
        TDefBarva b;
        // Stored as red in the low byte: the table above is written BBGGRR.
        b.Barva = std::int32_t(c.rgb), b.ProcBile = c.kont, b.Cetnost = 100;
        b.Vlastnosti = {0, c.vl1, c.vl2, c.vl3, 50, 50};
        d.Barva.push_back(b);
      }
    d.Aktivni = 1, d.Defaultni = 1;
  }
}

void face_type(const std::string& name, int sex, Output& faces, const std::string& host_folder) {
  TXichtTyp t(name);
  std::vector<Built> pics;
  for (int k = 1; k <= kXichtKinds; ++k) {
    TXichtKompKontejner& c = *t.Typ[std::size_t(k)];
    c.KompPath = c.Zkratka;
    c.Barvy = {0, CK_SKIN, CK_DARK, CK_TRIM, CK_SIDE};
  }
  t.Typ[1]->Barvy = {0, CK_BACK, CK_DARK, CK_TRIM, CK_SIDE};
  t.Typ[5]->Barvy = {0, CK_EYES, CK_DARK, CK_SKIN, CK_SIDE};
  t.Typ[7]->Barvy = {0, CK_LIPS, CK_DARK, CK_SKIN, CK_SIDE};
  t.Typ[9]->Barvy = {0, CK_HAIR, CK_DARK, CK_SKIN, CK_SIDE};
  t.Typ[10]->Barvy = {0, CK_HAIR, CK_DARK, CK_SKIN, CK_SIDE};
  t.Typ[11]->Barvy = {0, CK_HAIR, CK_DARK, CK_SKIN, CK_SIDE};
  t.Typ[12]->Barvy = {0, CK_CLOTH, CK_DARK, CK_TRIM, CK_SIDE};
  t.Typ[13]->Barvy = {0, CK_GLASS, CK_DARK, CK_METAL, CK_SIDE};
  t.Typ[14]->Barvy = {0, CK_METAL, CK_DARK, CK_TRIM, CK_SIDE};
  set_points(*t.Typ[1], {2, 3});
  set_points(*t.Typ[3], {4, 5, 6, 7, 8, 9, 10, 11, 13});
  set_points(*t.Typ[2], {12, 14});
  face_components(t, pics, sex);
  face_links(t);
  face_colours(t);

  // The definitions go straight to the folder; the pictures through `faces`.
  std::string game_folder = foundation::AddBackSlash(foundation::PakGamePath(host_folder)) + t.Adresar;
  t.UlozDefinice(game_folder);
  for (Built& b : pics) {
    const std::string bytes = xicht_picture_bytes(8, std::uint16_t(b.pic.w), std::uint16_t(b.pic.h), b.pic.px);
    faces.put(b.path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
}

}  // namespace

void draw_faces(Output& faces, const std::string& host_folder) {
  face_type("male", 1, faces, host_folder);
  face_type("female", 2, faces, host_folder);
  face_type("ape", 3, faces, host_folder);
}

}  // namespace picgen
