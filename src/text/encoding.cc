/*
 * Names the encodings, checks and writes UTF-8, and tells which characters belong to JIS X 0208.
 * decode_utf8() and utf8_error() both step through the text with utf8_sequence() and so accept the
 * same input. The two JIS X 0208 tests ask iconv once for a code and keep the answer in a static
 * table, so they are not meant for several threads. find_dropped_sjis() walks Shift_JIS text by
 * characters and uses one of those tests on each well-formed pair.
 */
#include "text/encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/converter.h"
#include "text/error.h"
#include "text/messages.h"

namespace {

// Matches the machine's byte order, so that a char32_t can be passed to iconv or filled by it as
// raw bytes.
constexpr const char* utf32_native =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

}  // namespace

bool decode_utf8(std::string_view line, std::u32string& out) {
  // Sized once for the worst case, so that the loop can write through a bare pointer; the resize
  // at the end cuts it to the code points written.
  out.resize(line.size());  // a byte gives at most one code point
  char32_t* to = out.data();
  for (size_t at = 0; at < line.size();) {
    // ASCII, most of any text, without the call.
    if (static_cast<unsigned char>(line[at]) < 0x80) {
      *to++ = static_cast<unsigned char>(line[at++]);
      continue;
    }
    char32_t code;
    size_t length = utf8_sequence(line, at, code);
    if (length == 0) {
      out.clear();
      return false;
    }
    *to++ = code;
    at += length;
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return true;
}

namespace {

constexpr bool is_sjis_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool is_sjis_trail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Whether the two-byte Shift_JIS code `bytes` stands for a character of JIS X 0208: the C
// library's SHIFT_JIS holds exactly those. Remembered per code.
bool is_jis_x0208_sjis(std::string_view bytes) {
  // Opened at the first call and kept; a C library without this conversion ends in fatal() there.
  static Converter sjis(utf32_native, "SHIFT_JIS");
  static std::array<uint8_t, 0x10000> known{};  // 0: not asked yet, 1: no, 2: yes
  // The two bytes form the index: 83 7B is entry 0x837B. Without the unsigned casts a byte from
  // 0x80 up could make it negative.
  uint8_t& answer =
      known[static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1])];
  if (answer == 0) {
    char32_t code[2];
    size_t stop;
    answer = sjis.convert(bytes, reinterpret_cast<char*>(code), sizeof code, stop) < 0 ? 1 : 2;
  }
  return answer == 2;
}

}  // namespace

std::optional<Encoding> encoding_named(std::string_view name) {
  std::string lower(name);
  // Changes ASCII letters alone, so the result does not depend on the locale.
  for (char& byte : lower) {
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
  }
  if (lower == "utf-8" || lower == "utf8") return Encoding::utf8;
  if (lower == "utf-16" || lower == "utf16") return Encoding::utf16;
  if (lower == "shift_jis" || lower == "sjis" || lower == "cp932") return Encoding::shift_jis;
  if (lower == "windows-1252" || lower == "cp1252" || lower == "latin1") {
    return Encoding::windows_1252;
  }
  return std::nullopt;
}

std::string_view encoding_label(Encoding encoding) {
  switch (encoding) {
    case Encoding::automatic:
      break;
    case Encoding::utf8:
      return "UTF-8";
    case Encoding::utf16:
      return "UTF-16";
    case Encoding::utf16le:
      return "UTF-16LE";
    case Encoding::utf16be:
      return "UTF-16BE";
    case Encoding::shift_jis:
      return "Shift_JIS";
    case Encoding::windows_1252:
      return "Windows-1252";
  }
  return "automatic";
}

size_t ascii_end(std::string_view text, size_t at) {
  uint64_t word;
  // The mask picks the top bit of each of the eight bytes, so a zero result means that they are
  // all ASCII. memcpy reads the word at any alignment.
  while (at + sizeof word <= text.size() &&
         (std::memcpy(&word, text.data() + at, sizeof word), (word & 0x8080808080808080ull) == 0)) {
    at += sizeof word;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

size_t utf8_error(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    // May reach the end of the text, where utf8_sequence() must not be called, as it reads the
    // byte at `at` unchecked.
    at = ascii_end(text, at);
    if (at == text.size()) break;
    char32_t code;
    size_t length = utf8_sequence(text, at, code);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

void append_utf8(std::string& out, char32_t code) {
  char bytes[4];
  size_t length;
  if (code < 0x80) {
    bytes[0] = static_cast<char>(code);
    length = 1;
  } else if (code < 0x800) {
    // The lead byte takes the bits above the continuation bytes: U+00F6 gives 0xC0 | 3 = C3 here,
    // and the loop below adds 0x80 | 0x36 = B6.
    bytes[0] = static_cast<char>(0xC0 | code >> 6);
    length = 2;
  } else if (code < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | code >> 12);
    length = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | code >> 18);
    length = 4;
  }
  // The continuation bytes, six bits each, the last the lowest.
  for (size_t i = length - 1; i > 0; --i, code >>= 6) {
    bytes[i] = static_cast<char>(0x80 | (code & 0x3F));
  }
  out.append(bytes, length);
}

bool is_jis_x0208(char32_t code) {
  // JIS X 0208 lies wholly in the Basic Multilingual Plane, and its ASCII is not pTeX's kanji.
  if (code < 0x80 || code >= 0x10000 || (code >= 0xD800 && code <= 0xDFFF)) return false;
  static Converter euc("EUC-JP", utf32_native);
  static std::array<uint8_t, 0x10000> known{};  // 0: not asked yet, 1: no, 2: yes
  uint8_t& answer = known[code];
  if (answer == 0) {
    unsigned char euc_bytes[8];
    size_t stop;
    ptrdiff_t length =
        euc.convert(std::string_view(reinterpret_cast<const char*>(&code), sizeof code),
                    reinterpret_cast<char*>(euc_bytes), sizeof euc_bytes, stop);
    // The length alone is not enough: EUC-JP also writes half-width katakana as two bytes, the
    // first of them 0x8E. A failed conversion has length -1 and counts as no.
    bool two_bytes = length == 2 && euc_bytes[0] >= 0xA1 && euc_bytes[0] <= 0xFE &&
                     euc_bytes[1] >= 0xA1 && euc_bytes[1] <= 0xFE;
    answer = two_bytes ? 2 : 1;
  }
  return answer == 2;
}

std::optional<SjisDropped> find_dropped_sjis(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      ++at;
      continue;
    }
    // These bytes are whole characters by themselves, so the one byte is reported without a look
    // at the next.
    if (byte >= 0xA1 && byte <= 0xDF) {
      return SjisDropped{text.substr(at, 1)};
    }
    // A lead byte at the end or before an impossible second byte is reported alone, since what
    // follows is not part of it.
    if (!is_sjis_lead(byte) || at + 1 == text.size() ||
        !is_sjis_trail(static_cast<unsigned char>(text[at + 1]))) {
      return SjisDropped{text.substr(at, 1)};
    }
    std::string_view bytes = text.substr(at, 2);
    if (!is_jis_x0208_sjis(bytes)) return SjisDropped{bytes};
    // Passes both bytes, so that a second byte such as 0x5C is never read as a character of its
    // own.
    at += 2;
  }
  return std::nullopt;
}
