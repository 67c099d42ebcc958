// The text module's messages: files that cannot be opened, read or written, and a character
// conversion the C library lacks. Each text ends in one space, for fatal().
#pragma once

#include <string_view>

namespace msg {
inline constexpr std::string_view cant_open = "can't open file ";
inline constexpr std::string_view cant_read = "can't read file ";
inline constexpr std::string_view cant_write = "can't write file ";
inline constexpr std::string_view no_conversion = "character conversion not available ";
}  // namespace msg

// Names shown for the standard streams in messages.
inline constexpr std::string_view standard_input_name = "standard input";
inline constexpr std::string_view standard_output_name = "standard output";
