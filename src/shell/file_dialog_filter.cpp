/*
 * Walks the '|'-separated parts two at a time and rebuilds each pair as one Qt filter string.
 */
#include "shell/file_dialog_filter.h"

#include <QRegularExpression>

namespace kelvano::shell {

QStringList NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == "*.*") pattern = "*";
    }
    // Qt reads the patterns from the last brackets of the description.
    static const QRegularExpression trailingPatterns(R"(\s*\(\*[^()]*\)\s*$)");
    // Brackets that already name patterns are cut so that they do not appear twice: "Tekst
    // (*.txt;*.csv)" becomes "Tekst", then "Tekst (*.txt *.csv)".
    description.remove(trailingPatterns);
    result << description + " (" + patterns.join(' ') + ")";
  }
  return result;
}

}  // namespace kelvano::shell
