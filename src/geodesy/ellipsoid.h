// The two reference ellipsoids the program knows (GRS80 and Krassowski) and the datum codes
// built on them. The constants are the stored decimal values of the national Transverse
// Mercator formulas (four-term Krueger series); they are exact to the digits given, which is
// far below a tenth of a millimetre on the projected coordinates.
#pragma once

namespace kelvano {

// Stored as an integer 0..2 wherever the code is persisted.
enum class TDatumCode : int {
  Etrf89 = 0,       // GRS80
  Wgs84 = 1,        // GRS80 as well: WGS 84 gets no separate flattening
  Pulkovo1942 = 2,  // Krassowski
};

struct TEllipsoidConstants {
  long double a = 0;  // semi-major axis, m
  long double e = 0;  // first eccentricity
  long double A = 0;  // rectifying radius, m
  // Forward Krueger series (conformal sphere to Gauss-Krueger plane).
  long double Alpha1 = 0, Alpha2 = 0, Alpha3 = 0, Alpha4 = 0;
  // Inverse Krueger series, stored negative and always added.
  long double Beta1 = 0, Beta2 = 0, Beta3 = 0, Beta4 = 0;
  // Conformal latitude back to geodetic latitude.
  long double Delta1 = 0, Delta2 = 0, Delta3 = 0, Delta4 = 0;
};

const TEllipsoidConstants& Grs80Constants();
const TEllipsoidConstants& KrassowskiConstants();

// Krassowski for Pulkovo 1942, GRS80 for any other code.
const TEllipsoidConstants& EllipsoidForDatum(TDatumCode datum);

}  // namespace kelvano
