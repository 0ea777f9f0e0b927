/*
 * Checks a list of text lines used as CSV rows: finding the separator, splitting a line into
 * values, joining values into a line, and reading or replacing rows by index. Rows are kept as
 * joined text, so a value passes through the join when stored and the split when read, both using
 * the list's Separator. The split treats quotes differently for tabs than for other separators,
 * and the join does not double inner quotes, so some values do not survive the trip.
 */
#include "infra/csv_string_list.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvano {
namespace {

struct DetectCase {
  std::string firstLine;
  bool found;
  char separator;
};

TEST(CsvStringListDetect, FirstMatchingCandidateOfFirstLineOnly) {
  // Together these rows fix the order of preference: tab, comma, semicolon, space. Position in the
  // line does not matter: in "a;b,c" the semicolon comes first but the comma is chosen. Without a
  // match the separator keeps its initial '\0'.
  const DetectCase cases[] = {
      {"a;b,c", true, ','},   // comma wins over semicolon
      {"a b", true, ' '},
      {"a\tb,c", true, '\t'},  // tab comes first
      {"a;b c", true, ';'},
      {"abc", false, '\0'},
  };
  for (const auto& c : cases) {
    TCsvStringList list;
    list.push_back(c.firstLine);
    list.push_back("x,y;z\tw");  // later lines are not looked at
    EXPECT_EQ(list.DetectCsvFormating(), c.found) << c.firstLine;
    EXPECT_EQ(list.Separator, c.separator) << c.firstLine;
  }
}

TEST(CsvStringListDetect, FailureKeepsSeparatorAndEmptyListFails) {
  TCsvStringList list;
  list.Separator = ';';
  EXPECT_FALSE(list.DetectCsvFormating());
  list.push_back("abc");
  EXPECT_FALSE(list.DetectCsvFormating());
  EXPECT_EQ(list.Separator, ';');
}

struct SplitCase {
  std::string line;
  char sep;
  StringList values;
};

TEST(CsvSplit, QuotingEmptyValuesAndTabs) {
  // With a tab, quotes count only when they enclose the whole value, so x"y keeps its quote. With
  // a comma or semicolon, a quote anywhere switches protection on or off and is itself removed. An
  // empty line has no values at all, while a lone separator has two empty ones.
  const SplitCase cases[] = {
      {"a,\"b,c\",d", ',', {"a", "b,c", "d"}},
      {"a,,b", ',', {"a", "", "b"}},
      {"a,b,", ',', {"a", "b", ""}},
      {"", ',', {}},
      {",", ',', {"", ""}},
      {"\"x\"\ty", '\t', {"x", "y"}},
      {"x\"y\tz", '\t', {"x\"y", "z"}},
      {"\"a\"\"b\"\tc", '\t', {"a\"b", "c"}},   // doubled quote inside becomes one
      {"\"a\"b\"\tc", '\t', {"ab", "c"}},       // single inner quote dropped
      {"\"\tc", '\t', {"\"", "c"}},              // one quote alone is not enclosed
      {"a b;c", ';', {"a b", "c"}},
      {"\"a;b\";\"\"", ';', {"a;b", ""}},
      {"x\"y,z", ',', {"xy,z"}},  // an unclosed quote protects the rest of the line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCsvLine(c.line, c.sep), c.values) << c.line;
  }
}

TEST(CsvSplit, VeryLongLineIsOneValue) {
  // Ten megabytes without a separator: the split may not depend on a fixed buffer or a recursion
  // per character.
  std::string line(10 * 1024 * 1024, 'x');
  StringList values = SplitCsvLine(line + ",y", ',');
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].size(), line.size());
  EXPECT_EQ(values[1], "y");
}

TEST(CsvJoin, QuotesValuesHoldingTheSeparatorOnly) {
  EXPECT_EQ(JoinCsvValues({"a", "b,c"}, ','), "a,\"b,c\"");
  EXPECT_EQ(JoinCsvValues({"a", "", "b"}, ','), "a,,b");
  EXPECT_EQ(JoinCsvValues({}, ','), "");
  EXPECT_EQ(JoinCsvValues({"a b", "c"}, ' '), "\"a b\" c");
  // A quote on its own does not cause quoting; the separator or nothing decides.
  EXPECT_EQ(JoinCsvValues({"a\"b", "c"}, ','), "a\"b,c");
}

TEST(CsvJoin, SeparatorAndQuoteTogetherDoNotRoundTrip) {
  const StringList values = {"say \"x,y\"", "z"};
  std::string line = JoinCsvValues(values, ',');
  EXPECT_EQ(line, "\"say \"x,y\"\",z");  // the inner quotes are not doubled
  EXPECT_NE(SplitCsvLine(line, ','), values);
}

TEST(CsvStringList, RowsAreReadReplacedAndAdded) {
  TCsvStringList list;
  list.Separator = ',';
  EXPECT_EQ(list.FieldCount(), 0);
  list.AddValues({"a", "b,c", "d"});
  list.AddValues({"e"});
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "a,\"b,c\",d");
  // The count comes from the first row; the second row has just one value.
  EXPECT_EQ(list.FieldCount(), 3);
  // The extra parentheses keep the macro from reading the commas inside the braces as separate
  // arguments.
  EXPECT_EQ(list.GetValues(0), (StringList{"a", "b,c", "d"}));
  list.SetValues(1, {"f", "g"});
  EXPECT_EQ(list[1], "f,g");
  // Rows outside the list are ignored rather than failing.
  list.SetValues(5, {"x"});
  list.SetValues(-1, {"x"});
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(list.GetValues(2).empty());
  EXPECT_TRUE(list.GetValues(-1).empty());
}

}  // namespace
}  // namespace kelvano
