#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "data/convert.h"
#include "text/error.h"

namespace {

// Converts the data on `input` into `output`, as records or as the rows of a CSV export (read
// whole and checked first, so that a bad file leaves no document behind).
void convert(TextInput& input, TextOutput& output, const SheetType& sheet,
             const FormSettings& settings, const CommandLine& command) {
  if (!command.csv) {
    convert_document(input, output, sheet, settings, command.options);
    return;
  }
  std::string bytes;
  for (std::string line; input.read_line(line);) bytes += line;
  std::vector<CsvRecord> rows = read_csv(bytes, input.name(), command.csv_options);
  std::string document;
  {
    TextOutput memory(document);
    convert_csv_document(rows, input.name(), memory, sheet, settings, command.options);
  }
  output.put(document);
}

void convert_and_flush(TextInput& input, TextOutput& output, const SheetType& sheet,
                       const FormSettings& settings, const CommandLine& command,
                       std::string_view out_name) {
  convert(input, output, sheet, settings, command);
  if (!output.flush()) fatal(msg::cant_write, out_name);
}

}  // namespace

bool same_file(const std::string& first, const std::string& second) {
  if (first == second) return true;
  struct stat first_stat, second_stat;
  if (::stat(first.c_str(), &first_stat) != 0 || ::stat(second.c_str(), &second_stat) != 0) {
    return false;
  }
  return first_stat.st_dev == second_stat.st_dev && first_stat.st_ino == second_stat.st_ino;
}

void run(const FileNames& files, const SheetType& sheet, const FormSettings& settings,
         const CommandLine& command) {
  if (files.data_file == standard_stream_name) {
    TextInput input(stdin, std::string(standard_input_name));
    TextOutput output(stdout);
    convert_and_flush(input, output, sheet, settings, command, standard_output_name);
    return;
  }
  // Writing the output over the data would empty the data before it is read.
  if (same_file(files.data_file, files.out_file)) fatal(msg::output_is_data, files.out_file);
  FileHandle data(std::fopen(files.data_file.c_str(), "rb"));
  if (!data) fatal(msg::cant_open, files.data_file);
  TextInput input(data.get(), files.data_file);
  if (command.csv) {
    // The whole export is read and converted before the output is opened.
    std::string document;
    {
      TextOutput memory(document);
      convert(input, memory, sheet, settings, command);
    }
    FileHandle out(std::fopen(files.out_file.c_str(), "wb"));
    if (!out) fatal(msg::cant_open, files.out_file);
    {
      TextOutput output(out.get());
      output.put(document);
      if (!output.flush()) fatal(msg::cant_write, files.out_file);
    }
    if (std::fclose(out.release()) != 0) fatal(msg::cant_write, files.out_file);
    return;
  }
  FileHandle out(std::fopen(files.out_file.c_str(), "wb"));
  if (!out) fatal(msg::cant_open, files.out_file);
  {
    TextOutput output(out.get());
    convert_and_flush(input, output, sheet, settings, command, files.out_file);
  }
  data.reset();
  if (std::fclose(out.release()) != 0) fatal(msg::cant_write, files.out_file);
}
