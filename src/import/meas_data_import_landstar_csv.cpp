#include "import/meas_data_import_landstar_csv.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "geodesy/grid_conversions.h"

namespace kelvano {

namespace {

// Meanings of the columns the reader uses.
enum Column {
  kName, kX, kY, kHeight, kCode, kLat, kLon, kEllHeight, kVPrec, kHPrec, kXPrec, kYPrec, kPdop,
  kEpochs, kSatUsed, kSatBySystem, kSolution, kDateTime, kDate, kTimeOfDay, kAntenna,
  kVecX, kVecY, kVecH, kElevMask, kBaseName, kBaseLat, kBaseLon, kBaseHeight, kColumnCount
};

struct ColumnName {
  Column column;
  const char* name;
};

// Header names as Landstar and SurvX write them, English and Polish.
constexpr ColumnName kColumnNames[] = {
    {kName, "Name"}, {kName, "Nazwa punktu"},
    {kX, "X"}, {kX, "x"},
    {kY, "Y"}, {kY, "y"},
    {kHeight, "Height"}, {kHeight, "h"}, {kHeight, "Z"},
    {kCode, "Code"}, {kCode, "Kod"},
    {kLat, "84Lat"}, {kLat, "B"}, {kLat, "Szerokosc geograficzna"},
    {kLon, "84Lon"}, {kLon, "L"}, {kLon, "Dlugosc geograficzna"},
    {kEllHeight, "84Height"}, {kEllHeight, "H"}, {kEllHeight, "Wysokosc"},
    {kVPrec, "Height precision"}, {kVPrec, "VRMS"},
    {kHPrec, "RMS"}, {kHPrec, "HRMS"},
    {kXPrec, "X precision"},
    {kYPrec, "Y precision"},
    {kPdop, "PDOP"},
    {kEpochs, "Number Of Epoch"}, {kEpochs, "Epoch"},
    {kSatUsed, "Satellites used\\Satellites Tracked"}, {kSatUsed, "Used Satellite Num"},
    {kSatUsed, "Odbior sygnalow z satelitow"},
    {kSatBySystem, "(Number Of Satellite)GPS/GLONASS"},
    {kSolution, "Ambiguity Solution Type"}, {kSolution, "Solve Status"},
    {kSolution, "Tryb rozwiazania"},
    {kDateTime, "Time"}, {kDateTime, "StartTime"},
    {kDate, "Data lokalizacji"},
    {kTimeOfDay, "Czas lokalizacji"},
    {kAntenna, "Antenna Height"}, {kAntenna, "Wysokosc anteny"},
    {kVecX, "2BaseX"},
    {kVecY, "2BaseY"},
    {kVecH, "2BaseH"},
    {kElevMask, "Elevation mask"}, {kElevMask, "Elevmask"},
    {kElevMask, "Maska wyciecia horyzontu"},
    {kBaseName, "BaseStation"}, {kBaseName, "ID Bazy"},
    {kBaseLat, "BaseLatitude"}, {kBaseLat, "Szerokosc geograficzna Bazy"},
    {kBaseLon, "BaseLongitude"}, {kBaseLon, "Dlugosc geograficzna Bazy"},
    {kBaseHeight, "BaseAltitude"}, {kBaseHeight, "Wysokosc Bazy"},
};

constexpr int kMaxFields = 200;
constexpr int kSplitFlags = kFieldBlanksInField | kFieldEmptyCount;
constexpr const char* kDegreeSign = "\xC2\xB0";
// The field software cuts the names it compares; the base look-up of the RW5 writer uses
// the name as the rovers carry it.
constexpr std::size_t kBaseNameChars = decltype(TMeasPoint::baseName)::capacity();

using Columns = std::array<int, kColumnCount>;  // 1-based field numbers, 0 = absent

Columns ReadHeader(std::string header) {
  Columns columns{};
  header = ReplaceAll(ReplaceAll(header, ",", "\t"), "\x1A", "");
  const StringList fields = SplitFields(header, kSplitFlags, kMaxFields);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string name = Trim(fields[i]);
    for (const ColumnName& c : kColumnNames) {
      if (name == c.name) columns[c.column] = static_cast<int>(i) + 1;  // a later match wins
    }
  }
  return columns;
}

// What each byte is to the split of a plain line.
enum CharKind : unsigned char { kFieldChar, kSeparator, kNotPlain };
constexpr std::array<CharKind, 256> kCharKinds = [] {
  std::array<CharKind, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (c == '"' || c >= 0x80 || c == 0x1A)
      kinds[c] = kNotPlain;
    else if (c <= 30 || c == '|' || c == ',')
      kinds[c] = kSeparator;
  }
  return kinds;
}();

// The fields of a plain line (ASCII without quotes or end-of-file marks), as views into it:
// what SplitFields gives for the line with its commas as tabs. False for any other line.
bool SplitPlainCsvLine(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const CharKind kind = kCharKinds[static_cast<unsigned char>(line[i])];
    if (kind == kFieldChar) continue;
    if (kind == kNotPlain) return false;
    fields.push_back(line.substr(start, i - start));
    if (static_cast<int>(fields.size()) >= kMaxFields) return true;
    start = i + 1;
  }
  if (line.size() > start) fields.push_back(line.substr(start));
  return true;
}

class DataLine {
 public:
  // `fields` is room for the fields, kept by the caller from line to line.
  DataLine(std::string_view line, const Columns& columns, std::vector<std::string_view>& fields)
      : columns_(columns), fields_(fields) {
    // Plain lines are read in place; others (quotes, letters beyond ASCII) field by field.
    if (SplitPlainCsvLine(line, fields_)) return;
    prepared_ = ReplaceAll(ReplaceAll(line, ",", "\t"), "\x1A", "'");
    if (!SplitPlainFields(prepared_, kSplitFlags, kMaxFields, fields_)) {
      owned_ = SplitFields(prepared_, kSplitFlags, kMaxFields);
      fields_.assign(owned_.begin(), owned_.end());
    }
  }
  DataLine(const DataLine&) = delete;  // the fields point into this line's own texts
  DataLine& operator=(const DataLine&) = delete;
  bool Has(Column c) const { return columns_[c] != 0; }
  // The field of a column; empty when the column is absent or the value is "?".
  std::string_view View(Column c) const {
    const int n = columns_[c];
    if (n == 0 || n > static_cast<int>(fields_.size())) return {};
    const std::string_view value = fields_[static_cast<std::size_t>(n - 1)];
    return value == "?" ? std::string_view() : value;
  }
  std::string Text(Column c) const { return std::string(View(c)); }
  double Number(Column c) const { return StrToFloatDot(View(c)); }

 private:
  const Columns& columns_;
  std::vector<std::string_view>& fields_;  // into the line, prepared_ or owned_
  std::string prepared_;                   // a line that is not plain, with commas as tabs
  StringList owned_;                       // the fields of a line that is not plain
};

void ReplaceFirst(std::string& text, char from, char to) {
  const std::size_t p = text.find(from);
  if (p != std::string::npos) text[p] = to;
}

// The date-time column as ISO 8601 text: "2021Y06M15D10H23M45S" and "2021-06-15 10:23:45"
// both become "2021-06-15T10:23:45". Empty when the value has neither form.
std::string IsoFromDateTimeColumn(std::string value) {
  if (value.find('D', 6) != std::string::npos) {
    ReplaceFirst(value, 'Y', '-');
    ReplaceFirst(value, 'M', '-');
    ReplaceFirst(value, 'D', 'T');
    ReplaceFirst(value, 'H', ':');
    ReplaceFirst(value, 'M', ':');
    return ReplaceAll(value, "S", "");
  }
  if (value.find(' ') == 10) {
    value[10] = 'T';
    return value;
  }
  return {};
}

struct LatLon {
  double lat = 0, lon = 0;
};

// Grid positions far outside any zone do not convert to an angle; such a base gets none.
double UsableAngle(double degrees) {
  return std::isfinite(degrees) && std::fabs(degrees) <= kMaxAngleDegrees ? degrees : 0.0;
}

double Negated(double v) { return v == 0 ? 0.0 : -v; }

// The text without any of the letter: a view into it when only its first character is one.
std::string_view WithoutLetter(std::string_view text, char letter, std::string& buffer) {
  const std::size_t first = text.find(letter);
  if (first == std::string_view::npos) return text;
  if (first == 0 && text.find(letter, 1) == std::string_view::npos) return text.substr(1);
  buffer = ReplaceAll(text, std::string_view(&letter, 1), "");
  return buffer;
}

// Hemisphere form ("N52.0734567800", "E21.0000000000"; without the letter the angle is
// south or west) or degree-sign form (52°07'34.5678").
LatLon ReadLatLon(std::string_view latText, std::string_view lonText, const std::string& path,
                  std::size_t lineNumber) {
  LatLon r;
  if (latText.find(kDegreeSign) == std::string_view::npos) {
    std::string buffer;
    if (latText.find('N') != std::string_view::npos) {
      r.lat = ReadPackedAngle(WithoutLetter(latText, 'N', buffer), path, lineNumber, latText);
    } else {
      r.lat = Negated(
          ReadPackedAngle(WithoutLetter(latText, 'S', buffer), path, lineNumber, latText));
    }
    if (lonText.find('E') != std::string_view::npos) {
      r.lon = ReadPackedAngle(WithoutLetter(lonText, 'E', buffer), path, lineNumber, lonText);
    } else {
      r.lon = Negated(
          ReadPackedAngle(WithoutLetter(lonText, 'W', buffer), path, lineNumber, lonText));
    }
    return r;
  }
  auto degreeForm = [&](std::string_view text) {
    std::string packed = ReplaceAll(ReplaceAll(text, ".", ""), "'", "");
    return ReadPackedAngle(ReplaceAll(packed, kDegreeSign, "."), path, lineNumber, text);
  };
  r.lat = degreeForm(latText);
  r.lon = degreeForm(lonText);
  return r;
}

// "12\15" (used\tracked) gives 12; by system "8\6" (GPS\GLONASS) gives 14.
int ReadSatellites(const DataLine& line) {
  std::string text;
  if (line.Has(kSatUsed)) {
    text = line.Text(kSatUsed);
    const std::size_t slash = text.find('\\', 1);
    if (slash != std::string::npos) text.resize(slash);
  } else if (line.Has(kSatBySystem)) {
    text = line.Text(kSatBySystem);
    const std::size_t slash = text.find('\\', 1);
    if (slash != std::string::npos) {
      const long long sum = static_cast<long long>(ReadWholeNumber(text.substr(0, slash))) +
                            ReadWholeNumber(text.substr(slash + 1));
      text = std::to_string(sum);
    }
  }
  return ReadWholeNumber(text);
}

// The columns of a point export: a point name and a position (grid, or geographic).
bool IsPointExportLayout(const Columns& columns) {
  const bool grid = columns[kX] != 0 && columns[kY] != 0;
  const bool geographic = columns[kLat] != 0 && columns[kLon] != 0;
  return columns[kName] != 0 && (grid || geographic);
}

class LandstarCsvReader {
 public:
  LandstarCsvReader(const std::string& path, TMeasData& data, bool requireExportHeader)
      : path_(path), data_(data), requireExportHeader_(requireExportHeader) {}

  void Run() {
    systems_.SetInputSystem("1992", false);
    systems_.SetOutputSystem("1992", false);
    TImportTextReader lines(path_, true);
    std::string_view line;
    if (!lines.Next(line)) return;
    columns_ = ReadHeader(std::string(line));
    // Any other table would give points at made-up places.
    if (requireExportHeader_ && !IsPointExportLayout(columns_))
      ThrowLineError(path_, 1,
                     "'" + Trim(line) +
                         "' is not the header of a Landstar or SurvX point export (it needs a "
                         "point name column and the columns X and Y, or 84Lat and 84Lon)");
    data_.JBDT = 0;
    while (lines.Next(line)) {
      // An empty line (often one or more at the end of the file) holds no point.
      if (TrimView(line).empty()) continue;
      ReadPointLine(line, lines.LineNumber());
    }
    data_.CSNM = systemSearch_.ZoneText();
    data_.CorrectRecords();
  }

 private:
  void ReadTime(const DataLine& line, TMeasPoint& p, std::size_t lineNumber) {
    bool read = false;
    if (line.Has(kDateTime)) {
      const std::string value = line.Text(kDateTime);
      const std::string iso = IsoFromDateTimeColumn(value);
      if (!iso.empty()) {
        try {
          p.time = ParseIso8601(iso);
          read = true;
        } catch (const std::invalid_argument&) {
          ThrowLineError(path_, lineNumber, "'" + value + "' is not a date and time", value);
        }
      }
    } else if (line.Has(kDate) && line.Has(kTimeOfDay)) {
      const std::string date = line.Text(kDate);
      const std::string time = line.Text(kTimeOfDay);
      if (!date.empty() && !time.empty()) {
        try {
          p.time = ParseIso8601(date + "T" + time);
          read = true;
        } catch (const std::invalid_argument&) {
          // A damaged date or time of day only costs this point its time.
        }
      }
    }
    if (read && data_.JBDT == 0) data_.JBDT = p.time;
  }

  void AddBase(const DataLine& line, const TMeasPoint& p, std::size_t lineNumber) {
    if (line.Has(kBaseName) && line.Has(kBaseLat)) {
      const std::string name = CutToChars(line.Text(kBaseName), kBaseNameChars);
      if (name.empty() || name == lastColumnBase_) return;
      lastColumnBase_ = name;
      auto base = NewBase(p, name);
      const LatLon ll = ReadLatLon(line.View(kBaseLat), line.View(kBaseLon), path_, lineNumber);
      base->lat = ll.lat;
      base->lon = ll.lon;
      base->eh = MeasuredLength(line.View(kBaseHeight), line.Number(kBaseHeight), path_,
                                lineNumber, "BaseAltitude", data_);
      data_.Append(std::move(base));
      return;
    }
    if (!line.Has(kVecX) || !systemSearch_.Found() ||
        line.Text(kVecX).empty()) {
      return;
    }
    const double bx = p.x - line.Number(kVecX);
    const double by = p.y - line.Number(kVecY);
    // Rovers of one set-up give the same base within centimetres; only a move makes a new one.
    if (!(std::hypot(bx - lastVectorBaseX_, by - lastVectorBaseY_) > 0.02)) return;
    const TLatLon g = systems_.GridToGeodetic(bx, by);
    const double dh = line.Number(kVecH);
    auto base = NewBase(p, CutToChars("Base:" + p.name, kBaseNameChars));
    base->x = bx;
    base->y = by;
    base->h = p.h - dh;
    base->lat = UsableAngle(static_cast<double>(g.B));
    base->lon = UsableAngle(static_cast<double>(g.L));
    base->eh = p.eh - dh;
    data_.Append(std::move(base));
    lastVectorBaseX_ = bx;
    lastVectorBaseY_ = by;
  }

  static std::unique_ptr<TMeasPoint> NewBase(const TMeasPoint& rover, const std::string& name) {
    auto base = std::make_unique<TMeasPoint>();
    base->sourceType = kMeasBase;
    base->time = rover.time;
    base->name = name;
    return base;
  }

  void ReadPointLine(std::string_view text, std::size_t lineNumber) {
    const DataLine line(text, columns_, fields_);
    auto p = std::make_unique<TMeasPoint>();
    p->sourceType = kMeasRover;
    ReadTime(line, *p, lineNumber);
    p->name = line.Text(kName);
    p->code = line.Text(kCode);
    const LatLon ll = ReadLatLon(line.View(kLat), line.View(kLon), path_, lineNumber);
    p->lat = ll.lat;
    p->lon = ll.lon;
    const auto length = [&](Column c, std::string_view what) {
      return MeasuredLength(line.View(c), line.Number(c), path_, lineNumber, what, data_);
    };
    p->eh = length(kEllHeight, "84Height");
    p->x = length(kX, "X");
    p->y = length(kY, "Y");
    p->h = length(kHeight, "Height");
    p->hAnt = line.Number(kAntenna);
    p->EMA = line.Has(kElevMask) ? RoundHalfEven(line.Number(kElevMask), -1) : -1;
    if (line.Has(kXPrec) && line.Has(kYPrec)) {
      p->mp = static_cast<float>(std::hypot(line.Number(kXPrec), line.Number(kYPrec)));
    } else {
      p->mp = static_cast<float>(line.Number(kHPrec));
    }
    p->mh = static_cast<float>(line.Number(kVPrec));
    p->fixName = line.Text(kSolution);
    p->SAT = ReadSatellites(line);
    p->PDOP = line.Number(kPdop);
    p->EP = ReadWholeNumber(line.Text(kEpochs));
    RecognizeGridSystemOnce(systemSearch_, p->x, p->y, systems_);
    AddBase(line, *p, lineNumber);
    data_.Append(std::move(p));
  }

  const std::string& path_;
  TMeasData& data_;
  const bool requireExportHeader_;
  Columns columns_{};
  std::vector<std::string_view> fields_;  // of the line being read
  TGridSystemSearch systemSearch_;
  TCoordinateSystems systems_;  // the file's system once recognised
  std::string lastColumnBase_;
  double lastVectorBaseX_ = 0;
  double lastVectorBaseY_ = 0;
};

}  // namespace

void ImportLandstarCsv(const std::string& filePath, TMeasData& data) {
  LandstarCsvReader(filePath, data, false).Run();
}

void ImportLandstarPointExport(const std::string& filePath, TMeasData& data) {
  LandstarCsvReader(filePath, data, true).Run();
}

}  // namespace kelvano
