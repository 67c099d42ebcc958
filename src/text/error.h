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
// The unknown-option message has always been spelt this way; scripts match it as it stands.
inline constexpr std::string_view invarid_argument = "Invarid argument ";
inline constexpr std::string_view file_not_opened = "file not opened ";
inline constexpr std::string_view hash_expected = "'#' expected ";
inline constexpr std::string_view label_no_too_small = "Label No. too small ";
inline constexpr std::string_view label_no_too_large = "Label No. too large ";
inline constexpr std::string_view label_lines_too_many = "Label lines too many! ";
// Failures the program reports beyond the classic ones.
inline constexpr std::string_view cant_read = "can't read file ";
inline constexpr std::string_view cant_write = "can't write file ";
inline constexpr std::string_view output_is_data = "output would overwrite the data file ";
inline constexpr std::string_view output_is_form = "output would overwrite the form file ";
inline constexpr std::string_view unusable_type = "unusable sheet type ";
// The CSV reader's failures.
inline constexpr std::string_view csv_bad_delimiter = "unknown CSV delimiter ";
inline constexpr std::string_view csv_bad_column_list = "bad column list ";
inline constexpr std::string_view csv_bad_column_number = "bad column number ";
inline constexpr std::string_view csv_unknown_column = "unknown column ";
inline constexpr std::string_view csv_quote_open = "quote not closed ";
inline constexpr std::string_view label_line_too_long = "label line too long ";
// Plain-text lines: a line that cannot be decoded, a character that cannot be typeset, and a
// conversion the C library lacks.
inline constexpr std::string_view not_utf8_or_sjis = "neither UTF-8 nor Shift_JIS ";
inline constexpr std::string_view not_utf8 = "not UTF-8 ";
inline constexpr std::string_view not_sjis = "not Shift_JIS ";
inline constexpr std::string_view unprintable = "character cannot be printed ";
inline constexpr std::string_view needs_platex = "character needs a pLaTeX class ";
inline constexpr std::string_view no_conversion = "character conversion not available ";
// Typesetting into a PDF.
inline constexpr std::string_view program_missing = "program not found ";
inline constexpr std::string_view cant_start = "can't start program ";
inline constexpr std::string_view typeset_failed = "typesetting failed, the log is in ";
// A Shift_JIS document with characters pTeX would drop.
inline constexpr std::string_view sjis_dropped = "character not printed in a Shift_JIS document ";
inline constexpr std::string_view sjis_use_plain =
    "ERROR: pLaTeX prints only JIS X 0208 in a Shift_JIS document: use --plain, which prints "
    "every character\n";
}  // namespace msg

// Both texts of a form error are cut to this many bytes; the file name never is.
inline constexpr size_t form_error_cut = 60;

// Names shown for the standard streams in messages.
inline constexpr std::string_view standard_input_name = "standard input";
inline constexpr std::string_view standard_output_name = "standard output";

// Throws "ERROR: %s: %s" with `message` and `arg`.
[[noreturn]] void fatal(std::string_view message, std::string_view arg);

// Throws the two lines "ERROR %.60s" and "file %s: %.60s" with `text`, `file` and `line`.
[[noreturn]] void form_error(std::string_view text, std::string_view line, std::string_view file);

// Throws "can't open file %s " for a form file that cannot be opened.
[[noreturn]] void form_file_open_error(std::string_view file);

// "type '%s' not found. form file: %s", written before the usage text.
std::string type_not_found_message(std::string_view type, std::string_view form_file);

// Throws "unusable sheet type " for type `name` of `form_file`.
[[noreturn]] void unusable_type_error(std::string_view name, std::string_view form_file);
