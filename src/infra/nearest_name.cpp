/*
 * Finds the candidate that the fewest edits turn into a given name. One distance routine, compiled
 * with and without case folding, serves both comparisons: the folded distance decides whether a
 * candidate is near enough and ranks it, the exact one breaks ties.
 */
#include "infra/nearest_name.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kelvano {

namespace {

char Folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Kept(char c) { return c; }

template <char (*Letter)(char)>
std::size_t Distance(std::string_view a, std::string_view b) {
  // Three rows of the distance table: the one before the previous is needed for swaps.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = Letter(a[i - 1]) == Letter(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // A swap of neighbours costs one edit, not two: "DTA" against "DAT" gives 1. It continues
      // from the row two back, hence the tests for i and j above 1.
      if (i > 1 && j > 1 && Letter(a[i - 1]) == Letter(b[j - 2]) &&
          Letter(a[i - 2]) == Letter(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // The rows rotate without copying; `current` gets the oldest one, which the next round
    // overwrites. The finished row is thus in `previous`, also when `a` is empty.
    before.swap(previous);
    previous.swap(current);
  }
  return previous[b.size()];
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) { return Distance<Folded>(a, b); }

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates) {
  std::string best;
  // Letter case counts only between candidates equally near without it ("CheckBoxDat" is
  // "CheckBoxDate" rather than "CheckBoxDT").
  std::pair<std::size_t, std::size_t> bestDistance;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(name, candidate);
    // Names of up to 8 letters may differ by 2 edits, one of 12 letters by 4.
    const std::size_t allowed =
        std::max<std::size_t>(2, std::max(name.size(), candidate.size()) / 3);
    if (distance > allowed) continue;
    const std::pair<std::size_t, std::size_t> both{distance, Distance<Kept>(name, candidate)};
    // Pairs compare folded distance first, then exact distance: for "CheckBoxDat", "CheckBoxDate"
    // has (1, 1) and beats "CheckBoxDT" with (1, 2). The strict "<" keeps the earlier candidate on
    // a full tie.
    if (best.empty() || both < bestDistance) {
      best = candidate;
      bestDistance = both;
    }
  }
  return best;
}

}  // namespace kelvano
