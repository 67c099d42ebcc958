// The form file's lexical layer: logical lines, tokens and numbers.
#include "form/lexer.h"

#include <string>

#include "form/messages.h"
#include "text/error.h"
#include "text/text.h"

namespace {

constexpr std::string_view named_a4 = "A4";
constexpr std::string_view named_b5 = "B5";

bool is_space_or_tab(char byte) {
  return byte == ' ' || byte == '\t';
}

// Bytes that no token may begin with; a line whose first byte after blanks is one of them is
// skipped.
bool is_line_end_or_comment(char byte) {
  return byte == '\r' || byte == '\n' || byte == '%' || byte == '#' || byte == ';';
}

// Skipped before every token; they also end an unquoted token.
bool is_separator(char byte) {
  return is_space_or_tab(byte) || byte == ',' || byte == '\\';
}

// Stripped from the end of every logical line.
bool is_trailing_space(char byte) {
  return byte == '\r' || byte == '\n' || byte == '\t' || byte == ' ';
}

// A line whose last byte (after stripping) is one of these is joined with the next line, which
// takes the place of that byte.
bool joins_next_line(char byte) {
  return byte == '\\' || byte == ',';
}

bool ends_unquoted_token(char byte) {
  return is_separator(byte) || is_line_end_or_comment(byte);
}

}  // namespace

bool is_blank_or_comment(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_space_or_tab(text[i])) ++i;
  return i == text.size() || is_line_end_or_comment(text[i]);
}

bool FormLineReader::read_form_line(std::string& line) {
  std::string logical;
  std::string physical;
  for (;;) {
    if (!input_.read_line(physical)) return false;  // a line still being continued is dropped
    ++lines_read_;
    // The line's text ends at a zero byte, as it does for every C string routine.
    size_t zero = physical.find('\0');
    if (zero != std::string::npos) physical.resize(zero);
    if (is_blank_or_comment(physical)) continue;
    if (logical.empty()) first_line_ = lines_read_;
    logical += physical;
    // The physical line just added holds a byte that is not trailing space, so stripping never
    // reaches into an earlier part of the logical line.
    while (logical.size() > 1 && is_trailing_space(logical.back())) logical.pop_back();
    if (!joins_next_line(logical.back())) break;
    logical.pop_back();
  }
  line = std::move(logical);
  return true;
}

std::optional<Token> try_next_token(size_t position, std::string_view line) {
  size_t i = position < line.size() ? position : line.size();
  while (i < line.size() && is_separator(line[i])) ++i;
  if (i == line.size() || is_line_end_or_comment(line[i])) return std::nullopt;
  size_t begin = i;
  if (line[i] == '"') {
    begin = ++i;
    while (i < line.size() && line[i] != '"') i += char_length(line, i);
    Token token{std::string(line.substr(begin, i - begin)), i};
    if (i < line.size()) ++token.end;  // the closing quote
    return token;
  }
  while (i < line.size() && !ends_unquoted_token(line[i])) ++i;
  return Token{std::string(line.substr(begin, i - begin)), i};
}

Token next_token(size_t position, std::string_view line, std::string_view file) {
  std::optional<Token> token = try_next_token(position, line);
  if (!token) form_error(line.substr(position < line.size() ? position : line.size()), line, file);
  return std::move(*token);
}

Number next_number(size_t position, const FormSettings& settings, std::string_view line,
                   std::string_view file) {
  Token token = next_token(position, line, file);
  Number number{0.0, token.end};
  if (token.text == named_a4) {
    number.value = settings.a4;
  } else if (token.text == named_b5) {
    number.value = settings.b5;
  } else if (!scan_real(token.text, number.value)) {
    size_t start = position < line.size() ? position : line.size();
    form_error(line.substr(start), line, file);
  }
  return number;
}
