// The program's own readers of the formats other than RW5: each reads the file into a new
// measurement list, which the RW5 writer turns into the lines the report engine walks.
#include "engine/raw_reader_choice.h"
#include "import/meas_data.h"
#include "import/meas_data_export_raw.h"
#include "import/meas_data_import_egstar_dat.h"
#include "import/meas_data_import_land_xml.h"
#include "import/meas_data_import_landstar_csv.h"
#include "import/meas_data_import_trimble_jxl.h"
#include "import/meas_data_import_xpad_raw.h"

namespace kelvano {

namespace {

// The text readers throw on the first bad value, so the previous report stays.
template <class Reader>
TRawConverter TextReader(Reader read) {
  return [read](const std::string& path, StringList& rw5Lines) -> std::string {
    TMeasData data;
    read(path, data);
    WriteRW5Lines(data, rw5Lines);
    return {};
  };
}

// The XML readers keep what they read before an error; the result says so.
template <class Reader>
TRawConverter XmlReader(Reader read) {
  return [read](const std::string& path, StringList& rw5Lines) -> std::string {
    TMeasData data;
    const TImportResult result = read(path, data);
    WriteRW5Lines(data, rw5Lines);
    return result.message;
  };
}

}  // namespace

TRawConverter BuiltInRawConverter(TRawReaderKind kind) {
  switch (kind) {
    case TRawReaderKind::LandstarCsv: return TextReader(ImportLandstarCsv);
    case TRawReaderKind::EgstarDat: return TextReader(ImportEgstarDat);
    case TRawReaderKind::XPadRaw: return TextReader(ImportXPadRaw);
    case TRawReaderKind::TrimbleJxl: return XmlReader(ImportJobXml);
    case TRawReaderKind::LandXml: return XmlReader(ImportLandXml);
    case TRawReaderKind::Rw5: break;
  }
  return nullptr;
}

}  // namespace kelvano
