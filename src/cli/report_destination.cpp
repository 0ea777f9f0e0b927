#include "cli/report_destination.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "infra/system_utils.h"
#include "infra/text_file.h"

namespace kelvano::cli {

namespace {

bool HasLineBreaks(const std::string& entry) {
  return entry.find('\n') != std::string::npos || entry.find('\r') != std::string::npos;
}

// A report entry may hold line breaks of its own (the HTML head): one output line each.
StringList OutputLines(const StringList& report) {
  StringList lines;
  lines.reserve(report.size());
  for (const std::string& entry : report) {
    if (entry.find_first_of("\r\n") == std::string::npos) {
      lines.push_back(entry);
      continue;
    }
    for (std::string& part : SplitLines(entry)) lines.push_back(std::move(part));
  }
  return lines;
}

// The page head declares the code page of the saved report; standard output gets UTF-8.
void DeclareUtf8(StringList& lines) {
  for (std::string& line : lines) {
    if (line == "</head>") return;
    if (Contains(line, "charset=windows-1250"))
      line = ReplaceAll(line, "charset=windows-1250", "charset=utf-8");
  }
}

}  // namespace

int PrintOrSaveReport(const TReportDocument& report, const std::string& output,
                      const std::string& command) {
  if (!output.empty()) {
    SaveReport(report.lines, report.html, output);
    return 0;
  }
  // A plain-text report of single lines goes out as it stands, without a copy.
  if (!report.html && std::none_of(report.lines.begin(), report.lines.end(), HasLineBreaks))
    return PrintLines(report.lines, command, "report");
  StringList lines = OutputLines(report.lines);
  if (report.html) DeclareUtf8(lines);
  return PrintLines(lines, command, "report");
}

void SaveReport(const StringList& report, bool html, const std::string& output) {
  // Entries of single lines are saved as they stand, without a copy.
  StringList split;
  if (std::any_of(report.begin(), report.end(), HasLineBreaks)) split = OutputLines(report);
  const StringList& lines = split.empty() ? report : split;
  // The HTML page declares windows-1250, whatever the ANSI code page of the settings is.
  if (html)
    SaveTextLines(output, lines, TextEncoding::Ansi, "windows-1250");
  else
    SaveTextLines(output, lines, TextEncoding::Ansi);
}

TReportPdfOptions ReportPdfOptionsFor(const TReportArgs& args, const std::string& rawFile) {
  TReportPdfOptions options;
  options.title = FileNameNoExt(rawFile);
  options.landscape = args.landscape;
  return options;
}

int PrintLines(const StringList& lines, const std::string& command, const std::string& what) {
  // Written in pieces of about a megabyte: no second copy of a large report.
  std::string text;
  constexpr std::size_t kPiece = 1 << 20;
  text.reserve(kPiece + 4096);
  for (const std::string& line : lines) {
    text.append(line).push_back('\n');
    if (text.size() >= kPiece) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      text.clear();
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "kelvano " << command << ": cannot write the " << what << "\n";
    return 1;
  }
  return 0;
}

}  // namespace kelvano::cli
