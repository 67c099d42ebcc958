#include "app/names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/program.h"
#include "text/program_folder.h"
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
  for (size_t i = 0; i < path.size(); i += char_length(path, i)) {
    if (is_separator(path[i])) start = i + 1;
  }
  return start;
}

// The program name plus ".cfg", lower-cased: the form file's name in every place it is looked for.
std::string form_file_name(const std::string& prog_name) {
  std::string name = prog_name;
  name.append(form_extension);
  lower_sjis(name);
  return name;
}

bool is_readable(const std::string& path) {
  return ::access(path.c_str(), R_OK) == 0;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// BASE in ../share/gumsheet/ from the directory of the program's real executable, links resolved,
// so that a moved prefix finds its own library. Empty when the executable is not known.
std::string installed_library(const std::string& base) {
  const std::filesystem::path folder = program_folder();
  if (folder.empty()) return "";
  return (folder.parent_path() / "share" / "gumsheet" / base).string();
}

}  // namespace

std::string user_config_file(const std::string& base) {
  std::string config = environment("XDG_CONFIG_HOME");
  if (!config.starts_with('/')) {
    std::string home = environment("HOME");
    if (home.empty()) return "";
    config = home + "/.config";
  }
  return config + "/gumsheet/" + base;
}

std::string program_name(std::string_view self_path) {
  if (self_path.size() < 2 || self_path[1] != ':') return std::string(builtin_program_name);
  std::string prog_name(self_path.substr(name_start(self_path)));
  for (size_t i = 0; i < prog_name.size(); i += char_length(prog_name, i)) {
    if (prog_name[i] == '.') {
      prog_name.resize(i);
      break;
    }
  }
  lower_sjis(prog_name);
  return prog_name;
}

std::string find_form_file(std::string_view self_path, const std::string& prog_name,
                           const std::string& given) {
  if (!given.empty()) return given;
  std::string base = form_file_name(prog_name);
  if (is_readable(base)) return base;
  // Beside the program. The directory part keeps its case: on this system letter case matters.
  std::string beside(self_path.substr(0, name_start(self_path)));
  return beside.append(base);
}

std::string search_form_file(std::string_view self_path, const std::string& prog_name,
                             const std::string& given) {
  std::string classic = find_form_file(self_path, prog_name, given);
  if (!given.empty() || is_readable(classic)) return classic;
  std::string base = form_file_name(prog_name);
  for (const std::string& candidate : {user_config_file(base), installed_library(base)}) {
    if (!candidate.empty() && is_readable(candidate)) return candidate;
  }
  return classic;
}

FileNames derive_file_names(std::string_view fname) {
  FileNames names{std::string(fname), std::string(fname)};
  if (fname == standard_stream_name) return names;
  size_t dot = std::string_view::npos;
  for (size_t i = 0; i < fname.size(); i += char_length(fname, i)) {
    if (fname[i] == '.') {
      dot = i;
    } else if (is_separator(fname[i])) {
      dot = std::string_view::npos;
    }
  }
  if (dot != std::string_view::npos && dot > 0) {
    names.out_file.resize(dot);
    names.out_file.append(output_extension);
    return names;
  }
  if (!is_readable(names.data_file)) names.data_file.append(data_extension);
  names.out_file.append(output_extension);
  return names;
}

bool same_file(const std::string& first, const std::string& second) {
  if (first == second) return true;
  struct stat first_stat, second_stat;
  if (::stat(first.c_str(), &first_stat) != 0 || ::stat(second.c_str(), &second_stat) != 0) {
    return false;
  }
  return first_stat.st_dev == second_stat.st_dev && first_stat.st_ino == second_stat.st_ino;
}
