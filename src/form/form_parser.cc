// The form file's grammar: directives, type lines and the lookup of the named type.
#include <cstdio>
#include <memory>
#include <string>

#include "form/form.h"
#include "text/error.h"

namespace {

constexpr std::string_view keyword_documentstyle = "@documentstyle";
constexpr std::string_view keyword_pre = "@pre";
constexpr std::string_view keyword_a4 = "@A4";
constexpr std::string_view keyword_b5 = "@B5";
constexpr std::string_view keyword_xoff = "@XOFF";
constexpr std::string_view keyword_yoff = "@YOFF";

// Every label position of a sheet must fall into a cell, and the count of positions must fit
// the 16-bit label numbers.
constexpr double max_labels_per_page = 32768.0;

// A type with labels but no whole column, or with more labels than a sheet can number, leaves
// some label without a cell. The product is compared as a real, so huge, infinite and NaN
// products are caught before any conversion.
void check_usable(const SheetType& sheet, const std::string& form_file) {
  double product = sheet.rows * sheet.cols;
  bool too_many = !(product < max_labels_per_page);
  bool no_column = column_count(sheet) < 1 && labels_per_page(sheet) >= 1;
  if (too_many || no_column) {
    std::string what = sheet.name;
    what.append(" (form file ").append(form_file).append(")");
    fatal(msg::unusable_type, what);
  }
}

}  // namespace

int16_t parse_form_line(std::string_view line, std::string_view file, SheetType& sheet,
                        FormSettings& settings) {
  std::string first;
  next_token(0, first, line, file);
  if (!first.empty() && first[0] == '@') {
    parse_directive(line, file, settings);
    return 0;
  }
  size_t at = next_token(0, sheet.name, line, file);
  at = next_token(at, sheet.description, line, file);
  for (double* field : {&sheet.left_margin, &sheet.top_margin, &sheet.paper_offset, &sheet.col_gap,
                        &sheet.col_width, &sheet.row_pitch, &sheet.cols, &sheet.rows, &sheet.box_x,
                        &sheet.box_top, &sheet.box_width, &sheet.box_height, &sheet.box_pad}) {
    at = next_number(at, *field, settings, line, file);
  }
  return 1;
}

void parse_directive(std::string_view line, std::string_view file, FormSettings& settings) {
  std::string keyword;
  size_t at = next_token(0, keyword, line, file);
  if (keyword == keyword_documentstyle) {
    next_token(at, settings.documentstyle, line, file);
  } else if (keyword == keyword_pre) {
    next_token(at, settings.pre, line, file);
  } else if (keyword == keyword_a4) {
    next_number(at, settings.a4, settings, line, file);
  } else if (keyword == keyword_b5) {
    next_number(at, settings.b5, settings, line, file);
  } else if (keyword == keyword_xoff) {
    next_number(at, settings.xoff, settings, line, file);
  } else if (keyword == keyword_yoff) {
    next_number(at, settings.yoff, settings, line, file);
  } else {
    form_error(keyword, line, file);
  }
}

bool load_sheet_type(std::string_view type, const std::string& form_file, SheetType& sheet,
                     FormSettings& settings) {
  FileHandle file(std::fopen(form_file.c_str(), "rb"));
  if (!file) form_file_open_error(form_file);
  TextInput input(file.get(), form_file);
  std::string line;
  while (read_form_line(input, line)) {
    if (parse_form_line(line, form_file, sheet, settings) == 1 && sheet.name == type) {
      check_usable(sheet, form_file);
      return true;
    }
  }
  return false;
}
