#include "latex/plain_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "latex/accented_letters.h"
#include "text/decomposition.h"
#include "text/encoding.h"
#include "text/error.h"

namespace {

std::string latex(std::u32string_view text, bool platex = true) {
  std::string out;
  EXPECT_EQ(append_plain_latex(out, text, platex), std::u32string_view::npos);
  return out;
}

TEST(PlainLatex, EveryClassOfCharacter) {
  struct Case {
    std::u32string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {U"Suite 12, Main St.", "Suite 12, Main St."},
      // LaTeX's specials.
      {U"# $ % & _ { }", "\\# \\$ \\% \\& \\_ \\{ \\}"},
      {U"~^\\", "\\textasciitilde{}\\textasciicircum{}\\textbackslash{}"},
      // What the fonts print otherwise, and the ligatures.
      {U"<a|b>\"", "\\textless{}a\\textbar{}b\\textgreater{}\\textquotedbl{}"},
      {U"``x'' !` ?`",
       "\\textasciigrave{}\\textasciigrave{}x\\textquotesingle{}\\textquotesingle{} "
       "!\\textasciigrave{} ?\\textasciigrave{}"},
      {U"1--2---3 -x- ,,a, <<b>>",
       "1-{}-2-{}-{}-3 -x- ,{},a, \\textless{}\\textless{}b\\textgreater{}\\textgreater{}"},
      // Latin letters of German, French, Spanish, Portuguese, Nordic, Polish, Czech,
      // Hungarian and Turkish.
      {U"Müßig", "M\\\"u\\ss{}ig"},
      {U"Çà éèêë œ", "\\c{C}\\`a \\'e\\`e\\^e\\\"e \\oe{}"},
      {U"Ñoño São", "\\~No\\~no S\\~ao"},
      {U"ÆØÅ æøå Þð", "\\AE{}\\O{}\\AA{} \\ae{}\\o{}\\aa{} \\TH{}\\dh{}"},
      {U"Łódź Gdańsk ąę ż", "\\L{}\\'od\\'z Gda\\'nsk \\k{a}\\k{e} \\.z"},
      {U"Dvořák ů ě", "Dvo\\v{r}\\'ak \\r{u} \\v{e}"},
      {U"Erdős Ű", "Erd\\H{o}s \\H{U}"},
      {U"İğışç Ğ", "\\.I\\u{g}\\i{}\\c{s}\\c{c} \\u{G}"},
      {U"ÿ ž Ÿ", "\\\"y \\v{z} \\\"Y"},
      // Signs of Latin-1.
      {U"25°C ±1 §3 £5 ¥9 ©",
       "25\\textdegree{}C \\textpm{}1 \\S{}3 \\pounds{}5 \\textyen{}9 "
       "\\textcopyright{}"},
      {U"«a»\u00a0b", "\\guillemotleft{}a\\guillemotright{}~b"},
      // JIS X 0208 stays text; everything else goes to the otf font.
      {U"東京都 〒100 アイウ αЯ", "東京都 〒100 アイウ αЯ"},
      {U"髙﨑①㈱", "\\UTF{9AD9}\\UTF{FA11}\\UTF{2460}\\UTF{3231}"},
      {U"ﾊﾝｶｸ～", "\\UTF{FF8A}\\UTF{FF9D}\\UTF{FF76}\\UTF{FF78}\\UTF{FF5E}"},
      {U"\U00020B9F¸", "\\UTF{20B9F}\\UTF{00B8}"},
      {U"Ŀŀ ŉ", "L\\textperiodcentered{}l\\textperiodcentered{} \\textquoteright{}n"},
      // Spaces: the ends left out, the inner ones kept, a tab as a space.
      {U"   a  b\tc  ", "a  b c"},
      {U" #12 Suite", "\\#12 Suite"},
      {U"  \t ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(latex(c.text), c.expected);
  }
}

TEST(PlainLatex, LettersBeyondLatinExtendedAFromTheirAccents) {
  struct Case {
    std::u32string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // One accent: the dotless i and j under an accent above, not under one below.
      {U"Ǎǎ ǐ ǰ ḍ ḷ ṇ", "\\v{A}\\v{a} \\v{\\i} \\v{\\j} \\d{d} \\d{l} \\d{n}"},
      {U"ḡ ẁ ẍ ȳ ǫ ȩ", "\\=g \\`w \\\"x \\=y \\k{o} \\c{e}"},
      {U"ǽ Ǿ", "\\'\\ae{} \\'\\O{}"},
      // Two: the second on the glyph of a Latin-1 letter with the first.
      {U"ǖǘǚǜ", "\\={\\\"u}\\'{\\\"u}\\v{\\\"u}\\`{\\\"u}"},
      {U"ǻ ḉ ṍ ḯ", "\\'{\\r{a}} \\'{\\c{c}} \\'{\\~o} \\'{\\\"i}"},
      // The punctuation of Latin text in the Latin fonts.
      {U"“Café” ‘x’ ‚y‘ „z“",
       "\\textquotedblleft{}Caf\\'e\\textquotedblright{} \\textquoteleft{}x\\textquoteright{} "
       "\\quotesinglbase{}y\\textquoteleft{} \\quotedblbase{}z\\textquotedblleft{}"},
      {U"a–b—c… €5 • 3‰ ‹q›",
       "a\\textendash{}b\\textemdash{}c\\textellipsis{} \\texteuro{}5 \\textbullet{} "
       "3\\textperthousand{} \\guilsinglleft{}q\\guilsinglright{}"},
      // Vietnamese: the words with a letter only T5 holds, and the letters and spaces between
      // them, in T5; a letter with two accents by its slot.
      {U"Nguyễn Văn Đức",
       "{\\fontencoding{T5}\\selectfont Nguy\\symbol{185}n V\\u{a}n \\DJ{}\\symbol{249}c}"},
      {U" Ơn ả ở  Ấp\t",
       "{\\fontencoding{T5}\\selectfont \\Ohorn{}n \\h{a} \\symbol{240}  \\symbol{135}p}"},
      {U"12 Lê Lợi, Hà Nội-Việt",
       "12 {\\fontencoding{T5}\\selectfont L\\^e L\\symbol{241}i}, "
       "{\\fontencoding{T5}\\selectfont H\\`a N\\symbol{235}i}-"
       "{\\fontencoding{T5}\\selectfont Vi\\symbol{187}t}"},
      {U"Hà Lan ĩ", "H\\`a Lan \\~\\i{}"},
      {U"Hà Lan ĩ ỳ", "{\\fontencoding{T5}\\selectfont H\\`a Lan \\~i \\`y}"},
      {U"ßạ", "\\ss{}{\\fontencoding{T5}\\selectfont \\d{a}}"},
      {U"ǹ ḿ", "\\`n \\'m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(latex(c.text), c.expected);
  }
}

TEST(PlainLatex, TheSpelledOutLatinLettersAreTheirDecompositions) {
  // The Latin-1 and Latin Extended-A letters are spelled out by hand; each that Unicode
  // decomposes must be the letter and the accents its decomposition names, as the letters beyond
  // are built. The hand table writes å with its T1 letter command and puts the accents of
  // ì í î ï on the i itself, where T1 has them as one glyph.
  const std::vector<std::pair<char32_t, std::string>> spelled_otherwise = {
      {U'Å', "\\AA{}"}, {U'å', "\\aa{}"}, {U'ì', "\\`i"},
      {U'í', "\\'i"},   {U'î', "\\^i"},   {U'ï', "\\\"i"},
  };
  for (char32_t code = 0xC0; code <= 0x17F; ++code) {
    std::string built;
    if (!append_t1_letter(built, code)) continue;
    for (const auto& [letter, spelled] : spelled_otherwise) {
      if (letter == code) built = spelled;
    }
    EXPECT_EQ(latex(std::u32string(1, code)), built) << std::hex << static_cast<unsigned>(code);
  }
}

TEST(PlainLatex, AppendsToWhatIsThere) {
  std::string out = "\\normalsize ";
  EXPECT_EQ(append_plain_latex(out, U"a&b", true), std::u32string_view::npos);
  EXPECT_EQ(out, "\\normalsize a\\&b");
}

TEST(PlainLatex, StopsAtACharacterThatCannotBePrinted) {
  struct Case {
    std::u32string text;
    bool platex;
    size_t bad;
  };
  const std::vector<Case> cases = {
      {U"ab\acd", true, 2},
      {U"a\x7f", true, 1},
      {U"a\u0085", true, 1},
      {U"\uE000", true, 0},
      {U"x\uFFFE", true, 1},
      {U"x\uFDD0", true, 1},
      {U"\U0010FFFF", true, 0},
      {U"x\U000F0000", true, 1},
      {std::u32string{U'o', U'k', char32_t{0x110000}}, true, 2},
      {std::u32string{U'a', char32_t{0xD800}}, true, 1},
      {U"Müller 東", false, 7},
      {U"ﾊ", false, 0},
      {U"\u0126", false, 0},
      {U"xĦ", true, 1},
      {U"ŧ", true, 0},
      {U"ſ", true, 0},
      {U"¸", false, 0},
      // Outside the fonts: no glyph in the Japanese font's collection, an accent T1 sets
      // only on a letter (ṥ: the dot above on ś), a base that is not Latin.
      {U"ok \U0001F600", true, 3},
      {U"ṥ", true, 0},
      {U"ǯ", true, 0},
      {U"Ḗ", true, 0},
      {U"ά", true, 0},  // in the CMap, but the font's glyph is the .notdef box
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(append_plain_latex(out, c.text, c.platex), c.bad);
  }
  // Without pLaTeX, the Latin characters still print.
  EXPECT_EQ(latex(U"Müller ½ & Søn", false), "M\\\"uller \\textonehalf{} \\& S\\o{}n");
  // ... and so do the Latin letters of JIS X 0208 (the Ångström sign), built.
  EXPECT_EQ(latex(U"\u212B", false), "\\r{A}");
}

std::string line_error(std::string_view text, bool platex = true, size_t column = 0) {
  std::string out;
  try {
    append_plain_line(out, text, platex, TextPlace("list.dat", 12, column, column ? "City" : ""));
  } catch (const FatalError& error) {
    return error.what();
  }
  return "no error; wrote " + out;
}

TEST(PlainLine, ConvertsUtf8Lines) {
  std::string out;
  const TextPlace place("a.dat", 1);
  append_plain_line(out, "表示 {\\} ~①", true, place);
  append_plain_line(out, " Müller & Co. ", true, place);
  append_plain_line(out, "ソボ", true, place);
  EXPECT_EQ(out,
            "表示 \\{\\textbackslash{}\\} \\textasciitilde{}\\UTF{2460}"
            "M\\\"uller \\& Co.ソボ");
}

TEST(PlainLine, JoinsLettersAndTheAccentsAfterThem) {
  // Text in NFD, as some systems write it: each letter and its combining accents as the one
  // letter, in any order of the accents.
  struct Case {
    std::string bytes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Cafe\xcc\x81 Mu\xcc\x88ller", "Caf\\'e M\\\"uller"},
      {"Nguye\xcc\x82\xcc\x83n", "{\\fontencoding{T5}\\selectfont Nguy\\symbol{185}n}"},
      {"a\xcc\x86\xcc\xa3 a\xcc\xa3\xcc\x86 \xc4\x83\xcc\xa3",
       "{\\fontencoding{T5}\\selectfont \\symbol{176} \\symbol{176} \\symbol{176}}"},
      {"\xc3\xbc\xcc\x84", "\\={\\\"u}"},
      // A letter and accents that Unicode has no letter for: built all the same, where T1 can.
      {"x\xcc\x81 \xc3\xa6\xcc\x8c", "\\'x \\v{\\ae}"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_plain_line(out, c.bytes, true, TextPlace("a.dat", 1));
    EXPECT_EQ(out, c.expected) << c.bytes;
  }
}

// A line's LaTeX as its characters give it, one by one after the line is decoded and its
// accents joined; "unprintable" where one cannot be printed.
std::string latex_of_characters(std::string_view line, bool platex) {
  std::u32string codes;
  EXPECT_TRUE(decode_utf8(line, codes));
  compose_accents(codes);
  std::string out;
  if (append_plain_latex(out, codes, platex) != std::u32string_view::npos) return "unprintable";
  return out;
}

TEST(PlainLine, ReadFromItsBytesAsItsCharactersGiveIt) {
  // Most lines are converted straight from their UTF-8; every character, in every place
  // between others of each kind, must come out as the characters give it.
  std::vector<std::string> pieces = {"\t", "--", "---", ",,", "-,", ",-", "\x01", "\x7f"};
  for (char byte = ' '; byte < 0x7f; ++byte) pieces.emplace_back(1, byte);
  // clang-format off
  const char* const beyond_ascii[] = {
      "ß", "é", "Ŀ", "\xc2\xa0", "¸",     // Latin
      "×", "°", "“", "…",                 // in JIS X 0208 too, printed by the Latin fonts
      "–", "€",                           // Latin punctuation
      "e\xcc\x81", "q\xcc\x88\xcc\x84",   // combining accents
      "ễ", "Đ",                           // Vietnamese
      "東", "〒", "α", "\xe2\x84\xab",     // JIS X 0208 (the Angstrom sign)
      "①", "ｱ", "\xf0\xa0\xae\x9f",       // the otf font's
      "Ħ", "\xee\x80\x80"                 // none
  };
  // clang-format on
  pieces.insert(pieces.end(), std::begin(beyond_ascii), std::end(beyond_ascii));
  const std::vector<std::string> sides = {"", " ", "a", "ab c", "東京", "-", ",", "\t", "ü"};
  for (bool platex : {true, false}) {
    for (const std::string& piece : pieces) {
      for (const std::string& before : sides) {
        for (const std::string& after : sides) {
          const std::string line = before + piece + after;
          std::string out = "x";
          try {
            append_plain_line(out, line, platex, TextPlace("a.dat", 1));
            out.erase(0, 1);
          } catch (const FatalError&) {
            out = "unprintable";
          }
          EXPECT_EQ(out, latex_of_characters(line, platex)) << line << " platex " << platex;
        }
      }
    }
  }
}

TEST(PlainLine, ReportsTheLineAndTheCharacter) {
  struct Case {
    std::string text;
    bool platex;
    size_t column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"tab\tok bell\a", true, 0, "ERROR: character cannot be printed : list.dat:12: U+0007\n"},
      {"Ber\x1alin", true, 3,
       "ERROR: character cannot be printed : list.dat:12: column 3 (City): U+001A\n"},
      {"\xee\x80\x80", true, 0, "ERROR: character cannot be printed : list.dat:12: U+E000\n"},
      {"\xe6\x9d\xb1 x", false, 0,
       "ERROR: character needs a pLaTeX class : list.dat:12: U+6771 (\xe6\x9d\xb1)\n"},
      // Two accents that T1 cannot stack on q, and that the Japanese font does not draw alone.
      {"q\xcc\x88\xcc\x84", true, 0,
       "ERROR: character cannot be printed : list.dat:12: U+0308 (\xcc\x88)\n"},
      {"ok \xf0\x9f\x98\x80", true, 0,
       "ERROR: character cannot be printed : list.dat:12: U+1F600 (\xf0\x9f\x98\x80)\n"},
      {"\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1", true, 0,
       "ERROR: character cannot be printed : list.dat:12: U+03AD (\xce\xad)\n"},
      {"Nguy\xe1\xbb\x85n \xe2\x80\x9c"
       "A\xe2\x80\x9d \xe6\x9d\xb1",
       false, 0, "ERROR: character needs a pLaTeX class : list.dat:12: U+6771 (\xe6\x9d\xb1)\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_error(c.text, c.platex, c.column), c.message);
  }
}

TEST(PlainPreamble, LoadsOtfOnlyForPlatex) {
  EXPECT_EQ(plain_preamble(true),
            "\\RequirePackage[T5,T1]{fontenc}\\RequirePackage{lmodern}\\RequirePackage{otf}"
            "\\frenchspacing");
  EXPECT_EQ(plain_preamble(false),
            "\\RequirePackage[T5,T1]{fontenc}\\RequirePackage{lmodern}\\frenchspacing");
}

}  // namespace
