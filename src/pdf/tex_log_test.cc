#include "pdf/tex_log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "pdf/pdf.h"

namespace pdf {
namespace {

TEST(TexLog, ErrorsWithTheirLines) {
  // Pieces of real logs: an error with its context, an error whose "l." line comes after other
  // context, a LaTeX error with its help text, the stop that -halt-on-error adds.
  const std::string log =
      "This is e-pTeX, Version 3.141592653-p4.0.0-220214-2.6 (utf8.euc) (TeX Live 2022/Debian)\n"
      "(./piece1.tex\n"
      "! Misplaced alignment tab character &.\n"
      "l.18 \\normalsize Smith &\n"
      "                         Sons \n"
      "\n"
      "! Missing character: There is no ^^c3 (\"C3) in font cmr10.\n"
      "<argument> \\normalsize M^^c3\n"
      "                            ^^bcller \n"
      "l.29 }}\n"
      "\n"
      "! LaTeX Error: File `nothere.sty' not found.\n"
      "\n"
      "Type X to quit or <RETURN> to proceed,\n"
      "or enter new name. (Default extension: sty)\n"
      "\n"
      "Enter file name: \n"
      "! Emergency stop.\n"
      "<read *> \n"
      "l.11 \\RequirePackage{nothere}\n"
      "No pages of output.\n";
  std::vector<TexError> errors = read_tex_errors(log);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].message, "Misplaced alignment tab character &.");
  EXPECT_EQ(errors[0].line, 18);
  EXPECT_EQ(errors[1].message, "Missing character: There is no ^^c3 (\"C3) in font cmr10.");
  EXPECT_EQ(errors[1].line, 29);
  EXPECT_EQ(errors[1].context,
            (std::vector<std::string>{"<argument> \\normalsize M^^c3",
                                      "                            ^^bcller ", "l.29 }}", ""}));
  EXPECT_EQ(errors[2].message, "LaTeX Error: File `nothere.sty' not found.");
  EXPECT_EQ(errors[2].line, 11);  // the line of the stop that follows it

  std::vector<TexError> alone = read_tex_errors("! Emergency stop.\n<*> x.tex\n");
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].line, 0);
  EXPECT_TRUE(read_tex_errors("Output written on piece1.dvi (3 pages, 100 bytes).\n").empty());
}

TEST(TexLog, LineNumbersOfAnyLength) {
  // Label text can make TeX show any "l." line: a number too long for a long is saturated.
  const struct {
    const char* context;
    long line;
  } cases[] = {
      {"l.18 x", 18}, {"l.99999999999999999999999 x", std::numeric_limits<long>::max()},
      {"l. 5", 0},    {"l.-5", 0},
      {"l.", 0},
  };
  for (const auto& c : cases) {
    std::vector<TexError> errors = read_tex_errors(std::string("! Stop.\n") + c.context + "\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, c.line) << c.context;
  }
}

TEST(TexLog, DiagnosticsInTheDataFilesTerms) {
  TypesetJob job;
  job.tex_name = "labels.tex";
  job.data_name = "labels.dat";
  job.map.add_label_line(18, 7, "Smith & Sons ");
  job.map.add_label_line(27, 12, "Herr M\xc3\xbcller");

  EXPECT_EQ(format_diagnostic(diagnose({"Misplaced alignment tab character &.", 18, {}}, job, 13,
                                       "\\normalsize Smith & Sons ")),
            "labels.dat:7: Misplaced alignment tab character &.\n  Smith & Sons\n");
  // The lost byte is named by its whole character, which the context's next line completes:
  // not by the first character of the text with that first byte (\xe9 is also 野's).
  TexError lost{"Missing character: There is no ^^e9 (\"E9) in font cmr12.",
                29,
                {"<argument> \\normalsize \xe9\x87\x8e ^^e9", "              ^^ab^^99 \xe6\xa7\x98",
                 "l.29 }}", ""}};
  EXPECT_EQ(format_diagnostic(diagnose(lost, job, 13, "}}")),
            "labels.dat:12: Missing character: There is no \xe9\xab\x99 in font cmr12.\n  Herr "
            "M\xc3\xbcller\n");
  // Without such a context the message stays as TeX wrote it.
  lost.context = {"l.29 }}", ""};
  EXPECT_EQ(diagnose(lost, job, 13, "}}").message, lost.message);
  // In the preamble, and with no line: the .tex file.
  EXPECT_EQ(format_diagnostic(
                diagnose({"Undefined control sequence.", 11, {}}, job, 13, "\\RequirePackge{otf}")),
            "labels.tex:11: Undefined control sequence.\n  \\RequirePackge{otf}\n");
  EXPECT_EQ(format_diagnostic(diagnose({"Emergency stop.", 0, {}}, job, 13, "")),
            "labels.tex: Emergency stop.\n");
}

TEST(TexLog, MeasuredLinesBecomeWarningsAtTheirDataLines) {
  // Two label lines of three document lines each, from data lines 2 and 3; a frame at line 19.
  TypesetJob job;
  job.data_name = "k.dat";
  job.map.add_label_line(21, 2, "Internationale Gesellschaft");
  job.map.add_label_line(24, 3, "Tokyo");
  Piece piece;  // the whole document, a measuring line added as its line 12
  piece.body_lines = 40;
  piece.added_line = 12;
  // 1 mm is 186467.2 sp; piece lines after line 12 stand one below their document lines.
  const std::string log =
      "gumsheet-fit 23 5000000 10000000\n"  // document line 22: the first label line
      "gumsheet-fit 26 6999999 10000000\n"  // 23: the second, just below 70%
      "gumsheet-fit 20 1000 2000\n"         // 19: the frame's line, no label line
      "gumsheet-fit 24 1 2 3\n"             // numbers after the three are ignored
      "gumsheet-fit 25 x\n"                 // not a measure
      "(gumsheet-fit 23 1 2)\n"             // not at the start of its line
      // Beyond TeX's largest length (\maxdimen): no measure, whatever label text writes.
      "gumsheet-fit 23 99999999999999999 1\n"
      "gumsheet-wide 23 -9223372036854775807 9223372036854775807\n"
      "gumsheet-wide 23 1 1073741824\n"
      "gumsheet-wide 22 7775673 7775674\n"    // 1 sp too wide: shown as 0.1 mm
      "gumsheet-wide 24 7775673 16358113\n";  // 46.03 mm too wide: 46.1
  EXPECT_EQ(line_warnings(log, piece, job),
            (std::vector<std::string>{
                "WARNING: k.dat:2: label line condensed to 50%: Internationale Gesellschaft\n",
                "WARNING: k.dat:3: label line condensed to 69%: Tokyo\n",
                "WARNING: k.dat:3: label line condensed to 50%: Tokyo\n",
                "WARNING: k.dat:2: label line 0.1 mm wider than its box: Internationale "
                "Gesellschaft\n",
                "WARNING: k.dat:3: label line 46.1 mm wider than its box: Tokyo\n"}));
}

TEST(TexLog, LabelLineAtHoldsOnlyTheThreeLinesOfEachTextLine) {
  // The texts stand on lines 21, 24 and 31, each between the line that opens its box and the
  // one that closes it.
  DocumentMap map;
  map.add_label_line(21, 2, "a");
  map.add_label_line(24, 3, "b");
  map.add_label_line(31, 5, "c");
  struct Case {
    long line;
    long data_line;  // 0: none
  } cases[] = {{19, 0}, {20, 2}, {22, 2}, {23, 3}, {25, 3}, {26, 0}, {29, 0}, {32, 5}, {33, 0}};
  for (const Case& c : cases) {
    const std::optional<LabelLine> source = map.label_line_at(c.line);
    EXPECT_EQ(source ? source->data_line : 0, c.data_line) << c.line;
  }
  EXPECT_FALSE(DocumentMap{}.label_line_at(20));
}

}  // namespace
}  // namespace pdf
