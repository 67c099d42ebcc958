// Fixtures shared by the tests and the fuzzers: the office sheet of 3 x 8 cells and the texts
// that go with it, and a small sheet of 2 x 2.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "form/form.h"
#include "latex/frame.h"
#include "latex/label.h"
#include "latex/text_output.h"
#include "text/error.h"

namespace fixtures {

// Three columns of 66 mm and eight rows of 34 mm (a 200 x 272 mm picture), label boxes of
// 64 x 30.9 mm with 2 mm kept free at their top and bottom.
inline SheetType office_sheet() {
  SheetType sheet;
  sheet.name = "T24";
  sheet.description = "3 x 8";
  sheet.left_margin = 8;
  sheet.top_margin = 12.5;
  sheet.paper_offset = 0;
  sheet.col_gap = 2;
  sheet.col_width = 66;
  sheet.row_pitch = 34;
  sheet.cols = 3;
  sheet.rows = 8;
  sheet.box_x = 1;
  sheet.box_top = 1;
  sheet.box_width = 64;
  sheet.box_height = 30.9;
  sheet.box_pad = 2;
  return sheet;
}

// Two columns and two rows, so that sheets change often.
inline SheetType small_sheet() {
  SheetType sheet;
  sheet.name = "Q4";
  sheet.description = "2x2";
  sheet.left_margin = 10;
  sheet.top_margin = 12;
  sheet.col_gap = 4;
  sheet.col_width = 90;
  sheet.row_pitch = 130;
  sheet.cols = 2;
  sheet.rows = 2;
  sheet.box_x = 2;
  sheet.box_top = 2;
  sheet.box_width = 86;
  sheet.box_height = 120;
  sheet.box_pad = 3;
  return sheet;
}

// The office sheet as a form-file type line.
inline const std::string office_type_line = "T24 \"3 x 8\" 8 12.5 0 2 66 34 3 8 1 1 64 30.9 2\n";

// The office sheet's preamble with the built-in settings, up to the opening of the first sheet.
inline const std::string office_preamble =
    "\\documentstyle[a4j]{jarticle}\n"
    "\\setlength{\\topmargin}{-12.9mm}\n"
    "\\setlength{\\oddsidemargin}{-17.4mm}\n"
    "\\setlength{\\evensidemargin}{-17.4mm}\n"
    "\\setlength{\\headheight}{0mm}\n"
    "\\setlength{\\headsep}{0mm}\n"
    "\\setlength{\\parindent}{0mm}\n"
    "\\setlength{\\textheight}{272mm}\n"
    "\\setlength{\\textwidth}{200mm}\n"
    "\\pagestyle{empty}\n"
    "\\begin{document}\n"
    "\\setlength{\\unitlength}{1mm}\n"
    "\\noindent%\n"
    "\\begin{picture}(200,272)(0,0)\n";

inline const std::string trailer = "\\end{picture}\n\\end{document}\n";

// The usage text of a program named gumsheet, before its type listing.
inline const std::string usage_text =
    "usage: gumsheet [-F] [-rl] [-#nn] [-Dnn] [-f form_file] type fname\n"
    "                                           Ver.1.02\n"
    "        -F   : Frame\n"
    "        -r   : right shift, -l : left shift (default center)\n"
    "        -#nn : start label Number (default -#1)\n"
    "        -Dnn : duplicate (default -D1)\n"
    "        -f   : form file name\n";

// The message of the fatal error that `action` raises, or "(none)".
template <typename Action>
std::string error_of(Action action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "(none)";
}

inline LabelRecord make_label(std::initializer_list<std::string_view> lines) {
  LabelRecord label;
  for (std::string_view line : lines) label.add_line(line);
  return label;
}

}  // namespace fixtures
