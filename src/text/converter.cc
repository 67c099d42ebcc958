/*
 * Wraps one iconv descriptor whose conversion state both methods share. convert() resets that
 * state and treats its input as complete, so a call to it between two convert_some() calls would
 * lose what the stream had kept.
 */
#include "text/converter.h"

#include <errno.h>

#include "text/error.h"
#include "text/messages.h"

Converter::Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
  if (cd_ == reinterpret_cast<iconv_t>(-1)) fatal(msg::no_conversion, from);
}

ptrdiff_t Converter::convert(std::string_view in, char* out, size_t out_size, size_t& stop) {
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  char* in_at = const_cast<char*>(in.data());
  size_t in_left = in.size();
  char* out_at = out;
  size_t out_left = out_size;
  // The second call, without input, writes whatever closing bytes a stateful encoding needs; if it
  // fails, `stop` is the input's full length.
  if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1) ||
      iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<size_t>(-1)) {
    stop = static_cast<size_t>(in_at - in.data());
    return -1;
  }
  return out_at - out;
}

size_t Converter::convert_some(std::string_view in, std::string& out, bool& incomplete) {
  char* in_at = const_cast<char*>(in.data());
  size_t in_left = in.size();
  incomplete = false;
  while (in_left > 0) {
    // Every encoding here gives at most three bytes of UTF-8 for each byte read.
    size_t old_size = out.size();
    out.resize(old_size + 3 * in_left + 8);
    char* out_at = out.data() + old_size;
    size_t out_left = out.size() - old_size;
    size_t done = iconv(cd_, &in_at, &in_left, &out_at, &out_left);
    // Saved at once, because the resize below may change errno.
    int error = errno;
    out.resize(static_cast<size_t>(out_at - out.data()));
    if (done != static_cast<size_t>(-1)) break;
    // The output was full: the next round makes room for the input still left.
    if (error == E2BIG) continue;
    // EINVAL means that the input ends inside a sequence; other errors mean that it cannot be
    // read.
    incomplete = error == EINVAL;
    break;
  }
  return in.size() - in_left;
}
