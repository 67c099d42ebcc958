#include "form/sheet.h"

#include <cmath>
#include <limits>

int16_t trunc_to_int16(double value) {
  constexpr int16_t highest = std::numeric_limits<int16_t>::max();
  constexpr int16_t lowest = std::numeric_limits<int16_t>::min();
  if (std::isnan(value)) return 0;
  if (value >= highest) return highest;
  if (value <= lowest) return lowest;
  return static_cast<int16_t>(value);
}

int16_t labels_per_page(const SheetType& sheet) {
  return trunc_to_int16(sheet.rows * sheet.cols);
}

int16_t column_count(const SheetType& sheet) {
  return trunc_to_int16(sheet.cols);
}
