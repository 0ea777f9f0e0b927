// Total-station jobs and catalog files through the commands: the side shot in the coordinate
// export and the attached catalog file.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {
namespace {

// Both tests run several commands in one folder, so those commands share a settings file, and what
// one run stores the next can read.
class StationCommands : public TempDirTest {
 protected:
  // Each command with the folder's own settings file.
  CliResult Run(std::vector<std::string> args) {
    // The option goes right after the command word, giving "export --settings FILE coords ...".
    // The argument list must therefore not be empty.
    args.insert(args.begin() + 1, {"--settings", (dir / "settings.ini").string()});
    return RunCli(args);
  }
};

TEST_F(StationCommands, SideShotReachesTheCoordinateExport) {
  // Station 1 stands at N 100, E 100 and sights point 2 due north as zero. The angle of 100 is a
  // right angle in gons, so the 50 m shot runs due east to N 100, E 150. A zenith angle of 100 is
  // level, and the equal instrument and rod heights cancel, so the height stays 10.
  const std::string job = Write("ts.rw5",
                                "SP,PN2,N 200.0000,E 100.0000,EL10.000\n"
                                "LS,HI1.500,HR1.500\n"
                                "OC,OP1,N 100.00000,E 100.00000,EL10.000\n"
                                "BK,OP1,BP2,BS0.0000,BC0.0000\n"
                                "BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.000\n"
                                "SS,OP1,FP3,AR100.0000,ZE100.0000,SD50.000,--FENCE\n");
  const std::string out = (dir / "coords.txt").string();
  const CliResult r = Run({"export", "coords", job, "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Just the side shot is exported: the station, the backsight and the FENCE note are left out.
  // Lines end in CR LF.
  EXPECT_EQ(ReadWholeFile(out), "3 100.000 150.000 10.000\r\n");
  const CliResult report = Run({"report", job, "--text"});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  EXPECT_NE(report.out.find("3            100.000      150.000      10.000"), std::string::npos)
      << report.out;
}

TEST_F(StationCommands, AttachedCatalogFile) {
  const std::string job = Write("gnss.rw5", "GS,PN21',N 100.004,E 100.000,EL5.000\n");
  const std::string catalog = Write("catalog.txt", "21 100.000 100.000 5.000 K\n");
  // This literal is found in standard output as it stands, so printed reports have the encoding of
  // this source file, whereas saved ones use the ANSI code page.
  const char* title = "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego";
  CliResult r = Run({"report", job, "--text", "--catalog", catalog});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(title), std::string::npos) << r.out;
  // The settings file is the same as in the run before, so this also shows that a catalog given
  // once is not remembered.
  r = Run({"report", job, "--text"});
  EXPECT_EQ(r.out.find(title), std::string::npos);
  // The option is the last argument and has no value, which is a usage error.
  r = Run({"report", job, "--catalog"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--catalog needs a file path"), std::string::npos);
  // Writing the report over the catalog it reads is refused, and the catalog keeps its contents.
  r = Run({"report", job, "--catalog", catalog, "-o", catalog});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(ReadWholeFile(catalog), "21 100.000 100.000 5.000 K\n");
}

}  // namespace
}  // namespace kelvano::test
