#include <cstring>
#include <string_view>

#include "latex/latex.h"

namespace {

// The most one line of a label takes: four reals, the commands around them, and a text.
constexpr size_t line_room = 4 * max_real_text + 64 + LabelRecord::line_size;

char* append(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The lines of a label are built in place in the output, piece by piece: they are most of the
// document, and reading a format byte by byte would cost more than copying the pieces. This
// writes "%g,%g" with `a` and `b` at `out`.
char* put_pair(TextOutput& output, char* out, double a, double b) {
  out = output.put_real(out, a);
  out = append(out, ",");
  return output.put_real(out, b);
}

// Font sizes by the height of one text line, first match wins. The two largest are kept for
// sheets of exactly one column.
struct FontSize {
  double min_height;
  bool single_column_only;
  std::string_view command;
};

constexpr FontSize font_sizes[] = {
    {15.0, true, "\\Huge"},  {12.0, true, "\\LARGE"},      {10.0, false, "\\Large"},
    {8.0, false, "\\large"}, {6.0, false, "\\normalsize"},
};
constexpr std::string_view smallest_font = "\\small";

std::string_view font_size(double line_height, double cols) {
  for (const FontSize& size : font_sizes) {
    if (line_height >= size.min_height && (!size.single_column_only || cols == 1.0)) {
      return size.command;
    }
  }
  return smallest_font;
}

// The \makebox position: 1 left, 2 right, anything else centred (no option).
std::string_view align_option(int16_t align) {
  switch (align) {
    case 1:
      return "[l]";
    case 2:
      return "[r]";
    default:
      return "";
  }
}

}  // namespace

void write_label(TextOutput& output, const SheetType& sheet, const RunOptions& options,
                 const LabelRecord& label) {
  // A type without a whole column has no cell to put a label in.
  int32_t n = column_count(sheet);
  if (n < 1) return;
  int32_t k = options.label_no - 1;
  int32_t col = k % n;
  int32_t row = k / n;

  // Each step is one rounding, in this grouping, so that the digits come out the same everywhere.
  double x = static_cast<double>(col) * (sheet.col_gap + sheet.col_width) + sheet.box_x;
  double t = static_cast<double>(row) * sheet.row_pitch;
  double y_frame = sheet.text_height - ((t + sheet.box_top) + sheet.box_height);
  double y_text = sheet.text_height - (((t - sheet.box_pad) + sheet.box_top) + sheet.box_height);
  double h = 0.0;
  std::string_view font;
  if (label.line_count >= 1) {
    h = ((sheet.box_pad * -2.0) + sheet.box_height) / static_cast<double>(label.line_count);
    font = font_size(h, sheet.cols);
  }
  std::string_view align = align_option(options.align);

  if (options.frame != 0) {
    // "\put(%g,%g){\framebox(%g,%g){ }}"
    char* out = append(output.reserve(line_room), "\\put(");
    out = append(put_pair(output, out, x, y_frame), "){\\framebox(");
    out = append(put_pair(output, out, sheet.box_width, sheet.box_height), "){ }}\n");
    output.commit(out);
  }
  if (label.line_count < 1) return;

  // The top strip's bottom; every strip below it is one line height further down.
  double y = (static_cast<double>(label.line_count - 1) * h) + y_text;
  for (int i = 0; i < label.line_count; ++i) {
    // "\put(%g,%g){\makebox(%g,%g)%s{%%", "%s %s" and "}}"
    char* out = append(output.reserve(line_room), "\\put(");
    out = append(put_pair(output, out, x, y), "){\\makebox(");
    out = append(put_pair(output, out, sheet.box_width, h), ")");
    out = append(append(out, align), "{%\n");
    out = append(append(out, font), " ");
    out = append(append(out, label.line(i)), "\n}}\n");
    output.commit(out);
    y = y - h;
  }
}
