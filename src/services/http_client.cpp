/*
 * Runs HTTP requests through libcurl with one common set of transport options. TCurlRequest
 * prepares a handle, the calling function adds the method and the receiver of the data, and
 * Perform runs it and turns failures into THttpError. The body ends in a string, or through
 * TPartFile in a file that gets its final name only after success. Every call has its own handle.
 */
#include "services/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

namespace kelvano {

namespace {

// Global initialisation must be finished before any handle is used; call_once makes threads that
// arrive together wait for the first.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// libcurl delivers the body in pieces, so each is appended. Returning a number other than the
// bytes offered would abort the transfer.
size_t AppendToString(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
  // fwrite counts items while libcurl expects bytes. A full disk gives a smaller number, which
  // stops the transfer and makes Perform throw.
  return std::fwrite(data, size, count, static_cast<std::FILE*>(target)) * size;
}

// One request: the safe transport settings shared by every call.
class TCurlRequest {
 public:
  TCurlRequest(const std::string& url, const THttpOptions& options) : FUrl(url) {
    InitialiseCurlOnce();
    FHandle.reset(curl_easy_init());
    if (!FHandle) throw THttpError(url + ": cannot start an HTTP request");
    CURL* h = FHandle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // libcurl keeps the pointer to this member, so a request must not be moved once it is
    // constructed.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, FErrorText);
    // Keeps libcurl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // Redirects are held to the same protocols as the first address, so an answer cannot lead to a
    // local file, for example.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // This is the lowest version accepted; newer ones may still be negotiated.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate's name matches the host.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_slist* headers = nullptr;
    for (const std::string& header : options.headers) {
      // A failed append returns null and leaves the old list alone, so the old pointer is kept
      // until the result is known; otherwise the list could not be freed.
      curl_slist* extended = curl_slist_append(headers, header.c_str());
      if (!extended) {
        curl_slist_free_all(headers);
        throw THttpError(url + ": out of memory");
      }
      headers = extended;
    }
    FHeaders.reset(headers);
    // libcurl stores only the pointer to the list, so FHeaders has to own it until the request has
    // run.
    if (FHeaders) curl_easy_setopt(h, CURLOPT_HTTPHEADER, FHeaders.get());
  }

  CURL* Handle() { return FHandle.get(); }

  // Runs the request; throws on a transport failure or an error status.
  THttpResponse Perform() {
    // libcurl may fail without writing a text; clearing the buffer keeps an earlier message from
    // being reported.
    FErrorText[0] = '\0';
    const CURLcode code = curl_easy_perform(FHandle.get());
    if (code != CURLE_OK) {
      const std::string detail = FErrorText[0] ? FErrorText : curl_easy_strerror(code);
      throw THttpError(FUrl + ": " + detail);
    }
    THttpResponse response;
    curl_easy_getinfo(FHandle.get(), CURLINFO_RESPONSE_CODE, &response.status);
    char* contentType = nullptr;
    curl_easy_getinfo(FHandle.get(), CURLINFO_CONTENT_TYPE, &contentType);
    // The text belongs to the handle and is copied before the handle goes; it is null when the
    // server sent no such header.
    if (contentType) response.contentType = contentType;
    // To libcurl a 404 is a completed transfer, so error statuses are turned into exceptions here.
    // By then the body has been received, but the callers drop it.
    if (response.status >= 400)
      throw THttpError(FUrl + ": the server answered with HTTP status " +
                       std::to_string(response.status));
    return response;
  }

 private:
  std::string FUrl;
  CurlHandle FHandle;
  CurlList FHeaders;
  char FErrorText[CURL_ERROR_SIZE] = {};
};

THttpResponse PerformIntoString(TCurlRequest& request) {
  std::string body;
  curl_easy_setopt(request.Handle(), CURLOPT_WRITEFUNCTION, AppendToString);
  curl_easy_setopt(request.Handle(), CURLOPT_WRITEDATA, &body);
  THttpResponse response = request.Perform();
  response.body = std::move(body);
  return response;
}

// A uniquely named file beside the destination, removed unless it is kept.
class TPartFile {
 public:
  explicit TPartFile(const std::string& destination) {
    FPath = destination + ".part-XXXXXX";
    // mkstemp puts the real name into FPath, which KeepAs and Remove then use. Lying beside the
    // destination lets the file be renamed within one file system.
    const int descriptor = mkstemp(FPath.data());
    if (descriptor < 0) throw THttpError(destination + ": cannot create a file beside it");
    FFile = fdopen(descriptor, "wb");
    // The destructor does not run when a constructor throws, so this branch closes and removes the
    // file itself.
    if (!FFile) {
      ::close(descriptor);
      Remove();
      throw THttpError(destination + ": cannot create a file beside it");
    }
  }
  ~TPartFile() {
    Close();
    if (!FKept) Remove();
  }
  std::FILE* File() { return FFile; }
  bool Close() {
    if (!FFile) return true;
    // fclose writes out what is still buffered, so a full disk may show only here. Clearing the
    // pointer lets the destructor call Close again without closing twice.
    const bool ok = std::fclose(FFile) == 0;
    FFile = nullptr;
    return ok;
  }
  void KeepAs(const std::string& destination) {
    std::error_code error;
    std::filesystem::rename(FPath, destination, error);
    if (error) throw THttpError(destination + ": " + error.message());
    // Set only after the rename has succeeded; otherwise the destructor removes the part file.
    FKept = true;
  }

 private:
  void Remove() {
    std::error_code ignored;
    std::filesystem::remove(FPath, ignored);
  }
  std::string FPath;
  std::FILE* FFile = nullptr;
  bool FKept = false;
};

}  // namespace

THttpResponse HttpGet(const std::string& url, const THttpOptions& options) {
  TCurlRequest request(url, options);
  curl_easy_setopt(request.Handle(), CURLOPT_HTTPGET, 1L);
  return PerformIntoString(request);
}

THttpResponse HttpPost(const std::string& url, const std::string& body,
                       const THttpOptions& options) {
  TCurlRequest request(url, options);
  curl_easy_setopt(request.Handle(), CURLOPT_POST, 1L);
  // libcurl does not copy the body, so it must live until the request has run, which it does
  // within this call. The size is given because the body may contain zero bytes.
  curl_easy_setopt(request.Handle(), CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(request.Handle(), CURLOPT_POSTFIELDSIZE_LARGE,
                   static_cast<curl_off_t>(body.size()));
  return PerformIntoString(request);
}

void HttpGetToFile(const std::string& url, const std::string& destination,
                   const THttpOptions& options) {
  TCurlRequest request(url, options);
  TPartFile part(destination);
  curl_easy_setopt(request.Handle(), CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(request.Handle(), CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(request.Handle(), CURLOPT_WRITEDATA, part.File());
  request.Perform();
  // Closing comes before the rename, so a failed last write leaves an earlier destination file
  // untouched.
  if (!part.Close()) throw THttpError(destination + ": cannot write the downloaded file");
  part.KeepAs(destination);
}

// Every exception becomes false, so the caller learns that the download failed but not why.
bool DownloadFile(const std::string& url, const std::string& destination) {
  try {
    HttpGetToFile(url, destination);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kelvano
