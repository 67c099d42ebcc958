// Reals as the document writes them: printf's "%g" (six significant digits, trailing zeros
// dropped, exponent form below 1e-4 and from 1e6 on) with the exponent in three digits
// (1e+006), and values off zero only by rounding noise written as 0.
#pragma once

#include <cstddef>

// Longest text format_real writes, e.g. "-1.23457e+308".
inline constexpr size_t max_real_text = 16;

// Magnitudes below this (but not zero itself) are written as 0: LaTeX reads no exponent form.
inline constexpr double near_zero = 1e-9;

// Writes `value` into `out` (room for max_real_text bytes) and returns the length; no terminator.
size_t format_real(double value, char* out);
