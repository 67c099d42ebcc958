/*
 * Looks up accented letters in one generated table, both ways. find_decomposition() searches it by
 * code; compose() and compose_all() scan it for a base and its marks. compose_accents() hands each
 * letter and the accents after it to compose_all(), which first takes the letter itself apart, so
 * that é with one more accent can still be found.
 */
#include "text/decomposition.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Entries must ascend by code, as the binary search relies on it.
constexpr Decomposition table[] = {
#include "text/decomposition_table.inc"
};

}  // namespace

const Decomposition* find_decomposition(char32_t code) {
  if (code < std::begin(table)->code || code > (std::end(table) - 1)->code) return nullptr;
  const Decomposition* found = std::lower_bound(
      std::begin(table), std::end(table), code,
      [](const Decomposition& entry, char32_t wanted) { return entry.code < wanted; });
  return found != std::end(table) && found->code == code ? found : nullptr;
}

char32_t compose(char32_t base, char32_t mark) {
  for (const Decomposition& entry : table) {
    // The second mark must be 0, or a letter with two accents would match on its first.
    if (entry.base == base && entry.marks[0] == mark && entry.marks[1] == 0) return entry.code;
  }
  return 0;
}

namespace {

// Unicode's canonical combining class of the accents in the table: the order of NFD.
int combining_class(char32_t mark) {
  switch (mark) {
    case 0x031B:
      return 216;  // horn
    case 0x0323:
      return 220;  // dot below
    case 0x0327:   // cedilla
    case 0x0328:
      return 202;  // ogonek
    default:
      return 230;  // above
  }
}

char32_t compose_all(char32_t letter, std::u32string_view accents) {
  std::u32string marks;
  char32_t base = letter;
  if (const Decomposition* d = find_decomposition(letter)) {
    base = d->base;
    for (char32_t mark : d->marks) {
      if (mark != 0) marks.push_back(mark);
    }
  }
  marks.append(accents);
  if (marks.size() > 2) return 0;
  // U+0302 U+0323 becomes U+0323 U+0302, the order of the table. Marks of equal class keep their
  // order, which tells different letters apart.
  std::stable_sort(marks.begin(), marks.end(),
                   [](char32_t a, char32_t b) { return combining_class(a) < combining_class(b); });
  // Fills up with 0, as the table does, so that both marks can be compared.
  marks.resize(2, 0);
  for (const Decomposition& entry : table) {
    if (entry.base == base && entry.marks[0] == marks[0] && entry.marks[1] == marks[1]) {
      return entry.code;
    }
  }
  return 0;
}

}  // namespace

void compose_accents(std::u32string& text) {
  if (std::none_of(text.begin(), text.end(), is_combining_accent)) return;
  size_t out = 0;
  for (size_t i = 0; i < text.size();) {
    size_t accents = i + 1;
    while (accents < text.size() && is_combining_accent(text[accents])) ++accents;
    char32_t letter =
        accents > i + 1 ? compose_all(text[i], {text.data() + i + 1, accents - i - 1}) : 0;
    if (letter != 0) {
      text[out++] = letter;
      i = accents;
    } else {
      // Copies the letter alone; its accents follow in later rounds. `out` never passes `i`, so no
      // unread character is overwritten.
      text[out++] = text[i++];
    }
  }
  text.resize(out);
}
