#include "data/convert.h"

#include <string>

#include "data/reader.h"
#include "latex/plain_text.h"

namespace {

// Writes the preamble (with the line plain text needs), has `body` place the records through the
// record loop, and ends the document.
template <typename Body>
void write_document(TextOutput& output, const SheetType& sheet, const FormSettings& settings,
                    const RunOptions& options, DocumentMap* map, TextOutput* typeset_copy,
                    Body body) {
  const PageSize page = page_size_of(sheet);
  const bool platex = is_platex_class(settings.documentstyle);
  if (map != nullptr) output.count_lines();
  RecordLoop records(output, sheet, page, options, platex, map, typeset_copy);
  const std::string_view extra_pre = options.plain ? plain_preamble(platex) : std::string_view();
  write_preamble(output, sheet, page, settings, extra_pre, map);
  if (typeset_copy != nullptr) write_preamble(*typeset_copy, sheet, page, settings, extra_pre);
  body(records);
  write_trailer(output, map);
  if (typeset_copy != nullptr) write_trailer(*typeset_copy);
}

}  // namespace

void convert_document(TextInput& input, TextOutput& output, const SheetType& sheet,
                      const FormSettings& settings, const RunOptions& options, DocumentMap* map,
                      TextOutput* typeset_copy) {
  DataReader reader(input, options.plain);
  write_document(output, sheet, settings, options, map, typeset_copy, [&](RecordLoop& records) {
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
  write_document(output, sheet, settings, options, map, nullptr, [&](RecordLoop& records) {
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
