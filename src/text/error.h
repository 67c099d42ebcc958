// The one error type of gumsheet and the texts of its messages. Every failure is reported by
// throwing FatalError; only the program's entry catches it, writes its text to standard error
// and ends with exit status 1.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class FatalError : public std::runtime_error {
 public:
  // `message` is the whole text for standard error, each line ended by "\n"; it may be empty
  // when everything has already been written (the usage text).
  explicit FatalError(std::string message) : std::runtime_error(std::move(message)) {}
};

// Message texts passed to fatal(); each ends in one space.
namespace msg {
inline constexpr std::string_view cant_open = "can't open file ";
inline constexpr std::string_view invalid_argument = "Invalid argument ";
inline constexpr std::string_view invarid_argument = "Invarid argument ";
inline constexpr std::string_view file_not_opened = "file not opened ";
inline constexpr std::string_view hash_expected = "'#' expected ";
inline constexpr std::string_view label_no_too_small = "Label No. too small ";
inline constexpr std::string_view label_lines_too_many = "Label lines too many! ";
// Failures the program reports beyond the classic ones.
inline constexpr std::string_view cant_read = "can't read file ";
inline constexpr std::string_view cant_write = "can't write file ";
inline constexpr std::string_view output_is_data = "output would overwrite the data file ";
inline constexpr std::string_view output_is_form = "output would overwrite the form file ";
inline constexpr std::string_view unusable_type = "unusable sheet type ";
// Typesetting into a PDF.
inline constexpr std::string_view program_missing = "program not found ";
inline constexpr std::string_view cant_start = "can't start program ";
inline constexpr std::string_view typeset_failed = "typesetting failed, the log is in ";
}  // namespace msg

// Names shown for the standard streams in messages.
inline constexpr std::string_view standard_input_name = "standard input";
inline constexpr std::string_view standard_output_name = "standard output";

// Throws "ERROR: %s: %s" with `message` and `arg`.
[[noreturn]] void fatal(std::string_view message, std::string_view arg);

// Throws the two lines "ERROR %.60s" and "file %s: %.60s" with `text`, `file` and `line`.
[[noreturn]] void form_error(std::string_view text, std::string_view line, std::string_view file);

// The text of "can't open file %s " for a form file that cannot be opened.
[[noreturn]] void form_file_open_error(std::string_view file);
