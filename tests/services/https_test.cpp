// HTTPS against a local `openssl s_server` with a certificate made for the test: the
// certificate is verified and old protocol versions are refused. Skipped where the openssl
// program is missing.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "services/http_client.h"
#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that openssl gets
// the tests' environment.
extern char** environ;

namespace kelvano {
namespace {

// The zeroed address asks for port 0, which makes the kernel pick an unused one; getsockname then
// reads it back. The socket is closed before returning so that openssl can bind the same port.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

// A completed connect shows that the server is listening. The connection is dropped at once,
// without a TLS handshake.
bool Accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// `openssl s_server` serving a status page on 127.0.0.1; stopped when destroyed.
class TlsServer {
 public:
  TlsServer(const std::string& cert, const std::string& key, const std::string& protocolOption)
      : port_(FreePort()) {
    std::vector<std::string> args{"openssl", "s_server", "-quiet", "-www", "-accept",
                                  "127.0.0.1:" + std::to_string(port_), "-cert", cert, "-key", key};
    // Recent OpenSSL versions allow TLS 1.0 and 1.1 only at security level 0. Lowering it on the
    // server leaves the refusal to the client, which is what the test is about. An empty option
    // keeps the server's defaults.
    if (!protocolOption.empty()) {
      args.push_back(protocolOption);
      args.push_back("-cipher");
      args.push_back("DEFAULT@SECLEVEL=0");
    }
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change from here until the
    // spawn. The list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawnp returns an error number rather than -1. A pid_ of 0 then marks that there is no
    // child, which skips the wait below and the kill in the destructor.
    if (posix_spawnp(&pid_, "openssl", nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    // openssl needs a moment before it listens, so connections are tried for about 5 seconds, 25
    // ms apart.
    for (int i = 0; pid_ && i < 200 && !Accepts(port_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ~TlsServer() {
    // kill with pid 0 would signal the tests' own process group, hence the check. waitpid then
    // collects the child so that no zombie remains.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int port_;
  pid_t pid_ = 0;
};

class HttpsTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    cert = (dir / "cert.pem").string();
    key = (dir / "key.pem").string();
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        test::ShellQuote(key) + " -out " + test::ShellQuote(cert) + " >/dev/null 2>&1";
    // Skipping in SetUp also keeps the test body from running, so the tests can count on both
    // files.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(cert))
      GTEST_SKIP() << "the openssl program is not available";
  }
  std::string cert, key;
};

TEST_F(HttpsTest, CertificateIsVerified) {
  TlsServer server(cert, key, "");
  THttpOptions trusting;
  // The certificate is self-signed, so it can serve as its own authority.
  trusting.caFile = cert;
  EXPECT_EQ(HttpGet(server.Url(), trusting).status, 200);
  EXPECT_THROW(HttpGet(server.Url()), THttpError);  // not signed by a trusted authority
  // DownloadFile is given no authority file here, so it meets the same untrusted certificate and
  // reports it as false instead of throwing.
  EXPECT_FALSE(DownloadFile(server.Url(), (dir / "page").string()));
}

TEST_F(HttpsTest, ProtocolsOlderThanTls12AreRefused) {
  for (const char* option : {"-tls1", "-tls1_1"}) {
    SCOPED_TRACE(option);
    TlsServer server(cert, key, option);
    THttpOptions trusting;
    // Trusting the certificate rules it out as the cause of the error and leaves the protocol
    // version.
    trusting.caFile = cert;
    EXPECT_THROW(HttpGet(server.Url(), trusting), THttpError);
  }
}

}  // namespace
}  // namespace kelvano
