// A text's number (as StrToFloatLenient reads it) kept with the text it was read from, and
// read again only when asked for that of another text: for values a run subtracts or adds
// at every point while their texts seldom change (a base's coordinates, an antenna height).
#pragma once

#include <string>

#include "infra/text_utils.h"

namespace kelvano {

class TNumberOfText {
 public:
  double Of(const std::string& text) {
    if (text != FText) {
      FText = text;
      FValue = StrToFloatLenient(text);
    }
    return FValue;
  }

 private:
  std::string FText;
  double FValue = 0;  // what the empty text reads
};

}  // namespace kelvano
