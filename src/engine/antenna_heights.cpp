// Antenna heights: changes recorded in the file (LS, AH), the antenna-height line, and the
// correction ranges that replace a wrongly entered height for a run of points.
#include "engine/gps_raw_report.h"
#include "infra/language.h"

namespace kelvano {

namespace {

constexpr double kUnknownHeight = 99;

}  // namespace

void TGpsRawReport::AntennaHeightChange(const std::string& value) {
  double number = 0;
  if (!TryStrToFloat(ReplaceAll(value, ",", "."), number)) return;  // not a height: ignored
  if (!CorrWaiting) {
    // Inside a range the corrected height stays in force; the file's change only moves
    // the correction.
    HeightCorrection = HeightCorrection - StrToFloatLenient(CorrRecorded) + number;
    CorrRecorded = value;
    return;
  }
  if (value == AntennaHeight || number == StrToFloatLenient(AntennaHeight)) {
    // The same height entered again says again whether heights are known (a side shot
    // without a rod height may have left them unknown); no new line.
    NoHeight = number == kUnknownHeight;
    return;
  }
  AntennaHeight = value;
  NoHeight = number == kUnknownHeight;
  if (Options.pointColumns.antennaHeight) return;  // shown in the column of every point instead
  AntHeightLine = Text("msgRXRA", "Wysokość anteny") + ": " +
                  (NoHeight ? std::string("-") : FormatFixed(3, number));
  if (mode == TOpenBlock::GnssPoints) {
    EndSection();
    AddLine(AntHeightLine);
    AntHeightLine.clear();
  }
}

void TGpsRawReport::WritePendingAntennaHeightLine() {
  if (AntHeightLine.empty()) return;
  EndSection();
  AddLine(AntHeightLine);
  AntHeightLine.clear();
}

void TGpsRawReport::HandleLS(const std::string& line) {
  // An LS with an instrument height belongs to the total station.
  if (!Rw5Field(line, "HI").empty()) return TotalStationHeights(line);
  std::string height;
  const std::string previous(PreviousLine());
  if (Contains(previous, "HR: ")) {
    std::string fields = ReplaceAll(previous, "HR: ", ",HR");
    fields = ReplaceAll(fields, "  ", " ");
    fields = ReplaceAll(fields, " ", ",");
    height = GetRw5Value(fields, "HR");
  }
  if (height.empty()) {
    double rod = 0;
    // No rod height (empty or not a number): the record changes nothing.
    if (!TryStrToFloat(ReplaceAll(Rw5Field(line, "HR"), ",", "."), rod)) return;
    height = FormatFixed(4, rod - StrToFloatLenient(L1Offset));
  }
  AntennaHeightChange(height);
}

void TGpsRawReport::HandleAH(const std::string& line) {
  const std::string device = Rw5Field(line, "DC");
  if (!device.empty() && device != "ROVER" && device != "2") return;  // another device
  AntennaHeightChange(Rw5Field(line, "MA"));
}

void TGpsRawReport::StartHeightCorrectionRange(const std::string& pointName) {
  if (CorrName.empty() || pointName != CorrName || !CorrWaiting || !AntennaHeightTable) return;
  if (CorrRecorded.empty()) CorrRecorded = AntennaHeight;
  HeightCorrection = 0;
  AntennaHeightChange(FormatFixed(3, StrToFloatLenient(AntennaHeightTable->Height(CorrRow))));
  // Recorded minus correct: a pole entered too high gave ground heights too low.
  HeightCorrection = StrToFloatLenient(CorrRecorded) - StrToFloatLenient(AntennaHeight);
  const std::string last = AntennaHeightTable->ToPoint(CorrRow);
  if (!last.empty()) CorrName = last;
  CorrWaiting = false;
}

void TGpsRawReport::EndHeightCorrectionRange(const std::string& pointName) {
  if (CorrName.empty() || pointName != CorrName || CorrWaiting) return;
  HeightCorrection = 0;
  const TOpenBlock open = mode;
  mode = TOpenBlock::None;  // the restored height's line waits for the next point
  CorrWaiting = true;
  AntennaHeightChange(CorrRecorded);
  CorrRecorded.clear();
  mode = open;
  NextHeightCorrectionRow();
}

void TGpsRawReport::NextHeightCorrectionRow() {
  ++CorrRow;
  CorrName = (AntennaHeightTable && CorrRow <= AntennaHeightTable->RowCount())
                 ? AntennaHeightTable->FromPoint(CorrRow)
                 : std::string();
}

void TGpsRawReport::PassExcludedPointThroughRanges(const std::string& pointName) {
  if (CorrName.empty() || pointName != CorrName || !AntennaHeightTable) return;
  if (!CorrWaiting) return EndHeightCorrectionRange(pointName);
  // A range of this point alone corrects nothing that is reported.
  const std::string last = AntennaHeightTable->ToPoint(CorrRow);
  if (last.empty() || last == pointName) return NextHeightCorrectionRow();
  StartHeightCorrectionRange(pointName);
}

bool TGpsRawReport::PointHeightUnknown() const {
  // Inside a range the corrected height is in force, but a correction needs the height
  // the file recorded: without one the file's heights cannot be put right.
  return NoHeight || (!CorrWaiting && StrToFloatLenient(CorrRecorded) == kUnknownHeight);
}

}  // namespace kelvano
