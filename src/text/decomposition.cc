#include "text/decomposition.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr Decomposition table[] = {
#include "text/decomposition_table.inc"
};

}  // namespace

const Decomposition* find_decomposition(char32_t code) {
  const Decomposition* found = std::lower_bound(
      std::begin(table), std::end(table), code,
      [](const Decomposition& entry, char32_t wanted) { return entry.code < wanted; });
  return found != std::end(table) && found->code == code ? found : nullptr;
}

char32_t compose(char32_t base, char32_t mark) {
  for (const Decomposition& entry : table) {
    if (entry.base == base && entry.marks[0] == mark && entry.marks[1] == 0) return entry.code;
  }
  return 0;
}
