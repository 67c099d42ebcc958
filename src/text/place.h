// Where a text of the data came from, as messages name it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct TextPlace {
  TextPlace(std::string_view file_name, long line_number, size_t column_number = 0,
            std::string_view name = {})
      : file(file_name), line(line_number), column(column_number), column_name(name) {}

  std::string_view file;
  long line = 0;                 // 1-based
  size_t column = 0;             // the 1-based field of a CSV row; 0: none
  std::string_view column_name;  // the header's name for that field, when there is a header
};

// "list.dat:12", "k.csv:3: column 2" or "k.csv:3: column 2 (City)".
std::string describe(const TextPlace& place);
