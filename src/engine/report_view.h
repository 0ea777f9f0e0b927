// What the report engine needs from the window that shows its report. The desktop
// program implements it; command-line use passes none and the engine skips these steps.
#pragma once

#include <string>

#include "engine/report_options.h"
#include "infra/text_utils.h"

namespace kelvano {

class TReportView {
 public:
  virtual ~TReportView() = default;

  virtual std::string ApplicationTitle() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;

  // Fills the options of a refresh from the options window; `options` holds those of the
  // previous refresh.
  virtual void ReadOptions(TReportOptions& options) = 0;

  // Clears and hides the text view (and, in HTML, the browser view) while a report is built.
  virtual void BeginReport(bool html) = 0;
  // Shows the finished report and enables the commands that work on it.
  virtual void ShowReport(const StringList& reportLines, bool html) = 0;
};

}  // namespace kelvano
