#include "app/run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/data_file.h"
#include "app/messages.h"
#include "app/names.h"
#include "data/convert.h"
#include "text/error.h"
#include "text/file_handle.h"
#include "text/files.h"
#include "text/messages.h"

namespace {

// A CSV export converted whole in memory, so that a faulty file leaves no document behind.
std::string csv_document(TextInput& input, const SheetType& sheet, const FormSettings& settings,
                         const CommandLine& command) {
  std::string document;
  TextOutput memory(document);
  convert_csv_document(input, command.csv_options, memory, sheet, settings, command.options);
  memory.flush();
  return document;
}

}  // namespace

void run(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
         const CommandLine& command) {
  DataFile data = open_data_file(files);
  TextInput input(data.stream, data.name, command.options.input_mode());
  if (data.standard_input) {
    TextOutput output(stdout);
    if (command.csv) {
      output.put(csv_document(input, sheet, settings, command));
    } else {
      convert_data_file(stdin, input.name(), output, sheet, settings, command.options);
    }
    if (!output.flush()) fatal(msg::cant_write, standard_output_name);
    return;
  }
  if (command.csv) {
    // The whole export is read and converted before the output is opened.
    write_whole_file(files.out_file, csv_document(input, sheet, settings, command));
    return;
  }
  FileHandle out(std::fopen(files.out_file.c_str(), "wb"));
  if (!out) fatal(msg::cant_open, files.out_file);
  {
    TextOutput output(out.get());
    convert_data_file(data.stream, data.name, output, sheet, settings, command.options);
    if (!output.flush()) fatal(msg::cant_write, files.out_file);
  }
  data.owned.reset();
  if (std::fclose(out.release()) != 0) fatal(msg::cant_write, files.out_file);
}
