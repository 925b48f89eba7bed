/*
 * Keeps the tags in one linked list that setting, reading, saving and loading all walk from the
 * same global head. Setting finds or makes the entry at its sorted place, and the other walks rely
 * on that order. Loading empties the list and then feeds each pair of lines through the setter.
 */
#include "script/velmtags.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "foundation/exception.h"

namespace script {

ttag* tags = nullptr;

void SetTag(std::int32_t index, std::int32_t value) {
  // Points at the link rather than at a node, so inserting at the head, in the middle or at the
  // end is the same single store.
  ttag** at = &tags;
  while (*at != nullptr && (*at)->index < index) at = &(*at)->next;
  if (*at != nullptr && (*at)->index == index) {
    (*at)->value = value;
    return;
  }
  *at = new ttag{index, value, *at};
}

std::int32_t GetTag(std::int32_t index) {
  const ttag* t = tags;
  while (t != nullptr && t->index < index) t = t->next;
  return t != nullptr && t->index == index ? t->value : 0;
}

void ResetTags() {
  while (tags != nullptr) {
    ttag* t = tags;
    tags = t->next;
    delete t;
  }
}

void SaveTags(std::ostream& out) {
  for (const ttag* t = tags; t != nullptr; t = t->next)
    if (t->value != 0) out << t->value << "\r\n" << t->index << "\r\n";
  out << "0\r\n";
}

namespace {

std::int32_t read_tag_line(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) throw foundation::Exception("Unexpected end of the TAGS section");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(line, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Comparing used with the line length rejects trailing text: "7x" converts to 7 but uses one of
  // two characters.
  if (used == 0 || used != line.size() || v < INT32_MIN || v > INT32_MAX)
    throw foundation::Exception("'" + line + "' is not a valid tag line");
  return std::int32_t(v);
}

}  // namespace

void LoadTags(std::istream& in) {
  ResetTags();
  for (std::int32_t value = read_tag_line(in); value != 0; value = read_tag_line(in)) SetTag(read_tag_line(in), value);
}

}  // namespace script
