/*
 * Checks format_real against a table of chosen values, around the limit below which values become
 * 0, and against printf's own output for many computed values. The last comparison needs a
 * reference that widens printf's exponent to three digits.
 */
#include "latex/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// The buffer has no room to spare and gets no terminator, so the string is built from the returned
// length.
std::string formatted(double value) {
  char out[max_real_text];
  return std::string(out, format_real(value, out));
}

// Rounding comes before the choice of form: 999999.5 rounds to seven digits and so takes an
// exponent. An exact -0.0 keeps its sign, since only nonzero values are replaced by 0.
TEST(NumberFormat, AsPercentG) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {272.0, "272"},
      {-12.899999999999999, "-12.9"},
      {8.966666666666667, "8.96667"},
      {-17.4, "-17.4"},
      {0.5, "0.5"},
      {100000.0, "100000"},
      {999999.0, "999999"},
      {999999.5, "1e+006"},
      {1e6, "1e+006"},
      {-2.5e7, "-2.5e+007"},
      {123456.5, "123456"},  // a tie rounds to even, as printf does
      {123457.5, "123458"},
      {0.0001, "0.0001"},
      {0.00001, "1e-005"},
      {-0.000025, "-2.5e-005"},
      {1e300, "1e+300"},
      {-1.7976931348623157e308, "-1.79769e+308"},
      {0.0, "0"},
      {-0.0, "-0"},
      {inf, "inf"},
      {-inf, "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.value), c.text) << c.value;
}

TEST(NumberFormat, RoundingNoiseAroundZeroIsZero) {
  EXPECT_EQ(formatted(3.6e-15), "0");
  EXPECT_EQ(formatted(-1.4e-14), "0");
  EXPECT_EQ(formatted(9.99e-10), "0");
  EXPECT_EQ(formatted(1e-300), "0");
  EXPECT_EQ(formatted(std::numeric_limits<double>::denorm_min()), "0");
  // From the threshold on, values are written as computed.
  EXPECT_EQ(formatted(1e-9), "1e-009");
  EXPECT_EQ(formatted(-2.5e-9), "-2.5e-009");
}

// printf's "%g" with its exponent widened to three digits.
std::string reference(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  std::string out = text;
  size_t e = out.find('e');
  // Counts the digits after the exponent's sign: "1e-05" has two, so one zero goes in, giving
  // "1e-005".
  if (e != std::string::npos && out.size() - (e + 2) < 3)
    out.insert(e + 2, 3 - (out.size() - (e + 2)), '0');
  return out;
}

TEST(NumberFormat, MatchesPrintfDigitForDigit) {
  // A fixed seed, so a failing index can be reproduced.
  std::mt19937_64 random(20261220);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-8, 12);
  for (int i = 0; i < 200000; ++i) {
    double value = mantissa(random) * std::pow(10.0, exponent(random));
    // printf would write these in exponent form, not as 0.
    if (std::fabs(value) < near_zero) continue;
    ASSERT_EQ(formatted(value), reference(value)) << i;
  }
  // Sums and products of millimetre figures, as the writers compute them.
  for (int a = 0; a < 3000; ++a) {
    double value = (a * 0.1 + 3.3) * 7 - 25.4 / (1 + a % 7);
    ASSERT_EQ(formatted(value), reference(value)) << a;
  }
}

}  // namespace
