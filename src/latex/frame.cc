#include "latex/frame.h"

namespace {

// Minus one inch: LaTeX measures \topmargin and \oddsidemargin from there.
constexpr double top_margin_base = -25.4;
constexpr double side_margin_base = -25.4;

// Opens a sheet: "\noindent%" and the picture.
void open_sheet(TextOutput& output, const PageSize& page, DocumentMap* map) {
  if (map != nullptr) map->open_sheet(output.line());
  output.print("\\noindent%%");
  output.print("\\begin{picture}(%g,%g)(0,0)", {page.text_width * page.calibration.scale_x,
                                                page.text_height * page.calibration.scale_y});
}

void close_sheet(TextOutput& output, DocumentMap* map) {
  output.print("\\end{picture}");
  if (map != nullptr) map->close_sheet(output.line() - 1);
}

}  // namespace

PageSize page_size_of(const SheetType& sheet, const Calibration& calibration) {
  return PageSize{(sheet.cols * sheet.col_width) + sheet.col_gap, sheet.rows * sheet.row_pitch,
                  calibration};
}

void write_preamble(TextOutput& output, const SheetType& sheet, const PageSize& page,
                    const FormSettings& settings, std::string_view extra_pre, DocumentMap* map) {
  double side = ((side_margin_base + sheet.paper_offset) + sheet.left_margin) + settings.xoff;
  double top = (top_margin_base + sheet.top_margin) + settings.yoff;
  const Calibration& printer = page.calibration;
  if (!printer.is_none()) {
    // The text area's corner scaled about the page's corner, then moved; @XOFF and @YOFF are
    // corrections of their own and are not scaled.
    side = side + (((printer.scale_x - 1.0) * (sheet.paper_offset + sheet.left_margin)) +
                   printer.offset_x);
    top = top + (((printer.scale_y - 1.0) * sheet.top_margin) + printer.offset_y);
  }

  output.print("\\documentstyle%s", {settings.documentstyle});
  output.print("\\setlength{\\topmargin}{%gmm}", {top});
  output.print("\\setlength{\\oddsidemargin}{%gmm}", {side});
  output.print("\\setlength{\\evensidemargin}{%gmm}", {side});
  output.print("\\setlength{\\headheight}{0mm}");
  output.print("\\setlength{\\headsep}{0mm}");
  output.print("\\setlength{\\parindent}{0mm}");
  output.print("\\setlength{\\textheight}{%gmm}", {page.text_height * printer.scale_y});
  output.print("\\setlength{\\textwidth}{%gmm}", {page.text_width * printer.scale_x});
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
