// Suggestions for a name that is not known: the known names nearest to it, as "did you mean"
// hints give them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The edit distance between `a` and `b` with ASCII case ignored: the fewest insertions,
// deletions, substitutions and swaps of two neighbouring bytes that turn one into the other.
size_t edit_distance(std::string_view a, std::string_view b);

// The names of `known` nearest to `name`, in their order there: those at the smallest distance,
// when it is at most `max_distance` and smaller than the name's length; empty otherwise.
std::vector<std::string> nearest_names(std::string_view name, const std::vector<std::string>& known,
                                       size_t max_distance = 2);

// "A", "A or B", "A, B or C".
std::string either_of(const std::vector<std::string>& names);
