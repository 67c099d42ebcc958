#include "pdf/tex_log.h"

#include <algorithm>
#include <cstdlib>

namespace pdf {

namespace {

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The number of a context line "l.NNN ...", or 0.
long context_line(std::string_view line) {
  if (!line.starts_with("l.")) return 0;
  long number = 0;
  size_t i = 2;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    number = number * 10 + (line[i] - '0');
  }
  return i > 2 ? number : 0;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 sequence at `at` in `text`, 0 when none stands there.
size_t utf8_length(std::string_view text, size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xC2 && lead <= 0xDF ? 2
                                                 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// "Missing character: There is no ^^c3 ("C3) in font cmr10." names the first byte of a
// character of the label text: name the character itself, "There is no ü in font cmr10."
std::string name_missing_character(const std::string& message, std::string_view text) {
  const std::string_view head = "Missing character: There is no ^^";
  if (!message.starts_with(head) || message.size() < head.size() + 2) return message;
  int high = hex_digit(message[head.size()]);
  int low = hex_digit(message[head.size() + 1]);
  if (high < 0 || low < 0) return message;
  const char byte = static_cast<char>(high * 16 + low);
  for (size_t at = 0; at < text.size(); ++at) {
    size_t length = utf8_length(text, at);
    if (length > 0 && text[at] == byte) {
      size_t rest = message.find(" in font ", head.size());
      if (rest == std::string::npos) return message;
      return "Missing character: There is no " + std::string(text.substr(at, length)) +
             message.substr(rest);
    }
    if (length > 1) at += length - 1;
  }
  return message;
}

}  // namespace

std::vector<TexError> read_tex_errors(std::string_view log) {
  std::vector<std::string_view> lines = split_lines(log);
  std::vector<TexError> errors;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("! ")) continue;
    TexError error{std::string(lines[i].substr(2)), 0};
    for (size_t j = i + 1; j < lines.size() && !lines[j].starts_with("! "); ++j) {
      if (long n = context_line(lines[j])) {
        error.line = n;
        break;
      }
    }
    if (error.message == "Emergency stop." && !errors.empty()) {
      // A LaTeX error that asks for input shows its line only in the stop that follows.
      if (errors.back().line == 0) errors.back().line = error.line;
      continue;
    }
    errors.push_back(std::move(error));
  }
  return errors;
}

const SourceLine* source_of(const std::vector<SourceLine>& sources, long line,
                            long preamble_lines) {
  if (sources.empty() || line <= preamble_lines) return nullptr;
  auto after = std::upper_bound(sources.begin(), sources.end(), line,
                                [](long n, const SourceLine& s) { return n < s.document_line; });
  return after == sources.begin() ? &*after : &*(after - 1);
}

Diagnostic diagnose(const TexError& error, const TypesetJob& job, long preamble_lines,
                    std::string_view document_line_text) {
  Diagnostic diagnostic;
  diagnostic.message = error.message;
  const SourceLine* source =
      error.line > 0 ? source_of(job.sources, error.line, preamble_lines) : nullptr;
  if (source) {
    diagnostic.file = job.data_name;
    diagnostic.line = source->data_line;
    diagnostic.text = source->text;
    diagnostic.message = name_missing_character(error.message, source->text);
  } else {
    diagnostic.file = job.tex_name;
    diagnostic.line = error.line;
    diagnostic.text = std::string(document_line_text);
  }
  return diagnostic;
}

std::string format_diagnostic(const Diagnostic& diagnostic) {
  std::string text = diagnostic.file;
  if (diagnostic.line > 0) text += ":" + std::to_string(diagnostic.line);
  text += ": " + diagnostic.message + "\n";
  if (!diagnostic.text.empty()) text += "  " + diagnostic.text + "\n";
  return text;
}

}  // namespace pdf
