// Reading TeX's log, and telling its errors in the user's terms: the data file's line and the
// label text written there, or the .tex file's line for errors outside every label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf.h"
#include "pdf/pieces.h"

namespace pdf {

// One error of a log: its message (the text after "! "), the input line TeX was reading
// ("l.NNN"), 0 when the log names none, and the context lines TeX showed up to that line's.
struct TexError {
  std::string message;
  long line = 0;
  std::vector<std::string> context;
};

// The errors of a log in their order. "Emergency stop." after another error is dropped: it only
// says that -halt-on-error ended the run (its line goes to that error when it has none).
std::vector<TexError> read_tex_errors(std::string_view log);

// Where a message points and what it says, for the lines of the error report.
struct Diagnostic {
  std::string file;     // the data file, or the .tex file
  long line = 0;        // 0: no line known
  std::string message;  // TeX's message
  std::string text;     // the label text (or the document line) shown below it
  std::string warning;  // a line that follows them, "WARNING: ...", or empty
};

// The diagnostic for `error`, whose line is already a document line: the data file's line and
// text when it belongs to a label line of job.map (the preamble, lines 1 .. preamble_lines, has
// none), else the document's. A "Missing character" message names the whole character, as TeX's
// context shows it, instead of its first byte.
Diagnostic diagnose(const TexError& error, const TypesetJob& job, long preamble_lines,
                    std::string_view document_line_text);

// "FILE:LINE: MESSAGE\n" and "  TEXT\n" (no text line when empty), then the warning's line.
std::string format_diagnostic(const Diagnostic& diagnostic);

// A line that a measuring macro wrote to the log: its prefix, then the input line TeX was reading,
// the width of the line's box and the line's natural width, both in sp.
struct MeasuredLine {
  long input_line = 0;
  long long box_width = 0;
  long long natural_width = 0;
};

// The lines of `log` that begin with `prefix` and carry the three numbers, in their order.
std::vector<MeasuredLine> read_measured_lines(std::string_view log, std::string_view prefix);

// The warnings of the finished piece `piece` of `job`, from its log: each label line the fitting
// macro set below 70% of its width ("label line condensed to 54%"), and each one wider than its
// box ("label line 3.2 mm wider than its box"), with its data line and text, one line each.
std::vector<std::string> line_warnings(std::string_view log, const Piece& piece,
                                       const TypesetJob& job);

}  // namespace pdf
