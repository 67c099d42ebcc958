#include "form/calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fixtures.h"

namespace {

using fixtures::error_of;
using fixtures::office_sheet;

TEST(Calibration, NumberLists) {
  struct Case {
    std::string text;
    bool ok;
    double first, second;
  } cases[] = {
      // clang-format off
      {"1,2", true, 1, 2},
      {"-0.5,+.5", true, -0.5, 0.5},
      {"3.,-4", true, 3, -4},
      {"0012.250,0", true, 12.25, 0},
      {"1e2,3", true, 100, 3},
      {"5e-005,-1E+1", true, 5e-5, -10},  // as reals are written
      {"1", false, 0, 0},
      {"1,2,3", false, 0, 0},
      {"1,", false, 0, 0},
      {",1", false, 0, 0},
      {"", false, 0, 0},
      {" 1,2", false, 0, 0},
      {"1,2 ", false, 0, 0},
      {"1e,3", false, 0, 0},
      {"1e+,3", false, 0, 0},
      {"e5,3", false, 0, 0},
      {"inf,1", false, 0, 0},
      {"nan,1", false, 0, 0},
      {"0x10,1", false, 0, 0},
      {"-,1", false, 0, 0},
      {".,1", false, 0, 0},
      {"1.2.3,1", false, 0, 0},
      {"1mm,2", false, 0, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    double values[2] = {-99, -99};
    EXPECT_EQ(parse_number_list(c.text, values), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(values[0], c.first) << c.text;
      EXPECT_EQ(values[1], c.second) << c.text;
    }
  }
}

TEST(Calibration, PlausibleValuesAndTheirLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Calibration c;
    bool scale_ok, offset_ok;
  } cases[] = {
      {{}, true, true},
      {{20, -20, 0.95, 1.05}, true, true},
      {{20.001, 0, 1, 1}, true, false},
      {{0, -20.001, 1, 1}, true, false},
      {{0, 0, 0.9499, 1}, false, true},
      {{0, 0, 1, 1.0501}, false, true},
      {{nan, 0, 1, 1}, true, false},
      {{0, 0, 1, nan}, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scale_plausible(c.c), c.scale_ok) << c.c.scale_x << "," << c.c.scale_y;
    EXPECT_EQ(offset_plausible(c.c), c.offset_ok) << c.c.offset_x << "," << c.c.offset_y;
  }
}

TEST(Calibration, CornersAreTheWholeColumnsAndRows) {
  SheetType sheet = office_sheet();
  CornerCells corners = corner_cells(sheet, "office.cfg");
  EXPECT_EQ(corners.last_col, 2);
  EXPECT_EQ(corners.last_row, 7);
  sheet.cols = 2.5;
  sheet.rows = 3.7;
  corners = corner_cells(sheet, "office.cfg");
  EXPECT_EQ(corners.last_col, 1);
  EXPECT_EQ(corners.last_row, 2);
  sheet.rows = 0.5;
  EXPECT_EQ(error_of([&] { corner_cells(sheet, "office.cfg"); }),
            "ERROR: unusable sheet type : T24 (form file office.cfg)\n");
}

// A printer that puts what it is sent to print at position q (mm from the page's top-left
// corner) at c + k q instead, in each axis.
struct Printer {
  double kx, cx, ky, cy;
};

// What a person reads on a scale printed for an edge that the sheet has at `edge`: the scale is
// sent through `with` and then through the printer, ticks and all, and the reading counts its
// printed ticks from its printed 0 to the edge.
double reading(double edge, double k, double c, double scale, double offset) {
  double printed_zero = c + k * (scale * edge + offset);
  return (edge - printed_zero) / (k * scale);
}

Readings readings_of(const SheetType& sheet, const Printer& p, const Calibration& with) {
  CornerCells corners = corner_cells(sheet, "");
  double left = cell_left_on_page(sheet, 0), right = cell_left_on_page(sheet, corners.last_col);
  double top = cell_top_on_page(sheet, 0), bottom = cell_top_on_page(sheet, corners.last_row);
  return Readings{reading(left, p.kx, p.cx, with.scale_x, with.offset_x),
                  reading(top, p.ky, p.cy, with.scale_y, with.offset_y),
                  reading(right, p.kx, p.cx, with.scale_x, with.offset_x),
                  reading(bottom, p.ky, p.cy, with.scale_y, with.offset_y)};
}

// The calibration from the readings undoes the printer exactly: what it sends to q lands at q.
TEST(Calibration, ReadingsGiveTheCorrectionThatUndoesThePrinter) {
  struct Case {
    Printer printer;
    Calibration printed_with;
  } cases[] = {
      {{1.0, 0.0, 1.0, 0.0}, {}},
      {{1.0, -2.0, 1.0, 1.5}, {}},
      {{0.99, 0.7, 1.012, -1.1}, {}},
      {{1.03, -3.0, 0.98, 2.5}, {}},
      // Measured on a sheet printed with an earlier calibration: the new one replaces it whole.
      {{0.99, 0.7, 1.012, -1.1}, {0.5, -0.3, 1.004, 0.995}},
      {{1.0, 0.0, 1.0, 0.0}, {1.0, 1.0, 1.01, 0.99}},
  };
  const SheetType sheet = office_sheet();
  for (const Case& c : cases) {
    Readings r = readings_of(sheet, c.printer, c.printed_with);
    Calibration got = calibrate(sheet, corner_cells(sheet, ""), r, c.printed_with);
    EXPECT_NEAR(got.scale_x, 1.0 / c.printer.kx, 1e-12);
    EXPECT_NEAR(got.scale_y, 1.0 / c.printer.ky, 1e-12);
    EXPECT_NEAR(got.offset_x, -c.printer.cx / c.printer.kx, 1e-12);
    EXPECT_NEAR(got.offset_y, -c.printer.cy / c.printer.ky, 1e-12);
  }
}

TEST(Calibration, AnOffsetAloneIsTheTopLeftReading) {
  const SheetType sheet = office_sheet();
  Calibration got = calibrate(sheet, corner_cells(sheet, ""), Readings{1.5, -0.5, 1.5, -0.5}, {});
  EXPECT_EQ(got, (Calibration{1.5, -0.5, 1.0, 1.0}));
}

// One column and one row: the two readings come from one label, and the scale stays as it was.
TEST(Calibration, ASingleLabelMeasuresNoScale) {
  SheetType sheet = office_sheet();
  sheet.cols = 1;
  sheet.rows = 1;
  Calibration with{0.0, 0.0, 1.01, 0.99};
  Calibration got = calibrate(sheet, corner_cells(sheet, ""), Readings{1, 2, 1.2, 2.2}, with);
  EXPECT_EQ(got.scale_x, 1.01);
  EXPECT_EQ(got.scale_y, 0.99);
  // The top-left label's edge, printed where the reading says it belongs.
  EXPECT_NEAR(got.scale_x * 8.0 + got.offset_x, 1.01 * (8.0 + 1.0), 1e-12);
  EXPECT_NEAR(got.scale_y * 12.5 + got.offset_y, 0.99 * (12.5 + 2.0), 1e-12);
}

}  // namespace
