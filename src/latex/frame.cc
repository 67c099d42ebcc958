#include "latex/frame.h"

namespace {

// Minus one inch: LaTeX measures \topmargin and \oddsidemargin from there.
constexpr double top_margin_base = -25.4;
constexpr double side_margin_base = -25.4;

void write_picture_begin(TextOutput& output, const PageSize& page) {
  output.print("\\begin{picture}(%g,%g)(0,0)", {page.text_width, page.text_height});
}

}  // namespace

PageSize page_size_of(const SheetType& sheet) {
  return PageSize{(sheet.cols * sheet.col_width) + sheet.col_gap, sheet.rows * sheet.row_pitch};
}

void write_preamble(TextOutput& output, const SheetType& sheet, const PageSize& page,
                    const FormSettings& settings, std::string_view extra_pre) {
  double side = ((side_margin_base + sheet.paper_offset) + sheet.left_margin) + settings.xoff;
  double top = (top_margin_base + sheet.top_margin) + settings.yoff;

  output.print("\\documentstyle%s", {settings.documentstyle});
  output.print("\\setlength{\\topmargin}{%gmm}", {top});
  output.print("\\setlength{\\oddsidemargin}{%gmm}", {side});
  output.print("\\setlength{\\evensidemargin}{%gmm}", {side});
  output.print("\\setlength{\\headheight}{0mm}");
  output.print("\\setlength{\\headsep}{0mm}");
  output.print("\\setlength{\\parindent}{0mm}");
  output.print("\\setlength{\\textheight}{%gmm}", {page.text_height});
  output.print("\\setlength{\\textwidth}{%gmm}", {page.text_width});
  output.print("\\pagestyle{empty}");
  if (!settings.pre.empty()) output.print("%s", {settings.pre});
  if (!extra_pre.empty()) output.print("%s", {extra_pre});
  output.print("\\begin{document}");
  output.print("\\setlength{\\unitlength}{1mm}");
  output.print("\\noindent%%");
  write_picture_begin(output, page);
}

void write_page_break(TextOutput& output, const PageSize& page) {
  output.print("\\end{picture}");
  output.print("\\newpage");
  output.print("\\noindent%%");
  write_picture_begin(output, page);
}

void write_trailer(TextOutput& output) {
  output.print("\\end{picture}");
  output.print("\\end{document}");
}
