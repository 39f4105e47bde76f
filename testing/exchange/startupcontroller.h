#pragma once
// The exchange's start-up controller "maStartupCtrlProc": sends the start-up
// signal 897 to each named process as soon as it exists, and again whenever
// it appears anew after it ended, as when its program was restarted.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class StartupControllerC {
 public:
  StartupControllerC(std::vector<std::string> names, std::function<void(const std::string&)> say);
  // Serves until stop becomes true; false when the process could not be
  // opened.
  bool run(const std::atomic<bool>& stop);

 private:
  std::vector<std::string> names_;
  std::function<void(const std::string&)> say_;
};
