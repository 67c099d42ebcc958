#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "app/app.h"
#include "data/data.h"
#include "text/error.h"

namespace {

void convert(TextInput& input, TextOutput& output, SheetType& sheet, const FormSettings& settings,
             RunOptions& options, std::string_view out_name) {
  DataReader reader(input);
  LabelRecord label;
  write_preamble(output, sheet, settings);
  while (process_record(reader, output, sheet, options, label) != 0) {
  }
  write_trailer(output);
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

void run(const std::string& data_file, const std::string& out_file, SheetType& sheet,
         const FormSettings& settings, RunOptions& options) {
  if (data_file == standard_stream_name) {
    TextInput input(stdin, std::string(standard_input_name));
    TextOutput output(stdout);
    convert(input, output, sheet, settings, options, standard_output_name);
    return;
  }
  // Writing the output over the data would empty the data before it is read.
  if (same_file(data_file, out_file)) fatal(msg::output_is_data, out_file);
  FileHandle data(std::fopen(data_file.c_str(), "rb"));
  if (!data) fatal(msg::cant_open, data_file);
  FileHandle out(std::fopen(out_file.c_str(), "wb"));
  if (!out) fatal(msg::cant_open, out_file);
  {
    TextInput input(data.get(), data_file);
    TextOutput output(out.get());
    convert(input, output, sheet, settings, options, out_file);
  }
  data.reset();
  if (std::fclose(out.release()) != 0) fatal(msg::cant_write, out_file);
}
