// Plain-text label lines typeset for real: a multilingual address list, read from UTF-8 and
// from Shift_JIS (CP932) bytes, decoded and converted by append_plain_line into a document of the
// shape gumsheet writes, typeset by platex (or latex) and dvipdfmx. pdftotext must give every line
// back as typed, the log must report no error and no missing character, and every font must be
// embedded.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "latex/accented_letters.h"
#include "latex/plain_text.h"
#include "tex_tools.h"
#include "text/decoder.h"

namespace {

using harness::TempDir;

// A data line, how it is read, and what it must print (UTF-8).
struct Line {
  std::string bytes;
  Encoding encoding;
  std::string printed;
};

const char* const alignments[] = {"[l]", "", "[r]"};

// The document gumsheet writes for one column of labels on A4, one line per label, the
// alignments taking turns; `preamble` goes after \documentstyle.
std::string plain_document(const std::vector<Line>& lines, bool platex) {
  std::ostringstream tex;
  tex << (platex ? "\\documentstyle[a4j]{jarticle}\n" : "\\documentstyle{article}\n")
      << plain_preamble(platex) << "\n"
      << "\\setlength{\\topmargin}{-20.9mm}\n"
         "\\setlength{\\oddsidemargin}{-25.4mm}\n"
         "\\setlength{\\evensidemargin}{-25.4mm}\n"
         "\\setlength{\\headheight}{0mm}\n"
         "\\setlength{\\headsep}{0mm}\n"
         "\\setlength{\\parindent}{0mm}\n"
         "\\setlength{\\textheight}{288mm}\n"
         "\\setlength{\\textwidth}{210mm}\n"
         "\\pagestyle{empty}\n"
         "\\special{papersize=210mm,297mm}\n"
         "\\begin{document}\n"
         "\\setlength{\\unitlength}{1mm}\n"
         "\\noindent%\n"
         "\\begin{picture}(210,288)(0,0)\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string utf8, text;
    Decoder(lines[i].encoding).decode(lines[i].bytes, true, utf8);
    append_plain_line(text, utf8, platex, TextPlace("list.dat", static_cast<long>(i) + 1));
    tex << "\\put(10," << 278 - 10 * static_cast<int>(i) << "){\\makebox(190,9)"
        << alignments[i % 3] << "{%\n\\normalsize " << text << " \n}}\n";
  }
  tex << "\\end{picture}\n\\end{document}\n";
  return tex.str();
}

class PlainTypeset : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing =
        tex_tools::first_missing({"platex", "latex", "dvipdfmx", "pdftotext", "pdffonts"});
    if (missing.empty() && tex_tools::find_program("uconv").empty() &&
        tex_tools::find_program("python3").empty()) {
      missing = "uconv";
    }
    TEX_TOOLS_REQUIRE(missing, "typesetting", tex_tools::packages);
  }

  // Typesets `lines` and checks the log, the fonts and (with `compare_text`) the text of the PDF.
  void typeset(const std::vector<Line>& lines, bool platex, bool compare_text = true) {
    TempDir dir;
    dir.write("plain.tex", plain_document(lines, platex));
    harness::Result run = tex_tools::run_tool(
        dir, platex ? "platex" : "latex",
        {"-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", "plain.tex"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(tex_tools::log_problems(dir.read("plain.log").value_or("")), "");
    std::vector<std::string> dvipdfmx = {"-q", "plain.dvi"};
    if (platex) dvipdfmx.insert(dvipdfmx.begin(), {"-f", "otf-haranoaji.map"});
    harness::Result pdf = tex_tools::run_tool(dir, "dvipdfmx", dvipdfmx);
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    harness::Result fonts = tex_tools::run_tool(dir, "pdffonts", {"plain.pdf"});
    EXPECT_EQ(fonts.status, 0) << fonts.err;
    EXPECT_EQ(tex_tools::unembedded_fonts(fonts.out), std::vector<std::string>{}) << fonts.out;
    if (!compare_text) return;
    harness::Result text = tex_tools::run_tool(dir, "pdftotext", {"plain.pdf", "-"});
    ASSERT_EQ(text.status, 0) << text.err;

    // The lines of the page in order, and the lines as typed, normalised alike. Where the PDF
    // has an accent apart from its letter (an accent T1 builds, such as the ogonek of ǫ, comes
    // out as the spacing ˛ after the o; a caron on the dotless ı), the decomposed accent (NFKD)
    // is joined to its letter again once the spaces are gone, and the letter composed (NFC).
    std::string expected;
    for (const Line& line : lines) expected += line.printed + "\n";
    auto folded = [&](const std::string& all) -> std::optional<std::vector<std::string>> {
      std::optional<std::string> normal = tex_tools::nfkc(dir, all);
      if (!normal) return std::nullopt;
      std::string joined;
      std::istringstream in(*normal);
      for (std::string line; std::getline(in, line);) {
        line = tex_tools::without_spaces(line);
        for (size_t at = line.find("\xc4\xb1\xcc"); at != std::string::npos;
             at = line.find("\xc4\xb1\xcc", at)) {
          line.replace(at, 2, "i");  // ı before a combining accent (U+0300..U+033F)
        }
        if (!line.empty()) joined += line + "\n";
      }
      normal = tex_tools::nfkc(dir, joined);
      if (!normal) return std::nullopt;
      std::vector<std::string> kept;
      std::istringstream again(*normal);
      for (std::string line; std::getline(again, line);) kept.push_back(line);
      return kept;
    };
    std::optional<std::vector<std::string>> want = folded(expected);
    std::optional<std::vector<std::string>> got = folded(text.out);
    ASSERT_TRUE(want && got) << "NFKC normalisation failed";
    EXPECT_EQ(*got, *want) << "pdftotext gave:\n" << text.out;
  }
};

TEST_F(PlainTypeset, MultilingualAddressListWithPlatex) {
  const Encoding utf8 = Encoding::utf8;
  const Encoding sjis = Encoding::shift_jis;
  const std::vector<Line> lines = {
      {"Ms. Claire Dubois & Fils", utf8, "Ms. Claire Dubois & Fils"},
      {"M\xc3\xbc\xc3\x9fig GmbH, Stra\xc3\x9f"
       "e 5, K\xc3\xb6ln",
       utf8, "Müßig GmbH, Straße 5, Köln"},
      {"Fran\xc3\xa7ois Lef\xc3\xa8vre, \xc3\x87\xc3\xa0 \xc5\x93uvre \xc3\xaa\xc3\xab\xc3\xae",
       utf8, "François Lefèvre, Çà œuvre êëî"},
      {"Pe\xc3\xb1"
       "a N\xc3\xba\xc3\xb1"
       "ez, \xc2\xbfS\xc3\xad? \xc2\xa1Ol\xc3\xa9!",
       utf8, "Peña Núñez, ¿Sí? ¡Olé!"},
      {"S\xc3\xa3o Jo\xc3\xa3o, Concei\xc3\xa7\xc3\xa3o, \xc3\xb4\xc3\xb5", utf8,
       "São João, Conceição, ôõ"},
      {"\xc3\x86r\xc3\xb8sk\xc3\xb8"
       "bing, \xc3\x85sa, \xc3\x9e\xc3\xb3r \xc3\xb0",
       utf8, "Ærøskøbing, Åsa, Þór ð"},
      {"\xc5\x81\xc3\xb3"
       "d\xc5\xba, Gda\xc5\x84sk, \xc5\xbb\xc3\xb3\xc5\x82\xc4\x87 \xc4\x85\xc4\x99\xc5\x9b",
       utf8, "Łódź, Gdańsk, Żółć ąęś"},
      {"Dvo\xc5\x99\xc3\xa1k, Plze\xc5\x88, \xc3\x9ast\xc3\xad \xc5\xaf \xc4\x9b \xc5\xa1", utf8,
       "Dvořák, Plzeň, Ústí ů ě š"},
      {"Erd\xc5\x91s Gy\xc5\x91z\xc5\x91, \xc5\xb0 \xc5\xb1", utf8, "Erdős Győző, Ű ű"},
      {"\xc4\xb0stanbul, I\xc4\x9f"
       "d\xc4\xb1r, \xc5\x9e"
       "i\xc5\x9fli",
       utf8, "İstanbul, Iğdır, Şişli"},
      {"$5 50% _a_ {b} ~c^ \\d #7", utf8, "$5 50% _a_ {b} ~c^ \\d #7"},
      {"a--b---c ``q'' !`x ?`y ,,d <<e>> |f| \"g\" 'h'", utf8,
       "a--b---c ``q'' !`x ?`y ,,d <<e>> |f| \"g\" 'h'"},
      {"25\xc2\xb0"
       "C \xc2\xb1"
       "1 \xc2\xa7"
       "3 \xc2\xa3"
       "5 \xc2\xa5"
       "9 \xc3\x97\xc3\xb7 \xc2\xab\xc2\xbb",
       utf8, "25°C ±1 §3 £5 ¥9 ×÷ «»"},
      {"\xe3\x80\x92"
       "100-0001 \xe6\x9d\xb1\xe4\xba\xac\xe9\x83\xbd "
       "\xe8\xa1\xa8\xe7\xa4\xba\xe3\x82\xbd\xe8\x83\xbd",
       utf8, "〒100-0001 東京都 表示ソ能"},
      {"\xe9\xab\x99\xe6\xa9\x8b \xef\xa8\x91 \xe2\x91\xa0\xe2\x91\xa1 \xe3\x88\xb1", utf8,
       "髙橋 﨑 ①② ㈱"},
      {"\xef\xbe\x8a\xef\xbe\x9d\xef\xbd\xb6\xef\xbd\xb8", utf8, "ﾊﾝｶｸ"},
      // Greek and Cyrillic of JIS X 0208 print in the Japanese font. (Greek with accents, such
      // as U+03AC, has no glyph in the Japanese font, only the .notdef box: an error.)
      {"\xce\x95\xce\x9b\xce\x9b\xce\x91\xce\x94\xce\x91 \xd0\xa0\xd1\x83\xd1\x81\xd1\x8c", utf8,
       "ΕΛΛΑΔΑ Русь"},
      {"\xf0\xa0\xae\x9f \xe2\x82\xac", utf8, "𠮟 €"},
      {" #12 Suite", utf8, "#12 Suite"},
      // The same kinds of text from Shift_JIS bytes; second bytes 0x5C, 0x7B, 0x7D, 0x5E, 0x5F,
      // 0x7E belong to their characters.
      {"\x81\xa7\x31\x30\x30\x2d\x30\x30\x30\x31 \x93\x8c\x8b\x9e\x93\x73 "
       "\x95\x5c\x8e\xa6\x83\x5c\x94\x5c",
       sjis, "〒100-0001 東京都 表示ソ能"},
      {"\x83\x7b\x83\x7d\x83\x5e\x83\x5f\x83\x7e {\\} & 5%", sjis, "ボマタダミ {\\} & 5%"},
      {"\xfb\xfc\x8b\xb4 \xfa\xb1 \xee\xe0 \x87\x40\x87\x41 \x87\x8a", sjis, "髙橋 﨑 髙 ①② ㈱"},
      {"\xca\xdd\xb6\xb8 \xb6\xc0\xb6\xc5", sjis, "ﾊﾝｶｸ ｶﾀｶﾅ"},
      // CP932's own forms of JIS characters (～ for 〜, － for −, ￢ for ¬) print; pdftotext
      // names the first two by the JIS forms.
      {"\x96\x6b\x82\xcc\x8d\x48\x96\x5b \x81\x60 \x81\x7c \x81\xca", sjis, "北の工房 〜 − ￢"},
  };
  typeset(lines, true);
}

TEST_F(PlainTypeset, LettersBuiltFromTheirAccents) {
  // Vietnamese in T5 (its letters with two accents as glyphs of their own), the other letters
  // from a letter and T1's accents, Latin punctuation in the Latin fonts.
  const std::vector<Line> lines = {
      {"Nguy\xe1\xbb\x85n V\xc4\x83n \xc4\x90\xe1\xbb\xa9"
       "c",
       Encoding::utf8, "Nguyễn Văn Đức"},
      {"12 L\xc3\xaa L\xe1\xbb\xa3i, H\xc3\xa0 N\xe1\xbb\x99i", Encoding::utf8,
       "12 Lê Lợi, Hà Nội"},
      {"\xe1\xba\xa4 \xe1\xba\xa6 \xe1\xba\xa8 \xe1\xba\xaa \xe1\xba\xac \xe1\xba\xae \xe1\xbb\x80 "
       "\xe1\xbb\x94 \xc6\xa0 \xc6\xaf \xe1\xbb\xa8 \xe1\xbb\xb0 \xe1\xbb\xb8",
       Encoding::utf8, "Ấ Ầ Ẩ Ẫ Ậ Ắ Ề Ổ Ơ Ư Ứ Ự Ỹ"},
      {"\xe1\xba\xa3 \xe1\xba\xb7 \xe1\xbb\x87 \xe1\xbb\x9f \xe1\xbb\xb1 \xe1\xbb\xb3 \xe1\xbb\xb5",
       Encoding::utf8, "ả ặ ệ ở ự ỳ ỵ"},
      {"\xc7\x8e \xc7\x90 \xc7\x96 \xc7\x98 \xc7\x9a \xc7\x9c \xc7\xbb \xe1\xb8\x89 \xe1\xb9\x8d "
       "\xe1\xb8\xaf",
       Encoding::utf8, "ǎ ǐ ǖ ǘ ǚ ǜ ǻ ḉ ṍ ḯ"},
      {"\xe1\xb8\xa1 \xe1\xba\x81 \xc8\xb3 \xc7\xab \xc7\xbd \xc7\xbf \xc7\xb9", Encoding::utf8,
       "ḡ ẁ ȳ ǫ ǽ ǿ ǹ"},
      {"\xe2\x80\x9c"
       "Caf\xc3\xa9\xe2\x80\x9d \xe2\x80\x98x\xe2\x80\x99 \xe2\x80\x9ay \xe2\x80\x9ez a\xe2\x80\x93"
       "b\xe2\x80\x94"
       "c\xe2\x80\xa6 \xe2\x82\xac"
       "5 \xe2\x80\xa2 3\xe2\x80\xb0 \xe2\x80\xb9q\xe2\x80\xba",
       Encoding::utf8, "“Café” ‘x’ ‚y „z a–b—c… €5 • 3‰ ‹q›"},
  };
  for (bool platex : {true, false}) {
    SCOPED_TRACE(platex ? "platex" : "latex");
    typeset(lines, platex);
  }
}

TEST_F(PlainTypeset, EveryVietnameseLetterReadsBack) {
  // Each letter of the T5 fonts, sixteen a line, in a Vietnamese word (ơ starts each line): its
  // glyph, also of the letters with two accents written by their slot, must come back as the
  // letter it is.
  std::vector<Line> lines;
  std::string bytes;
  for (char32_t code = 0x80; code < 0x1F00; ++code) {
    if (!is_t5_letter(code)) continue;
    if (bytes.empty()) append_utf8(bytes, 0x1A1);
    append_utf8(bytes, code);
    bytes += ' ';
    if (bytes.size() > 60) {
      lines.push_back({bytes, Encoding::utf8, bytes});
      bytes.clear();
    }
  }
  if (!bytes.empty()) lines.push_back({bytes, Encoding::utf8, bytes});
  ASSERT_GT(lines.size(), 5u);
  typeset(lines, true);
}

TEST_F(PlainTypeset, EveryLetterBuiltFromItsAccentsTypesets) {
  // Every letter beyond Latin Extended-A that T1 builds from a letter and its accents: no error,
  // no missing character, every font embedded (pdftotext gives some accents apart).
  for (bool platex : {true, false}) {
    SCOPED_TRACE(platex ? "platex" : "latex");
    std::vector<Line> lines;
    std::string bytes;
    for (char32_t code = 0x180; code < 0x10000; ++code) {
      std::string latex;
      if (is_t5_letter(code) || !append_t1_letter(latex, code)) continue;
      append_utf8(bytes, code);
      bytes += ' ';
      if (bytes.size() > 60) {
        lines.push_back({bytes, Encoding::utf8, ""});
        bytes.clear();
      }
    }
    if (!bytes.empty()) lines.push_back({bytes, Encoding::utf8, ""});
    ASSERT_GT(lines.size(), 5u);
    typeset(lines, platex, false);
  }
}

TEST_F(PlainTypeset, LatinAddressListWithLatex) {
  const std::vector<Line> lines = {
      {"Ms. Claire Dubois & Fils, 50% <off>", Encoding::utf8,
       "Ms. Claire Dubois & Fils, 50% <off>"},
      {"M\xc3\xbc\xc3\x9fig, \xc5\x81\xc3\xb3"
       "d\xc5\xba, Erd\xc5\x91s, \xc5\x9e"
       "i\xc5\x9fli",
       Encoding::utf8, "Müßig, Łódź, Erdős, Şişli"},
      {"a--b ``q'' \"g\" {\\} ~^ _ \xc2\xb0", Encoding::utf8, "a--b ``q'' \"g\" {\\} ~^ _ °"},
  };
  typeset(lines, false);
}

TEST_F(PlainTypeset, EveryLatinCharacterTypesets) {
  // U+00A0..U+017F, sixteen a line: accent and letter commands for latex and platex, and the
  // few the T1 fonts lack through \UTF for platex. A letter built from an accent and a letter
  // comes out of pdftotext as two characters, so only the log and the fonts are checked.
  for (bool platex : {true, false}) {
    SCOPED_TRACE(platex ? "platex" : "latex");
    std::vector<Line> lines;
    for (char32_t row = 0xA0; row < 0x180; row += 0x10) {
      std::string bytes;
      for (char32_t code = row; code < row + 0x10; ++code) {
        if (!plain_printable(code, platex)) continue;
        append_utf8(bytes, code);
        bytes += ' ';
      }
      lines.push_back({bytes, Encoding::utf8, ""});
    }
    typeset(lines, platex, false);
  }
}

}  // namespace
