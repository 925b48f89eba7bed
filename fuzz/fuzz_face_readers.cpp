// The face readers over arbitrary bytes: component picture files,
// portrait description texts (drawn with their talking frames when they
// read), galleries and the five definition files of a face type.  Faults
// must end in an exception, never a read or write past a buffer.
//
// The first byte picks the reader: 0 picture, 1 description, 2 gallery,
// 3 definition file (the second byte picks dro, dep, cmp, col or ani; the
// other four stay valid).  A small valid face type "male" lies in a
// temporary face folder.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/ufiles.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/u_layer.h"
#include "pictures/xichtportret.h"
#include "platform/fs.h"
#include "testing/files.h"

namespace {

namespace fs = std::filesystem;

// The position in this list ties a file name to its text in kDefs and to the number the second
// input byte picks, so both arrays must keep the same order.
const char* const kFiles[5] = {"dro", "dep", "cmp", "col", "ani"};

// The texts refer to one another and to the disk: component names in the ani text (facex, e1, m4)
// are declared in the cmp text, and PATH and PICFILE words such as obl and fm must match the
// folders and pictures write_type puts down.
const char* const kDefs[5] = {
    "DRAWORDER C POZADI 1 C OBLICEJE 1 M OBLICEJE 2 O VLASY 1 C OCI 1 C OCI 2 N NOSY 1 C PUSY 1\n"
    "C OBOCI 1 C VOUSY 1 M USI 1 O BRYLE 1 END_OF_DRAWORDER\n",
    "DEPENDENCIES OBLICEJE OCI OBLICEJE PUSY END_OF_DEPENDENCIES\n",
    "COMPONENTS\n"
    "TYP POZADI PATH poz COMP bg PICFILE 1 bg CETNOST 1 END_OF_COMP END_OF_TYP\n"
    "TYP OBLICEJE PATH obl BARVY 1 2 0 0 BODY 2 OCI PUSY STIN 3\n"
    "  COMP face PICFILE 1 f PICFILE 2 fm REF 1 20 10 CETNOST 1 BODY 2 60 70 0 0 0 0 12 0 1 0  60 120 0 0 0 0 0 0 0 0\n"
    "  END_OF_COMP\n"
    "  COMP facex PICFILE 1 fm ANIMACE CETNOST 1 BODY 2 60 70 0 0 0 0 12 0 1 0  60 120 0 0 0 0 0 0 0 0 END_OF_COMP\n"
    "END_OF_TYP\n"
    "TYP OCI PATH oci BARVY 2 0 0 0 SROZESUNEM COMP e0 PICFILE 1 e PICFILE 2 e CETNOST 1 END_OF_COMP\n"
    "  COMP e1 PICFILE 1 e1 PICFILE 2 e1 ANIMACE CETNOST 1 END_OF_COMP END_OF_TYP\n"
    "TYP PUSY PATH pus BARVY 1 0 0 0 COMP m0 PICFILE 1 m CETNOST 1 END_OF_COMP\n"
    "  COMP m4 PICFILE 1 e1 ANIMACE CETNOST 1 END_OF_COMP END_OF_TYP\n"
    "TYP VLASY PATH vla BARVY 3 0 0 0 COMP h PICFILE 1 h OREZAT 1 CETNOST 1 END_OF_COMP END_OF_TYP\n"
    "TYP USI PATH uch INVMSK COMP u PICFILE 1 fm CETNOST 1 END_OF_COMP END_OF_TYP\n"
    "TYP BRYLE PATH bry COMP g PICFILE 1 h CETNOST 1 END_OF_COMP END_OF_TYP\n"
    "END_OF_COMPONENTS\n",
    "COLORS COLOR_TYPE 1 skin COUNT 2 1 1 COLOR E0B090 KONT 40 CETN 10 END_OF_COLOR\n"
    "  COLOR 604030 CETN 3 VL 2 80 END_OF_COLOR END_OF_COLOR_TYPE\n"
    "COLOR_TYPE 2 eyes COUNT 1 1 1 COLOR 2050A0 KONT 200 CETN 1 END_OF_COLOR END_OF_COLOR_TYPE\n"
    "COLOR_TYPE 3 hair COUNT 1 1 1 COLOR 101010 CETN 1 END_OF_COLOR END_OF_COLOR_TYPE END_OF_COLORS\n",
    "ANIMACE TYP OBLICEJE COMP face ANIM 3 facex END_OF_COMP END_OF_TYP\n"
    "TYP OCI COMP e0 ANIM 1 e1 END_OF_COMP END_OF_TYP TYP PUSY COMP m0 ANIM 4 m4 END_OF_COMP END_OF_TYP\n"
    "END_OF_ANIMACE\n"};

// Set once at start-up, before the first input, and used afterwards to rewrite the definitions of
// "female".
fs::path g_faces;

// Truncating matters because the same path is written again for later inputs: a shorter text must
// not keep the tail of a longer one. The stream is a temporary, so the file is flushed and closed
// when the statement ends, before a reader opens it.
void put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Builds a repeatable 8-bit picture with zeros scattered among other values. With seed 1 the bytes
// start 1, 14, 27, and index 6 is zero because 6 + 1 divides by 7.
std::string pic8(std::uint16_t dx, std::uint16_t dy, int seed) {
  std::vector<std::uint8_t> px(std::size_t(dx) * dy);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = (i + std::size_t(seed)) % 7 == 0 ? 0 : std::uint8_t(i * 13 + seed);
  return pictures::xicht_picture_bytes(8, dx, dy, px);
}

void write_defs(const std::string& name) {
  for (int i = 0; i < 5; ++i) put(g_faces / name / kFiles[i], kDefs[i]);
}

void write_type(const std::string& name) {
  const fs::path t = g_faces / name;
  write_defs(name);
  // Two bytes a pixel for the 16-bit background, 64000 in all.
  std::vector<std::uint8_t> bg(160 * 200 * 2);
  for (std::size_t i = 0; i < bg.size(); ++i) bg[i] = std::uint8_t(i * 3);
  put(t / "poz" / "bg", pictures::xicht_picture_bytes(16, 160, 200, bg));
  put(t / "obl" / "f", pic8(120, 170, 1));
  put(t / "obl" / "fm", pic8(100, 100, 2));
  put(t / "oci" / "e", pic8(20, 10, 3));
  put(t / "oci" / "e1", pic8(20, 4, 4));
  put(t / "pus" / "m", pic8(40, 12, 5));
  put(t / "vla" / "h", pic8(150, 60, 6));
}

// Loads the still and animation data first, then generates from them, and draws last.
void draw(pictures::TXichtPortret& p) {
  p.NactiData();
  p.NactiDataAnimaci();
  p.GenerujPortret();
  p.GenerujAnimace();
  pictures::player dest = pictures::create_layer(80, 100, "fuzz");
  p.Kresli(dest);
  p.Oboci(2, dest);
  p.Oci(1, dest);
  p.Pusa(4, dest);
  pictures::kill_layer(dest);
}

// Kinds count from 1 up to and including kXichtKinds. This also runs after a failed or skipped
// draw, so some kinds may have nothing loaded.
void forget(pictures::TXichtPortret& p) {
  for (std::int32_t k = 1; k <= pictures::kXichtKinds; ++k) {
    p.ZapomenDataKomp(k);
    p.ZapomenDataAnimaciKomp(k);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Static, so the folder object outlives this call; later inputs still write below it.
  static const zarn_testing::TempFolder folder("zarn_fuzz_faces_");
  const fs::path& root = folder.path();
  g_faces = root / "Faces";
  platform::set_game_dir(root.string());
  write_type("male");
  write_type("female");
  foundation::FacePak =
      std::make_unique<foundation::TPak>("FacePak", foundation::PakGamePath(g_faces.string()), "");
  pictures::layers_start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The top bit does not disturb the choice, as 128 divides by 4: 0x82 gives mode 2 with
  // PixForm565 on, 0x02 the same mode with it off.
  const std::uint8_t mode = data[0] % 4;
  foundation::PixForm565 = (data[0] & 0x80) != 0;
  ++data;
  --size;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    if (mode == 0) {
      pictures::TXichtSubKomp s;
      s.NactiZPameti("fuzz", data, size);
    } else if (mode == 1) {
      foundation::tsoubor f;
      foundation::open_text_buffer(f, "fuzz", text);
      pictures::TXichtPortret p;
      // Loaded component data is dropped on failure too, then the error goes on to the outer
      // handler.
      try {
        p.NactiSe(f, true);
        if (p.XichtTyp != nullptr) draw(p);
      } catch (const std::exception&) {
        forget(p);
        throw;
      }
      forget(p);
    } else if (mode == 2) {
      pictures::TXichtGallery g("fuzz", "fuzz");
      // The input is opened as the gallery's own ConfigFile, so NactiOtevrene reads from memory.
      foundation::open_text_buffer(g.ConfigFile, "fuzz", text);
      g.NactiOtevrene();
      std::unique_ptr<pictures::TXichtPortret> p(g.DejPortret(1));
    } else if (size > 0) {
      // One definition file of the face type "female" replaced by the input.
      const int which = data[0] % 5;
      // Undoes the replacement left by an earlier input, so a single file differs from the valid
      // set.
      write_defs("female");
      // Drops the byte that picked the file: 7 replaces cmp, since 7 % 5 is 2. A lone picker byte
      // leaves an empty file.
      put(g_faces / "female" / kFiles[which], text.substr(1));
      pictures::TXichtTyp t("female");
      t.Nacti();
      // The portrait is given the address of t, so t is declared first and destroyed last.
      pictures::TXichtPortret p(&t);
      p.VyberNahodneKomponenty();
      p.VyberNahodneBarvy();
      // Swallowed here so that forget still runs after a failed draw.
      try {
        draw(p);
      } catch (const std::exception&) {
      }
      forget(p);
    }
  } catch (const std::exception&) {
  }
  return 0;
}
