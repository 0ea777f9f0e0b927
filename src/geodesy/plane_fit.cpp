#include "geodesy/plane_fit.h"

#include "geodesy/matrix.h"

namespace kelvano {

namespace {

// Points on one line (or one spot) leave the centred N and E columns dependent: the squared
// sine of the angle between them is then zero up to rounding.
bool PlanDependent(std::span<const TPlanePoint> points, double meanN, double meanE) {
  long double snn = 0, see = 0, sne = 0;
  for (const TPlanePoint& p : points) {
    const long double dn = p.n - meanN, de = p.e - meanE;
    snn += dn * dn;
    see += de * de;
    sne += dn * de;
  }
  const long double product = snn * see;
  return product == 0 || (product - sne * sne) <= 1e-12L * product;
}

}  // namespace

TPlaneFit FitInclinedPlane(std::span<const TPlanePoint> points) {
  TPlaneFit fit;
  if (points.size() < 3) return fit;
  double meanN = 0, meanE = 0;
  for (const TPlanePoint& p : points) {
    meanN += p.n;
    meanE += p.e;
  }
  meanN /= static_cast<double>(points.size());
  meanE /= static_cast<double>(points.size());
  if (PlanDependent(points, meanN, meanE)) return fit;

  const int rows = static_cast<int>(points.size());
  TMatrix a(3, rows), l(1, rows);
  for (int row = 1; row <= rows; ++row) {
    const TPlanePoint& p = points[static_cast<std::size_t>(row - 1)];
    a.setvalues(1, row, p.n - meanN);
    a.setvalues(2, row, p.e - meanE);
    a.setvalues(3, row, -1.0);
    l.setvalues(1, row, p.dh);
  }
  TMatrix transposed;
  transposed.CopyFromMatrix(a);
  transposed.Transposition();
  TMatrix normal = MultiplyMatrices(transposed, a);
  if (!normal.InvertMatrix()) return fit;
  const TMatrix x = MultiplyMatrices(MultiplyMatrices(normal, transposed), l);
  fit.p1 = x.Value(1, 1).r;
  fit.p2 = x.Value(1, 2).r;
  // dh = p1 (N - meanN) + p2 (E - meanE) - c  =>  p3 = c + p1 meanN + p2 meanE.
  fit.p3 = x.Value(1, 3).r + fit.p1 * meanN + fit.p2 * meanE;
  fit.Ok = true;
  return fit;
}

}  // namespace kelvano
