// The command line and the run: program and file names, options, the usage text, and the run
// over the data file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "form/form.h"
#include "latex/latex.h"

inline constexpr std::string_view builtin_program_name = "gumsheet";
inline constexpr std::string_view program_version = "1.02";
inline constexpr std::string_view standard_stream_name = "-";

// Runs gumsheet on a command line and returns its exit status; every error is reported on
// standard error here.
int gumsheet_main(int argc, char** argv);

// The program name from the program's own path: "gumsheet" unless the path begins with a drive
// letter and a colon; otherwise its last component up to the first ".", lower-cased.
void program_name(std::string_view self_path, std::string& prog_name);

// Chooses the form file unless `form_file` already names one: the program name plus ".cfg" in
// the current directory, else in the directory of the program's own path.
void find_form_file(std::string_view self_path, const std::string& prog_name,
                    std::string& form_file);

// Derives the data-file and output-file names from the `fname` argument.
void derive_file_names(std::string_view fname, std::string& data_file, std::string& out_file);

// True when the two names are the same, or both exist and are one file.
bool same_file(const std::string& first, const std::string& second);

// Opens the data and output files ("-": standard input and output) and converts.
void run(const std::string& data_file, const std::string& out_file, SheetType& sheet,
         const FormSettings& settings, RunOptions& options);

// Reads the options that stand before the first positional argument into `options` and
// `form_file`. Afterwards argv[1] .. argv[argc - 1] are the positional arguments. Returns 1 when
// the usage text was asked for.
int16_t parse_options(int& argc, char**& argv, RunOptions& options, std::string& form_file);

// Writes the usage text and the sheet types of `form_file` to standard error, then ends the run
// with exit status 1.
[[noreturn]] void print_usage(const std::string& prog_name, const std::string& form_file);
