// picgen: draws the game's pictures.
//
//   picgen <Data1.kqp> <kinds.txt> <sets folder> <faces folder>
//       draws every sprite set and ground-section file into the sets
//       folder (packed into data5.kqp) and the face types into the faces
//       folder (packed into Data3.kqp), over the rules of the archive.
//       --jobs N draws on N threads (the output is the same for any N),
//       --cache F keeps each drawing in the folder F by its inputs and takes
//       it from there while they stay the same, --contact F writes the
//       contact sheets of every set group into the folder F (again only
//       when the digest below changed), --digest F
//       writes into the file F a digest of both folders when it differs
//       from the one there (so that the archives are packed again only
//       when a picture changed).
//   picgen <Data1.kqp> <kinds.txt> --contact-sheet <set> <out.png>
//       writes a PNG of every frame of one set (a base name such as
//       people\me_m_rifle or vehicles\p-jeep.gms).
//
// A fault names the file and what is wrong, and the program ends with 1.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "content/picgen/picgen.h"
#include "content/tools/rules_archive.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "pictures/u_gbi.h"
#include "platform/shown_text.h"
#include "world/ugameinit.h"

namespace picgen {

namespace {

struct PngOut {
  std::FILE* f = nullptr;
  ~PngOut() {
    if (f) std::fclose(f);
  }
};

void write_png(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb) {
  PngOut o;
  o.f = std::fopen(path.c_str(), "wb");
  if (!o.f) throw std::runtime_error(path + ": cannot be written");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) throw std::runtime_error(path + ": libpng cannot start");
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(path + ": libpng failed");
  }
  png_init_io(png, o.f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, rgb.data() + std::size_t(y) * std::size_t(w) * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

// Decodes one frame into an RGB cell (background grey), through the set's
// palette; S frames show as dark pixels.
// With `centred` the frame's box is centred in the cell, else its drawing
// point lies at the middle, three quarters down.
void paint_frame(const pictures::TGmFrame& fr, char typ, const world::tpal& pal, std::vector<std::uint8_t>& rgb,
                 int W, int cx, int cy, int cell, bool centred = false) {
  const int left = centred ? (cell - fr.dx) / 2 : cell / 2 + fr.ox, top = centred ? (cell - fr.dy) / 2 : cell * 3 / 4 + fr.oy;
  auto put = [&](int x, int y, std::uint16_t c) {
    const int px = cx + left + x, py = cy + top + y;
    if (px < cx || py < cy || px >= cx + cell || py >= cy + cell) return;
    std::uint8_t* p = &rgb[(std::size_t(py) * std::size_t(W) + std::size_t(px)) * 3];
    p[0] = std::uint8_t((c >> 11) << 3), p[1] = std::uint8_t(((c >> 5) & 63) << 2), p[2] = std::uint8_t((c & 31) << 3);
  };
  const std::vector<std::uint8_t>& d = fr.data;
  std::size_t pos = 0;
  int x = 0, y = 0;
  auto adv = [&](int n) {
    x += n;
    while (x >= fr.dx && fr.dx) x -= fr.dx, ++y;
  };
  switch (typ) {
    case 'Z':
      for (int r = 0; r < fr.dy; ++r) {
        std::size_t q = 4 * std::size_t(fr.dy) + (d[4 * std::size_t(r)] | d[4 * std::size_t(r) + 1] << 8 |
                                                  d[4 * std::size_t(r) + 2] << 16);
        for (int c = 0; c < fr.dx && q + 1 < d.size(); q += 2) {
          if (d[q] == 0) {
            c += d[q + 1];
          } else {
            put(c, r, pal[d[q]]);
            ++c;
          }
        }
      }
      break;
    case 'S':
      while (pos < d.size()) {
        const std::uint8_t b = d[pos++];
        for (int i = 0; i < (b & 127); ++i, adv(1))
          if (b & 128) put(x, y, 0x2104);
      }
      break;
    case 'X':
      while (pos < d.size()) {
        const std::uint8_t b = d[pos++];
        if (b < 128) {
          adv(b);
        } else if (b < 192) {
          const std::uint8_t i = d[pos++];
          for (int k = 0; k < (b & 63); ++k, adv(1)) put(x, y, pal[i]);
        } else {
          for (int k = 0; k < (b & 63); ++k, adv(1)) put(x, y, pal[d[pos++]]);
        }
      }
      break;
    case 'A':
      while (pos < d.size()) {
        const std::uint8_t b = d[pos++];
        if (b < 128) {
          adv(b);
        } else {
          const std::uint16_t c = std::uint16_t(d[pos] | d[pos + 1] << 8);
          pos += 2;
          put(x, y, c);
          adv(1);
        }
      }
      break;
    default: break;
  }
}

// The RGB picture of sections (sx0, sy0) .. (sx0 + cols - 1, sy0 + rows - 1)
// of a ground-section file, through repetitions, at their resolution.
void paint_sections(const pictures::TGbiFile& g, int sx0, int sy0, int cols, int rows, std::vector<std::uint8_t>& rgb,
                    int W, int ox, int oy) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int sx = sx0 + c, sy = sy0 + r;
      if (sx < 0 || sy < 0 || sx >= g.dx || sy >= g.dy) continue;
      const pictures::TGbiSection* s = &g.sections[std::size_t(sy * g.dx + sx)];
      if (s->mode == 4) s = &g.sections[std::size_t(s->dupl_s)];
      const int res = s->mode & 127;
      if (res < 1 || res > 3) continue;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 56; ++x) {
          const std::size_t i = res == 1 ? std::size_t(y * 56 + x) : res == 2 ? std::size_t(y * 28 + x / 2)
                                                                              : std::size_t(y / 2 * 28 + x / 2);
          const std::uint16_t v = g.palette[s->data[i]];
          std::uint8_t* p = &rgb[(std::size_t(oy + r * 48 + y) * std::size_t(W) + std::size_t(ox + c * 56 + x)) * 3];
          p[0] = std::uint8_t((v >> 11) << 3), p[1] = std::uint8_t(((v >> 5) & 63) << 2), p[2] = std::uint8_t((v & 31) << 3);
        }
    }
}

}  // namespace

void ground_sheet(const Output& out, const std::string& game_path, const std::string& png_path, int sx0, int sy0,
                  int cols, int rows) {
  auto it = out.files().find(game_path);
  if (it == out.files().end()) throw std::runtime_error(game_path + ": no such ground-section file");
  const pictures::TGbiFile g = pictures::read_gbi(it->second, game_path);
  const int W = cols * 56, H = rows * 48;
  std::vector<std::uint8_t> rgb(std::size_t(W) * std::size_t(H) * 3, 0);
  paint_sections(g, sx0, sy0, cols, rows, rgb, W, 0, 0);
  write_png(png_path, W, H, rgb);
}

void grounds_sheet(const Output& out, const std::string& png_path) {
  std::vector<const std::pair<const std::string, std::vector<std::uint8_t>>*> files;
  for (const auto& f : out.files())
    if (f.first.rfind("groundbi\\", 0) == 0 && f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".gbi") == 0)
      files.push_back(&f);
  if (files.empty()) return;
  // Each file as 8 x 5 sections across the first repetition of its tile
  // (columns 20 and rows 17 start the repetition).
  const int cols = 4, cw = 8 * 56 + 8, ch = 5 * 48 + 8, rows = (int(files.size()) + cols - 1) / cols;
  const int W = cols * cw, H = rows * ch;
  std::vector<std::uint8_t> rgb(std::size_t(W) * std::size_t(H) * 3, 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const pictures::TGbiFile g = pictures::read_gbi(files[i]->second, files[i]->first);
    paint_sections(g, 16, 14, 8, 5, rgb, W, int(i % cols) * cw + 4, int(i / cols) * ch + 4);
  }
  write_png(png_path, W, H, rgb);
}

namespace {

// The group of a set on the sheets: its first folder, two for the folders
// that hold many kinds of set.
std::string group_of(const std::string& name) {
  const auto a = name.find('\\');
  if (a == std::string::npos) return "other";
  std::string g = name.substr(0, a);
  if (g == "misc" || g == "efects" || g == "buildings")
    if (const auto b = name.find('\\', a + 1); b != std::string::npos) g = name.substr(0, b);
  return g;
}

bool is_set_file(const std::string& n) {
  for (const char* e : {".gmz", ".gms", ".gmx", ".gma"})
    if (n.size() > 4 && n.compare(n.size() - 4, 4, e) == 0) return true;
  return false;
}

void group_sheet(const Output& out, const std::vector<std::string>& files, const std::string& png_path) {
  struct Set {
    pictures::TGmFile gm;
    world::tpal pal{};
  };
  std::vector<Set> sets;
  for (const std::string& f : files) {
    const std::vector<std::uint8_t>& b = out.files().at(f);
    Set s;
    const std::string fault = pictures::gm_read(b.data(), b.size(), nullptr, s.gm);
    if (!fault.empty()) throw std::runtime_error(f + ": " + fault);
    if (auto it = out.files().find(f.substr(0, f.size() - 4) + ".p16"); it != out.files().end())
      pictures::p16_read(it->second.data(), it->second.size(), s.pal);
    sets.push_back(std::move(s));
  }
  // A few frames of each set, evenly spread, in cells of one size.
  const int per = std::clamp(2400 / int(sets.size()), 1, 12);
  int cell = 16;
  for (const Set& s : sets)
    for (const auto& fr : s.gm.frames) cell = std::max({cell, fr.dx + 6, fr.dy + 6});
  cell = std::min(cell, 192);
  int cells = 0;
  for (const Set& s : sets) cells += std::min(per, int(s.gm.frames.size()));
  const int zoom = std::clamp(96 / cell, 1, 4);  // small pictures enlarged to be seen
  const int cols = std::min(cells, std::max(12, 1600 / (cell * zoom))), rows = (cells + cols - 1) / cols;
  const int W = cols * cell, H = std::max(1, rows) * cell;
  std::vector<std::uint8_t> rgb(std::size_t(W) * std::size_t(H) * 3, 0);
  int at = 0;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const Set& s = sets[k];
    const int n = int(s.gm.frames.size()), take = std::min(per, n);
    for (int j = 0; j < take; ++j, ++at) {
      const int cx = (at % cols) * cell, cy = (at / cols) * cell;
      for (int y = cy; y < cy + cell; ++y)
        for (int x = cx; x < cx + cell; ++x) {
          // Sets alternate between two greens, so that each shows as a run.
          const bool dark = ((x / 8 + y / 8) % 2) != 0;
          std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(W) + std::size_t(x)) * 3];
          const int tint = k % 2 ? 14 : 0;
          p[0] = std::uint8_t((dark ? 50 : 62) + tint), p[1] = dark ? 84 : 98, p[2] = std::uint8_t((dark ? 50 : 62) + tint);
        }
      paint_frame(s.gm.frames[std::size_t(j * n / take)], s.gm.typ, s.pal, rgb, W, cx, cy, cell, true);
    }
  }
  if (zoom == 1) return write_png(png_path, W, H, rgb);
  std::vector<std::uint8_t> big(rgb.size() * std::size_t(zoom * zoom));
  for (int y = 0; y < H * zoom; ++y)
    for (int x = 0; x < W * zoom; ++x)
      for (int c = 0; c < 3; ++c)
        big[(std::size_t(y) * std::size_t(W * zoom) + std::size_t(x)) * 3 + std::size_t(c)] =
            rgb[(std::size_t(y / zoom) * std::size_t(W) + std::size_t(x / zoom)) * 3 + std::size_t(c)];
  write_png(png_path, W * zoom, H * zoom, big);
}

}  // namespace

void contact_sheets(const Output& out, const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::map<std::string, std::vector<std::string>> groups;
  for (const auto& f : out.files())
    if (is_set_file(f.first)) groups[group_of(f.first)].push_back(f.first);
  for (const auto& [g, files] : groups) {
    std::string png = g;
    for (char& c : png)
      if (c == '\\') c = '_';
    group_sheet(out, files, folder + "/" + png + ".png");
  }
  grounds_sheet(out, folder + "/groundbi.png");
}

void contact_sheet(const Output& out, const std::string& base, const std::string& png_path) {
  const std::string exts[] = {".gmz", ".gms", ".gmx", ".gma", ".gmq", ".gmt", ""};
  const std::vector<std::uint8_t>* file = nullptr;
  std::string found;
  for (const std::string& e : exts) {
    auto it = out.files().find(base + e);
    if (it != out.files().end()) {
      file = &it->second, found = base + e;
      break;
    }
  }
  if (!file) throw std::runtime_error(base + ": no such set");
  pictures::TGmFile gm;
  const std::string fault = pictures::gm_read(file->data(), file->size(), nullptr, gm);
  if (!fault.empty()) throw std::runtime_error(found + ": " + fault);
  world::tpal pal{};
  std::string stem = found.substr(0, found.rfind('.') == std::string::npos ? found.size() : found.rfind('.'));
  if (auto it = out.files().find(stem + ".p16"); it != out.files().end())
    pictures::p16_read(it->second.data(), it->second.size(), pal);
  int cell = 16;
  for (const auto& fr : gm.frames) cell = std::max({cell, fr.dx + 8, fr.dy + 8});
  cell = std::min(cell * 2, 200);
  const int n = int(gm.frames.size()), cols = std::max(1, std::min(n, 12)), rows = (n + cols - 1) / cols;
  const int W = cols * cell, H = std::max(1, rows) * cell;
  std::vector<std::uint8_t> rgb(std::size_t(W) * std::size_t(H) * 3, 0);
  for (int i = 0; i < n; ++i) {
    const int cx = (i % cols) * cell, cy = (i / cols) * cell;
    for (int y = cy; y < cy + cell; ++y)
      for (int x = cx; x < cx + cell; ++x) {
        // A green checker, so that grey uniforms and hulls stand out.
        const bool dark = ((x / 8 + y / 8) % 2) != 0;
        std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(W) + std::size_t(x)) * 3];
        p[0] = dark ? 50 : 62, p[1] = dark ? 84 : 98, p[2] = dark ? 50 : 62;
      }
    paint_frame(gm.frames[std::size_t(i)], gm.typ, pal, rgb, W, cx, cy, cell);
  }
  write_png(png_path, W, H, rgb);
}

}  // namespace picgen

namespace {

// The fingerprint of the generator and the rules the cache keys include:
// the tool's own bytes and every rules file of the archive.
std::string fingerprint(const char* argv0) {
  std::uint64_t h = 14695981039346656037ull;
  auto take = [&](const std::vector<std::uint8_t>& b) {
    for (std::uint8_t c : b) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xFF) * 1099511628211ull;
  };
  std::ifstream self(std::filesystem::exists("/proc/self/exe") ? "/proc/self/exe" : argv0, std::ios::binary);
  if (!self) throw std::runtime_error(std::string(argv0) + ": the tool cannot read itself");
  take({std::istreambuf_iterator<char>(self), std::istreambuf_iterator<char>()});
  for (std::string_view name : world::GameInitFiles)
    take(foundation::GamePak->GetMemAndReadFile(world::get_gameinit_filename(std::string(name) + ".txt", false))
             .value_or(std::vector<std::uint8_t>{}));
  char b[20];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

// A digest of every file under the folders, names and bytes, in name order.
std::string folders_digest(const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  std::uint64_t h = 14695981039346656037ull;
  auto take = [&](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xFF) * 1099511628211ull;
  };
  for (const std::string& folder : folders) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::ifstream in(f, std::ios::binary);
      take(fs::relative(f, folder).generic_string());
      take({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
  }
  char b[20];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return std::string(b) + "\n";
}

// The ground-section files: one job per ground kind and one for the
// animated items.
void draw_ground_jobs(picgen::Output& out) {
  std::vector<picgen::Job> jobs;
  for (int g : picgen::ground_kinds())
    jobs.push_back({"ground " + std::to_string(g), [g](picgen::Output& o) { picgen::draw_ground(o, g); }});
  jobs.push_back({"ground items", [](picgen::Output& o) { picgen::draw_ground_items(o); }});
  for (const picgen::Output& o : picgen::run_jobs(jobs))
    for (const auto& [name, bytes] : o.files()) out.put(name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const bool sheet = argc == 6 && std::string(argv[3]) == "--contact-sheet";
  std::string contact, digest;
  bool usage = argc < 5 || (!sheet && argc % 2 == 0);
  for (int i = 5; !sheet && !usage && i + 1 < argc; i += 2) {
    const std::string opt = argv[i], val = argv[i + 1];
    if (opt == "--jobs" && val.find_first_not_of("0123456789") == std::string::npos && !val.empty())
      picgen::work.threads = std::max(1, std::stoi(val));
    else if (opt == "--cache")
      picgen::work.cache = val;
    else if (opt == "--contact")
      contact = val;
    else if (opt == "--digest")
      digest = val;
    else
      usage = true;
  }
  if (usage) {
    std::fprintf(stderr,
                 "usage: picgen <Data1.kqp> <kinds.txt> <sets folder> <faces folder> [--jobs N] [--cache folder]\n"
                 "              [--contact folder] [--digest file]\n"
                 "       picgen <Data1.kqp> <kinds.txt> --contact-sheet <set> <out.png>\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    content_tools::read_rules_from_archive(argv[1]);
    picgen::desc.load(argv[2]);
    if (!picgen::work.cache.empty()) picgen::work.fingerprint = fingerprint(argv[0]);
    picgen::Output sets, faces;
    if (sheet) {
      std::string base = argv[4];
      for (char& c : base)
        if (c == '/') c = '\\';
      if (base.rfind("groundbi\\", 0) == 0) {
        picgen::draw_grounds(sets);
        if (base == "groundbi\\")
          picgen::grounds_sheet(sets, argv[5]);
        else
          picgen::ground_sheet(sets, base, argv[5], 12, 8, 24, 16);
        return 0;
      }
      std::string only = base;
      if (auto dot = only.rfind('.'); dot != std::string::npos && dot > only.rfind('\\')) only.resize(dot);
      picgen::draw_all_sets(sets, only);
      picgen::contact_sheet(sets, base, argv[5]);
      return 0;
    }
    fs::remove_all(argv[3]);
    fs::remove_all(argv[4]);
    fs::create_directories(argv[4]);
    picgen::draw_all_sets(sets);
    draw_ground_jobs(sets);
    picgen::draw_faces(faces, fs::absolute(argv[4]).string());
    picgen::draw_face_pictures(sets);
    sets.write(argv[3]);
    faces.write(argv[4]);
    picgen::prune_cache();
    bool changed = true;
    if (!digest.empty()) {
      const std::string now = folders_digest({argv[3], argv[4]});
      std::ifstream old(digest, std::ios::binary);
      const std::string was{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()};
      changed = was != now;
      if (changed) std::ofstream(digest, std::ios::binary | std::ios::trunc) << now;
    }
    // The sheets are drawn again when a picture changed.
    if (!contact.empty() && (changed || !fs::is_directory(contact))) picgen::contact_sheets(sets, contact);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("picgen: %zu files (%zu bytes) and %zu face files in %.1f s; %d of %d drawings drawn, the rest cached\n",
                sets.count(), sets.bytes(), faces.count(), secs, picgen::work.drawn, picgen::work.jobs);
  } catch (const foundation::Exception& e) {
    std::fprintf(stderr, "picgen: %s\n", platform::shown_text(e.message(), 4096).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picgen: %s\n", platform::shown_text(e.what(), 4096).c_str());
    return 1;
  }
  return 0;
}
