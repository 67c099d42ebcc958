#include <cassert>
#include <cstring>
#include <string_view>

#include "latex/latex.h"

namespace {

// A part of a line, formatted once and then written on every line of a label.
class LinePart {
 public:
  LinePart(TextOutput& output, std::string_view format, std::initializer_list<FormatArg> args)
      : output_(output) {
    format_into(*this, format, args);
  }

  void put(std::string_view text) {
    assert(text.size() <= sizeof text_ - size_);
    std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void put(char byte) { put(std::string_view(&byte, 1)); }
  void put_real(double value) { put(output_.real_text(value)); }

  std::string_view text() const { return std::string_view(text_, size_); }

 private:
  TextOutput& output_;
  size_t size_ = 0;
  char text_[128];  // the longest part holds 4 short texts and 2 reals
};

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
    output.print("\\put(%g,%g){\\framebox(%g,%g){ }}",
                 {x, y_frame, sheet.box_width, sheet.box_height});
  }
  if (label.line_count < 1) return;

  // Each text line takes three lines, "\put(%g,%g){\makebox(%g,%g)%s{%%", "%s %s" and "}}",
  // filled with x, y, box_width, h, align, font and the text. Only y and the text change from line
  // to line, so the parts around them are formatted once.
  LinePart before_y(output, "\\put(%g,", {x});
  LinePart after_y(output, "){\\makebox(%g,%g)%s{%%\n%s ", {sheet.box_width, h, align, font});
  // The top strip's bottom; every strip below it is one line height further down.
  double y = (static_cast<double>(label.line_count - 1) * h) + y_text;
  for (int i = 0; i < label.line_count; ++i) {
    output.put(before_y.text());
    output.put_real(y);
    output.put(after_y.text());
    output.put(label.line(i));
    output.put("\n}}\n");
    y = y - h;
  }
}
