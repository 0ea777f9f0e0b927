/*
 * Fits the similarity on offsets from the two centroids, which takes the shift out of the problem
 * and leaves a and b as two quotients of sums. The residuals then come from ApplySimilarity2D with
 * the same factors and centroids, so they describe the transform a caller gets. The factors are
 * valid only together with those centroids.
 */
#include "geodesy/similarity_fit.h"

#include <cmath>

#include "geodesy/plane_geometry.h"

namespace kelvano {

TSimilarityFit FitSimilarity2D(std::span<TSimilarityPair> pairs) {
  TSimilarityFit fit;
  const size_t count = pairs.size();
  if (count < 2) return fit;

  TSimilarityCentroids& c = fit.Centroids;
  for (const auto& p : pairs) {
    c.srcFirst += p.srcFirst;
    c.srcSecond += p.srcSecond;
    c.dstFirst += p.dstFirst;
    c.dstSecond += p.dstSecond;
  }
  c.srcFirst /= count;
  c.srcSecond /= count;
  c.dstFirst /= count;
  c.dstSecond /= count;

  long double sumA = 0, sumB = 0, sumSq = 0;
  for (const auto& p : pairs) {
    const long double xs = p.srcFirst - c.srcFirst, ys = p.srcSecond - c.srcSecond;
    const long double xt = p.dstFirst - c.dstFirst, yt = p.dstSecond - c.dstSecond;
    // Source offsets (1,0) and (-1,0) with target offsets (0,2) and (0,-2) give sumA 0, sumB 4 and
    // sumSq 2, hence a 0, b 2, scale 2 and rotation 90 degrees.
    sumA += xt * xs + yt * ys;
    sumB += yt * xs - xt * ys;
    sumSq += xs * xs + ys * ys;
  }
  // Coincident source points leave rotation and scale undetermined (0/0).
  if (sumSq == 0) return fit;
  fit.a = sumA / sumSq;
  fit.b = sumB / sumSq;
  fit.Scale = std::sqrt(fit.a * fit.a + fit.b * fit.b);
  fit.Rotation = ArcTan2(fit.b, fit.a) * 180.0L / 3.141592653589793238462643383279502884L;

  long double sum1 = 0, sum2 = 0;
  for (auto& p : pairs) {
    const TSimilarityPoint t = ApplySimilarity2D(p.srcFirst, p.srcSecond, fit.a, fit.b, c);
    p.resFirst = p.dstFirst - t.first;
    p.resSecond = p.dstSecond - t.second;
    sum1 += p.resFirst * p.resFirst;
    sum2 += p.resSecond * p.resSecond;
  }
  // The divisor is the number of pairs, so RmsTotal squared equals the sum of the other two
  // squared.
  fit.RmsFirst = std::sqrt(sum1 / count);
  fit.RmsSecond = std::sqrt(sum2 / count);
  fit.RmsTotal = std::sqrt((sum1 + sum2) / count);
  fit.Ok = true;
  return fit;
}

TSimilarityPoint ApplySimilarity2D(long double first, long double second, long double a,
                                   long double b, const TSimilarityCentroids& centroids) {
  const long double xs = first - centroids.srcFirst, ys = second - centroids.srcSecond;
  return TSimilarityPoint{centroids.dstFirst + a * xs - b * ys,
                          centroids.dstSecond + b * xs + a * ys};
}

}  // namespace kelvano
