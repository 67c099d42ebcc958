// Which engine a document needs, with which kanji code, and which font maps make dvipdfmx embed
// every font of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

struct Engine {
  std::string program;                 // "platex" or "latex"
  std::vector<std::string> options;    // for the engine: the kanji code
  std::vector<std::string> font_maps;  // for dvipdfmx, each after -f
};

// platex for the pLaTeX classes, reading the document as UTF-8 when it is valid UTF-8 and as
// Shift_JIS otherwise, with the Harano Aji maps of pTeX and, when the preamble loads otf, of otf;
// latex with the default maps for every other class. `utf8`, when known, says whether the
// document is valid UTF-8, so that it is not read once more to find out.
Engine choose_engine(std::string_view document, std::optional<bool> utf8 = std::nullopt);

bool is_utf8(std::string_view text);

// The lines before \begin{document} (the whole text when there is none).
std::string_view preamble_of(std::string_view document);

// Whether `preamble` loads the otf package (as a package or a \documentstyle option).
bool loads_otf(std::string_view preamble);

}  // namespace pdf
