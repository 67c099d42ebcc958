/*
 * Builds the form file's error texts; type_not_found_message returns its text, while the other
 * functions throw theirs and do not return.
 */
#include "form/messages.h"

#include "text/error.h"
#include "text/messages.h"

void form_error(std::string_view text, std::string_view line, std::string_view file) {
  std::string report = "ERROR ";
  // A text shorter than the cut is taken whole. The cut counts bytes, so it can split a
  // double-byte character.
  report.append(text.substr(0, form_error_cut)).append("\nfile ");
  report.append(file).append(": ").append(line.substr(0, form_error_cut)).append("\n");
  throw FatalError(std::move(report));
}

void form_file_open_error(std::string_view file) {
  std::string text(msg::cant_open);
  text.append(file).append(" \n");
  throw FatalError(std::move(text));
}

std::string type_not_found_message(std::string_view type, std::string_view form_file) {
  std::string text = "type '";
  text.append(type).append("' not found. form file: ").append(form_file).append("\n");
  return text;
}

void unusable_type_error(std::string_view name, std::string_view form_file) {
  std::string what(name);
  what.append(" (form file ").append(form_file).append(")");
  fatal(msg::unusable_type, what);
}
