// Whole files written at once.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` as the whole of file `name`, replacing what it held; "can't open file " or
// "can't write file " when that fails.
void write_whole_file(const std::string& name, std::string_view bytes);
