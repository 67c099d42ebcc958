#include "text/text.h"

void lower_sjis(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (is_lead_byte(byte)) {
      if (i + 1 < text.size()) ++i;
    } else if (byte >= 'A' && byte <= 'Z') {
      text[i] = static_cast<char>(byte + 0x20);
    }
  }
}
