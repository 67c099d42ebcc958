// The checks of `--check`, on the text of a type line and on the geometry it gives.
#include "form/check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "text/error.h"
#include "text/text.h"

namespace {

// The thirteen numbers of a type line, in order, by the names the usage and the README give them.
constexpr std::string_view field_names[] = {"left",  "top",   "offset", "gap",   "width",
                                            "pitch", "cols",  "rows",   "box_x", "box_top",
                                            "box_w", "box_h", "pad"};
constexpr size_t field_count = sizeof field_names / sizeof field_names[0];

constexpr std::string_view unit_mm = "mm";
constexpr std::string_view named_a4 = "A4";
constexpr std::string_view named_b5 = "B5";

// Labels and paper edges that agree to this much are taken as touching, not overlapping: the
// library's figures have four decimals.
constexpr double slack = 1e-6;

std::string real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The length of the number at the very start of `text`, read as the parser reads numbers, or 0
// when it does not begin with one; `value` takes the number.
size_t number_at_start(std::string_view text, double& value) {
  size_t length = 0;
  if (text.empty() || is_scan_space(text.front()) || !scan_real(text, value, &length)) return 0;
  return length;
}

// The text of a token that stands for a number, or a finding's text.
std::optional<std::string> number_problem(size_t field, const std::string& token) {
  if (token == named_a4 || token == named_b5) return std::nullopt;
  double value;
  size_t length = number_at_start(token, value);
  std::string name = std::string(field_names[field]) + " (field " + std::to_string(field + 1) + ")";
  if (length == 0) return name + ": " + quoted(token) + " is no number";
  std::string_view rest = std::string_view(token).substr(length);
  if (rest.empty() || rest == unit_mm) return std::nullopt;
  return name + ": " + quoted(token) + " has " + quoted(rest) + " after its number, read as " +
         real(value);
}

struct PaperSize {
  std::string_view name;
  double width, height;
};
constexpr PaperSize a4{"A4", 210.0, 297.0};
constexpr PaperSize b5{"B5", 182.0, 257.0};
constexpr PaperSize letter{"Letter", 215.9, 279.4};

// The style options that name a paper.
struct PaperOption {
  std::string_view option;
  const PaperSize* paper;
};
constexpr PaperOption paper_options[] = {
    {"a4j", &a4}, {"a4paper", &a4}, {"b5j", &b5}, {"letterpaper", &letter}};

// Millimetres per unit of a \special{papersize} length, as dvipdfmx reads them (pt is TeX's
// point, bp the PostScript point).
struct Unit {
  std::string_view name;
  double mm;
};
constexpr Unit units[] = {
    {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72.27}, {"bp", 25.4 / 72.0}};

// A length of the papersize special: a number and a unit, nothing else.
bool read_length(std::string_view text, double& mm) {
  text = trim(text);
  double value;
  size_t length = number_at_start(text, value);
  if (length == 0) return false;
  std::string_view unit = text.substr(length);
  for (const Unit& u : units) {
    if (unit == u.name) {
      mm = value * u.mm;
      return true;
    }
  }
  return false;
}

Paper named_paper(const PaperSize& size, std::string source) {
  return {size.width, size.height, std::string(size.name), std::move(source)};
}

std::optional<Paper> paper_of_special(std::string_view pre) {
  constexpr std::string_view special = "\\special{papersize=";
  size_t start = pre.find(special);
  if (start == std::string_view::npos) return std::nullopt;
  size_t end = pre.find('}', start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view sizes = pre.substr(start + special.size(), end - start - special.size());
  size_t comma = sizes.find(',');
  double width, height;
  if (comma == std::string_view::npos || !read_length(sizes.substr(0, comma), width) ||
      !read_length(sizes.substr(comma + 1), height)) {
    return std::nullopt;
  }
  std::string source(pre.substr(start, end + 1 - start));
  for (const PaperSize* size : {&a4, &b5, &letter}) {
    if (std::fabs(width - size->width) < 0.5 && std::fabs(height - size->height) < 0.5) {
      Paper paper = named_paper(*size, source);
      paper.width = width;
      paper.height = height;
      return paper;
    }
  }
  return Paper{width, height, "", source};
}

std::optional<Paper> paper_of_style(std::string_view style) {
  if (style.empty() || style.front() != '[') return std::nullopt;
  size_t close = style.find(']');
  std::string_view options = style.substr(1, close == std::string_view::npos ? close : close - 1);
  while (!options.empty()) {
    size_t comma = options.find(',');
    std::string_view option = options.substr(0, comma);
    option = trim(option);
    for (const PaperOption& known : paper_options) {
      if (option == known.option) {
        return named_paper(*known.paper, "the style option " + std::string(option));
      }
    }
    options = comma == std::string_view::npos ? std::string_view() : options.substr(comma + 1);
  }
  return std::nullopt;
}

// "A4 (210 x 297 mm)", or the size alone for a paper without a name.
std::string paper_size(const Paper& paper) {
  std::string size = real(paper.width) + " x " + real(paper.height) + " mm";
  return paper.name.empty() ? size : paper.name + " (" + size + ")";
}

}  // namespace

Paper paper_of(const FormSettings& settings) {
  if (std::optional<Paper> paper = paper_of_special(settings.pre)) return *paper;
  if (std::optional<Paper> paper = paper_of_style(settings.documentstyle)) return *paper;
  return {};
}

std::string paper_note(const Paper& paper) {
  if (!paper.known()) {
    return "paper size unknown (no \\special{papersize=W,H} in @pre, no paper option in "
           "@documentstyle): labels not checked against the paper";
  }
  return "paper " + paper_size(paper) + ", from " + paper.source;
}

// The tokens of a type line are read with the lexer itself, so that quoting, separators and
// comment bytes mean here what they mean to the parser.
std::vector<Finding> check_type_line(std::string_view line, long line_no) {
  std::vector<Finding> findings;
  std::optional<Token> name = try_next_token(0, line);
  if (!name) return findings;
  auto add = [&](std::string what) { findings.push_back({line_no, name->text, std::move(what)}); };
  std::optional<Token> token = try_next_token(name->end, line);
  if (!token) {
    add("no description and no numbers");
    return findings;
  }
  size_t count = 0;
  while ((token = try_next_token(token->end, line))) {
    if (count < field_count) {
      if (std::optional<std::string> problem = number_problem(count, token->text)) add(*problem);
    }
    ++count;
  }
  if (count != field_count) {
    std::string what =
        std::to_string(count) + " numbers, " + std::to_string(field_count) + " expected";
    if (count > field_count) what += " (a decimal comma, as in \"12,5\", splits a number in two)";
    add(what);
  }
  return findings;
}

namespace {

// Where the labels in use stand on the paper, in mm from its top left corner.
struct LabelGrid {
  long cols = 0, rows = 0;                 // the columns and rows in use
  double left = 0.0, top = 0.0;            // the first column's left edge, the first row's top
  double last_left = 0.0, last_top = 0.0;  // the last column's left edge, the last row's top
};

// The labels in use: whole columns, and as many rows as the positions fill (trunc(rows x cols)
// positions, counted row by row). Each label is the cell the program gives it, col_width wide
// and row_pitch high, placed as the document places it: the text area begins 1 in +
// \oddsidemargin from the left edge of the paper, and \oddsidemargin is -1 in + offset + left +
// @XOFF, so the first column begins at offset + left + @XOFF; likewise the first row at top +
// @YOFF (\headheight and \headsep are 0). Column c begins c x (gap + width) further right, row r
// r x pitch further down.
LabelGrid label_grid(const SheetType& s, const FormSettings& settings) {
  LabelGrid grid;
  long labels = labels_per_page(s);
  grid.cols = std::min<long>(column_count(s), labels);
  grid.rows = (labels + column_count(s) - 1) / column_count(s);
  grid.left = s.paper_offset + s.left_margin + settings.xoff;
  grid.top = s.top_margin + settings.yoff;
  grid.last_left = grid.left + static_cast<double>(grid.cols - 1) * (s.col_gap + s.col_width);
  grid.last_top = grid.top + static_cast<double>(grid.rows - 1) * s.row_pitch;
  return grid;
}

using AddFinding = std::function<void(std::string)>;

// The labels against the four edges of the paper. The type line does not give a label's own
// height, so the last row is taken down to the next pitch.
void check_paper_edges(const LabelGrid& grid, const SheetType& s, const Paper& paper,
                       const AddFinding& add) {
  const bool ascending_cols = grid.left <= grid.last_left;
  const bool ascending_rows = grid.top <= grid.last_top;
  const double first_left = std::fmin(grid.left, grid.last_left);
  const double right = std::fmax(grid.left, grid.last_left) + s.col_width;
  const double first_top = std::fmin(grid.top, grid.last_top);
  const double bottom = std::fmax(grid.top, grid.last_top) + s.row_pitch;
  const struct {
    bool past;
    std::string_view part;
    long index;
    std::string_view end;
    double at, beyond;
    std::string_view edge;
  } edges[] = {
      {first_left < -slack, "column", ascending_cols ? 1 : grid.cols, "begins", first_left,
       -first_left, "left"},
      {right > paper.width + slack, "column", ascending_cols ? grid.cols : 1, "ends", right,
       right - paper.width, "right"},
      {first_top < -slack, "row", ascending_rows ? 1 : grid.rows, "begins", first_top, -first_top,
       "top"},
      {bottom > paper.height + slack, "row", ascending_rows ? grid.rows : 1, "ends", bottom,
       bottom - paper.height, "bottom"},
  };
  for (const auto& edge : edges) {
    if (!edge.past) continue;
    add(std::string(edge.part) + " " + std::to_string(edge.index) + " " + std::string(edge.end) +
        " at " + real(edge.at) + " mm, " + real(edge.beyond) + " mm beyond the " +
        std::string(edge.edge) + " edge of the paper, " + paper_size(paper));
  }
}

void check_overlaps(const LabelGrid& grid, const SheetType& s, const AddFinding& add) {
  if (grid.cols > 1 && s.col_gap < -slack) {
    add("columns overlap: the column pitch " + real(s.col_gap + s.col_width) + " mm (gap " +
        real(s.col_gap) + " + width " + real(s.col_width) + ") is less than the width " +
        real(s.col_width) + " mm");
  }
  if (grid.rows > 1 && s.row_pitch <= 0.0) {
    add("rows overlap: the row pitch is " + real(s.row_pitch) + " mm");
  }
}

// The text box within its label, and the room it leaves a line of text.
void check_text_box(const SheetType& s, const AddFinding& add) {
  if (s.box_x < 0.0) {
    add("the text box begins " + real(-s.box_x) + " mm left of its label (box_x " + real(s.box_x) +
        ")");
  }
  if (s.box_top < 0.0) {
    add("the text box begins " + real(-s.box_top) + " mm above its label (box_top " +
        real(s.box_top) + ")");
  }
  if (s.box_x + s.box_width > s.col_width + slack) {
    add("the text box ends " + real(s.box_x + s.box_width - s.col_width) +
        " mm right of its label: box_x " + real(s.box_x) + " + box_w " + real(s.box_width) + " = " +
        real(s.box_x + s.box_width) + " mm, width " + real(s.col_width) + " mm");
  }
  if (s.box_top + s.box_height > s.row_pitch + slack) {
    add("the text box ends " + real(s.box_top + s.box_height - s.row_pitch) +
        " mm below its label: box_top " + real(s.box_top) + " + box_h " + real(s.box_height) +
        " = " + real(s.box_top + s.box_height) + " mm, pitch " + real(s.row_pitch) + " mm");
  }
  // A label of n lines gives each a strip of (box_h - 2 x pad) / n; below the height of one line
  // of the smallest font, \small, even a single line reaches past its strip into the padding or
  // the label's edge.
  double strip = s.box_height - 2.0 * s.box_pad;
  if (strip < smallest_line_height) {
    add("a one-line label gets a strip of " + real(strip) + " mm (box_h " + real(s.box_height) +
        " - 2 x pad " + real(s.box_pad) + "), less than the " + real(smallest_line_height) +
        " mm a line of \\small takes");
  }
}

}  // namespace

std::vector<Finding> check_geometry(const SheetType& s, const FormSettings& settings,
                                    long line_no) {
  std::vector<Finding> findings;
  AddFinding add = [&](std::string what) {
    findings.push_back({line_no, s.name, std::move(what)});
  };
  if (column_count(s) < 1 || labels_per_page(s) < 1) {
    add("no label: " + real(s.cols) + " columns, " + real(s.rows) + " rows");
    return findings;
  }
  const LabelGrid grid = label_grid(s, settings);
  if (Paper paper = paper_of(settings); paper.known()) check_paper_edges(grid, s, paper, add);
  check_overlaps(grid, s, add);
  check_text_box(s, add);
  return findings;
}

std::optional<Finding> TypeNames::add(const std::string& name, long line_no) {
  auto [at, inserted] = first_line_.emplace(name, line_no);
  if (inserted) return std::nullopt;
  return Finding{
      line_no, name,
      "defined again: only the type of line " + std::to_string(at->second) + " is ever found"};
}

FormCheck check_form_file(TextInput& input, std::string_view file,
                          const std::vector<std::string>& types) {
  FormCheck check;
  check.missing = types;
  std::vector<Finding>& findings = check.findings;
  std::vector<std::string>& papers = check.papers;
  TypeNames names;
  auto wanted = [&](const std::string& name) {
    return types.empty() || std::find(types.begin(), types.end(), name) != types.end();
  };
  scan_type_lines(input, file, [&](const TypeLine& type) {
    std::optional<Finding> twice = names.add(type.sheet.name, type.line_number);
    if (!wanted(type.sheet.name)) return true;
    std::erase(check.missing, type.sheet.name);
    std::string note = paper_note(paper_of(type.settings));
    if (std::find(papers.begin(), papers.end(), note) == papers.end()) papers.push_back(note);
    for (const std::vector<Finding>& found :
         {check_type_line(type.text, type.line_number),
          check_geometry(type.sheet, type.settings, type.line_number)}) {
      findings.insert(findings.end(), found.begin(), found.end());
    }
    if (twice) findings.push_back(*twice);
    return true;
  });
  return check;
}
