// The command-line options: one option per argument, all before the first positional argument.
#include <cstdint>

#include "app/app.h"
#include "text/error.h"
#include "text/text.h"

namespace {

// Reads the number after the option letter of `argument` as "%d" does. Text that does not begin
// with a number, and a number beyond 16 bits, are invalid; text that ends before a number leaves
// `value` as it is.
template <typename Int>
void scan_option_number(const char* argument, Int& value) {
  IntScan scan = scan_int(argument + 2);
  if (scan.result == ScanResult::end) return;
  if (scan.result == ScanResult::no_number || scan.value < INT16_MIN || scan.value > INT16_MAX) {
    fatal(msg::invalid_argument, argument);
  }
  value = static_cast<Int>(scan.value);
}

}  // namespace

int16_t parse_options(int& argc, char**& argv, RunOptions& options, std::string& form_file) {
  int16_t want_usage = 0;
  int next = 1;
  while (next < argc && argv[next][0] == '-') {
    const char* argument = argv[next];
    switch (argument[1]) {
      case 'F':
        options.frame = 1;
        break;
      case 'l':
        options.align = 1;
        break;
      case 'r':
        options.align = 2;
        break;
      case 'h':
      case '?':
        want_usage = 1;
        break;
      case '#':
        scan_option_number(argument, options.label_no);
        break;
      case 'D':
        scan_option_number(argument, options.copies);
        break;
      case 'f':
        if (argument[2] != '\0') {
          form_file = argument + 2;
        } else if (next + 1 < argc) {
          form_file = argv[++next];
        } else {
          form_file.clear();  // the default form file is looked for, and the usage text shown
        }
        break;
      default:
        fatal(msg::invarid_argument, argument);
    }
    ++next;
  }
  int consumed = next - 1;
  argv += consumed;
  argc -= consumed;
  return want_usage;
}
