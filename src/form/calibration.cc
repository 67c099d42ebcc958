/*
 * Turns readings taken from a printed calibration sheet into the scale and offset that put later
 * prints on the labels. The cell edge functions give the nominal positions of the corner cells
 * that corner_cells picks, and calibrate solves each axis on its own from two such edges and their
 * readings. Number lists are parsed strictly, and separate predicates test whether scales and
 * offsets are within limits; calibrate itself does not call them.
 */
#include "form/calibration.h"

#include <cmath>

#include "form/messages.h"
#include "text/text.h"

namespace {

// Checks the spelling before scan_real sees the text, so "inf", "nan", "0x10" and spaces are
// refused here. Digits may be missing on one side of the point but not both: "3." and ".5" pass,
// "." fails.
bool is_number(std::string_view text) {
  size_t i = 0;
  auto sign = [&] {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  };
  auto digits = [&] {
    size_t start = i;
    while (i < text.size() && is_digit(static_cast<unsigned char>(text[i]))) ++i;
    return i - start;
  };
  sign();
  size_t count = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    sign();
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// The scale in one axis from two readings `distance` apart on the sheet, and the offset that goes
// with it: the print of position p lands where the sheet printed with (scale0, offset0) showed
// position p + reading, so scale * p + offset = scale0 * (p + reading) + offset0 at both cells.
void calibrate_axis(double first_edge, double distance, double first_reading, double second_reading,
                    double scale0, double offset0, double& scale, double& offset) {
  scale = scale0;
  // Subtracting the equation at one cell from that at the other cancels the offsets. With scale0
  // 1, distance 100 and readings 1 and 2, the scale is 1.01; a first edge at 10 then gives offset
  // 11 - 10.1 = 0.9. A single column or row has distance exactly 0, which must not be divided by.
  if (distance != 0.0) scale = scale0 * (1.0 + (second_reading - first_reading) / distance);
  offset = (scale0 * (first_edge + first_reading) + offset0) - scale * first_edge;
}

}  // namespace

bool scale_plausible(const Calibration& c) {
  return c.scale_x >= min_scale && c.scale_x <= max_scale && c.scale_y >= min_scale &&
         c.scale_y <= max_scale;
}

bool offset_plausible(const Calibration& c) {
  return std::fabs(c.offset_x) <= max_offset && std::fabs(c.offset_y) <= max_offset;
}

bool parse_number_list(std::string_view text, std::span<double> values) {
  for (size_t i = 0; i < values.size(); ++i) {
    size_t comma = text.find(',');
    bool last = i + 1 == values.size();
    // A comma must follow every item but the last, so both "1" and "1,2,3" fail for two values.
    // Items read before a failure stay written in `values`.
    if (last != (comma == std::string_view::npos)) return false;
    std::string_view item = text.substr(0, comma);
    if (!is_number(item) || !scan_real(item, values[i])) return false;
    text.remove_prefix(last ? text.size() : comma + 1);
  }
  return true;
}

CornerCells corner_cells(const SheetType& sheet, std::string_view form_file) {
  int16_t cols = column_count(sheet);
  // Truncation drops a partial row: 3.7 rows leave 3 whole ones, so last_row is 2.
  int16_t rows = trunc_to_int16(sheet.rows);
  if (cols < 1 || rows < 1) unusable_type_error(sheet.name, form_file);
  return CornerCells{static_cast<int16_t>(cols - 1), static_cast<int16_t>(rows - 1)};
}

double cell_left_on_page(const SheetType& sheet, int col) {
  return (sheet.paper_offset + sheet.left_margin) +
         static_cast<double>(col) * (sheet.col_gap + sheet.col_width);
}

double cell_top_on_page(const SheetType& sheet, int row) {
  return sheet.top_margin + static_cast<double>(row) * sheet.row_pitch;
}

Calibration calibrate(const SheetType& sheet, const CornerCells& corners, const Readings& r,
                      const Calibration& printed_with) {
  Calibration result;
  double left = cell_left_on_page(sheet, 0);
  double top = cell_top_on_page(sheet, 0);
  calibrate_axis(left, cell_left_on_page(sheet, corners.last_col) - left, r.top_left_x,
                 r.bottom_right_x, printed_with.scale_x, printed_with.offset_x, result.scale_x,
                 result.offset_x);
  calibrate_axis(top, cell_top_on_page(sheet, corners.last_row) - top, r.top_left_y,
                 r.bottom_right_y, printed_with.scale_y, printed_with.offset_y, result.scale_y,
                 result.offset_y);
  return result;
}
