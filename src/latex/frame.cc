#include "latex/frame.h"

namespace {

// Minus one inch: LaTeX measures \topmargin and \oddsidemargin from there.
constexpr double top_margin_base = -25.4;
constexpr double side_margin_base = -25.4;

// Opens a sheet: "\noindent%" and the picture.
void open_sheet(TextOutput& output, const PageSize& page, DocumentMap* map) {
  if (map != nullptr) map->open_sheet(output.line());
  output.print("\\noindent%%");
  output.print("\\begin{picture}(%g,%g)(0,0)", {page.text_width, page.text_height});
}

void close_sheet(TextOutput& output, DocumentMap* map) {
  output.print("\\end{picture}");
  if (map != nullptr) map->close_sheet(output.line() - 1);
}

}  // namespace

PageSize page_size_of(const SheetType& sheet) {
  return PageSize{(sheet.cols * sheet.col_width) + sheet.col_gap, sheet.rows * sheet.row_pitch};
}

void write_preamble(TextOutput& output, const SheetType& sheet, const PageSize& page,
                    const FormSettings& settings, std::string_view extra_pre, DocumentMap* map) {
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
  if (map != nullptr) map->end_preamble(output.line() - 1);
  open_sheet(output, page, map);
}

void write_page_break(TextOutput& output, const PageSize& page, DocumentMap* map) {
  close_sheet(output, map);
  output.print("\\newpage");
  open_sheet(output, page, map);
}

void write_trailer(TextOutput& output, DocumentMap* map) {
  close_sheet(output, map);
  output.print("\\end{document}");
}
