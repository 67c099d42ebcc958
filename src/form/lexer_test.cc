#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures.h"
#include "form/form.h"
#include "text/error.h"

namespace {

using fixtures::error_of;

using Strings = std::vector<std::string>;

// Every logical line of `bytes`.
Strings logical_lines(const std::string& bytes) {
  TextInput input(std::string_view(bytes), "f.cfg");
  FormLineReader reader(input);
  Strings lines;
  std::string line;
  while (reader.read_form_line(line)) lines.push_back(line);
  return lines;
}

// The tokens of `line`, read one after another until the line offers no further token.
Strings tokens(std::string_view line) {
  Strings out;
  size_t at = 0;
  for (;;) {
    try {
      Token token = next_token(at, line, "f.cfg");
      at = token.end;
      out.push_back(token.text);
    } catch (const FatalError&) {
      return out;
    }
  }
}

}  // namespace

TEST(FormLexer, BlankOrCommentLines) {
  struct Case {
    std::string text;
    bool expected;
  } cases[] = {
      {"", 1},         {" \t \n", 1}, {"\r\n", 1}, {"  % note", 1},
      {"\t# note", 1}, {";", 1},      {"x", 0},    {" , % c", 0},  // a comma is not a comment
      {"\v\n", 0},  // only spaces and tabs are skipped
      {"@B5 1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(is_blank_or_comment(c.text), c.expected) << c.text;
}

TEST(FormLexer, LogicalLines) {
  struct Case {
    std::string bytes;
    Strings lines;
  } cases[] = {
      {"", {}},
      {"% c\n\n  \t\n# c\n; c\nT a 1\n", {"T a 1"}},
      {"one \t\r\ntwo\r\n", {"one", "two"}},
      {"last line without end", {"last line without end"}},
      // the continuation byte is replaced by the next line
      {"1 2 3,\n4 5\n", {"1 2 34 5"}},
      {"1 2 3 \\\n4 5\n", {"1 2 3 4 5"}},
      {"a \\  \r\nb\n", {"a b"}},  // trailing white space goes before the test
      // blank and comment lines between the halves are skipped
      {"a,\n\n  % c\n# c\n b\n", {"a b"}},
      {"a % ends in a comma,\nb\n", {"a % ends in a commab"}},
      {",\nx\n", {"x"}},
      {"a,\nb,\nc\n", {"abc"}},
      // a line still being continued at the end of the file is dropped
      {"x\na,\n", {"x"}},
      {"x\na\\\n% c\n", {"x"}},
      // a lone CR inside a line stays; Ctrl-Z ends the file
      {"a\rb\n", {"a\rb"}},
      {"a\n\x1A"
       "b\n",
       {"a"}},
      // the text of a line ends at a zero byte
      {std::string("ab\0cd\n", 6), {"ab"}},
      {std::string("  \0x\ny\n", 7), {"y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(logical_lines(c.bytes), c.lines) << c.bytes;
}

TEST(FormLexer, LongLinesStayWhole) {
  std::string first(300, 'a');
  std::string second(400, 'b');
  EXPECT_EQ(logical_lines(first + ",\n" + second + "\n"), Strings{first + second});
  EXPECT_EQ(logical_lines(first + "\n" + second + "\n"), (Strings{first, second}));
}

TEST(FormLexer, Tokens) {
  struct Case {
    std::string line;
    Strings tokens;
  } cases[] = {
      {"T desc 1", {"T", "desc", "1"}},
      {"1,,2", {"1", "2"}},
      {"1 , , 2", {"1", "2"}},
      {"a\tb", {"a", "b"}},
      {"\\word", {"word"}},
      {"ab\"cd", {"ab\"cd"}},  // a quote inside an unquoted token is an ordinary byte
      {"a%b c", {"a"}},
      {"a#b", {"a"}},
      {"a;b", {"a"}},
      {"a\rb", {"a"}},
      {"1 2 % 3", {"1", "2"}},
      // quoted tokens
      {"\"a \\b,%#;\" x", {"a \\b,%#;", "x"}},
      {"\"\" x", {"", "x"}},
      {"x \"", {"x", ""}},  // a lone quote at the end is an empty token
      {"\"ab\"cd", {"ab", "cd"}},
      {"\"unclosed, to the end", {"unclosed, to the end"}},
      // double-byte characters: whole inside quotes, cut at 0x5C outside
      {"\"\x83\"\" y", {"\x83\"", "y"}},
      {"\"\x83\\\" y", {"\x83\\", "y"}},
      {"\x83\\x", {"\x83", "x"}},
      {"\"ab\x83", {"ab\x83"}},
      {"", {}},
      {", % c", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens(c.line), c.tokens) << c.line;
}

TEST(FormLexer, TokenPositions) {
  EXPECT_EQ(next_token(0, "ab cd", "f").end, 2u);  // the byte that ended it is not consumed
  EXPECT_EQ(next_token(2, "ab cd", "f").end, 5u);
  EXPECT_EQ(next_token(2, "ab cd", "f").text, "cd");
  EXPECT_EQ(next_token(0, "\"a b\"c", "f").end, 5u);  // past the closing quote
  EXPECT_EQ(next_token(0, "\"a b", "f").end, 4u);
}

TEST(FormLexer, MissingTokenReportsTheRestOfTheLine) {
  auto at = [](size_t position, std::string_view line) {
    return error_of([&] { next_token(position, line, "f.cfg"); });
  };
  EXPECT_EQ(at(0, ", % comment"), "ERROR , % comment\nfile f.cfg: , % comment\n");
  EXPECT_EQ(at(1, "a # b"), "ERROR  # b\nfile f.cfg: a # b\n");
  EXPECT_EQ(at(3, "abc"), "ERROR \nfile f.cfg: abc\n");
  EXPECT_EQ(at(0, "\r"), "ERROR \r\nfile f.cfg: \r\n");

  // Both texts are cut at 60 bytes, the file name never.
  std::string line = "x" + std::string(69, ',') + "#end";
  std::string file(100, 'F');
  std::string report = error_of([&] { next_token(1, line, file); });
  EXPECT_EQ(report, "ERROR " + std::string(60, ',') + "\nfile " + file + ": x" +
                        std::string(59, ',') + "\n");
}

TEST(FormLexer, Numbers) {
  FormSettings settings;
  settings.a4 = 1.25;
  struct Case {
    std::string token;
    double value;
  } cases[] = {
      {"12", 12},     {"12mm", 12},        {"-0.5", -0.5},        {".5", 0.5},  {"5.", 5},
      {"+3", 3},      {"1e2", 100},        {"1E-2", 0.01},        {"1e", 1},    {"2E+", 2},
      {"3ex", 3},     {"0x10", 0},         {"\" 7\"", 7},         {"A4", 1.25}, {"B5", 14},
      {"\"B5\"", 14}, {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL},
  };
  for (const Case& c : cases) {
    Number number = next_number(0, settings, c.token, "f.cfg");
    EXPECT_EQ(number.value, c.value) << c.token;
    EXPECT_EQ(number.end, c.token.size()) << c.token;
  }
}

TEST(FormLexer, NotANumber) {
  FormSettings settings;
  for (std::string token :
       {"x12", "inf", "nan", "a4", "A4x", "b5", "-", ".", "+.", "\"\"", "\" \"", "e5", "%"}) {
    std::string line = "1 " + token + " 2";
    std::string report = error_of([&] { next_number(1, settings, line, "f.cfg"); });
    EXPECT_EQ(report, "ERROR  " + token + " 2\nfile f.cfg: " + line + "\n");
  }
}
