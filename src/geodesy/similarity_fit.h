// Four-parameter plane similarity (shift, rotation, scale) fitted in closed form to pairs of
// source and target points, as the localisation report shows it: the factors a = s cos(r)
// and b = s sin(r) about the centroids, residuals and RMS values. Exact least squares for
// this model; all sums in extended precision.
#pragma once

#include <span>

namespace kelvano {

struct TSimilarityPair {
  long double srcFirst = 0, srcSecond = 0;  // source coordinates
  long double dstFirst = 0, dstSecond = 0;  // target coordinates
  long double resFirst = 0, resSecond = 0;  // residuals (target - transformed source)
};

struct TSimilarityCentroids {
  long double srcFirst = 0, srcSecond = 0, dstFirst = 0, dstSecond = 0;
};

struct TSimilarityFit {
  bool Ok = false;
  long double a = 0, b = 0;
  long double Scale = 0;
  long double Rotation = 0;  // degrees
  TSimilarityCentroids Centroids;
  long double RmsTotal = 0, RmsFirst = 0, RmsSecond = 0;
};

// Not Ok for fewer than two pairs, and when all source points coincide (no rotation or
// scale can be determined). Fills the residuals of every pair when Ok.
TSimilarityFit FitSimilarity2D(std::span<TSimilarityPair> pairs);

struct TSimilarityPoint {
  long double first = 0, second = 0;
};

TSimilarityPoint ApplySimilarity2D(long double first, long double second, long double a,
                                   long double b, const TSimilarityCentroids& centroids);

}  // namespace kelvano
