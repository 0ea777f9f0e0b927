// The coordinate system a report body run recognises from the coordinates it meets: not
// looked for yet, looked for without success (the run stops looking), or found by name.
#pragma once

#include <string>
#include <utility>

namespace kelvano {

class TSystemRecognition {
 public:
  // Not looked for yet: the next coordinates are tried.
  bool Pending() const { return FState == TState::Pending; }
  // Looked for and not recognised: no later coordinates are tried.
  bool Failed() const { return FState == TState::Failed; }
  bool Recognised() const { return FState == TState::Recognised; }
  // The recognised system's name (never empty); empty unless recognised.
  const std::string& Name() const { return FName; }

  void Reset() { *this = TSystemRecognition(); }
  void Fail() {
    FState = TState::Failed;
    FName.clear();
  }
  void Recognise(std::string name) {
    FState = TState::Recognised;
    FName = std::move(name);
  }

 private:
  enum class TState { Pending, Failed, Recognised };
  TState FState = TState::Pending;
  std::string FName;
};

}  // namespace kelvano
