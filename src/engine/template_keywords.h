// The keywords of report templates, in one table: where each takes effect and what it stands
// for, and a template read as the blocks of a report. A new keyword is one row here
// (template_keywords.cpp) and, when it needs one, the run's accessor that gives its text or
// lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {

class TGpsRawReport;

enum class TKeywordPlace {
  Body,          // a template line of its own: the report body is written there
  TemplateText,  // replaced wherever it stands in a template line, as the template is walked
  ListLine,      // a report line of its own, replaced by lines once the body has run
  ReportText,    // replaced wherever it stands in a report line, once the body has run
};

struct TTemplateKeyword {
  const char* keyword;
  TKeywordPlace place;
  const char* meaning;  // for the command's help
  // TemplateText and ReportText: the replacement text.
  std::string (*text)(const TGpsRawReport& run) = nullptr;
  // ListLine: the lines that replace the keyword's line.
  StringList (*lines)(TGpsRawReport& run) = nullptr;
  // The keyword needs the points of a body run even when the template has no body keyword.
  bool needsPoints = false;
};

// Every keyword in the order they are applied.
const std::vector<TTemplateKeyword>& TemplateKeywords();
// The ListLine keyword that `line` is, or nullptr.
const TTemplateKeyword* FindListKeyword(std::string_view line);
// The Body keyword that `line` is, or nullptr.
const TTemplateKeyword* FindBodyKeyword(std::string_view line);

// One block of a report template.
struct TTemplateBlock {
  enum class TKind : std::uint8_t {
    Text,  // a template line: its template-text keywords replaced as the template is walked,
           // its report-text keywords once the body has run
    Body,  // the report body
    List,  // the lines a list keyword stands for, once the body has run
  };
  TKind kind = TKind::Text;
  std::string_view line;                      // the template line
  const TTemplateKeyword* keyword = nullptr;  // Body and List: the keyword
};

// A template as the report's blocks, in order.
struct TReportTemplate {
  std::vector<TTemplateBlock> blocks;
  // No body keyword, but one that needs the points of a body run: a body is run first and
  // its lines left out.
  bool silentBodyRun = false;
};

// Reads `lines` (which must outlive the result) as blocks. A template without a body
// keyword and without a keyword that needs the points gets the body at its end.
TReportTemplate ReadReportTemplate(const StringList& lines);

}  // namespace kelvano
