/*
 * Does complex arithmetic on plain values without shared state; division throws on a zero divisor
 * and quotes it in the message through the text form.
 */
#include "geodesy/complex.h"

#include <cmath>
#include <cstdio>

namespace kelvano {

namespace {
std::string General(double x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", x);
  return buffer;
}
}  // namespace

Tcomplex MakeComplex(double re, double im) { return Tcomplex{re, im}; }
Tcomplex ComplexZero() { return Tcomplex{}; }
Tcomplex ComplexAdd(Tcomplex p, Tcomplex q) { return {p.r + q.r, p.i + q.i}; }
Tcomplex ComplexSub(Tcomplex p, Tcomplex q) { return {p.r - q.r, p.i - q.i}; }
Tcomplex ComplexMul(Tcomplex p, Tcomplex q) {
  return {p.r * q.r - p.i * q.i, p.r * q.i + p.i * q.r};
}

Tcomplex ComplexDiv(Tcomplex p, Tcomplex q) {
  // Multiplying by the conjugate of q makes the divisor real: (1+2i)/(3+4i) has d = 25 and gives
  // 11/25 + 2/25 i, or 0.44+0.08i.
  const double d = q.r * q.r + q.i * q.i;
  if (d == 0)
    throw EZeroDivide("Evaluting Can't Complete Because Descriminant of " + ComplexToStr(q) +
                      " Equal Zero");
  return {(p.r * q.r + p.i * q.i) / d, (p.i * q.r - p.r * q.i) / d};
}

Tcomplex ComplexNeg(Tcomplex p) { return {-p.r, -p.i}; }
double ComplexAbs(Tcomplex p) { return std::hypot(p.r, p.i); }
bool ComplexIsZero(Tcomplex p) { return p.r == 0 && p.i == 0; }

std::string ComplexToStr(Tcomplex p) {
  if (ComplexIsZero(p)) return "0";
  std::string text;
  if (p.r != 0) text = General(p.r);
  if (p.i != 0) {
    // A negative imaginary part brings its own minus sign, so the plus is added only between a
    // real part and a positive imaginary one.
    if (p.i > 0 && p.r != 0) text += "+";
    text += General(p.i) + "i";
  }
  return text;
}

}  // namespace kelvano
