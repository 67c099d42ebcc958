/*
 * Lowers A to Z in place, testing just the byte where each char_length() step lands.
 */
#include "text/text.h"

void lower_sjis(std::string& text) {
  for (size_t i = 0; i < text.size(); i += char_length(text, i)) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + 0x20);
  }
}
