/*
 * Checks UTF-8 coding, the names of encodings, membership in JIS X 0208 and the search for
 * Shift_JIS bytes that have to be dropped. Small tables pin down the edge cases, and sweeps over
 * whole ranges catch what a table misses. The tests share no state and can run in any order. Two
 * of them meet in one number: 6879 characters, counted once over code points and once over
 * two-byte codes, so a change to either side alone makes its test fail.
 */
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, EncodesWhatItDecodes) {
  // Both sides of the steps from two to three bytes (U+07FF, U+0800) and from three to four
  // (U+FFFF, U+10000), with the first and last code points.
  for (char32_t code :
       {U'\0', U'A', U'\u00fc', U'\u07ff', U'\u0800', U'\uffff', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    append_utf8(bytes, code);
    EXPECT_EQ(utf8_error(bytes), std::string::npos);
    std::u32string back;
    ASSERT_TRUE(decode_utf8(bytes, back));
    // Built by count, so that U+0000 is compared as a string of one character, not as an empty
    // one.
    EXPECT_EQ(back, std::u32string(1, code));
  }
}

TEST(Utf8, DecodesStrictly) {
  // Filled beforehand to show that decoding replaces the old text and does not append to it.
  std::u32string out = U"old";
  EXPECT_TRUE(decode_utf8("\xc3\xbc\xe6\x97\xa5\xf0\xa0\xae\x9f", out));
  EXPECT_EQ(out, U"\u00fc\u65e5\U00020B9F");
  // Overlong forms, surrogates, beyond U+10FFFF, a sequence cut off, Shift_JIS.
  for (std::string_view bad : {"ab\xc0\xaf", "\xe0\x80\xaf", "x\xed\xa0\x80", "\xf4\x90\x80\x80",
                               "abc\xe6\x97", "\x95\x5c"}) {
    EXPECT_FALSE(decode_utf8(bad, out)) << bad;
    // A failure leaves nothing behind, not even the valid "ab" or "x" before the broken sequence.
    EXPECT_EQ(out, U"");
  }
}

TEST(Utf8, AsciiRunsEndAtTheFirstByteBeyondAsciiWhereverItStands) {
  // A byte beyond ASCII at every place of two eight-byte words and their edges, from every start.
  for (size_t size = 0; size <= 20; ++size) {
    // The last round, `high` equal to `size`, leaves the text pure ASCII.
    for (size_t high = 0; high <= size; ++high) {
      std::string text(size, 'a');
      if (high < size) text[high] = '\x80';
      for (size_t from = 0; from <= size; ++from) {
        // With size 10 and high 3, a search from 3 stops at once at 3, while one from 4 has passed
        // the byte and runs to 10.
        EXPECT_EQ(ascii_end(text, from), from <= high ? high : size)
            << size << " " << high << " " << from;
      }
    }
  }
  // The offset of a bad byte after a long run of ASCII.
  EXPECT_EQ(utf8_error(std::string(19, 'x') + "\xc3\xbc" + "\xff"), 21u);
}

TEST(EncodingNames, OfTheOptionAndOfTheMessages) {
  const struct {
    const char* name;
    std::optional<Encoding> encoding;
  } cases[] = {
      {"utf-8", Encoding::utf8},          {"UTF-8", Encoding::utf8},
      {"utf-16", Encoding::utf16},        {"shift_jis", Encoding::shift_jis},
      {"cp932", Encoding::shift_jis},     {"Windows-1252", Encoding::windows_1252},
      {"cp1252", Encoding::windows_1252}, {"latin1", Encoding::windows_1252},
      {"koi8-r", std::nullopt},           {"", std::nullopt},
      {"utf-16le", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(encoding_named(c.name), c.encoding) << c.name;
  EXPECT_EQ(encoding_label(Encoding::windows_1252), "Windows-1252");
  EXPECT_EQ(encoding_label(Encoding::utf16be), "UTF-16BE");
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
  // Planes 0 to 2, surrogates included: a character wrongly taken in or left out shifts the total
  // even when no sample above names it.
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
    // The assertion above has matched `got` with `found`, so only rows that expect a find go on;
    // the offset and text of the others are fillers.
    if (!got) continue;
    // The result must be a view into the searched string itself, as the subtraction needs: for
    // "\x88\x9f\xfb\xfc" it gives 2, past the one good kanji.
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
  // CP932 has second codes for some of these characters (≒ is 0x81E0 and 0x8790), so accepting the
  // extension rows would push the total above this.
  EXPECT_EQ(accepted, 6879);
}

}  // namespace
