/*
 * Draws single labels into a string through write_label and compares the LaTeX, mostly character
 * for character. The cases start from the office sheet, often with a few fields changed, and cover
 * the grid position, the strip for each text line, the size command, calibration and the fit and
 * same-size styles. Expected figures have six significant digits, so a change in the order of the
 * arithmetic can show up as a failure.
 */
#include "latex/label.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures.h"
#include "latex/text_output.h"

namespace {

using fixtures::make_label;
using fixtures::office_sheet;

// A position and the style of the label drawn there.
struct At {
  int32_t label_no;
  LabelStyle style;
};

// Leaves `fit` off and `same_size_lines` at 0; tests that need them set them on the result.
At at(int32_t label_no, bool frame = false, Align align = Align::centre) {
  return At{label_no, LabelStyle{frame, align}};
}

std::string draw(const SheetType& sheet, const At& place, const LabelRecord& label,
                 SheetFont* font = nullptr) {
  std::string out;
  {
    // The inner block destroys the output before `out` is returned, so whatever its destructor
    // still writes is in the result.
    TextOutput output(out);
    write_label(output, sheet, page_size_of(sheet), place.style, place.label_no, label, nullptr,
                font);
  }
  return out;
}

// Position 5 is the second column of the second row. The padding of 2 mm above and below leaves
// 30.9 - 4 = 26.9 mm for text, so each of the three strips is 8.96667 mm high. The lowest stands
// at 206.1 + 2 = 208.1 and the first line two strips higher, at 226.033.
TEST(Label, FramedLeftAlignedThreeLines) {
  LabelRecord label = make_label({"First line ", "Second line ", "Third line "});
  EXPECT_EQ(draw(office_sheet(), at(5, true, Align::left), label),
            "\\put(69,206.1){\\framebox(64,30.9){ }}\n"
            "\\put(69,226.033){\\makebox(64,8.96667)[l]{%\n"
            "\\large First line \n"
            "}}\n"
            "\\put(69,217.067){\\makebox(64,8.96667)[l]{%\n"
            "\\large Second line \n"
            "}}\n"
            "\\put(69,208.1){\\makebox(64,8.96667)[l]{%\n"
            "\\large Third line \n"
            "}}\n");
}

// The cases sit on both sides of each limit, and a height equal to the limit gets the larger size.
// With exactly one column the limits are 15 for \Huge and 12 for \LARGE. With more, even
// 1.0000001, \Large is the largest size, and the steps down come below 10, 8 and 6.
TEST(Label, FontSizeAndAlignment) {
  struct Case {
    double cols;
    double line_height;
    Align align;
    const char* box;  // the \makebox arguments and what follows them
    const char* text;
  };
  const Case cases[] = {
      {1.0, 15, Align::centre, "(64,15){%", "\\Huge x "},
      {1.0, 14.99, Align::left, "(64,14.99)[l]{%", "\\LARGE x "},
      {1.0, 12, Align::right, "(64,12)[r]{%", "\\LARGE x "},
      {1.0, 11.99, Align::centre, "(64,11.99){%", "\\Large x "},
      {2.0, 15, Align::centre, "(64,15){%", "\\Large x "},
      {1.5, 20, Align::centre, "(64,20){%", "\\Large x "},
      {1.0000001, 20, Align::centre, "(64,20){%", "\\Large x "},
      {2.0, 12, Align::centre, "(64,12){%", "\\Large x "},
      {2.0, 10, Align::centre, "(64,10){%", "\\Large x "},
      {2.0, 9.99, Align::centre, "(64,9.99){%", "\\large x "},
      {2.0, 8, Align::centre, "(64,8){%", "\\large x "},
      {2.0, 7.99, Align::centre, "(64,7.99){%", "\\normalsize x "},
      {2.0, 6, Align::centre, "(64,6){%", "\\normalsize x "},
      {2.0, 5.99, Align::centre, "(64,5.99){%", "\\small x "},
      {2.0, -4, Align::centre, "(64,-4){%", "\\small x "},
  };
  for (const Case& c : cases) {
    SheetType sheet = office_sheet();
    sheet.cols = c.cols;
    // Without padding, a single line is as high as the box, so `box_height` sets the line height
    // directly.
    sheet.box_pad = 0;
    sheet.box_height = c.line_height;
    std::string out = draw(sheet, at(1, false, c.align), make_label({"x "}));
    std::string box_line = out.substr(0, out.find('\n'));
    std::string text_line =
        out.substr(box_line.size() + 1, out.find('\n', box_line.size() + 1) - box_line.size() - 1);
    // The position is cut off because its y changes with the box height; only the size, alignment
    // and opening brace are compared.
    std::string box = box_line.substr(box_line.find("\\makebox") + std::strlen("\\makebox"));
    EXPECT_EQ(box, c.box) << "cols " << c.cols << ", height " << c.line_height;
    EXPECT_EQ(text_line, c.text) << "cols " << c.cols << ", height " << c.line_height;
  }
}

// Two strips of 13.45 mm both take \Large, so only the first writes the command, ahead of its
// \put.
TEST(Label, SizeSetOnTheSheetWhereItChanges) {
  const SheetType sheet = office_sheet();
  const LabelRecord two = make_label({"a ", "b "});
  struct Case {
    const char* before;  // the size in effect on the sheet
    LabelRecord label;
    const char* drawn;
    const char* after;
  };
  const Case cases[] = {
      {"", two,
       "\\Large\\put(1,255.55){\\makebox(64,13.45){%\na \n}}\n"
       "\\put(1,242.1){\\makebox(64,13.45){%\nb \n}}\n",
       "\\Large"},
      {"\\Large", make_label({"a "}), "\\put(1,242.1){\\makebox(64,26.9){%\na \n}}\n", "\\Large"},
      {"\\Large", make_label({"1", "2", "3"}),
       "\\large\\put(1,260.033){\\makebox(64,8.96667){%\n1\n}}\n"
       "\\put(1,251.067){\\makebox(64,8.96667){%\n2\n}}\n"
       "\\put(1,242.1){\\makebox(64,8.96667){%\n3\n}}\n",
       "\\large"},
      // A line without text keeps its size in its box: alone on its line, spaces would end a
      // paragraph. The sheet's size is set by the first line that has text.
      {"", make_label({" ", "b"}),
       "\\put(1,255.55){\\makebox(64,13.45){%\n\\Large  \n}}\n"
       "\\Large\\put(1,242.1){\\makebox(64,13.45){%\nb\n}}\n",
       "\\Large"},
      {"\\small", make_label({""}), "\\put(1,242.1){\\makebox(64,26.9){%\n\\Large \n}}\n",
       "\\small"},
  };
  for (const Case& c : cases) {
    // Starts as if an earlier label had left this size in effect. After \Large, three strips of
    // 8.96667 mm fall below 10 and switch the sheet to \large.
    SheetFont font{c.before};
    EXPECT_EQ(draw(sheet, at(1), c.label, &font), c.drawn) << "after " << c.before;
    // The label with only an empty line is set in \Large yet leaves \small in effect, because a
    // size chosen inside a \makebox ends with that box.
    EXPECT_EQ(font.size, c.after);
  }
  // A frame comes before the size.
  SheetFont font;
  EXPECT_EQ(draw(sheet, at(1, true), two, &font),
            "\\put(1,240.1){\\framebox(64,30.9){ }}\n"
            "\\Large\\put(1,255.55){\\makebox(64,13.45){%\na \n}}\n"
            "\\put(1,242.1){\\makebox(64,13.45){%\nb \n}}\n");
}

// Positions fill a row before moving down: columns are 68 mm apart and rows 34 mm. Position 25 is
// the first of the ninth row, at 240.1 - 8 * 34 = -31.9. The frame does not depend on the text, so
// an empty record is enough to show where a box lies.
TEST(Label, GridPositions) {
  SheetType sheet = office_sheet();
  LabelRecord empty;
  EXPECT_EQ(draw(sheet, at(1, true), empty), "\\put(1,240.1){\\framebox(64,30.9){ }}\n");
  EXPECT_EQ(draw(sheet, at(3, true), empty), "\\put(137,240.1){\\framebox(64,30.9){ }}\n");
  EXPECT_EQ(draw(sheet, at(4, true), empty), "\\put(1,206.1){\\framebox(64,30.9){ }}\n");
  // Positions past the grid's last row are not clipped.
  EXPECT_EQ(draw(sheet, at(25, true), empty), "\\put(1,-31.9){\\framebox(64,30.9){ }}\n");
  // A fractional column count places in whole columns.
  sheet.cols = 2.5;
  // Two whole columns fit in 2.5, so position 3 already opens the second row.
  EXPECT_EQ(draw(sheet, at(3, true), empty), "\\put(1,206.1){\\framebox(64,30.9){ }}\n");
}

TEST(Label, EmptyRecordAndEmptyLines) {
  SheetType sheet = office_sheet();
  // Neither frame nor lines, so not even an empty \put is written.
  EXPECT_EQ(draw(sheet, at(1, false), LabelRecord{}), "");
  // An empty line keeps its strip; a single line fills the whole padded height.
  EXPECT_EQ(draw(sheet, at(1), make_label({"", "b "})),
            "\\put(1,255.55){\\makebox(64,13.45){%\n"
            "\\Large \n"
            "}}\n"
            "\\put(1,242.1){\\makebox(64,13.45){%\n"
            "\\Large b \n"
            "}}\n");
  // One line gets the whole 26.9 mm, and an alignment other than centred adds its bracketed letter
  // after the size.
  EXPECT_EQ(draw(sheet, at(1, false, Align::right), make_label({"only"})),
            "\\put(1,242.1){\\makebox(64,26.9)[r]{%\n"
            "\\Large only\n"
            "}}\n");
}

TEST(Label, StripsStepDownBySubtraction) {
  // Eight strips of 1.2625 mm: a fresh product for the seventh strip would give 262.162.
  SheetType sheet = office_sheet();
  sheet.box_pad = 0;
  sheet.box_height = 10.1;
  LabelRecord label = make_label({"1", "2", "3", "4", "5", "6", "7", "8"});
  std::string out = draw(sheet, at(1), label);
  std::vector<std::string> ys;
  // Each y lies between the first comma after a \put and the next closing parenthesis.
  for (size_t pos = out.find("\\put("); pos != std::string::npos;
       pos = out.find("\\put(", pos + 1)) {
    size_t comma = out.find(',', pos);
    ys.push_back(out.substr(comma + 1, out.find(')', comma) - comma - 1));
  }
  // The seventh strip lies at 260.9 + 1.2625 = 262.1625, halfway between two six-digit figures, so
  // the rounding errors gathered by repeated subtraction decide its last digit. Working out each
  // strip on its own would change the text.
  EXPECT_EQ(ys, (std::vector<std::string>{"269.737", "268.475", "267.212", "265.95", "264.688",
                                          "263.425", "262.163", "260.9"}));
}

TEST(Label, NegativeLineHeightRunsUpward) {
  SheetType sheet = office_sheet();
  // Padding of 20 above and below takes 40 from a box of 30.9, leaving -9.1, or -4.55 a line. The
  // first line starts at 260.1 - 4.55 = 255.55, and subtracting the negative height moves the
  // second one up to 260.1. Any height below 6 gives \small.
  sheet.box_pad = 20;
  EXPECT_EQ(draw(sheet, at(1), make_label({"a", "b"})),
            "\\put(1,255.55){\\makebox(64,-4.55){%\n"
            "\\small a\n"
            "}}\n"
            "\\put(1,260.1){\\makebox(64,-4.55){%\n"
            "\\small b\n"
            "}}\n");
}

TEST(Label, BottomRowFrameOnTheEdgeIsZero) {
  SheetType sheet = office_sheet();
  sheet.rows = 6;
  sheet.row_pitch = 20.1;
  sheet.box_top = 0;
  sheet.box_height = 20.1;
  EXPECT_EQ(draw(sheet, at(16, true), LabelRecord{}), "\\put(1,0){\\framebox(64,20.1){ }}\n");
}

// With no whole column there is no row or column for the label, so even the frame is left out.
TEST(Label, NoWholeColumnDrawsNothing) {
  SheetType sheet = office_sheet();
  sheet.cols = 0.5;
  EXPECT_EQ(draw(sheet, at(1, true), make_label({"x"})), "");
}

// The calibration reaches write_label only through the page size; the sheet itself is passed
// unchanged.
std::string draw_calibrated(const SheetType& sheet, const At& place, const LabelRecord& label,
                            const Calibration& calibration) {
  std::string out;
  {
    TextOutput output(out);
    write_label(output, sheet, page_size_of(sheet, calibration), place.style, place.label_no,
                label);
  }
  return out;
}

// Every position and size is scaled as written; strips still follow from each other unscaled.
TEST(Label, CalibrationScalesEveryPositionAndSize) {
  LabelRecord label = make_label({"First line ", "Second line ", "Third line "});
  // Horizontal figures are multiplied by 1.01 and vertical ones by 0.99: 69 becomes 69.69 and
  // 206.1 becomes 204.039. The 2 and -1.5 leave no trace in these coordinates.
  EXPECT_EQ(draw_calibrated(office_sheet(), at(5, true, Align::left), label,
                            Calibration{2, -1.5, 1.01, 0.99}),
            "\\put(69.69,204.039){\\framebox(64.64,30.591){ }}\n"
            "\\put(69.69,223.773){\\makebox(64.64,8.877)[l]{%\n"
            "\\large First line \n"
            "}}\n"
            "\\put(69.69,214.896){\\makebox(64.64,8.877)[l]{%\n"
            "\\large Second line \n"
            "}}\n"
            "\\put(69.69,206.019){\\makebox(64.64,8.877)[l]{%\n"
            "\\large Third line \n"
            "}}\n");
}

// The font follows the line height the sheet gives, not the scaled one: 10 mm stays \Large.
TEST(Label, CalibrationLeavesTheFontSize) {
  SheetType sheet = office_sheet();
  // Less the padding of 4, the line is exactly 10 high, the lowest that gives \Large. Choosing by
  // the scaled 9.9 would give \large.
  sheet.box_height = 14;
  EXPECT_EQ(draw_calibrated(sheet, at(1), make_label({"x "}), Calibration{0, 0, 1, 0.99}),
            "\\put(1,256.41){\\makebox(64,9.9){%\n"
            "\\Large x \n"
            "}}\n");
}

}  // namespace

TEST(Label, FittedLinesCallTheFittingMacroWithTheBoxWidth) {
  LabelRecord label = make_label({"Wide \\& long", ""});
  At place = at(1);
  // The macro gets the box width, 64, and the line as its two arguments; the size command stays in
  // front of it.
  place.style.fit = true;
  std::string fitted = draw(office_sheet(), place, label);
  EXPECT_NE(fitted.find("\n\\Large \\fitline{64}{Wide \\& long}\n}}\n"), std::string::npos)
      << fitted;
  // An empty line is passed to the macro as well, with an empty argument.
  EXPECT_NE(fitted.find("\n\\Large \\fitline{64}{}\n}}\n"), std::string::npos) << fitted;

  // Otherwise the lines are written as they always were.
  place.style.fit = false;
  std::string as_typed = draw(office_sheet(), place, label);
  EXPECT_EQ(as_typed.find("fitline"), std::string::npos) << as_typed;
  EXPECT_NE(as_typed.find("\n\\Large Wide \\& long\n}}\n"), std::string::npos) << as_typed;
}

TEST(Label, SameSizeKeepsTheLinePitchAndCentresTheBlock) {
  // The office sheet's text height is 26.9 mm: four lines of 6.725 mm, centred on y = 255.55.
  struct Case {
    std::vector<std::string> lines;
    std::vector<const char*> puts;
  };
  // A block of n lines starts n/2 strips above the centre, and each line stands one strip lower
  // than the last. One line alone is at 255.55 - 3.3625 = 252.188, two are at 255.55 and 248.825,
  // and four fill the text height down to 242.1. At 6.725 mm the size is \normalsize in each case.
  const Case cases[] = {
      {{"a"}, {"\\put(1,252.188){\\makebox(64,6.725){%\n\\normalsize a\n"}},
      {{"a", "b"},
       {"\\put(1,255.55){\\makebox(64,6.725){%\n\\normalsize a\n",
        "\\put(1,248.825){\\makebox(64,6.725){%\n\\normalsize b\n"}},
      {{"a", "b", "c", "d"},
       {"\\put(1,262.275){\\makebox(64,6.725){%\n\\normalsize a\n",
        "\\put(1,255.55){\\makebox(64,6.725){%\n\\normalsize b\n",
        "\\put(1,248.825){\\makebox(64,6.725){%\n\\normalsize c\n",
        "\\put(1,242.1){\\makebox(64,6.725){%\n\\normalsize d\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    LabelRecord label;
    for (const std::string& line : c.lines) label.add_line(line);
    At place = at(1);
    place.style.same_size_lines = 4;
    std::string out = draw(office_sheet(), place, label);
    std::string expected;
    for (const char* put : c.puts) expected += std::string(put) + "}}\n";
    EXPECT_EQ(out, expected);
  }
  // A label with more lines than asked for keeps its own size.
  LabelRecord five = make_label({"1", "2", "3", "4", "5"});
  At place = at(1);
  // Drawn first with the setting at 0, as the reference: five strips of 5.38 mm, which four-line
  // strips would push out of the box.
  std::string own = draw(office_sheet(), place, five);
  place.style.same_size_lines = 4;
  EXPECT_EQ(draw(office_sheet(), place, five), own);
}
