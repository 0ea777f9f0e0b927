#include "import/meas_data_import_xpad_raw.h"

#include <cmath>
#include <ctime>
#include <memory>
#include <numbers>

namespace kelvano {

namespace {

// Characters [first, first + count) of text (1-based, as the format describes its positions)
// as a whole number; 0 when they are not one.
int NumberAt(const std::string& text, std::size_t first, std::size_t count) {
  // Needed before substr, which throws when it starts beyond the end. For "2024-03-15", first 6
  // and count 2 give "03", so 3.
  if (text.size() < first) return 0;
  return ReadWholeNumber(std::string_view(text).substr(first - 1, count));
}

class XPadRawReader {
 public:
  XPadRawReader(const std::string& path, TMeasData& data) : path_(path), data_(data) {}

  void Run() {
    // X-Pad writes the ANSI code page; a byte-order mark is not looked for.
    TImportTextReader lines(path_, false);
    // Each line read in one buffer: the file is never held whole.
    std::string line;
    for (std::string_view next; lines.Next(next);) {
      line.assign(next);
      ReadLine(line, lines.LineNumber());
    }
    data_.JBDT = data_.GetFirstDate();
    if (data_.JBDT == 0) data_.JBDT = jobDate_;
  }

 private:
  // "yyyy-mm-dd"; anything that is not a calendar date (a missing value too) is an error.
  TDateTime ReadDate(const std::string& line, std::size_t lineNumber) const {
    const std::string text = GetRw5Value(line, "DT");
    TDateTime date = 0;
    if (!TryEncodeDate(NumberAt(text, 1, 4), NumberAt(text, 6, 2), NumberAt(text, 9, 2), date)) {
      ThrowLineError(path_, lineNumber, "'" + text + "' is not a date (DT)", text);
    }
    return date;
  }

  // "hh:mm:ss"; parts that are not numbers read as 0, a time past 23:59:59 is an error.
  TDateTime ReadTime(const std::string& line, std::size_t lineNumber) const {
    const std::string text = GetRw5Value(line, "US");
    const int h = NumberAt(text, 1, 2), m = NumberAt(text, 4, 2), s = NumberAt(text, 7, 2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
      ThrowLineError(path_, lineNumber, "'" + text + "' is not a time of day (US)", text);
    }
    return EncodeTime(h, m, s);
  }

  double ReadRadians(const std::string& line, const char* key, std::size_t lineNumber) const {
    const std::string text = GetRw5Value(line, key);
    const double degrees = StrToFloatLenient(text) * 180.0 / std::numbers::pi;
    if (!std::isfinite(degrees) || std::fabs(degrees) > kMaxAngleDegrees) {
      ThrowLineError(path_, lineNumber, "'" + text + "' is not an angle in radians (" + key + ")",
                     text);
    }
    return degrees;
  }

  void ReadPoint(const std::string& line, std::size_t lineNumber) {
    auto p = std::make_unique<TMeasPoint>();
    p->name = GetRw5Value(line, "NM");
    p->code = GetRw5Value(line, "CD");
    const auto length = [&](const char* key) {
      const std::string text = GetRw5Value(line, key);
      return MeasuredLength(text, StrToFloatLenient(text), path_, lineNumber, key, data_);
    };
    p->x = length("NO");
    p->y = length("ET");
    p->h = length("EL");
    p->lat = ReadRadians(line, "LT", lineNumber);
    p->lon = ReadRadians(line, "LN", lineNumber);
    p->eh = length("HT");
    const std::string type = GetRw5Value(line, "TP");
    p->sourceType = type == "GPS_BASE" ? kMeasBase : type == "GPS_POINT" ? kMeasRover : kMeasStored;
    PMeasPoint added = data_.Append(std::move(p));
    // The first measured point of a name is the one GPS records refer to.
    if (added->sourceType == kMeasRover) firstRover_.AddIfNew(added);
  }

  void ReadGps(const std::string& line, std::size_t lineNumber) {
    current_ = nullptr;
    const std::string name = GetRw5Value(line, "PT");
    if (name.empty()) return;
    current_ = firstRover_.Find(name);
    if (current_ == nullptr) return;
    current_->baseName = GetRw5Value(line, "BS");
    current_->time = UtcToLocal(ReadDate(line, lineNumber) + ReadTime(line, lineNumber));
    current_->hAnt = StrToFloatLenient(GetRw5Value(line, "AH"));
  }

  void ReadQuality(const std::string& line) {
    if (!current_) return;
    current_->EP = ReadWholeNumber(GetRw5Value(line, "EP"));
    // Summed in 64 bits because three large 32-bit counts could overflow an int; a text that is no
    // number adds 0. Counts of 8, 6 and 5 give 19.
    const long long satellites = static_cast<long long>(ReadWholeNumber(GetRw5Value(line, "GP"))) +
                                 ReadWholeNumber(GetRw5Value(line, "GS")) +
                                 ReadWholeNumber(GetRw5Value(line, "BD"));
    current_->SAT = satellites > 2147483647LL || satellites < -2147483647LL
                        ? 0
                        : static_cast<std::int32_t>(satellites);
    current_->PDOP = StrToFloatLenient(GetRw5Value(line, "PD"));
    current_->mp = static_cast<float>(StrToFloatLenient(GetRw5Value(line, "PH")));
    current_->mh = static_cast<float>(StrToFloatLenient(GetRw5Value(line, "PV")));
    current_->fixName = GetRw5Value(line, "FQ");
  }

  void ReadLine(const std::string& line, std::size_t lineNumber) {
    // A line shorter than three characters gives a shorter tag, which matches nothing, and is
    // skipped like an unknown record.
    const std::string_view tag = std::string_view(line).substr(0, 3);
    if (tag == "JOB") {
      jobDate_ = ReadDate(line, lineNumber);
      data_.JBDT = 0;
      data_.JBNM = ReplaceAll(GetRw5Value(line, "NM"), ".gfd", "");
    } else if (tag == "LCS") {
      data_.CSNM = GetRw5Value(line, "NM");
    } else if (tag == "GED") {
      data_.VAGN = GetRw5Value(line, "NM");
    } else if (tag == "PNT") {
      ReadPoint(line, lineNumber);
    } else if (tag == "GPS") {
      ReadGps(line, lineNumber);
    } else if (tag == "QTY") {
      ReadQuality(line);
    }
  }

  const std::string& path_;
  TMeasData& data_;
  TDateTime jobDate_ = 0;
  PMeasPoint current_ = nullptr;
  TMeasPointNameIndex firstRover_;
};

}  // namespace

void ImportXPadRaw(const std::string& filePath, TMeasData& data) {
  XPadRawReader(filePath, data).Run();
}

}  // namespace kelvano
