// A one-line edit for a number: shows it with a decimal comma and a fixed number of
// decimals, accepts "," or "." as the point, and rewrites itself on Enter and when left.
#pragma once

#include <QLineEdit>

namespace kelvano::shell {

class TValEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
  Q_PROPERTY(double Value READ Value WRITE SetValue)

 public:
  explicit TValEdit(QWidget* parent = nullptr);

  // The text read leniently ("0,05", "0.05"); 0 when it holds no number.
  double Value() const;
  // Writes the number with Precision decimals (>= 0) or in general form (< 0), with the
  // first "." turned into ",".
  void SetValue(double value);
  int Precision() const { return FPrecision; }
  // Stores the precision and rewrites the current value.
  void SetPrecision(int precision);
  // Value rounded to an integer, ties to even.
  int RoundValue() const;

 signals:
  // The control was left (after the value has been rewritten).
  void Exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int FPrecision = -1;
};

}  // namespace kelvano::shell
