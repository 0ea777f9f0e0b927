/*
 * Checks the C-GEO messages twice: first as the kind and bytes the builders return, then as the
 * frames that arrive over a local socket. The socket test starts a listening peer, sends one point
 * message and one report message through a channel, and joins the receiving thread before
 * comparing. A frame is the kind, the byte count and then the message bytes. The last test sends
 * to channels that reach nobody, which has to end without an exception.
 */
#include "services/cgeo_messages.h"

#include <optional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

// The text ends with the tab that comes before the height, so a point without height is this text
// plus the closing NUL.
const std::string kPointText = "!7\tPKT\t5000000.10000\t6500000.20000\t";

TEST(CGeoMessagesTest, PointWithoutHeightEndsAfterTheLastTab) {
  const TCGeoMessage message = CGeoPointMessage({"7", "PKT", 5000000.1, 6500000.2, std::nullopt});
  EXPECT_EQ(message.kind, 0u);
  EXPECT_EQ(message.bytes, kPointText + std::string(1, '\0'));
  EXPECT_EQ(message.bytes.size(), kPointText.size() + 1);
  // An empty code leaves its two tabs side by side, and a height that is present follows the last
  // tab with no tab after it.
  EXPECT_EQ(CGeoPointMessage({"8", "", 1, 2, 3.5}).bytes,
            std::string("!8\t\t1.00000\t2.00000\t3.50000") + '\0');
}

TEST(CGeoMessagesTest, PlainReportIsWrappedAsHtml) {
  const TCGeoMessage message = CGeoReportMessage({"A B"}, false, "");
  EXPECT_EQ(message.kind, 5u);
  EXPECT_EQ(message.bytes,
            std::string("Raport z pomiaru GNSS\t<html><head></head><body><p><font color=\"#000000\" "
                        "size=\"6pt\" face=\"Courier New\">A&nbsp;B<br></font></p></body></html>") +
                '\0');
  // With the flag set the ready HTML is sent instead of the line "x", and ż becomes the single
  // byte 0xBF rather than its two UTF-8 bytes.
  EXPECT_EQ(CGeoReportMessage({"x"}, true, "<html>ż</html>").bytes,
            std::string("Raport z pomiaru GNSS\t<html>\xBF</html>") + '\0');
}

// A stand-in for C-GEO: listens on a local socket and collects the frames it receives.
class CGeoPeer {
 public:
  explicit CGeoPeer(const std::string& path) : path_(path) {
    // The socket listens as soon as the peer is constructed, so a sender may connect before
    // Receive runs; the connection then waits in the backlog.
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and one byte is held back, so the path stays NUL-terminated even when
    // it has to be cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
  }
  ~CGeoPeer() { ::close(listener_); }

  // Accepts `count` connections (at most 10 s in all) and returns their bytes.
  std::vector<std::string> Receive(int count) {
    std::vector<std::string> frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (static_cast<int>(frames.size()) < count && std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{listener_, POLLIN, 0};
      // The short wait of 50 ms lets the loop look at the deadline again when nobody connects.
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      std::string frame;
      char buffer[4096];
      // A frame is whatever arrives until the sender closes, in as many pieces as recv delivers,
      // so each message needs its own connection.
      ssize_t n;
      while ((n = ::recv(connection, buffer, sizeof buffer, 0)) > 0) frame.append(buffer, n);
      ::close(connection);
      frames.push_back(frame);
    }
    return frames;
  }

 private:
  std::string path_;
  int listener_ = -1;
};

std::string Frame(std::uint32_t kind, const std::string& bytes) {
  std::string frame;
  // Both numbers go out as four bytes, lowest first: a size of 300 (0x12C) becomes 2C 01 00 00.
  for (std::uint32_t value : {kind, static_cast<std::uint32_t>(bytes.size())})
    for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return frame + bytes;
}

class CGeoSocketTest : public test::TempDirTest {};

TEST_F(CGeoSocketTest, PeerReceivesThePointAndTheReportMessages) {
  const std::string socketPath = (dir / "cgeo.sock").string();
  CGeoPeer peer(socketPath);
  std::vector<std::string> frames;
  // The thread writes into frames by reference, so frames may be read only after the join.
  std::thread receiver([&] { frames = peer.Receive(2); });
  TCGeoSocketChannel channel(socketPath);
  SendPointsToCGEO(channel, {{"7", "PKT", 5000000.1, 6500000.2, std::nullopt}});
  SendReportToCGEO(channel, {"A B"}, false, "");
  receiver.join();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], Frame(0, kPointText + std::string(1, '\0')));
  EXPECT_EQ(frames[1], Frame(5, CGeoReportMessage({"A B"}, false, "").bytes));
}

TEST_F(CGeoSocketTest, NoListenerIsNotAnError) {
  TCGeoSocketChannel channel((dir / "nobody.sock").string());
  SendPointsToCGEO(channel, {{"1", "", 1, 2}});
  TCGeoSocketChannel unset("");
  SendReportToCGEO(unset, {"x"}, false, "");
}

}  // namespace
}  // namespace kelvano
