// The usage text, the help text and the version line.
#pragma once

#include <string>

// Writes the usage text and the sheet types of `form_file` to standard error, then ends the run
// with exit status 1.
[[noreturn]] void print_usage(const std::string& prog_name, const std::string& form_file);

// Writes the usage text, the long options, where the form file was found, the printer
// calibration in use and the form file's sheet types to standard output, for --help.
void print_help(const std::string& prog_name, const std::string& form_file,
                const std::string& calibration);

// "gumsheet 1.02", for --version.
std::string version_text();
