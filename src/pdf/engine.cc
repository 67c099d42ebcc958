#include "pdf/engine.h"

#include <regex>
#include <string>

#include "form/sheet.h"

namespace pdf {

bool is_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    if (length == 3 && ((lead == 0xE0 && static_cast<unsigned char>(text[i + 1]) < 0xA0) ||
                        (lead == 0xED && static_cast<unsigned char>(text[i + 1]) >= 0xA0))) {
      return false;
    }
    if (length == 4 && ((lead == 0xF0 && static_cast<unsigned char>(text[i + 1]) < 0x90) ||
                        (lead == 0xF4 && static_cast<unsigned char>(text[i + 1]) >= 0x90))) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string_view preamble_of(std::string_view document) {
  size_t at = document.find("\n\\begin{document}");
  return at == std::string_view::npos ? document : document.substr(0, at + 1);
}

bool loads_otf(std::string_view preamble) {
  static const std::regex load(
      R"(\\(RequirePackage|usepackage)\s*(\[[^\]]*\])?\s*\{([^}]*)\}|\\documentstyle\s*\[([^\]]*)\])");
  static const std::regex otf(R"((^|[\s,])otf($|[\s,]))");
  std::string text(preamble);
  for (std::sregex_iterator it(text.begin(), text.end(), load), end; it != end; ++it) {
    std::string names = (*it)[3].matched ? (*it)[3].str() : (*it)[4].str();
    if (std::regex_search(names, otf)) return true;
  }
  return false;
}

Engine choose_engine(std::string_view document) {
  std::string_view style = document.substr(0, document.find('\n'));
  if (style.starts_with("\\documentstyle")) style.remove_prefix(14);
  Engine engine;
  if (!is_platex_class(style)) {
    engine.program = "latex";
    return engine;
  }
  engine.program = "platex";
  engine.options = {is_utf8(document) ? "-kanji=utf8" : "-kanji=sjis"};
  engine.font_maps = {"ptex-haranoaji.map"};
  if (loads_otf(preamble_of(document))) engine.font_maps.push_back("otf-haranoaji.map");
  return engine;
}

}  // namespace pdf
