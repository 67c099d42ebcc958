#include "pdf/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/pdf.h"

namespace pdf {
namespace {

TEST(Engine, PlatexClasses) {
  struct Case {
    const char* style;
    bool platex;
  };
  for (const Case& c :
       {Case{"[a4j]{jarticle}", true}, Case{"{jreport}", true}, Case{"[a4j,12pt]{jbook}", true},
        Case{"{tarticle}", true}, Case{"{treport}", true}, Case{"{tbook}", true},
        Case{"{jsarticle}", true}, Case{" [a4paper] { jsbook } ", true}, Case{"{article}", false},
        Case{"[jarticle]{article}", false}, Case{"{js}", false}, Case{"{jarticles}", false},
        Case{"", false}, Case{"[a4j]", false}, Case{"jarticle", false}}) {
    EXPECT_EQ(is_platex_class(c.style), c.platex) << c.style;
  }
}

TEST(Engine, ByClassKanjiCodeAndPackages) {
  struct Case {
    std::string document;
    std::string program;
    std::vector<std::string> options, maps;
  };
  const std::string body = "\\begin{document}\n\\setlength{\\unitlength}{1mm}\n";
  const std::vector<std::string> ptex = {"ptex-haranoaji.map"};
  const std::vector<std::string> otf = {"ptex-haranoaji.map", "otf-haranoaji.map"};
  for (const Case& c : {
           Case{"\\documentstyle[a4j]{jarticle}\n" + body + "\x8e\x52\x93\x63\n",
                "platex",
                {"-kanji=sjis"},
                ptex},
           Case{"\\documentstyle[a4j]{jarticle}\n" + body + "山田\n",
                "platex",
                {"-kanji=utf8"},
                ptex},
           Case{"\\documentstyle[a4j]{jarticle}\n" + body + "plain\n",
                "platex",
                {"-kanji=utf8"},
                ptex},
           Case{"\\documentstyle[a4j]{jarticle}\n\\RequirePackage{otf}\n" + body,
                "platex",
                {"-kanji=utf8"},
                otf},
           Case{"\\documentstyle{jsarticle}\n\\RequirePackage[T1]{fontenc}\\RequirePackage{lmodern,"
                "otf}\n" +
                    body,
                "platex",
                {"-kanji=utf8"},
                otf},
           Case{"\\documentstyle[a4j,otf]{jarticle}\n" + body, "platex", {"-kanji=utf8"}, otf},
           // otf after \begin{document}, or as part of another name, loads nothing.
           Case{"\\documentstyle{jarticle}\n\\RequirePackage{otfx}\n" + body +
                    "\\RequirePackage{otf}\n",
                "platex",
                {"-kanji=utf8"},
                ptex},
           Case{"\\documentstyle{article}\n" + body + "\x8e\x52\n", "latex", {}, {}},
       }) {
    Engine engine = choose_engine(c.document);
    EXPECT_EQ(engine.program, c.program) << c.document;
    EXPECT_EQ(engine.options, c.options) << c.document;
    EXPECT_EQ(engine.font_maps, c.maps) << c.document;
  }
}

TEST(Engine, Utf8Validity) {
  for (const char* valid : {"", "ascii", "M\xc3\xbcller", "\xe5\xb1\xb1", "\xf0\x9f\x98\x80"}) {
    EXPECT_TRUE(is_utf8(valid)) << valid;
  }
  // Shift_JIS, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF.
  for (const char* invalid : {"\x8e\x52\x93\x63", "\xe5\xb1", "\xc0\xaf", "\xe0\x80\xaf",
                              "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(is_utf8(invalid)) << invalid;
  }
}

}  // namespace
}  // namespace pdf
