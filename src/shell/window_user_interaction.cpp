/*
 * Carries calls from the services into the window's thread. ShowMessage, Ask and OpenDocument turn
 * their text into a QString and give InWindowThread a lambda, which runs directly in the window's
 * thread or else goes through PostToWindow while the caller blocks on a future. FMutex guards the
 * window pointer, the count of open questions and the time of the last answer. Detach clears the
 * pointer, after which new calls are turned away and waiting workers give up.
 */
#include "shell/window_user_interaction.h"

#include <QMetaObject>

#include <chrono>
#include <future>
#include <memory>

#include "shell/main_window.h"
#include "shell/qt_text.h"

namespace kelvano::shell {

// The constructing thread is taken as the window's thread, so the object must be created there.
WindowUserInteraction::WindowUserInteraction(TGpsRawOpFrm* window)
    : FWindowThread(std::this_thread::get_id()), FWindow(window) {}

bool WindowUserInteraction::PostToWindow(std::function<void(TGpsRawOpFrm&)> call) {
  // Posting under the lock keeps the window alive until the call is queued; a call still
  // queued when the window goes is dropped with the window's events.
  std::lock_guard<std::mutex> lock(FMutex);
  if (!FWindow) return false;
  TGpsRawOpFrm* window = FWindow;
  QMetaObject::invokeMethod(window, [window, call = std::move(call)] { call(*window); },
                            Qt::QueuedConnection);
  return true;
}

bool WindowUserInteraction::InWindowThread(const std::function<void(TGpsRawOpFrm&)>& call) {
  if (std::this_thread::get_id() == FWindowThread) {
    TGpsRawOpFrm* window;
    {
      // The lock covers only the copy of the pointer. FMutex is not recursive and Ask's lambda
      // locks it again, so holding it during the call would deadlock.
      std::lock_guard<std::mutex> lock(FMutex);
      window = FWindow;
    }
    if (!window) return false;
    call(*window);
    return true;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  if (!PostToWindow([call, done](TGpsRawOpFrm& window) {
        call(window);
        done->set_value();
      }))
    return false;
  // The window may go while the call waits in its queue: then the call never runs.
  while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    // Detach does not complete the promise, and `done` keeps it alive even when the queued call is
    // dropped, so the future alone would never end this wait.
    std::lock_guard<std::mutex> lock(FMutex);
    if (!FWindow) return false;
  }
  return true;
}

void WindowUserInteraction::ShowMessage(TMessageKind kind, const std::string& text) {
  const QString message = Q(text);
  InWindowThread([kind, message](TGpsRawOpFrm& window) { window.ServiceMessage(kind, message); });
}

TAnswer WindowUserInteraction::Ask(TMessageKind kind, const std::string& text,
                                   const std::vector<TAnswer>& buttons) {
  const QString question = Q(text);
  TAnswer answer = TAnswer::No;
  InWindowThread([&, kind, question](TGpsRawOpFrm& window) {
    {
      // The lock is dropped before ServiceQuestion, so other threads can ask QuestionOpen while
      // the user is still deciding.
      std::lock_guard<std::mutex> lock(FMutex);
      ++FOpenQuestions;
    }
    answer = window.ServiceQuestion(kind, question, buttons);
    std::lock_guard<std::mutex> lock(FMutex);
    --FOpenQuestions;
    FLastAnswer = std::chrono::steady_clock::now();
  });
  return answer;
}

void WindowUserInteraction::OpenDocument(const std::string& pathOrUrl) {
  const QString target = Q(pathOrUrl);
  InWindowThread([target](TGpsRawOpFrm& window) { window.OpenWithDesktop(target); });
}

void WindowUserInteraction::Detach() {
  std::lock_guard<std::mutex> lock(FMutex);
  FWindow = nullptr;
}

bool WindowUserInteraction::QuestionOpen() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FOpenQuestions > 0;
}

std::chrono::steady_clock::time_point WindowUserInteraction::LastAnswerTime() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FLastAnswer;
}

}  // namespace kelvano::shell
