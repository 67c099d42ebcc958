#include "data/convert.h"

#include <algorithm>
#include <string>

#include "data/reader.h"
#include "data/template.h"
#include "latex/fit.h"
#include "latex/plain_text.h"
#include "text/error.h"
#include "text/file_handle.h"
#include "text/files.h"

namespace {

// The lines plain text adds to the preamble: its fonts, and the fitting macro unless --no-fit.
std::string extra_preamble(const RunOptions& options, bool platex) {
  if (!options.plain) return {};
  std::string lines(plain_preamble(platex));
  if (options.fit) lines.append("\n").append(fit_preamble());
  return lines;
}

// The most text lines of a label that the data `raw` places. The first error ends the count
// quietly: the conversion itself reports it.
int16_t most_lines_placed(std::string_view raw, const std::string& name, Encoding encoding,
                          const SheetType& sheet, const FormSettings& settings,
                          const RunOptions& options) {
  TextInput input(raw, name, options.input_mode(), encoding);
  DataReader reader(input, options.plain);
  // The labels drawn go nowhere: a large file's document is never held.
  FileHandle null_device(std::fopen("/dev/null", "wb"));
  std::string discarded;
  TextOutput output = null_device ? TextOutput(null_device.get()) : TextOutput(discarded);
  const PageSize page = page_size_of(sheet, options.calibration);
  RecordSequencer records(output, sheet, page, options, is_platex_class(settings.documentstyle));
  try {
    while (records.process_record(reader)) {
    }
  } catch (const FatalError&) {
  }
  return records.most_lines();
}

// Writes the preamble (with the line plain text needs), has `body` place the records through the
// record sequencer, and ends the document.
template <typename Body>
long write_document(TextOutput& output, const SheetType& sheet, const FormSettings& settings,
                    const RunOptions& options, DocumentMap* map, TextOutput* typeset_copy,
                    Body body) {
  const PageSize page = page_size_of(sheet, options.calibration);
  const bool platex = is_platex_class(settings.documentstyle);
  if (map != nullptr) output.count_lines();
  RecordSequencer records(output, sheet, page, options, platex, map, typeset_copy);
  const std::string extra_pre = extra_preamble(options, platex);
  write_preamble(output, sheet, page, settings, extra_pre, map);
  if (typeset_copy != nullptr) write_preamble(*typeset_copy, sheet, page, settings, extra_pre);
  body(records);
  write_trailer(output, map);
  if (typeset_copy != nullptr) write_trailer(*typeset_copy);
  return records.placed();
}

// A CSV export whose label lines the template composes: the template is read and checked
// against the header before anything is placed, and the rendered lines are UTF-8 plain text.
long convert_template_document(TextInput& input, const CsvOptions& csv, TextOutput& output,
                               const SheetType& sheet, const FormSettings& settings,
                               const RunOptions& options, DocumentMap* map) {
  LabelTemplate label_lines(csv.template_file.empty() ? template_from_options(csv.template_lines)
                                                      : read_template_file(csv.template_file));
  std::string bytes;
  input.read_all(bytes);
  const std::optional<DecodeStop>& stop = input.decode_stop();
  const CsvTable table = read_csv_table(bytes, input.name(), csv.delimiter,
                                        CsvEarlyEnd{stop ? &*stop : nullptr, input.encoding()});
  label_lines.bind(table, input.name());
  std::vector<std::vector<std::string>> rendered(table.rows.size());
  for (size_t row = 0; row < table.rows.size(); ++row) {
    label_lines.render(table.rows[row], input.name(), rendered[row]);
  }
  RunOptions utf8_lines = options;
  utf8_lines.plain = true;
  utf8_lines.encoding = Encoding::utf8;
  if (options.same_size) {
    for (const std::vector<std::string>& lines : rendered) {
      utf8_lines.same_size_lines =
          std::max(utf8_lines.same_size_lines, static_cast<int16_t>(lines.size()));
    }
  }
  return write_document(
      output, sheet, settings, utf8_lines, map, nullptr, [&](RecordSequencer& records) {
        LabelRecord label;
        for (size_t row = 0; row < table.rows.size(); ++row) {
          long line_number = table.rows[row].line;
          label.line_count = 0;
          for (const std::string& line : rendered[row]) {
            records.add_label_line(label, line, TextPlace(input.name(), line_number), line_number);
          }
          if (row == 0) records.check_position(file_line(input.name(), line_number));
          records.place_record(label, false, row + 1 < table.rows.size());
        }
      });
}

}  // namespace

long convert_document(TextInput& input, TextOutput& output, const SheetType& sheet,
                      const FormSettings& settings, const RunOptions& options, DocumentMap* map,
                      TextOutput* typeset_copy) {
  DataReader reader(input, options.plain);
  return write_document(output, sheet, settings, options, map, typeset_copy,
                        [&](RecordSequencer& records) {
                          while (records.process_record(reader)) {
                          }
                        });
}

long convert_csv_document(TextInput& input, const CsvOptions& csv, TextOutput& output,
                          const SheetType& sheet, const FormSettings& settings,
                          const RunOptions& options, DocumentMap* map) {
  if (csv.has_template()) {
    return convert_template_document(input, csv, output, sheet, settings, options, map);
  }
  std::string bytes;
  input.read_all(bytes);
  const std::optional<DecodeStop>& stop = input.decode_stop();
  const CsvEarlyEnd early_end{stop ? &*stop : nullptr, input.encoding()};
  // One row at a time: only --same-size reads the rows once before, for their most lines.
  RunOptions sized = options;
  if (options.same_size) {
    CsvRecordReader counting(bytes, input.name(), csv, early_end);
    for (CsvRecord row; counting.next(row);) {
      sized.same_size_lines = std::max<int16_t>(
          sized.same_size_lines,
          static_cast<int16_t>(std::min<size_t>(row.lines.size(), LabelRecord::max_lines)));
    }
  }
  CsvRecordReader rows(bytes, input.name(), csv, early_end);
  return write_document(
      output, sheet, settings, sized, map, nullptr, [&](RecordSequencer& records) {
        LabelRecord label;
        CsvRecord row, next;
        bool more = rows.next(row);
        for (bool first = true; more; first = false, std::swap(row, next)) {
          // The next row is read first: whether one follows decides a sheet change.
          const bool follows = rows.next(next);
          label.line_count = 0;
          for (const CsvLine& line : row.lines) {
            records.add_label_line(label, line.text, place_of(line, rows.header(), input.name()),
                                   line.line);
          }
          // Each row takes the running position, as a plain header does; only the start position
          // can lie off the sheet.
          if (first) records.check_position(file_line(input.name(), row.line));
          records.place_record(label, false, follows);
          more = follows;
        }
      });
}

long convert_data_file(std::FILE* file, const std::string& name, Encoding encoding,
                       TextOutput& output, const SheetType& sheet, const FormSettings& settings,
                       const RunOptions& options, DocumentMap* map, TextOutput* typeset_copy) {
  if (!options.same_size) {
    TextInput input(file, name, options.input_mode(), encoding);
    return convert_document(input, output, sheet, settings, options, map, typeset_copy);
  }
  const std::string raw = read_whole_stream(file, name);
  RunOptions sized = options;
  sized.same_size_lines = most_lines_placed(raw, name, encoding, sheet, settings, options);
  TextInput input(raw, name, options.input_mode(), encoding);
  return convert_document(input, output, sheet, settings, sized, map, typeset_copy);
}
