// A printer's correction of where it prints, and how it is measured: every position on the page,
// taken from the page's top-left corner, is multiplied by the scale and then moved by the offset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "form/sheet.h"

struct Calibration {
  double offset_x = 0.0;  // mm, positive to the right; added to the form file's @XOFF
  double offset_y = 0.0;  // mm, positive downward; added to @YOFF
  double scale_x = 1.0;
  double scale_y = 1.0;

  bool operator==(const Calibration&) const = default;
  // No correction at all: the document is written exactly as without a calibration.
  bool is_none() const { return *this == Calibration{}; }
};

// What a printer plausibly needs; anything beyond is taken for a misreading.
inline constexpr double max_offset = 20.0;  // mm, in either direction
inline constexpr double min_scale = 0.95;
inline constexpr double max_scale = 1.05;

// Whether each scale lies within the limits above (NaN does not).
bool scale_plausible(const Calibration& calibration);
// Whether each offset lies within max_offset of 0 (NaN does not).
bool offset_plausible(const Calibration& calibration);

// Reads `text` as values.size() numbers separated by commas, each an optional sign, digits with
// an optional point and an optional exponent, as the document writes reals (no spaces). False
// when the text is anything else.
bool parse_number_list(std::string_view text, std::span<double> values);

// The label cells whose scales a calibration sheet carries and whose readings --calibrate takes:
// the corners of the grid of whole columns and whole rows.
struct CornerCells {
  int16_t last_col = 0;  // from 0
  int16_t last_row = 0;
};

// The corners of `sheet`; throws "unusable sheet type " when it has no whole column or row.
CornerCells corner_cells(const SheetType& sheet, std::string_view form_file);

// Where the type puts the left edge of column `col` and the top edge of row `row`, in mm from
// the page's top-left corner, the form file's @XOFF and @YOFF left out.
double cell_left_on_page(const SheetType& sheet, int col);
double cell_top_on_page(const SheetType& sheet, int row);

// The four readings of a calibration sheet, in mm: where the die-cut left and top edges of the
// top-left and bottom-right labels cross their scales, positive to the right and down.
struct Readings {
  double top_left_x = 0.0;
  double top_left_y = 0.0;
  double bottom_right_x = 0.0;
  double bottom_right_y = 0.0;
};

// The calibration that puts the print where `readings` say the labels are, for a calibration
// sheet of `sheet` printed with `printed_with`. An axis with a single column or row keeps the
// scale of `printed_with`.
Calibration calibrate(const SheetType& sheet, const CornerCells& corners, const Readings& readings,
                      const Calibration& printed_with);
