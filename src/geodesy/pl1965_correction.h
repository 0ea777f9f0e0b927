// The 1965 "global correction": zone polynomials (degree 16 in zones 1-4, 12 in zone 5) that
// carry the theoretical 1965 grid coordinates of the projection formulas to the realised
// catalogue coordinates (direction 1) and back (direction 2, a separately fitted inverse).
// Published by R. J. Kadaj (ALGORES-SOFT) for GUGiK; mean error about 3 cm, at most about
// 20 cm against the control network. Direction 1 reproduces the published test points to
// hundredths of a millimetre; direction 2 returns them to within about 1.5 mm.
#pragma once

namespace kelvano {

namespace pl1965 {

struct TCorrectionSet {
  int direction;  // 1: theoretical to realised, 2: realised to theoretical
  int zone;       // 1..5
  int n;          // degree
  long double k;  // scale of the reduced coordinates
  long double Xc, Yc;  // input centre
  long double X0, Y0;  // output offsets
  const long double* A;  // (n+1)(n+2)/2 entries, p outer, q inner
  const long double* B;
};

extern const TCorrectionSet kForwardSets[5];
extern const TCorrectionSet kInverseSets[5];

// The set for (direction, zone), or nullptr outside 1..2 x 1..5.
const TCorrectionSet* FindCorrectionSet(int direction, int zone);

}  // namespace pl1965

struct TCorrected1965 {
  long double X = 0, Y = 0;
};

// X is the northing, Y the easting. Outside zones 1..5 or directions 1..2 the point is
// returned unchanged.
TCorrected1965 Correct1965(long double X, long double Y, int zone, int direction);

// The zone digit that follows "1965/" in a system name, 0 when there is none.
int Zone1965(const char* name);

}  // namespace kelvano
