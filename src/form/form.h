// The form file: the selected sheet type, the global settings, the form file's lexical rules,
// directives, type lines and the lookup of the named type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_input.h"

// The geometry of the one label-sheet type selected for the run; all lengths in mm.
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
  // Derived once when the document is begun.
  double text_width = 0.0;
  double text_height = 0.0;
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

// `value` truncated toward zero and held in 16 bits; values beyond the range saturate and NaN
// gives 0, so that no conversion is undefined.
int16_t trunc_to_int16(double value);

// The highest label position on a sheet: trunc(rows x cols).
int16_t labels_per_page(const SheetType& sheet);

// The number of whole columns: trunc(cols).
int16_t column_count(const SheetType& sheet);

// --- Lines and tokens ---

// 1 when `text` is blank or a comment line: after spaces and tabs it ends, or holds CR, LF,
// "%", "#" or ";".
int16_t is_blank_or_comment(std::string_view text);

// Reads the next logical line (blank and comment lines skipped, trailing white space stripped,
// lines ending in "\" or "," joined with the next) into `line`. Returns 1, or 0 at the end.
int16_t read_form_line(TextInput& stream, std::string& line);

// Reads the token that begins at or after `position` in `line` into `token` and returns the
// position after it. `file` names the form file in error reports.
size_t next_token(size_t position, std::string& token, std::string_view line,
                  std::string_view file);

// Reads a token like next_token and stores the number it stands for, the constants A4 and B5
// taking their current values from `settings`.
size_t next_number(size_t position, double& value, const FormSettings& settings,
                   std::string_view line, std::string_view file);

// --- Directives, type lines and the lookup ---

// Handles one logical line: applies a directive and returns 0, or fills `sheet` from a type line
// and returns 1.
int16_t parse_form_line(std::string_view line, std::string_view file, SheetType& sheet,
                        FormSettings& settings);

// Applies the directive in `line` to `settings`.
void parse_directive(std::string_view line, std::string_view file, FormSettings& settings);

// Reads `form_file` from its start up to the first type line named `type`, applying every
// directive before it. Returns true with `sheet` holding that type, or false when the file has
// no such type (the caller then reports it and shows the usage text).
bool load_sheet_type(std::string_view type, const std::string& form_file, SheetType& sheet,
                     FormSettings& settings);
