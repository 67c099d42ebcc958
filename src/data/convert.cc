#include "data/convert.h"

#include "data/reader.h"
#include "latex/plain_text.h"

namespace {

// The preamble line that plain text needs, or none.
std::string_view extra_preamble(const RunOptions& options, bool platex) {
  return options.plain ? plain_preamble(platex) : std::string_view();
}

}  // namespace

void convert_document(TextInput& input, TextOutput& output, const SheetType& sheet,
                      const FormSettings& settings, const RunOptions& options,
                      std::vector<LabelSource>* sources) {
  const PageSize page = page_size_of(sheet);
  const bool platex = is_platex_class(settings.documentstyle);
  DataReader reader(input);
  RecordLoop records(output, sheet, page, options, platex, sources);
  write_preamble(output, sheet, page, settings, extra_preamble(options, platex));
  while (records.process_record(reader)) {
  }
  write_trailer(output);
}

void convert_csv_document(const std::vector<CsvRecord>& rows, std::string_view file,
                          TextOutput& output, const SheetType& sheet, const FormSettings& settings,
                          const RunOptions& options, std::vector<LabelSource>* sources) {
  const PageSize page = page_size_of(sheet);
  const bool platex = is_platex_class(settings.documentstyle);
  RecordLoop records(output, sheet, page, options, platex, sources);
  write_preamble(output, sheet, page, settings, extra_preamble(options, platex));
  LabelRecord label;
  for (size_t row = 0; row < rows.size(); ++row) {
    label.line_count = 0;
    for (const std::string& line : rows[row].lines) {
      label.add_line(records.label_text(line, file, rows[row].line), rows[row].line);
    }
    records.place_record(label, false, row + 1 < rows.size());
  }
  write_trailer(output);
}
