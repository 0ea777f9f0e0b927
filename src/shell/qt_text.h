// Conversions between the core library's UTF-8 strings and Qt's strings.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

#include "infra/language.h"
#include "infra/text_utils.h"

namespace kelvano::shell {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

// The message text of `key` as a QString (see Tr).
inline QString QTr(const std::string& key, const std::string& defaultText) {
  return Q(Tr(key, defaultText));
}

// A text control's lines: split at line breaks, a final break adding no empty line.
inline StringList LinesOfText(const QString& text) {
  StringList lines;
  if (text.isEmpty()) return lines;
  const QStringList parts = text.split('\n');
  for (const QString& part : parts) lines.push_back(part.toStdString());
  if (text.endsWith('\n')) lines.pop_back();
  return lines;
}

// `Lines`: strings or views, as a StringList or a report's lines hold them.
template <class Lines>
QString TextOfLines(const Lines& lines) {
  std::size_t size = lines.size();
  for (const std::string_view line : lines) size += line.size();
  std::string text;
  text.reserve(size);
  bool first = true;
  for (const std::string_view line : lines) {
    if (!first) text += '\n';
    first = false;
    text += line;
  }
  return Q(text);
}

}  // namespace kelvano::shell
