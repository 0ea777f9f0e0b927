// Reports made at the same time in separate threads must be exactly the reports made alone:
// different files and formats, options, precisions, templates, text and HTML. Built with
// ThreadSanitizer by ./test.sh as well, where any data race fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "engine/report_templates.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

// The rows in Cases() fill this by position, so a field added or moved here means changing each
// row there.
struct ReportCase {
  std::string file;
  int templateNumber;  // 1..3: a built-in template
  bool html;
  int precXY, precH, precBL;
  // A plain function pointer, so only lambdas without captures fit. A case thus carries no state
  // that threads could share.
  void (*adjust)(TReportOptions&);  // more options; may be null
};

// Goes one folder up from the test data macro, because the cases also use the data of other test
// folders, such as import/data and engine/data.
std::string TestData(const std::string& relative) {
  return (fs::path(KELVANO_TEST_DATA_DIR).parent_path() / relative).string();
}

std::string ShippedData(const std::string& relative) {
  return (fs::path(KELVANO_SOURCE_DATA_DIR) / relative).string();
}

// Neighbouring cases differ in style, template or decimals, and the first three read the same file
// with 3, 2 and 4 plane decimals, so a setting leaking from one report into another shows in the
// text. The cancellation test relies on the first two entries.
std::vector<ReportCase> Cases() {
  return {
      {ShippedData("demo/demo.rw5"), 1, false, 3, 3, 7, nullptr},
      {ShippedData("demo/demo.rw5"), 2, true, 2, 2, 5, nullptr},
      {ShippedData("demo/demo.rw5"), 3, false, 4, 4, 9,
       [](TReportOptions& o) {
         o.pointColumns.date = true;
         o.pointColumns.antennaHeight = true;
         o.wgs84.geographic = true;
       }},
      {TestData("data/report/job.rw5"), 1, true, 3, 1, 7, nullptr},
      {TestData("import/data/landstar_en.csv"), 1, false, 2, 3, 6, nullptr},
      {TestData("import/data/survx_pl.txt"), 2, true, 3, 3, 7,
       [](TReportOptions& o) { o.wgs84.increments = false, o.wgs84.cartesian = true; }},
      {TestData("import/data/job_rtk.jxl"), 3, true, 4, 2, 8, nullptr},
      {TestData("import/data/egstar_points.dat"), 1, false, 1, 1, 1, nullptr},
      {TestData("import/data/xpad_job.raw"), 2, false, 3, 3, 7,
       [](TReportOptions& o) { o.precision.asRms = false, o.precision.asMpMh = true; }},
      {TestData("import/data/survey_gnss.xml"), 1, true, 3, 3, 7, nullptr},
      {TestData("engine/data/points/statistics_scan.rw5"), 1, false, 2, 2, 4, nullptr},
      {TestData("engine/data/points/survx_base.rw5"), 3, true, 3, 3, 7,
       [](TReportOptions& o) { o.averaging.enabled = true; }},
  };
}

TReportOptions OptionsOf(const ReportCase& c) {
  TReportOptions o;
  o.style.html = c.html;
  o.style.text = !c.html;
  o.display.planeDecimals = c.precXY;
  o.display.heightDecimals = c.precH;
  o.display.latLonDecimals = c.precBL;
  o.templateNumber = c.templateNumber;
  // Numbers count from 1 and the array from 0. A templateNumber of 0 would wrap to a huge index,
  // so it must stay within 1 to 3.
  o.templateLines = TemplateTextToLines(
      DecodeTemplateText(BuiltInReportTemplates()[static_cast<std::size_t>(c.templateNumber - 1)]));
  // Runs last so that a case can override what was set above.
  if (c.adjust) c.adjust(o);
  return o;
}

TReportServices FixedServices() {
  TReportServices services;
  // A fixed day keeps the texts equal when the run passes midnight between the reports made alone
  // and those made together.
  services.today = [] { return std::string("07-06-2024"); };
  return services;
}

// Everything of a report a caller can see, as one text.
std::string Fingerprint(const TReportDocument& d) {
  std::string text = d.html ? "html\n" : "text\n";
  for (const std::string_view line : d.lines) text.append(line) += '\n';
  // A point without a height gives "-", which keeps it apart from one at 0.0000. Coordinates are
  // compared to four decimals, whatever precision the report itself prints.
  for (const tsppoint& p : d.points)
    text += p.nr + " " + p.kod + " " + FormatFixed(4, p.x) + " " + FormatFixed(4, p.y) + " " +
            (p.h ? FormatFixed(4, *p.h) : std::string("-")) + " " + p.date + "\n";
  for (const std::string& line : BaseLines(d.bases)) text += line + "\n";
  for (const std::string& line : VectorLines(d.vectors)) text += line + "\n";
  for (const std::string& line : QualityLines(d.quality)) text += line + "\n";
  const std::string system = d.recognizedSystem.Failed() ? "(not recognised)"
                                                          : d.recognizedSystem.Name();
  return text + "system " + system + "\nwarning " + d.warning() + "\n";
}

// Input, options and services are all made anew in each call, so threads calling this share
// nothing through the test itself.
std::string ReportAlone(const ReportCase& c) {
  const TRawInput input = ReadRawInput(c.file);
  return Fingerprint(MakeReport(input, OptionsOf(c), FixedServices()));
}

TEST(ConcurrentReports, EqualTheSameReportsMadeAlone) {
  const std::vector<ReportCase> cases = Cases();
  ASSERT_GE(cases.size(), 8u);
  std::vector<std::string> alone;
  for (const ReportCase& c : cases) {
    alone.push_back(ReportAlone(c));
    // Two empty reports would also be equal, so each reference must have real content before it is
    // compared.
    ASSERT_GT(alone.back().size(), 100u) << c.file;
  }

  constexpr int kRounds = 3;
  // Sized before any thread starts and not resized afterwards: each thread writes only its own
  // element, so no lock is needed. Twelve cases in three rounds make 36 threads, and threads 0, 12
  // and 24 make the same report at once.
  std::vector<std::string> together(cases.size() * kRounds);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < together.size(); ++k) {
    // `k` is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined below. Each one waits for `go`, so that
    // early threads do not finish before the last is created.
    threads.emplace_back([&, k] {
      while (!go.load()) std::this_thread::yield();
      // Each thread reads its own file and makes its report from start to end.
      try {
        together[k] = ReportAlone(cases[k % cases.size()]);
      } catch (const std::exception& e) {
        // An exception leaving a thread function would end the whole program. As text it fails
        // only the comparison of its own case.
        together[k] = std::string("failed: ") + e.what();
      }
    });
  }
  go = true;
  for (std::thread& t : threads) t.join();

  for (std::size_t k = 0; k < together.size(); ++k)
    EXPECT_EQ(together[k], alone[k % cases.size()]) << cases[k % cases.size()].file;
}

TEST(ConcurrentReports, ACancelledReportStopsWithoutDisturbingTheOthers) {
  const std::vector<ReportCase> cases = Cases();
  const TRawInput input = ReadRawInput(cases[0].file);
  TTextLines longJob;
  // The demo job repeated 300 times gives a run long enough to be stopped midway. The other fields
  // of the input are kept and only the lines are replaced.
  for (int copy = 0; copy < 300; ++copy)
    for (const std::string_view line : input.lines) longJob.push_back(line);
  TRawInput big = input;
  big.lines = longJob;

  std::atomic<bool> cancel{false};
  std::size_t lastProgress = 0;
  TReportControl control;
  control.cancel = &cancel;
  control.progress = [&](std::size_t done, std::size_t total) {
    lastProgress = done;
    // Asks for the stop at the halfway mark: with a total of 1000, from 500 on. `lastProgress` is
    // a plain variable, so this must run on the thread that calls MakeReport.
    if (done * 2 >= total) cancel = true;
  };
  std::string other;
  std::thread neighbour([&] { other = ReportAlone(cases[1]); });
  // An EXPECT and not an ASSERT, since returning here would destroy a thread not yet joined and
  // end the program.
  EXPECT_THROW(MakeReport(big, OptionsOf(cases[0]), FixedServices(), control), TReportCancelled);
  neighbour.join();
  EXPECT_GT(lastProgress, 0u);
  // Stopping short of the full line count shows that the work was really cut off and not merely
  // reported as cancelled at the end.
  EXPECT_LT(lastProgress, longJob.size());
  EXPECT_EQ(other, ReportAlone(cases[1]));
}

}  // namespace
}  // namespace kelvano
