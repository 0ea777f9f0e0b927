// The body's lines handed to a sink as they are settled: the report put together from the
// document's lines and the sink's is the report made without one, whatever the step, the
// form and the template (underlines next to and across the lines handed over, lists and
// keywords after the body, two bodies, control bytes), and the side lists stay the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/report_document.h"
#include "engine/report_line_sink.h"
#include "engine/report_rows.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

class TCollectingSink final : public TReportLineSink {
 public:
  void Take(std::string_view line) override { lines.emplace_back(line); }
  StringList lines;
};

StringList Assembled(const TReportDocument& report, const StringList& sunk) {
  StringList out;
  const std::size_t at = report.sunkLines > 0 ? report.sunkAt : report.lines.size();
  for (std::size_t n = 0; n < at; ++n) out.emplace_back(report.lines[n]);
  out.insert(out.end(), sunk.begin(), sunk.end());
  for (std::size_t n = at; n < report.lines.size(); ++n) out.emplace_back(report.lines[n]);
  return out;
}

// A job whose body has "=" lines of its own: first, in runs of one to three, between points,
// with a control byte, and last.
StringList JobLines() {
  StringList job = {"RG,TX=====", "JB,NMsite,DT05-24-2016,TM10:41:07",
                    "--Entered Rover HR: 2.0000 m, Vertical", "LS,HR2.0000"};
  for (int n = 1; n <= 24; ++n) {
    const std::string name = std::to_string(n);
    job.push_back("GS,PN" + name + ",N " + std::to_string(500 + n) + ".000,E 300.000,EL100.000");
    if (n % 3 == 0) job.push_back("RG,TXnote " + name);
    for (int k = 0; k < n % 4; ++k) job.push_back("RG,TX=====");
    if (n == 10) job.push_back("RG,TX==\x01==");
  }
  job.push_back("RG,TX=====");
  return job;
}

TEST(ReportLineSink, TheReportPutTogetherIsTheReportMadeWhole) {
  test::TempFolder folder;
  const TRawInput input = ReadRawInput(folder.WriteLines("job.rw5", JobLines()));
  const std::vector<StringList> templates = {
      {"$REPORT"},
      {"RAPORT", "$REPORT"},
      {"RAPORT", "=====", "$REPORT", "=====", "after"},
      {"Data: $DATAR", "$RT? $EUPOS_INFO", "$REPORT", "$WYKAZ_WSP", "tail $DATAR"},
      {"A", "$REPORT", "middle", "=====", "$REPORT", "end"},
      {"A", "$REPORT", "$DATAR", "$REPORT"},
  };
  TReportServices services;
  services.today = [] { return std::string("07-06-2024"); };
  for (const bool html : {false, true}) {
    for (const StringList& tpl : templates) {
      TReportOptions options;
      options.style.html = html;
      options.style.text = !html;
      options.templateLines = tpl;
      const TReportDocument whole = MakeReport(input, options, services);
      const StringList expected = whole.lines.ToStrings();
      for (const std::size_t step : {0, 1, 2, 3, 5, 4096}) {
        TCollectingSink sink;
        TReportControl control;
        control.bodySink = &sink;
        control.bodySinkStep = step;
        const TReportDocument parts = MakeReport(input, options, services, control);
        const std::string what = (html ? "html " : "text ") + tpl.front() + " ... " +
                                 tpl.back() + ", step " + std::to_string(step);
        EXPECT_EQ(Assembled(parts, sink.lines), expected) << what;
        EXPECT_EQ(parts.sunkLines, sink.lines.size()) << what;
        if (step < 4096) EXPECT_GT(sink.lines.size(), 20u) << what;
        // The rows the exports and quality control read (with each point's report line).
        EXPECT_EQ(QualityLines(parts.quality), QualityLines(whole.quality)) << what;
        EXPECT_EQ(VectorLines(parts.vectors), VectorLines(whole.vectors)) << what;
        EXPECT_EQ(BaseLines(parts.bases), BaseLines(whole.bases)) << what;
        ASSERT_EQ(parts.points.size(), whole.points.size()) << what;
        for (std::size_t n = 0; n < whole.points.size(); ++n)
          EXPECT_EQ(parts.points[n].nr, whole.points[n].nr) << what;
        EXPECT_EQ(parts.rplineoffset, whole.rplineoffset) << what;
      }
    }
  }
}

// The report alone, as the command writes it: the same lines and points, and none of the
// quality rows and vectors only quality control and the exports read.
TEST(ReportLineSink, AReportWithoutTheExportRowsHasTheSameLinesAndPoints) {
  test::TempFolder folder;
  const TRawInput input = ReadRawInput(folder.WriteLines("job.rw5", JobLines()));
  TReportOptions options;
  options.templateLines = {"$REPORT", "$WYKAZ_WSP"};
  const TReportDocument whole = MakeReport(input, options);
  ASSERT_FALSE(whole.quality.empty());
  TReportControl control;
  control.keepExportRows = false;
  const TReportDocument alone = MakeReport(input, options, {}, control);
  EXPECT_TRUE(alone.lines == whole.lines);
  EXPECT_EQ(alone.points.size(), whole.points.size());
  EXPECT_EQ(BaseLines(alone.bases), BaseLines(whole.bases));
  EXPECT_TRUE(alone.quality.empty());
  EXPECT_TRUE(alone.vectors.empty());
}

}  // namespace
}  // namespace kelvano
