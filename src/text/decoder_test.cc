/*
 * Checks the decoder against a table of byte strings, each with the text and the stop it should
 * give, and checks the wording of the error. The local decode() feeds a Decoder in blocks as a
 * reader of a file would and gathers the result in an Outcome. Each row runs with several block
 * sizes and has to give the same Outcome, so that where a block ends never shows.
 */
#include "text/decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"

namespace {

struct Outcome {
  Outcome() = default;
  // Not explicit, and with defaults for the stop, so that a row that decodes to its end can give
  // its text alone.
  Outcome(std::string utf8, bool stop = false, size_t offset = 0, std::string bytes = "")
      : text(std::move(utf8)), stopped(stop), line_offset(offset), bad(std::move(bytes)) {}

  std::string text;  // the UTF-8 before any stop
  bool stopped = false;
  size_t line_offset = 0;
  std::string bad;
  bool operator==(const Outcome&) const = default;
};

// Lets a failed EXPECT_EQ show the text and the offset in readable form.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "\"" << o.text << "\"" << (o.stopped ? " stopped at " : "")
             << (o.stopped ? std::to_string(o.line_offset) : "");
}

// Decodes `bytes` in blocks of `block` bytes.
Outcome decode(std::string_view bytes, Encoding encoding, size_t block) {
  Decoder decoder(encoding);
  Outcome outcome;
  // The loop has no condition of its own, so that even empty input makes one call with `last` set.
  for (size_t at = 0;; at += block) {
    std::string_view part = at < bytes.size() ? bytes.substr(at, block) : std::string_view();
    // Five bytes in blocks of two begin at 0, 2 and 4; the block at 4 is the last, as 4 + 2
    // reaches past 5.
    bool last = at + block >= bytes.size();
    if (!decoder.decode(part, last, outcome.text)) break;
    if (last) break;
  }
  if (const std::optional<DecodeStop>& stop = decoder.stop()) {
    outcome.stopped = true;
    outcome.line_offset = stop->line_offset;
    outcome.bad = stop->bytes;
  }
  return outcome;
}

// Offsets count bytes of the source, not characters: in "Müller " the ü takes two bytes, so the
// stray 0xFF is at 8. UTF-16 rows give std::string a length, because a plain literal would end at
// its first zero byte. A cut-off or ill-formed sequence reports its first byte, or its first code
// unit in UTF-16.
TEST(Decoder, ReadsEachEncodingWholeOrInPieces) {
  using E = Encoding;
  const struct {
    const char* name;
    std::string bytes;
    Encoding encoding;
    Outcome expected;
  } cases[] = {
      {"ascii", "a\\b~\n", E::utf8, {"a\\b~\n"}},
      {"utf-8 with its mark", "\xEF\xBB\xBFK\xC3\xB6ln \xF0\xA0\xAE\x9F", E::utf8, {"Köln 𠮟"}},
      {"utf-8: a stray byte on the second line",
       "ok\nM\xC3\xBCller \xFF!",
       E::utf8,
       {"ok\nMüller ", true, 8, "\xFF"}},
      {"utf-8 cut off at the end", "abc\xE6\x97", E::utf8, {"abc", true, 3, "\xE6"}},
      {"utf-8 surrogate", "x\xED\xA0\x80", E::utf8, {"x", true, 1, "\xED"}},
      // Shift_JIS second bytes that are ASCII specials belong to their character.
      {"cp932",
       "\x95\x5C\x94\x5C\x83\x7B \xFB\xFC\xFA\xB1\x87\x40\x87\x8A \xCA\xDD",
       E::shift_jis,
       {"表能ボ 髙﨑①㈱ ﾊﾝ"}},
      {"cp932 after CR LF", "a\r\nb\x95 ", E::shift_jis, {"a\r\nb", true, 1, "\x95"}},
      {"cp932 lead at the end", "ab\x95", E::shift_jis, {"ab", true, 2, "\x95"}},
      {"cp932 has no 0xFD", "\xFD", E::shift_jis, {"", true, 0, "\xFD"}},
      {"windows-1252 0x80-0x9F",
       "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99"
       "\x9A\x9B\x9C\x9E\x9F",
       E::windows_1252,
       {"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"}},
      {"windows-1252 letters",
       "Fran\xE7oise \xC5sa \xDF\xFF",
       E::windows_1252,
       {"Françoise Åsa ßÿ"}},
      {"windows-1252 has no 0x81", "ab\rcd\x81", E::windows_1252, {"ab\rcd", true, 2, "\x81"}},
      {"utf-16le with its mark",
       std::string("\xFF\xFEK\0\xF6\0\n\0=\xD8\x00\xDE", 12),
       E::utf16,
       {"Kö\n😀"}},
      {"utf-16be with its mark", std::string("\xFE\xFF\0K\0\xF6", 6), E::utf16, {"Kö"}},
      {"utf-16 without a mark: zero bytes second", std::string("a\0b\0", 4), E::utf16, {"ab"}},
      {"utf-16 without a mark: zero bytes first", std::string("\0a\0b", 4), E::utf16, {"ab"}},
      {"utf-16le: a lone low surrogate on line 2",
       std::string("\xFF\xFEx\0\r\0\n\0y\0\x00\xDCz\0", 14),
       E::utf16,
       {"x\r\ny", true, 2, std::string("\x00\xDC", 2)}},
      {"utf-16le: an odd byte at the end",
       std::string("\xFF\xFEx\0y", 5),
       E::utf16,
       {"x", true, 2, "y"}},
  };
  for (const auto& c : cases) {
    // One byte splits each multi-byte sequence and mark, two split the UTF-8 mark, three fall out
    // of step with UTF-16 code units, and 1000 takes any row whole.
    for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{1000}}) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
      EXPECT_EQ(decode(c.bytes, c.encoding, block), c.expected);
    }
  }
}

// The offsets are 0-based and the message 1-based: 8 becomes byte 9, and 2 becomes byte 3. The
// second case also shows that utf16le is reported plainly as UTF-16, with both bytes of the unit.
TEST(Decoder, ErrorNamesTheLineAndTheByte) {
  EXPECT_EQ(fixtures::error_of([] {
              decode_error(DecodeStop{8, "\x81"}, Encoding::windows_1252,
                           TextPlace("k.csv", 3, 2, "City"));
            }),
            "ERROR: not Windows-1252 : k.csv:3: column 2 (City): byte 9 (0x81)\n");
  EXPECT_EQ(fixtures::error_of([] {
              decode_error(DecodeStop{2, std::string("\x00\xDC", 2)}, Encoding::utf16le,
                           TextPlace("u.txt", 2));
            }),
            "ERROR: not UTF-16 : u.txt:2: byte 3 (0x00 0xDC)\n");
}

}  // namespace
