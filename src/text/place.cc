/*
 * Builds the text in steps: file and line, then the column unless it is 0, then its name unless
 * empty.
 */
#include "text/place.h"

#include "text/error.h"

std::string describe(const TextPlace& place) {
  std::string text = file_line(place.file, place.line);
  if (place.column == 0) return text;
  text.append(": column ").append(std::to_string(place.column));
  if (!place.column_name.empty()) text.append(" (").append(place.column_name).append(")");
  return text;
}
