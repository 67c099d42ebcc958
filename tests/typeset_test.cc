// Typesetting end to end: gumsheet's documents go through pLaTeX (or LaTeX) and dvipdfmx, and
// the word positions of the PDF show every label line inside the label box where the sheet's
// numbers put it. The expected places are computed here from the numbers alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "form/form.h"
#include "harness.h"
#include "tex_tools.h"

namespace {

using harness::TempDir;

constexpr double inch = 25.4;                 // mm
constexpr double mm_per_point = 25.4 / 72.0;  // PDF points
constexpr double tolerance = 0.3;             // mm: the six digits written, the PDF's rounding
constexpr double line_end_space = 3.5;        // mm: the space that ends a stored line, at \Huge
const char* const tex_packages = "texlive-lang-japanese texlive-latex-base poppler-utils";

// The thirteen numbers of a type line, and the offsets of the form file.
struct Geometry {
  double left_margin, top_margin, paper_offset, col_gap, col_width, row_pitch;
  int cols, rows;
  double box_x, box_top, box_width, box_height, box_pad;
  double xoff = 0.0;
  double yoff = 0.0;
};

std::string type_line(const std::string& name, const Geometry& g) {
  std::ostringstream line;
  line.precision(10);
  line << name << " test " << g.left_margin << ' ' << g.top_margin << ' ' << g.paper_offset << ' '
       << g.col_gap << ' ' << g.col_width << ' ' << g.row_pitch << ' ' << g.cols << ' ' << g.rows
       << ' ' << g.box_x << ' ' << g.box_top << ' ' << g.box_width << ' ' << g.box_height << ' '
       << g.box_pad << '\n';
  return line.str();
}

// Millimetres from the top-left corner of the page.
struct Rect {
  double left, top, right, bottom;
};

// The label box of `position`. The text area begins 1 in + \oddsidemargin from the left edge of
// the page and 1 in + \topmargin + \headheight + \headsep (both 0) from its top; the picture
// fills it, its origin at the lower-left corner, and rows count down from its top edge.
Rect box_of(const Geometry& g, int position) {
  double side_margin = -inch + g.paper_offset + g.left_margin + g.xoff;
  double top_margin = -inch + g.top_margin + g.yoff;
  double area_left = inch + side_margin;
  double origin_y = inch + top_margin + g.rows * g.row_pitch;
  int col = (position - 1) % g.cols;
  int row = (position - 1) / g.cols;
  double left = area_left + col * (g.col_gap + g.col_width) + g.box_x;
  double bottom =
      origin_y - (g.rows * g.row_pitch - (row * g.row_pitch + g.box_top + g.box_height));
  return {left, bottom - g.box_height, left + g.box_width, bottom};
}

// A label expected on the typeset sheets: its sheet (from 1), its position and its lines as
// pdftotext reports them, words separated by spaces. An empty line keeps its strip.
struct Placement {
  int sheet;
  int position;
  std::vector<std::string> lines;
};

enum class Align { centred, left, right };

struct Word {
  std::string text;
  Rect box;
  bool seen = false;
};
using Page = std::vector<Word>;

std::string attribute(const std::string& tag, const std::string& name) {
  size_t start = tag.find(name + "=\"");
  if (start == std::string::npos) return "";
  start += name.size() + 2;
  return tag.substr(start, tag.find('"', start) - start);
}

// The words of each page of `pdftotext -bbox` output.
std::vector<Page> read_words(const std::string& html) {
  std::vector<Page> pages;
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 6, "<page ") == 0) pages.emplace_back();
    if (html.compare(at, 6, "<word ") != 0 || pages.empty()) continue;
    size_t text_start = html.find('>', at) + 1;
    std::string tag = html.substr(at, text_start - at);
    auto mm = [&](const char* name) { return std::stod(attribute(tag, name)) * mm_per_point; };
    std::string text = html.substr(text_start, html.find("</word>", text_start) - text_start);
    pages.back().push_back({text, {mm("xMin"), mm("yMin"), mm("xMax"), mm("yMax")}});
  }
  return pages;
}

std::vector<std::string> split_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

using tex_tools::run_tool;

// The lines of a TeX log that report an error.
std::string tex_errors(const std::string& log) {
  std::istringstream lines(log);
  std::string errors;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("!") || line.find("LaTeX Error") != std::string::npos) {
      errors += line + "\n";
    }
  }
  return errors;
}

enum class Engine { platex, latex };

// Converts labels.dat in `dir` with gumsheet and `args`, typesets labels.tex and returns the
// words of every page.
std::vector<Page> typeset(const TempDir& dir, std::vector<std::string> args, Engine engine) {
  args.push_back("labels.dat");
  harness::Result conversion = harness::run_in(dir, args);
  EXPECT_EQ(conversion.status, 0) << conversion.err;
  std::string tex = dir.read("labels.tex").value_or("");
  EXPECT_EQ(tex.find("e-0"), std::string::npos) << "a number LaTeX cannot read:\n" << tex;

  harness::Result run =
      engine == Engine::platex
          ? run_tool(dir, "platex",
                     {"-kanji=sjis", "-interaction=nonstopmode", "-halt-on-error", "labels.tex"})
          : run_tool(dir, "latex", {"-interaction=nonstopmode", "-halt-on-error", "labels.tex"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(tex_errors(dir.read("labels.log").value_or("")), "");
  std::vector<std::string> dvipdfmx = {"-q", "labels.dvi"};
  if (engine == Engine::platex) dvipdfmx.insert(dvipdfmx.begin(), {"-f", "ptex-haranoaji.map"});
  harness::Result pdf = run_tool(dir, "dvipdfmx", dvipdfmx);
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  harness::Result words = run_tool(dir, "pdftotext", {"-bbox", "labels.pdf", "labels.html"});
  EXPECT_EQ(words.status, 0) << words.err;
  return read_words(dir.read("labels.html").value_or(""));
}

bool inside(const Rect& outer, double x, double y) {
  return x >= outer.left - tolerance && x <= outer.right + tolerance &&
         y >= outer.top - tolerance && y <= outer.bottom + tolerance;
}

// The unseen word `text` of `page` whose centre lies in `box`, else any unseen one.
Word* find_word(Page& page, const std::string& text, const Rect& box) {
  Word* elsewhere = nullptr;
  for (Word& word : page) {
    if (word.seen || word.text != text) continue;
    double x = (word.box.left + word.box.right) / 2;
    double y = (word.box.top + word.box.bottom) / 2;
    if (inside(box, x, y)) return &word;
    if (!elsewhere) elsewhere = &word;
  }
  return elsewhere;
}

// Every line of every placement lies in its strip of its label box, aligned as asked, and the
// pages hold no other word.
void expect_labels(std::vector<Page> pages, const Geometry& g, const std::vector<Placement>& labels,
                   size_t sheets, Align align) {
  EXPECT_EQ(pages.size(), sheets);
  for (const Placement& label : labels) {
    SCOPED_TRACE("sheet " + std::to_string(label.sheet) + ", position " +
                 std::to_string(label.position));
    ASSERT_LE(static_cast<size_t>(label.sheet), pages.size());
    Page& page = pages[label.sheet - 1];
    Rect box = box_of(g, label.position);
    double h = (g.box_height - 2 * g.box_pad) / label.lines.size();
    for (size_t i = 0; i < label.lines.size(); ++i) {
      Rect strip{box.left, box.top + g.box_pad + i * h, box.right,
                 box.top + g.box_pad + (i + 1) * h};
      std::vector<Word*> found;
      for (const std::string& text : split_words(label.lines[i])) {
        Word* word = find_word(page, text, box);
        if (!word) {
          ADD_FAILURE() << "\"" << text << "\" is not on the sheet";
          continue;
        }
        word->seen = true;
        found.push_back(word);
        const Rect& w = word->box;
        EXPECT_TRUE(inside(box, w.left, w.top) && inside(box, w.right, w.bottom))
            << "\"" << text << "\" at " << w.left << "," << w.top << " .. " << w.right << ","
            << w.bottom << " leaves the box " << box.left << "," << box.top << " .. " << box.right
            << "," << box.bottom;
        double middle = (w.top + w.bottom) / 2;
        EXPECT_TRUE(middle >= strip.top - tolerance && middle <= strip.bottom + tolerance)
            << "\"" << text << "\" is not in line " << i + 1 << " (" << strip.top << ".."
            << strip.bottom << "): its middle is at " << middle;
      }
      if (found.empty()) continue;
      double start = found.front()->box.left;
      double end = found.back()->box.right;
      switch (align) {
        case Align::left:
          EXPECT_NEAR(start, box.left, tolerance) << label.lines[i];
          break;
        case Align::right:
          EXPECT_TRUE(end <= box.right + tolerance && end >= box.right - line_end_space)
              << label.lines[i] << " ends at " << end << ", the box at " << box.right;
          break;
        case Align::centred:
          EXPECT_NEAR((start + end) / 2, (box.left + box.right) / 2, line_end_space / 2)
              << label.lines[i];
          break;
      }
    }
  }
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const Word& word : pages[p]) {
      EXPECT_TRUE(word.seen) << "stray \"" << word.text << "\" on sheet " << p + 1 << " at "
                             << word.box.left << "," << word.box.top;
    }
  }
}

// The geometry of `type` in the bundled library, with the offsets in force at its line.
Geometry library_geometry(const std::string& type) {
  SheetType sheet;
  FormSettings settings;
  EXPECT_TRUE(
      load_sheet_type(type, std::string(GUMSHEET_SOURCE_DIR) + "/gumsheet.cfg", sheet, settings))
      << type;
  return {sheet.left_margin,
          sheet.top_margin,
          sheet.paper_offset,
          sheet.col_gap,
          sheet.col_width,
          sheet.row_pitch,
          static_cast<int>(sheet.cols),
          static_cast<int>(sheet.rows),
          sheet.box_x,
          sheet.box_top,
          sheet.box_width,
          sheet.box_height,
          sheet.box_pad,
          settings.xoff,
          settings.yoff};
}

class Typeset : public ::testing::Test {
 protected:
  void SetUp() override {
    TEX_TOOLS_REQUIRE(tex_tools::first_missing({"platex", "latex", "dvipdfmx", "pdftotext"}),
                      "typesetting", tex_packages);
  }
};

// Three columns of four rows with gaps, a paper offset and both offsets of the form file.
const Geometry grid{10, 15, 3, 4, 60, 40, 3, 4, 2, 3, 56, 34, 2, 1.5, -2};

TEST_F(Typeset, EveryPositionAndASheetChangeInEachAlignment) {
  // Fourteen records on a sheet of twelve: lines of one to three words, an empty line inside a
  // record, a blank line after each (dropped); the last two go to a second sheet.
  std::string data = "% fourteen records\n";
  std::vector<Placement> labels;
  for (int k = 1; k <= 14; ++k) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 1 + (k - 1) % 3; ++i) {
      std::string word = "k" + std::to_string(k) + "n" + std::to_string(i);
      lines.push_back(i == 1 ? word : word + " w" + std::to_string(k));
    }
    if (k == 6) lines[1] = "";
    data += "#\n";
    for (const std::string& line : lines) data += line + "\n";
    data += "\n";
    labels.push_back({k <= 12 ? 1 : 2, (k - 1) % 12 + 1, lines});
  }
  const std::string form = "@XOFF 1.5\n@YOFF -2\n" + type_line("G12", grid);
  struct Run {
    Align align;
    std::vector<std::string> args;
  };
  for (const Run& run : {Run{Align::centred, {"-F", "G12"}}, Run{Align::left, {"-l", "G12"}},
                         Run{Align::right, {"-F", "-r", "G12"}}}) {
    SCOPED_TRACE(run.args.front());
    TempDir dir;
    dir.write("gumsheet.cfg", form);
    dir.write("labels.dat", data);
    expect_labels(typeset(dir, run.args, Engine::platex), grid, labels, 2, run.align);
  }
}

TEST_F(Typeset, FramesEndingOnTheBottomEdgeOfTheSheet) {
  // Each frame ends exactly where its cell ends, so the bottom row's frames stand on the
  // picture's origin line; a fill takes every position after the first two.
  const Geometry flush{20, 20, 0, 10, 80, 20.1, 2, 6, 0, 0.1, 80, 20, 1};
  TempDir dir;
  dir.write("gumsheet.cfg", type_line("F12", flush));
  dir.write("labels.dat", "#\nq1a\n#\nq2a\nq2b\n##\nq3a\n");
  std::vector<Placement> labels = {{1, 1, {"q1a"}}, {1, 2, {"q2a", "q2b"}}};
  for (int position = 3; position <= 12; ++position) labels.push_back({1, position, {"q3a"}});
  expect_labels(typeset(dir, {"-F", "F12"}, Engine::platex), flush, labels, 1, Align::centred);
}

TEST_F(Typeset, ShiftJisTextOnTheBundledSheet) {
  // The bundled A4-3x8, as the demo uses it: kanji whose second byte is "\" (0x5C), an explicit
  // position and a fill to the end of the sheet.
  const Geometry a4 = library_geometry("A4-3x8");
  TempDir dir;
  dir.write("gumsheet.cfg", harness::source_file("gumsheet.cfg"));
  dir.write("labels.dat",
            "#\n"
            "\x95\x5c\x8e\xa6\x83\x5c\x94\x5c j1a\n"  // 表示ソ能
            "\x8f\x5a\x8f\x8a j1b\n"                  // 住所
            "#5\n"
            "\x8e\x52\x93\x63 \x91\xbe\x98\x59 \x97\x6c\n"  // 山田 太郎 様
            "##\n"
            "\x8d\xb7\x8f\x6f\x90\x6c s1\n"         // 差出人
            "\x96\x6b\x82\xcc\x8d\x48\x96\x5b\n");  // 北の工房
  std::vector<Placement> labels = {{1, 1, {"表示ソ能 j1a", "住所 j1b"}}, {1, 5, {"山田 太郎 様"}}};
  for (int position = 6; position <= 24; ++position) {
    labels.push_back({1, position, {"差出人 s1", "北の工房"}});
  }
  expect_labels(typeset(dir, {"A4-3x8"}, Engine::platex), a4, labels, 1, Align::centred);
}

TEST_F(Typeset, FirstAndLastLabelOfEachAddedLibrarySheet) {
  // The first position, the last column of the first row and the last position of every sheet
  // added to the library, typeset as the library gives it: the corners show the margins and
  // the pitches.
  const char* const added[] = {
      "A4-4x11",       "A4-3x9",        "A4-3x8-66x34",  "A4-2x5-51",     "A4-3x4",
      "A4-2x7-42",     "A4-2x6-48",     "A4-2x6-84x42",  "A4-2x5-86x51",  "A4-3x6-42",
      "A4-3x7-42.4",   "A4-4x10-44x25", "Letter-1x1",    "Letter-1x2",    "Letter-2x2",
      "Letter-2x3-76", "Letter-2x4",    "Letter-2x4-59", "Letter-2x7-38", "Letter-2x15",
      "Letter-4x20",
  };
  for (const char* type : added) {
    SCOPED_TRACE(type);
    const Geometry g = library_geometry(type);
    TempDir dir;
    dir.write("gumsheet.cfg", harness::source_file("gumsheet.cfg"));
    std::vector<Placement> labels = {{1, 1, {"top a1", "b1"}}};
    std::string data = "#\ntop a1\nb1\n";
    for (int position : {g.cols, g.cols * g.rows}) {
      if (position == 1) continue;
      std::string word = "p" + std::to_string(position);
      data += "#" + std::to_string(position) + "\n" + word + "\n";
      labels.push_back({1, position, {word}});
    }
    dir.write("labels.dat", data);
    expect_labels(typeset(dir, {"-F", type}, Engine::platex), g, labels, 1, Align::centred);
  }
}

TEST_F(Typeset, PlainLatexDocumentStyle) {
  // One column of three tall labels, so the largest font sizes come into play.
  const Geometry column{15, 20, 0, 0, 180, 85, 1, 3, 5, 5, 170, 75, 5};
  TempDir dir;
  dir.write("gumsheet.cfg", "@documentstyle {article}\n" + type_line("C3", column));
  dir.write("labels.dat", "#\np1\n#\np2a\np2b\n#\np3a\np3b\np3c\n#\np4\n");
  std::vector<Placement> labels = {
      {1, 1, {"p1"}}, {1, 2, {"p2a", "p2b"}}, {1, 3, {"p3a", "p3b", "p3c"}}, {2, 1, {"p4"}}};
  expect_labels(typeset(dir, {"-r", "C3"}, Engine::latex), column, labels, 2, Align::right);
}

}  // namespace
