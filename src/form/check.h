// The checks of `--check`: what in a form file's type lines would misplace or lose labels, found
// without converting anything. The caller reads the file, keeps the settings in force and prints
// each finding as "FILE:LINE: TYPE: what".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/form.h"

struct Finding {
  long line = 0;     // 1-based line of the form file where the type line begins
  std::string type;  // the type's name
  std::string what;  // what is wrong, with the numbers involved
  bool operator==(const Finding&) const = default;
};

// The paper a type is typeset on, as far as the settings tell.
struct Paper {
  double width = 0.0;  // mm; 0 when the settings give no paper
  double height = 0.0;
  std::string name;    // "A4", "B5", "Letter", or empty
  std::string source;  // what gave it: the \special line or the style option
  bool known() const { return width > 0.0 && height > 0.0; }
};

// The paper from a "\special{papersize=W,H}" in the @pre text (units mm, cm, in, pt, bp, as
// dvipdfmx takes them), else from the options of @documentstyle: a4j and a4paper give A4, b5j
// JIS B5 (182 x 257 mm), letterpaper US Letter.
Paper paper_of(const FormSettings& settings);

// One line saying which paper the geometry checks assume, or that none is known and the labels
// are not checked against the paper.
std::string paper_note(const Paper& paper);

// Checks the text of one logical type line, `line_no` being its first line: a number with text
// after it other than the unit "mm", a token that is no number at all, and a count of numbers
// other than 13 (a decimal comma splits one number into two).
std::vector<Finding> check_type_line(std::string_view line, long line_no);

// Checks the geometry of a parsed type with the settings in force at its line: labels off the
// paper, labels over one another, text boxes outside their labels, and a text box too low for
// one line of the smallest font.
std::vector<Finding> check_geometry(const SheetType& sheet, const FormSettings& settings,
                                    long line_no);

// The height a line of \small takes in the default style: jarticle's 10 pt size sets \small in
// 9 pt type on an 11 pt baseline skip (jsize10.clo). Measured with platex, a \small line of kanji
// and "Agjy" is 7 pt high and 1.75 pt deep (3.1 mm in all); the makebox centres it on its strip,
// so a strip lower than the baseline skip (3.87 mm) leaves the line less room than the style
// gives it between two lines of text, and the type soon reaches over the padding.
inline constexpr double smallest_line_height = 11.0 * 25.4 / 72.27;

// The names of the type lines read so far; only the first line of a name is ever found.
class TypeNames {
 public:
  // Records `name` at `line_no`; a finding when an earlier line already has the name.
  std::optional<Finding> add(const std::string& name, long line_no);

 private:
  std::map<std::string, long> first_line_;
};

// What the checks of a whole form file found.
struct FormCheck {
  std::vector<Finding> findings;     // in file order
  std::vector<std::string> papers;   // the papers assumed, as paper_note says them, once each
  std::vector<std::string> missing;  // the types asked for that the file lacks
};

// Every check for the type lines of the form file `input` (named `file`), or for those named in
// `types` when it is not empty. A form error ends the scan as it ends a conversion.
FormCheck check_form_file(TextInput& input, std::string_view file,
                          const std::vector<std::string>& types);
