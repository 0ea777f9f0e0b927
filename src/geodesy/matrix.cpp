/*
 * Dense complex matrix arithmetic: bounds-checked element access, transposition, in-place
 * inversion and multiplication. Public access goes through Inside before At, which computes the
 * row-by-row index from Acol unchecked, so internal loops must stay within 1..Acol and 1..Arow.
 * Shape errors throw EMathError, while a singular matrix is reported by InvertMatrix's return
 * value.
 */
#include "geodesy/matrix.h"

#include <cmath>
#include <utility>

namespace kelvano {

TMatrix::TMatrix(int cols, int rows)
    : Acol(cols > 0 ? cols : 0),
      Arow(rows > 0 ? rows : 0),
      AItems(static_cast<size_t>(Acol) * static_cast<size_t>(Arow)) {}

bool TMatrix::getvalues(int x, int y, Tcomplex& result) const {
  if (!Inside(x, y)) return false;
  result = At(x, y);
  return true;
}

Tcomplex TMatrix::Value(int x, int y) const { return Inside(x, y) ? At(x, y) : Tcomplex{}; }

void TMatrix::setvalues(int x, int y, Tcomplex value) {
  if (!Inside(x, y)) return;
  if (CheckPrecision && std::fabs(value.r) < 1e-20) value.r = 0;
  At(x, y) = value;
}

// Takes over shape and elements; CheckPrecision keeps the target's own setting.
void TMatrix::CopyFromMatrix(const TMatrix& z) {
  if (this == &z) return;
  Acol = z.Acol;
  Arow = z.Arow;
  AItems = z.AItems;
}

void TMatrix::Transposition() {
  std::vector<Tcomplex> t(AItems.size());
  // The new row length is Arow, so element (x, y) moves to (y, x). With 3 columns and 2 rows, (3,
  // 1) goes from index 2 to 0 + 2 * 2 = 4. This must finish before the swap because At still needs
  // the old Acol.
  for (int y = 1; y <= Arow; ++y)
    for (int x = 1; x <= Acol; ++x) t[(y - 1) + (x - 1) * Arow] = At(x, y);
  std::swap(Acol, Arow);
  AItems = std::move(t);
}

bool TMatrix::InvertMatrix() {
  if (Acol != Arow) throw EMathError("Matrix Not Square.");
  const int n = Acol;
  const int w = 2 * n;
  // Augmented n x 2n working copy with the identity on the right.
  std::vector<Tcomplex> m(static_cast<size_t>(w) * n);
  auto el = [&](int x, int y) -> Tcomplex& { return m[(x - 1) + (y - 1) * w]; };
  for (int y = 1; y <= n; ++y) {
    for (int x = 1; x <= n; ++x) el(x, y) = At(x, y);
    el(n + y, y) = Tcomplex{1, 0};
  }

  bool regular = true;
  for (int i = 1; i <= n; ++i) {
    int pivotRow = i;
    // Only real parts rank the candidates; on a tie the upper row stays.
    for (int r = i + 1; r <= n; ++r)
      if (std::fabs(el(i, r).r) > std::fabs(el(i, pivotRow).r)) pivotRow = r;
    const Tcomplex pivot = el(i, pivotRow);
    if (ComplexIsZero(pivot)) {
      regular = false;
      break;
    }
    if (pivotRow != i)
      for (int x = i; x <= w; ++x) std::swap(el(x, i), el(x, pivotRow));
    // Column i is neither scaled to 1 nor cleared below the pivot, since later steps don't read
    // those cells and treat them as 1 and 0.
    for (int x = i + 1; x <= w; ++x) el(x, i) = ComplexDiv(el(x, i), pivot);
    for (int e = i + 1; e <= n; ++e) {
      const Tcomplex factor = el(i, e);
      for (int x = i + 1; x <= w; ++x) el(x, e) = ComplexSub(el(x, e), ComplexMul(el(x, i), factor));
    }
  }
  if (regular) {
    // Back substitution for each right-hand column. Row n is already solved, and going upwards
    // means row r uses only solved rows k > r.
    for (int c = n + 1; c <= w; ++c) {
      for (int r = n - 1; r >= 1; --r) {
        Tcomplex sum{};
        for (int k = r + 1; k <= n; ++k) sum = ComplexAdd(sum, ComplexMul(el(k, r), el(c, k)));
        el(c, r) = ComplexSub(el(c, r), sum);
      }
    }
  }
  // Keep the right-hand block.
  for (int y = 1; y <= n; ++y)
    for (int x = 1; x <= n; ++x) At(x, y) = el(n + x, y);
  // The elements have been overwritten in both cases, so a caller that still needs the original
  // must copy it first.
  return regular;
}

TMatrix MultiplyMatrices(const TMatrix& A, const TMatrix& B) {
  if (A.ColCount() != B.RowCount())
    throw EMathError(
        "Operation can't complete because first matrix column count not equal second matrix "
        "row count.");
  TMatrix C(B.ColCount(), A.RowCount());
  for (int i = 1; i <= A.RowCount(); ++i) {
    for (int j = 1; j <= B.ColCount(); ++j) {
      Tcomplex sum{};
      for (int k = 1; k <= A.ColCount(); ++k)
        sum = ComplexAdd(sum, ComplexMul(A.Value(k, i), B.Value(j, k)));
      C.setvalues(j, i, sum);
    }
  }
  return C;
}

}  // namespace kelvano
