// Form files at the edges of what the program takes, end to end: directive texts longer than the
// output buffer, and numbers whose product is no number at all.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace {

using harness::run_in;
using harness::TempDir;

TEST(FormLimitsE2e, StyleAndPreambleLongerThanTheOutputBuffer) {
  // Each text is a TeX comment of 70,000 bytes after what it needs, more than the 64 KiB the
  // document is buffered in, so each goes out in one piece past the buffer.
  const std::string style = "[a4j]{jarticle}%" + std::string(70000, 'd');
  const std::string pre = "%" + std::string(70000, 'p');
  TempDir dir;
  dir.write("long.cfg", "@documentstyle \"" + style + "\"\n@pre \"" + pre +
                            "\"\nT t 0 0 0 0 50 30 1 1 0 0 50 30 0\n");
  dir.write("labels.dat", "#\nA\n");
  harness::Result r = run_in(dir, {"-flong.cfg", "T", "labels"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.read("labels.tex").value_or(""), "\\documentstyle" + style +
                                                     "\n"
                                                     "\\setlength{\\topmargin}{-25.4mm}\n"
                                                     "\\setlength{\\oddsidemargin}{-25.4mm}\n"
                                                     "\\setlength{\\evensidemargin}{-25.4mm}\n"
                                                     "\\setlength{\\headheight}{0mm}\n"
                                                     "\\setlength{\\headsep}{0mm}\n"
                                                     "\\setlength{\\parindent}{0mm}\n"
                                                     "\\setlength{\\textheight}{30mm}\n"
                                                     "\\setlength{\\textwidth}{50mm}\n"
                                                     "\\pagestyle{empty}\n" +
                                                     pre +
                                                     "\n"
                                                     "\\begin{document}\n"
                                                     "\\setlength{\\unitlength}{1mm}\n"
                                                     "\\noindent%\n"
                                                     "\\begin{picture}(50,30)(0,0)\n"
                                                     "\\put(0,0){\\makebox(50,30){%\n"
                                                     "\\Huge A \n"
                                                     "}}\n"
                                                     "\\end{picture}\n"
                                                     "\\end{document}\n");
}

TEST(FormLimitsE2e, NoColumnsOfEndlessRows) {
  // 0 columns x 1e999 rows (infinite) makes NaN labels a sheet, which no comparison with a
  // count catches but the one that asks for fewer than a sheet can number: the type is refused
  // before a byte of the document is written.
  TempDir dir;
  dir.write("nan.cfg", "NANS nan 0 0 0 0 50 30 0 1e999 0 0 50 30 0\n");
  harness::Result r = run_in(dir, {"-fnan.cfg", "NANS"}, "#\nA\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: unusable sheet type : NANS (form file nan.cfg)\n");
}

}  // namespace
