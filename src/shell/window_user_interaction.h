// The services' messages, questions and documents shown by the desktop program. A call from
// the window's own thread is carried out at once; a call from a worker thread (a download, the
// update check) is carried out in the window's thread while the worker waits. Once the window
// is gone, calls do nothing and questions are answered No.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "services/user_interaction.h"

namespace kelvano::shell {

class TGpsRawOpFrm;

class WindowUserInteraction : public TUserInteraction {
 public:
  explicit WindowUserInteraction(TGpsRawOpFrm* window);

  void ShowMessage(TMessageKind kind, const std::string& text) override;
  TAnswer Ask(TMessageKind kind, const std::string& text,
              const std::vector<TAnswer>& buttons) override;
  void OpenDocument(const std::string& pathOrUrl) override;

  // Runs `call` in the window's thread (at once when called from there) and returns after it
  // ran; false, without running it, when the window is gone.
  bool InWindowThread(const std::function<void(TGpsRawOpFrm&)>& call);
  // Queues `call` for the window's thread without waiting; false when the window is gone.
  bool PostToWindow(std::function<void(TGpsRawOpFrm&)> call);

  // Called by the window before it goes: later calls do nothing.
  void Detach();
  // Whether a question is on the screen now, and when the last one was answered: work the
  // user takes part in is not cut short.
  bool QuestionOpen() const;
  std::chrono::steady_clock::time_point LastAnswerTime() const;

 private:
  std::thread::id FWindowThread;
  mutable std::mutex FMutex;
  TGpsRawOpFrm* FWindow;
  int FOpenQuestions = 0;
  std::chrono::steady_clock::time_point FLastAnswer{};
};

}  // namespace kelvano::shell
