// Measuring the label lines of a document that does not fit them itself: a preamble line, added
// only to the pieces that are typeset, that lets every picture box note in the log a line wider
// than the box.
#pragma once

#include <string_view>

namespace pdf {

// The start of the log line that notes a line wider than its box.
inline constexpr std::string_view overflow_log_prefix = "gumsheet-wide ";

// The preamble line: \makebox(W,H) of a picture sets its text as before, and first measures it
// without the space that ends it; a text wider than W is noted as overflow_log_prefix, the input
// line, W and the text's width, in sp.
std::string_view overflow_measure_line();

}  // namespace pdf
