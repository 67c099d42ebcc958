
#include "data/data.h"
#include "text/error.h"
#include "text/text.h"

namespace {

// A position past the last one of any sheet: a placement there is skipped and wraps the numbering.
constexpr int32_t beyond_every_sheet = 32768;
// Any header number below the 16-bit range is simply too small.
constexpr int32_t below_every_sheet = -32769;

int32_t header_position(long long number) {
  if (number > 32767) return beyond_every_sheet;
  if (number < -32768) return below_every_sheet;
  return static_cast<int32_t>(number);
}

bool is_header(std::string_view line) {
  return !line.empty() && line[0] == '#';
}

}  // namespace

int16_t process_record(DataReader& reader, TextOutput& output, const SheetType& sheet,
                       RunOptions& options, LabelRecord& label) {
  bool fill = false;
  int32_t placements = options.copies;

  if (reader.read_data_line() == 0) return 0;
  std::string_view header = reader.data_line();
  // Every later record begins at the header its predecessor pushed back, so only the first can
  // fail here.
  if (!is_header(header)) fatal(msg::hash_expected, header);
  if (header.size() > 1 && header[1] == '#') {
    fill = true;
  } else {
    IntScan scan = scan_int(header.substr(1));
    if (scan.result == ScanResult::number) options.label_no = header_position(scan.value);
  }
  if (options.label_no <= 0) fatal(msg::label_no_too_small, header);

  // The text lines run up to the next header or the end of the data. Blank lines count toward
  // the limit even when they end the record and are dropped below.
  label.line_count = 0;
  bool record_follows = false;
  while (reader.read_data_line() != 0) {
    std::string_view line = reader.data_line();
    if (is_header(line)) {
      record_follows = true;
      break;
    }
    if (label.line_count == LabelRecord::max_lines) fatal(msg::label_lines_too_many, line);
    label.add_line(line);
  }
  while (label.line_count > 0 && label.lengths[label.line_count - 1] == 0) --label.line_count;
  if (record_follows) reader.unread_data_line();

  int16_t last = labels_per_page(sheet);
  if (fill) {
    for (; options.label_no <= last; ++options.label_no) write_label(output, sheet, options, label);
    return 1;
  }
  for (; placements > 0; --placements) {
    if (options.label_no <= last) write_label(output, sheet, options, label);
    ++options.label_no;
    if (options.label_no > last) {
      options.label_no = 1;
      // The sheet changes only when something more is to be placed: another copy, or the record
      // whose header was pushed back (even if it turns out to place nothing).
      if (placements > 1 || record_follows) write_page_break(output, sheet);
    }
  }
  return 1;
}
