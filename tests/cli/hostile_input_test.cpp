// Commands given hostile arguments and files: an output that is one of the inputs, a link, a
// pipe, a device or a folder; a job that is no XML; damaged times; UTF-8 without a mark.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Several tests depend on this exact text: they look for "101" in the report, for "JB,NMJOB" at
// the start of the rw5 output, and replace "EW2314,ET202320000" to damage a time. Change it only
// together with them.
const std::string kJob =
    "JB,NMJOB,DT05-14-2024,TM08:12:40\n"
    "GPS,PN101,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
    "--GS,PN101,N 5778538.9047,E 7502165.1873,EL105.8339,--GR\n"
    "--GT,PN101,SW2314,ST202311000,EW2314,ET202320000\n";

class HostileInput : public test::ReportCliTest {
 protected:
  // This runs before each test, so every test gets a newly written job and cannot be affected by
  // what another did to it.
  void SetUp() override {
    ReportCliTest::SetUp();
    job = Write("job.rw5", kJob);
  }
  std::string job;
};

// Every case writes to a file that the same command reads. The run must end with exit code 1, name
// the input in double quotes and leave its content unchanged. For the two links the message must
// name the job itself and not the path given to -o.
TEST_F(HostileInput, AnOutputThatIsAnInputIsRefused) {
  const std::string tpl = Write("t.txt", "$REPORT\n");
  const std::string table = Write("a.txt", "1.8,1,2\n");
  Write("settings.ini", "[A]\r\nx=1\r\n");
  const std::string linked = (dir / "linked.rw5").string();
  // A hard link is a second name for the same file with nothing to resolve, so comparing paths
  // cannot reveal it; the files themselves have to be compared.
  fs::create_hard_link(job, linked);
  const std::string symlinked = (dir / "symlinked.rw5").string();
  fs::create_symlink(job, symlinked);
  const struct {
    std::string command;
    std::vector<std::string> args;
    std::string named;  // the input the message names
  } cases[] = {
      {"report", {job, "-o", job}, job},
      {"report", {job, "-o", linked}, job},
      {"report", {job, "-o", symlinked}, job},
      {"report", {job, "--template", tpl, "-o", tpl}, tpl},
      {"report", {job, "--antenna-table", table, "-o", table}, table},
      {"report", {job, "-o", settings}, settings},
      {"export", {"coords", job, "-o", job}, job},
      {"rw5", {job, "-o", linked}, job},
      {"rw5", {job, "-o", settings}, settings},
  };
  for (const auto& c : cases) {
    const std::string before = ReadWholeFile(c.named);
    const test::CliResult r = Run(c.command, c.args);
    EXPECT_EQ(r.exitCode, 1) << c.command << " " << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find("\"" + c.named + "\""), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(c.named), before) << c.command << " " << c.args.back();
  }
}

// The companion files beside the raw file are inputs too, and so is every file the report is
// made from for --settings: storing the first-start settings there would rewrite it.
TEST_F(HostileInput, ACompanionOutputOrASettingsFileThatIsAnInputIsRefused) {
  // The companions are found by the job's base name, "job" with another extension. The exception
  // is site.loc below, which is tied to the job only by the last part of the Windows path stored
  // in job.inf.
  const std::string sys = Write("job.sys", "header\n1,2,3,4,5,6,7,8,Y,Y,P1\n");
  const std::string inf = Write("job.inf", "loc_name_rtk=C:\\Jobs\\site.loc\n");
  const std::string crd = Write("job.crd", std::string(104, 'c'));
  const std::string loc = Write("job.loc", "<record id=\"Localization Points\">\n");
  const std::string named = Write("site.loc", "<record id=\"Localization Points\">\n");
  const std::string tpl = Write("t.txt", "$REPORT\n");
  const std::string table = Write("a.txt", "1.8,1,2\n");
  const struct {
    std::string command;
    std::vector<std::string> args;
    std::string named;  // the input the message names
  } cases[] = {
      {"report", {"-o", sys}, sys},
      {"report", {"-o", inf}, inf},
      {"report", {"-o", crd}, crd},
      {"report", {"-o", loc}, loc},
      {"report", {"-o", named}, named},
      {"export", {"-o", crd}, crd},
      {"kml", {"-o", sys}, sys},
      {"rw5", {"-o", inf}, inf},
      {"report", {"--settings", job}, job},
      {"report", {"--settings", tpl, "--template", tpl}, tpl},
      {"report", {"--settings", table, "--antenna-table", table}, table},
      {"report", {"--settings", crd}, crd},
      {"report", {"--batch", "--settings", job, "-o", (dir / "out").string()}, job},
      {"rw5", {"--settings", job}, job},
  };
  for (const auto& c : cases) {
    const std::string before = ReadWholeFile(c.named);
    std::vector<std::string> args = c.args;
    // The job goes in front first and "coords" in front of that, so the case {"export", {"-o",
    // crd}} ends up as: export --settings FILE coords JOB -o CRD.
    args.insert(args.begin(), job);
    if (c.command == "export") args.insert(args.begin(), "coords");
    // --settings given last wins over the fixture's own.
    std::vector<std::string> full{c.command, "--settings", settings};
    full.insert(full.end(), args.begin(), args.end());
    const test::CliResult r = RunCli(full);
    EXPECT_EQ(r.exitCode, 1) << c.command << " " << c.args.front() << " " << c.named << ": "
                             << r.err;
    EXPECT_NE(r.err.find("\"" + c.named + "\""), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(c.named), before) << c.command << " " << c.named;
  }
}

// An empty path is a usage error with exit code 2, while a folder or a missing parent folder is
// found only by looking at the disk and gives 1.
TEST_F(HostileInput, OutputsThatAreNoFileGiveAClearMessage) {
  fs::create_directory(dir / "folder");
  const struct {
    std::string output;
    int exitCode;
    std::string message;
  } cases[] = {
      {"", 2, "needs a file path"},
      {(dir / "folder").string(), 1, "it is a folder"},
      {(dir / "missing" / "out.txt").string(), 1, "does not exist"},
  };
  for (const std::string command : {"report", "rw5"}) {
    for (const auto& c : cases) {
      const test::CliResult r = Run(command, {job, "-o", c.output});
      EXPECT_EQ(r.exitCode, c.exitCode) << command << " -o " << c.output;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
  // A refused run must leave nothing behind: no file inside the folder, and no parent folder
  // created to make the path work.
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(HostileInput, OutputThroughLinksPipesAndDevices) {
  const test::CliResult plain = Run("report", {job, "--text"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  // This makes sure that the point's name is in a normal report, so that finding it behind the
  // link below means a report was written there.
  ASSERT_NE(plain.out.find("101"), std::string::npos) << plain.out;

  // A symbolic link stays a link; its target gets the report.
  fs::create_directory(dir / "real");
  const std::string link = (dir / "report.txt").string();
  fs::create_symlink(dir / "real" / "report.txt", link);
  ASSERT_EQ(Run("report", {job, "--text", "-o", link}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(ReadWholeFile(dir / "real" / "report.txt").find("101"), std::string::npos);

  // Standard output by its name, and the null device, which must stay a device.
  const test::CliResult toStdout = Run("report", {job, "--text", "-o", "/dev/stdout"});
  EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
  // The link's target serves as the reference here: the same report must come out byte for byte
  // whether it goes to a file or to standard output by name.
  EXPECT_EQ(toStdout.out, ReadWholeFile(link));
  EXPECT_EQ(Run("report", {job, "-o", "/dev/null"}).exitCode, 0);
  EXPECT_EQ(Run("rw5", {job, "-o", "/dev/null"}).exitCode, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A named pipe is written into, not replaced by a file (the reader gives up after 20 s
  // should the program never open it).
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until someone opens it for reading, so the program runs in
  // the background while cat reads. The closing `wait $!` makes the program's exit status that of
  // the whole line; otherwise the status of cat would be reported and a failed run could pass
  // unnoticed.
  const std::string command = test::ShellQuote(KELVANO_CLI_PATH) + " rw5 --settings " +
                              test::ShellQuote(settings) + " " + test::ShellQuote(job) +
                              " -o " + test::ShellQuote(fifo) + " & timeout 20 cat " +
                              test::ShellQuote(fifo) + " > " +
                              test::ShellQuote((dir / "received").string()) + "; wait $!";
  // The line already contains quoted paths, so it is quoted once more as a whole to reach the
  // inner shell as one argument.
  ASSERT_EQ(std::system(("sh -c " + test::ShellQuote(command)).c_str()), 0);
  EXPECT_EQ(ReadWholeFile(dir / "received").rfind("JB,NMJOB", 0), 0u);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// Both extensions are tried with the same plain text. The error must name the file, and report and
// export must not leave an output file behind.
TEST_F(HostileInput, AJobThatIsNoXmlIsAnErrorForEveryCommand) {
  for (const std::string name : {"notxml.jxl", "notxml.xml"}) {
    const std::string bad = Write(name, "this is no XML at all\n");
    const std::string out = (dir / "out.txt").string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"report", bad, "-o", out}, {"export", "coords", bad, "-o", out}}) {
      // The first element is the command and the rest its arguments: {"export", "coords", bad,
      // "-o", out} runs export with the last four.
      const test::CliResult r = Run(args[0], {args.begin() + 1, args.end()});
      EXPECT_EQ(r.exitCode, 1) << args[0] << " " << name;
      EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("could not be read"), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(out));
    }
    const test::CliResult rw5 = Run("rw5", {bad});
    EXPECT_NE(rw5.err.find(bad), std::string::npos) << rw5.err;
  }
}

// The declared charset depends on where the page goes: UTF-8 on standard output, windows-1250 in a
// file. The declaration has to match the bytes written, so a change to either encoding must change
// both.
TEST_F(HostileInput, HtmlOnStandardOutputDeclaresUtf8) {
  const test::CliResult r = Run("report", {job, "--html"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("charset=utf-8"), std::string::npos);
  EXPECT_EQ(r.out.find("windows-1250"), std::string::npos);
  const std::string html = (dir / "out.html").string();
  ASSERT_EQ(Run("report", {job, "--html", "-o", html}).exitCode, 0);
  EXPECT_NE(ReadWholeFile(html).find("charset=windows-1250"), std::string::npos);
}

// The letters are written as UTF-8 bytes, two for each Polish letter; \xC3\x93 is one capital O
// with an acute accent. Read as windows-1250, each pair would turn into two characters and the
// text would no longer match. A hex escape takes in every hex digit that follows, so a letter from
// a to f must not come directly after one.
TEST_F(HostileInput, Utf8FilesWithoutAMarkAreReadAsUtf8) {
  const std::string tpl = Write("t.txt", "RAPORT Z POMIAR\xC3\x93W\n$REPORT\n");
  const std::string polishJob = Write("polish.rw5", "JB,NM\xC5\xBC\xC3\xB3\xC5\x82w\n");
  const test::CliResult r = Run("report", {polishJob, "--template", tpl, "--text"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("RAPORT Z POMIAR\xC3\x93W\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("Nazwa projektu: \xC5\xBC\xC3\xB3\xC5\x82w"), std::string::npos) << r.out;
}

TEST_F(HostileInput, AnImpossibleGpsTimeIsNoTime) {
  std::string damaged = kJob;
  // 18 is the length of the text searched for, not of its longer replacement. The new value,
  // -1e308, still fits in a double, whose limit is about 1.8e308, so it can be read as a number
  // although no date can come from it.
  damaged.replace(damaged.find("EW2314,ET202320000"), 18, "EW-1e308,ET202320000");
  const test::CliResult good = Run("report", {job, "--text"});
  const test::CliResult r = Run("report", {Write("damaged.rw5", damaged), "--text"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("101"), std::string::npos);
  // The damaged time must not surface as a clock with a negative part, such as "12:-5", nor as a
  // date in 1899, while the point itself stays in the report.
  EXPECT_EQ(r.out.find(":-"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("1899"), std::string::npos) << r.out;
  // The undamaged job does print its date, which shows that the checks above are not passing
  // merely because this report carries no dates.
  EXPECT_NE(good.out.find("14-05-2024"), std::string::npos) << good.out;
}

}  // namespace
}  // namespace kelvano
