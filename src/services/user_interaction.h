// What the services ask of the user and of the desktop, without a toolkit: the desktop
// program answers with message boxes and its shell, the command line with printed text.
#pragma once

#include <string>
#include <vector>

namespace kelvano {

enum class TMessageKind { Information, Warning, Error };
enum class TAnswer { Ok, Yes, No, Ignore, Help };

class TUserInteraction {
 public:
  virtual ~TUserInteraction() = default;
  // A message with an OK button (ShowMessageBox shows Information).
  virtual void ShowMessage(TMessageKind kind, const std::string& text) = 0;
  // A question with the given buttons; returns the button chosen.
  virtual TAnswer Ask(TMessageKind kind, const std::string& text,
                      const std::vector<TAnswer>& buttons) = 0;
  // Opens a file or an http/https address with the desktop's default application.
  virtual void OpenDocument(const std::string& pathOrUrl) = 0;
};

}  // namespace kelvano
