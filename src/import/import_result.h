// What an importer tells its caller besides the points it filled in.
#pragma once

#include <string>
#include <string_view>

namespace kelvano {

// The words by which the message of an incomplete read says so ("<path>: the file could not
// be read completely: <why>; <n> points read before it").
inline constexpr std::string_view kIncompleteReadWords = "the file could not be read completely";

struct TImportResult {
  // False when the file could not be read to its end: the data holds only what came
  // before the failure, and the user must be told so.
  bool complete = true;
  // Names the file and what failed, or holds a notice (for example a guessed text
  // encoding) for a complete read; empty when there is nothing to tell.
  std::string message;
};

}  // namespace kelvano
