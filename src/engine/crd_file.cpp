/*
 * Decodes a binary coordinate file into points and finds points by exact name. ReadCrdFile loads
 * the whole file and hands the bytes to ParseCrdBytes, which copies what it needs, so the buffer
 * may go afterwards. FindCrdPoint returns a pointer into the caller's vector, valid only while
 * that vector is unchanged.
 */
#include "engine/crd_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "infra/text_file.h"

namespace kelvano {

namespace {

// The file holds little-endian IEEE doubles (written on the controller's platform).
double LittleEndianDouble(const char* p) {
  std::uint64_t bits = 0;
  // Going from p[7] down to p[0] puts the last byte on top, whatever the byte order of the host.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(p[i]);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

std::vector<TCrdPoint> ParseCrdBytes(std::string_view bytes) {
  std::vector<TCrdPoint> points;
  // This test also protects the unsigned subtraction below from wrapping.
  if (bytes.size() < kCrdHeaderSize) return points;
  std::size_t pos = kCrdHeaderSize;
  while (bytes.size() - pos >= kCrdRecordSize) {
    const char* rec = bytes.data() + pos;
    TCrdPoint p;
    p.x = LittleEndianDouble(rec);
    p.y = LittleEndianDouble(rec + 8);
    p.h = LittleEndianDouble(rec + 16);
    // The name fills bytes 56 to 65, the end of the record; a NUL ends it early.
    std::string_view name(rec + 56, 10);
    const std::size_t nul = name.find('\0');
    if (nul != std::string_view::npos) name = name.substr(0, nul);
    p.name = AnsiToUtf8(name);
    points.push_back(std::move(p));
    pos += kCrdRecordSize;
  }
  return points;
}

std::vector<TCrdPoint> ReadCrdFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseCrdBytes(bytes);
}

const TCrdPoint* FindCrdPoint(const std::vector<TCrdPoint>& points, const std::string& name) {
  for (const TCrdPoint& p : points)
    if (p.name == name) return &p;
  return nullptr;
}

std::string CompanionPath(const std::string& rawPath, const std::string& extension) {
  const std::size_t slash = rawPath.find_last_of("/\\");
  const std::size_t dot = rawPath.find_last_of('.');
  // A dot in a folder name is no extension: "a.b/raw" becomes "a.b/raw.crd".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return rawPath + extension;
  return rawPath.substr(0, dot) + extension;
}

}  // namespace kelvano
