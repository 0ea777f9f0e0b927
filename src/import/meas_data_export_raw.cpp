#include "import/meas_data_export_raw.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "infra/dms.h"
#include "infra/line_spool.h"

namespace kelvano {

namespace {

// Date-times outside years 1..9999 (or not numbers at all) cannot be written as
// dates; they come only from damaged input and are written as "no time".
TDateTime Writable(TDateTime t) {
  constexpr double kFirstDay = -693593.0;  // 1 January 0001
  constexpr double kPastLastDay = 2958466.0;  // 1 January 10000
  if (!std::isfinite(t) || t < kFirstDay || t >= kPastLastDay) return 0;
  return t;
}

TDmsText Dms(double degrees) { return DmsText(std::isfinite(degrees) ? degrees : 0.0); }

// A coordinate or height; a value that is no number (a reader's mark of a value no
// measurement can have) is written as none.
std::string Length(double value) { return std::isfinite(value) ? FormatFixed(3, value) : ""; }

template <class Lines>
void AppendRawLines(std::string_view raw, Lines& lines) {
  // Lines are separated by CR LF; a lone CR or LF is accepted as well.
  std::size_t start = 0;
  while (start <= raw.size()) {
    std::size_t end = raw.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = raw.size();
    std::string_view line = raw.substr(start, end - start);
    if (end == raw.size()) {
      if (!line.empty()) lines.push_back(line);
      break;
    }
    lines.push_back(line);
    start = end + 1;
    if (raw[end] == '\r' && start < raw.size() && raw[start] == '\n') ++start;
  }
}

// Whether `text` holds "FIX" in any case of its ASCII letters.
bool NamesFix(std::string_view text) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (upper(text[i]) == 'F' && upper(text[i + 1]) == 'I' && upper(text[i + 2]) == 'X') return true;
  }
  return false;
}

}  // namespace

std::string Rw5DateText(TDateTime t) { return FormatDateTime("mm-dd-yyyy", Writable(t)); }

std::string Rw5TimeText(TDateTime t) { return FormatTimeOfDay(Writable(t)); }

namespace {

// The records of data, line by line, into `lines` (TTextLines or TLineSpool).
template <class Lines>
void WriteRecords(TMeasData& data, Lines& lines) {
  lines.Append({"JB,NM", data.JBNM, ",DT", Rw5DateText(data.JBDT)});
  lines.Append({"CS,CO3,ZGPolska,ZN", data.CSNM, ",DNWGS84"});
  lines.Append({"VA,PV3,GN", data.VAGN});

  double currentDay = Writable(data.JBDT);
  std::optional<int> lastMask;             // none before the first mask written
  std::optional<double> lastAntennaHeight;  // none before the first height written
  std::string lastBase;

  for (const auto& owned : data.MeasPointList) {
    TMeasPoint& p = *owned;
    const double day = std::trunc(Writable(p.time));
    if (currentDay < day) {
      lines.Append({"JB,DT", Rw5DateText(day)});
      currentDay = day;
    }

    if (p.sourceType == kMeasStored) {
      lines.Append({"SP,PN", p.name, ",N ", Length(p.x), ",E ", Length(p.y), ",EL", Length(p.h),
                    ",--", p.code});
      continue;
    }
    if (p.sourceType != kMeasRover) continue;

    if (p.baseName.view() != lastBase) {
      lastBase = p.baseName.view();
      // A missing base writes nothing; remembering its name keeps later rovers from looking again.
      if (PMeasPoint base = data.GetMPointByNrAndType(lastBase, kMeasBase)) {
        if (base->time == 0) base->time = p.time;
        lines.Append({"RG,BT", Rw5TimeText(base->time)});
        lines.Append({"BP,PN", lastBase, ",LA", Dms(base->lat).view(), ",LN",
                      Dms(base->lon).view(), ",HT", Length(base->eh), ",SG0"});
        // The base's own coordinate line, in the commented form SurvCE writes after its base
        // record: the report takes the base's plane coordinates and height from it.
        if (base->ownGridKnown)
          lines.Append({"--GS,PN", lastBase, ",N ", Length(base->x), ",E ", Length(base->y),
                        ",EL", Length(base->h)});
      }
    }

    if (!p.AdditionalRaw.empty()) AppendRawLines(p.AdditionalRaw, lines);

    if (p.EMA != -1 && p.EMA != lastMask) {
      lastMask = p.EMA;
      lines.Append({"RG,EM", std::to_string(p.EMA)});
    }

    // Exact comparison on purpose: any change of the stored height is a new set-up.
    if (!lastAntennaHeight || p.hAnt != *lastAntennaHeight) {
      lastAntennaHeight = p.hAnt;
      lines.Append({"AH,DCROVER,MA", FormatFixed(4, p.hAnt)});
    }

    const std::string_view solution = NamesFix(p.fixName.view()) ? "10" : "0";
    lines.Append({"EP,TM", Rw5TimeText(p.time), ",LA", Dms(p.lat).view(), ",LN",
                  Dms(p.lon).view(), ",HT", Length(p.eh), ",RH", FormatFixed(6, p.mp),
                  ",RV", FormatFixed(6, p.mh), ",DH", ",DV", ",GM", solution,
                  ",CL1"});
    lines.Append({"GQ,DCROVER,SV", std::to_string(p.SAT), ",PD", FormatFixed(6, p.PDOP), ",NE",
                  std::to_string(p.EP)});
    lines.Append({"GS,PN", p.name, ",N ", Length(p.x), ",E ", Length(p.y), ",EL", Length(p.h),
                  ",--", p.code});
  }
}

}  // namespace

void WriteRW5Lines(TMeasData& data, TTextLines& lines) {
  lines.clear();
  // About four lines of some 60 bytes per point: one growth of the buffer at most.
  lines.reserve(data.MeasPointList.size() * 4 + 3, data.MeasPointList.size() * 256);
  WriteRecords(data, lines);
}

std::optional<TTextLines> WriteRW5LinesSpooled(TMeasData& data) {
  TLineSpool spool;
  if (!spool.Usable()) return std::nullopt;
  WriteRecords(data, spool);
  return spool.Finish();
}

}  // namespace kelvano
