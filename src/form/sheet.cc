#include <cmath>

#include "form/form.h"

int16_t trunc_to_int16(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 32767.0) return 32767;
  if (value <= -32768.0) return -32768;
  return static_cast<int16_t>(value);
}

int16_t labels_per_page(const SheetType& sheet) {
  return trunc_to_int16(sheet.rows * sheet.cols);
}

int16_t column_count(const SheetType& sheet) {
  return trunc_to_int16(sheet.cols);
}
