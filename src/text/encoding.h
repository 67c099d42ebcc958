// Text encodings: their names, UTF-8, and what pTeX can print of Unicode. Files are read in
// UTF-8, UTF-16, Windows Shift_JIS (CP932: JIS X 0208 with the NEC and IBM extensions) or
// Windows-1252 and turned into UTF-8 (decoder.h); CP932 and JIS X 0208 are the C library's
// (iconv), not tables of our own. Offsets are 0-based here; messages show them 1-based. The
// conversions and the answers are kept for the whole run, which has one thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class Encoding {
  automatic,  // decided for each file from its bytes (encoding_detector.h)
  utf8,
  utf16,  // either byte order: the byte-order mark's, else the one its bytes show
  utf16le,
  utf16be,
  shift_jis,  // Windows Shift_JIS, CP932
  windows_1252,
};

// The encoding that --encoding=NAME names, case ignored: utf-8, utf-16, shift_jis (or cp932)
// and windows-1252 (or cp1252, or latin1, which Windows-1252 contains); nothing for any other.
std::optional<Encoding> encoding_named(std::string_view name);

// The names encoding_named() knows, for the message of an unknown one.
inline constexpr std::string_view encoding_names =
    "utf-8, utf-16, shift_jis (cp932), windows-1252 (cp1252, latin1)";

// The name of `encoding` in messages: "UTF-8", "UTF-16", "UTF-16LE", "UTF-16BE", "Shift_JIS",
// "Windows-1252".
std::string_view encoding_label(Encoding encoding);

// Decodes the UTF-8 `text` into `out`, replacing its contents. Strict UTF-8 (no overlong forms,
// no surrogates, nothing above U+10FFFF); false, with `out` empty, when `text` is not UTF-8.
bool decode_utf8(std::string_view text, std::u32string& out);

// Reads the UTF-8 sequence at `at` of `text` into `code`: its length, or 0 when it is ill-formed
// (strictly, as decode_utf8 reads it). Inline: the readers check every character of the text.
inline size_t utf8_sequence(std::string_view text, size_t at, char32_t& code) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The offset of the first byte at or after `at` that is not ASCII, or text.size(): runs of ASCII
// are passed eight bytes at a time.
size_t ascii_end(std::string_view text, size_t at);

// The offset of the first byte where `text` stops being valid UTF-8, or npos.
size_t utf8_error(std::string_view text);

// Appends the UTF-8 form of `code` (at most U+10FFFF) to `out`.
void append_utf8(std::string& out, char32_t code);

// Whether pTeX prints `code` as a kanji or kana: the characters of JIS X 0208 (those that the
// C library's EUC-JP writes as two bytes in 0xA1..0xFE). Remembered per code point.
bool is_jis_x0208(char32_t code);

// A character of a Shift_JIS text that pTeX would not print.
struct SjisDropped {
  std::string_view bytes;  // its bytes (one or two), a view into the text searched
};

// The first character of the Shift_JIS `text` that pTeX drops when it reads the text as
// Shift_JIS (-kanji=sjis): half-width katakana (the single bytes 0xA1..0xDF), the CP932
// extensions (NEC row 13, the NEC-selected and IBM extensions, the user-defined area), codes JIS
// X 0208 leaves unassigned, and bytes that begin no character. The second byte of a two-byte
// character belongs to it, whatever its value (0x5C, 0x7B ...). ASCII is never reported.
std::optional<SjisDropped> find_dropped_sjis(std::string_view text);
