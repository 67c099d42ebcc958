// Label lines as plain text: the LaTeX (UTF-8) that prints each character of a line exactly as
// typed, for documents typeset by platex (a pLaTeX class) or by latex (class article), with the
// fonts plain_preamble() loads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/encoding.h"
#include "text/place.h"

// The one preamble line plain text needs: T1 fonts (Latin Modern), and for pLaTeX the otf
// package, whose \UTF prints the characters beyond JIS X 0208. \RequirePackage, since the
// document runs in LaTeX 2.09 compatibility mode.
std::string_view plain_preamble(bool platex);

// Whether `code` can be printed at all: not a control character (a tab counts as a space), a
// surrogate, a noncharacter, a private-use character or one of the few Latin letters no font
// here holds (Ħ ħ ĸ Ŧ ŧ ſ); and, without pLaTeX, within the Latin characters the T1 fonts hold.
bool plain_printable(char32_t code, bool platex);

// Appends to `out` the LaTeX that prints `text`: ASCII as itself, except the characters LaTeX or
// the fonts treat specially, which become commands (\#, \textbackslash{}, \textless{}, -{}
// between two hyphens ...); Latin letters with diacritics and the Latin-1 signs as accent and
// text commands (\"u, \ss{}, \k{a}, \textdegree{} ...); the characters of JIS X 0208 as UTF-8
// text and every other one as \UTF{XXXX} with pLaTeX. Spaces that begin or end the text are
// left out: they would not print, and right-aligned text must end at the box's edge. Returns
// the index of the first character that cannot be printed (see plain_printable), with `out`
// then holding the text before it; npos when all of `text` was appended.
size_t append_plain_latex(std::string& out, std::u32string_view text, bool platex);

// Appends the LaTeX of the UTF-8 label line `text`, from `place` of the data, to `out`. Throws
// through fatal() when the line holds a character that cannot be printed
// ("character cannot be printed : list.dat:12: U+0007").
void append_plain_line(std::string& out, std::string_view text, bool platex,
                       const TextPlace& place);
