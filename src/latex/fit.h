// Fitting plain-text label lines into their boxes: TeX alone knows how wide a line comes out, so
// the document defines a macro that measures each line and, when it is wider than its box,
// condenses it horizontally, down to fit_condense_limit of its width, and then scales it down
// evenly as far as it must.
#pragma once

#include <string_view>

// The narrowest a line is condensed before it is also made smaller.
inline constexpr double fit_condense_limit = 0.7;

// The preamble line that loads graphicx (\RequirePackage, for LaTeX 2.09 compatibility mode) and
// defines \fitline{WIDTH}{TEXT}, WIDTH in \unitlength. A line set below fit_condense_limit of
// its width is noted in the log (fit_log_prefix, its input line, the box's width and the line's
// natural width in sp).
std::string_view fit_preamble();

// The start of the log line that notes a line set below fit_condense_limit.
inline constexpr std::string_view fit_log_prefix = "gumsheet-fit ";
