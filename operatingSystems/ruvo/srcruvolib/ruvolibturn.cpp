#include "ruvolibturn.h"

#include <ctime>

namespace {

timespec monotonicIn(uint32_t ms) {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  at.tv_sec += ms / 1000;
  at.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (at.tv_nsec >= 1000000000L) {
    ++at.tv_sec;
    at.tv_nsec -= 1000000000L;
  }
  return at;
}

bool passed(const timespec& at) {
  const timespec now = monotonicIn(0);
  return now.tv_sec > at.tv_sec || (now.tv_sec == at.tv_sec && now.tv_nsec >= at.tv_nsec);
}

}  // namespace

void ruvolibturn__reset(ruvolibmodule__Slot& slot) {
  pthread_mutex_lock(&slot.turnMutex);
  slot.turn = nullptr;
  slot.followers = 0;
  slot.streamOver = false;
  pthread_mutex_unlock(&slot.turnMutex);
}

bool ruvolibturn__takeOrFollow(ruvolibmodule__Slot& slot, RuvoLibEndpoint* endpoint) {
  pthread_mutex_lock(&slot.turnMutex);
  const bool take = slot.turn == nullptr && !slot.streamOver;
  if (take) {
    slot.turn = endpoint;
    if (endpoint->following != 0) --slot.followers;
    endpoint->following = 0;
  } else if (endpoint->following == 0) {
    endpoint->following = 1;
    ++slot.followers;
  }
  pthread_mutex_unlock(&slot.turnMutex);
  return take;
}

void ruvolibturn__stopFollowing(RuvoLibEndpoint* endpoint) {
  if (endpoint->following == 0) return;
  ruvolibmodule__Slot& slot = *ruvolibmodule__slot(endpoint->module);
  pthread_mutex_lock(&slot.turnMutex);
  endpoint->following = 0;
  --slot.followers;
  pthread_mutex_unlock(&slot.turnMutex);
}

void ruvolibturn__give(ruvolibmodule__Slot& slot) {
  pthread_mutex_lock(&slot.turnMutex);
  slot.turn = nullptr;
  if (slot.followers != 0) pthread_cond_signal(&slot.turnFree);
  pthread_mutex_unlock(&slot.turnMutex);
}

bool ruvolibturn__awaitReaderTurn(ruvolibmodule__Slot& slot, uint32_t pauseMs) {
  const timespec pauseOver = monotonicIn(pauseMs);
  pthread_mutex_lock(&slot.turnMutex);
  for (;;) {
    if (slot.streamOver) break;
    if (slot.turn == nullptr && (slot.followers != 0 || passed(pauseOver))) {
      slot.turn = slot.reader;
      break;
    }
    // A busy turn is looked at again after each pause.
    const timespec until = slot.turn == nullptr ? pauseOver : monotonicIn(pauseMs);
    pthread_cond_timedwait(&slot.turnFree, &slot.turnMutex, &until);
  }
  const bool taken = !slot.streamOver;
  pthread_mutex_unlock(&slot.turnMutex);
  return taken;
}

void ruvolibturn__endStream(ruvolibmodule__Slot& slot) {
  pthread_mutex_lock(&slot.turnMutex);
  slot.streamOver = true;
  pthread_cond_broadcast(&slot.turnFree);
  pthread_mutex_unlock(&slot.turnMutex);
}
