// The 16-byte text value: inline up to 15 bytes, on the heap beyond, value semantics.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "infra/short_text.h"
#include "support/text_value_checks.h"

namespace kelvano {
namespace {

// Around the inline limit, a zero byte inside, and long texts.
std::vector<std::string> Samples() {
  // 15 bytes is the longest text kept inline and 16 the shortest on the heap. Texts with a zero
  // byte need an explicit length, or the literal would end at the zero: "fifteen", the zero and "
  // bytes!" make 7 + 1 + 7 = 15.
  return {"",
          "7",
          "14-05-2024",
          std::string(14, 'a'),
          std::string(15, 'b'),
          std::string(16, 'c'),
          std::string(17, 'd'),
          std::string("nul\0inside", 10),
          std::string("fifteen\0 bytes!", 15),
          std::string("sixteen\0 bytes!!", 16),
          "Zażółć gęślą jaźń",
          std::string(100000, 'e')};
}

// Reads the same text through each accessor, so a wrong length or a stale pointer shows up in at
// least one of them. It is also handed to the shared copy and assignment checks.
void ExpectHolds(const TShortText& text, const std::string& expected) {
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(text.empty(), expected.empty());
  EXPECT_EQ(text.view(), expected);
  EXPECT_EQ(text.str(), expected);
  EXPECT_EQ(text.data()[text.size()], '\0');  // always terminated
}

TEST(ShortText, HoldsEveryLength) {
  ExpectHolds(TShortText(), "");
  for (const std::string& sample : Samples()) {
    SCOPED_TRACE(sample.size());
    ExpectHolds(TShortText(sample), sample);
    ExpectHolds(TShortText(std::string_view(sample)), sample);
    // A view built from a plain pointer ends at the first zero byte, as the constructor under test
    // must: the 15-byte sample shrinks to "fifteen".
    const std::string_view untilZero(sample.c_str());
    ExpectHolds(TShortText(sample.c_str()), std::string(untilZero));
  }
}

TEST(ShortText, CopiesAndMovesBetweenInlineAndHeap) {
  test::CheckCopiesAndMoves<TShortText>(Samples(), ExpectHolds);
}

TEST(ShortText, SelfAssignmentKeepsTheText) {
  test::CheckSelfAssignment<TShortText>(Samples(), ExpectHolds);
  for (const std::string& sample : Samples()) {
    SCOPED_TRACE(sample.size());
    TShortText text(sample);
    // From a piece of its own text.
    if (!sample.empty()) {
      // The source lies inside the text being overwritten, so its bytes must be copied before the
      // old storage is reused or freed. The 16-byte sample also drops to 15 bytes here, the inline
      // limit.
      text = text.view().substr(1);
      ExpectHolds(text, sample.substr(1));
    }
    // Appending its own contents may need new storage while the source still points into the old.
    // The 15-byte sample, now 14 bytes long, grows to 28 and passes the inline limit.
    text += text.view();
    // The empty sample is handled apart because substr(1) on an empty string throws.
    ExpectHolds(text, sample.empty() ? "" : sample.substr(1) + sample.substr(1));
  }
}

TEST(ShortText, ComparesWithEveryKindOfText) {
  const TShortText name("P12");
  const std::string same = "P12";
  EXPECT_TRUE(name == "P12");
  EXPECT_TRUE("P12" == name);
  EXPECT_TRUE(name == same);
  EXPECT_TRUE(same == name);
  EXPECT_TRUE(name == std::string_view("P12"));
  EXPECT_TRUE(name == TShortText("P12"));
  EXPECT_TRUE(name != "P1");
  EXPECT_TRUE(name != std::string("P12 "));
  EXPECT_TRUE(TShortText(std::string(20, 'x')) == std::string(20, 'x'));
  EXPECT_TRUE(TShortText(std::string(20, 'x')) != std::string(21, 'x'));
  EXPECT_TRUE(TShortText("a\0b") != std::string("a\0b", 3));  // a C string ends at its zero
  EXPECT_TRUE(TShortText(std::string("a\0b", 3)) == std::string("a\0b", 3));
  // Order goes by characters and not by number: "P12" comes before "P2" because '1' is less than
  // '2'.
  EXPECT_TRUE(name < "P2");
  EXPECT_TRUE(TShortText("P2") > name);
  EXPECT_TRUE(name <= same);
  EXPECT_TRUE(TShortText("") < TShortText("a"));
}

TEST(ShortText, JoinsAndConvertsLikeAString) {
  const TShortText base("BASE1");
  const TShortText point("P1");
  const std::string blank = " ";
  EXPECT_EQ(base + point, "BASE1P1");
  EXPECT_EQ(base + " " + point, "BASE1 P1");
  EXPECT_EQ("<" + base, "<BASE1");
  EXPECT_EQ(blank + base, " BASE1");
  EXPECT_EQ(base + blank, "BASE1 ");
  EXPECT_EQ(std::string("x") + base, "xBASE1");
  EXPECT_EQ(base + std::string_view("!"), "BASE1!");
  TShortText grown("P");
  // One letter is added at a time, so the text passes the inline limit midway: the fifteenth R
  // makes it 16 bytes long.
  for (int i = 0; i < 20; ++i) grown += "R";
  EXPECT_EQ(grown, "P" + std::string(20, 'R'));

  const std::string copy = base;
  // The view refers to the bytes held by base, so it is valid only while base lives unchanged.
  const std::string_view view = base;
  EXPECT_EQ(copy, "BASE1");
  EXPECT_EQ(view, "BASE1");
  std::ostringstream out;
  out << base << '|' << TShortText(std::string(16, 'z'));
  EXPECT_EQ(out.str(), "BASE1|" + std::string(16, 'z'));
}

TEST(ShortText, ListsOfTextsGrowAndCopy) {
  std::vector<TShortText> texts;
  // Lengths run from 0 to 39 and repeat, so inline and heap texts lie side by side when the vector
  // moves its elements to grow. Element 41, for example, is a single 'p'.
  for (int i = 0; i < 1000; ++i) texts.emplace_back(std::string(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26)));
  const std::vector<TShortText> copy = texts;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(copy[static_cast<std::size_t>(i)],
              std::string(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26)));
  }
}

}  // namespace
}  // namespace kelvano
