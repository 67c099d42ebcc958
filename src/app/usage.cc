// The usage text and the listing of the form file's sheet types.
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "form/form.h"
#include "text/error.h"

namespace {

constexpr size_t name_field_width = 8;
// The version line stands at the right of the usage line.
constexpr size_t version_indent = 43;

// Writes `text` to standard error at once, so that it stands before any error reported later.
void write_error_stream(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

std::string usage_lines(const std::string& prog_name) {
  std::string text = "usage: ";
  text.append(prog_name).append(" [-F] [-rl] [-#nn] [-Dnn] [-f form_file] type fname\n");
  text.append(version_indent, ' ').append("Ver.").append(program_version).append("\n");
  text.append("        -F   : Frame\n");
  text.append("        -r   : right shift, -l : left shift").append(" (default center)\n");
  text.append("        -#nn : start label Number (default -#1)\n");
  text.append("        -Dnn : duplicate (default -D1)\n");
  text.append("        -f   : form file name\n");
  return text;
}

// "        type : %-8s --- %s"
std::string type_line(const SheetType& sheet) {
  std::string text = "        type : ";
  text.append(sheet.name);
  if (sheet.name.size() < name_field_width) text.append(name_field_width - sheet.name.size(), ' ');
  text.append(" --- ").append(sheet.description).append("\n");
  return text;
}

}  // namespace

void print_usage(const std::string& prog_name, const std::string& form_file) {
  write_error_stream(usage_lines(prog_name));
  FileHandle file(std::fopen(form_file.c_str(), "rb"));
  if (!file) fatal(msg::file_not_opened, form_file);
  TextInput input(file.get(), form_file);
  scan_type_lines(input, form_file, [](const TypeLine& line) {
    write_error_stream(type_line(line.sheet));
    return true;
  });
  throw FatalError("");
}
