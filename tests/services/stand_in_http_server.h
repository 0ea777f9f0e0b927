// A small HTTP server on 127.0.0.1 for the tests: it answers each request with the raw
// bytes the test's handler returns and records what it received. It serves one connection
// at a time, stops when destroyed, and stops by itself after a time limit so that a test
// that goes wrong cannot hang.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kelvano::test {

// One received request, split up by ReadRequest. It is stored after the request has arrived whole,
// so a recorded body has its full announced length.
struct TRecordedRequest {
  std::string method;
  std::string target;  // "/path?query"
  // Starts after the request line and stops before the blank line, so the last header has no line
  // break at its end.
  std::string headers; // the header lines as received
  std::string body;
};

// Builds a complete answer: status line, Content-Length, Connection: close, the body.
inline std::string HttpAnswer(const std::string& body, int status = 200,
                              const std::string& extraHeaders = "") {
  // Content-Length counts bytes, not characters, which matters for UTF-8 bodies. `extraHeaders` is
  // placed directly before the blank line, so a header passed in it must end with "\r\n" itself.
  // The reason phrase is "X" for any status.
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// The constructor opens the port and starts one worker thread, which accepts, reads, records and
// answers. The handler runs on that thread, so state it shares with the test needs its own
// synchronisation. Requests can be called from the test while the worker is running.
class StandInHttpServer {
 public:
  using Handler = std::function<std::string(const TRecordedRequest&)>;

  explicit StandInHttpServer(Handler handler,
                             std::chrono::seconds lifetime = std::chrono::seconds(30))
      : FHandler(std::move(handler)) {
    // SOCK_CLOEXEC keeps a process started by the test from inheriting the socket and holding the
    // port open.
    FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FListener < 0) throw std::runtime_error("stand-in server: no socket");
    const int yes = 1;
    ::setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so tests running side by side do not collide.
    // getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The destructor does not run when a constructor throws, so the failure branch has to close
    // the socket itself.
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListener, 8) != 0 ||
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(FListener);
      throw std::runtime_error("stand-in server: cannot listen");
    }
    FPort = ntohs(address.sin_port);
    // One deadline for the server's whole life, counted from construction. It is handed down to
    // the reading of a request as well, so a client that stalls halfway cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + lifetime;
    // Started last: the worker uses the listening socket from its first step.
    FThread = std::thread([this, deadline] { Serve(deadline); });
  }

  // The order matters: the worker polls the listener until it sees the flag, so the socket is
  // closed after the join. An idle worker notices the flag within about 50 ms.
  ~StandInHttpServer() {
    FStop = true;
    FThread.join();
    ::close(FListener);
  }

  StandInHttpServer(const StandInHttpServer&) = delete;
  StandInHttpServer& operator=(const StandInHttpServer&) = delete;

  // "http://127.0.0.1:PORT/"
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/"; }

  // Returns a copy made under the lock, so the caller can go through it while the worker records
  // further requests.
  std::vector<TRecordedRequest> Requests() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
  }

 private:
  void Serve(std::chrono::steady_clock::time_point deadline) {
    while (!FStop && std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{FListener, POLLIN, 0};
      // The short wait lets the loop look at the stop flag and the deadline about twenty times a
      // second instead of blocking in accept.
      if (::poll(&waiting, 1, 50) <= 0) continue;
      const int connection = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      HandleConnection(connection, deadline);
      ::close(connection);
    }
  }

  // Reads until the whole request (headers and Content-Length bytes) is there.
  static bool ReadRequest(int connection, TRecordedRequest& request,
                          std::chrono::steady_clock::time_point deadline) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
      // The headers are parsed once, when their end first shows up. The search covers all the data
      // so far, so a blank line split over two reads is still found.
      if (headerEnd == std::string::npos) {
        headerEnd = data.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
          const std::string head = data.substr(0, headerEnd);
          size_t at = 0;
          for (const char* name : {"Content-Length:", "content-length:"}) {
            at = head.find(name);
            if (at != std::string::npos) {
              // 15 is the length of "Content-Length:"; stoul skips the space after it and stops at
              // the line's end. With neither spelling present `wanted` stays 0 and the body is
              // empty.
              wanted = std::stoul(head.substr(at + 15));
              break;
            }
          }
        }
      }
      // The 4 covers the blank line "\r\n\r\n". For "GET /a?b HTTP/1.1\r\nHost: x\r\n\r\n" the
      // method is "GET", the target "/a?b", the headers "Host: x" and the body is empty.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted) {
        const std::string head = data.substr(0, headerEnd);
        const size_t firstSpace = head.find(' ');
        const size_t secondSpace = head.find(' ', firstSpace + 1);
        request.method = head.substr(0, firstSpace);
        request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.headers = head.substr(head.find("\r\n") + 2);
        request.body = data.substr(headerEnd + 4, wanted);
        return true;
      }
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      // 0 means the client closed the connection before its request was complete, a negative value
      // an error.
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
    }
    return false;
  }

  void HandleConnection(int connection, std::chrono::steady_clock::time_point deadline) {
    TRecordedRequest request;
    // An incomplete request is neither recorded nor answered, and the handler is not called for
    // it.
    if (!ReadRequest(connection, request, deadline)) return;
    {
      // Recorded before the answer goes out, so a client that has its answer finds the request in
      // Requests. The lock is released before the handler runs, so a handler may call Requests
      // without a deadlock.
      std::lock_guard<std::mutex> lock(FMutex);
      FRequests.push_back(request);
    }
    const std::string answer = FHandler(request);
    size_t sent = 0;
    while (sent < answer.size()) {
      // send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a client that
      // has gone away into an error return instead of a SIGPIPE that would end the test program.
      const ssize_t n = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(connection, SHUT_WR);
  }

  Handler FHandler;
  int FListener = -1;
  int FPort = 0;
  // Written by the destructor's thread while the worker reads it, hence atomic.
  std::atomic<bool> FStop{false};
  std::mutex FMutex;
  // Guarded by FMutex, since the worker appends while the test reads.
  std::vector<TRecordedRequest> FRequests;
  std::thread FThread;
};

// A server on 127.0.0.1 that takes every connection and never says a word: the system
// completes the connections in its queue, nobody reads or answers them.
class SilentHttpServer {
 public:
  SilentHttpServer() {
    FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FListener < 0) throw std::runtime_error("silent server: no socket");
    // Zero-initialised, so the port stays 0 and the system chooses one, read back by getsockname.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListener, 16) != 0 ||
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(FListener);
      throw std::runtime_error("silent server: cannot listen");
    }
    FPort = ntohs(address.sin_port);
  }
  ~SilentHttpServer() { ::close(FListener); }
  SilentHttpServer(const SilentHttpServer&) = delete;
  SilentHttpServer& operator=(const SilentHttpServer&) = delete;

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/"; }

 private:
  int FListener = -1;
  int FPort = 0;
};

}  // namespace kelvano::test
