/*
 * Checks the reading, naming and rewriting of printer lines on strings alone. Lines are parsed
 * first, good ones against exact calibrations and bad ones against the exact error text. The
 * rewriting tests then compare whole file contents byte for byte, and the last test sends written
 * fields back through the parser. Each test builds its own input; they share only the path
 * constant.
 */
#include "app/printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"

namespace {

using fixtures::error_of;

// The tests pass the file's contents as text; this path is what the expected error messages quote.
const std::string path = "/home/u/.config/gumsheet/printers.cfg";

TEST(Printers, LinesThatHoldAPrinter) {
  std::vector<Printer> printers = parse_printers(
      "# my printers\n"
      "\n"
      "office offset=1.2,-0.8 scale=1.004,0.997  # measured on A4-3x8\n"
      "  \t \r\n"
      "laser\tscale=0.99,1.01 offset=0,-2\r\n"
      "   # an indented comment\n"
      "shift offset=-1.5,+.5\n"
      "stretch scale=1.01,1",  // no line end at the end of the file
      path);
  // An assertion that ends the test, because the checks below index the vector up to 3.
  ASSERT_EQ(printers.size(), 4u);
  EXPECT_EQ(printers[0].name, "office");
  EXPECT_EQ(printers[0].line, 3);
  EXPECT_EQ(printers[0].calibration, (Calibration{1.2, -0.8, 1.004, 0.997}));
  EXPECT_EQ(printers[1].name, "laser");
  EXPECT_EQ(printers[1].line, 5);
  // The fields may come in either order, a tab may separate them, and the CR before the LF is not
  // part of the last number.
  EXPECT_EQ(printers[1].calibration, (Calibration{0, -2, 0.99, 1.01}));
  // A field left out keeps its neutral value, here scale 1,1 and in the next printer offset 0,0.
  // "+.5" reads as 0.5.
  EXPECT_EQ(printers[2].calibration, (Calibration{-1.5, 0.5, 1, 1}));
  EXPECT_EQ(printers[3].calibration, (Calibration{0, 0, 1.01, 1}));
  EXPECT_EQ(printers[3].line, 8);
}

TEST(Printers, AMalformedLineIsNamedByItsNumber) {
  const char* const lines[] = {
      "office",
      "office offset=1",
      "office offset=1,2,3",
      "office offset=1,2 offset=1,2",
      "office offset=1,2 scale=1,1 extra",
      "office size=1,2",
      "office offset = 1,2",
      "offset=1,2",
      "of,fice offset=1,2",
      "office offset=1e,2",
  };
  for (const char* line : lines) {
    EXPECT_EQ(error_of([&] { parse_printers(std::string("# first\n") + line + "\n", path); }),
              "ERROR: malformed printer line : " + path + ":2\n")
        << line;
  }
}

TEST(Printers, Names) {
  // The third name consists of bytes above 0x7F, which must not be taken for control bytes.
  for (const char* name : {"office", "HP-LaserJet_4.2", "\xe4\xba\x8b\xe5\x8b\x99"}) {
    EXPECT_TRUE(is_printer_name(name)) << name;
  }
  for (const char* name : {"", "two words", "tab\there", "a#b", "a=b", "a,b", "bell\x07"}) {
    EXPECT_FALSE(is_printer_name(name)) << name;
  }
}

// Saving a printer replaces its line alone; every other byte of the file stays as it was.
TEST(Printers, SavingReplacesOneLineAndKeepsTheRest) {
  const std::string line = "office offset=1,2 scale=1,1  # new\n";
  struct Case {
    std::string before, after;
  } cases[] = {
      {"# mine\r\nhome offset=0,0\r\noffice offset=9,9 # old\r\nlast scale=1,1\r\n",
       "# mine\r\nhome offset=0,0\r\n" + line + "last scale=1,1\r\n"},
      {"home offset=0,0\n\n# office below\noffice scale=1,1",
       "home offset=0,0\n\n# office below\n" + line},
      // A second line of the same name is never used; it is left alone too.
      {"office offset=9,9\noffice offset=8,8\n", line + "office offset=8,8\n"},
      {"home offset=0,0\n", "home offset=0,0\n" + line},
      {"home offset=0,0", "home offset=0,0\n" + line},
      {"# nothing yet\n", "# nothing yet\n" + line},
  };
  for (const Case& c : cases) {
    // The new line brings its own "\n": the CR LF of the replaced line goes while its neighbours
    // keep theirs, and a last line without an end gets one before anything is added after it.
    EXPECT_EQ(with_printer_line(c.before, path, "office", line), c.after) << c.before;
  }
  std::string fresh = with_printer_line("", path, "office", line);
  EXPECT_TRUE(fresh.starts_with("# ")) << fresh;
  EXPECT_TRUE(fresh.ends_with("\n" + line)) << fresh;
  // Only one printer is read back, so the text put at the top of a new file is a comment to the
  // parser.
  EXPECT_EQ(parse_printers(fresh, path).size(), 1u);
  // A malformed file is not rewritten.
  EXPECT_EQ(error_of([&] { with_printer_line("home offset\n", path, "office", line); }),
            "ERROR: malformed printer line : " + path + ":1\n");
}

TEST(Printers, FieldsReadBackAsWritten) {
  Calibration c{-0.123456789, 1e-12, 1.00312345, 0.99};
  // Six significant digits are kept, so -0.123456789 becomes -0.123457. 1e-12 is written as 0,
  // though the -2.5e-7 further down is not.
  EXPECT_EQ(calibration_fields(c), "offset=-0.123457,0 scale=1.00312,0.99");
  std::vector<Printer> back = parse_printers("p " + calibration_fields(c) + "\n", path);
  EXPECT_EQ(back[0].calibration, (Calibration{-0.123457, 0, 1.00312, 0.99}));
  // A tiny offset is written in exponent form, and read back.
  c = Calibration{5e-5, -2.5e-7, 1, 1};
  EXPECT_EQ(calibration_fields(c), "offset=5e-005,-2.5e-007 scale=1,1");
  back = parse_printers("p " + calibration_fields(c) + "\n", path);
  EXPECT_EQ(back[0].calibration, c);
}

}  // namespace
