/*
 * Turns outside reference data into sorted lists of characters and glyph numbers. Three paths run
 * through it: ICU's normalizers give the accented Latin letters, CMap text and raw font bytes give
 * the printable code points, and a LaTeX encoding file gives font slots. The parsers take text or
 * bytes already in memory, so a caller first finds a file with kpsewhich and loads it with
 * read_file. For printable ranges, font_cids must run first, because its ascending result is what
 * printable_ranges searches. Nothing is shared between calls except constant tables and ICU's own
 * normalizer instances.
 */
#include "table_sources.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace table_sources {

namespace {

constexpr std::array<char32_t, 16> settable_marks = {
    0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308,
    0x0309, 0x030A, 0x030B, 0x030C, 0x031B, 0x0323, 0x0327, 0x0328,
};

bool is_latin_base(char32_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == 0xC6 ||
         code == 0xE6 || code == 0xD8 || code == 0xF8;
}

bool is_settable_mark(char32_t code) {
  return std::find(settable_marks.begin(), settable_marks.end(), code) != settable_marks.end();
}

// UnicodeString holds UTF-16, so the index moves by whole code points; a plain ++i would visit the
// second half of a surrogate pair as if it were another character.
std::u32string code_points(const icu::UnicodeString& text) {
  std::u32string out;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    out.push_back(static_cast<char32_t>(text.char32At(i)));
  }
  return out;
}

// ICU owns the instance behind the returned reference, so callers must not delete it.
const icu::Normalizer2& normalizer(bool decompose) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = decompose ? icu::Normalizer2::getNFDInstance(status)
                                        : icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || n == nullptr) throw std::runtime_error("ICU has no normalizer");
  return *n;
}

// The one character that `text` composes into (NFC), or 0.
char32_t composed(const std::u32string& text) {
  // Marks of the same combining class must come innermost first. A, 0302, 0300 composes to U+1EA6,
  // but A, 0300, 0302 stops at U+00C0 followed by 0302, which is two code points and so gives 0.
  icu::UnicodeString source;
  for (char32_t code : text) source.append(static_cast<UChar32>(code));
  UErrorCode status = U_ZERO_ERROR;
  std::u32string out = code_points(normalizer(false).normalize(source, status));
  return U_SUCCESS(status) && out.size() == 1 ? out[0] : 0;
}

}  // namespace

std::vector<Decomposition> latin_decompositions() {
  const icu::Normalizer2& nfd = normalizer(true);
  std::vector<Decomposition> out;
  for (char32_t code = 0x80; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    icu::UnicodeString decomposed;
    // The mapping is the full one, not a single step: U+1EA6 gives A, 0302, 0300, so parts[0] is
    // the bare letter and not another accented one.
    if (!nfd.getDecomposition(static_cast<UChar32>(code), decomposed)) continue;
    std::u32string parts = code_points(decomposed);
    // The size test drops characters that map to one other character, such as the Kelvin sign
    // U+212A to K. The angstrom sign U+212B stays, with the same base and mark as U+00C5, so a
    // base with its marks does not identify a unique code.
    if (parts.size() < 2 || !is_latin_base(parts[0])) continue;
    if (!std::all_of(parts.begin() + 1, parts.end(), is_settable_mark)) continue;
    out.push_back({code, parts[0], std::vector<char32_t>(parts.begin() + 1, parts.end())});
  }
  return out;
}

namespace {

// Both ends are inclusive, and the CID of a code is cid + (code - first).
struct CmapEntry {
  char32_t first;
  char32_t last;
  unsigned cid;  // of `first`; the others follow
};

// Works line by line: a begin or end keyword switches the section, and the rest of that line is
// not read for entries.
std::vector<CmapEntry> cmap_entries(const std::string& cmap) {
  std::vector<CmapEntry> found;
  std::istringstream in(cmap);
  enum { none, range, single } section = none;
  for (std::string line; std::getline(in, line);) {
    if (line.find("begincidrange") != std::string::npos) {
      section = range;
    } else if (line.find("begincidchar") != std::string::npos) {
      section = single;
    } else if (line.find("endcid") != std::string::npos) {
      section = none;
    } else if (section != none) {
      std::vector<char32_t> codes;
      size_t close = 0;
      for (size_t open = line.find('<'); open != std::string::npos;
           open = line.find('<', open + 1)) {
        // stoul stops at the closing '>', so the rest of the line does no harm. It throws when no
        // hex digit follows the '<'.
        codes.push_back(static_cast<char32_t>(std::stoul(line.substr(open + 1), nullptr, 16)));
        close = line.find('>', open);
      }
      if (close == std::string::npos || codes.empty()) continue;
      // After the loop `close` is at the last '>', so the number behind it is the CID: `<00000020>
      // <0000007e> 1` becomes {0x20, 0x7E, 1}.
      unsigned cid = static_cast<unsigned>(std::stoul(line.substr(close + 1)));
      if (section == range && codes.size() == 2) found.push_back({codes[0], codes[1], cid});
      if (section == single && codes.size() == 1) found.push_back({codes[0], codes[0], cid});
    }
  }
  return found;
}

// Looks at the last range alone, so calls must come in ascending order of `first`. The + 1 joins
// neighbours: 0x41-0x42 and then 0x43 give 0x41-0x43. The max keeps the end when the new range
// lies inside the old one.
void add_range(std::vector<std::pair<char32_t, char32_t>>& ranges, char32_t first, char32_t last) {
  if (!ranges.empty() && first <= ranges.back().second + 1) {
    ranges.back().second = std::max(ranges.back().second, last);
  } else {
    ranges.emplace_back(first, last);
  }
}

std::vector<std::pair<char32_t, char32_t>> merged(
    std::vector<std::pair<char32_t, char32_t>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<char32_t, char32_t>> out;
  for (const auto& [first, last] : ranges) add_range(out, first, last);
  return out;
}

// Big-endian reads from the font's bytes; 0 past the end.
unsigned read_be(const std::string& bytes, size_t at, size_t size) {
  // Missing bytes still shift the value, so a two-byte read that finds just 0x12 gives 0x1200. A
  // size above 4 would push the first bytes out of the result.
  unsigned value = 0;
  for (size_t i = 0; i < size; ++i) {
    value = value << 8 | (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
  }
  return value;
}

// A CFF INDEX at `at`: where each of its items begins and ends; `end` is set past it.
std::vector<std::pair<size_t, size_t>> cff_index(const std::string& cff, size_t at, size_t& end) {
  unsigned count = read_be(cff, at, 2);
  std::vector<std::pair<size_t, size_t>> items;
  // An empty INDEX is the two-byte count alone, with no offset size or offsets after it.
  if (count == 0) {
    end = at + 2;
    return items;
  }
  unsigned off_size = read_be(cff, at + 2, 1);
  size_t offsets = at + 3;
  // Offsets count from the byte before the data, hence the - 1. With at = 4, two items and
  // one-byte offsets 1, 4, 6, the offsets start at 7 and data is 9, so the items are 10-13 and
  // 13-15 (ends exclusive) and `end` is 15.
  size_t data = offsets + (count + 1) * off_size - 1;
  for (unsigned i = 0; i < count; ++i) {
    items.emplace_back(data + read_be(cff, offsets + i * off_size, off_size),
                       data + read_be(cff, offsets + (i + 1) * off_size, off_size));
  }
  end = data + read_be(cff, offsets + count * off_size, off_size);
  return items;
}

// The integer operands of the operators of a CFF DICT (escaped operators as 1200 + b1).
std::map<unsigned, std::vector<long>> cff_dict(const std::string& cff, size_t at, size_t end) {
  std::map<unsigned, std::vector<long>> dict;
  std::vector<long> operands;
  for (size_t i = at; i < end && i < cff.size();) {
    unsigned b0 = static_cast<unsigned char>(cff[i]);
    if (b0 <= 21) {
      unsigned op = b0 == 12 ? 1200 + read_be(cff, i + 1, 1) : b0;
      i += b0 == 12 ? 2 : 1;
      dict[op] = operands;
      operands.clear();
    } else if (b0 == 28) {
      // The cast to a signed type of the same width restores the sign: FF FE is -2.
      operands.push_back(static_cast<int16_t>(read_be(cff, i + 1, 2)));
      i += 3;
    } else if (b0 == 29) {
      operands.push_back(static_cast<int32_t>(read_be(cff, i + 1, 4)));
      i += 5;
    } else if (b0 == 30) {  // a real: skipped to the nibble 0xF
      for (++i; i < cff.size(); ++i) {
        unsigned b = static_cast<unsigned char>(cff[i]);
        if ((b & 0x0F) == 0x0F || (b >> 4) == 0x0F) break;
      }
      ++i;
      // The 0 holds the real's place, so the operands after it keep their positions.
      operands.push_back(0);
    } else if (b0 >= 32 && b0 <= 246) {
      // One byte covers -107 to 107; the two-byte forms below go on from there, 108 to 1131 and
      // -108 to -1131.
      operands.push_back(static_cast<long>(b0) - 139);
      ++i;
    } else if (b0 >= 247 && b0 <= 250) {
      operands.push_back((static_cast<long>(b0) - 247) * 256 + read_be(cff, i + 1, 1) + 108);
      i += 2;
    } else if (b0 >= 251 && b0 <= 254) {
      operands.push_back(-(static_cast<long>(b0) - 251) * 256 - read_be(cff, i + 1, 1) - 108);
      i += 2;
    } else {
      ++i;
    }
  }
  return dict;
}

}  // namespace

std::vector<std::pair<char32_t, char32_t>> cmap_ranges(const std::string& cmap) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  for (const CmapEntry& entry : cmap_entries(cmap)) ranges.emplace_back(entry.first, entry.last);
  return merged(ranges);
}

// `cids` must be in ascending order for the binary search. With codes 0x20-0x22 starting at CID 1
// and cids {1, 3}, the codes 0x20 and 0x22 match and stay two ranges, since 0x21 lies between
// them.
std::vector<std::pair<char32_t, char32_t>> printable_ranges(const std::string& cmap,
                                                            const std::vector<unsigned>& cids) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  for (const CmapEntry& entry : cmap_entries(cmap)) {
    for (char32_t code = entry.first; code <= entry.last; ++code) {
      if (std::binary_search(cids.begin(), cids.end(), entry.cid + (code - entry.first))) {
        ranges.emplace_back(code, code);
      }
    }
  }
  return merged(ranges);
}

std::optional<std::vector<unsigned>> font_cids(const std::string& otf) {
  // The table directory: the 'CFF ' table.
  unsigned tables = read_be(otf, 4, 2);
  size_t cff_at = 0;
  // Directory records are 16 bytes each after a 12-byte header, with the tag at 0 and the table's
  // offset at 8.
  for (unsigned i = 0; i < tables; ++i) {
    size_t record = 12 + 16 * static_cast<size_t>(i);
    if (otf.compare(record, 4, "CFF ") == 0) cff_at = read_be(otf, record + 8, 4);
  }
  if (cff_at == 0 || cff_at >= otf.size()) return std::nullopt;
  // Offsets inside the CFF data count from its own start, so the copy lets them serve directly as
  // indexes.
  const std::string cff = otf.substr(cff_at);
  size_t at = read_be(cff, 2, 1);  // past the header
  // `at` goes in by value and comes back through `end`, so each call moves it to the next INDEX.
  // The names must be passed first to reach the top DICTs.
  cff_index(cff, at, at);          // the names
  std::vector<std::pair<size_t, size_t>> top = cff_index(cff, at, at);
  if (top.empty()) return std::nullopt;
  std::map<unsigned, std::vector<long>> dict = cff_dict(cff, top[0].first, top[0].second);
  if (!dict.count(1230) || !dict.count(15) || !dict.count(17) || dict[15].empty() ||
      dict[17].empty()) {
    return std::nullopt;  // not CID-keyed (ROS), or no charset or charstrings
  }
  size_t ignored = 0;
  std::vector<std::pair<size_t, size_t>> charstrings =
      cff_index(cff, static_cast<size_t>(dict[17][0]), ignored);
  size_t glyphs = charstrings.size();
  if (glyphs == 0) return std::nullopt;
  size_t charset = static_cast<size_t>(dict[15][0]);
  // From here cids[glyph] and charstrings[glyph] describe the same glyph, so the order must not
  // change before the outlines are compared.
  std::vector<unsigned> cids = {0};  // .notdef, which has no entry
  unsigned format = read_be(cff, charset, 1);
  for (size_t i = charset + 1; cids.size() < glyphs && i < cff.size();) {
    if (format == 0) {
      cids.push_back(read_be(cff, i, 2));
      i += 2;
    } else if (format == 1 || format == 2) {
      unsigned first = read_be(cff, i, 2);
      // `left` counts the glyphs after the first: first 34 and left 2 add 34, 35 and 36. A last
      // range may run past `glyphs`, which the loop over outlines below allows for.
      unsigned left = read_be(cff, i + 2, format == 1 ? 1 : 2);
      for (unsigned cid = first; cid <= first + left; ++cid) cids.push_back(cid);
      i += format == 1 ? 3 : 4;
    } else {
      return std::nullopt;
    }
  }
  // A glyph drawn as the .notdef box stands in for one the font does not have.
  auto outline = [&](size_t glyph) {
    return cff.substr(charstrings[glyph].first,
                      charstrings[glyph].second - charstrings[glyph].first);
  };
  const std::string notdef = outline(0);
  std::vector<unsigned> drawn;
  // Starts at 1, so CID 0 is not reported for .notdef itself. Outlines are compared as raw
  // charstring bytes, so a blank glyph counts as drawn if its bytes differ from those of .notdef.
  for (size_t glyph = 1; glyph < cids.size() && glyph < glyphs; ++glyph) {
    if (outline(glyph) != notdef) drawn.push_back(cids[glyph]);
  }
  // Glyph order need not be CID order, and printable_ranges needs the CIDs ascending.
  std::sort(drawn.begin(), drawn.end());
  return drawn;
}

std::optional<std::vector<T5Letter>> t5_letters(const std::string& t5enc) {
  static const std::map<std::string, char32_t> accents = {
      {"`", 0x0300}, {"'", 0x0301}, {"^", 0x0302}, {"~", 0x0303},
      {"h", 0x0309}, {"u", 0x0306}, {"d", 0x0323}, {"horn", 0x031B},
  };
  // \DeclareTextComposite{\`}{T5}{A}{128}, \DeclareTextDoubleComposite{\`}{T5}{\^}{A}{134}
  static const std::regex composite(
      R"(^\\DeclareTextComposite\{\\([^}]+)\}\{T5\}\{(\w)\}\{(\d+)\})");
  static const std::regex double_composite(
      R"(^\\DeclareTextDoubleComposite\{\\([^}]+)\}\{T5\}\{\\([^}]+)\}\{(\w)\}\{(\d+)\})");
  std::vector<T5Letter> out;
  std::istringstream in(t5enc);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    std::u32string parts;
    int slot = 0;
    bool two = false;
    if (std::regex_search(line, match, composite)) {
      if (!accents.count(match[1])) return std::nullopt;
      parts = {static_cast<char32_t>(match[2].str()[0]), accents.at(match[1])};
      slot = std::stoi(match[3]);
    } else if (std::regex_search(line, match, double_composite)) {
      if (!accents.count(match[1]) || !accents.count(match[2])) return std::nullopt;
      // The second group is the inner accent and goes first, as composed() needs:
      // {\`}{T5}{\^}{A}{134} gives A, 0302, 0300 and so U+1EA6 in slot 134.
      parts = {static_cast<char32_t>(match[3].str()[0]), accents.at(match[2]),
               accents.at(match[1])};
      slot = std::stoi(match[4]);
      two = true;
    } else {
      continue;
    }
    char32_t code = composed(parts);
    // One combination without a single composed character rejects the whole file, just as an
    // unknown accent does.
    if (code == 0) return std::nullopt;
    out.push_back({code, slot, two});
  }
  std::sort(out.begin(), out.end(),
            [](const T5Letter& a, const T5Letter& b) { return a.code < b.code; });
  return out;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty file opens well and gives "", which is different from nothing.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string kpsewhich(const std::string& name, const std::string& format) {
  std::string command = "kpsewhich";
  if (!format.empty()) command += " '-format=" + format + "'";
  command += " '" + name + "' 2>/dev/null";
  // The pipe is closed on each way out. The exit status is not looked at: popen starts a shell, so
  // a missing program shows up as empty output.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  // Long output arrives in pieces that are joined here. The line end is then cut off so that the
  // result can be opened as a path.
  std::string path;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe.get())) path += buffer;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

}  // namespace table_sources
