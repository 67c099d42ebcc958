// The program's own name and version.
#pragma once

#include <string_view>

inline constexpr std::string_view builtin_program_name = "gumsheet";
inline constexpr std::string_view program_version = "1.02";
