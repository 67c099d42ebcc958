// The character tables that gumsheet carries, held against their sources: Unicode's
// decompositions as ICU has them, and the CMap and the T5 encoding of the installed TeX Live
// (found with kpsewhich; without TeX these two are skipped, or fail with GUMSHEET_REQUIRE_TEX=1).
// A table that differs is written anew by scripts/update-tables.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "latex/accented_letters.h"
#include "table_sources.h"
#include "tex_tools.h"
#include "text/decomposition.h"
#include "text/japanese_font.h"

namespace {

constexpr char32_t last_code_point = 0x10FFFF;

// The text of the TeX Live file `name`, or nothing (the test then skipped or failed).
std::optional<std::string> installed(const std::string& name, const std::string& format = "") {
  std::string path = table_sources::kpsewhich(name, format);
  return path.empty() ? std::nullopt : table_sources::read_file(path);
}

#define REQUIRE_INSTALLED(text, name)                                                     \
  do {                                                                                    \
    if (!(text)) {                                                                        \
      if (tex_tools::tex_required()) FAIL() << name << " not found by kpsewhich";         \
      GTEST_SKIP() << name << " not found by kpsewhich: install " << tex_tools::packages; \
    }                                                                                     \
  } while (false)

TEST(CharacterTables, DecompositionsAreIcus) {
  std::vector<table_sources::Decomposition> icu = table_sources::latin_decompositions();
  ASSERT_FALSE(icu.empty());
  size_t next = 0;
  for (char32_t code = 0; code <= last_code_point; ++code) {
    const Decomposition* ours = find_decomposition(code);
    bool expected = next < icu.size() && icu[next].code == code;
    ASSERT_EQ(ours != nullptr, expected) << std::hex << "U+" << static_cast<unsigned>(code);
    if (!expected) continue;
    const table_sources::Decomposition& want = icu[next++];
    EXPECT_EQ(ours->base, want.base) << std::hex << static_cast<unsigned>(code);
    for (size_t i = 0; i < ours->marks.size(); ++i) {
      EXPECT_EQ(ours->marks[i], i < want.marks.size() ? want.marks[i] : 0)
          << std::hex << static_cast<unsigned>(code);
    }
    EXPECT_LE(want.marks.size(), ours->marks.size());
  }
}

TEST(CharacterTables, JapaneseFontIsTheInstalledCmapAndFont) {
  std::optional<std::string> cmap = installed("UniJIS-UTF32-H", "cmap");
  REQUIRE_INSTALLED(cmap, "UniJIS-UTF32-H");
  std::optional<std::string> font = installed("HaranoAjiMincho-Regular.otf");
  REQUIRE_INSTALLED(font, "HaranoAjiMincho-Regular.otf");
  std::optional<std::vector<unsigned>> cids = table_sources::font_cids(*font);
  ASSERT_TRUE(cids && !cids->empty());
  std::vector<std::pair<char32_t, char32_t>> ranges = table_sources::printable_ranges(*cmap, *cids);
  ASSERT_FALSE(ranges.empty());
  size_t range = 0;
  for (char32_t code = 0; code <= last_code_point; ++code) {
    while (range < ranges.size() && ranges[range].second < code) ++range;
    bool expected = range < ranges.size() && ranges[range].first <= code;
    ASSERT_EQ(japanese_font_has(code), expected) << std::hex << "U+" << static_cast<unsigned>(code);
  }
}

TEST(CharacterTables, T5LettersAreTheInstalledEncodings) {
  std::optional<std::string> t5enc = installed("t5enc.def");
  REQUIRE_INSTALLED(t5enc, "t5enc.def");
  std::optional<std::vector<table_sources::T5Letter>> letters = table_sources::t5_letters(*t5enc);
  ASSERT_TRUE(letters && !letters->empty());
  size_t next = 0;
  for (char32_t code = 0x80; code <= last_code_point; ++code) {
    if (code == 0x110 || code == 0x111) continue;  // Đ đ, T5's own symbols
    bool expected = next < letters->size() && (*letters)[next].code == code;
    ASSERT_EQ(is_t5_letter(code), expected) << std::hex << "U+" << static_cast<unsigned>(code);
    if (!expected) continue;
    const table_sources::T5Letter& letter = (*letters)[next++];
    if (!letter.two_accents) continue;
    std::string latex;
    append_t5_letter(latex, code);
    EXPECT_EQ(latex, "\\symbol{" + std::to_string(letter.slot) + "}");
  }
}

}  // namespace
