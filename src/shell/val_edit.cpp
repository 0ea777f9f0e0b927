/*
 * Keeps no number of its own: Value parses the text on each call and SetValue writes formatted
 * text back, so decimals dropped by the formatting are gone for later reads.
 */
#include "shell/val_edit.h"

#include <QKeyEvent>

#include <cmath>

#include "infra/text_utils.h"

namespace kelvano::shell {

TValEdit::TValEdit(QWidget* parent) : QLineEdit(parent) {}

double TValEdit::Value() const { return StrToFloatLenient(text().toStdString()); }

void TValEdit::SetValue(double value) {
  std::string shown = FPrecision >= 0 ? FormatFixed(FPrecision, value) : FormatG(value);
  const std::size_t point = shown.find('.');
  if (point != std::string::npos) shown[point] = ',';
  setText(QString::fromStdString(shown));
}

void TValEdit::SetPrecision(int precision) {
  FPrecision = precision;
  SetValue(Value());
}

int TValEdit::RoundValue() const { return static_cast<int>(std::nearbyint(Value())); }

void TValEdit::keyPressEvent(QKeyEvent* event) {
  // The rewrite comes before the base class handles the key, so slots on returnPressed already
  // read the reformatted number.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) SetValue(Value());
  QLineEdit::keyPressEvent(event);
}

void TValEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit Exited();
  SetValue(Value());
}

}  // namespace kelvano::shell
