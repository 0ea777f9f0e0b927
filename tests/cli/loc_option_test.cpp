// `--loc PATH`: the SurvCE ".loc" file the localisation report needs when the companion
// files name none, taken by every command that reports a raw file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {
namespace {

namespace fs = std::filesystem;

const char* const kTitle = "Lokalizacja - zestawienie";

fs::path Fixture(const std::string& name) {
  return fs::path(__FILE__).parent_path().parent_path() / "engine" / "data" / "localisation" /
         name;
}

// The fixture job and its ".sys" file without the ".inf" that names the ".loc" file.
class LocOption : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::copy_file(Fixture("site.rw5"), dir / "site.rw5");
    fs::copy_file(Fixture("site.sys"), dir / "site.sys");
    raw = (dir / "site.rw5").string();
    settings = (dir / "settings.ini").string();
  }
  std::string raw, settings;
};

TEST_F(LocOption, ReportTableOnlyWithTheOption) {
  CliResult r = RunCli({"report", raw, "--settings", settings, "--text"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find(kTitle), std::string::npos);

  r = RunCli({"report", raw, "--settings", settings, "--text", "--loc",
              Fixture("site_cal.loc").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(kTitle), std::string::npos);
  EXPECT_NE(r.out.find("P4           2D"), std::string::npos);
}

TEST_F(LocOption, ExportTakesItAndReportsTheSamePoints) {
  const std::string out = (dir / "coords.txt").string();
  const CliResult r = RunCli({"export", "coords", raw, "--settings", settings, "--loc",
                              Fixture("site_cal.loc").string(), "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(out), "100 5785200.000 7501100.000 111.000\r\n");
}

TEST_F(LocOption, MissingFileOrPathIsAnError) {
  CliResult r = RunCli({"report", raw, "--settings", settings, "--loc",
                        (dir / "none.loc").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("none.loc"), std::string::npos) << r.err;
  r = RunCli({"report", raw, "--settings", settings, "--loc"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--loc needs a file path"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kelvano::test
