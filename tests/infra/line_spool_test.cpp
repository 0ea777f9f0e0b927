/*
 * Checks a spool that takes lines one by one and hands them over as a list from Finish, which
 * gives no value once a line held a break.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infra/line_spool.h"

namespace kelvano {
namespace {

TEST(TLineSpool, ReadsBackTheLinesAddedInOrder) {
  TLineSpool spool;
  ASSERT_TRUE(spool.Usable());
  std::vector<std::string> expected;
  // Enough lines to be written in several pieces, empty ones among them.
  for (int i = 0; i < 60000; ++i) {
    const std::string number = std::to_string(i);
    if (i % 7 == 0) {
      spool.push_back("");
      expected.emplace_back();
    }
    // The pieces join with nothing between them: i = 45 gives "GS,PN45,N xxxxx", while i = 40 ends
    // in an empty piece.
    spool.Append({"GS,PN", number, ",N ", std::string(static_cast<std::size_t>(i % 40), 'x')});
    expected.push_back("GS,PN" + number + ",N " + std::string(static_cast<std::size_t>(i % 40), 'x'));
  }
  const std::optional<TTextLines> lines = spool.Finish();
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->ToStrings(), expected);
  lines->ReleaseBefore(lines->size());  // a hint: the lines read the same after it
  EXPECT_EQ(lines->ToStrings(), expected);
}

TEST(TLineSpool, ALineWithABreakGivesNoLines) {
  for (const std::string piece : {"a\nb", "a\rb", "\n"}) {
    TLineSpool spool;
    // Good lines on both sides show that one bad line costs the whole list.
    spool.push_back("first");
    spool.Append({"x", piece});
    spool.push_back("last");
    EXPECT_FALSE(spool.Finish().has_value()) << piece;
  }
}

TEST(TLineSpool, NoLinesGiveAnEmptyList) {
  TLineSpool spool;
  const std::optional<TTextLines> lines = spool.Finish();
  // No lines is still a success, unlike the missing value after a break.
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(lines->empty());
}

}  // namespace
}  // namespace kelvano
