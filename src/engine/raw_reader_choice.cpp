/*
 * Settles which format a raw file has and which converter, if the format has one, turns it into
 * RW5 lines. A caller probes the first line, gives it with the path to Choose, then passes the
 * resulting kind to FindReader. The rows of the table are tried in order, so an earlier row wins
 * over a later one. The same rows supply the names in error messages and the patterns of the open
 * dialog.
 */
#include "engine/raw_reader_choice.h"

#include <array>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "infra/text_file.h"

namespace kelvano {

namespace {

// Enough for any real first line; keeps a file of one huge line cheap to probe.
constexpr std::size_t kFirstLineProbeBytes = 64 * 1024;

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string RawReaderName(TRawReaderKind kind) {
  return BuiltInRawFormats().Row(kind).name;
}

std::string UpperExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // The last dot must lie inside the file name: in "jobs.v2/site" it is at 4 and the name starts
  // at 8, so the result is "".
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
  // The comparison is case-sensitive; a first line shorter than four characters gives a shorter
  // piece and simply fails it.
  f.isXpadJob = ext == ".RAW" && firstLine.substr(0, 4) == "JOB,";
  return f;
}

TRawReaderKind ChooseRawReader(std::string_view path, std::string_view firstLine) {
  return BuiltInRawFormats().Choose(path, firstLine);
}

const TRawFormat& TRawFormatTable::Row(TRawReaderKind kind) const {
  for (const TRawFormat& row : FRows)
    if (row.kind == kind) return row;
  throw std::logic_error("no row for the raw format " + std::to_string(static_cast<int>(kind)));
}

TRawReaderKind TRawFormatTable::Choose(std::string_view path, std::string_view firstLine) const {
  const std::string ext = UpperExtension(path);
  // A row without a test is passed over, so its format can't be chosen here.
  for (const TRawFormat& row : FRows)
    if (row.matches && row.matches(ext, firstLine)) return row.kind;
  return TRawReaderKind::Rw5;
}

void TRawFormatTable::SetReader(TRawReaderKind kind, TRawConverter converter) {
  // A kind without a row changes nothing here, whereas Row throws for it.
  for (TRawFormat& row : FRows)
    if (row.kind == kind) row.read = std::move(converter);
}

const TRawConverter* TRawFormatTable::FindReader(TRawReaderKind kind) const {
  // The pointer leads into the table's own row: it holds only while the table lives and its rows
  // stay put.
  const TRawConverter& c = Row(kind).read;
  return c ? &c : nullptr;
}

std::string ReadFirstLineQuietly(const std::string& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::string bytes(kFirstLineProbeBytes, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the probe puts the stream in a failed state, yet gcount still tells how
    // many bytes came; without this cut the text would end in NULs.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const DecodedText decoded = DecodeText(bytes);
    const std::size_t end = decoded.text.find_first_of("\r\n");
    return decoded.text.substr(0, end);
  } catch (...) {
    // A file that cannot be probed is simply not an X-Pad job.
    return "";
  }
}

std::string RawFileOpenFilter(
    const std::function<std::string(const std::string& key, const std::string& text)>& translate) {
  std::string patterns, own;
  for (const TRawFormat& row : BuiltInRawFormats().Rows()) {
    const std::string_view filter = row.dialogFilter;
    if (filter.empty()) continue;
    own += "|";
    own += filter;
    // Rows "A|*.a" and "B|*.b" give the patterns "*.a;*.b" and the own part "|A|*.a|B|*.b". A
    // filter without "|" counts as patterns whole, as npos + 1 is 0.
    const std::string_view rowPatterns = filter.substr(filter.find('|') + 1);
    if (!patterns.empty()) patterns += ";";
    patterns += rowPatterns;
  }
  return translate("Supported formats", "Obsługiwane formaty") + " (" + patterns + ")|" +
         patterns + own + "|" + translate("All files", "Wszystkie pliki") + " (*.*)|*.*";
}

TUnsupportedRawFormat::TUnsupportedRawFormat(const std::string& path, TRawReaderKind kind)
    : TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kUnsupportedFormat,
                                           "files of the " + RawReaderName(kind) +
                                               " format are not supported")),
      kind(kind) {}

}  // namespace kelvano
