/*
 * Runs the text helpers over tables of inputs and streams the text or byte concerned into most
 * checks, so that a failure names its row. The functions answer in different ways: is_lead_byte
 * returns a verdict, lower_sjis edits its argument in place, scan_int returns a result with a
 * value, and scan_real returns success and writes its second argument only then. Both scanners
 * skip leading blanks and ignore whatever follows the number.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(LeadByte, RangesOfDoubleByteCharacters) {
  for (int byte : {0x80, 0x9F, 0xE0, 0xFF}) EXPECT_TRUE(is_lead_byte(byte)) << byte;
  for (int byte : {0x00, 0x41, 0x5C, 0x7F, 0xA0, 0xDF}) EXPECT_FALSE(is_lead_byte(byte)) << byte;
}

// The literals are split after \x83 because a hex escape takes every hex digit that follows:
// "\x83AB" would be read as one oversized escape.
TEST(LowerSjis, CapitalsOnlyAndSecondBytesUntouched) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"STICKER.EXE", "sticker.exe"},
      {"Mixed Case 123 @[`{", "mixed case 123 @[`{"},
      {"\x83"
       "A"
       "B",
       "\x83"
       "Ab"},  // "A" is the second byte of a double-byte character
      {"\xE0"
       "Z\\Q",
       "\xE0"
       "Z\\q"},
      {"\xC0"
       "A",
       "\xC0"
       "a"},               // 0xC0 is a single-byte katakana, not a lead byte
      {"X\x81", "x\x81"},  // a lead byte at the very end
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    lower_sjis(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(ScanInt, ThreeOutcomesLikePercentD) {
  struct Case {
    const char* text;
    ScanResult result;
    // Zero unless the result is number. Too many digits still count as a number: the value stops
    // at the largest long long or at its negation, which is one above the type's minimum.
    long long value;
  } cases[] = {
      {"12", ScanResult::number, 12},
      {"  -3", ScanResult::number, -3},
      {"+7x", ScanResult::number, 7},
      {"\t\n 12x34", ScanResult::number, 12},
      {"007", ScanResult::number, 7},
      {"", ScanResult::end, 0},
      {"  \t ", ScanResult::end, 0},
      {"abc", ScanResult::no_number, 0},
      {"-", ScanResult::no_number, 0},
      {"- 3", ScanResult::no_number, 0},
      {"x12", ScanResult::no_number, 0},
      {"99999999999999999999999", ScanResult::number, std::numeric_limits<long long>::max()},
      {"-99999999999999999999999", ScanResult::number, -std::numeric_limits<long long>::max()},
  };
  for (const Case& c : cases) {
    IntScan scan = scan_int(c.text);
    EXPECT_EQ(scan.result, c.result) << '"' << c.text << '"';
    EXPECT_EQ(scan.value, c.value) << '"' << c.text << '"';
  }
}

TEST(ScanReal, FollowsTheNumberGrammar) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},   {"12mm", 12},  {"-0.5", -0.5},    {".5", 0.5}, {"5.", 5},
      {"1e2", 100}, {"1E+2", 100}, {"2.5e-1x", 0.25}, {"1e", 1},   {"2E+", 2},
      {"3ex", 3},   {"  +4", 4},   {"0x10", 0},       {"1,5", 1},  {"1e-400", 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so the rows that give 0 prove that scan_real wrote it.
    double value = -1;
    ASSERT_TRUE(scan_real(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  double value = 0;
  ASSERT_TRUE(scan_real("1e999", value));
  EXPECT_TRUE(std::isinf(value) && value > 0);
  ASSERT_TRUE(scan_real("-1e999", value));
  EXPECT_TRUE(std::isinf(value) && value < 0);
  ASSERT_TRUE(scan_real("1e-320", value));
  EXPECT_GT(value, 0.0);  // subnormal, as strtod gives it
}

TEST(ScanReal, RejectsWhatIsNoNumber) {
  for (const char* text :
       {"", "  ", "x12", "-", "+", ".", "-.", "e5", "inf", "nan", "INF", "infinity", "A4"}) {
    double value = 42;
    EXPECT_FALSE(scan_real(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << text;
  }
}
