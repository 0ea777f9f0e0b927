// A report engine for tests: takes RW5 lines directly and reports stored points ("GS") in a
// minimal table, with the antenna-height steps a measured point goes through, so that the
// generator and the sections can be checked before the point table exists.
#pragma once

#include <string>
#include <vector>

#include "engine/gps_raw_report.h"

namespace kelvano::test {

class TTestReportEngine : public TGpsRawReport {
 public:
  TTestReportEngine() {
    TodayText = [] { return std::string("07-06-2024"); };
    EpsgCodeOf = [](const std::string& name) {
      return name.rfind("2000/", 0) == 0 ? std::string("2177") : std::string("0");
    };
  }

  // Generates the report of `lines` with the template `templateLines`.
  StringList Generate(const StringList& lines, const StringList& templateLines = {"$REPORT"}) {
    RawFilePath.clear();
    SourceConverted = false;
    RawFileSL = TTextLines(lines);
    Options.templateLines = templateLines;
    GenerateReport();
    return ReportSL();
  }

  // The catalog table after a run, to add points a raw file cannot hold.
  TGeoTable& Catalog() { return CatalogTable(); }

 protected:
  void DispatchRecord(std::string_view code, const std::string& line) override {
    if (code != "GS") return TGpsRawReport::DispatchRecord(code, line);
    const std::string name = Rw5Field(line, "PN");
    StartHeightCorrectionRange(name);
    WritePendingAntennaHeightLine();
    if (OpenBlock() != TOpenBlock::GnssPoints) {
      EndSection();
      SetOpenBlock(TOpenBlock::GnssPoints);
      AddHeading(Messages().msgRpMeasPt);
      AddLine(TableOpen() + Row(Messages().TDmsgNr + Caption(TColumn::PlaneH, "h")));
    }
    tsppoint p;
    p.nr = name;
    p.kod = Rw5Field(line, "--");
    p.x = StrToFloatLenient(Rw5Field(line, "N "));
    p.y = StrToFloatLenient(Rw5Field(line, "E "));
    if (!Antenna().unknown) p.h = StrToFloatLenient(Rw5Field(line, "EL")) + Antenna().correction;
    AddLine(Row(Cell(TColumn::PointName, name) +
                Cell(TColumn::PlaneH, p.h ? FormatFixed(3, *p.h) : "")));
    AddReportedPoint(p);
    EndHeightCorrectionRange(name);
  }
};

// Lines of `report` that contain `part`.
inline int CountContaining(const StringList& report, const std::string& part) {
  int n = 0;
  for (const std::string& line : report)
    if (line.find(part) != std::string::npos) ++n;
  return n;
}

inline std::string Joined(const StringList& report) {
  std::string text;
  for (const std::string& line : report) text += line + "\n";
  return text;
}

}  // namespace kelvano::test
