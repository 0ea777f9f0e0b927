// The spool file of a report's body lines: lines read back as taken (empty ones, ones with
// line breaks of their own, long ones), read again, and put in their place among the
// document's lines; a document whose lines are partly in a spool is never written without it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/report_spool.h"

namespace kelvano {
namespace {

StringList ReadBack(TReportSpool& spool) {
  StringList lines;
  EXPECT_TRUE(spool.ForEach([&lines](std::string_view line) { lines.emplace_back(line); }));
  return lines;
}

TEST(ReportSpool, LinesComeBackAsTakenAndInTheirPlace) {
  TReportSpool spool;
  ASSERT_TRUE(spool.Usable());
  EXPECT_EQ(spool.Sink(), &spool);
  const StringList taken = {"first", "", "two\r\nlines", std::string(200000, 'x'), "last"};
  for (const std::string& line : taken) spool.Take(line);
  EXPECT_EQ(ReadBack(spool), taken);
  spool.Take("more");
  StringList more = taken;
  more.push_back("more");
  EXPECT_EQ(ReadBack(spool), more);  // read again from the start, with what came since

  TReportDocument report;
  report.lines = {"head", "tail"};
  report.sunkAt = 1;
  report.sunkLines = more.size();
  StringList whole;
  ASSERT_TRUE(ForEachReportEntry(report, &spool,
                                 [&whole](std::string_view line) { whole.emplace_back(line); }));
  StringList expected = {"head"};
  expected.insert(expected.end(), more.begin(), more.end());
  expected.push_back("tail");
  EXPECT_EQ(whole, expected);
  EXPECT_THROW(ForEachReportEntry(report, nullptr, [](std::string_view) {}), std::logic_error);

  // A document that handed nothing over is its lines.
  report.sunkLines = 0;
  whole.clear();
  ASSERT_TRUE(ForEachReportEntry(report, nullptr,
                                 [&whole](std::string_view line) { whole.emplace_back(line); }));
  EXPECT_EQ(whole, (StringList{"head", "tail"}));
}

}  // namespace
}  // namespace kelvano
