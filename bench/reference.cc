// A plain, independent conversion that the benchmark checks gumsheet's output against, byte for
// byte: written apart from the program's own data reader, record loop and writers, in the most
// direct way, so that a fault in their speed-ups shows as a difference. The whole data file is read
// into memory, every line end translated first, every number printed by snprintf("%g") with its
// exponent widened, every line written by fprintf. Nothing is cached or buffered by hand. Only
// the form file is read with gumsheet's own code.
//
//   gumsheet_reference [-F] [-l|-r] [-Dnn] FORM TYPE DATA OUT
//
// Writes the document to OUT and prints the number of labels drawn.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "form/form.h"
#include "text/error.h"

namespace {

struct Options {
  bool frame = false;
  int align = 0;
  long copies = 1;
};

// "%g" with three exponent digits; values off zero only by rounding noise are 0.
std::string real(double value) {
  if (value != 0.0 && std::fabs(value) < 1e-9) value = 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  std::string result = text;
  size_t e = result.find('e');
  if (e != std::string::npos) {
    size_t digits = result.size() - (e + 2);
    if (digits < 3) result.insert(e + 2, 3 - digits, '0');
  }
  return result;
}

// The data lines: pieces of at most 254 bytes of the text-mode bytes of the file.
class Lines {
 public:
  explicit Lines(const std::string& raw) {
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\x1A') break;
      if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
      bytes_ += raw[i];
    }
  }

  bool read() {
    if (pushed_back_) {
      pushed_back_ = false;
      return true;
    }
    for (;;) {
      if (next_ == bytes_.size()) return false;
      size_t end = bytes_.find('\n', next_);
      end = end == std::string::npos ? bytes_.size() : end + 1;
      if (end - next_ > 254) end = next_ + 254;
      std::string piece = bytes_.substr(next_, end - next_);
      next_ = end;
      piece = piece.substr(0, std::strlen(piece.c_str()));
      size_t first = 0;
      while (first < piece.size() && static_cast<unsigned char>(piece[first]) <= 0x20) ++first;
      if (first == piece.size()) {
        line = "";
        return true;
      }
      if (piece[first] == '%') continue;
      for (size_t i = first; i < piece.size(); ++i) {
        if (piece[i] == '\n' || piece[i] == '\r' || piece[i] == '\t') piece[i] = ' ';
      }
      line = piece;
      return true;
    }
  }
  void unread() { pushed_back_ = true; }

  std::string line;

 private:
  std::string bytes_;
  size_t next_ = 0;
  bool pushed_back_ = false;
};

class Document {
 public:
  Document(std::FILE* out, const SheetType& sheet, const FormSettings& settings,
           const Options& options)
      : out_(out), sheet_(sheet), options_(options) {
    double side = ((-25.4 + sheet.paper_offset) + sheet.left_margin) + settings.xoff;
    text_width_ = (sheet.cols * sheet.col_width) + sheet.col_gap;
    text_height_ = sheet.rows * sheet.row_pitch;
    double top = (-25.4 + sheet.top_margin) + settings.yoff;
    std::fprintf(out, "\\documentstyle%s\n", settings.documentstyle.c_str());
    std::fprintf(out, "\\setlength{\\topmargin}{%smm}\n", real(top).c_str());
    std::fprintf(out, "\\setlength{\\oddsidemargin}{%smm}\n", real(side).c_str());
    std::fprintf(out, "\\setlength{\\evensidemargin}{%smm}\n", real(side).c_str());
    std::fprintf(out, "\\setlength{\\headheight}{0mm}\n");
    std::fprintf(out, "\\setlength{\\headsep}{0mm}\n");
    std::fprintf(out, "\\setlength{\\parindent}{0mm}\n");
    std::fprintf(out, "\\setlength{\\textheight}{%smm}\n", real(text_height_).c_str());
    std::fprintf(out, "\\setlength{\\textwidth}{%smm}\n", real(text_width_).c_str());
    std::fprintf(out, "\\pagestyle{empty}\n");
    if (!settings.pre.empty()) std::fprintf(out, "%s\n", settings.pre.c_str());
    std::fprintf(out, "\\begin{document}\n");
    std::fprintf(out, "\\setlength{\\unitlength}{1mm}\n");
    std::fprintf(out, "\\noindent%%\n");
    picture();
  }

  void page_break() {
    std::fprintf(out_, "\\end{picture}\n\\newpage\n\\noindent%%\n");
    picture();
  }

  void end() { std::fprintf(out_, "\\end{picture}\n\\end{document}\n"); }

  void label(long label_no, const std::string* lines, int count) {
    ++labels;
    long n = static_cast<long>(std::trunc(sheet_.cols));
    if (n < 1) return;
    long col = (label_no - 1) % n;
    long row = (label_no - 1) / n;
    const SheetType& s = sheet_;
    double x = static_cast<double>(col) * (s.col_gap + s.col_width) + s.box_x;
    double t = static_cast<double>(row) * s.row_pitch;
    double y_frame = text_height_ - ((t + s.box_top) + s.box_height);
    double y_text = text_height_ - (((t - s.box_pad) + s.box_top) + s.box_height);
    if (options_.frame) {
      std::fprintf(out_, "\\put(%s,%s){\\framebox(%s,%s){ }}\n", real(x).c_str(),
                   real(y_frame).c_str(), real(s.box_width).c_str(), real(s.box_height).c_str());
    }
    if (count < 1) return;
    double h = ((s.box_pad * -2.0) + s.box_height) / count;
    const char* font = h >= 15 && s.cols == 1.0   ? "\\Huge"
                       : h >= 12 && s.cols == 1.0 ? "\\LARGE"
                       : h >= 10                  ? "\\Large"
                       : h >= 8                   ? "\\large"
                       : h >= 6                   ? "\\normalsize"
                                                  : "\\small";
    const char* align = options_.align == 1 ? "[l]" : options_.align == 2 ? "[r]" : "";
    double y = (static_cast<double>(count - 1) * h) + y_text;
    for (int i = 0; i < count; ++i) {
      std::fprintf(out_, "\\put(%s,%s){\\makebox(%s,%s)%s{%%\n", real(x).c_str(), real(y).c_str(),
                   real(s.box_width).c_str(), real(h).c_str(), align);
      std::fprintf(out_, "%s %s\n}}\n", font, lines[i].c_str());
      y = y - h;
    }
  }

  long labels = 0;

 private:
  void picture() {
    std::fprintf(out_, "\\begin{picture}(%s,%s)(0,0)\n", real(text_width_).c_str(),
                 real(text_height_).c_str());
  }

  std::FILE* out_;
  const SheetType& sheet_;
  double text_width_ = 0.0;
  double text_height_ = 0.0;
  const Options& options_;
};

[[noreturn]] void fail(const char* message, const std::string& line) {
  std::fprintf(stderr, "reference: %s%s\n", message, line.c_str());
  std::exit(1);
}

// The records, placed as the data format says.
void convert(Lines& lines, Document& document, const SheetType& sheet, const Options& options) {
  double per_page = std::trunc(sheet.rows * sheet.cols);
  long last = per_page > 32767 ? 32767 : static_cast<long>(per_page);
  long label_no = 1;
  bool sheet_full = false;  // a fill took the last position: the next placement begins a sheet
  std::string text[10];
  while (lines.read()) {
    std::string header = lines.line;
    if (header.empty() || header[0] != '#') fail("'#' expected ", header);
    bool fill = header.size() > 1 && header[1] == '#';
    if (!fill) {
      // "%d": white space, a sign, at least one digit.
      const char* start = header.c_str() + 1;
      while (*start == ' ' || (*start >= '\t' && *start <= '\r')) ++start;
      const char* digits = start + (*start == '+' || *start == '-');
      if (*digits >= '0' && *digits <= '9') {
        long long number = std::strtoll(start, nullptr, 10);
        if (number < -32768) fail("Label No. too small ", header);
        label_no = number > 32767 ? 32768 : static_cast<long>(number);
        sheet_full = false;
      }
    }
    if (label_no <= 0) fail("Label No. too small ", header);
    if (!sheet_full && label_no > last) fail("Label No. too large ", header);
    int count = 0;
    bool follows = false;
    while (lines.read()) {
      if (!lines.line.empty() && lines.line[0] == '#') {
        follows = true;
        break;
      }
      if (count == 10) fail("Label lines too many! ", lines.line);
      text[count++] = lines.line;
    }
    while (count > 0 && text[count - 1].empty()) --count;
    if (follows) lines.unread();
    if (sheet_full && (fill || options.copies > 0)) {
      document.page_break();
      label_no = 1;
      sheet_full = false;
    }
    if (fill) {
      for (; label_no <= last; ++label_no) document.label(label_no, text, count);
      sheet_full = true;
      continue;
    }
    for (long placements = options.copies; placements > 0; --placements) {
      document.label(label_no, text, count);
      ++label_no;
      if (label_no > last) {
        label_no = 1;
        if (placements > 1 || follows) document.page_break();
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    std::string option = argv[arg];
    if (option == "-F") {
      options.frame = true;
    } else if (option == "-l") {
      options.align = 1;
    } else if (option == "-r") {
      options.align = 2;
    } else if (option.rfind("-D", 0) == 0) {
      options.copies = std::strtol(option.c_str() + 2, nullptr, 10);
    } else {
      arg = argc;
    }
  }
  if (argc - arg != 4) {
    std::fprintf(stderr, "usage: %s [-F] [-l|-r] [-Dnn] FORM TYPE DATA OUT\n", argv[0]);
    return 2;
  }
  SheetType sheet;
  FormSettings settings;
  try {
    if (!load_sheet_type(argv[arg + 1], argv[arg], sheet, settings))
      fail("no such type ", argv[arg + 1]);
  } catch (const FatalError& error) {
    std::fputs(error.what(), stderr);
    return 1;
  }
  std::FILE* data = std::fopen(argv[arg + 2], "rb");
  if (data == nullptr) fail("can't open ", argv[arg + 2]);
  std::string raw;
  char chunk[1 << 16];
  for (size_t count; (count = std::fread(chunk, 1, sizeof chunk, data)) > 0;)
    raw.append(chunk, count);
  std::fclose(data);

  std::FILE* out = std::fopen(argv[arg + 3], "wb");
  if (out == nullptr) fail("can't open ", argv[arg + 3]);
  Lines lines(raw);
  Document document(out, sheet, settings, options);
  convert(lines, document, sheet, options);
  document.end();
  if (std::fclose(out) != 0) fail("can't write ", argv[arg + 3]);
  std::printf("%ld\n", document.labels);
  return 0;
}
