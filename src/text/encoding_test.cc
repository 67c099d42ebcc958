#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  Encoding encoding;
  Decoded expected;
  std::u32string text;  // when expected.ok
};

TEST(DecodeLine, ReadsEachEncodingAndReportsTheFirstBadByte) {
  using E = Encoding;
  const std::vector<DecodeCase> cases = {
      {"empty", "", E::automatic, {true, E::utf8, 0}, U""},
      {"ascii", "a\\b~", E::automatic, {true, E::utf8, 0}, U"a\\b~"},
      {"utf8 of every length",
       "\xc3\xbc\xe6\x97\xa5\xf0\xa0\xae\x9f",
       E::automatic,
       {true, E::utf8, 0},
       U"\u00fc\u65e5\U00020B9F"},
      {"highest code point", "\xf4\x8f\xbf\xbf", E::utf8, {true, E::utf8, 0}, U"\U0010FFFF"},
      // Shift_JIS second bytes that are ASCII specials belong to their character.
      {"sjis second bytes",
       "\x95\x5c\x94\x5c\x83\x5c\x83\x7b\x83\x7d\x83\x5e\x83\x5f\x83\x7e",
       E::automatic,
       {true, E::shift_jis, 0},
       U"表能ソボマタダミ"},
      {"sjis backslash and tilde", "\\~", E::shift_jis, {true, E::shift_jis, 0}, U"\\~"},
      {"cp932 extensions",
       "\xfb\xfc\xfa\xb1\x87\x40\x87\x8a",
       E::automatic,
       {true, E::shift_jis, 0},
       U"髙﨑①㈱"},
      {"half-width katakana", "\xca\xdd\xb6\xb8", E::automatic, {true, E::shift_jis, 0}, U"ﾊﾝｶｸ"},
      {"user-defined area", "\xf0\x40", E::shift_jis, {true, E::shift_jis, 0}, U"\uE000"},
      // Readings that fail.
      {"overlong", "ab\xc0\xaf", E::utf8, {false, E::utf8, 2}, U""},
      {"overlong three bytes", "\xe0\x80\xaf", E::utf8, {false, E::utf8, 0}, U""},
      {"surrogate", "x\xed\xa0\x80", E::utf8, {false, E::utf8, 1}, U""},
      {"above U+10FFFF", "\xf4\x90\x80\x80", E::utf8, {false, E::utf8, 0}, U""},
      {"cut at the end", "abc\xe6\x97", E::utf8, {false, E::utf8, 3}, U""},
      {"sjis as forced utf8", "\x95\x5c", E::utf8, {false, E::utf8, 0}, U""},
      {"utf8 as forced sjis", "\xe2\x80\x94", E::shift_jis, {false, E::shift_jis, 2}, U""},
      {"sjis lead cut at the end", "ab\x95", E::shift_jis, {false, E::shift_jis, 2}, U""},
      {"neither: stray byte", "M\xc3\xbcller \xff", E::automatic, {false, E::automatic, 8}, U""},
      {"neither: after kanji", "\x95\x5c\x80", E::automatic, {false, E::automatic, 2}, U""},
      {"neither: 0xFD", "\xfd", E::automatic, {false, E::automatic, 0}, U""},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::u32string out = U"old";
    Decoded got = decode_line(c.bytes, c.encoding, out);
    EXPECT_EQ(got.ok, c.expected.ok);
    if (got.ok) {
      EXPECT_EQ(got.encoding, c.expected.encoding);
      EXPECT_EQ(out, c.text);
    } else {
      EXPECT_EQ(got.encoding, c.expected.encoding);
      EXPECT_EQ(got.error_offset, c.expected.error_offset);
    }
  }
}

TEST(Utf8, EncodesWhatItDecodes) {
  for (char32_t code :
       {U'\0', U'A', U'\u00fc', U'\u07ff', U'\u0800', U'\uffff', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    append_utf8(bytes, code);
    EXPECT_EQ(utf8_error(bytes), std::string::npos);
    std::u32string back;
    ASSERT_TRUE(decode_line(bytes, Encoding::utf8, back).ok);
    EXPECT_EQ(back, std::u32string(1, code));
  }
}

TEST(JisX0208, HoldsExactlyItsCharacters) {
  for (char32_t code : {U'日', U'ア', U'ー', U'〒', U'α', U'Я', U'§', U'¢', U'〜', U'‖'}) {
    EXPECT_TRUE(is_jis_x0208(code)) << static_cast<unsigned>(code);
  }
  // ASCII, CP932 extensions and CP932's forms of JIS characters, JIS X 0212 and 0213,
  // half-width katakana, accented Latin.
  for (char32_t code : {U'A', U'\\', U'髙', U'﨑', U'①', U'㈱', U'～', U'∥', U'－', U'￠', U'ﾊ',
                        U'ü', U'\U00020B9F', U'\uE000', char32_t{0xD800}}) {
    EXPECT_FALSE(is_jis_x0208(code)) << static_cast<unsigned>(code);
  }
  int count = 0;
  for (char32_t code = 0; code < 0x30000; ++code) count += is_jis_x0208(code);
  EXPECT_EQ(count, 6879);  // the characters of JIS X 0208 (1990)
}

TEST(FindDroppedSjis, FindsTheFirstCharacterPtexCannotPrint) {
  struct Case {
    const char* name;
    std::string bytes;
    bool found;
    size_t offset;
    std::string dropped;
  };
  const std::vector<Case> cases = {
      {"ascii and kanji", "a\\b \x95\x5c\x94\x5c\x83\x5c\x83\x7b\x83\x7d\x83\x5e\x83\x5f\x83\x7e",
       false, 0, ""},
      {"nec row 13", "ab\x87\x40", true, 2, "\x87\x40"},
      {"nec row 13 ltd", "\x87\x8a", true, 0, "\x87\x8a"},
      {"ibm extension", "\x88\x9f\xfb\xfc", true, 2, "\xfb\xfc"},
      {"nec-selected ibm extension", "\xed\x40", true, 0, "\xed\x40"},
      {"ibm extension saki", "\xfa\xb1", true, 0, "\xfa\xb1"},
      {"user-defined area", "\xf0\x40", true, 0, "\xf0\x40"},
      {"half-width katakana", "\x95\x5c\xca", true, 2, "\xca"},
      {"unassigned cell", "\x81\xad", true, 0, "\x81\xad"},
      {"byte beginning nothing", "x\x80y", true, 1, "\x80"},
      {"lead at the end", "x\x95", true, 1, "\x95"},
      {"lead before a space", "\x95 ", true, 0, "\x95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SjisDropped> got = find_dropped_sjis(c.bytes);
    ASSERT_EQ(got.has_value(), c.found);
    if (!got) continue;
    EXPECT_EQ(static_cast<size_t>(got->bytes.data() - c.bytes.data()), c.offset);
    EXPECT_EQ(got->bytes, c.dropped);
  }
}

TEST(FindDroppedSjis, AcceptsEveryCharacterOfJisX0208) {
  // Every two-byte code of rows 1 to 94 that CP932 reads as a character of JIS X 0208 and that
  // lies outside the extension rows.
  int accepted = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      accepted += !find_dropped_sjis(bytes).has_value();
    }
  }
  EXPECT_EQ(accepted, 6879);
}

}  // namespace
