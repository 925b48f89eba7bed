/*
 * Implements the script machine's values: strings that own their bytes, and lists built as chains
 * of reference-counted nodes. A list cell counts as one reference on its first node, and a node's
 * next link as one on the node after it, so cells can share a whole chain or just its tail. Code
 * that must change a shared node first copies the chain from there on. Nodes are recycled through
 * a free list per thread. An epoch, raised when nodes are made, freed or may be relinked, tells
 * append_element whether the tail it remembers still holds.
 */
#include "world/velmvalue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/decimalpoint.h"

namespace script {

// ---- Strings ------------------------------------------------------------------------

namespace {

// Length 0 allocates no buffer and never reads bytes, which may then be null.
tmystring* new_string(const char* bytes, std::int32_t length) {
  auto* s = new tmystring;
  s->length = length;
  if (length > 0) {
    s->chars = new char[std::size_t(length)];
    s->capacity = length;
    std::memcpy(s->chars, bytes, std::size_t(length));
  }
  return s;
}

// Null and a length of 0 or less both read as empty text, so callers need no test of their own.
// The view borrows the string's buffer and is valid only as long as that buffer.
std::string_view view(const tmystring* s) {
  if (s == nullptr || s->length <= 0) return {};
  return {s->chars, std::size_t(s->length)};
}

}  // namespace

tmystring* empty_string() { return new tmystring; }

tmystring* strtomystr(std::string_view text) { return new_string(text.data(), std::int32_t(text.size())); }

void mystrtostr(const tmystring* s, std::string& text) { text.assign(view(s)); }

std::string mystrtostr(const tmystring* s) { return std::string(view(s)); }

tmystring* inttomystr(std::int32_t n) { return strtomystr(std::to_string(n)); }

tmystring* floattomystr(double r) { return strtomystr(foundation::FloatToStr_DOT(r)); }

// Overwrites dest without releasing it, so dest must not own a string. A null source yields a new
// empty string, not null. The last parameter is ignored.
void copy_string(tmystring*& dest, const tmystring* source, const char*) {
  const std::string_view v = view(source);
  dest = new_string(v.data(), std::int32_t(v.size()));
}

// Consumes s2: its bytes go to the end of s1, and it is destroyed even when it is empty, so the
// caller's pointer to it is dead afterwards. s2 may be null; s1 must be a real string other than
// s2.
tmystring* join_strings(tmystring* s1, tmystring* s2) {
  const std::int32_t l1 = s1->length > 0 ? s1->length : 0;
  const std::int32_t l2 = s2 != nullptr && s2->length > 0 ? s2->length : 0;
  if (l2 > 0) {
    char* buf = new char[std::size_t(l1) + std::size_t(l2)];
    if (l1 > 0) std::memcpy(buf, s1->chars, std::size_t(l1));
    std::memcpy(buf + l1, s2->chars, std::size_t(l2));
    delete[] s1->chars;
    s1->chars = buf;
    s1->length = l1 + l2;
    s1->capacity = l1 + l2;
  }
  destroy_string(s2);
  return s1;
}

bool same_strings(const tmystring* s1, const tmystring* s2) { return view(s1) == view(s2); }

// Returns false and leaves s unchanged when the result would pass 2147483647 bytes.
bool append_bytes(tmystring& s, std::string_view bytes) {
  constexpr std::int64_t kMax = 0x7fffffff;
  const std::int64_t length = std::max(s.length, 0);
  const std::int64_t need = length + std::int64_t(bytes.size());
  if (need > kMax) return false;
  if (bytes.empty()) return true;
  if (need > s.capacity || s.chars == nullptr) {
    // Doubling keeps repeated appends from copying the whole text each time. With length 10 and
    // capacity 16, adding 8 bytes needs 18, so the new buffer holds 32.
    const std::int64_t cap = std::min(std::max({need, 2 * std::int64_t(s.capacity), std::int64_t(16)}), kMax);
    char* buf = new char[std::size_t(cap)];
    if (length > 0) std::memcpy(buf, s.chars, std::size_t(length));
    std::memcpy(buf + length, bytes.data(), bytes.size());  // before the old buffer goes: bytes may lie in it
    delete[] s.chars;
    s.chars = buf;
    s.capacity = std::int32_t(cap);
  } else {
    std::memmove(s.chars + length, bytes.data(), bytes.size());
  }
  s.length = std::int32_t(need);
  return true;
}

void destroy_string(tmystring*& s) {
  if (s == nullptr) return;
  delete[] s->chars;
  delete s;
  s = nullptr;
}

// ---- List nodes ---------------------------------------------------------------------

namespace {

// Freed nodes kept for reuse, one list per thread.  The list head and the
// flag are trivially destructible, so nodes freed while a thread ends (or
// after it) still find them; the reaper gives the kept blocks back to the
// heap when the thread ends and closes the pool.
struct FreeNode {
  // Written over the dead node's own memory, so a kept block needs no extra space.
  FreeNode* next;
};
thread_local FreeNode* pool_head = nullptr;
thread_local bool pool_closed = false;

struct PoolReaper {
  ~PoolReaper() {
    // Set before the list is emptied, so that a node freed later on this thread goes straight to
    // the heap.
    pool_closed = true;
    while (pool_head != nullptr) {
      FreeNode* next = pool_head->next;
      ::operator delete(pool_head);
      pool_head = next;
    }
  }
};
thread_local PoolReaper pool_reaper;

// Under the address sanitizer nodes come from the heap, so that a node used
// after it was freed is found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolNodes = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolNodes = false;
#else
constexpr bool kPoolNodes = true;
#endif
#else
constexpr bool kPoolNodes = true;
#endif

// Changes whenever a node is made, freed or relinked on this thread: a
// remembered last node is trusted only while it stays the same.
thread_local std::uint64_t chain_epoch = 0;

// The last node of the chain of the cell that was appended to last.
struct TailMemo {
  const tvalue* cell = nullptr;
  const tlist* head = nullptr;
  // Followed only once cell, epoch, head and count have matched, as the node may have been freed
  // since.
  tlist* tail = nullptr;
  std::int32_t count = 0;
  std::uint64_t epoch = 0;
};
thread_local TailMemo tail_memo;

}  // namespace

// Makes append_element drop its remembered tail and walk the chain again.
void chains_changed() { ++chain_epoch; }

void* tlist::operator new(std::size_t size) {
  ++chain_epoch;
  // Blocks in the pool are exactly one tlist in size, so a request of another size goes to the
  // heap.
  if (kPoolNodes && size == sizeof(tlist) && pool_head != nullptr) {
    FreeNode* p = pool_head;
    pool_head = p->next;
    return p;
  }
  return ::operator new(size);
}

void tlist::operator delete(void* p, std::size_t size) {
  if (p == nullptr) return;
  ++chain_epoch;
  if (!kPoolNodes || size != sizeof(tlist) || pool_closed) {
    ::operator delete(p);
    return;
  }
  (void)&pool_reaper;  // makes sure the reaper runs when the thread ends
  // The block joins the pool of the thread that frees it, whichever thread made it.
  auto* f = static_cast<FreeNode*>(p);
  f->next = pool_head;
  pool_head = f;
}

// ---- Values -------------------------------------------------------------------------

void SetupEmpty_var(tvalue& v) { v = tvalue{}; }

// Releases what the cell owns and resets it, so a second call finds nothing to release. A list
// gives up just its own reference: nodes that other cells still hold live on.
void finalize_var(tvalue& v) {
  switch (v.typ) {
    case vk_string: destroy_string(v.stringval); break;
    case vk_list: plist_destroy(v.listval); break;
    default: break;
  }
  v = tvalue{};
}

namespace {

// Copies of the nodes from p on.  Deep: every nested list is copied too;
// otherwise nested lists are shared.
tlist* copy_chain(const tlist* p, bool deep) {
  tlist* head = nullptr;
  // Points at the link to fill next, so the first node is attached in the same way as the later
  // ones.
  tlist** at = &head;
  for (; p != nullptr; p = p->next) {
    auto* node = new tlist;
    if (deep)
      copy_value_without_finalizing(node->value, p->value);
    else
      share_value_without_finalizing(node->value, p->value);
    *at = node;
    at = &node->next;
  }
  return head;
}

// Makes the chain from *at on exclusive: the first shared node met and
// everything after it are replaced by copies (nested lists shared).
void unshare_from(tlist** at) {
  // For A->B->C with counts 1, 2, 1, A stays, B and C are copied and A links to the new B. The old
  // B drops to count 1 and keeps the old C through its own link, so C's count does not change.
  for (; *at != nullptr; at = &(*at)->next) {
    tlist* node = *at;
    if (node->refs > 1) {
      *at = copy_chain(node, false);
      --node->refs;  // still held elsewhere
      return;
    }
  }
}

// The chain and every nested chain made exclusive.
void unshare_deep(tvalue& v) {
  // The outer chain must come first: copying it shares the nested lists and raises their counts,
  // which the loop below then finds and separates.
  unshare_from(&v.listval);
  for (tlist* p = v.listval; p != nullptr; p = p->next)
    if (p->value.typ == vk_list) unshare_deep(p->value);
}

// Overwrites dest without releasing it and takes over the caller's reference to the chain.
void list_cell(tvalue& dest, tlist* chain, std::int32_t count) {
  dest = tvalue{};
  dest.typ = vk_list;
  dest.listcount = count;
  dest.listval = chain;
}

}  // namespace

// dest is overwritten, not released, so it must own nothing on entry. The result has no string or
// node in common with source, at any depth.
void copy_value_without_finalizing(tvalue& dest, const tvalue& source) {
  switch (source.typ) {
    case vk_string: {
      tmystring* s = nullptr;
      copy_string(s, source.stringval, "copy_value");
      dest = tvalue{};
      dest.typ = vk_string;
      dest.stringval = s;
      break;
    }
    case vk_list: list_cell(dest, copy_chain(source.listval, true), source.listcount); break;
    default: dest = source; break;
  }
}

// Sharing a list costs one increment whatever its length, and it changes the count of source's
// first node although source is const. Strings carry no count and are still duplicated. dest must
// own nothing on entry.
void share_value_without_finalizing(tvalue& dest, const tvalue& source) {
  if (source.typ != vk_list) {
    copy_value_without_finalizing(dest, source);
    return;
  }
  tlist* chain = source.listval;
  if (chain != nullptr) ++chain->refs;  // shared until one side changes it
  list_cell(dest, chain, source.listcount);
}

void share_value(tvalue& dest, const tvalue& source) {
  if (&dest == &source) return;
  tvalue copy;
  share_value_without_finalizing(copy, source);  // source may lie inside dest
  finalize_var(dest);
  // The payload moves: copy is not finalized, because dest now owns it.
  dest = copy;
}

void copy_value(tvalue& dest, const tvalue& source) {
  if (&dest == &source) return;
  tvalue copy;
  copy_value_without_finalizing(copy, source);  // source may lie inside dest
  finalize_var(dest);
  dest = copy;
}

void set_int(tvalue& v, std::int32_t n) {
  finalize_var(v);
  v.typ = vk_int;
  v.intval = n;
}

void set_bool(tvalue& v, bool b) { set_int(v, b ? 1 : 0); }

void set_real(tvalue& v, double r) {
  finalize_var(v);
  v.typ = vk_real;
  v.realval = r;
}

// Takes ownership of s, with null standing for an empty string. s must not be the string v already
// holds, since that one is freed first.
void set_string(tvalue& v, tmystring* s) {
  finalize_var(v);
  v.typ = vk_string;
  v.stringval = s != nullptr ? s : empty_string();
}

void set_address(tvalue& v, std::int8_t scope, std::int32_t index) {
  finalize_var(v);
  v.typ = vk_addr;
  v.addrtype = scope;
  v.addrval = index;
}

std::int32_t real_to_int(double r) {
  if (!std::isfinite(r)) return 0;
  const double n = std::nearbyint(r);
  if (n >= -2147483648.0 && n <= 2147483647.0) return static_cast<std::int32_t>(n);
  double m = std::fmod(n, 4294967296.0);
  // fmod keeps the sign of n, and a negative value must not reach the unsigned cast.
  if (m < 0) m += 4294967296.0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

// A string counts as its length and is not parsed: "12" gives 2. A list counts as its number of
// items.
std::int32_t to_int(const tvalue& v) {
  switch (v.typ) {
    case vk_int: return v.intval;
    case vk_real: return real_to_int(v.realval);
    case vk_addr: return v.addrval;
    case vk_string: return v.stringval != nullptr ? v.stringval->length : 0;
    case vk_list: return v.listcount;
    default: return 0;
  }
}

bool to_bool(const tvalue& v) {
  // Reals are tested directly, because to_int would round 0.3 to 0 and make it false.
  if (v.typ == vk_real) return v.realval != 0.0;
  return to_int(v) != 0;
}

double to_real(const tvalue& v) {
  if (v.typ == vk_real) return v.realval;
  return double(to_int(v));
}

namespace {

// Adds to out without clearing it, which lets nested lists recurse into the same buffer. Strings
// go in without quotes and a void value adds nothing, so a list of 1, void and "ab" prints as
// [1,,ab].
void append_text(const tvalue& v, std::string& out) {
  switch (v.typ) {
    case vk_int: out += std::to_string(v.intval); break;
    case vk_real: out += foundation::FloatToStr_DOT(v.realval); break;
    case vk_addr:
      switch (v.addrtype) {
        case as_kqvar: out += "KQ"; break;
        case as_global: out += "GLOBAL"; break;
        case as_export: out += "EXPORT"; break;
        case as_module: out += "MODULE"; break;
        default: out += "VAR[" + std::to_string(v.addrtype) + "]"; break;
      }
      out += ": " + std::to_string(v.addrval);
      break;
    case vk_string: out += view(v.stringval); break;
    case vk_list:
      out += '[';
      for (const tlist* p = v.listval; p != nullptr; p = p->next) {
        if (p != v.listval) out += ',';
        append_text(p->value, out);
      }
      out += ']';
      break;
    default: break;
  }
}

}  // namespace

void to_string(const tvalue& v, std::string& text) {
  text.clear();
  append_text(v, text);
}

std::string to_string(const tvalue& v) {
  std::string s;
  append_text(v, s);
  return s;
}

tmystring* to_mystring(const tvalue& v) { return strtomystr(to_string(v)); }

namespace {

template <class T>
std::int32_t sign_of(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

std::int32_t compare_reals(double a, double b) {
  // NaN gives 0, the same answer as equality.
  if (std::isnan(a) || std::isnan(b)) return 0;
  return sign_of(a, b);
}

}  // namespace

// The kind of left picks the rule, and right is converted to suit it. The integer 5 against "abc"
// compares 5 with the length 3, while "abc" against 5 compares the texts "abc" and "5". Swapping
// the operands can therefore do more than flip the sign.
std::int32_t less_equal_greater(const tvalue& left, const tvalue& right) {
  switch (left.typ) {
    case vk_int:
      if (right.typ == vk_int) return sign_of(left.intval, right.intval);
      return compare_reals(double(left.intval), to_real(right));
    case vk_real: return compare_reals(left.realval, to_real(right));
    case vk_addr: {
      // Another kind counts as scope 0 with its integer value as index.
      const std::int8_t rs = right.typ == vk_addr ? right.addrtype : 0;
      const std::int32_t ri = right.typ == vk_addr ? right.addrval : to_int(right);
      if (left.addrtype == rs) return sign_of(left.addrval, ri);
      return sign_of(left.addrtype, rs);
    }
    case vk_string: {
      const std::string r = right.typ == vk_string ? std::string(view(right.stringval)) : to_string(right);
      const std::string_view l = view(left.stringval);
      // The common prefix decides first, then the length, so "ab" comes before "abc".
      const std::size_t n = std::min(l.size(), r.size());
      const int c = n > 0 ? std::memcmp(l.data(), r.data(), n) : 0;  // unsigned bytes
      if (c != 0) return c < 0 ? -1 : 1;
      return sign_of(l.size(), r.size());
    }
    case vk_list: {
      // The count outranks the contents: [9] is less than [1,1]. Against a value that is not a
      // list the count alone decides, so [7] and the integer 1 give 0.
      const std::int32_t rc = to_int(right);
      if (left.listcount != rc) return sign_of(left.listcount, rc);
      if (right.typ != vk_list) return 0;
      const tlist* a = left.listval;
      const tlist* b = right.listval;
      for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
        if (const std::int32_t c = less_equal_greater(a->value, b->value); c != 0) return c;
      return 0;
    }
    default: return 0;
  }
}

bool comparable_types(std::uint8_t t1, std::uint8_t t2) {
  return t1 == t2 || (t1 == vk_int && t2 == vk_real) || (t1 == vk_real && t2 == vk_int);
}

bool is_the_same(const tvalue& left, const tvalue& right) {
  if (left.typ != right.typ) return false;
  switch (left.typ) {
    case vk_int: return left.intval == right.intval;
    case vk_real: return left.realval == right.realval;
    case vk_addr: return left.addrtype == right.addrtype && left.addrval == right.addrval;
    case vk_string: return same_strings(left.stringval, right.stringval);
    case vk_list: {
      if (left.listcount != right.listcount) return false;
      const tlist* a = left.listval;
      const tlist* b = right.listval;
      for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
        if (!is_the_same(a->value, b->value)) return false;
      return a == nullptr && b == nullptr;
    }
    default: return true;
  }
}

// ---- Lists --------------------------------------------------------------------------

tlist* as_list(tvalue& v) {
  // A void value becomes an empty list and another kind a list of one item. The nodes returned may
  // be shared, so a caller that wants to change them must use to_list.
  if (v.typ == vk_list) return v.listval;
  if (v.typ == vk_none) {
    v.typ = vk_list;
    v.listcount = 0;
    v.listval = nullptr;
    return nullptr;
  }
  return force_list(v);
}

// The chain returned belongs to v alone, nested lists included, so it may be changed in place.
tlist* to_list(tvalue& v) {
  ++chain_epoch;  // the caller may relink the nodes
  as_list(v);
  unshare_deep(v);
  return v.listval;
}

void unshare_list(tvalue& v) {
  ++chain_epoch;
  if (v.typ == vk_list) unshare_deep(v);
}

void drop_first(tvalue& v) {
  ++chain_epoch;
  tlist* first = v.listval;
  if (v.typ != vk_list || first == nullptr) return;
  tlist* next = first->next;
  v.listval = next;
  --v.listcount;
  // The reference v held moves from the first node to the second. If v and w share A->B, A has
  // count 2 and B has 1; afterwards A has 1, from w, and B has 2, from A's link and from v.
  if (first->refs > 1) {
    --first->refs;  // the node stays with its other holders, and so does its tail
    if (next != nullptr) ++next->refs;
    return;
  }
  first->next = nullptr;  // the link moved into v
  finalize_var(first->value);
  delete first;
}

// Wraps whatever v holds, even a list, which then becomes the single item of a new list.
tlist* force_list(tvalue& v) {
  auto* node = new tlist;
  node->value = v;  // the payload moves into the node
  v = tvalue{};
  v.typ = vk_list;
  v.listcount = 1;
  v.listval = node;
  return node;
}

void empty_list(tvalue& v) {
  finalize_var(v);
  v.typ = vk_list;
}

void add_int_at_begin(tvalue& v, std::int32_t n) {
  as_list(v);  // the old first node only gains a reference
  auto* node = new tlist;
  node->value.typ = vk_int;
  node->value.intval = n;
  // The reference v held passes to this link, so no count changes and a shared chain needs no
  // copy.
  node->next = v.listval;
  v.listval = node;
  ++v.listcount;
}

namespace {

// Appends the node to the list cell, walking from the cursor.  A cursor is
// trusted only while the chain's first node and the cursor's node are
// exclusive (a run of appends makes the whole chain exclusive at its first
// step); otherwise the walk starts again at the first node.
void append_node(tvalue& v, tlist*& cursor, tlist* node) {
  as_list(v);
  if (cursor != nullptr && (v.listval == nullptr || v.listval->refs > 1 || cursor->refs > 1)) cursor = nullptr;
  tlist* last = cursor;
  tlist** at = cursor != nullptr ? &cursor->next : &v.listval;
  while (*at != nullptr) {
    // Writing a link in a shared node would make the new item appear in the other lists that hold
    // it.
    if ((*at)->refs > 1) unshare_from(at);
    last = *at;
    at = &last->next;
  }
  *at = node;
  // The cursor ends on the node before the new one, or null after the first item. The next append
  // then steps over one node instead of the whole chain.
  cursor = last;
  ++v.listcount;
}

}  // namespace

void add_int_at_end(tvalue& v, tlist*& cursor, std::int32_t n) {
  auto* node = new tlist;
  node->value.typ = vk_int;
  node->value.intval = n;
  append_node(v, cursor, node);
}

// item stays with the caller. It may lie inside v, because the copy is made before the chain is
// touched.
void add_item_at_end(tvalue& v, tlist*& cursor, const tvalue& item) {
  auto* node = new tlist;
  copy_value_without_finalizing(node->value, item);
  append_node(v, cursor, node);
}

void add_pair_at_end(tvalue& v, tlist*& cursor, std::int32_t x, std::int32_t y) {
  tvalue pair;
  empty_list(pair);
  tlist* c = nullptr;
  add_int_at_end(pair, c, x);
  add_int_at_end(pair, c, y);
  add_item_at_end(v, cursor, pair);
  // The append stored a copy, so the local pair must be released here.
  finalize_var(pair);
}

namespace {

// Returns the link that holds the final null, which for an empty chain is the caller's own head
// pointer.
tlist** chain_end(tlist** at) {
  while (*at != nullptr) at = &(*at)->next;
  return at;
}

}  // namespace

void append_element(tvalue& v, tvalue& item) {
  as_list(v);
  TailMemo& m = tail_memo;
  tlist* tail = nullptr;
  // Sharing a list raises its head's count but not the epoch, so the count needs its own test.
  // Once the other holder lets go, the count is 1 again and the remembered tail is usable.
  if (m.cell == &v && m.epoch == chain_epoch && v.listval == m.head && v.listcount == m.count && m.head != nullptr &&
      m.head->refs == 1 && m.tail->next == nullptr) {
    tail = m.tail;  // nothing changed the chain since the last append but shares of the whole
  } else {
    unshare_list(v);
    for (tail = v.listval; tail != nullptr && tail->next != nullptr; tail = tail->next) {}
  }
  auto* node = new tlist;
  // The payload is taken over without a copy, and the caller's cell is left void.
  node->value = item;  // moved
  item = tvalue{};
  (tail != nullptr ? tail->next : v.listval) = node;
  ++v.listcount;
  // Taken after the new node has raised the epoch, so the next append to v can skip the walk.
  // Making a list item in between raises the epoch again and costs one walk.
  m = TailMemo{&v, v.listval, node, v.listcount, chain_epoch};
}

// Puts b's items in front of a's and leaves the result in a: a = [1,2] and b = [3,4] give
// [3,4,1,2]. The nodes of b move over; b's chain must be exclusive because its last link is
// rewritten.
void join_lists(tvalue& a, tvalue& b) {
  ++chain_epoch;
  as_list(a);  // a's chain becomes the tail of b's: it is not changed
  to_list(b);
  // Joining a list with itself leaves its items as they are; going on would double the count
  // without adding nodes.
  if (&a == &b) return;
  tlist* bs = b.listval;
  b.listval = nullptr;
  if (bs != nullptr) {
    *chain_end(&bs) = a.listval;
    a.listval = bs;
  }
  a.listcount += b.listcount;
}

// The opposite order to join_lists: a = [1,2] and b = [3,4] give a = [1,2,3,4]. Here a's last link
// is written, so a is made exclusive, while b's nodes may stay shared.
void join_lists_12(tvalue& a, tvalue& b) {
  ++chain_epoch;
  to_list(a);
  as_list(b);
  // Without this return the last node would be linked to the first, closing the chain into a ring.
  if (&a == &b) return;
  *chain_end(&a.listval) = b.listval;
  b.listval = nullptr;
  a.listcount += b.listcount;
}

bool is_in_list(const tvalue& element, const tvalue& l) {
  // A value that is not a list is treated as its own single element.
  if (l.typ != vk_list) return is_the_same(element, l);
  for (const tlist* p = l.listval; p != nullptr; p = p->next)
    if (is_the_same(element, p->value)) return true;
  return false;
}

namespace {

// Appends a copy of item unless the result already holds one like it.
void add_unique(tvalue& result, tlist*& cursor, const tvalue& item) {
  // Keeps the first of several equal items, so results follow the order of the input.
  if (!is_in_list(item, result)) add_item_at_end(result, cursor, item);
}

void replace_with(tvalue& b, tvalue& result) {
  finalize_var(b);
  // The payload moves, and result is then cleared so that b is its one owner.
  b = result;
  result = tvalue{};
}

template <class Keep>
void filter_into_b(tvalue& a, tvalue& b, Keep keep) {
  as_list(a);
  // The result is built apart because keep still reads b during the loop; b is replaced only at
  // the end.
  tvalue result;
  empty_list(result);
  tlist* cursor = nullptr;
  for (const tlist* p = a.listval; p != nullptr; p = p->next)
    if (keep(p->value)) add_unique(result, cursor, p->value);
  replace_with(b, result);
}

}  // namespace

// The result goes to b, in a's order and without repeats: a = [1,2,2,3] and b = [2,3,4] give b =
// [2,3].
void list_isect(tvalue& a, tvalue& b) {
  filter_into_b(a, b, [&](const tvalue& x) { return is_in_list(x, b); });
}

// Stores in b the items of a that b lacks: a = [1,2,2,3] and b = [2,3,4] give b = [1].
void list_diff(tvalue& a, tvalue& b) {
  filter_into_b(a, b, [&](const tvalue& x) { return !is_in_list(x, b); });
}

// Stores in b the items of a, then those found only in b: a = [1,2,2,3] and b = [2,3,4] give b =
// [1,2,3,4].
void list_union(tvalue& a, tvalue& b) {
  as_list(a);
  as_list(b);
  tvalue result;
  empty_list(result);
  tlist* cursor = nullptr;
  for (const tlist* p = a.listval; p != nullptr; p = p->next) add_unique(result, cursor, p->value);
  for (const tlist* p = b.listval; p != nullptr; p = p->next) add_unique(result, cursor, p->value);
  replace_with(b, result);
}

// ---- Bare node chains ---------------------------------------------------------------

void plist_destroy(tlist*& list) {
  while (list != nullptr) {
    // Gives up the reference of the caller, or of the node just deleted. For A->B with counts 1
    // and 2, A is freed and B stays with count 1. Going on past B would take nodes from its other
    // holder.
    if (--list->refs > 0) break;  // the rest of the chain is held elsewhere
    tlist* next = list->next;
    // Skips the call for the simple kinds, which relies on no kind that owns memory being numbered
    // below vk_string.
    if (list->value.typ >= vk_string) finalize_var(list->value);
    delete list;
    list = next;
  }
  list = nullptr;
}

std::int32_t plist_length(const tlist* list) {
  std::int32_t n = 0;
  for (; list != nullptr; list = list->next) ++n;
  return n;
}

// Items are compared through to_int, so a string of three characters matches 3.
bool is_in_plist(std::int32_t number, const tlist* list) {
  for (; list != nullptr; list = list->next)
    if (to_int(list->value) == number) return true;
  return false;
}

void add_int_at_begin(tlist*& list, std::int32_t number) {
  auto* node = new tlist;
  node->value.typ = vk_int;
  node->value.intval = number;
  node->next = list;
  list = node;
}

// end must be null or the last node; null makes the call find the end itself. Afterwards it is the
// new node, so a run of calls walks the chain at most once. Shared nodes are not copied here, so
// the other holders of the chain see the new item too.
void add_int_at_end(tlist*& list, tlist*& end, std::int32_t number) {
  auto* node = new tlist;
  node->value.typ = vk_int;
  node->value.intval = number;
  if (end == nullptr) {
    end = list;
    while (end != nullptr && end->next != nullptr) end = end->next;
  }
  if (end == nullptr)
    list = node;
  else
    end->next = node;
  end = node;
}

void copy_plist(const tlist* source, tlist*& target) {
  // Copying a chain onto itself must stop here, as the next step would release the source.
  if (source == target) return;
  plist_destroy(target);
  tlist* end = nullptr;
  // Items are reduced to integers: a string arrives as its length and a nested list as its item
  // count.
  for (; source != nullptr; source = source->next) add_int_at_end(target, end, to_int(source->value));
}

}  // namespace script
