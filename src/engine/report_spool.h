// The body lines of a report kept in an unnamed temporary file while the report is
// made, so that a large report is never held whole: the report is then written or printed
// from its document's lines and these, in order (ForEachReportEntry).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "engine/report_document.h"
#include "engine/report_line_sink.h"

namespace kelvano {

class TReportSpool final : public TReportLineSink {
 public:
  // Opens the temporary file; Usable() says whether that worked (else the report is held
  // whole, as without a spool).
  TReportSpool();
  ~TReportSpool() override;
  TReportSpool(const TReportSpool&) = delete;
  TReportSpool& operator=(const TReportSpool&) = delete;

  bool Usable() const { return FFile != nullptr; }
  // The sink to give MakeReport: this spool when usable, else none.
  TReportLineSink* Sink() { return Usable() ? this : nullptr; }

  void Take(std::string_view line) override;
  // Hands the lines taken, in order, to `take`; false when they cannot all be read back (or
  // were not all written).
  bool ForEach(const std::function<void(std::string_view)>& take);

 private:
  std::FILE* FFile = nullptr;
  bool FFailed = false;
  std::size_t FTaken = 0;
};

// Hands the entries of `report` in report order to `take`: its lines, with the lines of
// `spool` where they stand. False when the spool's lines cannot be read back. A report
// with lines in a spool and no spool given is a fault of the caller (std::logic_error).
bool ForEachReportEntry(const TReportDocument& report, TReportSpool* spool,
                        const std::function<void(std::string_view)>& take);

}  // namespace kelvano
