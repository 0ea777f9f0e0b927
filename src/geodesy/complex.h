// Complex numbers for the small adjustment matrices of the localisation report (which only
// ever stores real values): the usual arithmetic in doubles and a compact text form.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvano {

struct Tcomplex {
  double r = 0;  // real part
  double i = 0;  // imaginary part
};

// Raised by ComplexDiv for a zero divisor.
class EZeroDivide : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

Tcomplex MakeComplex(double re, double im);
Tcomplex ComplexZero();
Tcomplex ComplexAdd(Tcomplex p, Tcomplex q);
Tcomplex ComplexSub(Tcomplex p, Tcomplex q);
Tcomplex ComplexMul(Tcomplex p, Tcomplex q);
Tcomplex ComplexDiv(Tcomplex p, Tcomplex q);  // throws EZeroDivide when |q| = 0
Tcomplex ComplexNeg(Tcomplex p);
double ComplexAbs(Tcomplex p);
bool ComplexIsZero(Tcomplex p);  // both parts exactly 0

// "3", "-2i", "3+2i", "3-2i", "0": the parts in general float format (15 digits).
std::string ComplexToStr(Tcomplex p);

}  // namespace kelvano
