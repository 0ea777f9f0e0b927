// `kelvano report --batch`: the reports of many raw files at once, side by side.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "cli/report_run.h"
#include "engine/raw_reader_choice.h"

namespace kelvano::cli {

// The extensions of the raw formats' open-dialog patterns, upper case with the dot (".RW5").
std::set<std::string> SupportedRawExtensions(const TRawFormatTable& formats);

// The files to report: each given file as it is, and the entries of each given folder (not
// its subfolders) with a supported extension, in name order, also those that cannot be read
// (a dangling link): their report fails with the reason. Throws when a folder cannot be read.
std::vector<std::string> BatchInputFiles(const std::vector<std::string>& filesAndFolders);

// The report's file name: the input's name with ".txt" or ".html" in place of its extension.
std::string BatchReportName(const std::string& input, bool html);

// Makes one report per input of args.file and args.moreFiles into the folder args.output
// (made when missing) on args.threads threads (0: one per core). A file that fails is named
// with the reason and the others go on; nothing is written when two inputs would give one
// report name or a report would replace an input. Ends with the line "N reported, M failed".
// Returns 0, or 1 when any file failed.
int RunReportBatch(const TReportArgs& args);

}  // namespace kelvano::cli
