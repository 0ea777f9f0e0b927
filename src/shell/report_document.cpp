#include "shell/report_document.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine_option_fields.h"
#include "engine/gps_raw_report.h"
#include "engine/report_options.h"
#include "engine/report_templates.h"
#include "engine/report_view.h"
#include "services/base_station_export.h"
#include "services/coordinate_export.h"
#include "services/vector_export.h"

namespace kelvano::shell {

namespace {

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

// The refresh takes its options from the settings snapshot; the window shows the result
// itself once the run is over.
class SnapshotView : public TReportView {
 public:
  explicit SnapshotView(const TReportOptions& options) : FOptions(options) {}
  std::string ApplicationTitle() const override { return "Kelvano"; }
  void SetCaption(const std::string&) override {}
  void ReadRefreshOptions(TRefreshOptions& options) override {
    options = RefreshOptionsOf(FOptions);
  }
  void BeginReport(bool) override {}
  void ShowReport(const StringList&, bool) override {}

 private:
  const TReportOptions& FOptions;
};

}  // namespace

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
ReportSettings::~ReportSettings() = default;
ReportSettings::ReportSettings(const ReportSettings& other)
    : FImpl(std::make_unique<Impl>(*other.FImpl)) {}
ReportSettings& ReportSettings::operator=(const ReportSettings& other) {
  *FImpl = *other.FImpl;
  return *this;
}

std::string ReportSettings::Value(const std::string& name) const {
  return GetOptionByName(FImpl->options, name);
}

bool ReportSettings::SetValue(const std::string& name, const std::string& value,
                              std::string* error) {
  // The template number picks the memo's text only when the user changes it; setting it
  // here keeps the lines in force (the window loads the template itself).
  if (name == "EditReportTemplate") {
    // 0 marks a window that has not loaded its settings yet (a first start stores number 1).
    if (Trim(value) == "0") {
      FImpl->options.EditReportTemplate = 0;
      return true;
    }
    StringList lines = FImpl->options.MemoReportTemplate;
    const bool ok = SetOptionByName(FImpl->options, name, value, error);
    FImpl->options.MemoReportTemplate = std::move(lines);
    return ok;
  }
  return SetOptionByName(FImpl->options, name, value, error);
}

StringList ReportSettings::TemplateLines() const { return FImpl->options.MemoReportTemplate; }
void ReportSettings::SetTemplateLines(const StringList& lines) {
  FImpl->options.MemoReportTemplate = lines;
}

void ReportSettings::Load(const std::string& languageName) {
  LoadConfig(FImpl->options, languageName);
}
void ReportSettings::Save() const { SaveConfig(FImpl->options); }
void ReportSettings::LoadTemplate(int number) { kelvano::LoadTemplate(FImpl->options, number); }
void ReportSettings::SaveTemplate() const { kelvano::SaveTemplate(FImpl->options); }
int ReportSettings::PrecXY() const { return std::clamp(FImpl->options.SpinEditPrecXY, 1, 4); }
int ReportSettings::PrecH() const { return std::clamp(FImpl->options.SpinEditPrecH, 1, 4); }

// --- ReportDocument

struct ReportDocument::Impl {
  TReportOptions options;
  std::string path;
  TGpsRawReport engine;
};

ReportDocument::ReportDocument() : FImpl(std::make_unique<Impl>()) {}
ReportDocument::~ReportDocument() = default;

std::unique_ptr<ReportDocument> ReportDocument::Open(const std::string& path,
                                                     const ReportSettings& settings,
                                                     const std::string& catalogFilePath) {
  std::unique_ptr<ReportDocument> doc(new ReportDocument());
  Impl& d = *doc->FImpl;
  d.options = settings.FImpl->options;
  d.path = path;
  SnapshotView view(d.options);
  d.engine.View = &view;
  d.engine.ReadOptions = [&d](TEngineOptionFields& fields) {
    fields = EngineOptionFieldsOf(d.options);
  };
  d.engine.PointsFilePath = catalogFilePath;
  try {
    d.engine.OpenRawFile(path);
  } catch (const std::exception& e) {
    d.engine.View = nullptr;
    const std::string what = e.what();
    // The readers name the file themselves; a message without it gets it here.
    if (what.find(path) != std::string::npos) throw;
    throw std::runtime_error(path + ": " + what);
  }
  d.engine.View = nullptr;
  d.engine.ReadOptions = nullptr;
  return doc;
}

const std::string& ReportDocument::RawFilePath() const { return FImpl->path; }
const StringList& ReportDocument::ReportLines() const { return FImpl->engine.ReportSL; }
bool ReportDocument::Html() const { return FImpl->engine.HtmlMode; }
const std::string& ReportDocument::ImportWarning() const { return FImpl->engine.ImportWarning; }
bool ReportDocument::HasPoints() const { return !FImpl->engine.sppointlist.empty(); }
bool ReportDocument::HasBaseLines() const { return !FImpl->engine.MemoWinkalkBP.empty(); }
bool ReportDocument::HasVectorLines() const { return !FImpl->engine.MemoWinkalk.empty(); }
bool ReportDocument::HasQualityLines() const { return !FImpl->engine.MemoQuality.empty(); }
const std::string& ReportDocument::RecognizedSystem() const {
  return FImpl->engine.RecognizedCS;
}

void ReportDocument::ExportCoordinates(const std::string& path, int layout) const {
  kelvano::ExportCoordinates(path, FImpl->engine.sppointlist, layout,
                             std::clamp(FImpl->options.SpinEditPrecXY, 1, 4),
                             std::clamp(FImpl->options.SpinEditPrecH, 1, 4));
}

void ReportDocument::ExportBaseStations(const std::string& path) const {
  kelvano::ExportBaseStations(path, FImpl->engine.MemoWinkalkBP);
}

void ReportDocument::ExportVectors(const std::string& path) const {
  kelvano::ExportVectors(path, FImpl->engine.MemoWinkalk);
}

}  // namespace kelvano::shell
