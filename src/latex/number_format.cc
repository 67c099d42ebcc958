#include "latex/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

size_t format_real(double value, char* out) {
  if (value != 0.0 && std::fabs(value) < near_zero) value = 0.0;
  char* end = std::to_chars(out, out + max_real_text, value, std::chars_format::general, 6).ptr;
  size_t length = static_cast<size_t>(end - out);
  // to_chars writes at least two exponent digits, as printf does; widen them to three.
  char* e = static_cast<char*>(std::memchr(out, 'e', length));
  if (e != nullptr) {
    char* digits = e + 2;  // past the sign
    size_t count = static_cast<size_t>(end - digits);
    if (count < 3) {
      size_t pad = 3 - count;
      std::memmove(digits + pad, digits, count);
      std::memset(digits, '0', pad);
      length += pad;
    }
  }
  return length;
}
