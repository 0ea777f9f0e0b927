// Shared pieces of the XML importers (JobXML, LandXML): the import run around the
// streaming reader and strict value reading that reports what was wrong.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "import/import_result.h"
#include "infra/diagnostic.h"
#include "import/text_import_support.h"
#include "import/meas_data.h"
#include "import/xml_record_reader.h"
#include "infra/date_time.h"

namespace kelvano {

// A failure inside an import: ends it, the points appended so far stay. Its diagnostic names
// no file (the import's result does).
using TImportError = TDiagnosticError;

// Numbers: "," accepted as the decimal point, empty text reads as 0, anything else that
// is not a finite number throws TImportError naming `what` and the text.
double ReadNumber(std::string_view text, std::string_view what);
// The same with `what` in two parts, joined only for the message.
double ReadNumber(std::string_view text, std::string_view whatStart, std::string_view whatEnd);
// Whole numbers: ReadWholeNumber of text_import_support.h (0 when the text is not one).
// ISO 8601 date-time; throws TImportError naming `what` and the text.
TDateTime ReadIsoTime(std::string_view text, std::string_view what);
TDateTime ReadIsoTime(std::string_view text, std::string_view whatStart, std::string_view whatEnd);

// "<kind>"<name>": ", the start of a message about a record, built in a buffer used again
// for each record (the kind holds its opening quote: `What("point \"", name)`).
class TRecordMessageStart {
 public:
  const std::string& operator()(std::string_view kind, std::string_view name) {
    text_.assign(kind);
    text_ += name;
    text_ += "\": ";
    return text_;
  }

 private:
  std::string text_;
};

// Runs one XML import: the file is read into `reader`, then `finish` does what needs all
// records. Any exception ends it (without `finish`); the result names the file, what failed
// and how many points were read before. A file cut by a parse error is read as far as it
// goes, finished, and reported as incomplete as well.
TImportResult RunXmlImport(const std::string& path, TMeasData& data, TXmlRecordHandler& reader,
                           const std::function<void()>& finish, TXmlFileReading reading);

}  // namespace kelvano
