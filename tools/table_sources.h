// The sources of the character tables that gumsheet carries: Unicode's canonical decompositions
// (through ICU), the Japanese font's character collection (the Adobe-Japan1 CMap for UTF-32 that
// TeX Live ships) and the letters of the T5 (Vietnamese) font encoding (LaTeX's t5enc.def). The
// table generator writes the tables from these, and the tests hold the tables against them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace table_sources {

// A character whose canonical decomposition is a base letter and combining accents.
struct Decomposition {
  char32_t code = 0;
  char32_t base = 0;
  std::vector<char32_t> marks;  // in canonical order
};

// Every character that decomposes (NFD) into a Latin letter (a-z, A-Z, Æ æ Ø ø) and one or more
// of the combining accents LaTeX can set (grave, acute, circumflex, tilde, macron, breve, dot
// above, diaeresis, hook above, ring, double acute, caron, horn, dot below, cedilla, ogonek),
// in code point order.
std::vector<Decomposition> latin_decompositions();

// The code points that the CMap text `cmap` maps to a glyph, as ranges of consecutive code
// points (first, last) in order.
std::vector<std::pair<char32_t, char32_t>> cmap_ranges(const std::string& cmap);

// The CIDs that the CID-keyed OpenType font `otf` (the bytes of the file) has glyphs for, in
// order; nothing when it is not such a font.
std::optional<std::vector<unsigned>> font_cids(const std::string& otf);

// The code points of `ranges` (as cmap_ranges gives them) whose CID in the CMap text `cmap` is
// one of `cids`, as ranges again.
std::vector<std::pair<char32_t, char32_t>> printable_ranges(const std::string& cmap,
                                                            const std::vector<unsigned>& cids);

// A letter of the T5 encoding: its code point and its slot in the font.
struct T5Letter {
  char32_t code = 0;
  int slot = 0;
  bool two_accents = false;  // a double composite (accent on an accented letter)
};

// The letters that the encoding definition `t5enc` (the text of t5enc.def) declares as
// composites and double composites, in code point order. Nothing when an accent command in it
// is not one of the Vietnamese accents.
std::optional<std::vector<T5Letter>> t5_letters(const std::string& t5enc);

// The text of the file `path`, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path);

// The path that kpsewhich gives for `name` (of the file format `format`, such as "cmap", when
// not empty), or "" when it finds none or cannot be run.
std::string kpsewhich(const std::string& name, const std::string& format = "");

}  // namespace table_sources
