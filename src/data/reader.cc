#include <cstring>

#include "data/data.h"
#include "text/text.h"

int16_t DataReader::read_data_line() {
  if (pushed_back_ != 0) {
    pushed_back_ = 0;
    return 1;
  }
  for (;;) {
    // A long line arrives in pieces, and each piece is a line of its own from here on.
    size_t count = input_.read_line(line_, line_size);
    if (count == 0) return 0;
    // A zero byte ends the text; whatever follows it on the line is lost.
    length_ = strnlen(line_, count);

    size_t first = 0;
    while (first < length_ && !is_visible(static_cast<unsigned char>(line_[first]))) ++first;
    if (first == length_) {
      line_[0] = '\0';
      length_ = 0;
      return 1;
    }
    if (line_[first] == '%') continue;
    // White space before the first visible byte stays as it is. A line feed can only be the
    // last byte; the text ends at the zero byte found above, where strcspn stops.
    if (line_[length_ - 1] == '\n') line_[length_ - 1] = ' ';
    for (char* at = line_ + first; *(at += std::strcspn(at, "\r\t")) != '\0'; ++at) *at = ' ';
    return 1;
  }
}
