// The form file's errors.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace msg {
inline constexpr std::string_view unusable_type = "unusable sheet type ";
}  // namespace msg

// Both texts of a form error are cut to this many bytes; the file name never is.
inline constexpr size_t form_error_cut = 60;

// Throws the two lines "ERROR %.60s" and "file %s: %.60s" with `text`, `file` and `line`.
[[noreturn]] void form_error(std::string_view text, std::string_view line, std::string_view file);

// Throws "can't open file %s " for a form file that cannot be opened.
[[noreturn]] void form_file_open_error(std::string_view file);

// "type '%s' not found. form file: %s", written before the usage text.
std::string type_not_found_message(std::string_view type, std::string_view form_file);

// Throws "unusable sheet type " for type `name` of `form_file`.
[[noreturn]] void unusable_type_error(std::string_view name, std::string_view form_file);
