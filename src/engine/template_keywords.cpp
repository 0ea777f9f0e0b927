/*
 * Keeps the template keywords in one static table and finds those that must fill a line by
 * themselves. A row ties a keyword to its place and, where it has one, to a function that fetches
 * the replacement from the run. The two public finders share one search and differ only in the
 * place they accept.
 */
#include "engine/template_keywords.h"

#include "engine/gps_raw_report.h"

namespace kelvano {

const std::vector<TTemplateKeyword>& TemplateKeywords() {
  using P = TKeywordPlace;
  // Body rows leave both function pointers null, so check a pointer before calling through it.
  static const std::vector<TTemplateKeyword> keywords = {
      {"$RAPORT", P::Body, "the report body"},
      {"$REPORT", P::Body, "the report body"},
      {"$DATAR", P::TemplateText, "today",
       [](const TGpsRawReport& run) { return run.ReportDateText; }},
      {"$DATAP", P::TemplateText, "the raw file's date",
       [](const TGpsRawReport& run) { return run.FileDateText; }},
      {"$PRZYR_PKT_KONTR", P::TemplateText, "the control-point suffix",
       [](const TGpsRawReport& run) { return run.EditCtrlPtSuffix; }},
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

// The match is exact: a trailing blank makes the line an ordinary one. The result points into the
// static table, so it stays valid after the call.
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

}  // namespace kelvano
