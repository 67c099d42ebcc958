// The names the program works with: its own, the form file's, the data and output files'.
#pragma once

#include <string>
#include <string_view>

// The name that stands for standard input (as data) or standard output (as output).
inline constexpr std::string_view standard_stream_name = "-";

// The program name from the program's own path: "gumsheet" unless the path begins with a drive
// letter and a colon; otherwise its last component up to the first ".", lower-cased.
std::string program_name(std::string_view self_path);

// The form file by the two classic candidates alone: `given` when an option named one;
// otherwise the program name plus ".cfg" in the current directory, else in the directory of the
// program's own path (returned even when it does not exist).
std::string find_form_file(std::string_view self_path, const std::string& prog_name,
                           const std::string& given);

// The form file the program reads: find_form_file's, unless `given` is empty and neither classic
// candidate exists; then the user's own library (${XDG_CONFIG_HOME:-$HOME/.config}/gumsheet/
// PROG.cfg), then the installed one (PROG.cfg in ../share/gumsheet/ beside the program's real
// executable): the first that exists, else the second classic candidate.
std::string search_form_file(std::string_view self_path, const std::string& prog_name,
                             const std::string& given);

// ${XDG_CONFIG_HOME:-$HOME/.config}/gumsheet/BASE, the user's own files; a relative
// XDG_CONFIG_HOME is ignored, as the XDG rules say. Empty when there is no home either.
std::string user_config_file(const std::string& base);

struct FileNames {
  std::string data_file;
  std::string out_file;
};

// The data-file and output-file names for the `fname` argument.
FileNames derive_file_names(std::string_view fname);

// True when the two names are the same, or both exist and are one file.
bool same_file(const std::string& first, const std::string& second);
