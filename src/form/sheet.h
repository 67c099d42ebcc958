// The sheet type selected for the run and the global settings of the form file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The geometry of one label-sheet type; all lengths in mm.
struct SheetType {
  std::string name;
  std::string description;
  double left_margin = 0.0;
  double top_margin = 0.0;
  double paper_offset = 0.0;
  double col_gap = 0.0;
  double col_width = 0.0;
  double row_pitch = 0.0;
  double cols = 0.0;
  double rows = 0.0;
  double box_x = 0.0;
  double box_top = 0.0;
  double box_width = 0.0;
  double box_height = 0.0;
  double box_pad = 0.0;
};

// The global settings that form-file directives change.
struct FormSettings {
  double a4 = 0.0;
  double b5 = 14.0;
  double xoff = 0.0;
  double yoff = 0.0;
  std::string documentstyle = "[a4j]{jarticle}";
  std::string pre;
};

// Whether the document style names a pLaTeX class (jarticle, jreport, jbook, tarticle, the js*
// classes ...), which platex typesets; any other class is for latex.
bool is_platex_class(std::string_view documentstyle);

// `value` truncated toward zero and held in 16 bits; values beyond the range saturate and NaN
// gives 0, so that no conversion is undefined.
int16_t trunc_to_int16(double value);

// The highest label position on a sheet: trunc(rows x cols).
int16_t labels_per_page(const SheetType& sheet);

// The number of whole columns: trunc(cols).
int16_t column_count(const SheetType& sheet);
