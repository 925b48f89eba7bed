#include "pictures/u_drawdat.h"

namespace pictures {

TColorTable fog_trans_table{};
TColorTable color2gray_table{};
TColorTable zbuffertable{};
std::uint16_t* fog_trans_table_addr = fog_trans_table.data();
std::uint16_t* color2gray_table_addr = color2gray_table.data();

namespace {

using Row = std::array<TGrassStep, 15>;

constexpr Row row(std::array<std::int32_t, 15> a, std::array<std::int32_t, 15> b) {
  Row r{};
  for (std::size_t i = 0; i < 15; ++i) r[i] = {a[i], b[i]};
  return r;
}

}  // namespace

const std::array<std::array<TGrassStep, 15>, 4> tabseslaputravy = {
    row({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
    row({1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 10, 10, 11, 11}),
    row({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 9, 9, 9, 9, 9}),
    row({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 8}),
};

TEngineOptions EngineOptions;

std::uint8_t rumun_zobr = 0;
std::int32_t rumun_hx = 30, rumun_hy = 40, rumun_druh = 0;
std::uint8_t rumun_smer = 0;
std::int32_t rumun_hx1 = 0, rumun_hy1 = 0, rumun_druh1 = 0;
std::uint8_t rumun_smer1 = 0;
std::int32_t rumun_hx2 = 0, rumun_hy2 = 0, rumun_druh2 = 0;
std::uint8_t rumun_smer2 = 0;
bool rumun_multi = false;
bool PassableExit = false;
std::array<TExtensionInfo, 5> CanBuildExtension{};

std::array<tanimground*, 9> animground{};

std::int32_t DrawTick = 0;
std::int32_t fps = 0;
std::int32_t pps = 0;
std::int32_t totaldrawsize = 0;
std::int32_t infomode = -1;
bool info_changed = false;
bool chscrollmode = false;
std::int32_t draw_scroll_x = 0, draw_scroll_y = 0;
bool draw_scroll = false;
std::int32_t rects = 0, optsteps = 0, redrawsize = 0;
bool objlayer_savemode = false;

bool vypnout_vysky = false;
bool vypnout_teren = false;
bool vypnout_miniobj = false;
bool vypnout_fleky = false;
bool vypnout_jednotky = false;
bool vypnout_prekazky = false;
bool debug_ground_rect_mode = false;
bool debug_objlayer_rect_mode = false;
bool global_working = false, global_occupy = false;

void drawdat_start() {
  fog_trans_table_addr = fog_trans_table.data();
  color2gray_table_addr = color2gray_table.data();
  objlayer_savemode = false;
  EngineOptions = TEngineOptions{};
  animground.fill(nullptr);
  rumun_zobr = 0;
  rumun_smer = 0;
  rumun_hx = 30;
  rumun_hy = 40;
  rumun_multi = false;
  rumun_druh = 0;
  rumun_hx1 = rumun_hy1 = rumun_druh1 = rumun_hx2 = rumun_hy2 = rumun_druh2 = 0;
  rumun_smer1 = rumun_smer2 = 0;
  PassableExit = false;
  CanBuildExtension = {};
  DrawTick = fps = pps = totaldrawsize = 0;
  infomode = -1;
  info_changed = chscrollmode = draw_scroll = false;
  draw_scroll_x = draw_scroll_y = 0;
  rects = optsteps = redrawsize = 0;
  vypnout_vysky = vypnout_teren = vypnout_miniobj = vypnout_fleky = vypnout_jednotky = vypnout_prekazky = false;
  debug_ground_rect_mode = debug_objlayer_rect_mode = false;
  global_working = global_occupy = false;
}

}  // namespace pictures
