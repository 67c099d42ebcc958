#include "pdf/pdf_groups.h"

#include <algorithm>
#include <iterator>

#include "text/encoding.h"

namespace pdf {
namespace {

// Measured on 100,000 labels with the Harano Aji fonts: each group repeats about 290 bytes for
// every kanji it uses and a few kilobytes for the Latin fonts and its own structure. The pages'
// own content comes to at least a tenth of the document's bytes.
constexpr double bytes_a_character = 300;
constexpr double bytes_a_group = 6000;
constexpr double content_a_document_byte = 0.1;

std::vector<uint32_t> joined(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::vector<uint32_t> all;
  all.reserve(a.size() + b.size());
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
  return all;
}

}  // namespace

PieceCharacters piece_characters(std::string_view sheets, bool utf8) {
  PieceCharacters piece;
  piece.bytes = sheets.size();
  std::vector<uint32_t>& found = piece.characters;
  for (size_t at = 0; at < sheets.size();) {
    unsigned char byte = static_cast<unsigned char>(sheets[at]);
    if (byte < 0x80) {
      ++at;
      continue;
    }
    if (utf8) {
      char32_t code = 0;
      size_t length = utf8_sequence(sheets, at, code);
      found.push_back(static_cast<uint32_t>(code));
      at += length > 0 ? length : 1;
    } else {
      uint32_t code = byte;
      if (at + 1 < sheets.size()) code = code << 8 | static_cast<unsigned char>(sheets[at + 1]);
      found.push_back(code);
      at += 2;
    }
    // Keep the list short: a piece repeats its few characters over and over.
    if (found.size() >= 4096) {
      std::sort(found.begin(), found.end());
      found.erase(std::unique(found.begin(), found.end()), found.end());
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return piece;
}

size_t group_start(size_t group, size_t groups, size_t pieces) {
  return pieces * group / groups;
}

size_t group_count(const std::vector<PieceCharacters>& pieces, double growth) {
  std::vector<uint32_t> all;
  double bytes = 0;
  for (const PieceCharacters& piece : pieces) {
    all = joined(all, piece.characters);
    bytes += static_cast<double>(piece.bytes);
  }
  const double one_group =
      content_a_document_byte * bytes + bytes_a_character * static_cast<double>(all.size());
  for (size_t groups = pieces.size(); groups > 1; --groups) {
    double characters = 0;
    for (size_t g = 0; g < groups; ++g) {
      std::vector<uint32_t> used;
      for (size_t i = group_start(g, groups, pieces.size());
           i < group_start(g + 1, groups, pieces.size()); ++i) {
        used = joined(used, pieces[i].characters);
      }
      characters += static_cast<double>(used.size());
    }
    double extra = bytes_a_character * (characters - static_cast<double>(all.size())) +
                   bytes_a_group * static_cast<double>(groups - 1);
    if (extra <= growth * one_group) return groups;
  }
  return 1;
}

}  // namespace pdf
