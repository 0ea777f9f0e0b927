// HTTP and HTTPS requests (libcurl). Every request verifies the server's certificate, uses
// TLS 1.2 or newer, gives up after its timeouts and follows redirects only to http and https
// addresses. Any thread may make requests; each call uses its own connection.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kelvano {

struct THttpOptions {
  long connectTimeoutSeconds = 15;
  long totalTimeoutSeconds = 120;
  std::string userAgent = "Kelvano";
  std::vector<std::string> headers;  // "Name: value"
  std::string caFile;  // certificates to trust instead of the system's, in PEM; empty: the system's
};

struct THttpResponse {
  long status = 0;
  std::string body;         // the bytes as received
  std::string contentType;  // the Content-Type header, empty when missing
};

// A network failure, a refused redirect or an answer with a status of 400 or above.
class THttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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
bool DownloadFile(const std::string& url, const std::string& destination);

}  // namespace kelvano
