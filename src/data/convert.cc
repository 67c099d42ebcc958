#include "data/convert.h"

#include <string>

#include "data/reader.h"
#include "latex/plain_text.h"

namespace {

// Writes the preamble (with the line plain text needs), has `body` place the records through the
// record loop, and ends the document.
template <typename Body>
void write_document(TextOutput& output, const SheetType& sheet, const FormSettings& settings,
                    const RunOptions& options, DocumentMap* map, Body body) {
  const PageSize page = page_size_of(sheet);
  const bool platex = is_platex_class(settings.documentstyle);
  if (map != nullptr) output.count_lines();
  RecordLoop records(output, sheet, page, options, platex, map);
  write_preamble(output, sheet, page, settings,
                 options.plain ? plain_preamble(platex) : std::string_view(), map);
  body(records);
  write_trailer(output, map);
}

}  // namespace

void convert_document(TextInput& input, TextOutput& output, const SheetType& sheet,
                      const FormSettings& settings, const RunOptions& options, DocumentMap* map) {
  DataReader reader(input, options.plain);
  write_document(output, sheet, settings, options, map, [&](RecordLoop& records) {
    while (records.process_record(reader)) {
    }
  });
}

void convert_csv_document(TextInput& input, const CsvOptions& csv, TextOutput& output,
                          const SheetType& sheet, const FormSettings& settings,
                          const RunOptions& options, DocumentMap* map) {
  std::string bytes;
  input.read_all(bytes);
  const std::vector<CsvRecord> rows = read_csv(bytes, input.name(), csv);
  write_document(output, sheet, settings, options, map, [&](RecordLoop& records) {
    LabelRecord label;
    for (size_t row = 0; row < rows.size(); ++row) {
      label.line_count = 0;
      for (const std::string& line : rows[row].lines) {
        label.add_line(records.label_text(line, input.name(), rows[row].line), rows[row].line);
      }
      // Each row takes the running position, as a plain header does; only the start position
      // can lie off the sheet.
      if (row == 0) {
        records.check_position(std::string(input.name()) + ":" + std::to_string(rows[row].line));
      }
      records.place_record(label, false, row + 1 < rows.size());
    }
  });
}
