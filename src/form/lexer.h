// The form file's lexical layer: logical lines, tokens and numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "form/sheet.h"
#include "text/text_input.h"

// True when `text` is blank or a comment line: after spaces and tabs it ends, or holds CR, LF,
// "%", "#" or ";".
bool is_blank_or_comment(std::string_view text);

// Hands the form file over one logical line at a time, counting the physical lines.
class FormLineReader {
 public:
  explicit FormLineReader(TextInput& input) : input_(input) {}

  // Reads the next logical line (blank and comment lines skipped, trailing white space stripped,
  // lines ending in "\" or "," joined with the next) into `line`. False at the end.
  bool read_form_line(std::string& line);

  // The 1-based number of the physical line where the last logical line began.
  long line_number() const { return first_line_; }

 private:
  TextInput& input_;
  long lines_read_ = 0;
  long first_line_ = 0;
};

// A token and the position just past it in its line.
struct Token {
  std::string text;
  size_t end = 0;
};

// Reads the token that begins at or after `position` in `line`; none when only separators stand
// before the line's end or a comment.
std::optional<Token> try_next_token(size_t position, std::string_view line);

// The same, where a token must follow: its absence is a form error, reported for `file`.
Token next_token(size_t position, std::string_view line, std::string_view file);

// A number and the position just past its token.
struct Number {
  double value = 0.0;
  size_t end = 0;
};

// Reads a token like next_token and returns the number it stands for, the constants A4 and B5
// taking their current values from `settings`.
Number next_number(size_t position, const FormSettings& settings, std::string_view line,
                   std::string_view file);
