// The neutral measurement list that every non-RW5 reader fills and that
// WriteRW5Lines (meas_data_export_raw.h) turns into RW5 lines for the report engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "infra/date_time.h"
#include "infra/diagnostic.h"
#include "infra/short_text.h"
#include "infra/text_utils.h"

namespace kelvano {

// Cuts UTF-8 text to at most maxChars characters without splitting a character.
std::string CutToChars(std::string_view text, std::size_t maxChars);

// A text that never holds more than N characters: a longer value is cut when stored.
// The controllers' files give base and solution names of any length; the RW5 side
// keeps them short.
template <std::size_t N>
class TShortString {
 public:
  TShortString() = default;
  TShortString(std::string_view text) : text_(CutToChars(text, N)) {}  // NOLINT: implicit on purpose
  TShortString(const char* text) : TShortString(std::string_view(text)) {}
  TShortString(const std::string& text) : TShortString(std::string_view(text)) {}
  TShortString& operator=(std::string_view text) {
    text_ = CutToChars(text, N);
    return *this;
  }
  TShortString& operator=(const char* text) { return *this = std::string_view(text); }
  TShortString& operator=(const std::string& text) { return *this = std::string_view(text); }

  std::string_view view() const { return text_.view(); }
  std::string str() const { return text_.str(); }
  operator std::string_view() const { return text_.view(); }  // NOLINT
  operator std::string() const { return text_.str(); }        // NOLINT
  bool empty() const { return text_.empty(); }
  static constexpr std::size_t capacity() { return N; }

  friend bool operator==(const TShortString& a, const TShortString& b) { return a.view() == b.view(); }
  friend bool operator==(const TShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const TShortString& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const TShortString& a, const char* b) { return a.view() == b; }

 private:
  TShortText text_;  // 16 bytes: the short names these are fit inside
};

// A text most points leave empty: 8 bytes while it is empty, its text on the heap otherwise.
class TRareText {
 public:
  TRareText() = default;
  TRareText(const TRareText& other) { *this = other.view(); }
  TRareText& operator=(const TRareText& other) {
    if (this != &other) *this = other.view();
    return *this;
  }
  TRareText(TRareText&&) noexcept = default;
  TRareText& operator=(TRareText&&) noexcept = default;
  TRareText& operator=(std::string_view text) {
    if (text.empty()) {
      text_.reset();
    } else if (text_) {
      text_->assign(text);
    } else {
      text_ = std::make_unique<std::string>(text);
    }
    return *this;
  }
  TRareText& operator+=(std::string_view tail) {
    if (!text_) text_ = std::make_unique<std::string>();
    text_->append(tail);
    return *this;
  }

  std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
  operator std::string_view() const { return view(); }  // NOLINT
  bool empty() const { return !text_ || text_->empty(); }
  friend bool operator==(const TRareText& a, std::string_view b) { return a.view() == b; }

 private:
  std::unique_ptr<std::string> text_;
};

// Kinds of point (TMeasPoint::sourceType).
enum TMeasSourceType : std::uint8_t {
  kMeasStored = 0,   // keyed in, control point, stored coordinates: written as "SP"
  kMeasRover = 1,    // measured GNSS point
  kMeasBase = 2,     // base station: written as the base block of its rovers
  kMeasHidden = 3,   // kept in the list, never written (calibration points and the like)
};

// One point of a job. Every field has a defined default so the writer can read
// any field for any source format.
struct TMeasPoint {
  TShortText name;
  TShortText code;
  TRareText AdditionalRaw;    // complete RW5 lines (CR LF separated) written before the epoch record
  double x = 0;               // grid northing, m
  double y = 0;               // grid easting, m
  double h = 0;               // height in the national system, m
  double lat = 0;             // WGS 84, decimal degrees, north positive
  double lon = 0;             // WGS 84, decimal degrees, east positive
  double eh = 0;              // WGS 84 ellipsoidal height, m
  TDateTime time = 0;         // local time of the measurement; 0 = unknown
  double hAnt = 0;            // antenna height, m
  double PDOP = 0;
  float mp = 0;               // horizontal precision, m
  float mh = 0;               // vertical precision, m
  std::int32_t EP = 0;        // epochs
  std::int32_t SAT = 0;       // satellites
  std::int32_t EMA = -1;      // elevation mask, whole degrees; -1 = unknown
  std::uint8_t sourceType = kMeasStored;
  // x, y and h are a base's own grid coordinates, written after its base record.
  bool ownGridKnown = false;
  TShortString<20> baseName;  // RTK reference of a measured point
  TShortString<10> fixName;   // solution type as text ("Fix", "Float", "Auto")
};

using PMeasPoint = TMeasPoint*;

// The first point of each name, in the order the points were added: a table of the points
// themselves, 8 bytes a place, for the readers that look points up by name. The names are
// read from the points, which must keep them (and stay where they are) while it is used.
class TMeasPointNameIndex {
 public:
  // Room for `points` points without growing.
  void Reserve(std::size_t points);
  // Adds the point unless one of its name is there already.
  void AddIfNew(PMeasPoint point);
  // The point of that name; nullptr when none.
  PMeasPoint Find(std::string_view name) const;
  void Clear();

 private:
  // The place of `name`: its point's, or the empty place where it would go.
  std::size_t PlaceOf(std::string_view name) const;
  void Rehash(std::size_t places);

  std::vector<PMeasPoint> FPlaces;  // a power of two of them, nullptr where empty
  std::size_t FCount = 0;
};

class TMeasData {
 public:
  // Owns the points; list order is the order of the written records and of look-ups.
  std::vector<std::unique_ptr<TMeasPoint>> MeasPointList;
  TDateTime JBDT = 0;  // job date, may carry a time of day
  std::string JBNM;    // job name
  std::string VAGN;    // geoid file of the vertical adjustment
  std::string CSNM;    // coordinate system (zone) name
  // Values the reader took as missing because no measurement can have them: the first ones
  // as warnings naming the file, the line and the value, and how many there were in all.
  TDiagnostics ImplausibleValues;
  std::size_t ImplausibleValueCount = 0;

  // Appends a point and returns it (borrowed).
  PMeasPoint Append(std::unique_ptr<TMeasPoint> point);

  // First point named exactly nr whose sourceType is pttype (-1: any type); nullptr when none.
  PMeasPoint GetMPointByNrAndType(std::string_view nr, int pttype) const;

  // Gives every rover without a base the name of the latest base before it in the list.
  // The result carries no information (kept for the callers' habit).
  bool CorrectRecords();

  // Time of the first point that has one; 0 when none has.
  TDateTime GetFirstDate() const;
};

}  // namespace kelvano
