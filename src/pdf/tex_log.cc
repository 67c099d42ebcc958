#include "pdf/tex_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "latex/fit.h"
#include "pdf/overflow.h"
#include "text/encoding.h"
#include "text/error.h"
#include "text/text.h"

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
  if (!line.starts_with("l.") || line.size() < 3 || !is_digit(line[2])) return 0;
  // Label text can make TeX show any number here: a long one is saturated, never overflows.
  return static_cast<long>(scan_int(line.substr(2)).value);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a context line, "^^xx" read as the byte it stands for.
std::string decode_carets(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "^^" && i + 3 < text.size() && hex_digit(text[i + 2]) >= 0 &&
        hex_digit(text[i + 3]) >= 0) {
      bytes += static_cast<char>(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3]));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// "Missing character: There is no ^^c3 ("C3) in font cmr10." names the first byte of a UTF-8
// character. TeX's context breaks its line right after that byte ("... M^^c3" above,
// "^^bcller" below): the bytes that follow complete the character, "There is no ü in font cmr10."
std::string name_missing_character(const TexError& error) {
  const std::string& message = error.message;
  const std::string_view head = "Missing character: There is no ^^";
  size_t rest = message.find(" in font ");
  if (!message.starts_with(head) || rest == std::string::npos) return message;
  const std::string byte = "^^" + message.substr(head.size(), 2);
  for (size_t i = 0; i + 1 < error.context.size(); ++i) {
    if (!error.context[i].ends_with(byte)) continue;
    std::string character = decode_carets(byte);
    std::string after = decode_carets(error.context[i + 1]);
    after.erase(0, after.find_first_not_of(' '));
    character += after.substr(0, 3);
    char32_t code;
    size_t length = utf8_sequence(character, 0, code);
    if (length < 2) return message;
    character.resize(length);
    return "Missing character: There is no " + character + message.substr(rest);
  }
  return message;
}

}  // namespace

std::vector<TexError> read_tex_errors(std::string_view log) {
  std::vector<std::string_view> lines = split_lines(log);
  std::vector<TexError> errors;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("! ")) continue;
    TexError error{std::string(lines[i].substr(2)), 0, {}};
    for (size_t j = i + 1; j < lines.size() && !lines[j].starts_with("! "); ++j) {
      error.context.emplace_back(lines[j]);
      if (long n = context_line(lines[j])) {
        error.line = n;
        if (j + 1 < lines.size()) error.context.emplace_back(lines[j + 1]);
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

Diagnostic diagnose(const TexError& error, const TypesetJob& job, long preamble_lines,
                    std::string_view document_line_text) {
  Diagnostic diagnostic;
  diagnostic.message = error.message;
  const std::optional<LabelLine> source =
      error.line > preamble_lines ? job.map.label_line_of(error.line) : std::nullopt;
  if (source) {
    diagnostic.file = job.data_name;
    diagnostic.line = source->data_line;
    // A label line is shown without the space that stands for its line feed.
    diagnostic.text = std::string(trim_end(source->text));
    diagnostic.message = name_missing_character(error);
    if (job.latex_lines) {
      diagnostic.warning = "WARNING: " + file_line(job.data_name, source->data_line) +
                           ": label lines are LaTeX in this mode; --plain prints them as typed";
    }
  } else {
    diagnostic.file = job.tex_name;
    diagnostic.line = error.line;
    diagnostic.text = std::string(document_line_text);
  }
  return diagnostic;
}

std::string format_diagnostic(const Diagnostic& diagnostic) {
  std::string text = file_line(diagnostic.file, diagnostic.line);
  text += ": " + diagnostic.message + "\n";
  if (!diagnostic.text.empty()) text += "  " + diagnostic.text + "\n";
  if (!diagnostic.warning.empty()) text += diagnostic.warning + "\n";
  return text;
}

std::vector<MeasuredLine> read_measured_lines(std::string_view log, std::string_view prefix) {
  std::vector<MeasuredLine> measured;
  for (std::string_view line : split_lines(log)) {
    if (!line.starts_with(prefix)) continue;
    line.remove_prefix(prefix.size());
    long long numbers[3] = {};
    bool read = true;
    for (long long& number : numbers) {
      size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) {
        read = false;
        break;
      }
      line.remove_prefix(start);
      auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
      read = read && error == std::errc() && end != line.data();
      line.remove_prefix(static_cast<size_t>(end - line.data()));
    }
    // TeX's lengths lie within \maxdimen; label text can write any other number into the log.
    constexpr long long max_dimen = (1LL << 30) - 1;
    if (!read || numbers[0] <= 0 || numbers[2] <= 0 || numbers[2] > max_dimen ||
        numbers[1] < -max_dimen || numbers[1] > max_dimen) {
      continue;
    }
    measured.push_back({static_cast<long>(numbers[0]), numbers[1], numbers[2]});
  }
  return measured;
}

std::vector<std::string> line_warnings(std::string_view log, const Piece& piece,
                                       const TypesetJob& job) {
  constexpr double mm_per_sp = 25.4 / 72.27 / 65536.0;
  std::vector<std::string> warnings;
  auto warn = [&](const MeasuredLine& measured, const std::string& what) {
    const std::optional<LabelLine> source =
        job.map.label_line_at(piece.document_line(measured.input_line));
    if (!source) return;
    warnings.push_back("WARNING: " + file_line(job.data_name, source->data_line) + ": label line " +
                       what + ": " + std::string(trim_end(source->text)) + "\n");
  };
  for (const MeasuredLine& measured : read_measured_lines(log, fit_log_prefix)) {
    // Below 70% it is: rounding could show 70.
    long long percent = measured.box_width * 100 / measured.natural_width;
    warn(measured, "condensed to " + std::to_string(percent) + "%");
  }
  for (const MeasuredLine& measured : read_measured_lines(log, overflow_log_prefix)) {
    // In tenths of a millimetre, rounded up: a line too wide is never shown as 0.0 mm too wide.
    double tenths = std::ceil((measured.natural_width - measured.box_width) * mm_per_sp * 10.0);
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.1f", std::max(tenths, 1.0) / 10.0);
    warn(measured, std::string(amount) + " mm wider than its box");
  }
  return warnings;
}

}  // namespace pdf
