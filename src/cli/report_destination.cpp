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
int PrintReportEntries(const TReportDocument& report, TReportSpool* spool,
                       const std::string& command) {
  bool complete = true;
  const int printed = PrintInPieces(command, "report", [&](auto&& print) {
    const bool html = report.html;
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
    complete = ForEachReportEntry(report, spool, [&](std::string_view entry) {
      if (!HoldsLineBreak(entry))
        printLine(entry);
      else
        ForEachSplitLine(entry, printLine);
    });
  });
  if (printed == 0 && !complete) {
    std::cerr << "kelvano " << command << ": cannot read the report's spool file back\n";
    return 1;
  }
  return printed;
}

}  // namespace

int PrintOrSaveReport(const TReportDocument& report, const std::string& output,
                      const std::string& command, TReportSpool* spool) {
  if (!output.empty()) {
    SaveReport(report, spool, output);
    return 0;
  }
  return PrintReportEntries(report, spool, command);
}

void SaveReport(const TReportDocument& report, TReportSpool* spool, const std::string& output) {
  if (report.sunkLines == 0) {
    SaveReport(report.lines, report.html, output);
    return;
  }
  const TTextEntryWalk walk = [&report, spool](const std::function<void(std::string_view)>& take) {
    return ForEachReportEntry(report, spool, take);
  };
  SaveTextEntries(output, walk, TextEncoding::Ansi, report.html ? "windows-1250" : AnsiCodePage());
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
