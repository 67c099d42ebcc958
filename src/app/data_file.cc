#include "app/data_file.h"

#include "app/messages.h"
#include "text/error.h"
#include "text/messages.h"

DataFile open_data_file(const FileNames& files) {
  DataFile data;
  if (files.data_file == standard_stream_name) {
    data.stream = stdin;
    data.name = standard_input_name;
    data.standard_input = true;
    return data;
  }
  if (same_file(files.data_file, files.out_file)) fatal(msg::output_is_data, files.out_file);
  data.owned.reset(std::fopen(files.data_file.c_str(), "rb"));
  if (!data.owned) fatal(msg::cant_open, files.data_file);
  data.stream = data.owned.get();
  data.name = files.data_file;
  return data;
}
