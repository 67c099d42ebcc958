#include "latex/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "latex/text_output.h"

namespace {

using fixtures::office_sheet;

std::string preamble(const SheetType& sheet, const FormSettings& settings) {
  std::string out;
  {
    TextOutput output(out);
    write_preamble(output, sheet, page_size_of(sheet), settings);
  }
  return out;
}

TEST(Frame, WholeDocumentWithOnePageBreak) {
  const SheetType sheet = office_sheet();
  const PageSize page = page_size_of(sheet);
  EXPECT_EQ(page.text_width, 200.0);
  EXPECT_EQ(page.text_height, 272.0);
  std::string out;
  {
    TextOutput output(out);
    write_preamble(output, sheet, page, FormSettings{});
    write_page_break(output, page);
    write_trailer(output);
  }
  EXPECT_EQ(out, fixtures::office_preamble +
                     "\\end{picture}\n"
                     "\\newpage\n"
                     "\\noindent%\n"
                     "\\begin{picture}(200,272)(0,0)\n"
                     "\\end{picture}\n"
                     "\\end{document}\n");
}

TEST(Frame, SettingsAndFractionalColumns) {
  SheetType sheet = office_sheet();
  sheet.cols = 2.5;
  sheet.col_width = 60;
  sheet.col_gap = 4;
  sheet.paper_offset = 1.5;
  FormSettings settings;
  settings.documentstyle = "[12pt]{article}";
  settings.pre = "\\usepackage{x} % kept as it is";
  settings.xoff = -3;
  settings.yoff = 2.25;
  EXPECT_EQ(preamble(sheet, settings),
            "\\documentstyle[12pt]{article}\n"
            "\\setlength{\\topmargin}{-10.65mm}\n"
            "\\setlength{\\oddsidemargin}{-18.9mm}\n"
            "\\setlength{\\evensidemargin}{-18.9mm}\n"
            "\\setlength{\\headheight}{0mm}\n"
            "\\setlength{\\headsep}{0mm}\n"
            "\\setlength{\\parindent}{0mm}\n"
            "\\setlength{\\textheight}{272mm}\n"
            "\\setlength{\\textwidth}{154mm}\n"
            "\\pagestyle{empty}\n"
            "\\usepackage{x} % kept as it is\n"
            "\\begin{document}\n"
            "\\setlength{\\unitlength}{1mm}\n"
            "\\noindent%\n"
            "\\begin{picture}(154,272)(0,0)\n");
}

TEST(Frame, MarginThatCancelsOutIsWrittenAsZero) {
  SheetType sheet = office_sheet();
  sheet.paper_offset = 0.1;
  sheet.left_margin = 25.3;
  std::string expected = fixtures::office_preamble;
  for (std::string_view margin : {"oddsidemargin", "evensidemargin"}) {
    std::string from = "\\setlength{\\" + std::string(margin) + "}{-17.4mm}";
    expected.replace(expected.find(from), from.size(),
                     "\\setlength{\\" + std::string(margin) + "}{0mm}");
  }
  EXPECT_EQ(preamble(sheet, FormSettings{}), expected);
}

// A printer's calibration scales the text area about the page's corner and moves it: the margins
// take the move (the form file's offsets stay unscaled), the sizes the scale.
TEST(Frame, CalibrationMovesAndScalesTheTextArea) {
  const SheetType sheet = office_sheet();
  FormSettings settings;
  settings.xoff = 3;
  const PageSize page = page_size_of(sheet, Calibration{2, -1.5, 1.01, 0.99});
  std::string out;
  {
    TextOutput output(out);
    write_preamble(output, sheet, page, settings);
    write_page_break(output, page);
  }
  EXPECT_EQ(out,
            "\\documentstyle[a4j]{jarticle}\n"
            "\\setlength{\\topmargin}{-14.525mm}\n"
            "\\setlength{\\oddsidemargin}{-12.32mm}\n"
            "\\setlength{\\evensidemargin}{-12.32mm}\n"
            "\\setlength{\\headheight}{0mm}\n"
            "\\setlength{\\headsep}{0mm}\n"
            "\\setlength{\\parindent}{0mm}\n"
            "\\setlength{\\textheight}{269.28mm}\n"
            "\\setlength{\\textwidth}{202mm}\n"
            "\\pagestyle{empty}\n"
            "\\begin{document}\n"
            "\\setlength{\\unitlength}{1mm}\n"
            "\\noindent%\n"
            "\\begin{picture}(202,269.28)(0,0)\n"
            "\\end{picture}\n"
            "\\newpage\n"
            "\\noindent%\n"
            "\\begin{picture}(202,269.28)(0,0)\n");
}

}  // namespace
