#include "cli/report_destination.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "infra/system_utils.h"
#include "infra/text_file.h"

namespace kelvano::cli {

namespace {

// Writes the text to standard output in pieces of about a megabyte: no second copy of a
// large report. `Write` is given a function that takes one line (without its line feed).
template <class Write>
int PrintInPieces(const std::string& command, const std::string& what, Write&& write) {
  std::string text;
  constexpr std::size_t kPiece = 1 << 20;
  text.reserve(kPiece + 4096);
  write([&text](std::string_view line) {
    text.append(line).push_back('\n');
    if (text.size() >= kPiece) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      text.clear();
    }
  });
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "kelvano " << command << ": cannot write the " << what << "\n";
    return 1;
  }
  return 0;
}

// The report on standard output: an entry holding line breaks of its own (the HTML head)
// gives one output line each, and the page head declares UTF-8 rather than the code page
// of the saved report.
int PrintReportEntries(const TReportLines& report, bool html, const std::string& command) {
  return PrintInPieces(command, "report", [&report, html](auto&& print) {
    bool inHead = html;
    const auto printLine = [&](std::string_view line) {
      if (inHead) {
        if (line == "</head>") {
          inHead = false;
        } else if (line.find("charset=windows-1250") != std::string_view::npos) {
          print(ReplaceAll(std::string(line), "charset=windows-1250", "charset=utf-8"));
          return;
        }
      }
      print(line);
    };
    for (const std::string_view entry : report) {
      if (!HoldsLineBreak(entry))
        printLine(entry);
      else
        ForEachSplitLine(entry, printLine);
    }
  });
}

}  // namespace

int PrintOrSaveReport(const TReportDocument& report, const std::string& output,
                      const std::string& command) {
  if (!output.empty()) {
    SaveReport(report.lines, report.html, output);
    return 0;
  }
  return PrintReportEntries(report.lines, report.html, command);
}

void SaveReport(const TReportLines& report, bool html, const std::string& output) {
  // Entries are written as they come, an entry of several lines split on the way: the
  // report is never held a second time. The HTML page declares windows-1250, whatever the
  // ANSI code page of the settings is.
  SaveTextEntries(output, report.Views(), TextEncoding::Ansi,
                  html ? "windows-1250" : AnsiCodePage());
}

TReportPdfOptions ReportPdfOptionsFor(const TReportArgs& args, const std::string& rawFile) {
  TReportPdfOptions options;
  options.title = FileNameNoExt(rawFile);
  options.landscape = args.landscape;
  return options;
}

int PrintLines(const StringList& lines, const std::string& command, const std::string& what) {
  return PrintInPieces(command, what, [&lines](auto&& print) {
    for (const std::string& line : lines) print(line);
  });
}

}  // namespace kelvano::cli
