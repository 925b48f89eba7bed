// Script values, strings and lists (modules VELMDatStr for strings and
// VELMUtils for values and lists).
//
// Every datum a script touches lives in one cell, `tvalue`: a kind tag and
// two payload slots.  A cell owns its string or its chain of list nodes (and
// through them every nested string and list); assigning one cell from
// another gives a copy with value semantics (`copy_value`), releasing a cell
// (`finalize_var`) frees what it owns and leaves it void.  A cell is a plain
// record: copying it with `=` copies the raw payload and is a move only when
// the source is made void afterwards (as the virtual machine's push does).
//
// List nodes may be shared copy-on-write: `share_value` (the virtual
// machine's copy) shares a list's chain (the first node's `refs` grows), and
// a chain may hang its tail on a shared chain (`[x] ^ l` links the new node
// to l's nodes).  A node with `refs` above 1 is never changed in place.
// Every list operation here that changes a chain first makes the nodes it
// touches exclusive; code elsewhere that writes into nodes or relinks them
// reaches the chain through `to_list` (which makes the chain and every
// nested chain exclusive) or calls `unshare_list` first.  `copy_value`
// makes a deep copy that shares nothing.
// Chains built node by node with `new tlist` start exclusive.
//
//   typ  0 void      nothing
//        1 integer   intval
//        2 real      realval
//        3 address   addrtype (scope), addrval (1-based index)
//        4 string    stringval (owned)
//        5 list      listcount, listval (first node, owned; none when empty)
//
// Address scopes: -4 a built-in variable, -3 global, -2 export, -1 module,
// 0 or more a local of the frame at that static distance.
//
// All functions are plain operations over caller-owned cells and keep no
// state.  The values are plain data: the AI commanders keep their unit
// lists as chains of them; the script machine's run-time error report is
// in script/velmvalue.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace script {

struct tlist;

inline constexpr std::uint8_t vk_none = 0;
inline constexpr std::uint8_t vk_int = 1;
inline constexpr std::uint8_t vk_real = 2;
inline constexpr std::uint8_t vk_addr = 3;
inline constexpr std::uint8_t vk_string = 4;
inline constexpr std::uint8_t vk_list = 5;

inline constexpr std::int8_t as_kqvar = -4;
inline constexpr std::int8_t as_global = -3;
inline constexpr std::int8_t as_export = -2;
inline constexpr std::int8_t as_module = -1;
// A thread's parameter-stack cell by its position (from 1): what a call
// makes of an argument that is the address of a caller's variable, whose
// distance would name another frame inside the callee.
inline constexpr std::int8_t as_stack = -5;
// Scopes 0 and above: a variable of that static distance in the running frame.

// The script string: exactly `length` bytes, not terminated, in a buffer
// of `capacity` bytes; an empty string may carry no buffer.
struct tmystring {
  std::int32_t length = 0;
  char* chars = nullptr;
  std::int32_t capacity = 0;
};

struct tvalue {
  std::uint8_t typ = vk_none;
  std::int8_t addrtype = 0;
  union {
    std::int32_t intval = 0;
    std::int32_t addrval;
    std::int32_t listcount;
  };
  union {
    double realval = 0;
    tlist* listval;
    tmystring* stringval;
  };
};

struct tlist {
  tvalue value;
  tlist* next = nullptr;
  // References to this node: list cells whose chain starts here and nodes
  // whose `next` it is.
  std::int32_t refs = 1;
  // Nodes are taken from and given back to a per-thread free list.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);
};

// ---- Strings ------------------------------------------------------------------------

tmystring* empty_string();
tmystring* strtomystr(std::string_view text);
// The bytes of s; empty when s is nullptr or empty.
void mystrtostr(const tmystring* s, std::string& text);
std::string mystrtostr(const tmystring* s);
tmystring* inttomystr(std::int32_t n);
tmystring* floattomystr(double r);
// dest becomes a new deep copy of source (nullptr gives an empty string);
// the label plays no part in the result.
void copy_string(tmystring*& dest, const tmystring* source, const char* label);
// Appends the bytes of s2 to s1 in a new buffer, frees s2 and returns s1.
tmystring* join_strings(tmystring* s1, tmystring* s2);
bool same_strings(const tmystring* s1, const tmystring* s2);
// Appends the bytes to s in place, the buffer growing by doubling, so that a
// run of appends costs the bytes appended; the bytes may lie in s's own
// buffer.  False, with s unchanged, when the length would pass 2^31 - 1.
bool append_bytes(tmystring& s, std::string_view bytes);
// Frees the string and clears the reference; nullptr is ignored.
void destroy_string(tmystring*& s);

// ---- Values -------------------------------------------------------------------------

void SetupEmpty_var(tvalue& v);
void finalize_var(tvalue& v);
// Releases dest, then a deep copy of source (source may be dest itself).
void copy_value(tvalue& dest, const tvalue& source);
// The same for a dest that holds nothing.
void copy_value_without_finalizing(tvalue& dest, const tvalue& source);
// Copies with the same value semantics whose list nodes are shared with the
// source until one side changes them (see above); strings are copied.
void share_value(tvalue& dest, const tvalue& source);
void share_value_without_finalizing(tvalue& dest, const tvalue& source);
void set_int(tvalue& v, std::int32_t n);
void set_bool(tvalue& v, bool b);
void set_real(tvalue& v, double r);
// v takes ownership of s (nullptr makes an empty string).
void set_string(tvalue& v, tmystring* s);
void set_address(tvalue& v, std::int8_t scope, std::int32_t index);

// A real to the nearest integer, halves to even; outside the 32-bit range
// its low 32 bits; a NaN gives 0.
std::int32_t real_to_int(double r);
std::int32_t to_int(const tvalue& v);
bool to_bool(const tvalue& v);
double to_real(const tvalue& v);
tmystring* to_mystring(const tvalue& v);
void to_string(const tvalue& v, std::string& text);
std::string to_string(const tvalue& v);

// -1, 0 or 1: left less, equal or greater.
std::int32_t less_equal_greater(const tvalue& left, const tvalue& right);
bool comparable_types(std::uint8_t t1, std::uint8_t t2);
// Deep equality; kinds must be equal (1 and 1.0 differ).
bool is_the_same(const tvalue& left, const tvalue& right);

// ---- Lists --------------------------------------------------------------------------

// Void becomes the empty list, a list stays, any other value becomes a
// one-element list holding it (moved, not copied); the first node.  The
// chain is made exclusive to v, so the caller may change its nodes.
tlist* to_list(tvalue& v);
// The same without making the chain exclusive: for reading the nodes, or
// for adding nodes in front of them.
tlist* as_list(tvalue& v);
// Gives a list cell a chain of its own (nodes shared with other cells are
// copied); other kinds are left alone.
void unshare_list(tvalue& v);
// Removes the first element of a list cell that has one (count minus one).
void drop_first(tvalue& v);
// v, whatever its kind, wrapped into a new one-element list; the node.
tlist* force_list(tvalue& v);
void empty_list(tvalue& v);
void add_int_at_begin(tvalue& v, std::int32_t n);
// Appends an integer, or a deep copy of item.  `cursor` is kept by the
// caller over a run of appends (nullptr at the start): the walk to the last
// node starts there, and it is left on the node that was last before the
// append (nullptr while the list was empty).
void add_int_at_end(tvalue& v, tlist*& cursor, std::int32_t n);
void add_item_at_end(tvalue& v, tlist*& cursor, const tvalue& item);
// Appends the two-element list [x, y].
void add_pair_at_end(tvalue& v, tlist*& cursor, std::int32_t x, std::int32_t y);
// Moves item (left void) to the end of the list cell v as a new element.
// The chain is made exclusive to v; the last node is remembered, so that a
// run of appends to one cell costs one step each while no other node is
// made, freed or relinked in between.
void append_element(tvalue& v, tvalue& item);
// Code outside this module that links a node into a second chain (a shared
// tail) calls this first, so that no remembered last node is trusted.
void chains_changed();
// a := elements of b, then those of a; b keeps its count, owns no node.
void join_lists(tvalue& a, tvalue& b);
// a := elements of a, then those of b; b keeps its count, owns no node.
void join_lists_12(tvalue& a, tvalue& b);
bool is_in_list(const tvalue& element, const tvalue& l);
// Set operations: the result (no duplicates, order of first appearance, a's
// elements first) replaces b; a is made a list in place.
void list_isect(tvalue& a, tvalue& b);
void list_diff(tvalue& a, tvalue& b);
void list_union(tvalue& a, tvalue& b);

// ---- Bare node chains (the AI commanders keep unit lists as chains) ----------------

// Frees every node (and what its value owns); the head becomes nullptr.
void plist_destroy(tlist*& list);
std::int32_t plist_length(const tlist* list);
bool is_in_plist(std::int32_t number, const tlist* list);
// A new integer node in front of the chain.
void add_int_at_begin(tlist*& list, std::int32_t number);
// Appends an integer node; `end` is the last node afterwards (nullptr at
// first: the walk starts at the head).
void add_int_at_end(tlist*& list, tlist*& end, std::int32_t number);
// Frees the target's nodes, then copies the source's values as integers in
// order; a chain copied onto itself stays as it is.
void copy_plist(const tlist* source, tlist*& target);

}  // namespace script
