// Writing the report view's lines to a file as the user gets it: CR LF line ends, the HTML
// source in windows-1250 (the code page its page declares), plain text in the ANSI code page.
#pragma once

#include <string>

#include "engine/report_lines.h"
#include "infra/text_utils.h"

namespace kelvano::shell {

inline constexpr const char* kHtmlReportCodePage = "windows-1250";

// Replaces the file through a temporary file. Throws std::runtime_error naming the file.
void WriteReportFile(const std::string& path, const StringList& lines, bool html);
void WriteReportFile(const std::string& path, const TReportLines& lines, bool html);

}  // namespace kelvano::shell
