// Latin letters beyond the ones plain_text.cc spells out, built from their Unicode decomposition:
// the letter with LaTeX's accent commands in the T1 encoding, and the Vietnamese letters in the
// T5 encoding (which alone has the horn, the hook above and letters with two accents).
#pragma once

#include <array>
#include <string>

// Appends the T1 LaTeX of the decomposable letter `code`: its base letter with one accent
// (\=a, \v{\i}, \'{\ae}), or with two when the letter with the first is a glyph of the font
// (\'{\"u} for ǘ). False, with nothing appended, when `code` cannot be built so.
bool append_t1_letter(std::string& out, char32_t code);

// The same for the letter `base` (a-z, A-Z, Æ æ Ø ø) with the combining accents `marks` (in
// canonical order, 0 where there is none), whether or not Unicode has a letter for them.
bool append_t1_accented(std::string& out, char32_t base, std::array<char32_t, 2> marks);

// Whether the T5 fonts hold `code`: an ASCII letter, Đ đ, or one of the encoding's accented
// letters (the Vietnamese alphabet).
bool is_t5_letter(char32_t code);

// Whether `code` is a letter of the Vietnamese alphabet that only T5 holds (ơ, ả, ễ ...).
bool needs_t5(char32_t code);

// Appends the T5 LaTeX of the T5 letter `code` (see is_t5_letter): accent commands for a letter
// with one accent (\h{a}, \ohorn{}), the font's slot for a letter with two (\symbol{153} for ễ,
// which the accent commands would only stack).
void append_t5_letter(std::string& out, char32_t code);
