/*
 * Runs blocking HTTP requests through libcurl and returns the answer in memory or as a file.
 * TCurlRequest applies the transport options when it is constructed; AnswerInto then names the
 * target of the bytes and Perform runs the transfer, which feeds TakeAnswerBytes block by block.
 * The size limit, the byte count and the target travel in one TAnswerSink shared by the request
 * and that callback. Downloads go through TPartFile, which gives the file its final name only
 * after the transfer and the closing of the file have both succeeded. Failures leave as
 * THttpError, except from DownloadFile, which turns them into false.
 */
#include "services/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "infra/owned_temp_files.h"

namespace kelvano {

namespace {

// "<url>: <what>": a request that failed.
THttpError RequestError(const std::string& url, const std::string& what) {
  TDiagnostic d = ErrorDiagnostic(diagnostic_key::kRequestFailed, url + ": " + what);
  // The address is also stored by itself, so a handler can read it without parsing the message.
  d.value = url;
  return THttpError(std::move(d));
}

// "<destination>: <what>": a downloaded file that cannot be written.
THttpError DownloadFileError(const std::string& destination, const std::string& what) {
  return THttpError(FileErrorDiagnostic(destination, 0, diagnostic_key::kNotWritten, what));
}

// Threads that make their first requests together wait here until the one global initialisation
// has finished; each TCurlRequest calls this before it creates its handle.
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

// Where an answer's bytes go, and how many it may have.
struct TAnswerSink {
  std::string* text = nullptr;  // the answer in memory, or
  std::FILE* file = nullptr;    // in a file
  std::size_t limit = 0;        // 0: no limit
  // Stays at or below a nonzero limit, so the subtraction in TakeAnswerBytes cannot wrap around.
  std::size_t received = 0;
  // Lets Perform tell a refused block from a failed disk write; libcurl reports both as the same
  // write error.
  bool tooLarge = false;
};

// Returning less than it was given makes libcurl stop reading with a write error.
size_t TakeAnswerBytes(char* data, size_t size, size_t count, void* target) {
  TAnswerSink& sink = *static_cast<TAnswerSink*>(target);
  const size_t bytes = size * count;
  // Compares with the room left instead of adding first, which could overflow. With a limit of 100
  // and 90 received, a block of 10 is taken and one of 11 is refused whole.
  if (sink.limit != 0 && bytes > sink.limit - sink.received) {
    sink.tooLarge = true;
    return 0;
  }
  sink.received += bytes;
  if (sink.text) {
    sink.text->append(data, bytes);
    return bytes;
  }
  // A full disk gives a short count, which ends the transfer while tooLarge stays false, so
  // Perform reports libcurl's own error text.
  return std::fwrite(data, 1, bytes, sink.file);
}

// One request: the safe transport settings shared by every call.
class TCurlRequest {
 public:
  // The handle keeps the addresses of FErrorText and, after AnswerInto, of FSink, so the object
  // must not be moved once constructed. If a step here throws, the members already built free the
  // handle.
  TCurlRequest(const std::string& url, const THttpOptions& options) : FUrl(url) {
    InitialiseCurlOnce();
    FHandle.reset(curl_easy_init());
    if (!FHandle) throw RequestError(url, "cannot start an HTTP request");
    CURL* h = FHandle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, FErrorText);
    // Without this libcurl may use signals for its timeouts, which disturbs a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    // An eleventh redirect fails the request, so two addresses that point at each other cannot
    // loop until the total timeout.
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The peer check above covers the certificate's chain; the value 2 here also requires the
    // certificate to name the requested host.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
    // curl_easy_setopt is variadic and reads a long for these options, hence the casts. A total
    // timeout of 0 means no total limit, while a connect timeout of 0 selects libcurl's default.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()));
    // Counting in the sink also covers answers that announce no length.
    FSink.limit = options.maxAnswerBytes;
    // An announced length beyond the limit is refused before anything is read.
    if (options.maxAnswerBytes != 0)
      curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(options.maxAnswerBytes));
    curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_slist* headers = nullptr;
    for (const std::string& header : options.headers) {
      // A failed append returns null and leaves the old list intact, so the old pointer is kept
      // until the new one is known to be good. FHeaders does not own the list yet, so the failure
      // branch frees it by hand.
      curl_slist* extended = curl_slist_append(headers, header.c_str());
      if (!extended) {
        curl_slist_free_all(headers);
        throw RequestError(url, "out of memory");
      }
      headers = extended;
    }
    FHeaders.reset(headers);
    // libcurl stores only the pointer; FHeaders must hold the list until the transfer is over.
    if (FHeaders) curl_easy_setopt(h, CURLOPT_HTTPHEADER, FHeaders.get());
  }

  CURL* Handle() { return FHandle.get(); }

  // The answer's bytes go into `text`, or into `file`.
  void AnswerInto(std::string* text, std::FILE* file) {
    // Callers set one target and pass null for the other; text wins if both are set. The received
    // count is not reset, so a request object serves one transfer.
    FSink.text = text;
    FSink.file = file;
    curl_easy_setopt(FHandle.get(), CURLOPT_WRITEFUNCTION, TakeAnswerBytes);
    curl_easy_setopt(FHandle.get(), CURLOPT_WRITEDATA, &FSink);
  }

  // Runs the request; throws on a transport failure, an answer beyond the size limit or an
  // error status.
  THttpResponse Perform() {
    FErrorText[0] = '\0';
    const CURLcode code = curl_easy_perform(FHandle.get());
    // Tested before the general error, because a block refused by the sink comes back as a plain
    // write error. The second condition is an announced length beyond the limit.
    if (FSink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      throw RequestError(FUrl, "the answer is larger than " + std::to_string(FSink.limit) +
                               " bytes; it was not read");
    if (code != CURLE_OK) {
      // The buffer holds the more detailed text; when libcurl left it empty, the general text for
      // the code is used.
      const std::string detail = FErrorText[0] ? FErrorText : curl_easy_strerror(code);
      throw RequestError(FUrl, detail);
    }
    THttpResponse response;
    curl_easy_getinfo(FHandle.get(), CURLINFO_RESPONSE_CODE, &response.status);
    char* contentType = nullptr;
    curl_easy_getinfo(FHandle.get(), CURLINFO_CONTENT_TYPE, &contentType);
    // The string belongs to the handle and is null without the header, so it is copied here.
    if (contentType) response.contentType = contentType;
    // By now the error page has already gone into the sink; the exception makes the callers drop
    // it. A status such as 304 is below 400 and is returned as a normal answer.
    if (response.status >= 400)
      throw RequestError(FUrl, "the server answered with HTTP status " +
                       std::to_string(response.status));
    return response;
  }

 private:
  std::string FUrl;
  CurlHandle FHandle;
  CurlList FHeaders;
  TAnswerSink FSink;
  char FErrorText[CURL_ERROR_SIZE] = {};
};

// The body is a local that the sink points to during Perform, so it is moved into the response
// only afterwards; a throw discards the partial text.
THttpResponse PerformIntoString(TCurlRequest& request) {
  std::string body;
  request.AnswerInto(&body, nullptr);
  THttpResponse response = request.Perform();
  response.body = std::move(body);
  return response;
}

// A uniquely named file beside the destination, removed unless it is kept; named as the
// program's temporary files are, so that one a killed run left is removed by a later one.
class TPartFile {
 public:
  explicit TPartFile(const std::string& destination) {
    const std::filesystem::path target(destination);
    // A bare file name has an empty parent, so "a.zip" gets the current folder. Staying in the
    // destination's folder keeps the later rename within one directory.
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    RemoveStaleTempFiles(folder.string());
    FPath = (folder / OwnedTempFileName(target.filename().string())).string();
    // O_EXCL makes an existing file of that name an error instead of overwriting it. The
    // owner-only mode stays with the file after the rename.
    const int descriptor = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) throw DownloadFileError(destination, "cannot create a file beside it");
    FFile = fdopen(descriptor, "wb");
    // The destructor does not run when a constructor throws, so the descriptor and the file are
    // cleaned up here.
    if (!FFile) {
      ::close(descriptor);
      Remove();
      throw DownloadFileError(destination, "cannot create a file beside it");
    }
  }
  ~TPartFile() {
    Close();
    if (!FKept) Remove();
  }
  std::FILE* File() { return FFile; }
  bool Close() {
    if (!FFile) return true;
    // fclose writes out the buffered rest, so a full disk may show only now. A repeated call finds
    // no file and returns true.
    const bool ok = std::fclose(FFile) == 0;
    FFile = nullptr;
    return ok;
  }
  // Call after a successful Close. The rename replaces an existing destination in one step; if it
  // fails, FKept stays false and the destructor removes the part file.
  void KeepAs(const std::string& destination) {
    std::error_code error;
    std::filesystem::rename(FPath, destination, error);
    if (error) throw DownloadFileError(destination, error.message());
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
  // libcurl does not copy the body, so it must live until Perform returns. The explicit size below
  // lets it contain zero bytes.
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
  request.AnswerInto(nullptr, part.File());
  request.Perform();
  // Closing comes before the rename, so a file whose last bytes could not be written never
  // replaces the destination.
  if (!part.Close()) throw DownloadFileError(destination, "cannot write the downloaded file");
  part.KeepAs(destination);
}

bool DownloadFile(const std::string& url, const std::string& destination,
                  const THttpOptions& options) {
  try {
    HttpGetToFile(url, destination, options);
    return true;
  } catch (...) {
    // Catches everything, also errors that are not THttpError; callers that need the reason use
    // HttpGetToFile.
    return false;
  }
}

}  // namespace kelvano
