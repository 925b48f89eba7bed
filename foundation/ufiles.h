// Text data files: the word tokenizer and the word writer (module UFiles).
//
// Most data formats of the game are plain text read word by word: rules
// files, mission and campaign descriptions, save descriptions, face
// definitions and the text form of the keyword stream.  Blanks, tabs and line
// breaks separate words, braces enclose comments, and double quotes enclose
// words that hold blanks.  Two readers share the word rules:
//
//   tsoubor     8-bit (Windows-1252) text, read from a memory copy of the
//               file with one character of look-ahead in `znak`; counts
//               lines for error messages.  The writer uses the same record.
//   TUniSoubor  UTF-16LE text held whole; a simpler word machine without
//               escapes or line counter, for the localized formats.
//
// At the end of a file every word read is the end-of-file word: the
// one-character text holding NUL (see eof_word()).
//
// 8-bit quoting.  A quoted word runs to the next double quote; a double
// quote that follows '&' is a literal quote (the '&' is dropped), so the
// writer puts '&' in front of every quote of a word.  A quoted word whose
// text itself ends in '&' is closed by three double quotes:
//
//     a "b        ->  "a &"b"
//     R&          ->  R&            (no quoting needed)
//     x &         ->  "x &"""
//
// A run of three quotes after '&' cannot occur in any other written word,
// so every file written before keeps reading as it did.  The writer quotes a
// word that is empty or holds a blank, a double quote or '{' (which would
// open a comment), and refuses words holding NUL, tab, CR or LF: the format
// has no way to carry those through a read.
//
// Files are read through the game's archive layers (foundation/pakhelpers.h):
// the first layer holding the name serves it whole, decoded, and reading
// never touches the archive again.  A file is written to its full name in
// the layers, into a temporary file beside the target that replaces it only
// when zavri_soubor() completes the write; a record dropped without closing
// leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/u_exceptions.h"  // EReadException of the readers built on this

namespace foundation {

// Signature at the start of the binary node files of saved games.
inline constexpr std::string_view MapSaveID = "VySvOdT1T2Oj";

// The word every reader returns at the end of its text.
inline std::string eof_word() { return std::string(1, '\0'); }
inline bool is_eof_word(std::string_view w) { return w.size() == 1 && w[0] == '\0'; }
inline bool is_eof_word(std::u16string_view w) { return w.size() == 1 && w[0] == u'\0'; }

// A file written whole or not at all.  open() creates a temporary file of
// its own in the target's folder (platform/fs.h: exclusively, under a short
// name that no other writer shares); commit() flushes it to the disk and
// renames it over the target.  An uncommitted file is deleted by abandon()
// or the destructor.  A memory OutFile keeps the bytes instead (tests,
// checks before saving).
class OutFile {
 public:
  OutFile() = default;
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  OutFile(OutFile&& other) noexcept { *this = std::move(other); }
  OutFile& operator=(OutFile&& other) noexcept;
  ~OutFile();

  // `host` is a path on disk; `name` is what error texts call the file.
  void open(const std::string& host, std::string name);
  void open_memory(std::string name);
  bool is_open() const { return open_; }
  // The bytes written, fewer than `n` when the disk refused them.
  size_t write(const void* data, size_t n);
  // Writes over bytes already written at `pos` and goes back to the end;
  // false when the disk refused.
  bool write_at(int64_t pos, const void* data, size_t n);
  // Drops everything from `pos` on; the next write goes there.
  bool truncate(int64_t pos);
  void commit();
  void abandon();

  const std::string& name() const { return name_; }
  // errno of the failed open or of the first refused write; 0 for none.
  int last_error() const { return error_; }
  // The temporary file on disk while open (empty for a memory file).
  const std::string& temp_path() const { return temp_; }
  // Bytes of a memory file; they stay after commit() until the next open.
  const std::string& bytes() const { return memory_; }

 private:
  std::FILE* file_ = nullptr;
  std::string target_, temp_, name_, memory_;
  bool open_ = false;
  bool in_memory_ = false;
  bool failed_ = false;
  int error_ = 0;  // errno of the first refused write
};

// The text-file variable of a tsoubor: a memory copy of the file being read,
// or the file being written.
struct TextFile {
  enum class Mode { closed, reading, writing };
  Mode mode = Mode::closed;
  std::string name;   // as given to the open call
  std::string data;   // reading: the whole file
  size_t pos = 0;     // reading: next unread byte of `data`
  OutFile out;        // writing
  bool wrote = false; // writing: something is in the file already
};

// 8-bit text file state.
struct tsoubor {
  TextFile txt;
  char znak = '\0';    // current character, read ahead; ' ' for any break; NUL at the end
  std::string ods;     // indentation in front of each written line
  bool first = true;   // the next written word starts a line
  int32_t line = 1;    // current line, from 1
  bool notloaded = false;
};

// UTF-16 text file state.
struct TUniSoubor {
  std::u16string Chars;  // the text after its two-byte byte-order mark
  int32_t Len = 0;
  int32_t Pos = 0;       // characters consumed
};

// 8-bit reading.  A name the game's data does not hold reads as empty and
// sets `notloaded`.
void otevri_soubor(tsoubor& f, std::string_view name);
// The same in the face layer; a missing file raises "Cannot open " + name.
void otevri_soubor_face(tsoubor& f, std::string_view name);
// Reads `bytes` as the file `name` (tests, text already in memory).
void open_text_buffer(tsoubor& f, std::string name, std::string bytes);
void cti_znak(tsoubor& f, bool comments);
std::string cti_slovo(tsoubor& f);
int32_t cti_integer(tsoubor& f);
double cti_real(tsoubor& f);
int32_t cti_hexa(tsoubor& f);
// Ends reading or completes a write (raising when the file cannot be
// written); a closed record is left alone.
void zavri_soubor(tsoubor& f);

// UTF-16 reading.  A missing file gives an empty text.
void otevri_soubor(TUniSoubor& f, std::string_view name, bool OnlyGamePak);
void open_wide_buffer(TUniSoubor& f, std::string_view bytes);
std::u16string cti_slovo(TUniSoubor& f);
int32_t cti_integer(TUniSoubor& f);
bool cti_TrueFalse(TUniSoubor& f);
void zavri_soubor(TUniSoubor& f);

// 8-bit writing.  The name is a game path; missing folders are created.
void otevri_soubor_pro_zapis(tsoubor& f, std::string_view name);
// Writes into memory; the text is f.txt.out.bytes() after zavri_soubor.
void open_text_output_memory(tsoubor& f, std::string name);
void zapis_slovo(tsoubor& f, std::string_view word);
void zapis_integer(tsoubor& f, int32_t value);
void zapis_real(tsoubor& f, double value);
void zapis_hexa(tsoubor& f, int32_t value, int digits);
void zapis_hexa_format(tsoubor& f, int32_t value, int width);
void ukonci_radek(tsoubor& f);
void zapis_radek(tsoubor& f, std::string_view word);
void odsad(tsoubor& f, int n);
void prisad(tsoubor& f, int n);

// Whether zapis_slovo can write the word so that cti_slovo reads it back.
bool is_writable_word(std::string_view word);

// Text conversions of the readers and the writer.
int32_t text_to_integer(std::string_view word);   // decimal; raises "'w' is not a valid integer value"
double text_to_real(std::string_view word);       // '.' or ','; raises "'w' is not a valid floating point value"
// Shortest general-format text (15 significant digits when they read back
// exactly, more when needed) with '.'; ".0" added to plain integers.
std::string real_to_text(double value);

// Binary helpers.
void FileWriteEx(OutFile& file, const void* buffer, size_t size);
void BinWriteString(OutFile& file, std::string_view s);
void BinWriteWord(OutFile& file, uint16_t value);

}  // namespace foundation
