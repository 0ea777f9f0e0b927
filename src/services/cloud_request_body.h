// The body of a cloud request: multipart form data laid out byte for byte as the cloud
// service reads it. Header and text bytes are in the ANSI code page, every line ends in CR LF.
#pragma once

#include <string>
#include <string_view>

namespace kelvano {

inline constexpr const char* kCloudBoundary =
    "7701466117516rtypoktzrguerjyarm1178270769dvfdpwtnx243034846";

// Standard Base64 with padding, one line (no wrapping).
std::string Base64Encode(std::string_view bytes);

class TCloudRequestBody {
 public:
  // A text field; the value goes as it is (no quoted-printable encoding is applied).
  void AddTextField(const std::string& name, const std::string& value);
  // The file field "file": each line of the text file, with CR LF appended, as UTF-8
  // Base64, wrapped after every 76 characters; the lines' encodings follow one another.
  // Throws std::runtime_error naming the file when it cannot be read.
  void AddFileField(const std::string& filePath);
  // Ends the body with the text field "rnd" and the closing boundary line.
  std::string Finish(int rnd);

 private:
  void AddPartHeader(const std::string& disposition, const std::string& transferEncoding);
  std::string FBody;
};

}  // namespace kelvano
