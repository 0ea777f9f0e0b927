/*
 * Moves geocentric points between datums with small linear formulas, one per direction, and chains
 * them through WGS 84. Each formula reads the untouched input and writes a separate result, so a
 * new X never leaks into the Y and Z terms.
 */
#include "geodesy/datum.h"

namespace kelvano {

// The translation comes first, and the rotation and scale terms act on the shifted coordinates.
// The opposite direction applies its terms to the input and translates last.
TCartesian Pulkovo42ToWgs84(TCartesian p) {
  const long double x = p.X + 33.4297L, y = p.Y - 146.5746L, z = p.Z - 76.2865L;
  TCartesian r;
  r.X = x - 8.4078048e-7L * x - 4.08959962e-6L * y - 2.5614575e-7L * z;
  r.Y = y + 4.08960007e-6L * x - 8.4078196e-7L * y + 1.73888389e-6L * z;
  r.Z = z + 2.5613864e-7L * x - 1.73888494e-6L * y - 8.4077363e-7L * z;
  return r;
}

TCartesian Wgs84ToPulkovo42(TCartesian p) {
  const long double x = p.X, y = p.Y, z = p.Z;
  TCartesian r;
  r.X = x + 8.407644e-7L * x + 4.08960694e-6L * y + 2.5613907e-7L * z - 33.4297L;
  r.Y = y - 4.0896065e-6L * x + 8.4076292e-7L * y - 1.73888787e-6L * z + 146.5746L;
  r.Z = z - 2.5614618e-7L * x + 1.73888682e-6L * y + 8.4077125e-7L * z + 76.2865L;
  return r;
}

// Rotation and scale act on offsets from a fixed point, so they stay small nearby: an offset of
// 100 km in X changes X by about 5 mm through the 5.102e-8 term.
TCartesian Etrf89ToWgs84(TCartesian p) {
  const long double dx = p.X - 3696570.6591L, dy = p.Y - 1297521.5905L,
                    dz = p.Z - 5011111.1273L;
  TCartesian r;
  r.X = p.X - 0.0322L - 5.102e-8L * dx - 7.46e-9L * dy + 4.804e-8L * dz;
  r.Y = p.Y - 0.0347L + 7.46e-9L * dx - 5.102e-8L * dy + 6.152e-8L * dz;
  r.Z = p.Z - 0.0507L - 4.804e-8L * dx - 6.152e-8L * dy - 5.102e-8L * dz;
  return r;
}

// The reference point here is the other direction's point after its translation, to 0.1 mm:
// 3696570.6591 - 0.0322 is about 3696570.6268.
TCartesian Wgs84ToEtrf89(TCartesian p) {
  const long double dx = p.X - 3696570.6268L, dy = p.Y - 1297521.5559L,
                    dz = p.Z - 5011111.0767L;
  TCartesian r;
  r.X = p.X + 0.0322L + 5.102e-8L * dx + 7.46e-9L * dy - 4.804e-8L * dz;
  r.Y = p.Y + 0.0347L - 7.46e-9L * dx + 5.102e-8L * dy - 6.152e-8L * dz;
  r.Z = p.Z + 0.0507L + 4.804e-8L * dx + 6.152e-8L * dy + 5.102e-8L * dz;
  return r;
}

TCartesian ShiftDatum(TDatumCode from, TDatumCode to, TCartesian p) {
  // Returning early keeps the point unchanged; a trip to WGS 84 and back would not restore it
  // exactly.
  if (from == to) return p;
  // Into WGS 84 ...
  if (from == TDatumCode::Etrf89) p = Etrf89ToWgs84(p);
  else if (from == TDatumCode::Pulkovo1942) p = Pulkovo42ToWgs84(p);
  // ... and out of it.
  if (to == TDatumCode::Etrf89) p = Wgs84ToEtrf89(p);
  else if (to == TDatumCode::Pulkovo1942) p = Wgs84ToPulkovo42(p);
  return p;
}

}  // namespace kelvano
