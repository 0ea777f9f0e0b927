// The table of the input formats: how each is recognised, its name and open-dialog filter,
// and its reader. The readers of the formats other than RW5 read the file into a new
// measurement list, which the RW5 writer turns into the lines the report engine walks.
// A new format: its reader in src/import, a kind in raw_reader_choice.h and a row here.
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/raw_reader_choice.h"
#include "import/meas_data.h"
#include "import/meas_data_export_raw.h"
#include "import/meas_data_import_egstar_dat.h"
#include "import/meas_data_import_land_xml.h"
#include "import/meas_data_import_landstar_csv.h"
#include "import/meas_data_import_trimble_jxl.h"
#include "import/meas_data_import_xpad_raw.h"
#include "infra/plausible_values.h"

namespace kelvano {

namespace {

// A file from which the reader took no point has nothing to report: an error naming the
// file (the reader's own, when it stopped at one), not a report of its heading.
void RefuseReadWithoutPoints(const std::string& path, const TMeasData& data,
                             const TDiagnostics& readerDiagnostics = {}) {
  if (!data.MeasPointList.empty()) return;
  for (const TDiagnostic& d : readerDiagnostics)
    if (d.key == diagnostic_key::kIncompleteRead) throw TDiagnosticError(d);
  throw TDiagnosticError(FileErrorDiagnostic(
      path, 0, diagnostic_key::kNothingToReport,
      "the file holds no point: there is nothing to report"));
}

// The RW5 lines of data, in a temporary file while they are read, where one can be made.
void WriteConvertedLines(TMeasData& data, TTextLines& rw5Lines) {
  if (std::optional<TTextLines> spooled = WriteRW5LinesSpooled(data)) {
    rw5Lines = std::move(*spooled);
    return;
  }
  WriteRW5Lines(data, rw5Lines);
}

// The text readers throw on the first bad value, so the previous report stays. They read
// their file in blocks whatever the holding.
template <class Reader>
TRawConverter TextReader(Reader read) {
  return [read](const std::string& path, TRw5Holding, TTextLines& rw5Lines) -> TDiagnostics {
    TMeasData data;
    read(path, data);
    RefuseReadWithoutPoints(path, data);
    WriteConvertedLines(data, rw5Lines);
    return ImplausibleValuesDiagnostics(data.ImplausibleValues, data.ImplausibleValueCount, path);
  };
}

// The XML readers keep what they read before an error; the result says so.
template <class Reader>
TRawConverter XmlReader(Reader read) {
  return [read](const std::string& path, TRw5Holding holding,
                TTextLines& rw5Lines) -> TDiagnostics {
    TMeasData data;
    TImportResult result = read(path, data,
                                holding == TRw5Holding::Mapped ? TXmlFileReading::Mapped
                                                               : TXmlFileReading::Blocks);
    RefuseReadWithoutPoints(path, data, result.diagnostics);
    WriteConvertedLines(data, rw5Lines);
    TDiagnostics diagnostics = std::move(result.diagnostics);
    for (TDiagnostic& d :
         ImplausibleValuesDiagnostics(data.ImplausibleValues, data.ImplausibleValueCount, path))
      diagnostics.push_back(std::move(d));
    return diagnostics;
  };
}

bool IsCsvOrTxt(std::string_view ext, std::string_view) { return ext == ".CSV" || ext == ".TXT"; }
bool IsDat(std::string_view ext, std::string_view) { return ext == ".DAT"; }
bool IsXPadJob(std::string_view ext, std::string_view firstLine) {
  return ext == ".RAW" && firstLine.substr(0, 4) == "JOB,";
}
bool IsJxl(std::string_view ext, std::string_view) { return ext == ".JXL"; }
bool IsXml(std::string_view ext, std::string_view) { return ext == ".XML"; }

}  // namespace

const TRawFormatTable& BuiltInRawFormats() {
  using K = TRawReaderKind;
  // Rows in the open dialog's order. Only RW5 (every file no other row takes) and X-Pad RAW
  // share an extension, so the order of the others does not change which row matches.
  static const TRawFormatTable table({
      {K::Rw5, "RW5", "TDS RAW (*.raw;*.rw5)|*.raw;*.rw5", nullptr, nullptr},
      {K::XPadRaw, "X-Pad RAW", "", IsXPadJob, TextReader(ImportXPadRaw)},
      {K::TrimbleJxl, "Trimble JobXML", "Job XML (*.jxl)|*.jxl", IsJxl, XmlReader(ImportJobXml)},
      {K::LandXml, "LandXML", "Land XML (*.xml)|*.xml", IsXml, XmlReader(ImportLandXml)},
      {K::EgstarDat, "Egstar DAT", "EGStar (*.dat)|*.dat", IsDat, TextReader(ImportEgstarDat)},
      {K::LandstarCsv, "Landstar CSV", "Landstar, SurvX (*.csv;*.txt)|*.csv;*.txt", IsCsvOrTxt,
       TextReader(ImportLandstarPointExport)},
  });
  return table;
}

}  // namespace kelvano
