#include "services/cgeo_messages.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "infra/app_settings.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

// The tab at the end separates the title from the HTML in both forms of the report message.
constexpr const char* kReportTitle = "Raport z pomiaru GNSS\t";

TCGeoMessage AnsiMessage(std::uint32_t kind, const std::string& utf8Text) {
  TCGeoMessage message;
  message.kind = kind;
  message.bytes = Utf8ToAnsi(utf8Text);
  // The zero byte is part of `bytes`, so the length sent counts it: "ab" gives 3.
  message.bytes.push_back('\0');
  return message;
}

// Shifting makes the byte order independent of the machine: 258 is written as 02 01 00 00.
void AppendLittleEndian(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteAll(int descriptor, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    // send may take only part of the data, so the loop goes on from what was accepted.
    // MSG_NOSIGNAL turns a closed connection into an error result; without it the SIGPIPE signal
    // could end the program.
    const ssize_t n = ::send(descriptor, bytes.data() + written, bytes.size() - written,
                             MSG_NOSIGNAL);
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

TCGeoMessage CGeoPointMessage(const TReportedPoint& point) {
  const std::string height = point.h ? FormatFixed(5, *point.h) : std::string{};
  return AnsiMessage(kCGeoPointMessage, "!" + point.name + "\t" + point.code + "\t" +
                                            FormatFixed(5, point.x) + "\t" +
                                            FormatFixed(5, point.y) + "\t" + height);
}

TCGeoMessage CGeoReportMessage(const StringList& reportLines, bool htmlViewActive,
                               const std::string& htmlSource) {
  if (htmlViewActive) return AnsiMessage(kCGeoReportMessage, kReportTitle + htmlSource);
  std::string text;
  for (const std::string& line : reportLines) text += line + "\r\n";
  // Blanks are replaced before the page is put around the text; done afterwards, this would also
  // break the blanks inside the font tag. The line "a b" becomes "a&nbsp;b<br>".
  text = ReplaceAll(ReplaceAll(text, "\r\n", "<br>"), " ", "&nbsp;");
  return AnsiMessage(kCGeoReportMessage,
                     std::string(kReportTitle) +
                         "<html><head></head><body><p><font color=\"#000000\" size=\"6pt\" "
                         "face=\"Courier New\">" +
                         text + "</font></p></body></html>");
}

void TCGeoSocketChannel::Send(const TCGeoMessage& message) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be shorter than sun_path, because the copy below includes its closing zero. An
  // empty path means there is no receiver.
  if (FSocketPath.empty() || FSocketPath.size() >= sizeof(address.sun_path)) return;
  std::memcpy(address.sun_path, FSocketPath.c_str(), FSocketPath.size() + 1);

  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return;
  // Limits how long a send can block to five seconds, so a receiver that stops reading cannot hold
  // up the program for good.
  const timeval timeout{5, 0};
  ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    std::string frame;
    AppendLittleEndian(frame, message.kind);
    // The length lets the receiver find the end of the text: kind 5 with "ab" makes 11 bytes, four
    // for the kind, four for the length 3, then "ab" and the zero.
    AppendLittleEndian(frame, static_cast<std::uint32_t>(message.bytes.size()));
    frame += message.bytes;
    WriteAll(descriptor, frame);
  }
  ::close(descriptor);
}

std::string FindCGEO() { return ReadAppString(kCGeoSection, kCGeoSocketKey, ""); }

void SendPointsToCGEO(TCGeoChannel& channel, const std::vector<TReportedPoint>& points) {
  // Each Send finishes before the next begins, which keeps the points in list order.
  for (const TReportedPoint& point : points) channel.Send(CGeoPointMessage(point));
}

void SendReportToCGEO(TCGeoChannel& channel, const StringList& reportLines, bool htmlViewActive,
                      const std::string& htmlSource) {
  channel.Send(CGeoReportMessage(reportLines, htmlViewActive, htmlSource));
}

}  // namespace kelvano
