// The command line and the run: program and file names, options, the usage text, and the run
// over the data file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/csv.h"
#include "form/sheet.h"
#include "latex/label.h"

inline constexpr std::string_view builtin_program_name = "gumsheet";
inline constexpr std::string_view program_version = "1.02";
inline constexpr std::string_view standard_stream_name = "-";

// Runs gumsheet on a command line and returns its exit status; every error is reported on
// standard error here.
int gumsheet_main(int argc, char** argv);

// The program name from the program's own path: "gumsheet" unless the path begins with a drive
// letter and a colon; otherwise its last component up to the first ".", lower-cased.
std::string program_name(std::string_view self_path);

// The form file: `given` when an option named one; otherwise the program name plus ".cfg" in the
// current directory, else in the directory of the program's own path.
std::string find_form_file(std::string_view self_path, const std::string& prog_name,
                           const std::string& given);

// The form file after the two classic candidates: when `given` is empty and the second candidate
// does not exist, the user's own library (${XDG_CONFIG_HOME:-$HOME/.config}/gumsheet/PROG.cfg),
// then the installed one (PROG.cfg in ../share/gumsheet/ beside the program's real executable);
// the first that exists, else the second candidate.
std::string search_form_file(std::string_view self_path, const std::string& prog_name,
                             const std::string& given);

struct FileNames {
  std::string data_file;
  std::string out_file;
};

// The data-file and output-file names for the `fname` argument.
FileNames derive_file_names(std::string_view fname);

// True when the two names are the same, or both exist and are one file.
bool same_file(const std::string& first, const std::string& second);

struct CommandLine;

// Opens the data and output files ("-": standard input and output) and converts, as the
// command line asks.
void run(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
         const CommandLine& command);

// What the options that stand before the first positional argument ask for.
struct CommandLine {
  RunOptions options;
  std::string form_file;  // named by -f; empty when not given
  bool want_usage = false;
  bool want_help = false;               // --help: the usage text on standard output, exit status 0
  bool want_version = false;            // --version
  bool csv = false;                     // --csv[=DELIMITER]: the data is a CSV export
  CsvOptions csv_options;               // its delimiter, --columns=LIST and --header
  bool pdf = false;                     // --pdf: typeset the document into a PDF as well
  int jobs = 0;                         // --jobs=N: pieces typeset at once; 0: one per core
  bool check = false;                   // --check: check the form file's types, convert nothing
  std::vector<std::string> positional;  // every argument after the options
};

// Reads the command line `argv[0] .. argv[argc - 1]`; argv[0] is the program's own path.
CommandLine parse_options(int argc, char** argv);

// Writes the usage text and the sheet types of `form_file` to standard error, then ends the run
// with exit status 1.
[[noreturn]] void print_usage(const std::string& prog_name, const std::string& form_file);

// Writes the usage text, the long options, where the form file was found and its sheet types to
// standard output, for --help.
void print_help(const std::string& prog_name, const std::string& form_file);

// --pdf: converts as run() does, then typesets the document into the output's name with ".pdf"
// (standard output when the data is standard input).
void run_pdf(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
             const CommandLine& command);

// --check: checks the type lines of `form_file` (those named in `types`, or all) and writes each
// finding as "FILE:LINE: TYPE: what" to standard output. Returns the exit status: 0 when nothing
// was found, 1 otherwise.
int check_form(const std::string& form_file, const std::vector<std::string>& types);

// "gumsheet 1.02", for --version.
std::string version_text();
