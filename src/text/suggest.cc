/*
 * Finds the known names closest to a given one and joins names for a message. nearest_names
 * measures each candidate with edit_distance, which fills a dynamic-programming table row by row.
 */
#include "text/suggest.h"

#include <algorithm>
#include <limits>

namespace {

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the table: the one two back is needed for a swap.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // Making the first j bytes of `b` from nothing takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1])) {
        // Swapped neighbours cost one edit, not two: for "ab" and "ba" this is before[0] + 1 = 1.
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    // Rotates the rows: the finished one becomes `previous`, and the oldest is overwritten next.
    before.swap(previous);
    previous.swap(current);
  }
  return previous[b.size()];
}

std::vector<std::string> nearest_names(std::string_view name, const std::vector<std::string>& known,
                                       size_t max_distance) {
  size_t best = std::numeric_limits<size_t>::max();
  std::vector<std::string> nearest;
  for (const std::string& candidate : known) {
    size_t distance = edit_distance(name, candidate);
    // Replacing every byte already costs the name's length, so such a distance shows no likeness:
    // for "ab", "xy" at distance 2 is dropped.
    if (distance > max_distance || distance >= name.size() || distance > best) continue;
    // A strictly nearer name discards those found so far; ties are kept.
    if (distance < best) nearest.clear();
    best = distance;
    // A name listed twice in `known` is suggested once.
    if (std::find(nearest.begin(), nearest.end(), candidate) == nearest.end()) {
      nearest.push_back(candidate);
    }
  }
  return nearest;
}

std::string either_of(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}
