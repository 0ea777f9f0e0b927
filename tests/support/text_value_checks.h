// Value semantics of the compact text types of per-point records: every copy, move, swap and
// assignment between each pair of sample texts, and assignments of a value to itself. Each
// type's test gives its samples (around its own limits) and its check of one value.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvano::test {

// `holds(value, text)` checks that `value` holds `text`.
template <class Text, class Holds>
void CheckCopiesAndMoves(const std::vector<std::string>& samples, Holds holds) {
  for (const std::string& from : samples) {
    for (const std::string& to : samples) {
      SCOPED_TRACE(std::to_string(from.size()) + " onto " + std::to_string(to.size()) + ": " +
                   from.substr(0, 20) + " / " + to.substr(0, 20));
      const Text source(from);

      Text copied(source);
      holds(copied, from);
      holds(source, from);

      Text assigned(to);
      assigned = source;
      holds(assigned, from);
      holds(source, from);

      Text moving(from);
      Text moved(std::move(moving));
      holds(moved, from);
      holds(moving, "");  // a moved-from text is empty and usable
      moving = to;
      holds(moving, to);

      Text moveAssigned(to);
      moveAssigned = std::move(moved);
      holds(moveAssigned, from);
      holds(moved, "");

      Text first(from), second(to);
      first.Swap(second);
      holds(first, to);
      holds(second, from);

      Text fromText(to);
      fromText = from;  // from a std::string
      holds(fromText, from);
      fromText = std::string_view(to);
      holds(fromText, to);
    }
  }
}

template <class Text, class Holds>
void CheckSelfAssignment(const std::vector<std::string>& samples, Holds holds) {
  for (const std::string& sample : samples) {
    SCOPED_TRACE(sample.substr(0, 20));
    Text text(sample);
    const Text& same = text;
    text = same;
    holds(text, sample);
    Text& alias = text;
    text = std::move(alias);
    holds(text, sample);
  }
}

}  // namespace kelvano::test
