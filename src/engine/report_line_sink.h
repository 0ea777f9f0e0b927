// Where a report run hands over the lines of its body once nothing later can change them, so
// that a large report is never held whole: the command writes them to a spool file and saves
// the report from its kept lines and the spool (TReportDocument::sunkAt says where they go).
#pragma once

#include <cstddef>
#include <string_view>

namespace kelvano {

class TReportLineSink {
 public:
  virtual ~TReportLineSink() = default;
  // The next line of the report, finished (as the document's lines are). May throw; the run
  // then fails with the error.
  virtual void Take(std::string_view line) = 0;
};

// The sink of a run whose lines no one reads (a command that wants only the report's points,
// rows and bases): they are dropped as they are settled.
class TDroppedReportLines final : public TReportLineSink {
 public:
  void Take(std::string_view) override {}
};

// What a run has handed over so far. The lines handed over came from the run's lines
// [at, at + removed) (as numbered before template expansion), of which `taken` were kept.
struct TReportSinkState {
  TReportLineSink* sink = nullptr;
  bool started = false;  // a body has begun: the handed-over lines begin at `at`
  bool frozen = false;   // a line template expansion still changes follows: no more go
  std::size_t at = 0;
  std::size_t removed = 0;
  std::size_t taken = 0;
  std::size_t nextTry = 0;  // the number of held lines at which to look for settled ones again
  // The line before `at` is underlined by the first line handed over (an "=" line, dropped).
  bool lineBeforeUnderlined = false;
  // Where the handed-over lines stand among the document's lines, once the page is made.
  std::size_t documentAt = 0;
};

}  // namespace kelvano
