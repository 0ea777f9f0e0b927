// Complex numbers, the matrix class and the plane similarity fit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geodesy/complex.h"
#include "geodesy/matrix.h"
#include "geodesy/similarity_fit.h"

namespace kelvano {
namespace {

// Checks complex arithmetic, the matrix class and the similarity fit on small cases whose answers
// can be worked by hand. Matrix positions are 1-based with the column first, so FromRows and
// ExpectRows translate between that order and literals written row by row. InvertMatrix and
// Transposition change the matrix in place, so a test that still needs the original rebuilds or
// copies it first. The fit tests hand over a vector of pairs, and FitSimilarity2D writes each
// pair's residuals back into it.
TMatrix FromRows(const std::vector<std::vector<double>>& rows) {
  // The width is taken from the first row, so the list must hold at least one row.
  TMatrix m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      m.setvalues(static_cast<int>(x + 1), static_cast<int>(y + 1), rows[y][x]);
  return m;
}

// Only the real parts are compared. A tolerance of 0 asks for exact equality, which suits
// whole-number results.
void ExpectRows(const TMatrix& m, const std::vector<std::vector<double>>& rows, double tol) {
  // A size mismatch ends this helper before a value is read, but the calling test carries on.
  ASSERT_EQ(m.RowCount(), static_cast<int>(rows.size()));
  ASSERT_EQ(m.ColCount(), static_cast<int>(rows[0].size()));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      EXPECT_NEAR(m.Value(static_cast<int>(x + 1), static_cast<int>(y + 1)).r, rows[y][x], tol)
          << "(" << x + 1 << ", " << y + 1 << ")";
}

TEST(Complex, Arithmetic) {
  // Product: (3+2i)(1-i) = 3 - 3i + 2i + 2 = 5 - i. Quotient: (3+2i)(1+i) / 2 = (1+5i) / 2 = 0.5 +
  // 2.5i.
  const Tcomplex p = MakeComplex(3, 2), q = MakeComplex(1, -1);
  struct Case {
    Tcomplex got, expected;
  } cases[] = {
      {ComplexAdd(p, q), {4, 1}},   {ComplexSub(p, q), {2, 3}}, {ComplexMul(p, q), {5, -1}},
      {ComplexDiv(p, q), {0.5, 2.5}}, {ComplexNeg(p), {-3, -2}}, {ComplexZero(), {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.got.r, c.expected.r);
    EXPECT_DOUBLE_EQ(c.got.i, c.expected.i);
  }
  EXPECT_DOUBLE_EQ(ComplexAbs(MakeComplex(3, -4)), 5);
  EXPECT_TRUE(ComplexIsZero(MakeComplex(0, 0)));
  // The zero test must look at the parts themselves: the square of 1e-300 underflows to 0, so a
  // test on the squared length would call this zero.
  EXPECT_FALSE(ComplexIsZero(MakeComplex(0, 1e-300)));
}

TEST(Complex, TextAndDivisionByZero) {
  // A part equal to zero is left out of the text unless both are zero, and a coefficient of 1 is
  // still written, as in "1i".
  struct Case {
    Tcomplex value;
    const char* text;
  } cases[] = {{{0, 0}, "0"},        {{3, 0}, "3"},        {{0, -2}, "-2i"},
               {{3, 2}, "3+2i"},     {{3, -2}, "3-2i"},    {{0.5, 0.25}, "0.5+0.25i"},
               {{0, 1}, "1i"}};
  for (const auto& c : cases) EXPECT_EQ(ComplexToStr(c.value), c.text);
  try {
    ComplexDiv(MakeComplex(1, 1), ComplexZero());
    FAIL() << "no error";
  } catch (const EZeroDivide& e) {
    // The message is compared character for character, so any rewording of it fails here.
    EXPECT_STREQ(e.what(), "Evaluting Can't Complete Because Descriminant of 0 Equal Zero");
  }
}

TEST(Matrix, EmptySlotsAndOutsidePositions) {
  // The constructor takes columns first, then rows.
  TMatrix m(2, 3);
  EXPECT_EQ(m.ColCount(), 2);
  EXPECT_EQ(m.RowCount(), 3);
  m.setvalues(2, 3, 7.5);
  EXPECT_EQ(m.Value(2, 3).r, 7.5);
  m.setvalues(2, 3, 0.0);  // empties the slot
  EXPECT_TRUE(ComplexIsZero(m.Value(2, 3)));
  m.setvalues(3, 1, 1.0);  // outside: ignored
  m.setvalues(0, 1, 1.0);
  Tcomplex keep = MakeComplex(9, 9);
  // Outside the matrix getvalues returns false and does not touch its output; for an empty slot
  // inside, it returns true and writes zero.
  EXPECT_FALSE(m.getvalues(3, 1, keep));
  EXPECT_EQ(keep.r, 9);  // left unchanged
  EXPECT_TRUE(m.getvalues(1, 1, keep));
  EXPECT_EQ(keep.r, 0);
  // With this switch on, a value as small as 1e-21 reads back as zero.
  m.CheckPrecision = true;
  m.setvalues(1, 2, MakeComplex(1e-21, 0));
  EXPECT_TRUE(ComplexIsZero(m.Value(1, 2)));
}

TEST(Matrix, InvertTwoByTwo) {
  TMatrix m = FromRows({{4, 7}, {2, 6}});
  // The determinant is 4*6 - 7*2 = 10, so the inverse is {{6, -7}, {-2, 4}} / 10.
  EXPECT_TRUE(m.InvertMatrix());
  ExpectRows(m, {{0.6, -0.7}, {-0.2, 0.4}}, 1e-15);
}

TEST(Matrix, InvertNeedsPivotingAndLargerSizes) {
  // The top left element is 0 while the determinant is -5: the matrix is invertible, but
  // elimination has to take its first pivot from another place.
  const std::vector<std::vector<double>> a = {{0, 2, 1}, {1, 1, 0}, {3, 0, 1}};
  TMatrix m = FromRows(a);
  EXPECT_TRUE(m.InvertMatrix());
  // The original is built afresh because m now holds the inverse.
  const TMatrix product = MultiplyMatrices(FromRows(a), m);
  ExpectRows(product, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-14);
}

TEST(Matrix, SingularMatrixSaysSo) {
  for (const auto& rows : std::vector<std::vector<std::vector<double>>>{
           {{0, 1}, {0, 2}},                      // first column all zeros
           {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}}) {  // dependent rows
    TMatrix m = FromRows(rows);
    // A singular matrix is reported by the return value, whereas a non-square one throws.
    EXPECT_FALSE(m.InvertMatrix());
    // The width must still be n after a failed inversion, not that of some enlarged working
    // matrix.
    EXPECT_EQ(m.ColCount(), static_cast<int>(rows.size()));
  }
}

TEST(Matrix, InvertNonSquareThrows) {
  TMatrix m(3, 2);
  try {
    m.InvertMatrix();
    FAIL();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "Matrix Not Square.");
  }
}

TEST(Matrix, MultiplyChecksDimensions) {
  const TMatrix a = FromRows({{1, 2, 3}, {4, 5, 6}});
  const TMatrix b = FromRows({{1, 0}, {0, 1}, {1, 1}});
  // First row: 1*1 + 2*0 + 3*1 = 4 and 1*0 + 2*1 + 3*1 = 5.
  ExpectRows(MultiplyMatrices(a, b), {{4, 5}, {10, 11}}, 0);
  try {
    // a has 3 columns but only 2 rows, so it cannot be multiplied by itself.
    MultiplyMatrices(a, a);
    FAIL();
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(),
                 "Operation can't complete because first matrix column count not equal second "
                 "matrix row count.");
  }
}

TEST(Matrix, TranspositionAndCopy) {
  // A single row becomes a single column, so transposition has to change the dimensions as well as
  // move the values.
  TMatrix row = FromRows({{1, 2, 3, 4, 5}});
  row.Transposition();
  ExpectRows(row, {{1}, {2}, {3}, {4}, {5}}, 0);
  TMatrix m = FromRows({{1, 2, 3}, {4, 5, 6}});
  m.Transposition();
  ExpectRows(m, {{1, 4}, {2, 5}, {3, 6}}, 0);
  // The target starts at 1 by 1 to show that copying takes over the size of the source.
  TMatrix copy(1, 1);
  copy.CopyFromMatrix(m);
  ExpectRows(copy, {{1, 4}, {2, 5}, {3, 6}}, 0);
}

TEST(Matrix, LeastSquaresInclinedPlaneAsTheReportComputesIt) {
  // h = 0.5 + 0.001 x - 0.002 y at four points: x = (A'A)^-1 A' l.
  const double pts[][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
  // One row per point; the columns of A belong to the constant, x and y.
  TMatrix A(3, 4), l(1, 4);
  for (int i = 0; i < 4; ++i) {
    A.setvalues(1, i + 1, 1.0);
    A.setvalues(2, i + 1, pts[i][0]);
    A.setvalues(3, i + 1, pts[i][1]);
    l.setvalues(1, i + 1, 0.5 + 0.001 * pts[i][0] - 0.002 * pts[i][1]);
  }
  TMatrix At;
  // A is needed again for the product A'A, so the transposition is done on a copy.
  At.CopyFromMatrix(A);
  At.Transposition();
  // For these points the normal matrix is {{4, 200, 200}, {200, 20000, 10000}, {200, 10000,
  // 20000}}.
  TMatrix N = MultiplyMatrices(At, A);
  // From here on N holds the inverse, which the next product relies on.
  ASSERT_TRUE(N.InvertMatrix());
  const TMatrix x = MultiplyMatrices(MultiplyMatrices(N, At), l);
  ExpectRows(x, {{0.5}, {0.001}, {-0.002}}, 1e-12);
}

TEST(FitSimilarity2D, PureShift) {
  // Both points move by +10.5 and -9.75.
  std::vector<TSimilarityPair> pairs = {{100, 200, 110.5, 190.25}, {300, 50, 310.5, 40.25}};
  const TSimilarityFit fit = FitSimilarity2D(pairs);
  ASSERT_TRUE(fit.Ok);
  // a is scale times cosine and b is scale times sine of the rotation, so a pure shift gives 1 and
  // 0.
  EXPECT_NEAR(static_cast<double>(fit.a), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.b), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.Scale), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.Rotation), 0, 1e-12);
  for (const auto& p : pairs) {
    EXPECT_NEAR(static_cast<double>(p.resFirst), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(p.resSecond), 0, 1e-12);
  }
  EXPECT_NEAR(static_cast<double>(fit.RmsTotal), 0, 1e-12);
  // The target centroid is (110.5 + 310.5) / 2 = 210.5.
  EXPECT_NEAR(static_cast<double>(fit.Centroids.dstFirst), 210.5, 1e-12);
}

TEST(FitSimilarity2D, RotationScaleAndResiduals) {
  // Target = rotate source by 30 degrees, scale 1.0001, shift; one point disturbed.
  const double angle = 30 * 3.14159265358979323846 / 180, s = 1.0001;
  const double a = s * std::cos(angle), b = s * std::sin(angle);
  std::vector<TSimilarityPair> pairs;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}, {100.0, 100.0}}) {
    pairs.push_back({x, y, 1000 + a * x - b * y, 2000 + b * x + a * y});
  }
  TSimilarityFit fit = FitSimilarity2D(pairs);
  ASSERT_TRUE(fit.Ok);
  EXPECT_NEAR(static_cast<double>(fit.Scale), s, 1e-14);
  EXPECT_NEAR(static_cast<double>(fit.Rotation), 30, 1e-10);
  // The point is the centre of the square, which was not among the pairs, so this checks the
  // transformation and not just the residuals.
  const TSimilarityPoint t = ApplySimilarity2D(50, 50, fit.a, fit.b, fit.Centroids);
  EXPECT_NEAR(static_cast<double>(t.first), 1000 + 50 * a - 50 * b, 1e-9);
  EXPECT_NEAR(static_cast<double>(t.second), 2000 + 50 * b + 50 * a, 1e-9);

  pairs[0].dstFirst += 0.04;
  // Fitting again overwrites the residuals left in the pairs by the first fit.
  fit = FitSimilarity2D(pairs);
  ASSERT_TRUE(fit.Ok);
  long double sum1 = 0;
  for (const auto& p : pairs) sum1 += p.resFirst;
  EXPECT_NEAR(static_cast<double>(sum1), 0, 1e-12);  // residuals balance about the centroid
  // Leverage of a corner of the square is 1/4 + 1/4: half the disturbance stays.
  EXPECT_NEAR(static_cast<double>(pairs[0].resFirst), 0.02, 1e-9);
  EXPECT_GT(fit.RmsFirst, 0);
  // The total combines both axes as a sum of squares.
  EXPECT_NEAR(static_cast<double>(fit.RmsTotal * fit.RmsTotal),
              static_cast<double>(fit.RmsFirst * fit.RmsFirst + fit.RmsSecond * fit.RmsSecond),
              1e-15);
}

TEST(FitSimilarity2D, NotOkWithoutEnoughDistinctPoints) {
  std::vector<TSimilarityPair> one = {{1, 2, 3, 4}};
  EXPECT_FALSE(FitSimilarity2D(one).Ok);
  EXPECT_FALSE(FitSimilarity2D({}).Ok);
  // Three pairs share one source position, so the source coordinates about their centroid are all
  // zero and fix neither scale nor rotation.
  std::vector<TSimilarityPair> same = {{1, 2, 3, 4}, {1, 2, 5, 6}, {1, 2, 7, 8}};
  const TSimilarityFit fit = FitSimilarity2D(same);
  EXPECT_FALSE(fit.Ok);
  // A rejected fit must still leave a number in a, not the result of 0 / 0.
  EXPECT_FALSE(std::isnan(static_cast<double>(fit.a)));
}

}  // namespace
}  // namespace kelvano
