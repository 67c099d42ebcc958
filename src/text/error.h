// The one error type of gumsheet and the way its messages are built. Every failure is reported
// by throwing FatalError; only the program's entry catches it, writes its text to standard error
// and ends with exit status 1. Each module keeps its own message texts (its messages.h).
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

// Throws "ERROR: %s: %s" with `message` and `arg`.
[[noreturn]] void fatal(std::string_view message, std::string_view arg);

// The same after `report`, lines that tell more (each ended by "\n").
[[noreturn]] void fatal_after(std::string_view report, std::string_view message,
                              std::string_view arg);

// The same for a failure the system reports in errno: "ERROR: %s: %s: REASON", the reason as
// strerror() words it (no reason when errno is 0). For the newer modes; the classic ones keep
// their messages as they were.
[[noreturn]] void fatal_errno(std::string_view message, std::string_view arg);

// "FILE:LINE", where a message points; "FILE" alone when `line` is 0 (no line known).
std::string file_line(std::string_view file, long line);
