// The form file's grammar: directives, type lines, the scan over a form file's type lines and the
// lookup of the named type.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/lexer.h"
#include "form/sheet.h"
#include "text/text_input.h"

// Handles one logical line: applies a directive to `settings` and returns false, or fills `sheet`
// from a type line and returns true.
bool parse_form_line(std::string_view line, std::string_view file, SheetType& sheet,
                     FormSettings& settings);

// Applies the directive in `line` to `settings`.
void parse_directive(std::string_view line, std::string_view file, FormSettings& settings);

// One type line of a form file as the scan meets it.
struct TypeLine {
  const SheetType& sheet;
  const FormSettings& settings;  // as the directives above the line left them
  std::string_view text;         // the logical line
  long line_number;              // the physical line where it begins
};

// Reads the form file `input` (named `file` in error reports) from where it stands and calls
// `visit` for every type line in file order, until `visit` returns false. Returns false when
// `visit` stopped the scan, true when the file ended.
bool scan_type_lines(TextInput& input, std::string_view file,
                     const std::function<bool(const TypeLine&)>& visit);

// Reads `form_file` from its start up to the first type line named `type`, applying every
// directive before it. Returns true with `sheet` and `settings` as that line leaves them, or
// false when the file has no such type (the caller then reports it and shows the usage text).
bool load_sheet_type(std::string_view type, const std::string& form_file, SheetType& sheet,
                     FormSettings& settings);
