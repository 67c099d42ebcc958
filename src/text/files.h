// Whole buffers read or written at once: a file by name, an open stream, an open descriptor.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Reads the rest of the open `file` (named `name`), byte for byte; "can't read file " when a read
// fails.
std::string read_whole_stream(std::FILE* file, const std::string& name);

// Writes `bytes` as the whole of file `name`, replacing what it held; "can't open file " or
// "can't write file " when that fails.
void write_whole_file(const std::string& name, std::string_view bytes);

// Writes all of `bytes` to `descriptor`, going on after partial and interrupted writes. False
// when a write fails; errno then tells why.
bool write_all(int descriptor, std::string_view bytes);

// The whole of file `name`; "can't open file " or "can't read file " when that fails.
std::string read_whole_file(const std::string& name);
