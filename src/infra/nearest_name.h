// The nearest of a list of names to a misspelt one, for "did you mean ...?" in messages:
// the edit distance (insertions, deletions, substitutions and swaps of neighbours, letter case
// ignored) decides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvano {

// The optimal string alignment distance of a and b, ASCII letters compared without case.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The candidate nearest to name, or empty when none is near enough to be a slip (more than a
// third of the longer name's letters, at least two, would have to change). Between candidates
// equally near, the one nearer with letter case counted wins, then the first.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace kelvano
