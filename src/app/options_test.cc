/*
 * Checks the command-line reader: argument lists go in as a program would receive them, and the
 * resulting fields or the exact error text are compared. Each parse() builds its own argv and
 * returns a separate CommandLine, so no test depends on another. Accepted short options run
 * through a table, refused lists go through error_of(), which turns the failure into its report,
 * and long and calibration options are checked field by field.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "text/error.h"

namespace {

using Strings = std::vector<std::string>;

// Runs parse_options on "gumsheet" followed by `args`.
CommandLine parse(const Strings& args) {
  Strings strings{"gumsheet"};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // The pointers lead into the strings' own buffers, so this loop runs only after `strings` is
  // complete: a later insertion could move them and leave the pointers dangling.
  for (std::string& s : strings) pointers.push_back(s.data());
  // Ends the array as main()'s argv ends, with a null pointer that argc does not count: for {"T"}
  // argc is 2 and the array holds three pointers.
  pointers.push_back(nullptr);
  return parse_options(static_cast<int>(strings.size()), pointers.data());
}

std::string error_of(const Strings& args) {
  return fixtures::error_of([&] { parse(args); });
}

}  // namespace

// A list without options shows the values a CommandLine starts with. The rows of the table below
// expect the same values in the columns their options do not touch.
TEST(Options, Defaults) {
  CommandLine p = parse({"T", "data"});
  EXPECT_FALSE(p.want_usage);
  EXPECT_FALSE(p.options.frame);
  EXPECT_EQ(p.options.align, Align::centre);
  EXPECT_EQ(p.options.label_no, 1);
  EXPECT_EQ(p.options.copies, 1);
  EXPECT_EQ(p.form_file, "");
  EXPECT_EQ(p.positional, (Strings{"T", "data"}));
}

// Each row lists all the compared fields, so it also proves that its options leave the others
// alone. In {"-#5", "-# \t"} the first argument sets label_no to 5 and the second finds no number
// and keeps it, hence 5 and not 1.
TEST(Options, Table) {
  struct Case {
    Strings args;
    int frame, align, label_no, copies;
    std::string form_file;
    int want_usage;
    Strings positional;
  } cases[] = {
      {{"-F", "T"}, 1, 0, 1, 1, "", 0, {"T"}},
      {{"-Fxyz"}, 1, 0, 1, 1, "", 0, {}},
      {{"-rl"}, 0, 2, 1, 1, "", 0, {}},  // one option per argument
      {{"-lr"}, 0, 1, 1, 1, "", 0, {}},
      {{"-l", "-r"}, 0, 2, 1, 1, "", 0, {}},
      {{"-#12x"}, 0, 0, 12, 1, "", 0, {}},
      {{"-# 7"}, 0, 0, 7, 1, "", 0, {}},
      {{"-#0x10"}, 0, 0, 0, 1, "", 0, {}},  // decimal digits only
      {{"-#-3", "-D0"}, 0, 0, -3, 0, "", 0, {}},
      {{"-D+4"}, 0, 0, 1, 4, "", 0, {}},
      {{"-#32767", "-D-32768"}, 0, 0, 32767, -32768, "", 0, {}},
      // the text ends before a number: accepted, the value stays
      {{"-#"}, 0, 0, 1, 1, "", 0, {}},
      {{"-#5", "-# \t"}, 0, 0, 5, 1, "", 0, {}},
      {{"-D3", "-D"}, 0, 0, 1, 3, "", 0, {}},
      // the form file, attached or as the next argument whatever it begins with
      {{"-fmy.cfg", "T"}, 0, 0, 1, 1, "my.cfg", 0, {"T"}},
      {{"-f", "my.cfg", "T"}, 0, 0, 1, 1, "my.cfg", 0, {"T"}},
      {{"-f", "-F", "T"}, 0, 0, 1, 1, "-F", 0, {"T"}},
      {{"-f", "-"}, 0, 0, 1, 1, "-", 0, {}},
      {{"-fa.cfg", "-f", "", "T"}, 0, 0, 1, 1, "", 0, {"T"}},
      {{"-fa.cfg", "-f"}, 0, 0, 1, 1, "", 0, {}},  // a bare -f at the end empties it
      {{"-h", "T"}, 0, 0, 1, 1, "", 1, {"T"}},
      {{"-?", "-F"}, 1, 0, 1, 1, "", 1, {}},  // parsing goes on after -h
      // the first argument not beginning with "-" ends the options
      {{"T", "-F"}, 0, 0, 1, 1, "", 0, {"T", "-F"}},
      {{"", "-F"}, 0, 0, 1, 1, "", 0, {"", "-F"}},
  };
  for (const Case& c : cases) {
    std::string args;
    for (const std::string& a : c.args) args += "[" + a + "]";
    CommandLine p = parse(c.args);
    EXPECT_EQ(p.options.frame, c.frame == 1) << args;
    // Compared by number, so the table depends on the values of Align's enumerators; reordering
    // them means redoing the align column.
    EXPECT_EQ(static_cast<int>(p.options.align), c.align) << args;  // 0 centre, 1 left, 2 right
    EXPECT_EQ(p.options.label_no, c.label_no) << args;
    EXPECT_EQ(p.options.copies, c.copies) << args;
    EXPECT_EQ(p.form_file, c.form_file) << args;
    EXPECT_EQ(p.want_usage, c.want_usage == 1) << args;
    EXPECT_EQ(p.positional, c.positional) << args;
  }
}

// The word after a bare -f belongs to the option, so "x.cfg" does not end the options although it
// has no leading dash; the list begins at "T".
TEST(Options, ListLeftAfterTheOptions) {
  CommandLine p = parse({"-F", "-f", "x.cfg", "T", "d"});
  EXPECT_EQ(p.form_file, "x.cfg");
  EXPECT_EQ(p.positional, (Strings{"T", "d"}));
}

// The whole report is compared, hints and line end included. The two spellings belong to two
// messages: "Invarid" for an option that is unknown or wrongly given or denied a value, "Invalid"
// for a number that cannot be read or is out of range. The limits pair with the table above: 32767
// passes there, 32768 fails here.
TEST(Options, InvalidOptions) {
  struct Case {
    Strings args;
    std::string report;
  } cases[] = {
      {{"-"}, "ERROR: Invarid argument : -\n"},
      {{"--"}, "ERROR: Invarid argument : --\n"},
      {{"-L"}, "ERROR: Invarid argument : -L\n"},
      {{"-R"}, "ERROR: Invarid argument : -R\n"},
      {{"-Hx"}, "ERROR: Invarid argument : -Hx\n"},
      {{"-d3"}, "ERROR: Invarid argument : -d3\n"},
      {{"-h", "-x", "T"}, "ERROR: Invarid argument : -x\n"},
      {{"-#abc"}, "ERROR: Invalid argument : -#abc\n"},
      {{"-#-"}, "ERROR: Invalid argument : -#-\n"},  // a sign alone is no number
      {{"-D+x"}, "ERROR: Invalid argument : -D+x\n"},
      {{"-#32768"}, "ERROR: Invalid argument : -#32768\n"},
      {{"-D-32769"}, "ERROR: Invalid argument : -D-32769\n"},
      {{"-#99999999999999999999999"}, "ERROR: Invalid argument : -#99999999999999999999999\n"},
      // Long options: a word the program does not know, or a value where none belongs.
      // A hint before the message says what is wrong.
      {{"--frame"},
       "hint: --frame is not an option (--help lists them)\nERROR: Invarid argument : --frame\n"},
      {{"--Help"},
       "hint: --Help is not an option; did you mean --help?\nERROR: Invarid argument : --Help\n"},
      {{"--colums=Name"},
       "hint: --colums is not an option; did you mean --columns?\n"
       "ERROR: Invarid argument : --colums=Name\n"},
      {{"--samesize"},
       "hint: --samesize is not an option; did you mean --same-size?\n"
       "ERROR: Invarid argument : --samesize\n"},
      {{"--help=yes"}, "hint: --help takes no value\nERROR: Invarid argument : --help=yes\n"},
      {{"--no-fit=1"}, "hint: --no-fit takes no value\nERROR: Invarid argument : --no-fit=1\n"},
      {{"--encoding"},
       "hint: --encoding needs a value: --encoding=...\nERROR: Invarid argument : --encoding\n"},
      {{"--encoding=koi8-r"},
       "ERROR: unknown encoding : koi8-r (encodings: utf-8, utf-16, shift_jis (cp932), "
       "windows-1252 (cp1252, latin1))\n"},
      {{"--jobs=0"}, "ERROR: Invalid argument : --jobs=0\n"},
      {{"--jobs=2x"}, "ERROR: Invalid argument : --jobs=2x\n"},
      {{"--time-limit=0"}, "ERROR: Invalid argument : --time-limit=0\n"},
      {{"--time-limit=-5"}, "ERROR: Invalid argument : --time-limit=-5\n"},
      {{"--time-limit=1000001"}, "ERROR: Invalid argument : --time-limit=1000001\n"},
      {{"--time-limit"},
       "hint: --time-limit needs a value: --time-limit=...\nERROR: Invarid argument : "
       "--time-limit\n"},
      {{"--csv=|"}, "ERROR: unknown CSV delimiter : |\n"},
      // Label lines come from one of --columns, --line and --template, and only with --csv.
      {{"--template="},
       "hint: --template needs a value: --template=...\nERROR: Invarid argument : --template=\n"},
      {{"--line"}, "hint: --line needs a value: --line=...\nERROR: Invarid argument : --line\n"},
      {{"--line={{a}}", "T"}, "ERROR: --line and --template need --csv : --line={{a}}\n"},
      {{"--template=t.txt", "--plain", "T"},
       "ERROR: --line and --template need --csv : --template=t.txt\n"},
      {{"--csv", "--columns=a", "--line={{b}}"},
       "ERROR: only one of --columns, --line and --template : --line={{b}}\n"},
      {{"--line={{b}}", "--line=x", "--template=t.txt", "--csv"},
       "ERROR: only one of --columns, --line and --template : --template=t.txt\n"},
      {{"--template=t.txt", "--columns=1"},
       "ERROR: only one of --columns, --line and --template : --columns=1\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.args), c.report) << c.args[0];
}

// Long options stand between short ones here, and neither --version nor --help stops the reading:
// "T" after them is still collected.
TEST(Options, LongOptions) {
  CommandLine p = parse({"-F", "--plain", "--encoding=shift_jis", "-r", "--pdf", "--jobs=3",
                         "--time-limit=90", "--version", "--help", "T", "--check"});
  EXPECT_TRUE(p.options.frame);
  EXPECT_EQ(p.options.align, Align::right);
  EXPECT_TRUE(p.options.plain);
  EXPECT_EQ(p.options.encoding, Encoding::shift_jis);
  EXPECT_TRUE(p.pdf);
  EXPECT_EQ(p.jobs, 3);
  EXPECT_EQ(p.time_limit, 90);
  EXPECT_TRUE(p.want_version);
  EXPECT_TRUE(p.want_help);
  EXPECT_FALSE(p.check);  // after the type, an argument is positional
  EXPECT_EQ(p.positional, (Strings{"T", "--check"}));

  // The assignment replaces the whole CommandLine, so nothing from the first list survives. This
  // list has no --plain, which shows that the CSV options alone turn plain on.
  p = parse({"--csv=tab", "--columns=Name,City", "--header", "T"});
  EXPECT_TRUE(p.csv);
  EXPECT_TRUE(p.options.plain);  // a cell is plain text
  EXPECT_EQ(p.csv_options.delimiter, '\t');
  EXPECT_EQ(p.csv_options.columns.names, (Strings{"Name", "City"}));
  EXPECT_TRUE(p.csv_options.header);
  EXPECT_EQ(parse({"--csv", "T"}).csv_options.delimiter, 0);  // found from the first row

  // Each --line adds an entry, in the order given and on either side of --csv. The value is all
  // that follows the first "=": "--line=" adds an empty line, and "--line=--line=x" adds
  // "--line=x".
  p = parse({"--line={{a}} & {{b}}", "--csv", "--line=", "--line=--line=x", "T"});
  EXPECT_EQ(p.csv_options.template_lines, (Strings{"{{a}} & {{b}}", "", "--line=x"}));
  p = parse({"--csv", "--template=a.txt", "--template=b.txt", "T"});
  EXPECT_EQ(p.csv_options.template_file, "b.txt");  // the last one counts, as with --columns
}

TEST(Options, CalibrationOptions) {
  CommandLine p = parse({"--calibrate=1,-2.5,+3,.5", "--save-printer=lab", "--printer=office",
                         "--offset=1,-2", "--scale=1.01,0.99", "--calibration-sheet", "T"});
  // An ASSERT, as the lines after it dereference the optional, which is undefined behaviour when
  // it is empty.
  ASSERT_TRUE(p.readings);
  // The doubles are compared exactly, which 1, -2.5, 3 and 0.5 allow. The list also shows that a
  // plus sign and a missing leading zero are accepted.
  EXPECT_EQ(p.readings->top_left_x, 1);
  EXPECT_EQ(p.readings->top_left_y, -2.5);
  EXPECT_EQ(p.readings->bottom_right_x, 3);
  EXPECT_EQ(p.readings->bottom_right_y, 0.5);
  EXPECT_EQ(p.save_printer, "lab");
  EXPECT_EQ(p.printer, "office");
  EXPECT_EQ(p.offset, std::make_pair(1.0, -2.0));
  // 1.01 has no exact binary form, so the reader must round to the same double as the compiler
  // does for the literal. An empty optional is unequal to a pair, so a missing option fails here
  // too.
  EXPECT_EQ(p.scale, std::make_pair(1.01, 0.99));
  EXPECT_TRUE(p.calibration_sheet);
  EXPECT_EQ(p.positional, (Strings{"T"}));
  p = parse({"T"});
  EXPECT_FALSE(p.readings || p.offset || p.scale || p.calibration_sheet);
  EXPECT_TRUE(p.options.calibration.is_none());
}
