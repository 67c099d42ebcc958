// The run of one typesetting job: pieces into a private scratch folder, all of them typeset at
// once, their DVI files joined, one dvipdfmx run, the PDF moved into place.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "pdf/engine.h"
#include "pdf/messages.h"
#include "pdf/overflow.h"
#include "pdf/pdf.h"
#include "pdf/pieces.h"
#include "pdf/process.h"
#include "pdf/tex_log.h"
#include "text/error.h"
#include "text/files.h"
#include "text/messages.h"

namespace fs = std::filesystem;

namespace pdf {
namespace {

// The Debian package that brings each program.
std::string with_package(const std::string& program) {
  const char* package = program == "platex"  ? "texlive-lang-japanese"
                        : program == "latex" ? "texlive-latex-base"
                                             : "texlive-binaries";
  return program + " (on Debian: apt-get install " + package + ")";
}

std::string_view first_line(std::string_view text) {
  return text.substr(0, text.find('\n'));
}

long count_lines(std::string_view text) {
  long lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A private folder under $TMPDIR (or /tmp), removed with the object unless kept.
class Scratch {
 public:
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gumsheet-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) fatal(msg::cant_write, pattern);
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!keep_) fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  fs::path path_;
  bool keep_ = false;
};

// Counts the pages a running TeX has shipped out ("[1] [2] ..." in its output).
class PageCounter {
 public:
  explicit PageCounter(std::string path) : path_(std::move(path)) {}
  long pages() {
    int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return pages_;
    char buffer[65536];
    for (ssize_t got; (got = ::pread(fd, buffer, sizeof buffer, offset_)) > 0;) {
      offset_ += got;
      for (ssize_t i = 0; i < got; ++i) {
        char c = buffer[i];
        if (c == '[') {
          state_ = 1;
        } else if (c >= '0' && c <= '9' && state_ >= 1) {
          state_ = 2;
        } else {
          if (c == ']' && state_ == 2) ++pages_;
          state_ = 0;
        }
      }
    }
    ::close(fd);
    return pages_;
  }

 private:
  std::string path_;
  off_t offset_ = 0;
  int state_ = 0;
  long pages_ = 0;
};

class ProgressLine {
 public:
  explicit ProgressLine(bool on) : on_(on), begun_(std::chrono::steady_clock::now()) {}
  ~ProgressLine() { clear(); }
  // Shown once the job has run for half a second, so short jobs print nothing.
  void show(const std::string& text) {
    if (!on_ || std::chrono::steady_clock::now() - begun_ < std::chrono::milliseconds(500)) return;
    std::string line = "\r" + text;
    if (text.size() < width_) line.append(width_ - text.size(), ' ');
    width_ = std::max(width_, text.size());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
  void clear() {
    if (width_ == 0) return;
    std::string blank = "\r" + std::string(width_, ' ') + "\r";
    std::fputs(blank.c_str(), stderr);
    std::fflush(stderr);
    width_ = 0;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point begun_;
  size_t width_ = 0;
};

void sleep_briefly() {
  timespec pause{0, 100'000'000};
  ::nanosleep(&pause, nullptr);
}

// Where the log of a failed run is kept for the user: beside the .tex file when the PDF goes to
// a file, else in the (then kept) scratch folder.
std::string keep_log(const fs::path& log, const TypesetJob& job, Scratch& scratch) {
  if (!job.log_path.empty()) {
    fs::path kept = job.log_path;
    std::error_code failed;
    fs::copy_file(log, kept, fs::copy_options::overwrite_existing, failed);
    if (!failed) return kept.string();
  }
  scratch.keep();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(scratch.path(), ignored)) {
    if (entry.path() != log) fs::remove(entry.path(), ignored);
  }
  return log.string();
}

[[noreturn]] void fail(const std::string& diagnostics, std::string_view message,
                       const std::string& arg) {
  try {
    fatal(message, arg);
  } catch (const FatalError& error) {
    throw FatalError(diagnostics + error.what());
  }
}

// Puts the finished PDF at `target` through a temporary file of the target's folder, so that an
// older file stays whole until the new one is complete.
void move_into_place(const fs::path& pdf, const std::string& target) {
  fs::path folder = fs::path(target).parent_path();
  std::string pattern = ((folder.empty() ? fs::path(".") : folder) /
                         ("." + fs::path(target).filename().string() + ".XXXXXX"))
                            .string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) fatal(msg::cant_write, target);
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::string bytes = slurp(pdf);
  bool written = true;
  for (std::string_view rest = bytes; !rest.empty();) {
    ssize_t done = ::write(fd, rest.data(), rest.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      written = false;
      break;
    }
    rest.remove_prefix(static_cast<size_t>(done));
  }
  if (::close(fd) != 0) written = false;
  if (!written || ::rename(pattern.c_str(), target.c_str()) != 0) {
    ::unlink(pattern.c_str());
    fatal(msg::cant_write, target);
  }
}

// The errors of a failed piece's log, each told where it comes from: the data file's line or the
// document's.
std::vector<std::string> report_errors(const std::string& log, int status, const Piece& piece,
                                       const TypesetJob& job, const std::string& engine,
                                       long preamble_lines) {
  std::vector<TexError> errors = read_tex_errors(log);
  if (errors.empty()) {
    errors.push_back({engine + " stopped with exit status " + std::to_string(status), 0, {}});
  }
  std::vector<std::string> reports;
  const std::string_view document = job.document;
  for (TexError error : errors) {
    std::string_view text;
    if (error.line > 0) {
      error.line = piece.document_line(error.line);
      size_t at = 0;
      for (long n = 1; n < error.line && at != std::string_view::npos; ++n) {
        at = document.find('\n', at);
        if (at != std::string_view::npos) ++at;
      }
      if (at != std::string_view::npos) text = first_line(document.substr(at));
    }
    reports.push_back(format_diagnostic(diagnose(error, job, preamble_lines, text)));
  }
  return reports;
}

}  // namespace
}  // namespace pdf

std::vector<std::string> typeset_pdf(const TypesetJob& job) {
  using namespace pdf;
  const std::string_view document = job.document;
  const Engine chosen = choose_engine(document);
  const std::string& engine = chosen.program;

  const DocumentMap& shape = job.map;
  const int jobs = job.jobs > 0 ? job.jobs : usable_cores();
  const int count =
      shape.cuttable() ? piece_count(static_cast<long>(shape.sheets.size()), jobs) : 1;
  std::vector<std::string> programs = {engine, "dvipdfmx"};
  if (count > 1) programs.push_back("dviconcat");
  for (const std::string& program : programs) {
    if (find_program(program).empty()) fatal(msg::program_missing, with_package(program));
  }

  std::vector<Piece> pieces =
      count > 1 ? cut_pieces(document, shape, count) : std::vector{whole_document(document, shape)};
  if (job.measure_overflow) {
    for (Piece& piece : pieces) add_preamble_line(piece, overflow_measure_line());
  }
  // Errors up to the unit length's line (hooks run by \begin{document}) are the preamble's.
  const long preamble_lines =
      shape.cuttable() ? shape.preamble_lines : count_lines(preamble_of(document)) + 1;
  long total_sheets = 0;
  for (const Piece& piece : pieces) total_sheets += piece.sheets;

  // Declared before the scratch folder: a signal ends the process after the folder is removed.
  Interruption interruption;
  Scratch scratch;
  const std::string folder = scratch.path().string();
  std::vector<std::string> environment = {
      "openout_any=p", "openin_any=p", "shell_escape=f", "TEXMFOUTPUT=",
      // One message a line, whatever its length, and the context of an error in full.
      "max_print_line=100000", "error_line=254", "half_error_line=238"};
  std::string texinputs = job.pdf_path.empty() ? fs::current_path().string()
                                               : fs::absolute(job.pdf_path).parent_path().string();
  const char* user_inputs = std::getenv("TEXINPUTS");
  environment.push_back("TEXINPUTS=.:" + texinputs + ":" + (user_inputs ? user_inputs : ""));

  std::vector<pid_t> running;
  std::vector<PageCounter> counters;
  int start_failure = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string name = "piece" + std::to_string(i + 1);
    try {
      write_whole_file((scratch.path() / (name + ".tex")).string(), pieces[i].text);
    } catch (const FatalError&) {
      for (pid_t pid : running) stop(pid);
      throw;
    }
    Spawn spawn;
    spawn.argv = {engine, "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape"};
    spawn.argv.insert(spawn.argv.end(), chosen.options.begin(), chosen.options.end());
    spawn.argv.push_back("-jobname=" + name);
    // Every character the fonts lack is an error with its line.
    spawn.argv.push_back("\\tracinglostchars=3 \\input " + name + ".tex");
    spawn.directory = folder;
    spawn.log_path = folder + "/" + name + ".out";
    spawn.environment = environment;
    pid_t pid = start(spawn);
    if (pid < 0) {
      start_failure = errno;
      break;
    }
    running.push_back(pid);
    counters.emplace_back(spawn.log_path);
  }

  std::vector<int> status(running.size(), -1);
  ProgressLine progress(job.progress && !start_failure);
  for (size_t left = running.size(); left > 0;) {
    for (size_t i = 0; i < running.size(); ++i) {
      if (status[i] == -1) {
        status[i] = finish(running[i], !job.progress || start_failure);
        if (status[i] != -1) --left;
      }
    }
    if (Interruption::signal()) {
      for (size_t i = 0; i < running.size(); ++i) {
        if (status[i] == -1) stop(running[i]);
      }
      throw FatalError("");
    }
    if (left == 0 || !job.progress) continue;
    long done = 0;
    for (size_t i = 0; i < running.size(); ++i) {
      done += status[i] == -1 ? counters[i].pages() : pieces[i].sheets;
    }
    progress.show("typesetting: " + std::to_string(std::min(done, total_sheets)) + " of " +
                  std::to_string(total_sheets) + " sheets, " + std::to_string(left) + " of " +
                  std::to_string(pieces.size()) + " pieces running");
    sleep_briefly();
  }
  if (start_failure == ENOENT) fatal(msg::program_missing, with_package(engine));
  if (start_failure) fatal(msg::cant_start, engine + ": " + std::strerror(start_failure));

  std::string diagnostics;
  std::set<std::string> seen;
  fs::path failed_log;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (status[i] == 0) continue;
    fs::path log = scratch.path() / ("piece" + std::to_string(i + 1) + ".log");
    if (!fs::exists(log)) log = scratch.path() / ("piece" + std::to_string(i + 1) + ".out");
    if (failed_log.empty()) failed_log = log;
    // Each once: the preamble's errors come from every piece.
    for (const std::string& report :
         report_errors(slurp(log), status[i], pieces[i], job, engine, preamble_lines)) {
      if (seen.insert(report).second) diagnostics += report;
    }
  }
  if (!failed_log.empty()) {
    fail(diagnostics, msg::typeset_failed, keep_log(failed_log, job, scratch));
  }
  std::vector<std::string> warnings;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string log = slurp(scratch.path() / ("piece" + std::to_string(i + 1) + ".log"));
    for (std::string& warning : line_warnings(log, pieces[i], job)) {
      warnings.push_back(std::move(warning));
    }
  }

  fs::path dvi = scratch.path() / "piece1.dvi";
  if (pieces.size() > 1) {
    progress.show("joining the " + std::to_string(pieces.size()) + " pieces of " +
                  std::to_string(total_sheets) + " sheets");
    Spawn concat;
    concat.argv = {"dviconcat", "-o", "all.dvi"};
    for (size_t i = 0; i < pieces.size(); ++i)
      concat.argv.push_back("piece" + std::to_string(i + 1) + ".dvi");
    concat.directory = folder;
    concat.log_path = folder + "/dviconcat.log";
    concat.environment = environment;
    if (run(concat) != 0 && !Interruption::signal())
      fail("", msg::typeset_failed, keep_log(concat.log_path, job, scratch));
    dvi = scratch.path() / "all.dvi";
  }
  if (Interruption::signal()) throw FatalError("");
  Spawn pdf;
  pdf.argv = {"dvipdfmx"};
  for (const std::string& map : chosen.font_maps) pdf.argv.insert(pdf.argv.end(), {"-f", map});
  pdf.argv.insert(pdf.argv.end(), {"-o", "out.pdf", dvi.filename().string()});
  pdf.directory = folder;
  progress.show("making the PDF of " + std::to_string(total_sheets) + " sheets");
  pdf.log_path = folder + "/dvipdfmx.log";
  pdf.environment = environment;
  if (run(pdf) != 0 && !Interruption::signal())
    fail("", msg::typeset_failed, keep_log(pdf.log_path, job, scratch));

  if (Interruption::signal()) throw FatalError("");
  if (job.pdf_path.empty()) {
    if (!write_all(1, slurp(scratch.path() / "out.pdf"))) {
      fatal(msg::cant_write, standard_output_name);
    }
  } else {
    move_into_place(scratch.path() / "out.pdf", job.pdf_path);
  }
  return warnings;
}
