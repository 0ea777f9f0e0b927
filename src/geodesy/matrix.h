// A small general matrix of complex elements, used by the localisation report for the
// least-squares inclined plane x = (A'A)^-1 A' l. Elements are addressed (column, row) from 1.
// Storage is dense; an element set to zero reads back as zero (an "empty slot").
// Inversion is Gauss-Jordan with partial pivoting on the real parts, exact to rounding for
// the well-conditioned 3 x 3 normal matrices of the report.
#pragma once

#include <stdexcept>
#include <vector>

#include "geodesy/complex.h"

namespace kelvano {

// Dimension errors of the matrix operations.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TMatrix {
 public:
  TMatrix() = default;
  TMatrix(int cols, int rows);  // all elements 0

  int ColCount() const { return Acol; }
  int RowCount() const { return Arow; }

  // Element (x, y) = (column, row); a position outside the matrix leaves result unchanged
  // and returns false.
  bool getvalues(int x, int y, Tcomplex& result) const;
  // Element (x, y), 0 outside the matrix.
  Tcomplex Value(int x, int y) const;
  // A position outside the matrix is ignored. With CheckPrecision a real part below 1e-20
  // in magnitude is stored as 0.
  void setvalues(int x, int y, Tcomplex value);
  void setvalues(int x, int y, double real) { setvalues(x, y, Tcomplex{real, 0}); }

  void CopyFromMatrix(const TMatrix& z);
  void Transposition();
  // Inverts in place (n x n). Throws EMathError "Matrix Not Square." for other shapes.
  // Returns false when a pivot was zero: the matrix is singular and what is left is NOT an
  // inverse (callers must say "no solution" rather than use it).
  bool InvertMatrix();

  bool CheckPrecision = false;

 private:
  Tcomplex& At(int x, int y) { return AItems[(x - 1) + (y - 1) * Acol]; }
  const Tcomplex& At(int x, int y) const { return AItems[(x - 1) + (y - 1) * Acol]; }
  bool Inside(int x, int y) const { return x >= 1 && x <= Acol && y >= 1 && y <= Arow; }

  int Acol = 0;
  int Arow = 0;
  std::vector<Tcomplex> AItems;  // row by row
};

// A * B; throws EMathError when A's column count differs from B's row count.
TMatrix MultiplyMatrices(const TMatrix& A, const TMatrix& B);

}  // namespace kelvano
