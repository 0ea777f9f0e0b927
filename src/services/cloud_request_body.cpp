/*
 * Builds a multipart body by appending to one string. Each field adds its header and then its
 * content; Finish adds the last field and the closing boundary and hands the string over. Fields
 * must therefore be added before Finish, and one object serves one request.
 */
#include "services/cloud_request_body.h"

#include <filesystem>

#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr size_t kBase64LineLength = 76;

std::string WrapBase64(const std::string& encoded) {
  std::string wrapped;
  for (size_t start = 0; start < encoded.size(); start += kBase64LineLength) {
    // The break goes between pieces, not after the last: 76 characters stay one line, 77 become
    // 76, a break and 1.
    if (start > 0) wrapped += kCrLf;
    wrapped.append(encoded, start, kBase64LineLength);
  }
  return wrapped;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, read as four groups of six: "Man" is 0x4D616E and gives "TWFu".
    // The casts keep bytes above 127 from being extended with sign bits.
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const size_t rest = bytes.size() - i;
  // One or two bytes are left and the missing bits are zero: "M" gives "TQ==", "Ma" gives "TWE=".
  if (rest > 0) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void TCloudRequestBody::AddPartHeader(const std::string& disposition,
                                      const std::string& transferEncoding) {
  FBody.append("--").append(kCloudBoundary).append(kCrLf);
  FBody.append(Utf8ToAnsi(disposition)).append(kCrLf);
  FBody.append("Content-Type: text/plain").append(kCrLf);
  FBody.append("Content-Transfer-Encoding: ").append(transferEncoding).append(kCrLf);
  // The empty line ends the part's header; what follows is content.
  FBody.append(kCrLf);
}

void TCloudRequestBody::AddTextField(const std::string& name, const std::string& value) {
  AddPartHeader("Content-Disposition: form-data; name=\"" + name + "\"", "quoted-printable");
  FBody.append(Utf8ToAnsi(value)).append(kCrLf);
}

void TCloudRequestBody::AddFileField(const std::string& filePath) {
  const StringList lines = LoadTextLines(filePath);
  const std::string fileName = std::filesystem::path(filePath).filename().string();
  AddPartHeader("Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName + "\"",
                "binary");
  // Every line is encoded by itself, so padding can occur inside the content and the wrapping
  // count starts anew. The line "a" becomes "YQ0K" and an empty line "DQo=", with no break between
  // them.
  for (const std::string& line : lines) FBody.append(WrapBase64(Base64Encode(line + kCrLf)));
  FBody.append(kCrLf);
}

std::string TCloudRequestBody::Finish(int rnd) {
  AddTextField("rnd", std::to_string(rnd));
  FBody.append("--").append(kCloudBoundary).append("--").append(kCrLf);
  // The move is written out because a member is not moved by a plain return.
  return std::move(FBody);
}

}  // namespace kelvano
