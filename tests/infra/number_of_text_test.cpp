#include "infra/number_of_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvano {
namespace {

// The number follows its text: read again whenever the text differs from the one before,
// back to an earlier text included, and the empty text reads as 0 from the start.
TEST(NumberOfText, ReadAgainWhenTheTextChanges) {
  TNumberOfText number;
  EXPECT_EQ(number.Of(""), 0.0);
  const struct {
    const char* text;
    double value;
  } steps[] = {{"1.6000", 1.6},      {"1.6000", 1.6},
               {"1.60001", 1.60001},  {"1.6000", 1.6},
               {"", 0.0},             {"N 52.25 m", 52.25},
               {"-0.0", -0.0},        {"7502834.6619", 7502834.6619}};
  for (const auto& step : steps) {
    EXPECT_EQ(number.Of(step.text), step.value) << step.text;
    EXPECT_EQ(number.Of(step.text), StrToFloatLenient(step.text)) << step.text;
  }
}

}  // namespace
}  // namespace kelvano
