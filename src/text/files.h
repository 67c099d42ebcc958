// Whole buffers written at once: to a file by name, or to an open descriptor.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` as the whole of file `name`, replacing what it held; "can't open file " or
// "can't write file " when that fails.
void write_whole_file(const std::string& name, std::string_view bytes);

// Writes all of `bytes` to `descriptor`, going on after partial and interrupted writes. False
// when a write fails; errno then tells why.
bool write_all(int descriptor, std::string_view bytes);
