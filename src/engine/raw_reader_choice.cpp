#include "engine/raw_reader_choice.h"

#include <array>
#include <cctype>
#include <fstream>

#include "infra/text_file.h"

namespace kelvano {

namespace {

// Enough for any real first line; keeps a file of one huge line cheap to probe.
constexpr std::size_t kFirstLineProbeBytes = 64 * 1024;

constexpr std::size_t kKindCount = 6;

std::array<TRawConverter, kKindCount> BuiltInConverterTable() {
  std::array<TRawConverter, kKindCount> table;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    table[k] = BuiltInRawConverter(static_cast<TRawReaderKind>(k));
  }
  return table;
}

std::array<TRawConverter, kKindCount>& ConverterTable() {
  static std::array<TRawConverter, kKindCount> table = BuiltInConverterTable();
  return table;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string RawReaderName(TRawReaderKind kind) {
  switch (kind) {
    case TRawReaderKind::Rw5: return "RW5";
    case TRawReaderKind::LandstarCsv: return "Landstar CSV";
    case TRawReaderKind::EgstarDat: return "Egstar DAT";
    case TRawReaderKind::XPadRaw: return "X-Pad RAW";
    case TRawReaderKind::TrimbleJxl: return "Trimble JobXML";
    case TRawReaderKind::LandXml: return "LandXML";
  }
  return "unknown";
}

std::string UpperExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) return "";
  return ToUpperAscii(path.substr(dot));
}

TSourceFlags ComputeSourceFlags(std::string_view path, std::string_view firstLine) {
  const std::string ext = UpperExtension(path);
  TSourceFlags f;
  f.isCsv = ext == ".CSV" || ext == ".TXT";
  f.isDat = ext == ".DAT";
  f.isJxl = ext == ".JXL";
  f.isXml = ext == ".XML";
  f.isXpadJob = ext == ".RAW" && firstLine.substr(0, 4) == "JOB,";
  return f;
}

TRawReaderKind ChooseRawReader(std::string_view path, std::string_view firstLine) {
  const TSourceFlags f = ComputeSourceFlags(path, firstLine);
  if (f.isCsv) return TRawReaderKind::LandstarCsv;
  if (f.isDat) return TRawReaderKind::EgstarDat;
  if (f.isXpadJob) return TRawReaderKind::XPadRaw;
  if (f.isJxl) return TRawReaderKind::TrimbleJxl;
  if (f.isXml) return TRawReaderKind::LandXml;
  return TRawReaderKind::Rw5;
}

std::string ReadFirstLineQuietly(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::string bytes(kFirstLineProbeBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const DecodedText decoded = DecodeText(bytes);
    const std::size_t end = decoded.text.find_first_of("\r\n");
    return decoded.text.substr(0, end);
  } catch (...) {
    // A file that cannot be probed is simply not an X-Pad job.
    return "";
  }
}

void RegisterRawConverter(TRawReaderKind kind, TRawConverter converter) {
  ConverterTable()[static_cast<std::size_t>(kind)] = std::move(converter);
}

void ResetRawConverters() { ConverterTable() = BuiltInConverterTable(); }

const TRawConverter* FindRawConverter(TRawReaderKind kind) {
  const TRawConverter& c = ConverterTable()[static_cast<std::size_t>(kind)];
  return c ? &c : nullptr;
}

TUnsupportedRawFormat::TUnsupportedRawFormat(const std::string& path, TRawReaderKind kind)
    : std::runtime_error(path + ": files of the " + RawReaderName(kind) +
                         " format are not supported"),
      kind(kind) {}

}  // namespace kelvano
