#include "pdf/engine.h"

#include <regex>
#include <string>

bool is_platex_class(std::string_view style) {
  size_t at = style.find_first_not_of(" \t");
  if (at == std::string_view::npos) return false;
  if (style[at] == '[') {
    at = style.find(']', at);
    if (at == std::string_view::npos) return false;
    at = style.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos) return false;
  }
  if (style[at] != '{') return false;
  size_t end = style.find('}', at);
  if (end == std::string_view::npos) return false;
  std::string_view name = style.substr(at + 1, end - at - 1);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  for (std::string_view platex : {"jarticle", "jreport", "jbook", "tarticle", "treport", "tbook"}) {
    if (name == platex) return true;
  }
  return name.size() > 2 && name.starts_with("js");
}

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
