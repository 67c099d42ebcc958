// One conversion of the C library's iconv, opened once and kept: the encodings of the text
// module are the C library's, not tables of our own.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

class Converter {
 public:
  // Opens the conversion; a C library that lacks it is a fatal error naming `from`.
  Converter(const char* to, const char* from);
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in` whole into `out` (room for `out_size` bytes), from the initial state. Returns
  // the number of bytes written, or -1 with `stop` the offset of the input where it failed.
  ptrdiff_t convert(std::string_view in, char* out, size_t out_size, size_t& stop);

  // Converts as much of `in` as it can, appending to `out`, and returns the count of input bytes
  // taken. `incomplete` tells why it stopped short: a sequence that the end of `in` cuts off
  // (true), or one that cannot be read (false). The state is kept between calls.
  size_t convert_some(std::string_view in, std::string& out, bool& incomplete);

 private:
  iconv_t cd_;
};
