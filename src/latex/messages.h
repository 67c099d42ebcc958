// The errors of plain-text lines: a line that cannot be decoded, a character that cannot be
// typeset. Each text ends in one space.
#pragma once

#include <string_view>

namespace msg {
inline constexpr std::string_view not_utf8_or_sjis = "neither UTF-8 nor Shift_JIS ";
inline constexpr std::string_view not_utf8 = "not UTF-8 ";
inline constexpr std::string_view not_sjis = "not Shift_JIS ";
inline constexpr std::string_view unprintable = "character cannot be printed ";
inline constexpr std::string_view needs_platex = "character needs a pLaTeX class ";
}  // namespace msg
