// Reading a PDF back as the reader of an office would: its text through poppler's pdftotext
// and its facts through pdfinfo (Debian poppler-utils). Tests skip when the tools are missing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kelvano::test {

inline bool HavePopplerTools() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

inline const char* kNoPopplerTools =
    "pdftotext/pdfinfo missing (Debian poppler-utils): the PDF's text cannot be read back";

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

inline std::string QuotedPath(const std::string& path) {
  std::string q = "'";
  for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The text lines of the PDF in the order they are drawn (pdftotext -raw); a page ends with a
// form feed, which is left out.
inline std::vector<std::string> PdfTextLines(const std::string& pdf) {
  std::istringstream text(CommandOutput("pdftotext -raw -enc UTF-8 " + QuotedPath(pdf) + " -"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    std::string kept;
    for (char c : line)
      if (c != '\f') kept += c;
    lines.push_back(kept);
  }
  return lines;
}

// One field of pdfinfo ("Title", "Pages", "Page size"), trimmed.
inline std::string PdfInfo(const std::string& pdf, const std::string& field) {
  std::istringstream info(CommandOutput("pdfinfo " + QuotedPath(pdf)));
  for (std::string line; std::getline(info, line);) {
    if (line.rfind(field + ":", 0) != 0) continue;
    const std::size_t start = line.find_first_not_of(' ', field.size() + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

// A line with its runs of blanks made one blank and no blanks at its ends: the text extractor
// gives back the words of a fixed-pitch line, not its padding.
inline std::string Words(const std::string& line) {
  std::string out;
  std::istringstream in(line);
  for (std::string word; in >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The report lines (not blank) that do not come back whole from the PDF's text, in order: each
// must be one extracted line, after the line the one before it was found on.
inline std::vector<std::string> LinesNotWholeInPdf(const std::vector<std::string>& report,
                                                   const std::vector<std::string>& extracted) {
  std::vector<std::string> missing;
  std::size_t at = 0;
  for (const std::string& line : report) {
    const std::string words = Words(line);
    if (words.empty()) continue;
    std::size_t found = at;
    while (found < extracted.size() && Words(extracted[found]) != words) ++found;
    if (found == extracted.size()) {
      missing.push_back(line);
      continue;
    }
    at = found + 1;
  }
  return missing;
}

}  // namespace kelvano::test
