// The report's line store: lines read back as written across many blocks, views that stay
// valid while lines are added and changed, lines moved and put in without copies going
// wrong, copies that own their bytes, and the lines written out as a file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/report_lines.h"
#include "infra/text_file.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

// A line of its own length and content, so that a mixed-up line shows.
std::string LineNumber(std::size_t n) { return std::to_string(n) + std::string(n % 300, 'x'); }

TEST(ReportLines, ManyLinesReadBackAsWrittenAndEarlyViewsStayValid) {
  TReportLines lines;
  lines.push_back("first");
  const std::string_view first = lines[0];
  StringList expected = {"first"};
  // Far more than the first blocks hold, with empty lines and one longer than any block.
  for (std::size_t n = 0; n < 20000; ++n) {
    const std::string line = n % 7 == 0 ? std::string() : LineNumber(n);
    lines.push_back(line);
    expected.push_back(line);
  }
  const std::string huge(3u << 20, 'h');
  lines.push_back(huge);
  expected.push_back(huge);
  lines.push_back("last");
  expected.push_back("last");
  EXPECT_EQ(first, "first");
  EXPECT_EQ(first.data(), lines[0].data());
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_TRUE(lines == expected);
  EXPECT_EQ(lines.ToStrings(), expected);
  std::size_t bytes = 0;
  for (const std::string& line : expected) bytes += line.size();
  EXPECT_EQ(lines.TextSize(), bytes);
}

TEST(ReportLines, ChangedMovedAndInsertedLines) {
  TReportLines lines = {"a", "bb", "ccc"};
  const std::string_view before = lines[1];
  // A line set from a view of another line, and from a view of itself grown.
  lines.Set(0, lines[2]);
  lines.Set(1, std::string(lines[1]) + "+");
  EXPECT_EQ(before, "bb");  // the old bytes stay where they were
  EXPECT_TRUE(lines == (StringList{"ccc", "bb+", "ccc"}));
  lines.MoveLine(2, 1);
  lines.Set(1, "new");
  EXPECT_TRUE(lines == (StringList{"ccc", "new", "bb+"}));
  lines.Insert(0, "head");
  lines.Insert(lines.size(), "tail");
  EXPECT_TRUE(lines == (StringList{"head", "ccc", "new", "bb+", "tail"}));
  lines.resize(2);
  EXPECT_TRUE(lines == (StringList{"head", "ccc"}));
  lines.resize(3);
  EXPECT_TRUE(lines == (StringList{"head", "ccc", ""}));
  lines.clear();
  EXPECT_TRUE(lines.empty());
  lines.push_back("again");
  EXPECT_TRUE(lines == StringList{"again"});
}

TEST(ReportLines, CopiesOwnTheirBytesAndMovesKeepThem) {
  TReportLines lines = {"one", "two"};
  TReportLines copy = lines;
  EXPECT_NE(copy[0].data(), lines[0].data());
  lines.Set(0, "changed");
  lines.clear();
  EXPECT_TRUE(copy == (StringList{"one", "two"}));
  const std::string_view two = copy[1];
  TReportLines moved = std::move(copy);
  EXPECT_EQ(moved[1].data(), two.data());
  copy = moved;
  EXPECT_TRUE(copy == moved);
  EXPECT_FALSE(copy == TReportLines({"one"}));
}

TEST(ReportLines, WrittenAsAFileEntryByEntry) {
  test::TempFolder folder;
  const std::string path = folder.File("report.txt");
  TReportLines lines = {"<html>\r\n<head>", "Zażółć", ""};
  SaveTextEntries(path, lines.Views(), TextEncoding::Ansi, "windows-1250");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "<html>\r\n<head>\r\nZa\xbf\xf3\xb3\xe6\r\n\r\n");
}

}  // namespace
}  // namespace kelvano
