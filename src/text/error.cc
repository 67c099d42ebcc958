#include "text/error.h"

void fatal(std::string_view message, std::string_view arg) {
  std::string text = "ERROR: ";
  text.append(message).append(": ").append(arg).append("\n");
  throw FatalError(std::move(text));
}

void form_error(std::string_view text, std::string_view line, std::string_view file) {
  std::string report = "ERROR ";
  report.append(text.substr(0, 60)).append("\nfile ");
  report.append(file).append(": ").append(line.substr(0, 60)).append("\n");
  throw FatalError(std::move(report));
}

void form_file_open_error(std::string_view file) {
  std::string text = "can't open file ";
  text.append(file).append(" \n");
  throw FatalError(std::move(text));
}
