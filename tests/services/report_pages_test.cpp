// The pages of a printed text report: the margins and font sizes of both orientations, the
// lines per page, where pages break, the font fitted to a wide report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/report_pages.h"

namespace kelvano {
namespace {

TEST(ReportPageLayout, MarginsAndFontFollowThePageHeightInBothOrientations) {
  struct Case {
    const char* name;
    double width, height;
    bool landscape;
    double left, top, bottom, font;
    int linesPerPage;
  };
  // A4: H = 841.89 pt upright, 595.28 pt on its side; left 8 % of H, top 5 % (8 % on its
  // side), bottom 5 %, rounded; lines of 1.1328 × the font size.
  const Case cases[] = {
      {"A4 portrait", kA4ShortSidePt, kA4LongSidePt, false, 67, 42, 42, 6, 111},
      {"A4 landscape", kA4LongSidePt, kA4ShortSidePt, true, 48, 48, 30, 8, 57},
      {"Letter portrait", 612, 792, false, 63, 40, 40, 6, 104},
  };
  for (const Case& c : cases) {
    const TReportPageLayout layout = ReportPageLayout(c.width, c.height);
    EXPECT_EQ(layout.landscape, c.landscape) << c.name;
    EXPECT_EQ(layout.leftMargin, c.left) << c.name;
    EXPECT_EQ(layout.topMargin, c.top) << c.name;
    EXPECT_EQ(layout.bottomMargin, c.bottom) << c.name;
    EXPECT_EQ(layout.fontSize, c.font) << c.name;
    EXPECT_DOUBLE_EQ(layout.lineHeight, c.font * 1.1328) << c.name;
    EXPECT_EQ(layout.linesPerPage, c.linesPerPage) << c.name;
    // The last line ends above the bottom margin.
    EXPECT_LE(layout.LineTop(layout.linesPerPage - 1) + layout.lineHeight,
              c.height - c.bottom + 1e-9)
        << c.name;
  }
}

TEST(ReportPageLayout, AReportOfUsualWidthFitsAnA4SheetEitherWay) {
  // The widest lines of the point table are about 140 characters.
  EXPECT_EQ(ReportPageLayout(kA4ShortSidePt, kA4LongSidePt, 140).fontSize, 6);
  EXPECT_GE(ReportPageLayout(kA4ShortSidePt, kA4LongSidePt).columns, 143);
  EXPECT_GE(ReportPageLayout(kA4LongSidePt, kA4ShortSidePt).columns, 162);
}

TEST(ReportPageLayout, AWiderReportGetsASmallerFontInsteadOfLinesCutAtTheEdge) {
  for (const bool landscape : {false, true}) {
    const double width = landscape ? kA4LongSidePt : kA4ShortSidePt;
    const double height = landscape ? kA4ShortSidePt : kA4LongSidePt;
    for (const std::size_t widest : {149u, 180u, 200u}) {
      const TReportPageLayout layout = ReportPageLayout(width, height, widest);
      EXPECT_GE(static_cast<std::size_t>(layout.columns), widest) << widest;
      // The widest line ends inside the printable edge.
      EXPECT_LE(layout.leftMargin + widest * layout.fontSize * kReportCharAdvancePerPt,
                width - kRightReservePt + 1e-9)
          << widest;
      // No smaller than needed: a tenth of a point more would not fit.
      const double larger = layout.fontSize + 0.1;
      if (layout.fontSize < (landscape ? 8 : 6)) {
        EXPECT_GT(layout.leftMargin + widest * larger * kReportCharAdvancePerPt,
                  width - kRightReservePt)
            << widest;
      }
      EXPECT_GT(layout.linesPerPage, landscape ? 56 : 110) << widest;
    }
  }
  // Past the smallest size the font stays there.
  EXPECT_EQ(ReportPageLayout(kA4ShortSidePt, kA4LongSidePt, 1000).fontSize, kMinReportFontPt);
}

TEST(ReportPageLayout, WidestLineCountsCharactersWithoutTrailingBlanks) {
  EXPECT_EQ(WidestLine({}), 0u);
  EXPECT_EQ(WidestLine({"abc", "abcde   ", "ab"}), 5u);
  // "Wysokość" is 8 characters in 10 bytes.
  EXPECT_EQ(WidestLine({"Wysokość", "1234567"}), 8u);
}

TEST(GenerateReportPages, PagesBreakAfterTheLinesPerPage) {
  const TReportPageLayout layout = ReportPageLayout(kA4ShortSidePt, kA4LongSidePt);
  ASSERT_EQ(layout.linesPerPage, 111);
  struct Case {
    std::size_t lines;
    std::vector<TReportPage> pages;
  };
  const Case cases[] = {
      {0, {{0, 0}}},                         // an empty report: one empty page
      {1, {{0, 1}}},                         // one line: one page
      {111, {{0, 111}}},                     // a full page and no empty sheet after it
      {112, {{0, 111}, {111, 1}}},
      {300, {{0, 111}, {111, 111}, {222, 78}}},
  };
  for (const Case& c : cases) {
    const TReportPages pages = GenerateReportPages(c.lines, layout);
    ASSERT_EQ(pages.pages.size(), c.pages.size()) << c.lines;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      EXPECT_EQ(pages.pages[i].firstLine, c.pages[i].firstLine) << c.lines << " page " << i;
      EXPECT_EQ(pages.pages[i].lineCount, c.pages[i].lineCount) << c.lines << " page " << i;
    }
  }
}

TEST(GenerateReportPages, FromTheLinesFitsTheFontToTheWidestLine) {
  std::vector<std::string> lines(120, "short");
  lines[7] = std::string(149, 'x');
  const TReportPages upright = GenerateA4ReportPages(lines, false);
  EXPECT_LT(upright.layout.fontSize, 6);
  EXPECT_GE(upright.layout.columns, 149);
  EXPECT_EQ(upright.pages.size(), 2u);
  const TReportPages turned = GenerateA4ReportPages(lines, true);
  EXPECT_EQ(turned.layout.fontSize, 8);
  EXPECT_EQ(turned.pages.size(), 3u);  // 57 + 57 + 6
}

TEST(PageOfPagesText, NamesThePageAndTheTotal) {
  EXPECT_EQ(PageOfPagesText(2, 5), "Strona 2 z 5");
}

}  // namespace
}  // namespace kelvano
