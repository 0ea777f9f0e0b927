/*
 * Holds the table of template keywords and cuts a template into text, body and list blocks by
 * looking its lines up there. The callbacks in the table are only stored here; they need a run to
 * give their text or lines. Blocks point at table rows and view the template's own strings, so
 * neither is copied.
 */
#include "engine/template_keywords.h"

#include "engine/gps_raw_report.h"

namespace kelvano {

const std::vector<TTemplateKeyword>& TemplateKeywords() {
  using P = TKeywordPlace;
  // Built on the first call and kept until the program ends, so the row addresses handed out by
  // the lookups stay valid.
  static const std::vector<TTemplateKeyword> keywords = {
      {"$RAPORT", P::Body, "the report body"},
      {"$REPORT", P::Body, "the report body"},
      {"$DATAR", P::TemplateText, "today",
       [](const TGpsRawReport& run) { return run.ReportDateText(); }},
      {"$DATAP", P::TemplateText, "the raw file's date",
       [](const TGpsRawReport& run) { return run.FileDateText(); }},
      {"$PRZYR_PKT_KONTR", P::TemplateText, "the control-point suffix",
       [](const TGpsRawReport& run) { return run.Options.control.pointSuffix; }},
      {"$EUPOS_INFO", P::ListLine, "the correction stream", nullptr,
       [](TGpsRawReport& run) { return run.StreamInfoLines(); }},
      {"$WYKAZ_WSP", P::ListLine, "the coordinate list", nullptr,
       [](TGpsRawReport& run) { return run.CoordinateListLines(); }, true},
      {"$COORD_LIST", P::ListLine, "the coordinate list", nullptr,
       [](TGpsRawReport& run) { return run.CoordinateListLines(); }, true},
      {"$RT?", P::ReportText, "RTN or RTK",
       [](const TGpsRawReport& run) { return std::string(run.NetworkStream() ? "RTN" : "RTK"); }},
  };
  return keywords;
}

namespace {

// The match is exact: a keyword with a space or other text beside it gives nullptr.
const TTemplateKeyword* FindWholeLine(std::string_view line, TKeywordPlace place) {
  for (const TTemplateKeyword& k : TemplateKeywords())
    if (k.place == place && line == k.keyword) return &k;
  return nullptr;
}

}  // namespace

const TTemplateKeyword* FindListKeyword(std::string_view line) {
  return FindWholeLine(line, TKeywordPlace::ListLine);
}

const TTemplateKeyword* FindBodyKeyword(std::string_view line) {
  return FindWholeLine(line, TKeywordPlace::Body);
}

TReportTemplate ReadReportTemplate(const StringList& lines) {
  using TKind = TTemplateBlock::TKind;
  TReportTemplate result;
  // A keyword anywhere in the template decides whether there is a body.
  bool hasBody = false, needsPoints = false;
  for (const TTemplateKeyword& k : TemplateKeywords())
    for (const std::string& line : lines)
      if (Contains(line, k.keyword)) {
        hasBody = hasBody || k.place == TKeywordPlace::Body;
        needsPoints = needsPoints || k.needsPoints;
        // One line holding the keyword is enough, since the flags only ever go from false to true.
        break;
      }
  // The extra place is for a body added at the end.
  result.blocks.reserve(lines.size() + 1);
  // Taken by reference because each block keeps a view of the string; a copy would leave it
  // dangling.
  for (const std::string& line : lines) {
    if (const TTemplateKeyword* body = FindBodyKeyword(line))
      result.blocks.push_back({TKind::Body, line, body});
    else if (const TTemplateKeyword* list = FindListKeyword(line))
      result.blocks.push_back({TKind::List, line, list});
    else
      result.blocks.push_back({TKind::Text, line});
  }
  // A lone line "Title" becomes Text plus an added Body; a lone "$COORD_LIST" sets needsPoints and
  // gets the silent run instead.
  if (!hasBody && !needsPoints) {
    // The body at the end; no silent run: it would leave its dates behind for the real one.
    static constexpr std::string_view kBody = "$REPORT";
    result.blocks.push_back({TKind::Body, kBody, FindBodyKeyword(kBody)});
  } else if (!hasBody) {
    // The coordinate list and the exports still need the points of a body run.
    result.silentBodyRun = true;
  }
  return result;
}

}  // namespace kelvano
