// The localisation reports: the table of the SurvCE companion files with the residuals of the
// plan and height fits, the question for a missing ".loc" file, and the CT/RP measurement
// records written before the adjustment they produced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/gps_raw_report.h"
#include "points_test_support.h"
#include "report_test_engine.h"
#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::RunReport;

fs::path LocFixture(const std::string& name) {
  return fs::path(__FILE__).parent_path() / "data" / "localisation" / name;
}

const char* const kCompanionTitle =
    "Lokalizacja - zestawienie współrzędnych punktów dostosowania wraz z odchyłkami";

// The report of the fixture job compared with its expected text; KELVANO_WRITE_GOLDEN=1
// writes the expected files instead (read the difference before committing them).
void ExpectGolden(const TGpsRawReport& engine, const std::string& goldenName) {
  const fs::path golden = LocFixture(goldenName);
  const std::string text = test::Joined(engine.ReportSL());
  if (const char* write = std::getenv("KELVANO_WRITE_GOLDEN"); write && std::string(write) == "1") {
    std::ofstream(golden, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text, test::ReadWholeFile(golden)) << goldenName;
}

TEST(LocalisationReport, FixtureJobInTextAndHtml) {
  for (const bool html : {false, true}) {
    auto engine = RunReport(LocFixture("site.rw5").string(),
                            [html](TGpsRawReport& r) { r.Options.style.html = html; });
    ExpectGolden(*engine, html ? "site_report.html" : "site_report.txt");
  }
}

std::size_t LineOf(const StringList& report, const std::string& part) {
  for (std::size_t i = 0; i < report.size(); ++i)
    if (report[i].find(part) != std::string::npos) return i;
  return report.size();
}

TEST(LocalisationReport, MeasurementTableThenResidualListThenAdjustment) {
  auto engine = RunReport(LocFixture("site.rw5").string());
  const StringList& report = engine->ReportSL();
  const std::size_t measured = LineOf(report, "Pomiar punktów dostosowania");
  const std::size_t list = LineOf(report, "Zestawienie współrzędnych punktów dostosowania");
  const std::size_t adjustment = LineOf(report, "Wyrównanie poziome");
  EXPECT_LT(measured, list);
  EXPECT_LT(list, adjustment);
  EXPECT_LT(adjustment, report.size());
  // The list holds the controller's residuals; a vertical one above 1e8 is left empty.
  EXPECT_EQ(test::Cells(report[list + 2]),
            (StringList{"K1", "3D", "5785100.000", "7500950.000", "110.350", "0.012", "0.020"}));
  EXPECT_EQ(test::Cells(report[list + 3]),
            (StringList{"K2", "2D", "5785149.601", "7501350.058", "112.910", "0.008"}));
}

TEST(LocalisationReport, ListWithoutAdjustmentIsNotWritten) {
  TGpsRawReport engine;
  engine.RawFileSL = {"CT,PNK1,DM5,RH0.012,RV0.020", "RP,PNK1,N 1,E 2,EL3",
                      "GS,PN7,N 1,E 2,EL3"};
  engine.GenerateReport();
  EXPECT_EQ(LineOf(engine.ReportSL(), "Zestawienie"), engine.ReportSL().size());
  // No observed position: no measurement table either.
  EXPECT_EQ(LineOf(engine.ReportSL(), "Pomiar punktów dostosowania"), engine.ReportSL().size());
}

// The cells of the first report line that begins with `name` and a blank, after line `from`.
StringList RowOf(const StringList& report, const std::string& name, std::size_t from = 0) {
  for (std::size_t i = from; i < report.size(); ++i)
    if (report[i].rfind(name + " ", 0) == 0) return test::Cells(report[i]);
  return {};
}

// The rows of the residual list, by their first cell.
StringList ResidualListNames(const StringList& report) {
  StringList names;
  const std::size_t list = LineOf(report, "Zestawienie współrzędnych punktów dostosowania");
  for (std::size_t i = list + 2; i < report.size() && !report[i].empty(); ++i)
    names.push_back(test::Cells(report[i]).front());
  return names;
}

TEST(LocalisationReport, ControlPointQualityStaysWithTheControlPoint) {
  // K1's PDOP comes from its HDOP and VDOP; point 100 has no PDOP of its own.
  TGpsRawReport engine;
  engine.RawFileSL = {"CT,PNK1,DM5,RH0.012,RV0.020",
                      "EP,PNK1,LA52.1200000,LN21.0000000,HT150.350,RH0.010,RV0.015,DH0.8,DV1.2,"
                      "TM10:01:02,GM4",
                      "RP,PNK1,N 5785100.000,E 7500950.000,EL110.350",
                      "HA,SF1.00002,E7501000,N5785000,TE-50,TH100,RT0.0573",
                      "EP,PN100,LA52.1202000,LN21.0012000,HT151.000,RH0.010,RV0.015,TM10:10:00,GM4",
                      "GS,PN100,N 5785200.000,E 7501100.000,EL111.000"};
  engine.GenerateReport();
  const StringList& report = engine.ReportSL();
  const StringList k1 = RowOf(report, "K1");
  // Name, time, mode, X, Y, Z, epochs (no satellites), PDOP, RMS2D, RMS1D.
  ASSERT_EQ(k1.size(), 10u) << test::Joined(report);
  EXPECT_EQ(k1[7], "1.4");
  // Name, time, mode, X, Y, Z, x, y, h, epochs, then the two precisions: no PDOP between.
  const StringList point = RowOf(report, "100");
  ASSERT_EQ(point.size(), 12u) << test::Joined(report);
  EXPECT_EQ(point[10], "0.010");
}

TEST(LocalisationReport, RecordsBetweenControlPointsLoseNoRows) {
  for (const std::string& between :
       {std::string("--Localization point stored"), std::string("GS,PN5,N 1,E 2,EL3"),
        std::string("EP,PN9,LA52.1,LN21.0,HT150")}) {
    TGpsRawReport engine;
    engine.RawFileSL = {"CT,PNK1,DM5,RH0.012,RV0.020", "RP,PNK1,N 1,E 2,EL3", between,
                        "CT,PNK2,DM4,RH0.004,RV0.006", "RP,PNK2,N 4,E 5,EL6",
                        "HA,SF1.00002,E7501000,N5785000,TE-50,TH100,RT0.0573"};
    engine.GenerateReport();
    EXPECT_EQ(ResidualListNames(engine.ReportSL()), (StringList{"K1", "K2"})) << between;
  }
}

TEST(LocalisationReport, QualityScanStopsAtTheControlPointsOwnRecords) {
  // K1's position has no HDOP: the scan must not reach point 1's quality record.
  TGpsRawReport engine;
  engine.Options.survce.defaultEpochCount = 1;
  engine.RawFileSL = {"GQ,PD9.9,SV4,NE99",
                      "EP,PN1,LA52.1100000,LN21.0000000,HT150.000,RH0.010,RV0.015",
                      "GS,PN1,N 5785000.000,E 7500900.000,EL110.000",
                      "CT,PNK1,DM5,RH0.012,RV0.020",
                      "EP,PNK1,LA52.1200000,LN21.0000000,HT150.350,RH0.010,RV0.015,TM10:01:02,GM4",
                      "RP,PNK1,N 5785100.000,E 7500950.000,EL110.350",
                      "HA,SF1.00002,E7501000,N5785000,TE-50,TH100,RT0.0573"};
  engine.GenerateReport();
  const std::size_t table = LineOf(engine.ReportSL(), "Pomiar punktów dostosowania");
  const StringList k1 = RowOf(engine.ReportSL(), "K1", table);
  // Name, time, mode, X, Y, Z, then the default epochs and the two precisions: no
  // satellites, no PDOP.
  ASSERT_EQ(k1.size(), 9u) << test::Joined(engine.ReportSL());
  EXPECT_EQ(StringList(k1.begin() + 6, k1.end()), (StringList{"1", "0.010", "0.015"}));
}

bool HasCompanionTable(const TGpsRawReport& engine) {
  return LineOf(engine.ReportSL(), kCompanionTitle) < engine.ReportSL().size();
}

// The companion files written for one case, in a private folder.
class CompanionFiles : public test::TempDirTest {
 protected:
  // Writes job.rw5, job.sys (a header and `sysLines`) and, unless empty, job.inf naming
  // `locName` and the ".loc" file with one record per `use` entry ("Yes,No" style).
  void WriteJob(const StringList& sysLines, const StringList& use = {},
                const std::string& locName = "job_cal.loc") {
    raw = Write("job.rw5", "JB,NMjob,DT06-07-2024\r\n");
    std::string sys = "header\r\n";
    for (const std::string& line : sysLines) sys += line + "\r\n";
    Write("job.sys", sys);
    if (use.empty()) return;
    Write("job.inf", "loc_name_rtk=D:\\Data\\" + locName + "\r\n");
    std::string loc = "<record id=\"Localization Points\">\r\n";
    for (const std::string& u : use) {
      const std::size_t comma = u.find(',');
      loc += "<record id=\"Point\">\r\n<value name=\"Lat\" value=\"52.25\" />\r\n"
             "<value name=\"Lon\" value=\"21.5\" />\r\n"
             "<value name=\"Ellipsoid_Elv\" value=\"140.5\" />\r\n"
             "<value name=\"Use_Horizontal\" value=\"" + u.substr(0, comma) + "\" />\r\n"
             "<value name=\"Use_Vertical\" value=\"" + u.substr(comma + 1) + "\" />\r\n"
             "</record>\r\n\r\n";
    }
    Write(locName, loc);
  }
  std::unique_ptr<TGpsRawReport> Run(const std::function<void(TGpsRawReport&)>& setup = {}) {
    return RunReport(raw, setup);
  }
  // The rows of the companion table: name, plan residual, height residual.
  static std::vector<StringList> ResidualRows(const StringList& report) {
    std::vector<StringList> rows;
    std::size_t i = LineOf(report, kCompanionTitle);
    for (i += 2; i < report.size() && !report[i].empty(); ++i) {
      const StringList cells = test::Cells(report[i]);
      rows.push_back({cells.front(), cells[cells.size() - 2], cells.back()});
    }
    return rows;
  }
  std::string raw;
};

TEST_F(CompanionFiles, ResidualsOfThePlanAndHeightFits) {
  // ".sys" fields: E, N, h of the GNSS side, E, N, h of the local side, two RMS values, plan
  // and height use, name.
  const struct Case {
    const char* what;
    StringList sys;
    std::vector<StringList> rows;  // name, plan residual, height residual
  } cases[] = {
      {"two plan pairs: a fit through both",
       {"1000,2000,10,5000,6000,11,0,0,Y,N,A", "1100,2000,10,5100.02,6000.01,11,0,0,Y,N,B"},
       {{"A", "0.000", "n.d."}, {"B", "0.000", "n.d."}}},
      {"one plan pair: no fit",
       {"1000,2000,10,5000,6000,11,0,0,Y,N,A", "1100,2000,10,5100,6000,11,0,0,N,N,B"},
       {{"A", "n.d.", "n.d."}, {"B", "n.d.", "n.d."}}},
      {"three height lines: the plane passes through all",
       {"7501000,5785000,110,7500950,5785100,110.35,0,0,N,Y,A",
        "7501400,5785050,112.5,7501350,5785150,112.91,0,0,N,Y,B",
        "7501100,5785500,111.2,7501050,5785600,111.49,0,0,N,Y,C"},
       {{"A", "n.d.", "0.000"}, {"B", "n.d.", "0.000"}, {"C", "n.d.", "0.000"}}},
      {"collinear height points: no plane",
       {"0,0,10,100,200,10.1,0,0,N,Y,A", "0,0,10,150,300,10.3,0,0,N,Y,B",
        "0,0,10,200,400,10.2,0,0,N,Y,C"},
       {{"A", "n.d.", "n.d."}, {"B", "n.d.", "n.d."}, {"C", "n.d.", "n.d."}}},
      {"repeated height points: no plane",
       {"0,0,10,100,200,10.1,0,0,N,Y,A", "0,0,10,100,200,10.3,0,0,N,Y,B",
        "0,0,10,100,200,10.2,0,0,N,Y,C"},
       {{"A", "n.d.", "n.d."}, {"B", "n.d.", "n.d."}, {"C", "n.d.", "n.d."}}},
      {"plan pairs from one GNSS point: no similarity",
       {"1000,2000,10,5000,6000,11,0,0,Y,N,A", "1000,2000,10,5100,6000,11,0,0,Y,N,B"},
       {{"A", "n.d.", "n.d."}, {"B", "n.d.", "n.d."}}},
      // B's fields 9, 10, 11 read "Y", "B" and nothing: used in plan only, no name (its row
      // starts with the type), and two height lines are too few for a plane.
      {"an empty field shifts the later fields",
       {"1000,2000,10,5000,6000,11,0,0,Y,Y,A", "1100,2000,10,,5100,6000,11,0,Y,Y,B",
        "1000,2100,10,5000,6100,11,0,0,Y,Y,C"},
       {{"A", "0.000", "n.d."}, {"3D", "0.000", "n.d."}, {"C", "0.000", "n.d."}}},
  };
  for (const Case& c : cases) {
    WriteJob(c.sys, StringList(c.sys.size(), "Yes,Yes"));
    const auto engine = Run();
    EXPECT_EQ(ResidualRows(engine->ReportSL()), c.rows) << c.what;
  }
}

TEST_F(CompanionFiles, TypeAndGeographicValuesFromTheLocFile) {
  WriteJob({"1000,2000,10,5000,6000,11,0,0,Y,Y,A", "1100,2000,10,5100,6000,11,0,0,Y,N,B"},
           {"Yes,Yes", "Yes,No"});
  const auto engine = Run([](TGpsRawReport& r) {
    r.Options.wgs84.geographic = true;
    r.Options.wgs84.increments = false;
  });
  const StringList& report = engine->ReportSL();
  const std::size_t title = LineOf(report, kCompanionTitle);
  ASSERT_LT(title, report.size());
  EXPECT_EQ(test::Cells(report[title + 1]),
            (StringList{"Nr", "Typ", "B", "L", "H", "x", "y", "h", "o.poz.", "o.pion."}));
  EXPECT_EQ(test::Cells(report[title + 2]),
            (StringList{"A", "3D", "52.2500000", "21.5000000", "140.500", "6000.000", "5000.000",
                        "11.000", "0.000", "n.d."}));
  EXPECT_EQ(test::Cells(report[title + 3])[1], "2D");
}

// A ".loc" value no measurement can have is missing, with a warning naming the file and line:
// no geographic or geocentric values are made of it.
TEST_F(CompanionFiles, ImplausibleLocValuesAreMissing) {
  WriteJob({"1000,2000,10,5000,6000,11,0,0,Y,Y,A"}, {"Yes,Yes"});
  const std::string loc = Write("job_cal.loc",
                                "<record id=\"Localization Points\">\r\n"
                                "<record id=\"Point\">\r\n"
                                "<value name=\"Lat\" value=\"1e308\" />\r\n"
                                "<value name=\"Lon\" value=\"21.5\" />\r\n"
                                "<value name=\"Ellipsoid_Elv\" value=\"nan\" />\r\n"
                                "<value name=\"Use_Horizontal\" value=\"Yes\" />\r\n"
                                "<value name=\"Use_Vertical\" value=\"Yes\" />\r\n"
                                "</record>\r\n");
  for (const bool geographic : {true, false}) {
    const auto engine = Run([geographic](TGpsRawReport& r) {
      r.Options.wgs84.geographic = geographic;
      r.Options.wgs84.increments = !geographic;
    });
    const StringList& report = engine->ReportSL();
    const std::size_t title = LineOf(report, kCompanionTitle);
    ASSERT_LT(title, report.size());
    // Name, type, the longitude alone (geographic) or nothing geocentric, then x, y, h and
    // the two residuals.
    EXPECT_EQ(test::Cells(report[title + 2]),
              geographic ? (StringList{"A", "3D", "21.5000000", "6000.000", "5000.000", "11.000",
                                       "n.d.", "n.d."})
                         : (StringList{"A", "3D", "6000.000", "5000.000", "11.000", "n.d.",
                                       "n.d."}))
        << report[title + 2];
    EXPECT_NE(engine->ImportWarning().find(loc + ": wiersz 3: Lat \"1e308\""), std::string::npos)
        << engine->ImportWarning();
    EXPECT_NE(engine->ImportWarning().find(loc + ": wiersz 5: Ellipsoid_Elv \"nan\""),
              std::string::npos)
        << engine->ImportWarning();
  }
}

TEST_F(CompanionFiles, WhenTheQuestionIsAsked) {
  const StringList sys = {"1000,2000,10,5000,6000,11,0,0,Y,N,A"};
  int asked = 0;
  std::string answer;
  auto ask = [&](TGpsRawReport& r) {
    r.AskLocFile = [&](const std::string& filter) {
      ++asked;
      EXPECT_EQ(filter, "Pliki lokalizacji (*.loc)|*.loc");
      return answer;
    };
  };

  // The ".inf" names an existing file: no question.
  WriteJob(sys, {"Yes,No"});
  EXPECT_TRUE(HasCompanionTable(*Run(ask)));
  EXPECT_EQ(asked, 0);

  // No ".inf": asked; no answer, no table.
  fs::remove(dir / "job.inf");
  auto engine = Run(ask);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(HasCompanionTable(*engine));

  // An answer makes the table, and is kept for the next run of the same file.
  answer = (dir / "job_cal.loc").string();
  engine->GenerateReport();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(HasCompanionTable(*engine));
  engine->GenerateReport();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(HasCompanionTable(*engine));

  // No pair in use, no ".sys", or the option off: no question and no table.
  const struct Case {
    const char* what;
    StringList sys;
    bool option;
  } quiet[] = {{"no Y", {"1000,2000,10,5000,6000,11,0,0,N,N,A"}, true},
               {"no .sys", {}, true},
               {"option off", sys, false}};
  for (const Case& c : quiet) {
    WriteJob(c.sys);
    if (c.sys.empty()) fs::remove(dir / "job.sys");
    const int before = asked;
    const auto run = Run([&](TGpsRawReport& r) {
      ask(r);
      r.Options.survce.useLocFiles = c.option;
    });
    EXPECT_EQ(asked, before) << c.what;
    EXPECT_FALSE(HasCompanionTable(*run)) << c.what;
  }
}

}  // namespace
}  // namespace kelvano
