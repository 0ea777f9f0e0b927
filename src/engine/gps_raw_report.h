// The report engine: one run over the RW5 lines of a read raw file (TRawInput), turning
// them into the report and its side lists. One instance lives for the run; callers make
// reports through MakeReport (engine/report_document.h), which reads nothing but the input.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/antenna_height_state.h"
#include "engine/antenna_height_table.h"
#include "engine/base_station_state.h"
#include "engine/companion_coordinates.h"
#include "engine/date_lines.h"
#include "engine/exclusion_thresholds.h"
#include "engine/job_equipment_state.h"
#include "engine/localisation_list.h"
#include "engine/pending_observation.h"
#include "engine/raw_input.h"
#include "engine/raw_reader_choice.h"
#include "engine/report_line_sink.h"
#include "engine/report_lines.h"
#include "engine/report_messages.h"
#include "engine/report_model.h"
#include "engine/report_options.h"
#include "engine/report_renderer.h"
#include "engine/report_rows.h"
#include "engine/rw5_reader.h"
#include "engine/system_recognition.h"
#include "engine/total_station_state.h"
#include "geodesy/grid_conversions.h"
#include "infra/diagnostic.h"
#include "infra/figure_text.h"
#include "infra/number_of_text.h"
#include "infra/short_text.h"
#include "infra/text_utils.h"
#include "points/geo_table.h"

namespace kelvano {

struct TReportDocument;
struct TTemplateKeyword;

// A reported point.
// The kind of block open in the report body; a new block of another kind closes it first.
enum class TOpenBlock {
  None,               // nothing open
  GnssPoints,         // the table of GNSS points
  Observations,       // localisation-point measurements or total-station observations
  AdjustedPoints,     // adjusted coordinates
  TrilateratedPoints, // points computed from distances
  InformationLines,   // information lines without a table
  OffsetPoints,       // offset auxiliary points
  OrthogonalOffsets,  // points along a line and orthogonal offsets
  LineIntersections,  // points at the intersection of two lines
};

struct tsppoint {
  TShortText nr;         // point name
  TShortText kod;        // point code (the RW5 "--" field)
  double x = 0;          // northing, metres
  double y = 0;          // easting, metres
  std::optional<double> h;  // height, metres; none when the point has none
  double mp = 0.001;     // horizontal precision, metres
  double mh = 0.001;     // vertical precision, metres
  TFigureText date;      // "dd-mm-yyyy" or empty
};

// One report run: everything a report reads and writes while it is made belongs to one
// instance, so reports can be made at the same time in different threads, each with its own
// instance. What the instances share (the projection database, the language file, the
// antenna-height table) is only read while reports run.
class TGpsRawReport : public TRw5Reader {
 public:
  TGpsRawReport() = default;
  TGpsRawReport(const TGpsRawReport&) = delete;
  TGpsRawReport& operator=(const TGpsRawReport&) = delete;

  // --- The raw file of this run (set by UseInput).
  std::string RawFilePath;      // the file as given; empty for lines given directly
  TSourceFlags Source;          // what the file's extension and first line say it is
  // The RW5 lines were written by the RW5 writer rather than loaded from the file.
  bool SourceConverted = false;

  // Quality control's thresholds: points failing them are left out (off by default).
  TExclusionThresholds Exclusion;
  TTextLines RawFileSL;        // lines given to the run directly; UseInput sets BodyLines
  std::string PointsFilePath;  // catalog coordinates file attached by the user

  // --- Lists and values that the commands read after a report run (TakeDocument moves
  // them into the report document).
  // The report, one entry a line (a copy, one string each).
  StringList ReportSL() const { return FReportSL.ToStrings(); }
  const std::vector<TVectorRow>& VectorRows() const { return FVectorRows; }
  const std::vector<TBaseRow>& BaseRows() const { return FBaseRows; }
  const std::vector<TQualityRow>& QualityRows() const { return FQualityRows; }
  // The same as the lines the exports write and quality control reads.
  StringList MemoWinkalk() const { return VectorLines(FVectorRows); }
  StringList MemoWinkalkBP() const { return BaseLines(FBaseRows); }
  StringList MemoQuality() const { return QualityLines(FQualityRows); }
  // The points of the report in report order.
  const std::vector<tsppoint>& sppointlist() const { return FPoints; }
  // Catalog coordinates: the file's DE and SP records and the attached file (PointsFilePath).
  const TGeoTable& StoredPointsTable() const { return FStoredPointsTable; }
  // Lines inserted by template expansion ahead of the point rows.
  int rplineoffset() const { return FPointRowLineOffset; }
  // What the user must hear of the input although it was read (a job read only up to an
  // error) and of the values the run found implausible; none when there is nothing.
  const TDiagnostics& ImportDiagnostics() const { return FDiagnostics; }
  // Their texts, one a line ("" for none).
  std::string ImportWarning() const { return DiagnosticsText(FDiagnostics); }
  // Adds a diagnostic unless one with its text is there already (a report made again
  // tells the same).
  void AddImportWarning(TDiagnostic diagnostic);

  // Lines the body walks in place of RawFileSL when set (a caller's lines, not copied);
  // they must outlive the run and stay unchanged during it.
  const TTextLines* BodyLines = nullptr;
  // Told how far the body has come (lines done, lines in all), every few thousand lines.
  std::function<void(std::size_t done, std::size_t total)> Progress;
  // When set and true, the body stops at its next progress step with TReportCancelled.
  const std::atomic<bool>* Cancel = nullptr;
  // When set, the body's lines go there as soon as they are settled instead of staying in
  // the report lines (report_line_sink.h).
  TReportLineSink* BodySink = nullptr;
  std::size_t BodySinkStep = 4096;  // the lines held before the settled ones go
  // Whether the quality rows and the vectors are kept (TReportControl::keepExportRows).
  bool KeepExportRows = true;

  // --- The options of this run (set by ApplyOptions, or by a caller before GenerateReport),
  // and the numbers taken from them, worked out again at the start of every GenerateReport.
  TReportOptions Options;
  const TOptionNumbers& Numbers() const { return FNumbers; }

  // The antenna-height correction ranges, read during every body run; none = no ranges.
  const TAntennaHeightTable* AntennaHeightTable = nullptr;
  // The EPSG code text of a coordinate-system name ("" or "0" when the projection
  // database does not know it); the program's database unless replaced.
  std::function<std::string(const std::string&)> EpsgCodeOf;
  // The name of the system whose box in the projection database holds N, E ("" when none);
  // the program's database unless replaced.
  std::function<std::string(double n, double e)> SystemNameAt;
  // Today's date "dd-mm-yyyy" for "$DATAR"; the clock's date unless replaced.
  std::function<std::string()> TodayText;

  // --- The parts of the run's state, as the last run left them.
  // The captions of the run, set at the start of every GenerateReport.
  const TReportMessages& Messages() const { return FMsg; }
  // The kind of block open in the report.
  TOpenBlock OpenBlock() const { return FMode; }
  const TDateLines& Dates() const { return FDates; }
  const TJobEquipmentState& Job() const { return FJob; }
  const TAntennaHeightState& Antenna() const { return FAntenna; }
  const TBaseStationState& Bases() const { return FBases; }
  const TTotalStationState& Station() const { return FStation; }
  // The system recognised from the coordinates met.
  const TSystemRecognition& RecognizedCS() const { return FRecognizedCS; }
  // The correction stream of the report ("$EUPOS_INFO", "$RT?").
  const std::string& NtripStreamName() const { return FNtripStreamName; }
  const std::string& ReportDateText() const { return FReportDateText; }  // "$DATAR"
  const std::string& FileDateText() const { return FFileDateText; }      // "$DATAP"

  // Makes a read raw file the run's input: its path, source flags and warning, and its
  // lines as BodyLines (read in place, not copied: `input` must outlive the run).
  void UseInput(const TRawInput& input);
  // Moves the results of a finished run into a report document (engine/report_document.cpp).
  TReportDocument TakeDocument();
  // The one way options reach the run: the options and the numbers taken from them.
  void ApplyOptions(const TReportOptions& options);
  // Fills ReportSL from RawFileSL (or BodyLines) through the template of the options:
  // walks the template, runs the body where it says "$REPORT", expands the keywords that
  // need the body and, in HTML, wraps the page.
  void GenerateReport();
  // One run of the report body: resets the run's state and walks RawFileSL once.
  void RunReportBody();

  // --- Output primitives of every section, written by the renderer of the run's form.
  const TReportRenderer& Renderer() const;
  // The one column table, for the run's display decimals.
  TColumnTable Columns() const;
  // A value cell of `column` (raw-file or message text, escaped in HTML).
  void AppendCell(std::string& row, TColumn column, std::string_view text) const;
  std::string Cell(TColumn column, std::string_view text) const;
  // The caption of `column` in a header row.
  void AppendCaption(std::string& row, TColumn column, std::string_view caption) const;
  std::string Caption(TColumn column, std::string_view caption) const;
  // A cell that HTML shows as `markup` (as it stands), plain text as `text`.
  void AppendMarkupCell(std::string& row, TColumn column, std::string_view text,
                        std::string_view markup) const;
  std::string Row(const std::string& cells) const;
  std::string TableOpen() const;
  // A table's end on its last row's line.
  std::string TableClose() const;
  std::string Title(const std::string& text) const;
  // Raw-file text for a report line: escaped in HTML, unchanged in plain text.
  std::string Esc(std::string_view text) const;
  // A message of the language file (Tr) for a report line, escaped as raw-file text is: a
  // translation holding markup shows as written.
  std::string Text(const std::string& key, const std::string& defaultText) const;
  // The line as AddLine appends it ("<br/>" after plain HTML lines).
  std::string LineForm(std::string text) const;
  void AddLine(const std::string& text);
  void AddLine(std::string&& text);
  // A section's heading, its text in the run's form already (Esc, Text).
  void AddHeading(std::string_view text);
  // Adds the line built in FLineBeingBuilt (which keeps its room for the next one).
  void AddBuiltLine();
  // A line of the template (a line naming a keyword stays as written in HTML).
  void AddTemplateLine(std::string&& text);
  // A detail line " label: value" (the label a message, the value raw-file text: both
  // escaped in HTML).
  void AddDetail(const std::string& label, std::string_view value);
  // A key-value line "label: value" of its own (both escaped in HTML).
  void AddValueLine(std::string_view label, std::string_view value);
  // Whether the open block is a table.
  bool TableIsOpen() const;
  // The line that ends the open table, in the form `end` asks for.
  void EndOpenTable(TTableEnd end);
  // The line that ends the open block's table when the block is a table (the one place a
  // block's table is ended: at a section's end and at the body's end).
  void EndTableOfOpenBlock();
  void EndSection();
  void CloseTable();
  std::string FormatNumText(std::string_view text, int decimals) const;
  // Column groups: header cells and value cells (appended to a row, or as a text).
  void AppendPlaneHeader(std::string& row) const;
  void AppendGeographicHeader(std::string& row) const;
  void AppendGeocentricHeader(std::string& row) const;
  void AppendIncrementsHeader(std::string& row) const;
  void AppendPrecisionHeader(std::string& row) const;
  void AppendQualityHeader(std::string& row) const;
  std::string PlaneHeader() const;
  std::string PlaneValues(double x, double y, double h, bool hasHeight) const;
  std::string GeographicHeader() const;
  std::string GeographicValues(std::string_view packedLat, std::string_view packedLon,
                               std::string_view height) const;
  std::string GeocentricHeader() const;
  std::string GeocentricValues(double X, double Y, double Z) const;
  void AppendGeocentricValues(std::string& row, double X, double Y, double Z) const;
  std::string IncrementsHeader() const;
  std::string IncrementsValues(double dX, double dY, double dZ) const;
  void AppendIncrementsValues(std::string& row, double dX, double dY, double dZ) const;
  std::string PrecisionHeader() const;
  // The captions of a table of points against a reference: number, plane coordinates and
  // the deviations (averaging, control list).
  std::string DeviationTableHeader() const;
  std::string QualityHeader() const;

  // A new observation date: day lists, the waiting date line and the section end.
  void DateChange(const std::string& newDate);

  // --- Antenna heights.
  void AntennaHeightChange(const std::string& value);
  // Writes a waiting antenna-height line after ending the section (before a GNSS point).
  void WritePendingAntennaHeightLine();
  // Correction ranges at a reported GNSS point: before its row, and after it.
  void StartHeightCorrectionRange(const std::string& pointName);
  void EndHeightCorrectionRange(const std::string& pointName);
  // A point that quality control leaves out still starts or ends its range (a range of that
  // point alone is passed over), so the points after it get the correction they are due.
  void PassExcludedPointThroughRanges(const std::string& pointName);
  // Whether the point being reported has no height: the antenna height in force is unknown
  // (99), or inside a correction range the file recorded the unknown height.
  bool PointHeightUnknown() const;

  // --- What the template keywords stand for (engine/template_keywords.h).
  // The coordinate list of "$WYKAZ_WSP" / "$COORD_LIST", as report lines.
  StringList CoordinateListLines() const;
  // The correction-stream lines of "$EUPOS_INFO" (none without a stream).
  StringList StreamInfoLines();
  // Whether the report's correction stream comes from a network (VRS, MAC): "$RT?".
  bool NetworkStream() const;

  // --- Measured GNSS points and base stations (gnss_points.cpp, base_stations.cpp).
  // Start of a body run: reads the SurvCE ".crd" file next to the raw file (unless the data
  // were converted or the option is off), and resets the points' and bases' state.
  void LoadCompanionCoordinates();
  void ResetGnssPointState();
  // The records of the body that become entries of the point, quality and vector lists.
  struct TStoredPointCount {
    std::size_t gnssPoints = 0;   // a quality row and a vector each
    std::size_t otherPoints = 0;  // side shots and stored points join the point list too
  };
  // The one pass over the body's lines before the main pass: counts the stored-point
  // records and, unless the data were converted, builds the deleted-point list.
  TStoredPointCount ReadBodyBeforeMainPass(const TTextLines& lines);
  // Room in the point, quality and vector lists for one entry a stored-point record, and in
  // the report for a line each, so that the lists of a large job do not grow (and for a
  // moment exist twice); large lists are held in large pages.
  void ReserveForStoredPoints(const TStoredPointCount& count);
  // Writes the waiting base tables (before a reported point, and at offset comments).
  void WritePendingBaseTable();

  // --- Catalog coordinates, total station and computed points (catalog_comparison.cpp,
  // total_station.cpp, computed_points.cpp).
  // Start of a body run: an empty, active catalog table and no station.
  void ResetStationAndCatalogState();
  // The control list: measured points that match a catalog point by name, with the
  // differences. With CheckBoxCtrRepByDay only the points of the day FDates.current.
  void CompareWithCatalog();
  // Adds the points of the attached file (PointsFilePath) to StoredPointsTable, once a body run.
  void ImportAttachedCatalog();
  // An LS record with an instrument height: instrument and rod heights.
  void TotalStationHeights(const std::string& line);
  // Offset, adjustment and computed-point comments.
  void CommentComputedPoints(const std::string& line);

  // --- Averaging of repeated measurements (averaging.cpp).
  // Replaces groups of repeated points of sppointlist (of the day FDates.current only, with
  // CheckBoxAvRepByDay) by their averages and appends the list of the groups to the report.
  void AverageRepeatedPoints();

  // --- Localisation (site calibration), engine/localisation_report.cpp.
  // Asks the user for the SurvCE ".loc" file, given the file-type filter
  // ("Description (*.loc)|*.loc"); returns the chosen path or "" for none. Unset: no file.
  std::function<std::string(const std::string& filter)> AskLocFile;
  // Start of a body run: the table of the localisation points of the SurvCE companion files.
  void WriteCompanionLocalisationReport();
  // At an HA or VA record: writes the waiting localisation-point list.
  void WritePendingLocalisationList();
  // Whether the backward scan of an RP record for its quality figures stops at `line`.
  bool EndsLocalisationScan(std::string_view line) const;

 protected:
  // A point of the report, in report order.
  void AddReportedPoint(tsppoint point) { FPoints.push_back(std::move(point)); }
  // The catalog table, for a subclass that adds points of its own.
  TGeoTable& CatalogTable() { return FStoredPointsTable; }
  // A new block of `kind` is open (its caller ended the section before).
  void SetOpenBlock(TOpenBlock kind) { FMode = kind; }
  void DispatchRecord(std::string_view code, const std::string& line) override;
  std::optional<std::string> SynthesizeBaseRecord(const std::string& gpsLine) override;
  std::string RewriteHashLine(const std::string& line) override;
  std::optional<std::string> ReadCollectorStatistics(const std::string& line) override;
  void PassProgress(std::size_t done, std::size_t total) override;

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

 private:
  // The values of the last body run that no measurement can have, in ImportWarning.
  void WarnOfImplausibleValues();
  void SetMessages();
  void ResetBodyState();
  void ExpandKeywords();
  void StartInfoBlock();
  // The next row of the antenna-height correction table becomes the waiting range.
  void NextHeightCorrectionRow();
  // Selects a recognised system name as input and output system, or resets FRecognizedCS.
  void SelectRecognizedSystem(const std::string& name);
  bool HasEpsgCode(const std::string& name) const;
  // The system whose box holds N, E, through SystemNameAt or the program's database.
  std::string RecognizeSystem(double n, double e) const;
  void CommentStreamName(const std::string& line);
  void CommentRtkMethod(const std::string& line);
  void CommentFirmware(const std::string& line);
  void CommentGeoidFile(const std::string& line);
  void CommentUserSystem(const std::string& line);
  void CommentEquipment(const std::string& line);
  void CommentAntenna(const std::string& line);
  // Measured points and bases.
  bool UsesIncrements() const;
  bool NamedBaseCollector() const;
  void AppendPointTableHeader(std::string& row) const;
  void RecordVector(const std::string& pointName, double x, double y);
  void PrepareBaseTable();
  // Total station: a circle reading in radians, and the four observation header cells.
  double CircleReadingRadians(std::string_view reading) const;
  std::string ObservationHeader() const;
  // The four observation cells: circle reading, zenith angle, slope distance, rod height.
  std::string ObservationValues(std::string_view circle, std::string_view zenith,
                                std::string_view slope, std::string_view rodHeight) const;
  // The latest point of the report so far named `name`; nullptr when none.
  const tsppoint* JobPointByName(std::string_view name) const;
  // Catalog points from DE and SP records.
  void AddCatalogPoint(const std::string& line);

  // The lines made so far, those handed to BodySink included.
  std::size_t ReportLineCount() const { return FReportSL.size() + FSink.removed; }
  // Hands the body lines no later line can change to BodySink, every BodySinkStep lines.
  void HandOverWhenDue() {
    if (FSink.started && !FSink.frozen && FReportSL.size() >= FSink.nextTry)
      HandOverSettledLines();
  }
  void HandOverSettledLines();
  // No more lines are handed over once a body has begun: a line template expansion still
  // changes follows them.
  void FreezeHandOver() {
    if (FSink.started) FSink.frozen = true;
  }

  TSystemRecognition FRecognizedCS;  // the system recognised from the coordinates met
  std::string FLocFile;              // the SurvCE ".loc" file, found anew by every run

  // --- What the run makes (read through the accessors above).
  TReportLines FReportSL;
  TReportSinkState FSink;  // what went to BodySink
  std::vector<TVectorRow> FVectorRows;    // vectors for the Winkalk export
  std::vector<TBaseRow> FBaseRows;        // base stations for the exports and KML
  std::vector<TQualityRow> FQualityRows;  // one per reported GNSS point, for quality control
  std::vector<tsppoint> FPoints;
  // Emptied at the start of every body run.
  TGeoTable FStoredPointsTable;
  // The attached file is in FStoredPointsTable (read once a body run, by the first control
  // list or at the end of the body).
  bool FAttachedCatalogImported = false;
  int FPointRowLineOffset = 0;
  TDiagnostics FDiagnostics;
  // The numbers taken from the options, worked out again at the start of every report.
  TOptionNumbers FNumbers;
  // The coordinate systems in force during the body run (input and output).
  TCoordinateSystems FSystems;

  // --- The run's state in parts.
  TReportMessages FMsg;                 // set at the start of every GenerateReport
  TOpenBlock FMode = TOpenBlock::None;  // kind of block open in the report
  TDateLines FDates;
  std::string FNtripStreamName;
  // The report lines that template expansion fills once the body has run: a list
  // keyword's line, or (listKeyword none) a template line holding report-text keywords; in
  // report order.
  struct TTemplateKeywordLine {
    std::size_t line = 0;
    const TTemplateKeyword* listKeyword = nullptr;
  };
  std::vector<TTemplateKeywordLine> FTemplateKeywordLines;
  std::string FReportDateText;
  std::string FFileDateText;
  TJobEquipmentState FJob;  // job and equipment of one body run
  // Built at the first statistics scan of a body run, over the lines it walks.
  std::unique_ptr<TStatisticsScanIndex> FStatisticsIndex;
  TAntennaHeightState FAntenna;  // antenna heights and correction ranges of one body run
  // The antenna height and the L1 offset as numbers, for the heights of every point.
  TNumberOfText FAntennaHeightNumber, FL1OffsetNumber;
  // The observation values waiting for the next stored point.
  TPendingObservation FObs;
  // The current base and the base tables waiting for a point.
  TBaseStationState FBases;
  // The SurvCE companion coordinates.
  TCompanionCoordinates FCompanion;
  bool FPointFromHashLine = false;  // the stored point being handled came from a "#" line
  TTotalStationState FStation;
  TLocalisationList FLocalisation;  // the localisation-point measurement list of the run
  std::string FLineBeingBuilt;      // the line AddBuiltLine adds

  // The room the longest point row needed so far (the next row's line starts with it), and
  // a statistics line written anew, whose room is kept from one point to the next.
  std::size_t FPointRowRoom = 0;
  std::string FStatisticsLine;
};

// Raised out of a report run that its caller cancelled.
class TReportCancelled : public std::runtime_error {
 public:
  TReportCancelled() : std::runtime_error("the report was cancelled") {}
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
const TRecordRoute* FindRecordRoute(std::string_view code, bool surveyToRaw);
// Whether any of the lines is a record the reader takes (a code of the table followed by a
// comma, also as a commented-out record or a "GPS" line), not only text, comments or noise.
bool HoldsRw5Record(const TTextLines& lines);

}  // namespace kelvano
