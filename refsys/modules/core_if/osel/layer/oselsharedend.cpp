#include "oselsharedend.h"

#include "oselcancellist.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex ourHandedDeletesMutex;
std::vector<std::function<void()>> ourHandedDeletes;

}  // namespace

void osel_deleteAfterAllThreads(std::function<void()> deleter) {
  if (!osel_gracefulShutdownInProgress()) {
    deleter();
    return;
  }
  std::lock_guard<std::mutex> lock(ourHandedDeletesMutex);
  ourHandedDeletes.push_back(std::move(deleter));
}

void oselsharedend__runDeletes() {
  std::vector<std::function<void()>> deletes;
  {
    std::lock_guard<std::mutex> lock(ourHandedDeletesMutex);
    deletes.swap(ourHandedDeletes);
  }
  for (std::function<void()>& deleter : deletes) deleter();
}
