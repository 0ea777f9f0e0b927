// The keywords of report templates, in one table: where each takes effect and what it stands
// for. A new keyword is one row here (template_keywords.cpp) and, when it needs one, the
// run's accessor that gives its text or lines.
#pragma once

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

}  // namespace kelvano
