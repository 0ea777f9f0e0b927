// Comment lines that describe the setup: correction stream and format, field software,
// geoid file, user coordinate system, receiver and antenna. Comments read by the point,
// base-station and computed-point sections join HandleComment in their own files.
#include "engine/gps_raw_report.h"
#include "infra/language.h"

namespace kelvano {

namespace {

// Turns comment lines about the setup into report lines and keeps their values in FJob.
// HandleComment gives a line to each handler whose test it meets, so one line can reach several,
// and then passes it on to CommentComputedPoints. The handlers for format, geoid file and user
// system compare a value with the one in FJob.written and print only a change, after
// StartInfoBlock. Stream names in quotes, equipment and firmware are only stored. CommentAntenna
// prints the receiver and firmware when the antenna name changes, so those comments must come
// before it to appear there.
std::string AfterFirstColon(const std::string& line) {
  const std::size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}

std::string WithoutBlanks(std::string text) { return ReplaceAll(text, " ", ""); }

// An antenna offset; values above 1 are millimetres and become metres.
std::string OffsetMetres(const std::string& value) {
  // "85.5" becomes "0.0855", while "0.0855" comes back as written. An empty text also stays empty,
  // which CommentAntenna needs to tell a missing offset from a given one.
  const double v = StrToFloatLenient(value);
  return v > 1 ? FormatFixed(4, v / 1000.0) : value;
}

}  // namespace

void TGpsRawReport::StartInfoBlock() {
  // Information lines that follow each other share one block; the section ends only when a
  // different kind of block is open.
  if (FMode != TOpenBlock::InformationLines) EndSection();
  FMode = TOpenBlock::InformationLines;
}

void TGpsRawReport::HandleComment(const std::string& line) {
  CommentStreamName(line);
  if (StartsWith(line, "--RTK Method:")) CommentRtkMethod(line);
  // Once a name is held, further program comments are not looked at, so the first recognised one
  // stays.
  if (FJob.firmwareName.empty()) CommentFirmware(line);
  if (StartsWith(line, "--Plik odste") || StartsWith(line, "--Geoid Separation File:"))
    CommentGeoidFile(line);
  if (StartsWith(line, "--Uzytkownika:") || StartsWith(line, "--User Defined: "))
    CommentUserSystem(line);
  if (StartsWith(line, "--Sprzet:") || StartsWith(line, "--Equipment: ")) CommentEquipment(line);
  if (Options.sections.receiver &&
      (StartsWith(line, "--Antenna Type:") || StartsWith(line, "--Antenna:")))
    CommentAntenna(line);
  // Point statistics, base names, offsets and computed points join here.
  CommentComputedPoints(line);
}

void TGpsRawReport::CommentStreamName(const std::string& line) {
  const std::size_t open = line.find('\'');
  if (open == std::string::npos) return;
  // Only the text between the first two apostrophes counts. It is stored without a report line, so
  // CommentRtkMethod, which runs next, treats an equal network name as already known.
  const std::size_t close = line.find('\'', open + 1);
  if (close == std::string::npos || close - open - 1 < 2) return;
  const std::string name = line.substr(open + 1, close - open - 1);
  if (Contains(name, "VRS") || Contains(name, "FKP") || Contains(name, "MAC"))
    FJob.streamName = name;
}

void TGpsRawReport::CommentRtkMethod(const std::string& line) {
  const std::string fields = "," + line;
  const std::string format = GetRw5Value(fields, "--RTK Method: ");
  const std::string stream = GetRw5Value(fields, " Network: ");
  if (!format.empty() && format != FJob.written.rtkFormat) {
    FJob.written.rtkFormat = format;
    StartInfoBlock();
    AddValueLine(Tr("msgRtkMethod", "Format poprawek"), format);
  }
  // A comment without a network keeps the stream named elsewhere.
  if (!stream.empty() && stream != FJob.streamName) {
    StartInfoBlock();
    FJob.streamName = stream;
    AddValueLine(Tr("msgSNT", "Strumień poprawek"), stream);
  }
}

void TGpsRawReport::CommentFirmware(const std::string& line) {
  if (Contains(line, "SurvCE Version ") || Contains(line, "FieldGenius v") ||
      StartsWith(line, "--FAST Survey Version") || StartsWith(line, "--QuickGNSS ")) {
    FJob.firmwareName = line.substr(2);
  } else if (StartsWith(line, "--wersja programu: ")) {
    FJob.firmwareName = "Survey Pro" + line.substr(19);
  }
}

void TGpsRawReport::CommentGeoidFile(const std::string& line) {
  std::string file = AfterFirstColon(line);
  // Cuts off what follows the file name: " pl.gsf 12" is resized to " pl.gsf" and trimmed to
  // "pl.gsf". Without a blank after the extension the whole text is kept.
  const std::size_t gsf = file.find(".gsf ");
  if (gsf != std::string::npos) file.resize(gsf + 4);
  file = Trim(file);
  if (file == FJob.written.geoidFile) return;
  FJob.written.geoidFile = file;
  StartInfoBlock();
  AddValueLine(Tr("msgVAGN", "Plik geoidy"), file);
}

void TGpsRawReport::CommentUserSystem(const std::string& line) {
  const std::string name = Trim(AfterFirstColon(line));
  if (name == FJob.written.userCS) return;
  FJob.written.userCS = name;
  StartInfoBlock();
  AddValueLine(Tr("msgCS", "Układ współrzędnych"), name);
  // The report shows the full name; only the system lookup gets the short form, such as "2000/7"
  // for zone 7.
  SelectRecognizedSystem(ReplaceAll(name, "POLAND/ETRS89 CS2000/Zone ", "2000/"));
}

void TGpsRawReport::CommentEquipment(const std::string& line) {
  // Makes the serial number a field of its own: "--Equipment: R1 SN:123" becomes ",--Equipment:
  // R1,SN123", from which the keys give "R1" and "123".
  const std::string fields = ReplaceAll("," + line, " SN:", ",SN");
  std::string type = GetRw5Value(fields, "--Sprzet:");
  if (type.empty()) type = GetRw5Value(fields, "--Equipment:");
  FJob.receiverType = WithoutBlanks(type);
  FJob.receiverSerial = GetRw5Value(fields, "SN");
}

void TGpsRawReport::CommentAntenna(const std::string& line) {
  const std::string fields = "," + line;
  std::string name = GetRw5Value(fields, "--Antenna Type:");
  if (name.empty()) name = GetRw5Value(fields, "--Antenna:");
  for (const char* noise : {"NONE", "[", "]", "Desc="}) name = ReplaceAll(name, noise, "");
  name = WithoutBlanks(name);

  // The name is compared after clean-up, so "[ANT1 NONE]" and "ANT1" are one antenna. The offsets
  // below are still read for a repeated antenna, because FJob.l1Offset follows each antenna
  // comment; only the printing is skipped.
  const bool newAntenna = name != FJob.written.antenna;
  if (newAntenna) {
    FJob.written.antenna = name;
    EndSection();
    AddHeading(Text("msgEQ", "Odbiornik GPS"));
    if (!FJob.receiverType.empty()) AddDetail(Tr("msgEQRX", "Typ odbiornika"), FJob.receiverType);
    if (!FJob.receiverSerial.empty())
      AddDetail(Tr("msgEQRS", "Numer seryjny odbiornika"), FJob.receiverSerial);
    AddDetail(Tr("msgEQAT", "Typ anteny"), name);
  }

  std::string l1 = GetRw5Value(fields, "L1");
  if (l1.empty()) l1 = GetRw5Value(fields, "NGS_L1");
  std::string l2 = GetRw5Value(fields, "L2");
  if (l2.empty()) l2 = GetRw5Value(fields, "NGS_L2");
  l1 = OffsetMetres(l1);
  l2 = OffsetMetres(l2);
  if (Contains(fields, ",True=") && Contains(fields, ",Meas=")) {
    // The true and the measured height give the L1 offset directly.
    const double d = StrToFloatLenient(GetRw5Value(fields, "True=")) -
                     StrToFloatLenient(GetRw5Value(fields, "Meas="));
    // A difference of zero or less leaves the offsets as read. L2 is worked out first because it
    // needs the L1 text that the next line replaces.
    if (d > 0) {
      if (!l1.empty() && !l2.empty()) l2 = FormatFixed(4, d - StrToFloatLenient(l1));
      l1 = FormatFixed(4, d);
    }
  }
  FJob.l1Offset = l1;

  if (!newAntenna) return;
  if (StrToFloatLenient(FJob.l1Offset) != 0)
    AddDetail(Tr("msgEQVO", "Przesunięcie L1"), FormatNumText(FJob.l1Offset, 3));
  if (StrToFloatLenient(l2) != 0)
    AddDetail(Tr("msgEQHO", "Przesunięcie L2"), FormatNumText(l2, 3));
  if (!FJob.firmwareName.empty())
    AddDetail(Tr("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), FJob.firmwareName);
}

}  // namespace kelvano
