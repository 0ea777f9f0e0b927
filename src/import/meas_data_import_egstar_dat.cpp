#include "import/meas_data_import_egstar_dat.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "geodesy/grid_conversions.h"

namespace kelvano {

namespace {

constexpr int kPointFields = 45;
constexpr const char* kBaseLinePrefix = "Rem BaseStation";
constexpr int kBaseSplitFlags = 0;  // blanks separate, runs of separators count as one
constexpr int kPointSplitFlags = kFieldBlanksInField | kFieldHighCharsSeparate | kFieldEmptyCount;

// The fields of a line: views into it where it is plain ASCII without quotes (the usual
// case), else copies held here. `views` is a buffer used again from line to line.
class Fields {
 public:
  Fields(std::string_view line, int flags, std::vector<std::string_view>& views)
      : views_(views) {
    if (!SplitPlainFields(line, flags, kPointFields, views_)) {
      owned_ = SplitFields(line, flags, kPointFields);
      views_.assign(owned_.begin(), owned_.end());
    }
  }
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  std::size_t Count() const { return views_.size(); }
  // Field n from 1; empty beyond the line, and "?" counts as empty.
  std::string_view View(int n) const {
    if (n < 1 || n > static_cast<int>(views_.size())) return {};
    const std::string_view value = views_[static_cast<std::size_t>(n - 1)];
    return value == "?" ? std::string_view() : value;
  }
  std::string Text(int n) const { return std::string(View(n)); }
  double Number(int n) const { return StrToFloatDot(View(n)); }

 private:
  std::vector<std::string_view>& views_;
  StringList owned_;
};

class EgstarDatReader {
 public:
  EgstarDatReader(const std::string& path, TMeasData& data) : path_(path), data_(data) {}

  void Run() {
    TImportTextReader lines(path_, true);
    std::string_view next;
    // The first line is the column header of the file.
    if (!lines.Next(next)) return;
    data_.JBDT = 0;
    // Each line is read in one buffer: the file is never held whole.
    std::string line;
    while (lines.Next(next)) {
      line.assign(next);
      if (line.rfind(kBaseLinePrefix, 0) == 0) {
        ReadBase(line, lines.LineNumber());
      } else {
        ReadPoint(line, lines.LineNumber());
      }
    }
    data_.CSNM = systemSearch_.ZoneText();
    data_.CorrectRecords();
  }

 private:
  void ReadBase(const std::string& line, std::size_t lineNumber) {
    const Fields f(line, kBaseSplitFlags, fieldViews_);
    auto base = std::make_unique<TMeasPoint>();
    base->sourceType = kMeasBase;
    base->name = std::to_string(nextBaseNumber_++);
    // The line gives no grid coordinates for the base: it keeps ownGridKnown false.
    base->lat = ReadPackedAngle(f.Text(3), path_, lineNumber);
    base->lon = ReadPackedAngle(f.Text(4), path_, lineNumber);
    base->eh = MeasuredLength(f.Text(5), StrToFloatLenient(f.Text(5)), path_, lineNumber,
                              "field 5", data_);
    data_.Append(std::move(base));
  }

  void ReadPoint(const std::string& line, std::size_t lineNumber) {
    // Commas separate as tabs do.
    tabbed_.assign(line);
    std::replace(tabbed_.begin(), tabbed_.end(), ',', '\t');
    const Fields f(tabbed_, kPointSplitFlags, fieldViews_);
    if (f.Count() < kPointFields) return;  // comments and foreign lines
    auto p = std::make_unique<TMeasPoint>();
    p->PDOP = f.Number(11);
    p->sourceType = p->PDOP != 0 ? kMeasRover : kMeasStored;
    try {
      p->time = ParseIso8601(f.Text(12) + "T" + f.Text(13));
    } catch (const std::invalid_argument&) {
      ThrowLineError(path_, lineNumber,
                     "'" + f.Text(12) + " " + f.Text(13) + "' is not a date and time",
                     f.Text(12) + " " + f.Text(13));
    }
    if (data_.JBDT == 0) data_.JBDT = p->time;
    p->name = f.Text(1);
    p->code = f.Text(5);
    p->lat = ReadPackedAngle(f.Text(2), path_, lineNumber);
    p->lon = ReadPackedAngle(f.Text(3), path_, lineNumber);
    const auto length = [&](int n) {
      return MeasuredLength(f.Text(n), f.Number(n), path_, lineNumber,
                            "field " + std::to_string(n), data_);
    };
    p->eh = length(4);
    p->x = length(42);
    p->y = length(43);
    p->h = length(44);
    p->hAnt = f.Number(24);
    if (!offsetWritten_) {
      // The height of field 6 is taken at the antenna; its difference is the rover's offset.
      offsetWritten_ = true;
      p->AdditionalRaw = "EQ,DCROVER,VO" + FormatFixed(4, f.Number(6) - p->hAnt);
    }
    p->EMA = RoundHalfEven(f.Number(7), -1);
    const double mp = f.Number(8);
    p->mp = static_cast<float>(mp);
    p->mh = static_cast<float>(f.Number(9));
    p->fixName = mp < 0.2 ? "Fix" : mp < 2.0 ? "Float" : "Auto";
    p->SAT = ReadWholeNumber(f.Text(10));
    const int kind = ReadWholeNumber(f.Text(25));
    if (kind == 1) {
      if (!p->AdditionalRaw.empty()) p->AdditionalRaw += "\r\n";
      p->AdditionalRaw += "--Offset GPS by Distance/Angle\r\n--Adjustments:  Azi Ref North\r\nOF,AZ" +
                          f.Text(28) + ",CE0" + ",HD" + f.Text(26);
    } else if (kind == 2) {
      epochCount_ = RoundHalfEven(f.Number(26), epochCount_);
    }
    p->EP = epochCount_;
    RecognizeGridSystemOnce(systemSearch_, p->x, p->y, systems_);
    data_.Append(std::move(p));
  }

  const std::string& path_;
  TMeasData& data_;
  int epochCount_ = 5;
  int nextBaseNumber_ = 1001;
  bool offsetWritten_ = false;
  std::string tabbed_;                         // the point line being read, commas made tabs
  std::vector<std::string_view> fieldViews_;  // its fields
  TGridSystemSearch systemSearch_;
  TCoordinateSystems systems_;  // the recognised system, the reader's own
};

}  // namespace

void ImportEgstarDat(const std::string& filePath, TMeasData& data) {
  EgstarDatReader(filePath, data).Run();
}

}  // namespace kelvano
