#include "latex/accented_letters.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "text/decomposition.h"

namespace {

struct T5Letter {
  char32_t code;
  int slot;
  bool two_accents;
};

constexpr T5Letter t5_table[] = {
#include "latex/t5_table.inc"
};

struct Accent {
  char32_t mark;
  std::string_view command;
  bool braced;  // \u{a}, where the symbol accents write \'a
  bool above;   // over the letter, which takes the dotless i and j
  bool t1;      // the T1 encoding has it (the others are T5's)
};

constexpr Accent accents[] = {
    {0x0300, "\\`", false, true, true}, {0x0301, "\\'", false, true, true},
    {0x0302, "\\^", false, true, true}, {0x0303, "\\~", false, true, true},
    {0x0304, "\\=", false, true, true}, {0x0306, "\\u", true, true, true},
    {0x0307, "\\.", false, true, true}, {0x0308, "\\\"", false, true, true},
    {0x0309, "\\h", true, true, false}, {0x030A, "\\r", true, true, true},
    {0x030B, "\\H", true, true, true},  {0x030C, "\\v", true, true, true},
    {0x0323, "\\d", true, false, true}, {0x0327, "\\c", true, false, true},
    {0x0328, "\\k", true, false, true},
};

const Accent* find_accent(char32_t mark) {
  for (const Accent& accent : accents) {
    if (accent.mark == mark) return &accent;
  }
  return nullptr;
}

// `accent` on `letter`, which is a letter, a command of letters (\i, \ae), or a
// whole command group.
void append_accented(std::string& out, const Accent& accent, std::string_view letter) {
  out.append(accent.command);
  bool single = letter.size() == 1;
  bool command = letter.size() > 1 && letter[0] == '\\' &&
                 std::all_of(letter.begin() + 1, letter.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                 });
  if (accent.braced || !(single || command)) {
    out.append("{").append(letter).append("}");
  } else if (command) {
    out.append(letter).append("{}");
  } else {
    out.append(letter);
  }
}

// The base letter as T1 writes it under `accent`.
std::string t1_base(char32_t base, const Accent& accent) {
  switch (base) {
    case 0xC6:
      return "\\AE";
    case 0xE6:
      return "\\ae";
    case 0xD8:
      return "\\O";
    case 0xF8:
      return "\\o";
    case 'i':
      return accent.above ? "\\i" : "i";
    case 'j':
      return accent.above ? "\\j" : "j";
    default:
      return std::string(1, static_cast<char>(base));
  }
}

// A Latin-1 letter: T1 has each as one glyph, so a second accent can sit on it.
bool is_latin1_letter(char32_t code) {
  return code >= 0xC0 && code <= 0xFF && code != 0xD7 && code != 0xF7;
}

const T5Letter* find_t5(char32_t code) {
  if (code < std::begin(t5_table)->code || code > (std::end(t5_table) - 1)->code) return nullptr;
  const T5Letter* found =
      std::lower_bound(std::begin(t5_table), std::end(t5_table), code,
                       [](const T5Letter& entry, char32_t wanted) { return entry.code < wanted; });
  return found != std::end(t5_table) && found->code == code ? found : nullptr;
}

}  // namespace

bool append_t1_letter(std::string& out, char32_t code) {
  const Decomposition* d = find_decomposition(code);
  return d != nullptr && append_t1_accented(out, d->base, d->marks);
}

bool append_t1_accented(std::string& out, char32_t base, std::array<char32_t, 2> marks) {
  const Accent* first = find_accent(marks[0]);
  if (first == nullptr || !first->t1) return false;
  if (base != 0xC6 && base != 0xE6 && base != 0xD8 && base != 0xF8 &&
      !((base >= 'A' && base <= 'Z') || (base >= 'a' && base <= 'z'))) {
    return false;
  }
  if (marks[1] == 0) {
    append_accented(out, *first, t1_base(base, *first));
    return true;
  }
  // The second accent goes on the glyph of the letter with the first (TeX's \accent takes one
  // character), which T1 has for the Latin-1 letters only.
  const Accent* second = find_accent(marks[1]);
  char32_t inner = compose(base, marks[0]);
  if (second == nullptr || !second->t1 || !second->above || !is_latin1_letter(inner)) return false;
  std::string inner_latex;
  append_accented(inner_latex, *first, std::string(1, static_cast<char>(base)));
  append_accented(out, *second, inner_latex);
  return true;
}

bool is_t5_letter(char32_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == 0x110 ||
         code == 0x111 || find_t5(code) != nullptr;
}

bool needs_t5(char32_t code) {
  return code > 0x17F && find_t5(code) != nullptr;
}

void append_t5_letter(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
    return;
  }
  if (code == 0x110 || code == 0x111) {
    out.append(code == 0x110 ? "\\DJ{}" : "\\dj{}");
    return;
  }
  const T5Letter* letter = find_t5(code);
  const Decomposition* d = letter ? find_decomposition(code) : nullptr;
  if (letter == nullptr || d == nullptr) {
    out.push_back(static_cast<char>(code));
  } else if (letter->two_accents) {
    out.append("\\symbol{").append(std::to_string(letter->slot)).append("}");
  } else if (d->marks[0] == 0x031B) {
    out.append(d->base == 'O'   ? "\\Ohorn{}"
               : d->base == 'o' ? "\\ohorn{}"
               : d->base == 'U' ? "\\Uhorn{}"
                                : "\\uhorn{}");
  } else {
    // T5 composes its accents with the letter itself, i included.
    append_accented(out, *find_accent(d->marks[0]), std::string(1, static_cast<char>(d->base)));
  }
}
