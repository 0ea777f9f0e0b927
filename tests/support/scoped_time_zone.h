// Sets the time zone of the process (the TZ variable) for as long as the object lives, so
// that tests of local times do not depend on the zone of the machine they run on.
#pragma once

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "infra/time_zone.h"

namespace kelvano::test {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    const std::lock_guard<std::mutex> hold(TimeZoneLock());
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    const std::lock_guard<std::mutex> hold(TimeZoneLock());
    if (had_)
      ::setenv("TZ", old_.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace kelvano::test
