/*
 * Puts the engine's option handling and report making behind two classes, each keeping its engine
 * objects in an Impl that only this code defines. ReportSettings holds one set of options, which
 * Open and Remake read to make a ReportDocument. Open reads the raw file and makes the report from
 * it, while Remake makes another report from input already read. The has-lines questions and the
 * exports then work from that finished report, so changed settings show only in a document made
 * after the change.
 */
#include "shell/report_document.h"

#include <algorithm>
#include <stdexcept>

#include "engine/localisation_files.h"
#include "engine/quality_kml_sources.h"
#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "engine/report_options.h"
#include "engine/report_templates.h"
#include "services/report_exports.h"

namespace kelvano::shell {

namespace {

// The switch has no default; a value outside the listed kinds drops out of it and is treated as a
// plain Edit.
OptionKind KindOf(TOptionKind kind) {
  switch (kind) {
    case TOptionKind::CheckBox: return OptionKind::CheckBox;
    case TOptionKind::RadioButton: return OptionKind::RadioButton;
    case TOptionKind::SpinEdit: return OptionKind::SpinEdit;
    case TOptionKind::Edit: return OptionKind::Edit;
    case TOptionKind::NumericEdit: return OptionKind::NumericEdit;
  }
  return OptionKind::Edit;
}

}  // namespace

// Keeps the order of ReportOptionInfos. The braces fill OptionDescription by position, so its
// fields and this list must be changed together.
std::vector<OptionDescription> OptionDescriptions() {
  std::vector<OptionDescription> result;
  for (const TOptionInfo& info : ReportOptionInfos())
    result.push_back({info.Name, KindOf(info.Kind), info.Persisted, info.MinValue,
                      info.MaxValue, info.Caption});
  return result;
}

// --- ReportSettings

struct ReportSettings::Impl {
  TReportOptions options;
};

ReportSettings::ReportSettings() : FImpl(std::make_unique<Impl>()) {}
// Defaulted here because Impl is complete only here, and a std::unique_ptr can delete only a
// complete type.
ReportSettings::~ReportSettings() = default;
ReportSettings::ReportSettings(const ReportSettings& other)
    : FImpl(std::make_unique<Impl>(*other.FImpl)) {}
// Assigns into the Impl already held, so the two objects never share one and a later SetValue on
// either leaves the other's Impl alone.
ReportSettings& ReportSettings::operator=(const ReportSettings& other) {
  *FImpl = *other.FImpl;
  return *this;
}

std::string ReportSettings::Value(const std::string& name) const {
  return GetOptionByName(FImpl->options, name);
}

TOptionSetResult ReportSettings::SetValue(const std::string& name, const std::string& value) {
  // The template number picks the memo's text only when the user changes it; setting it
  // here keeps the lines in force (the window loads the template itself).
  if (name == "EditReportTemplate") {
    // 0 marks a window that has not loaded its settings yet (a first start stores number 1).
    if (Trim(value) == "0") {
      // Written directly, past SetOptionByName, and answered with a default result. Only the
      // trimmed text "0" comes here: " 0 " does, "00" takes the ordinary path below.
      FImpl->options.templateNumber = 0;
      return {};
    }
    // A copy, since the call below may replace the lines. They are put back whether or not the
    // value was accepted, and the caller still gets the call's own result.
    StringList lines = FImpl->options.templateLines;
    TOptionSetResult set = SetOptionByName(FImpl->options, name, value);
    FImpl->options.templateLines = std::move(lines);
    return set;
  }
  return SetOptionByName(FImpl->options, name, value);
}

// Returns a copy: edits to it reach the options only through SetTemplateLines, which leaves the
// template number as it is.
StringList ReportSettings::TemplateLines() const { return FImpl->options.templateLines; }
void ReportSettings::SetTemplateLines(const StringList& lines) {
  FImpl->options.templateLines = lines;
}

void ReportSettings::Load(const std::string& languageName) {
  LoadConfig(FImpl->options, languageName);
}
void ReportSettings::Save() const { SaveConfig(FImpl->options); }
// The kelvano:: prefix is needed here and in the like-named calls below, because the member's name
// hides the engine function of the same name.
void ReportSettings::LoadTemplate(int number) { kelvano::LoadTemplate(FImpl->options, number); }
void ReportSettings::SaveTemplate() const { kelvano::SaveTemplate(FImpl->options); }
// Worked out from the options at each call, so it follows a SetValue at once, unlike
// ReportDocument::PrecXY, which stays as the report was made.
int ReportSettings::PrecXY() const { return OptionNumbersOf(FImpl->options).planeDecimals; }
int ReportSettings::PrecH() const { return OptionNumbersOf(FImpl->options).heightDecimals; }

// --- ReportDocument

struct ReportDocument::Impl {
  // Shared with the documents remade from it; never changed.
  std::shared_ptr<const TRawInput> input;
  TReportDocument report;
};

// Leaves the input null. Open and Remake set it before they hand the document out, and RawFilePath
// and Remake rely on that without checking.
ReportDocument::ReportDocument() : FImpl(std::make_unique<Impl>()) {}
ReportDocument::~ReportDocument() = default;

namespace {

// With an empty locFilePath, askLocFile stays unset. Otherwise the same path answers whatever the
// run asks, and the lambda holds its own copy of it. The antenna table comes as a bare pointer, so
// it must stay alive while MakeReport runs.
TReportServices DocumentServices(const std::string& catalogFilePath,
                                 const std::string& locFilePath,
                                 const TAntennaHeightTable* antennaHeights,
                                 const TExclusionThresholds& exclusion) {
  TReportServices services;
  services.catalogFilePath = catalogFilePath;
  services.antennaHeights = antennaHeights;
  services.exclusion = exclusion;
  // The window asked the question before the run; the run takes its answer.
  if (!locFilePath.empty())
    services.askLocFile = [locFilePath](const std::string&) { return locFilePath; };
  return services;
}

// Runs `step`; an error without the file's name gets it.
template <typename Step>
auto NamingTheFile(const std::string& path, Step step) {
  // The diagnostic handler stands first so that an error already naming this file passes on with
  // its type and details intact.
  try {
    return step();
  } catch (const TDiagnosticError& e) {
    // The readers and the report name the file themselves; anything else gets it here.
    if (e.diagnostic().file == path) throw;
    // Becomes a plain runtime_error, so the diagnostic's details are lost except for its text:
    // "bad header" for a.raw reads "a.raw: bad header". The file names are compared exactly, so
    // another spelling of the same path also ends up here.
    throw std::runtime_error(path + ": " + e.what());
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace

std::unique_ptr<ReportDocument> ReportDocument::Open(const std::string& path,
                                                     const ReportSettings& settings,
                                                     const std::string& catalogFilePath,
                                                     const std::string& locFilePath,
                                                     const TAntennaHeightTable* antennaHeights,
                                                     const TExclusionThresholds& exclusion) {
  // Owned from the start, so if reading or reporting throws, the half-made document is freed and
  // the caller gets only the exception.
  std::unique_ptr<ReportDocument> doc(new ReportDocument());
  Impl& d = *doc->FImpl;
  // Held as shared and const, which lets Remake hand the same input to further documents without
  // copying it.
  d.input = NamingTheFile(path, [&] { return std::make_shared<const TRawInput>(ReadRawInput(path)); });
  d.report = NamingTheFile(path, [&] {
    return MakeReport(*d.input, settings.FImpl->options,
                      DocumentServices(catalogFilePath, locFilePath, antennaHeights, exclusion));
  });
  return doc;
}

std::unique_ptr<ReportDocument> ReportDocument::Remake(const ReportSettings& settings,
                                                       const std::string& catalogFilePath,
                                                       const std::string& locFilePath,
                                                       const TAntennaHeightTable* antennaHeights,
                                                       const TExclusionThresholds& exclusion) const {
  std::unique_ptr<ReportDocument> doc(new ReportDocument());
  Impl& d = *doc->FImpl;
  // The file is not read again, so changes made to it on disk since Open do not show. The input
  // lives until the last document sharing it is gone, and this document keeps its own report.
  d.input = FImpl->input;
  d.report = NamingTheFile(d.input->path, [&] {
    return MakeReport(*d.input, settings.FImpl->options,
                      DocumentServices(catalogFilePath, locFilePath, antennaHeights, exclusion));
  });
  return doc;
}

// Goes only by the path, the useLocFiles option and the file already known, so it can be answered
// before a report is made. The answer then goes to Open or Remake as locFilePath.
bool ReportDocument::LocFileQuestionNeeded(const std::string& path, const ReportSettings& settings,
                                           const std::string& knownLocFile) {
  return kelvano::LocFileQuestionNeeded(path, settings.FImpl->options.survce.useLocFiles,
                                        knownLocFile);
}

std::string ReportDocument::LocFileFilter() { return kelvano::LocFileFilter(); }

const std::string& ReportDocument::RawFilePath() const { return FImpl->input->path; }
// A reference into this document's report, so it must not be used after the document is destroyed,
// for instance once a remade one has replaced it.
const TReportLines& ReportDocument::ReportLines() const { return FImpl->report.lines; }
bool ReportDocument::Html() const { return FImpl->report.html; }
std::string ReportDocument::ImportWarning() const { return FImpl->report.warning(); }
bool ReportDocument::HasPoints() const { return !FImpl->report.points.empty(); }
bool ReportDocument::HasBaseLines() const { return !FImpl->report.bases.empty(); }
bool ReportDocument::HasVectorLines() const { return !FImpl->report.vectors.empty(); }
bool ReportDocument::HasQualityLines() const { return !FImpl->report.quality.empty(); }
// Built anew at each call from the quality lines and the report's rplineoffset, so a caller
// needing it repeatedly should keep the result.
TQualityList ReportDocument::QualityList() const {
  return QualityListOf(FImpl->report.quality, FImpl->report.rplineoffset);
}
const TSystemRecognition& ReportDocument::RecognizedSystem() const {
  return FImpl->report.recognizedSystem;
}

TExportResult ReportDocument::ExportCoordinates(const std::string& path, int layout) const {
  return kelvano::ExportCoordinates(path, FImpl->report, layout);
}

std::vector<TReportedPoint> ReportDocument::ReportedPoints() const {
  return ReportedPointsOf(FImpl->report);
}

// The decimals stored with the report, which match its lines even after the settings have changed.
int ReportDocument::PrecXY() const { return FImpl->report.precXY; }
int ReportDocument::PrecH() const { return FImpl->report.precH; }

TExportResult ReportDocument::ExportKml(const std::string& path) const {
  return kelvano::ExportKml(path, FImpl->report);
}

TExportResult ReportDocument::ExportBaseStations(const std::string& path) const {
  return kelvano::ExportBaseStations(path, FImpl->report);
}

// The document stays const; whatever changes during sending is kept in the caller's exchange
// object.
bool ReportDocument::SendPointsToCloud(TCloudExchange& exchange) const {
  return kelvano::SendPointsToCloud(exchange, FImpl->report);
}

TExportResult ReportDocument::ExportVectors(const std::string& path) const {
  return kelvano::ExportVectors(path, FImpl->report);
}

}  // namespace kelvano::shell
