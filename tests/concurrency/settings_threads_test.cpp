// The settings read from several report threads at once while one of them keeps the settings
// object open around its own reads: no thread sees the object go from under it. Run under
// ThreadSanitizer by ./test.sh.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "infra/app_settings.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

TEST(SettingsThreads, ReadsGoOnWhileAnotherThreadOpensAndClosesTheSettings) {
  test::TempFolder folder;
  const std::string settings = folder.File("kelvano.ini");
  SetAppIniFileName(settings);
  WriteAppString("Vistrel", "path", "/opt/vistrel");
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        // Half of the threads hold the settings open around their reads, as a report run
        // loading its options does; the others read one value at a time.
        const bool opened = t % 2 == 0 && OpenAppIni();
        if (ReadAppString("Vistrel", "path", "") != "/opt/vistrel") ++wrong;
        if (opened) CloseAppIni();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  SetAppIniFileName("");
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kelvano
