// Points and the report handed to the surveying program C-GEO when this program runs as its
// plug-in. Each message is a number (the kind) and a block of bytes: the text in the ANSI
// code page with a terminating zero byte. On Windows the messages travel as WM_COPYDATA to
// C-GEO's window; here they go to a local socket that C-GEO (or its bridge) listens on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "infra/text_utils.h"
#include "services/reported_point.h"

namespace kelvano {

inline constexpr std::uint32_t kCGeoPointMessage = 0;
inline constexpr std::uint32_t kCGeoReportMessage = 5;
inline constexpr const char* kCGeoSection = "CGeo";
inline constexpr const char* kCGeoSocketKey = "socket";

struct TCGeoMessage {
  std::uint32_t kind = 0;  // the dwData of WM_COPYDATA
  std::string bytes;       // ANSI text + the terminating zero byte (cbData = size)
};

// "!" name TAB code TAB x TAB y TAB h, numbers with 5 decimals, h empty when missing.
TCGeoMessage CGeoPointMessage(const TReportedPoint& point);
// "Raport z pomiaru GNSS" TAB and the HTML source when the HTML view is shown; otherwise the
// plain report lines, CR LF ends turned into "<br>" and blanks into "&nbsp;", in a small page.
TCGeoMessage CGeoReportMessage(const StringList& reportLines, bool htmlViewActive,
                               const std::string& htmlSource);

// Delivers a message; delivery failures are not reported (a closed C-GEO hears nothing).
class TCGeoChannel {
 public:
  virtual ~TCGeoChannel() = default;
  virtual void Send(const TCGeoMessage& message) = 0;
};

// The local stream socket at `socketPath`: one connection per message carrying the kind and
// the byte count (32-bit little-endian each) and then the bytes.
class TCGeoSocketChannel : public TCGeoChannel {
 public:
  explicit TCGeoSocketChannel(std::string socketPath) : FSocketPath(std::move(socketPath)) {}
  void Send(const TCGeoMessage& message) override;

 private:
  std::string FSocketPath;
};

// The socket named in settings "CGeo"/"socket", empty when it is not set.
std::string FindCGEO();

// One point message per point, in report order; nothing for an empty list.
void SendPointsToCGEO(TCGeoChannel& channel, const std::vector<TReportedPoint>& points);
void SendReportToCGEO(TCGeoChannel& channel, const StringList& reportLines, bool htmlViewActive,
                      const std::string& htmlSource);

}  // namespace kelvano
