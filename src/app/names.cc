#include <unistd.h>

#include "app/app.h"
#include "text/text.h"

namespace {

constexpr std::string_view form_extension = ".cfg";
constexpr std::string_view data_extension = ".dat";
constexpr std::string_view output_extension = ".tex";

bool is_separator(char byte) {
  return byte == '/' || byte == '\\';
}

// Position just past the last "/" or "\" of `path` (0 when it has none); the second byte of a
// double-byte character is never taken as a separator.
size_t name_start(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (is_lead_byte(path[i])) {
      if (i + 1 < path.size()) ++i;
    } else if (is_separator(path[i])) {
      start = i + 1;
    }
  }
  return start;
}

bool is_readable(const std::string& path) {
  return ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

void program_name(std::string_view self_path, std::string& prog_name) {
  if (self_path.size() < 2 || self_path[1] != ':') {
    prog_name = builtin_program_name;
    return;
  }
  prog_name = self_path.substr(name_start(self_path));
  for (size_t i = 0; i < prog_name.size(); ++i) {
    if (is_lead_byte(prog_name[i])) {
      if (i + 1 < prog_name.size()) ++i;
    } else if (prog_name[i] == '.') {
      prog_name.resize(i);
      break;
    }
  }
  lower_sjis(prog_name);
}

void find_form_file(std::string_view self_path, const std::string& prog_name,
                    std::string& form_file) {
  if (!form_file.empty()) return;
  std::string base = prog_name;
  base.append(form_extension);
  lower_sjis(base);
  if (is_readable(base)) {
    form_file = base;
    return;
  }
  // Beside the program. The directory part keeps its case: on this system letter case matters.
  form_file = self_path.substr(0, name_start(self_path));
  form_file.append(base);
}

void derive_file_names(std::string_view fname, std::string& data_file, std::string& out_file) {
  data_file = fname;
  out_file = fname;
  if (fname == standard_stream_name) return;
  size_t dot = std::string_view::npos;
  for (size_t i = 0; i < fname.size(); ++i) {
    if (is_lead_byte(fname[i])) {
      if (i + 1 < fname.size()) ++i;
    } else if (fname[i] == '.') {
      dot = i;
    } else if (is_separator(fname[i])) {
      dot = std::string_view::npos;
    }
  }
  if (dot != std::string_view::npos && dot > 0) {
    out_file.resize(dot);
    out_file.append(output_extension);
    return;
  }
  if (!is_readable(data_file)) data_file.append(data_extension);
  out_file.append(output_extension);
}
