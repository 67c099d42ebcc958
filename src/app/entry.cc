#include <cstdio>
#include <string>

#include "app/app.h"
#include "text/error.h"

namespace {

// Writes "type '%s' not found. form file: %s" before the usage text.
void report_missing_type(std::string_view type, const std::string& form_file) {
  std::string text = "type '";
  text.append(type).append("' not found. form file: ").append(form_file).append("\n");
  std::fputs(text.c_str(), stderr);
}

int convert(int argc, char** argv) {
  std::string_view self_path = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  std::string prog_name;
  std::string form_file;
  std::string data_file(standard_stream_name);
  std::string out_file(standard_stream_name);
  RunOptions options;
  SheetType sheet;
  FormSettings settings;

  program_name(self_path, prog_name);
  int16_t want_usage = parse_options(argc, argv, options, form_file);
  find_form_file(self_path, prog_name, form_file);
  int positional = argc - 1;
  if (want_usage != 0 || positional < 1 || positional > 2) print_usage(prog_name, form_file);
  if (positional == 2) derive_file_names(argv[2], data_file, out_file);
  std::string_view type = argv[1];
  if (!load_sheet_type(type, form_file, sheet, settings)) {
    report_missing_type(type, form_file);
    print_usage(prog_name, form_file);
  }
  // The form file has been read by now, but writing the output over it would still lose it.
  if (data_file != standard_stream_name && same_file(form_file, out_file)) {
    fatal(msg::output_is_form, out_file);
  }
  run(data_file, out_file, sheet, settings, options);
  return 0;
}

}  // namespace

int gumsheet_main(int argc, char** argv) {
  try {
    return convert(argc, argv);
  } catch (const FatalError& error) {
    std::fflush(stdout);
    std::fputs(error.what(), stderr);
    std::fflush(stderr);
    return 1;
  }
}
