// The 8-byte figure text: packed two characters to a byte up to 14 characters of the figure
// alphabet, on the heap otherwise, and always given back byte for byte.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "infra/figure_text.h"
#include "support/text_value_checks.h"

namespace kelvano {
namespace {

// Packed ones around the limit and with every character that packs; heap ones for a letter,
// a blank, a zero byte, a non-ASCII letter, the bytes just outside the packed range or a
// length past the limit.
std::vector<std::string> Samples() {
  return {"",
          "7",
          "12",
          "0.0109",
          "1.700000",
          "-0.5",
          "+1,25",
          "14-05-2024",
          "08:12:40",
          "14/05/2024",
          "0123456789:+,-",  // 14: the last that packs
          "./0123456789:+,",  // 15
          "1.5E-3",
          " 0.010 ",
          "1*2",  // 0x2A, below the packed ones
          "1;2",  // 0x3B, above them
          std::string(14, ' '),
          "12.34567890123456",
          "1.5e-3",
          "n/a",
          "0.01x",
          std::string("0.0\0", 4),
          std::string("\0", 1),
          "0,5\xC2\xB0",
          std::string(1000, '9')};
}

void ExpectHolds(const TFigureText& text, const std::string& expected) {
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(text.empty(), expected.empty());
  EXPECT_EQ(text.str(), expected);
  std::string appended = "<";
  text.AppendTo(appended);
  EXPECT_EQ(appended, "<" + expected);
}

TEST(FigureText, GivesBackEveryText) {
  ExpectHolds(TFigureText(), "");
  for (const std::string& sample : Samples()) {
    SCOPED_TRACE(sample);
    ExpectHolds(TFigureText(sample), sample);
    ExpectHolds(TFigureText(std::string_view(sample)), sample);
    ExpectHolds(TFigureText(sample.c_str()), std::string(sample.c_str()));
  }
}

TEST(FigureText, CopiesAndMovesBetweenPackedAndHeap) {
  test::CheckCopiesAndMoves<TFigureText>(Samples(), ExpectHolds);
}

TEST(FigureText, SelfAssignmentKeepsTheText) {
  test::CheckSelfAssignment<TFigureText>(Samples(), ExpectHolds);
}

TEST(FigureText, ComparesJoinsAndPrintsLikeAString) {
  const TFigureText pdop("1.700000");
  EXPECT_TRUE(pdop == "1.700000");
  EXPECT_TRUE("1.700000" == pdop);
  EXPECT_TRUE(pdop == std::string("1.700000"));
  EXPECT_TRUE(pdop == TFigureText("1.700000"));
  EXPECT_TRUE(pdop != "1.7");
  EXPECT_TRUE(pdop != TFigureText("1.70000"));
  EXPECT_TRUE(TFigureText("1.5e-3") != TFigureText("1.5E-3"));
  EXPECT_TRUE(TFigureText("") == "");

  const std::string name = "P1";
  EXPECT_EQ(name + " " + pdop + " " + TFigureText("n/a"), "P1 1.700000 n/a");
  EXPECT_EQ(std::string("x") + pdop, "x1.700000");
  EXPECT_EQ(pdop + "|", "1.700000|");
  const std::string converted = pdop;
  EXPECT_EQ(converted, "1.700000");
  std::ostringstream out;
  out << pdop << '|' << TFigureText("n/a");
  EXPECT_EQ(out.str(), "1.700000|n/a");
}

}  // namespace
}  // namespace kelvano
