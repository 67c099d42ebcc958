/*
 * Picks the TeX engine from the document's first line and, for pLaTeX classes, adds the kanji code
 * and font maps. The otf map depends on a regex search of the preamble only, so body text cannot
 * trigger it.
 */
#include "pdf/engine.h"

#include <regex>
#include <string>

#include "form/sheet.h"
#include "text/encoding.h"

namespace pdf {

bool is_utf8(std::string_view text) {
  return utf8_error(text) == std::string_view::npos;
}

std::string_view preamble_of(std::string_view document) {
  size_t at = document.find("\n\\begin{document}");
  // The match starts at the line end before \begin{document}; adding 1 keeps that line end in the
  // preamble.
  return at == std::string_view::npos ? document : document.substr(0, at + 1);
}

bool loads_otf(std::string_view preamble) {
  static const std::regex load(
      R"(\\(RequirePackage|usepackage)\s*(\[[^\]]*\])?\s*\{([^}]*)\}|\\documentstyle\s*\[([^\]]*)\])");
  static const std::regex otf(R"((^|[\s,])otf($|[\s,]))");
  std::string text(preamble);
  for (std::sregex_iterator it(text.begin(), text.end(), load), end; it != end; ++it) {
    // Group 3 holds the package names, group 4 the \documentstyle options; `otf` then needs a
    // whole item, so "notf" does not count.
    std::string names = (*it)[3].matched ? (*it)[3].str() : (*it)[4].str();
    if (std::regex_search(names, otf)) return true;
  }
  return false;
}

Engine choose_engine(std::string_view document, std::optional<bool> utf8) {
  std::string_view style = document.substr(0, document.find('\n'));
  if (style.starts_with("\\documentstyle")) style.remove_prefix(14);
  Engine engine;
  if (!is_platex_class(style)) {
    engine.program = "latex";
    return engine;
  }
  engine.program = "platex";
  engine.options = {utf8.value_or(is_utf8(document)) ? "-kanji=utf8" : "-kanji=sjis"};
  engine.font_maps = {"ptex-haranoaji.map"};
  if (loads_otf(preamble_of(document))) engine.font_maps.push_back("otf-haranoaji.map");
  return engine;
}

}  // namespace pdf
