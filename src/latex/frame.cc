#include "latex/latex.h"

namespace {

// Minus one inch: LaTeX measures \topmargin and \oddsidemargin from there.
constexpr double top_margin_base = -25.4;
constexpr double side_margin_base = -25.4;

void write_picture_begin(TextOutput& output, const SheetType& sheet) {
  output.print("\\begin{picture}(%g,%g)(0,0)", {sheet.text_width, sheet.text_height});
}

}  // namespace

void write_preamble(TextOutput& output, SheetType& sheet, const FormSettings& settings) {
  double side = ((side_margin_base + sheet.paper_offset) + sheet.left_margin) + settings.xoff;
  sheet.text_width = (sheet.cols * sheet.col_width) + sheet.col_gap;
  sheet.text_height = sheet.rows * sheet.row_pitch;
  double top = (top_margin_base + sheet.top_margin) + settings.yoff;

  output.print("\\documentstyle%s", {settings.documentstyle});
  output.print("\\setlength{\\topmargin}{%gmm}", {top});
  output.print("\\setlength{\\oddsidemargin}{%gmm}", {side});
  output.print("\\setlength{\\evensidemargin}{%gmm}", {side});
  output.print("\\setlength{\\headheight}{0mm}");
  output.print("\\setlength{\\headsep}{0mm}");
  output.print("\\setlength{\\parindent}{0mm}");
  output.print("\\setlength{\\textheight}{%gmm}", {sheet.text_height});
  output.print("\\setlength{\\textwidth}{%gmm}", {sheet.text_width});
  output.print("\\pagestyle{empty}");
  if (!settings.pre.empty()) output.print("%s", {settings.pre});
  output.print("\\begin{document}");
  output.print("\\setlength{\\unitlength}{1mm}");
  output.print("\\noindent%%");
  write_picture_begin(output, sheet);
}

void write_page_break(TextOutput& output, const SheetType& sheet) {
  output.print("\\end{picture}");
  output.print("\\newpage");
  output.print("\\noindent%%");
  write_picture_begin(output, sheet);
}

void write_trailer(TextOutput& output) {
  output.print("\\end{picture}");
  output.print("\\end{document}");
}
