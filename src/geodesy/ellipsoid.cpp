/*
 * Supplies the constants of the two ellipsoids as function-local statics, built on first use and
 * shared by reference, and picks between them by datum.
 */
#include "geodesy/ellipsoid.h"

namespace kelvano {

const TEllipsoidConstants& Grs80Constants() {
  // Values are assigned by position: a, e, A, then the Alpha, Beta and Delta rows of four.
  // Reordering the struct's members would misplace them without a compile error.
  static const TEllipsoidConstants c{
      6378137.0L,
      0.0818191910428L,
      6367449.14577L,
      0.0008377318247344L, 7.608527788826e-7L, 1.197638019173e-9L, 2.44337624251e-12L,
      -0.0008377321681641L, -5.905869626083e-8L, -1.673488904988e-10L, -2.167737805597e-13L,
      0.003356551485597L, 0.000006571873148459L, 1.764656426454e-8L, 5.40048218776e-11L,
  };
  return c;
}

const TEllipsoidConstants& KrassowskiConstants() {
  static const TEllipsoidConstants c{
      6378245.0L,
      0.0818133340169L,
      6367558.49687L,
      0.0008376117571403L, 7.606346141534e-7L, 1.197122824063e-9L, 2.441972616146e-12L,
      -0.0008376121004223L, -5.904168570212e-8L, -1.672768339465e-10L, -2.16649252299e-13L,
      0.003356069601754L, 0.000006569986331658L, 1.763896519657e-8L, 5.39737981693e-11L,
  };
  return c;
}

const TEllipsoidConstants& EllipsoidForDatum(TDatumCode datum) {
  return datum == TDatumCode::Pulkovo1942 ? KrassowskiConstants() : Grs80Constants();
}

}  // namespace kelvano
