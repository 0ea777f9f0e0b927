// `kelvano report --batch`: every report as the single command writes it, on one thread or
// several, past files that fail, and never two inputs into one report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/report_cli_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::RunCli;

// The parent of the data folder, since the fixtures lie both in "data" and in "import/data" beside
// it. The macro must not end in a slash: parent_path would then remove only the slash.
const fs::path kTestData = fs::path(KELVANO_TEST_DATA_DIR).parent_path();

// Gives each test an empty input folder inside the temporary one. Tests that need the usual jobs
// call CopyFixtures themselves; the others write their own files or rely on the folder being
// empty.
class ReportBatch : public test::ReportCliTest {
 protected:
  void SetUp() override {
    // The base goes first, because the input folder is placed under its dir.
    ReportCliTest::SetUp();
    in = dir / "in";
    fs::create_directories(in);
  }
  // One job of every format, and a ".jxl" that is no XML at all.
  void CopyFixtures() {
    // Eight readable jobs and the broken one make the "8 reported, 1 failed" that the tests count.
    // Their stems must stay different, as a report takes its name from the stem and two equal ones
    // make the batch refuse to start. A file added here changes the counts and belongs in
    // kReported too.
    const fs::path files[] = {kTestData / "data/report/job.rw5",
                              fs::path(KELVANO_SOURCE_DATA_DIR) / "demo/demo.rw5",
                              kTestData / "import/data/landstar_en.csv",
                              kTestData / "import/data/survx_pl.txt",
                              kTestData / "import/data/xpad_job.raw",
                              kTestData / "import/data/egstar_points.dat",
                              kTestData / "import/data/job_rtk.jxl",
                              kTestData / "import/data/survey_gnss.xml"};
    // copy_file throws when the target exists, so CopyFixtures can run only once in a test.
    for (const fs::path& f : files) fs::copy_file(f, in / f.filename());
    Write("in/broken.jxl", "this is no XML\n");
  }
  fs::path in;
};

// The reports named like the inputs; "broken" is left out.
const char* const kReported[] = {"job", "demo", "landstar_en", "survx_pl",
                                 "xpad_job", "egstar_points", "job_rtk", "survey_gnss"};

// The folder holds eleven entries, but "notes.pdf" has no supported extension and "sub.rw5" is a
// folder, so neither is reported nor counted as failed.
TEST_F(ReportBatch, ReportsEveryFileAsTheSingleCommandDoesAndNamesTheOneThatFails) {
  CopyFixtures();
  Write("in/notes.pdf", "not a raw file");
  fs::create_directories(in / "sub.rw5");
  for (const char* style : {"--text", "--html"}) {
    const std::string ext = std::string(style) == "--text" ? ".txt" : ".html";
    for (const char* threads : {"1", "2"}) {
      // A folder for each pair of style and thread count, such as "out--text1", so that no report
      // of an earlier run can satisfy the checks of a later one.
      const fs::path out = dir / (std::string("out") + style + threads);
      const test::CliResult r =
          Report({"--batch", in.string(), "-o", out.string(), "-j", threads, style});
      // One failed file is enough for status 1, although the other eight reports are written.
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("broken.jxl"), std::string::npos) << r.err;
      EXPECT_NE(r.out.find("8 reported, 1 failed"), std::string::npos) << r.out;
      EXPECT_FALSE(fs::exists(out / ("broken" + ext)));
      EXPECT_FALSE(fs::exists(out / ("notes" + ext)));
      size_t files = 0;
      for (const auto& entry : fs::directory_iterator(out)) files += entry.is_regular_file();
      EXPECT_EQ(files, 8u) << "no temporary file stays behind";
      for (const char* name : kReported) {
        // kReported holds stems only, so the extension is taken from the entry found in the
        // folder. Each name must have its file there, since the result is dereferenced at once.
        const fs::path input = *std::find_if(
            fs::directory_iterator(in), fs::directory_iterator(),
            [&](const fs::directory_entry& e) { return e.path().stem() == name; });
        // Kept outside the input folder: ".txt" is also a raw file extension, and the next batch
        // would take "job_alone.txt" for a job.
        const fs::path alone = dir / (std::string(name) + "_alone" + ext);
        const test::CliResult single =
            Report({input.string(), style, "-o", alone.string()});
        ASSERT_EQ(single.exitCode, 0) << single.err;
        // Byte for byte, for one thread and for two, so neither the batch nor its threads may
        // leave a trace in a report.
        EXPECT_EQ(ReadWholeFile(out / (name + ext)), ReadWholeFile(alone))
            << name << " " << style << " -j " << threads;
      }
    }
  }
}

// The missing file stands between two good ones, so the last report shows that the batch goes on
// after a failure. Without a style option the reports are text.
TEST_F(ReportBatch, FilesGivenOneByOneAndAMissingOne) {
  CopyFixtures();
  const fs::path out = dir / "out";
  const test::CliResult r = Report({"--batch", (in / "job.rw5").string(),
                                    (dir / "missing.rw5").string(),
                                    (in / "landstar_en.csv").string(), "-o", out.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("missing.rw5"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2 reported, 1 failed"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(out / "job.txt"));
  EXPECT_TRUE(fs::exists(out / "landstar_en.txt"));
}

// A file of the folder with a supported extension that cannot be read (a link whose target
// is gone) fails with its reason, as a file named on the command line does; a link to a
// folder is no file.
TEST_F(ReportBatch, AFileOfTheFolderThatCannotBeReadIsNamedAndCounted) {
  fs::copy_file(kTestData / "data/report/job.rw5", in / "job.rw5");
  // The target is never created, so the link has the right extension but nothing behind it.
  fs::create_symlink(dir / "gone.rw5", in / "dangling.rw5");
  fs::create_directories(dir / "folder");
  fs::create_directory_symlink(dir / "folder", in / "linked.rw5");
  const fs::path out = dir / "out";
  const test::CliResult r = Report({"--batch", in.string(), "-o", out.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("dangling.rw5"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not found"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("linked.rw5"), std::string::npos) << r.err;
  // One and one: the link to a folder counts neither as reported nor as failed.
  EXPECT_NE(r.out.find("1 reported, 1 failed"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(out / "job.txt"));
  EXPECT_FALSE(fs::exists(out / "dangling.txt"));
}

TEST_F(ReportBatch, AllReportedExitsZero) {
  CopyFixtures();
  fs::remove(in / "broken.jxl");
  // Neither "a" nor "a/b" exists yet; the batch has to create both.
  const test::CliResult r = Report({"--batch", in.string(), "-o", (dir / "a/b").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("8 reported, 0 failed"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir / "a/b/job_rtk.txt"));
}

// The catalog file reaches every report of the batch, as it reaches a single report.
TEST_F(ReportBatch, TheCatalogFileReachesEveryReport) {
  // Each job has one point, named like a catalog point with an apostrophe added, and slightly off
  // it: N 100.004 against 100.000 here, E 200.003 against 200.000 in the next.
  Write("in/a.rw5", "GS,PN21',N 100.004,E 100.000,EL5.000\n");
  Write("in/b.rw5", "GS,PN22',N 200.000,E 200.003,EL5.000\n");
  const std::string catalog =
      Write("catalog.txt", "21 100.000 100.000 5.000 K\n22 200.000 200.000 5.000 K\n");
  const fs::path out = dir / "out";
  const test::CliResult r =
      Report({"--batch", in.string(), "-o", out.string(), "--catalog", catalog});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* name : {"a", "b"}) {
    const std::string alone = (dir / (std::string(name) + "_alone.txt")).string();
    ASSERT_EQ(Report({(in / (std::string(name) + ".rw5")).string(), "--catalog", catalog, "-o",
                      alone}).exitCode, 0);
    const std::string batch = ReadWholeFile(out / (std::string(name) + ".txt"));
    EXPECT_EQ(batch, ReadWholeFile(alone)) << name;
    // Equality alone would also hold if both commands ignored the catalog, so the text that the
    // catalog brings in is looked for as well.
    EXPECT_NE(batch.find("pomiaru kontrolnego"), std::string::npos) << batch;
  }
}

TEST_F(ReportBatch, RefusesTwoInputsForOneReportAndReportsOverInputs) {
  CopyFixtures();
  // "landstar_en.csv" and "landstar_en.rw5" would both become "landstar_en.txt".
  fs::copy_file(in / "job.rw5", in / "landstar_en.rw5");
  const fs::path out = dir / "out";
  test::CliResult r = Report({"--batch", in.string(), "-o", out.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("would both be reported to"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out / "job.txt")) << "nothing is made";

  // A Landstar ".txt" job reported as text into its own folder would replace itself.
  fs::remove(in / "landstar_en.rw5");
  const std::string before = ReadWholeFile(in / "survx_pl.txt");
  r = Report({"--batch", in.string(), "-o", in.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("would replace it"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(in / "survx_pl.txt"), before);
  // The refusal concerns one file, yet no other report is written either: the output names are
  // checked before the first report.
  EXPECT_FALSE(fs::exists(in / "job.txt"));
}

TEST_F(ReportBatch, UsageErrors) {
  // Each command line breaks one rule. "x.rw5" need not exist, as the arguments are checked before
  // a file is opened.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--batch", "x.rw5"}, "--batch needs -o OUTDIR"},
      {{"--batch", "x.rw5", "-o", "out", "-j", "0"}, "-j needs a number"},
      {{"--batch", "x.rw5", "-o", "out", "-j", "two"}, "-j needs a number"},
      {{"x.rw5", "-j", "2"}, "-j applies to --batch only"},
      {{"x.rw5", "y.rw5"}, "expected one FILE"},
  };
  for (const auto& c : cases) {
    const test::CliResult r = Report(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A correct command line with nothing to report is a failure of the run, status 1, not a usage
  // error. It needs the input folder as SetUp leaves it, empty.
  const test::CliResult empty = Report({"--batch", in.string(), "-o", (dir / "out").string()});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.err.find("no raw files"), std::string::npos) << empty.err;
}

TEST_F(ReportBatch, AnOutputThatIsAFileIsRefused) {
  CopyFixtures();
  // Takes the name of the output folder with an ordinary file, so the folder cannot be made.
  Write("out", "a file");
  const test::CliResult r = Report({"--batch", in.string(), "-o", (dir / "out").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("not a folder"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelvano
