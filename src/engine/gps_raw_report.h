// The report engine: holds the raw file being reported as RW5 lines, opens and reopens
// it, and turns it into the report and its side lists. One instance lives for the run.
#pragma once

#include <string>
#include <vector>

#include "engine/report_view.h"
#include "engine/rw5_reader.h"
#include "infra/text_utils.h"

namespace kelvano {

// A reported point.
struct tsppoint {
  std::string nr;        // point name
  std::string kod;       // point code (the RW5 "--" field)
  double x = 0;          // northing, metres
  double y = 0;          // easting, metres
  double h = 1e20;       // height, metres; 1e20 = none
  double mp = 0.001;     // horizontal precision, metres
  double mh = 0.001;     // vertical precision, metres
  std::string date;      // "dd-mm-yyyy" or empty
};

class TGpsRawReport : public TRw5Reader {
 public:
  TGpsRawReport() = default;
  TGpsRawReport(const TGpsRawReport&) = delete;
  TGpsRawReport& operator=(const TGpsRawReport&) = delete;

  // --- Lists and values that the commands read after a report run.
  StringList RawFileSL;     // the RW5 lines being reported
  StringList ReportSL;      // the generated report, one entry per line
  StringList MemoWinkalk;   // vector lines for the Winkalk export
  StringList MemoWinkalkBP; // base-station lines for the exports and KML
  StringList MemoQuality;   // one line per reported GNSS point, for quality control
  std::vector<tsppoint> sppointlist;  // the points of the report in report order
  // StoredPointsTable (catalog coordinates) joins here with the point table.
  std::string RecognizedCS;   // system in force: a name, "" (none yet) or "*" (not recognised)
  std::string locfp;          // the SurvCE ".loc" file; emptied when another file is opened
  std::string PointsFilePath; // catalog coordinates file attached by the user
  int rplineoffset = 0;       // lines inserted by template expansion ahead of the point rows
  bool HtmlMode = false;
  StringList MemoReportTemplate;
  // What the user must hear of the last open although it succeeded (a job read only up to
  // an error); empty when the file was read completely.
  std::string ImportWarning;

  // --- Option fields of the report generator (copied from the options at each run) go here.

  // The window that shows the report; none for command-line use.
  TReportView* View = nullptr;

  // Opens a raw file: loads it (LoadRawFile) and refreshes the report. A missing or
  // unreadable file, or a format without a reader, throws with a message naming the file;
  // RawFileSL then keeps its previous lines.
  void OpenRawFile(const std::string& path);
  // The loading steps of OpenRawFile without the refresh: path, caption, source flags,
  // reader choice and RawFileSL.
  void LoadRawFile(const std::string& path);
  // Reads RawFilePath again when it is set and the file still exists; otherwise nothing.
  void ReopenRawFile();
  // Copies the refresh options from the view, generates the report and shows it.
  void RefreshReport();
  // Fills ReportSL from RawFileSL. Template expansion joins here with the report generator;
  // until then the report is the body alone.
  void GenerateReport();
  // One run of the report body: resets the run's state and walks RawFileSL once.
  void RunReportBody();

 protected:
  void DispatchRecord(const std::string& code, const std::string& line) override;

 public:
  // --- Record handlers, one per row of the dispatch table (record_dispatch.cpp).
  void HandleJB(const std::string& line);
  void HandleES(const std::string& line);
  void HandlePJ(const std::string& line);
  void HandleDT(const std::string& line);
  void HandleHA(const std::string& line);
  void HandleVA(const std::string& line);
  void HandleCS(const std::string& line);
  void HandleEP(const std::string& line);
  void HandleRX(const std::string& line);
  void HandleEQ(const std::string& line);
  void HandleAH(const std::string& line);
  void HandleLS(const std::string& line);
  void HandleOC(const std::string& line);
  void HandleBK(const std::string& line);
  void HandleSS(const std::string& line);
  void HandleBL(const std::string& line);
  void HandleOF(const std::string& line);
  void HandleSP(const std::string& line);
  void HandleDE(const std::string& line);
  void HandleGS(const std::string& line);
  void HandleCT(const std::string& line);
  void HandleRP(const std::string& line);
  void HandleGR(const std::string& line);
  void HandleGQ(const std::string& line);
  void HandleCV(const std::string& line);
  void HandleBP(const std::string& line);
  void HandleRG(const std::string& line);
  void HandleHCRV(const std::string& line);
  void HandleComment(const std::string& line);
};

// One row of the dispatch table. A row without a handler takes the record and ignores it.
using TRecordHandler = void (TGpsRawReport::*)(const std::string& line);
struct TRecordRoute {
  const char* code;
  TRecordHandler handler;
  bool skipForSurveyToRaw;  // the row does not apply to .Survey to .Raw files
};

// The rows in dispatch order.
const std::vector<TRecordRoute>& RecordRoutes();
// The first row that takes `code` under the given collector, or nullptr.
const TRecordRoute* FindRecordRoute(const std::string& code, bool surveyToRaw);

}  // namespace kelvano
