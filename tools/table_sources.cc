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

std::u32string code_points(const icu::UnicodeString& text) {
  std::u32string out;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    out.push_back(static_cast<char32_t>(text.char32At(i)));
  }
  return out;
}

const icu::Normalizer2& normalizer(bool decompose) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = decompose ? icu::Normalizer2::getNFDInstance(status)
                                        : icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || n == nullptr) throw std::runtime_error("ICU has no normalizer");
  return *n;
}

// The one character that `text` composes into (NFC), or 0.
char32_t composed(const std::u32string& text) {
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
    if (!nfd.getDecomposition(static_cast<UChar32>(code), decomposed)) continue;
    std::u32string parts = code_points(decomposed);
    if (parts.size() < 2 || !is_latin_base(parts[0])) continue;
    if (!std::all_of(parts.begin() + 1, parts.end(), is_settable_mark)) continue;
    out.push_back({code, parts[0], std::vector<char32_t>(parts.begin() + 1, parts.end())});
  }
  return out;
}

std::vector<std::pair<char32_t, char32_t>> cmap_ranges(const std::string& cmap) {
  std::vector<std::pair<char32_t, char32_t>> found;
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
      for (size_t open = line.find('<'); open != std::string::npos;
           open = line.find('<', open + 1)) {
        codes.push_back(static_cast<char32_t>(std::stoul(line.substr(open + 1), nullptr, 16)));
      }
      if (section == range && codes.size() == 2) found.emplace_back(codes[0], codes[1]);
      if (section == single && codes.size() == 1) found.emplace_back(codes[0], codes[0]);
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::pair<char32_t, char32_t>> merged;
  for (const auto& [first, last] : found) {
    if (!merged.empty() && first <= merged.back().second + 1) {
      merged.back().second = std::max(merged.back().second, last);
    } else {
      merged.emplace_back(first, last);
    }
  }
  return merged;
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
      parts = {static_cast<char32_t>(match[3].str()[0]), accents.at(match[2]),
               accents.at(match[1])};
      slot = std::stoi(match[4]);
      two = true;
    } else {
      continue;
    }
    char32_t code = composed(parts);
    if (code == 0) return std::nullopt;
    out.push_back({code, slot, two});
  }
  std::sort(out.begin(), out.end(),
            [](const T5Letter& a, const T5Letter& b) { return a.code < b.code; });
  return out;
}

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string kpsewhich(const std::string& name, const std::string& format) {
  std::string command = "kpsewhich";
  if (!format.empty()) command += " '-format=" + format + "'";
  command += " '" + name + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string path;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe.get())) path += buffer;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

}  // namespace table_sources
