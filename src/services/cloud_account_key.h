// The cloud account key is a secret: it is never written to the settings file, the log or
// the screen. Where it is kept, in the order it is looked for:
//   1. the environment variable KELVANO_CLOUD_KEY (read only);
//   2. the desktop's credential store (the Secret Service through libsecret, when the
//      program was built with it and a session bus is there);
//   3. a file readable by the user alone in the user's settings folder.
#pragma once

#include <string>

namespace kelvano {

inline constexpr const char* kCloudKeyVariable = "KELVANO_CLOUD_KEY";

enum class TSecretPlace { Environment, CredentialStore, UserFile };

// The key, or empty text when none is stored anywhere.
std::string ReadCloudAccountKey();

// Stores the key in the credential store when one answers, otherwise in the key file
// (created with permissions 0600; its folder 0700 when created). Returns where it went.
// Throws TDiagnosticError naming the file when the file cannot be written.
TSecretPlace StoreCloudAccountKey(const std::string& key);

// <the user's settings folder>/Ardentis/kelvano1-cloud.key
std::string CloudAccountKeyFilePath();

}  // namespace kelvano
