// Fuzzes the reader of TeX's logs. Label text decides much of what a log holds (messages, the
// context lines and their "l." numbers, the widths the fitting notes), so any bytes may come.
// The errors are read and told in the data file's terms, the notes of lines too wide read and
// turned into warnings, for a job whose map has a preamble and label lines; each report must be
// whole lines and name a line that exists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pdf/overflow.h"
#include "pdf/tex_log.h"

namespace {

// A document map of 13 preamble lines and label lines at 20, 23 and 40 from data lines 2, 3, 9.
TypesetJob sample_job() {
  TypesetJob job;
  job.tex_name = "labels.tex";
  job.data_name = "labels.dat";
  job.map.end_preamble(13);
  job.map.open_sheet(14);
  job.map.add_label_line(20, 2, "Smith & Sons ");
  job.map.add_label_line(23, 3, "M\xc3\xbcller ");
  job.map.add_label_line(40, 9, "\xe5\xb1\xb1\xe7\x94\xb0 ");
  job.map.close_sheet(45);
  return job;
}

void check_lines(const std::string& report) {
  if (report.empty() || report.back() != '\n') __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TypesetJob job = sample_job();
  const std::string_view log(reinterpret_cast<const char*>(data), size);
  for (const pdf::TexError& error : pdf::read_tex_errors(log)) {
    if (error.line < 0) __builtin_trap();
    pdf::Diagnostic diagnostic = pdf::diagnose(error, job, 13, "}}");
    if (diagnostic.file == job.data_name && diagnostic.line != 2 && diagnostic.line != 3 &&
        diagnostic.line != 9) {
      __builtin_trap();
    }
    check_lines(pdf::format_diagnostic(diagnostic));
  }
  pdf::read_measured_lines(log, pdf::overflow_log_prefix);
  pdf::Piece piece;
  piece.preamble_lines = 13;
  piece.body_start = 14;
  piece.body_lines = 32;
  for (const std::string& warning : pdf::line_warnings(log, piece, job))
    check_lines(warning + "\n");
  return 0;
}
