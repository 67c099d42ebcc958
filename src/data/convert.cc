#include "data/convert.h"

#include "data/reader.h"
#include "data/records.h"

void convert_document(TextInput& input, TextOutput& output, const SheetType& sheet,
                      const FormSettings& settings, const RunOptions& options) {
  const PageSize page = page_size_of(sheet);
  DataReader reader(input);
  RecordLoop records(output, sheet, page, options);
  write_preamble(output, sheet, page, settings);
  while (records.process_record(reader)) {
  }
  write_trailer(output);
}
