/*
 * Searches a job's list of points from the front, so list order decides which of several points
 * sharing a name is found. The name index is a separate open-addressing hash table that borrows
 * the points. Adding and finding both go through one probe, which relies on a power-of-two size
 * and on free places remaining.
 */
#include "import/meas_data.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

namespace kelvano {

// With maxChars 2, "aąb" (1 + 2 + 1 bytes) is cut after byte 3, keeping "aą" whole.
std::string CutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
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
      // Rovers listed before the first base keep their empty name.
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

void TMeasPointNameIndex::Reserve(std::size_t points) {
  // At most half the places are taken, so that a look-up ends soon.
  const std::size_t places = std::bit_ceil(std::max<std::size_t>(16, points * 2));
  if (places > FPlaces.size()) Rehash(places);
}

// Needs a non-empty table: size 0 would make the mask wrap round. An empty place ends the probe.
std::size_t TMeasPointNameIndex::PlaceOf(std::string_view name) const {
  const std::size_t mask = FPlaces.size() - 1;
  std::size_t place = std::hash<std::string_view>{}(name) & mask;
  while (FPlaces[place] != nullptr && FPlaces[place]->name.view() != name)
    place = (place + 1) & mask;
  return place;
}

void TMeasPointNameIndex::Rehash(std::size_t places) {
  std::vector<PMeasPoint> old(places, nullptr);
  // Swapped first because PlaceOf probes FPlaces, which must already be the new, empty table.
  old.swap(FPlaces);
  for (const PMeasPoint point : old)
    if (point != nullptr) FPlaces[PlaceOf(point->name.view())] = point;
}

void TMeasPointNameIndex::AddIfNew(PMeasPoint point) {
  // Grows before the reference below is taken, as rehashing would invalidate it. With 16 places,
  // the ninth point gives 18 > 16 and doubles them.
  if ((FCount + 1) * 2 > FPlaces.size()) Rehash(std::max<std::size_t>(16, FPlaces.size() * 2));
  PMeasPoint& place = FPlaces[PlaceOf(point->name.view())];
  if (place != nullptr) return;
  place = point;
  ++FCount;
}

PMeasPoint TMeasPointNameIndex::Find(std::string_view name) const {
  return FPlaces.empty() ? nullptr : FPlaces[PlaceOf(name)];
}

void TMeasPointNameIndex::Clear() {
  // Keeps the table's size for refilling.
  std::fill(FPlaces.begin(), FPlaces.end(), nullptr);
  FCount = 0;
}

}  // namespace kelvano
