// Latin letters with accents as Unicode decomposes them (NFD): a base letter and the combining
// accents on it. The table is generated from ICU's data (tools/make_tables); it holds every
// character that decomposes into a-z, A-Z, Æ, æ, Ø or ø and at most two of the accents LaTeX's
// Latin font encodings can set: grave, acute, circumflex, tilde, macron, breve, dot above,
// diaeresis, hook above, ring, double acute, caron, horn, dot below, cedilla and ogonek.
#pragma once

#include <array>
#include <string>

struct Decomposition {
  char32_t code;
  char32_t base;
  std::array<char32_t, 2> marks;  // combining marks in canonical order; 0 where there is none
};

// The decomposition of `code`, or nullptr when it is not such a letter.
const Decomposition* find_decomposition(char32_t code);

// The letter that is `base` with the one accent `mark` (Ü for U and U+0308), or 0 when there is
// none in the table.
char32_t compose(char32_t base, char32_t mark);

// Whether `code` is a combining accent (U+0300 to U+036F), such as compose_accents joins.
constexpr bool is_combining_accent(char32_t code) {
  return code >= 0x0300 && code <= 0x036F;
}

// Joins each letter in `text` that combining accents follow (text in NFD, as some systems write
// it: "e" U+0301) to the one character that the table has for it (é), in place. Accents that
// make no letter of the table are left as they are.
void compose_accents(std::u32string& text);
