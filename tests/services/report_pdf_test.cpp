// The PDF of a text report: every line comes back whole from the PDF's text, Polish letters
// intact, pages as the page generator lays them out, numbered, with the job's name as title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "services/report_pdf.h"
#include "support/pdf_text.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

using test::LinesNotWholeInPdf;
using test::PdfInfo;
using test::PdfTextLines;

// A report of `count` lines of the point table's width, each line's number at both ends so
// that a line cut at the page edge or dropped at a page break shows.
std::vector<std::string> PointTableLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "L%04d        15:20:21 Fix    114.026    -22.064    -64.799    7645033.677  "
                  "2616985.236  -1.495   10  16  1.2  0.006  0.009  Wysokość_żółć_%04d",
                  i, i);
    // The padding makes a line of 142 characters, 148 bytes in UTF-8 because six Polish letters
    // take two bytes each, so the 200-byte buffer holds it uncut. For i = 7 it runs from "L0007"
    // to "_0007".
    lines.push_back(line);
  }
  return lines;
}

// Gives these tests their suite name. The folder `dir` and the helper Write come from the base
// fixture.
class ReportPdfFile : public test::TempDirTest {};

TEST_F(ReportPdfFile, EveryLineOfA300LineReportComesBackWholeInBothOrientations) {
  if (!test::HavePopplerTools()) GTEST_SKIP() << test::kNoPopplerTools;
  const std::vector<std::string> report = PointTableLines(300);
  // Guards the test data: with narrow lines the checks below could pass without showing that a
  // wide line fits on the page.
  ASSERT_GE(WidestLine(report), 140u);
  for (const bool landscape : {false, true}) {
    const std::string path = (dir / (landscape ? "landscape.pdf" : "portrait.pdf")).string();
    ASSERT_TRUE(SaveReportPdf(path, report, {"job 24163", landscape}).success());
    const std::vector<std::string> text = PdfTextLines(path);
    // An empty list means no report line was lost or cut; on failure the comparison prints the
    // lines concerned.
    EXPECT_EQ(LinesNotWholeInPdf(report, text), std::vector<std::string>{}) << path;
    // The page generator is run on the same input, so the PDF's page count is checked against the
    // layout itself. The fixed counts then pin that layout: 300 lines on 3 portrait pages average
    // 100 a page, on 6 landscape pages 50.
    const std::size_t pages = GenerateA4ReportPages(report, landscape).pages.size();
    EXPECT_EQ(pages, landscape ? 6u : 3u);
    EXPECT_EQ(PdfInfo(path, "Pages"), std::to_string(pages)) << path;
    EXPECT_EQ(PdfInfo(path, "Title"), "job 24163");
    // A4 in points: 210 mm / 25.4 * 72 = 595.276 and 297 mm gives 841.89; landscape swaps the two.
    // A substring is searched, so further text in the field does no harm.
    EXPECT_NE(PdfInfo(path, "Page size").find(landscape ? "841.89 x 595.276" : "595.276 x 841.89"),
              std::string::npos)
        << PdfInfo(path, "Page size");
    for (std::size_t page = 1; page <= pages; ++page) {
      // Compared with entire text lines, so a footer run together with report text would not count
      // as found.
      const std::string footer = "Strona " + std::to_string(page) + " z " + std::to_string(pages);
      EXPECT_NE(std::find(text.begin(), text.end(), footer), text.end()) << footer;
    }
  }
}

TEST_F(ReportPdfFile, AWideLineIsNotCutAtThePageEdge) {
  if (!test::HavePopplerTools()) GTEST_SKIP() << test::kNoPopplerTools;
  std::vector<std::string> report = PointTableLines(20);
  // Just the fourth line grows, to 142 + 31 = 173 characters. A layout that took its width from
  // the first line would cut this one.
  report[3] += "  STMH/STILL UNABLE TO OPEN END";  // 150 and more characters
  const std::string path = (dir / "wide.pdf").string();
  ASSERT_TRUE(SaveReportPdf(path, report, {"wide", false}).success());
  EXPECT_EQ(LinesNotWholeInPdf(report, PdfTextLines(path)), std::vector<std::string>{});
}

TEST_F(ReportPdfFile, LinesWithBreaksAndMalformedTextAreLaidOutAsLines) {
  if (!test::HavePopplerTools()) GTEST_SKIP() << test::kNoPopplerTools;
  const std::string path = (dir / "odd.pdf").string();
  // One element holding CR LF has to come out as two lines. The byte 0xff cannot occur in valid
  // UTF-8; for that element and the empty one the test asks just that saving succeeds and the
  // report stays on one page.
  ASSERT_TRUE(
      SaveReportPdf(path, {"first\r\nsecond", std::string("bad \xff byte"), ""}, {"", false})
          .success());
  const std::vector<std::string> text = PdfTextLines(path);
  EXPECT_EQ(LinesNotWholeInPdf({"first", "second"}, text), std::vector<std::string>{});
  EXPECT_EQ(PdfInfo(path, "Pages"), "1");
}

TEST_F(ReportPdfFile, AnEmptyReportIsOneNumberedPage) {
  const std::string bytes = ReportPdf({}, {"empty", false});
  // Checked before the skip below, so this part of the test also runs where the PDF tools are not
  // installed.
  ASSERT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  if (!test::HavePopplerTools()) GTEST_SKIP() << test::kNoPopplerTools;
  const std::string path = Write("empty.pdf", bytes);
  EXPECT_EQ(PdfInfo(path, "Pages"), "1");
  const std::vector<std::string> text = PdfTextLines(path);
  EXPECT_NE(std::find(text.begin(), text.end(), "Strona 1 z 1"), text.end());
}

TEST_F(ReportPdfFile, ReportsAreWrittenFromSeveralThreadsAtOnce) {
  const std::vector<std::string> report = PointTableLines(150);
  const std::string alone = ReportPdf(report, {"t", false});
  // Sized before the threads start: each thread assigns its own element and the vector never
  // reallocates, so no lock is needed. The report is shared but merely read.
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&, i] { results[i] = ReportPdf(report, {"t", false}); });
  // The results may be read once the threads are joined, not before.
  for (std::thread& t : threads) t.join();
  for (const std::string& bytes : results) {
    EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
    // The same pages; the creation date may differ by a second.
    EXPECT_NEAR(static_cast<double>(bytes.size()), static_cast<double>(alone.size()), 64);
  }
}

TEST_F(ReportPdfFile, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  // The parent folder "missing" is never created, so opening the file fails whatever rights the
  // test runs with.
  const std::string path = (dir / "missing" / "r.pdf").string();
  const TExportResult result = SaveReportPdf(path, {"a"}, {"", false});
  EXPECT_FALSE(result.success());
  EXPECT_TRUE(result.writtenFiles.empty());
  ASSERT_EQ(result.diagnostics.size(), 1u);
  // The caller has to learn which file failed, both from the diagnostic's field and from the
  // readable text.
  EXPECT_EQ(result.diagnostics[0].file, path);
  EXPECT_NE(result.text().find(path), std::string::npos) << result.text();
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace kelvano
