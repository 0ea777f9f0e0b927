// `kelvano report --pdf`: the text report as a PDF of the preview's pages, alone and in a
// batch, and the usage rules of --pdf and --landscape.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "infra/text_file.h"
#include "services/report_pages.h"
#include "support/cli_runner.h"
#include "support/pdf_text.h"
#include "support/report_cli_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

const fs::path kJob = fs::path(KELVANO_TEST_DATA_DIR) / "report" / "job.rw5";
const fs::path kDemo = fs::path(KELVANO_SOURCE_DATA_DIR) / "demo" / "demo.rw5";

class ReportPdfCommand : public test::ReportCliTest {};

TEST_F(ReportPdfCommand, WritesTheTextReportOnNumberedA4PagesInBothOrientations) {
  const test::CliResult text = Report({kDemo.string(), "--text"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // These lines are the reference for both orientations: the PDF must contain them, and the
  // expected page count is computed from them.
  const std::vector<std::string> lines = SplitLines(text.out);
  for (const bool landscape : {false, true}) {
    const std::string out = (dir / (landscape ? "demo-landscape.pdf" : "demo.pdf")).string();
    std::vector<std::string> args{kDemo.string(), "--pdf", "-o", out};
    if (landscape) args.push_back("--landscape");
    const test::CliResult r = Report(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The signature is checked before the skip below, so a machine without the Poppler tools still
    // tests that a PDF is written.
    ASSERT_EQ(test::ReadWholeFile(out).compare(0, 5, "%PDF-"), 0);
    if (!test::HavePopplerTools()) GTEST_SKIP() << test::kNoPopplerTools;
    const std::vector<std::string> extracted = test::PdfTextLines(out);
    // Comparing with an empty list, rather than asking whether the result is empty, makes a
    // failure print the lines that were lost.
    EXPECT_EQ(test::LinesNotWholeInPdf(lines, extracted), std::vector<std::string>{});
    // The expected count comes from the page generator itself and so follows a change of the demo
    // job or of the page layout.
    const std::size_t pages = GenerateA4ReportPages(lines, landscape).pages.size();
    EXPECT_EQ(test::PdfInfo(out, "Pages"), std::to_string(pages));
    // The title is the stem of the raw file, not of the output: it is "demo" for
    // "demo-landscape.pdf" too.
    EXPECT_EQ(test::PdfInfo(out, "Title"), "demo");
    EXPECT_NE(std::find(extracted.begin(), extracted.end(),
                        "Strona " + std::to_string(pages) + " z " + std::to_string(pages)),
              extracted.end());
  }
}

TEST_F(ReportPdfCommand, IsTheTextReportWhateverStyleTheSettingsHold) {
  // Settings that choose HTML, which --pdf has to override.
  Write("settings.ini", "[TRadioButton]\r\nRadioButtonTxtMode=0\r\nRadioButtonHtmlMode=1\r\n");
  const std::string out = (dir / "job.pdf").string();
  const test::CliResult r = Report({kJob.string(), "--pdf", "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  if (!test::HavePopplerTools()) GTEST_SKIP() << test::kNoPopplerTools;
  const std::vector<std::string> extracted = test::PdfTextLines(out);
  // Table markup in the extracted text would mean that the HTML report had been put on the pages.
  for (const std::string& line : extracted) EXPECT_EQ(line.find("<td"), std::string::npos) << line;
  // --text is needed here, as the settings above would otherwise give HTML to compare with.
  const test::CliResult text = Report({kJob.string(), "--text"});
  EXPECT_EQ(test::LinesNotWholeInPdf(SplitLines(text.out), extracted), std::vector<std::string>{});
}

TEST_F(ReportPdfCommand, BatchWritesOnePdfPerRawFile) {
  const fs::path outDir = dir / "reports";
  const test::CliResult r =
      Report({"--batch", kJob.string(), kDemo.string(), "-o", outDir.string(), "--pdf"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("2 reported, 0 failed"), std::string::npos) << r.out;
  for (const char* name : {"job.pdf", "demo.pdf"})
    EXPECT_EQ(test::ReadWholeFile(outDir / name).compare(0, 5, "%PDF-"), 0) << name;
  // The PDF replaces the text report; it is not written beside it.
  EXPECT_FALSE(fs::exists(outDir / "job.txt"));
}

TEST_F(ReportPdfCommand, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{kJob.string(), "--pdf"}, "--pdf needs -o OUT.pdf"},
      {{kJob.string(), "--pdf", "--html", "-o", "x.pdf"}, "leave out --html"},
      {{kJob.string(), "--landscape", "-o", "x.txt"}, "--landscape applies to --pdf only"},
  };
  for (const auto& c : cases) {
    const test::CliResult r = Report(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The name is relative, so a PDF would land in the working directory and not in dir. A refused
  // command line must write nothing.
  EXPECT_FALSE(fs::exists("x.pdf"));
}

TEST_F(ReportPdfCommand, APdfThatCannotBeWrittenIsAnErrorNamingIt) {
  // The folder is never created: unlike --batch, which makes its output folder, a single report
  // expects it to exist. The message must name the output, not the raw file.
  const std::string out = (dir / "no-such-folder" / "job.pdf").string();
  const test::CliResult r = Report({kJob.string(), "--pdf", "-o", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(out), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelvano
