/*
 * Reads the ENVIROMENTS and SHAPES sections into the globals defenviroments and defshapes, and
 * releases or resets them. Both readers are loops over keywords that keep a current index, which a
 * selecting word changes and the following words write through. Footprints in both sections go
 * through read_shape of the buildings module. nenviroments is set by the last reading of
 * ENVIROMENTS and limits which kinds free_gameinit_enviroments visits.
 */
#include "world/ugameinit_env.h"

#include <algorithm>
#include <string>

#include "world/ugameinit_buildings.h"

namespace world {

tdefenviroments defenviroments;
std::int32_t nenviroments = 0;
parray<thexshape, 1, maxdefshapes> defshapes;

// An unknown word ends in read_error, so the 0 that marks an unset envtype is never returned.
std::uint8_t read_enviroment_type() {
  std::string w = read_word();
  if (w == "Single_tree") return envtype_single_tree;
  if (w == "Boulder") return envtype_boulder;
  if (w == "Boulder_shadow") return envtype_boulder_shadow;
  read_error("unknow enviroment type " + message_word(w), f.line);
}

void read_defenviroments() {
  constexpr const char* S = "ENVIROMENTS";
  tdefenviroments& d = defenviroments;
  nenviroments = 0;
  for (tdefenviroment& e : d.enviroments) e.defined = false;
  for (std::string& s : d.envsets) s.clear();
  std::int32_t cur = 1, pic = 1;
  for (;;) {
    std::string w = read_word();
    // Bound before the word is examined, so in the ENVIROMENT_TYPE branch it still refers to the
    // previous kind; that branch needs its own reference k. Words before any ENVIROMENT_TYPE write
    // to kind 1 without marking it defined.
    tdefenviroment& e = d.enviroments[cur];
    if (w == "ENVIROMENT_LABEL") {
      d.ENVIROMENT_LABEL = read_word();
    } else if (w == "ENVIROMENT_SYMBOL") {
      d.enviroment_symbol = read_word();
    } else if (w == "ENVIROMENT_TYPE") {
      std::int32_t n = read_int();
      if (n < 1 || n > maxenviroments) read_error("Maxenviroments!", f.line);
      cur = n;
      nenviroments = std::max(nenviroments, n);
      tdefenviroment& k = d.enviroments[cur];
      // Only the name and the set are cleared; footprints, offsets and the rest stay from an
      // earlier reading.
      k.name.clear();
      k.envset = 0;
      k.defined = true;
    } else if (w == "ENVIROMENT_SET") {
      std::int32_t v = read_int();
      if (v < 1 || v > maxenviroments)
        read_error("EnvSet out of range " + std::to_string(v) + " in ENVIROMENTS", f.line);
      d.envsets[v] = read_word();
    } else if (w == "NAME") {
      e.name = read_word();
    } else if (w == "IDENT") {
      e.ident = read_word();
    } else if (w == "SYMBOL") {
      e.symbol = read_word();
    } else if (w == "SET") {
      // The check is the range of the signed byte it is stored in, so a set number with no name in
      // envsets is accepted.
      e.envset = static_cast<std::int8_t>(read_int_in(-128, 127, w, S));
    } else if (w == "ZBUFFER") {
    } else if (w == "OBSTACLE" || w == "NOOBSTACLE") {
      // The keyword itself is the value: OBSTACLE stores true, NOOBSTACLE false. The three pairs
      // below work the same way.
      e.obstacle = w == "OBSTACLE";
    } else if (w == "GROUND" || w == "NOGROUND") {
      e.ground_type = w == "GROUND";
    } else if (w == "CAMERA" || w == "NOCAMERA") {
      e.camera = w == "CAMERA";
    } else if (w == "DESTROY" || w == "NODESTROY") {
      e.destroy = w == "DESTROY";
    } else if (w == "TYPE") {
      e.envtype = read_enviroment_type();
    } else if (w == "COUNT") {
      e.count = read_int();
    } else if (w == "ANIM_COUNT") {
      e.anim_count = read_int();
    } else if (w == "PIC") {
      // Checked here once, so SHAPE and XY_OFF can index with pic directly.
      pic = read_int_in(1, maxenvpictures, w, S);
    } else if (w == "SHAPE") {
      read_shape(e.shapes[pic], "ENVIROMENTS SHAPE");
    } else if (w == "XY_OFF") {
      e.off_xy[pic].x = read_int();
      e.off_xy[pic].y = read_int();
    } else if (w == "FIRMNESS_RANGE") {
      e.firmness[1] = read_int();
      e.firmness[2] = read_int();
    } else if (w == "BRANCH_FIRMNESS_RANGE") {
      e.branch_firmness[1] = read_int();
      e.branch_firmness[2] = read_int();
    } else if (w == "END_OF_ENVIROMENTS") {
      return;
    } else {
      read_unexpected(w, S);
    }
  }
}

void read_shapes() {
  // HEXES before any SHAPE_TYPE fills shape 1; a second HEXES under the same type replaces the
  // first.
  std::int32_t type = 1;
  for (;;) {
    std::string w = read_word();
    if (w == "SHAPE_TYPE") {
      std::int32_t n = read_int();
      if (n < 1 || n > maxdefshapes) read_error("in SHAPES_TYPE", f.line);
      type = n;
    } else if (w == "HEXES") {
      read_shape(defshapes[type], "SHAPES HEXES");
    } else if (w == "END_OF_SHAPES") {
      return;
    } else {
      read_unexpected(w, "SHAPES");
    }
  }
}

namespace {

// clear alone would keep the capacity, so shrink_to_fit asks for the memory back. Zeroing count
// keeps it in step with the empty points.
void release(thexshape& s) {
  s.points.clear();
  s.points.shrink_to_fit();
  s.count = 0;
}

}  // namespace

void free_gameinit_enviroments() {
  for (std::int32_t k = 1; k <= nenviroments; ++k)
    for (thexshape& s : defenviroments.enviroments[k].shapes)
      if (s.count > 0) release(s);
}

void free_gameinit_shapes() {
  // read_shape stores points only for a count above 0, so the shapes skipped here hold none.
  for (thexshape& s : defshapes)
    if (s.count > 0) release(s);
}

void init_gameinit_env() {
  tdefenviroments& d = defenviroments;
  d.ENVIROMENT_LABEL.clear();
  d.enviroment_symbol.clear();
  d.shadows_symbol.clear();
  d.crown_symbol.clear();
  d.trunk_symbol.clear();
  // Kind by kind: the whole record would not sit well on the stack.
  for (tdefenviroment& e : d.enviroments) {
    e.name.clear();
    e.symbol.clear();
    e.ident.clear();
    e.envset = 0;
    e.envtype = 0;
    e.count = e.anim_count = 0;
    e.defined = e.ground_type = e.obstacle = e.destroy = e.camera = false;
    e.branch_firmness.fill(0);
    e.firmness.fill(0);
    // Done without testing count, so that a negative count kept by read_shape also becomes 0.
    for (thexshape& s : e.shapes) release(s);
    e.off_xy.fill(TPoint{});
  }
  for (std::string& s : d.envsets) s.clear();
  nenviroments = 0;
  for (thexshape& s : defshapes) release(s);
}

}  // namespace world
