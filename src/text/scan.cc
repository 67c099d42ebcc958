/*
 * Reads a number at the start of a text by moving an index over its bytes, so no zero byte is
 * needed at the end. scan_int builds the value itself, while scan_real only matches the grammar
 * and hands the matched bytes to strtod. The skip helpers return the first index not skipped, at
 * most the text's size.
 */
#include <climits>
#include <cstdlib>
#include <string>

#include "text/text.h"

namespace {

size_t skip_scan_space(std::string_view text, size_t i) {
  while (i < text.size() && is_scan_space(text[i])) ++i;
  return i;
}

size_t skip_digits(std::string_view text, size_t i) {
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

}  // namespace

IntScan scan_int(std::string_view text) {
  IntScan scan;
  size_t i = skip_scan_space(text, 0);
  // The defaults of IntScan already say `end`.
  if (i == text.size()) return scan;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size() || !is_digit(text[i])) {
    scan.result = ScanResult::no_number;
    return scan;
  }
  long long value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    int digit = text[i] - '0';
    // Tested before multiplying, so that the sum below cannot overflow. LLONG_MAX ends in 7: after
    // LLONG_MAX / 10 a digit 7 still fits, and an 8 saturates.
    if (value > (LLONG_MAX - digit) / 10) {
      value = LLONG_MAX;
      i = skip_digits(text, i);
      break;
    }
    value = value * 10 + digit;
  }
  scan.result = ScanResult::number;
  scan.value = negative ? -value : value;
  return scan;
}

bool scan_real(std::string_view text, double& value, size_t* length) {
  size_t start = skip_scan_space(text, 0);
  size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t int_end = skip_digits(text, i);
  size_t digits = int_end - i;
  i = int_end;
  if (i < text.size() && text[i] == '.') {
    size_t frac_end = skip_digits(text, i + 1);
    // The point is not counted, so "." fails while "5." and ".5" pass.
    digits += frac_end - (i + 1);
    i = frac_end;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead without moving i: "2e+x" gives 2 with length 1.
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    size_t exp_end = skip_digits(text, e);
    if (exp_end > e) i = exp_end;  // an exponent marker without digits ends the number before it
  }
  // The matched text is plain decimal, which strtod converts exactly as the grammar means it.
  std::string number(text.substr(start, i - start));
  value = std::strtod(number.c_str(), nullptr);
  if (length != nullptr) *length = i;
  return true;
}
