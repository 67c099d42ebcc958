// Decoding label lines into Unicode code points, and what pTeX can print of them. A line is
// UTF-8 or Windows Shift_JIS (CP932: JIS X 0208 with the NEC and IBM extensions); CP932 and
// JIS X 0208 are the C library's (iconv), not tables of our own. Offsets are 0-based here;
// messages show them 1-based. The conversions and the answers are kept for the whole run, which
// has one thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class Encoding {
  automatic,  // each line: UTF-8 when it is valid UTF-8, else Shift_JIS
  utf8,
  shift_jis,
};

// The outcome of decoding a line: the encoding it was read in, or the offset of the first byte
// that cannot be read.
struct Decoded {
  bool ok = false;
  Encoding encoding = Encoding::automatic;  // utf8 or shift_jis when ok
  size_t error_offset = 0;                  // when !ok
};

// Decodes `line` into `out`, replacing its contents. Strict UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF); a sequence cut off by the end of the line is an error at
// its first byte. A line valid in neither encoding fails with `automatic` at the later of the
// two offsets where the readings stop, which is where the fault most likely lies.
Decoded decode_line(std::string_view line, Encoding encoding, std::u32string& out);

// Reads the UTF-8 sequence at `at` of `text` into `code`: its length, or 0 when it is ill-formed
// (strictly, as decode_line reads it).
size_t utf8_sequence(std::string_view text, size_t at, char32_t& code);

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
