#include "services/cloud_account_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "infra/diagnostic.h"
#include "infra/special_folders.h"
#include "infra/text_utils.h"

#if KELVANO_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace kelvano {

namespace {

#if KELVANO_HAVE_LIBSECRET
const SecretSchema* CloudKeySchema() {
  // Static, because the returned pointer must stay valid after the call. The entry with the null
  // name ends the attribute list.
  static const SecretSchema schema = {
      "org.ardentis.kelvano.CloudAccountKey",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Without a session bus the store cannot answer; asking would only wait for a time-out.
bool CredentialStoreReachable() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

bool ReadFromCredentialStore(std::string& key) {
  if (!CredentialStoreReachable()) return false;
  GError* error = nullptr;
  // The attribute pair must be the same here and in WriteToCredentialStore, or a stored key would
  // not be found. The last null ends the variable argument list.
  gchar* secret = secret_password_lookup_sync(CloudKeySchema(), nullptr, &error, "application",
                                              "kelvano1", nullptr);
  // The error text is dropped: a failed lookup and an absent key both leave a null secret, and the
  // caller goes on to the key file.
  if (error) g_error_free(error);
  if (!secret) return false;
  key = secret;
  secret_password_free(secret);
  return true;
}

bool WriteToCredentialStore(const std::string& key) {
  if (!CredentialStoreReachable()) return false;
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(
      CloudKeySchema(), SECRET_COLLECTION_DEFAULT, "Kelvano: cloud account key", key.c_str(),
      nullptr, &error, "application", "kelvano1", nullptr);
  if (error) g_error_free(error);
  return stored;
}
#else
bool ReadFromCredentialStore(std::string&) { return false; }
bool WriteToCredentialStore(const std::string&) { return false; }
#endif

bool ReadKeyFile(std::string& key) {
  std::ifstream in(CloudAccountKeyFilePath(), std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // Trimming takes off the line end that WriteKeyFile adds; a file holding nothing but blanks
  // counts as no key.
  key = Trim(text.str());
  return !key.empty();
}

void WriteKeyFile(const std::string& key) {
  namespace fs = std::filesystem;
  const std::string path = CloudAccountKeyFilePath();
  const fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  if (!fs::exists(folder, error)) {
    fs::create_directories(folder, error);
    if (!error) ::chmod(folder.c_str(), 0700);
  }
  std::string partPath = path + ".part-XXXXXX";
  const int descriptor = mkstemp(partPath.data());  // created with permissions 0600
  const auto fail = [&path] {
    throw TDiagnosticError(
        FileErrorDiagnostic(path, 0, diagnostic_key::kNotWritten, "cannot write the key file"));
  };
  if (descriptor < 0) fail();
  const std::string content = key + "\n";
  bool ok = ::fchmod(descriptor, 0600) == 0 &&
            ::write(descriptor, content.data(), content.size()) ==
                static_cast<ssize_t>(content.size());
  ok = (::fsync(descriptor) == 0) && ok;
  ok = (::close(descriptor) == 0) && ok;
  if (ok) ok = ::rename(partPath.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(partPath.c_str());
    fail();
  }
}

}  // namespace

std::string CloudAccountKeyFilePath() {
  return GetSpecialFolder(SpecialFolder::LocalAppData) + "/Ardentis/kelvano1-cloud.key";
}

std::string ReadCloudAccountKey() {
  // A variable that is set but empty counts as unset.
  if (const char* fromEnvironment = std::getenv(kCloudKeyVariable); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  std::string key;
  if (ReadFromCredentialStore(key)) return key;
  if (ReadKeyFile(key)) return key;
  return {};
}

TSecretPlace StoreCloudAccountKey(const std::string& key) {
  if (WriteToCredentialStore(key)) return TSecretPlace::CredentialStore;
  WriteKeyFile(key);
  return TSecretPlace::UserFile;
}

}  // namespace kelvano
