// Rules of environment objects and standard shapes (module UGameInit):
// the ENVIROMENTS and SHAPES sections.  ("ENVIROMENT" with one N is the
// spelling of the file format.)
//
// ENVIROMENTS defines up to 100 kinds of environment objects (trees,
// boulders), each with up to 400 pictures; a picture has a hex footprint
// and a drawing offset.  A section starts by marking every kind undeclared
// and forgetting the set names; nothing else is cleared, so the stone-shape
// file env_shapes can give the footprints and the environments file the
// rest.  The current kind starts at 1 and the current picture at 1; PIC p
// stays in force across kinds until the next PIC.
//
// SHAPES fills the ten standard shapes that the path search and the
// double-laser test use (1 close attack, 2 backing off, 4 and 5 around a
// target).
#pragma once

#include <cstdint>
#include <string>

#include "world/udatstr_types.h"
#include "world/ugameinit.h"

namespace world {

inline constexpr std::int32_t maxenviroments = 100;
inline constexpr std::int32_t maxenvpictures = 400;
inline constexpr std::int32_t maxdefshapes = 10;

// Environment types (TYPE).
inline constexpr std::uint8_t envtype_single_tree = 2;
inline constexpr std::uint8_t envtype_boulder = 3;
inline constexpr std::uint8_t envtype_boulder_shadow = 4;

struct tdefenviroment {
  std::string name;  // name of the kind
  std::string symbol;  // symbol of the kind
  std::string ident;          // saved games record each kind by it
  std::int8_t envset = 0;     // environment set
  std::uint8_t envtype = 0;   // 0 until set; envtype_*
  std::int32_t count = 0;     // pictures 1..count
  std::int32_t anim_count = 0;  // number of animation frames
  bool defined = false;       // declared in the last reading
  bool ground_type = false;   // part of the ground
  bool obstacle = false;      // blocks movement
  bool destroy = false;       // can be destroyed and burnt
  bool camera = false;  // CAMERA/NOCAMERA
  parray<std::int32_t, 1, 2> branch_firmness;  // range of branch firmness (BRANCH_FIRMNESS_RANGE)
  parray<std::int32_t, 1, 2> firmness;  // range of firmness (FIRMNESS_RANGE)
  parray<thexshape, 1, maxenvpictures> shapes;  // footprint of each picture
  parray<TPoint, 1, maxenvpictures> off_xy;     // drawing offset, pixels
};

struct tdefenviroments {
  std::string ENVIROMENT_LABEL;  // label of the section, set by ENVIROMENT_LABEL
  std::string enviroment_symbol;  // set by ENVIROMENT_SYMBOL
  std::string shadows_symbol, crown_symbol, trunk_symbol;  // stay empty
  parray<tdefenviroment, 1, maxenviroments> enviroments;  // the environment kinds, indexed by kind number
  parray<std::string, 1, maxenviroments> envsets;  // names of the sets
};
extern tdefenviroments defenviroments;
extern std::int32_t nenviroments;  // highest kind declared in the last reading

extern parray<thexshape, 1, maxdefshapes> defshapes;

// The sections, after their words.
void read_defenviroments();
void read_shapes();
// The type code of the next word: Single_tree 2, Boulder 3, Boulder_shadow 4.
std::uint8_t read_enviroment_type();

// Releases the footprints of kinds 1..nenviroments, and of the standard
// shapes; their counts become 0.
void free_gameinit_enviroments();
void free_gameinit_shapes();

// Program start: every kind and shape empty.
void init_gameinit_env();

}  // namespace world
