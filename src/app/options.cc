// The command-line options: one option per argument, all before the first positional argument.
#include <cstdint>
#include <limits>

#include "app/app.h"
#include "text/error.h"
#include "text/text.h"

namespace {

// Reads the number after the option letter of `argument` as "%d" does. Text that does not begin
// with a number, and a number beyond 16 bits, are invalid; text that ends before a number leaves
// `value` as it is.
void scan_option_number(const char* argument, int16_t& value) {
  IntScan scan = scan_int(argument + 2);
  if (scan.result == ScanResult::end) return;
  if (scan.result == ScanResult::no_number || scan.value < std::numeric_limits<int16_t>::min() ||
      scan.value > std::numeric_limits<int16_t>::max()) {
    fatal(msg::invalid_argument, argument);
  }
  value = static_cast<int16_t>(scan.value);
}

// Options that begin with "--": none of them changes what a single-dash option does.
void parse_long_option(const char* argument, CommandLine& command) {
  std::string_view name(argument + 2);
  if (name == "help") {
    command.want_help = true;
  } else if (name == "version") {
    command.want_version = true;
  } else {
    fatal(msg::invarid_argument, argument);
  }
}

}  // namespace

CommandLine parse_options(int argc, char** argv) {
  CommandLine command;
  RunOptions& options = command.options;
  int next = 1;
  while (next < argc && argv[next][0] == '-') {
    const char* argument = argv[next];
    if (argument[1] == '-' && argument[2] != '\0') {
      parse_long_option(argument, command);
      ++next;
      continue;
    }
    switch (argument[1]) {
      case 'F':
        options.frame = true;
        break;
      case 'l':
        options.align = Align::left;
        break;
      case 'r':
        options.align = Align::right;
        break;
      case 'h':
      case '?':
        command.want_usage = true;
        break;
      case '#':
        scan_option_number(argument, options.label_no);
        break;
      case 'D':
        scan_option_number(argument, options.copies);
        break;
      case 'f':
        if (argument[2] != '\0') {
          command.form_file = argument + 2;
        } else if (next + 1 < argc) {
          command.form_file = argv[++next];
        } else {
          command.form_file
              .clear();  // the default form file is looked for, and the usage text shown
        }
        break;
      default:
        fatal(msg::invarid_argument, argument);
    }
    ++next;
  }
  command.positional.assign(argv + next, argv + argc);
  return command;
}
