/*
 * Fills a coordinate-system slot from a system name by matching it against a fixed table, with UTM
 * zones computed instead of listed. The name is first reduced to a key: for the 1992 and 2000
 * grids the suffix rule picks the datum and strips the suffix, so that the key can equal a row
 * name. The matching row, or a row built on the spot for UTM, is then copied into the slot. The
 * ellipsoid is set last because it follows from the datum chosen on the way.
 */
#include "geodesy/coordinate_system.h"

#include "infra/text_utils.h"

#include <cstdlib>
#include <string_view>

namespace kelvano {

namespace {

// Degrees, minutes and seconds to decimal degrees: Dms(21, 30, 10) is 21 + 0.5 + 0.002778 =
// 21.502778.
long double Dms(int d, int m, int s) { return d + m / 60.0L + s / 3600.0L; }

// The last two members count only when stereo is true. Zone 1965/5 has it false and leaves them 0,
// unlike the other four 1965 zones.
struct TSystemRow {
  const char* name;
  TDatumCode datum;
  long double lambda0, k0, fe, fn;
  bool stereo;
  long double radius, originNorthing;
};

// Table order is the matching order; "1992" and the 2000 zones take their datum from the
// suffix rule, the others from here.
const TSystemRow* SystemRows(size_t& count) {
  static const TSystemRow rows[] = {
      {"1992", TDatumCode::Wgs84, 19, 0.9993L, 500000, -5300000, false, 0, 0},
      {"2000/5", TDatumCode::Wgs84, 15, 0.999923L, 5500000, 0, false, 0, 0},
      {"2000/6", TDatumCode::Wgs84, 18, 0.999923L, 6500000, 0, false, 0, 0},
      {"2000/7", TDatumCode::Wgs84, 21, 0.999923L, 7500000, 0, false, 0, 0},
      {"2000/8", TDatumCode::Wgs84, 24, 0.999923L, 8500000, 0, false, 0, 0},
      {"1965/5", TDatumCode::Pulkovo1942, 18.95833333L, 0.999983L, 237000, -4700000, false, 0,
       0},
      {"1965/1", TDatumCode::Pulkovo1942, Dms(21, 5, 0), 0.9998L, 4637000, 5467000, true,
       6382390.1649837L, 5610467.5770417L},
      {"1965/2", TDatumCode::Pulkovo1942, Dms(21, 30, 10), 0.9998L, 4603000, 5806000, true,
       6384119.4273046L, 5874939.874115L},
      {"1965/3", TDatumCode::Pulkovo1942, Dms(17, 0, 30), 0.9998L, 3501000, 5999000, true,
       6384536.7935655L, 5939644.7701117L},
      {"1965/4", TDatumCode::Pulkovo1942, Dms(16, 40, 20), 0.9998L, 3703000, 5627000, true,
       6383155.1651299L, 5726819.6678288L},
      {"GUGiK-80", TDatumCode::Pulkovo1942, Dms(19, 10, 0), 0.9997142857L, 500000, 500000, true,
       6383515.6754446L, 5781989.9020447L},
      {"1942/15", TDatumCode::Pulkovo1942, 15, 1, 5500000, 0, false, 0, 0},
      {"1942/18", TDatumCode::Pulkovo1942, 18, 1, 6500000, 0, false, 0, 0},
      {"1942/21", TDatumCode::Pulkovo1942, 21, 1, 7500000, 0, false, 0, 0},
      {"1942/24", TDatumCode::Pulkovo1942, 24, 1, 8500000, 0, false, 0, 0},
      {"1942/15(6)", TDatumCode::Pulkovo1942, 15, 1, 3500000, 0, false, 0, 0},
      {"1942/21(6)", TDatumCode::Pulkovo1942, 21, 1, 4500000, 0, false, 0, 0},
  };
  count = sizeof(rows) / sizeof(rows[0]);
  return rows;
}

// The search resumes where the text was cut, since the remainder has moved up to that position. An
// empty `what` would match forever, so it must not be passed.
std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}


void ApplyRow(TCoordinateSystemSlot& slot, const TSystemRow& row, bool takeDatum) {
  slot.CentralMeridian = row.lambda0;
  slot.ScaleFactor = row.k0;
  slot.FalseEasting = row.fe;
  slot.FalseNorthing = row.fn;
  slot.Stereographic = row.stereo;
  // For other systems the slot keeps the radius and origin northing of an earlier load, so test
  // Stereographic before using them.
  if (row.stereo) {
    slot.SphereRadius = row.radius;
    slot.OriginNorthing = row.originNorthing;
  }
  if (takeDatum) slot.Datum = row.datum;
}

}  // namespace

bool LoadCoordinateSystem(TCoordinateSystemSlot& slot, const std::string& name,
                          bool useCorrection) {
  slot.Name = name;
  slot.UseCorrection = useCorrection && name.find("1965") != std::string::npos;
  slot.FalseNorthing = 0;

  std::string key = name;
  // Both tests look for a prefix, so a name with the suffix still attached qualifies.
  const bool gridOnGrs80 = key.rfind("2000/", 0) == 0 || key.rfind("1992", 0) == 0;
  if (gridOnGrs80) {
    if (key.find(" ETRF89") != std::string::npos) {
      slot.Datum = TDatumCode::Etrf89;
      key = RemoveAll(key, " ETRF89");
    } else {
      slot.Datum = TDatumCode::Wgs84;
    }
  }

  bool found = false;
  size_t count = 0;
  const TSystemRow* rows = SystemRows(count);
  for (size_t i = 0; i < count && !found; ++i) {
    // Index 5 is the first row after 1992 and the four 2000 zones. Adding or removing a row above
    // it means changing this number too.
    if (i == 5 && key.find("UTM") != std::string::npos) {
      // UTM comes after the 2000 zones in the matching order.
      const std::string rest = RemoveAll(key, "WGS 84 / UTM zone ");
      // "WGS 84 / UTM zone 33N" leaves "33N"; zone 33 gives a central meridian of 6 * 33 - 183 =
      // 15 degrees.
      const long double zone = StrToFloatLenient(rest);
      // Without a capital N the zone counts as southern and gets the false northing of 10000000 m,
      // which keeps northings positive south of the equator.
      const bool north = rest.find('N') != std::string::npos;
      const TSystemRow utm{"", TDatumCode::Wgs84, 6 * zone - 183, 0.9996L, 500000,
                           north ? 0.0L : 10000000.0L, false, 0, 0};
      ApplyRow(slot, utm, true);
      found = true;
      break;
    }
    if (key == rows[i].name) {
      // For the 1992 and 2000 grids the row's datum is ignored; otherwise it would overwrite the
      // ETRF89 choice made from the suffix.
      ApplyRow(slot, rows[i], !gridOnGrs80);
      found = true;
    }
  }
  // Done even when no row matched, so that the ellipsoid agrees with the slot's datum in either
  // case.
  slot.Ellipsoid = EllipsoidForDatum(slot.Datum);
  return found;
}

}  // namespace kelvano
