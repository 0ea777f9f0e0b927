/*
 * Keeps an ordered list of owned points and answers look-ups by walking it from the front, so the
 * earliest match wins. CorrectRecords reads the same order, so it belongs after the last Append.
 */
#include "import/meas_data.h"

#include <utility>

namespace kelvano {

std::string CutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Tested before the next character starts, so a text of exactly maxChars characters leaves the
    // loop whole. With maxChars 2, the four bytes of "aéb" are cut at byte 3, after the two-byte
    // letter.
    if (chars == maxChars) return std::string(text.substr(0, i));
    // Step over one UTF-8 sequence; continuation bytes (10xxxxxx) never start a character.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return std::string(text);
}

PMeasPoint TMeasData::Append(std::unique_ptr<TMeasPoint> point) {
  MeasPointList.push_back(std::move(point));
  return MeasPointList.back().get();
}

PMeasPoint TMeasData::GetMPointByNrAndType(std::string_view nr, int pttype) const {
  for (const auto& p : MeasPointList) {
    if (p->name == nr && (pttype == -1 || p->sourceType == pttype)) return p.get();
  }
  return nullptr;
}

bool TMeasData::CorrectRecords() {
  std::string lastBase;
  for (const auto& p : MeasPointList) {
    if (p->sourceType == kMeasBase) {
      lastBase = p->name;
    } else if (p->sourceType == kMeasRover && p->baseName.empty()) {
      p->baseName = lastBase;
    }
  }
  return true;
}

TDateTime TMeasData::GetFirstDate() const {
  for (const auto& p : MeasPointList) {
    if (p->time != 0) return p->time;
  }
  return 0;
}

}  // namespace kelvano
