// Byte-level text routines shared by every part of gumsheet. Text is 8-bit bytes; double-byte
// (Shift_JIS) characters are a lead byte and the byte after it, which is never tested.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A byte in 0x80..0x9F or 0xE0..0xFF begins a two-byte character.
constexpr bool is_lead_byte(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0;
}

// The length in bytes of the character that begins at `i`: 2 for a lead byte with a byte after
// it, else 1. A lead byte that ends the text stands alone.
constexpr size_t char_length(std::string_view text, size_t i) {
  return is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// A byte above 0x20 is visible; space and every control byte are not.
constexpr bool is_visible(unsigned char byte) {
  return byte > 0x20;
}

// White space as the C library's scanf skips it in the "C" locale.
constexpr bool is_scan_space(unsigned char byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// The bytes is_scan_space() accepts, for trim().
inline constexpr std::string_view scan_spaces = " \t\n\v\f\r";

// `text` without the bytes of `set` at its end; no trail byte of a double-byte character is a
// space or a control byte, so any of those may be in `set`.
constexpr std::string_view trim_end(std::string_view text, std::string_view set = " ") {
  size_t end = text.find_last_not_of(set);
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// `text` without the bytes of `set` at either end.
constexpr std::string_view trim(std::string_view text, std::string_view set = " ") {
  text = trim_end(text, set);
  size_t begin = text.find_first_not_of(set);
  return text.substr(begin == std::string_view::npos ? text.size() : begin);
}

constexpr bool is_digit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

// True when `text` is one or more of the digits 0..9 and nothing else.
constexpr bool is_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Lower-cases A..Z in place, stepping over double-byte characters whole.
void lower_sjis(std::string& text);

// The outcome of a "%d" scan.
enum class ScanResult {
  number,     // a number was converted
  no_number,  // a byte that cannot begin a number came first
  end,        // the text ended (or held only white space) before a number
};

struct IntScan {
  ScanResult result = ScanResult::end;
  long long value = 0;  // saturated to the range of long long
};

// Reads a decimal integer as "%d" does: white space, an optional sign, digits. A sign not
// followed by a digit is no number. Whatever follows the digits is ignored.
IntScan scan_int(std::string_view text);

// Reads a real number: white space, an optional sign, digits with an optional point (at least one
// digit in all), an optional exponent ("e" or "E", optional sign, digits). Hexadecimal forms,
// "inf" and "nan" are not numbers. Returns false when the text does not begin with a number.
// Values out of range become plus or minus infinity, or zero or a subnormal, as strtod gives them.
// With `length`, stores the count of bytes read, the white space before the number included.
bool scan_real(std::string_view text, double& value, size_t* length = nullptr);
