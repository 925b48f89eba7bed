/*
 * Turns the packed little-endian bytes of the command panel's pages and buttons into records and
 * back. ReadCommButtons loads the stream into memory, checks both counts against its size, then
 * walks the bytes with the one cursor in Reader. WriteCommButtons emits the same fields in the
 * same order through the put helpers, so a change to a field's width or place must be made on both
 * sides and in the record size constants.
 */
#include "frontend/commbuttonsfile.h"

#include <algorithm>
#include <iterator>

#include "foundation/exception.h"

namespace frontend {

namespace {

// ---- The file --------------------------------------------------------------------

class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, std::string_view name) : b_(bytes), name_(name) {}
  // The cursor stays within the buffer, so this difference cannot wrap; pos_ + n could overflow
  // for a huge n.
  void need(std::size_t n) const {
    if (b_.size() - pos_ < n) throw foundation::Exception("Stream read error (" + std::string(name_) + ")");
  }
  std::uint16_t u16() {
    need(2);
    const std::uint16_t v = std::uint16_t(b_[pos_] | (b_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::int32_t i32() {
    need(4);
    std::uint32_t v = 0;
    // Starts with the top byte: 01 02 00 00 gives 0x0201, which is 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | b_[pos_ + std::size_t(i)];
    pos_ += 4;
    return std::int32_t(v);
  }
  std::uint8_t u8() {
    need(1);
    return b_[pos_++];
  }
  // A short string of 50: the length byte, then 50 characters.
  std::string str51() {
    need(51);
    // A length byte above 50 is cut to 50, while the cursor still moves by 51 to the next field.
    const std::size_t n = std::min<std::size_t>(b_[pos_], 50);
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_ + 1), n);
    pos_ += 51;
    return s;
  }
  std::size_t left() const { return b_.size() - pos_; }

 private:
  // Held by reference, so the buffer must outlive the reader.
  const std::vector<std::uint8_t>& b_;
  std::string_view name_;
  std::size_t pos_ = 0;
};

void put16(std::string& out, std::uint16_t v) {
  out += char(v & 0xff);
  out += char(v >> 8);
}
void put32(std::string& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out += char((std::uint32_t(v) >> (8 * i)) & 0xff);
}
// Longer text is cut and shorter text padded with zeros, which keeps the records at their fixed
// size.
void put_str51(std::string& out, std::string_view s) {
  const std::size_t n = std::min<std::size_t>(s.size(), 50);
  out += char(n);
  out.append(s.substr(0, n));
  out.append(50 - n, '\0');
}

}  // namespace

void ReadCommButtons(std::istream& in, std::string_view name, std::vector<TCommButtonPage>& pages,
                     std::vector<TCommButton>& buttons) {
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Reader r(bytes, name);
  const std::int32_t page_count = r.i32();
  const std::int32_t button_count = r.i32();
  // Divides rather than multiplies, so a huge count cannot overflow. With no pages and 116 bytes
  // left, one button is refused because 116 / 117 is 0.
  if (page_count < 0 || button_count < 0 ||
      r.left() / kCommPageSize < std::size_t(page_count) ||
      (r.left() - std::size_t(page_count) * kCommPageSize) / kCommButtonSize < std::size_t(button_count))
    r.need(std::size_t(-1));  // the records would run past the end
  // Both counts have passed by now, so a short file leaves the caller's vectors as they were.
  pages.assign(std::size_t(page_count), {});
  for (TCommButtonPage& p : pages) {
    p.ID = r.u16();
    p.Base = r.u16();
    p.Name = r.str51();
    for (std::int16_t& v : p.Buttons) v = std::int16_t(r.u16());
  }
  buttons.assign(std::size_t(button_count), {});
  for (TCommButton& b : buttons) {
    b.Name = r.str51();
    b.BtnIndex = r.u16();
    b.TechReq = r.u16();
    b.LabTech = r.u16();
    b.Next = r.u16();
    b.Half = r.u8() != 0;
    b.Command = r.u16();
    b.CommandStr = r.str51();
    b.LangID = r.u16();
    b.LangReqID = r.u16();
  }
}

std::string WriteCommButtons(const std::vector<TCommButtonPage>& pages, const std::vector<TCommButton>& buttons) {
  std::string out;
  put32(out, std::int32_t(pages.size()));
  put32(out, std::int32_t(buttons.size()));
  for (const TCommButtonPage& p : pages) {
    put16(out, p.ID);
    put16(out, p.Base);
    put_str51(out, p.Name);
    for (std::int16_t v : p.Buttons) put16(out, std::uint16_t(v));
  }
  for (const TCommButton& b : buttons) {
    put_str51(out, b.Name);
    put16(out, b.BtnIndex);
    put16(out, b.TechReq);
    put16(out, b.LabTech);
    put16(out, b.Next);
    out += char(b.Half ? 1 : 0);
    put16(out, b.Command);
    put_str51(out, b.CommandStr);
    put16(out, b.LangID);
    put16(out, b.LangReqID);
  }
  return out;
}

}  // namespace frontend
