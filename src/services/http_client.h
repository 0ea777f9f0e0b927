// HTTP and HTTPS requests (libcurl). Every request verifies the server's certificate, uses
// TLS 1.2 or newer, gives up after its timeouts (also on a server that falls silent), stops
// reading an answer beyond its size limit and follows redirects only to http and https
// addresses. Any thread may make requests; each call uses its own connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "infra/diagnostic.h"

namespace kelvano {

struct THttpOptions {
  std::chrono::milliseconds connectTimeout{15000};
  std::chrono::milliseconds totalTimeout{120000};
  // A server that accepts and then sends less than one byte a second for this long (silent)
  // ends the request.
  std::chrono::seconds lowSpeedTime{20};
  // The most bytes an answer may have; reading stops beyond and the request fails. 0: no limit.
  std::size_t maxAnswerBytes = 0;
  std::string userAgent = "Kelvano";
  std::vector<std::string> headers;  // "Name: value"
  std::string caFile;  // certificates to trust instead of the system's, in PEM; empty: the system's
};

struct THttpResponse {
  long status = 0;
  std::string body;         // the bytes as received
  std::string contentType;  // the Content-Type header, empty when missing
};

// A network failure, a refused redirect or an answer with a status of 400 or above (key
// diagnostic_key::kRequestFailed, the address as its value), or a downloaded file that cannot
// be written (key diagnostic_key::kNotWritten, the file's path as its file).
class THttpError : public TDiagnosticError {
 public:
  using TDiagnosticError::TDiagnosticError;
};

// Throw THttpError naming the address.
THttpResponse HttpGet(const std::string& url, const THttpOptions& options = {});
THttpResponse HttpPost(const std::string& url, const std::string& body,
                       const THttpOptions& options = {});
// Streams the answer into a temporary file beside `destination` and renames it over the
// destination only when the whole answer arrived; on failure the destination is untouched.
void HttpGetToFile(const std::string& url, const std::string& destination,
                   const THttpOptions& options = {});

// Downloads `url` to `destination` (as HttpGetToFile). Never throws: false on any failure.
bool DownloadFile(const std::string& url, const std::string& destination,
                  const THttpOptions& options = {});

}  // namespace kelvano
