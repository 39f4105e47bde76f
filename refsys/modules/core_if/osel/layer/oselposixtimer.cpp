#include "oselposixtimer.h"

#include <csignal>
#include <ctime>
#include <new>

namespace {

struct OselPosixTimer {
  itimerspec times;
  sigevent notification;
  timer_t timer;
  uint8_t notYetCreated;
  void* userData;
  OselTimerCallback callback;
};

void timer_thread(sigval value) {
  const OselPosixTimer* record = static_cast<const OselPosixTimer*>(value.sival_ptr);
  record->callback(record->userData);
}

}  // namespace

void* osel_register_timer_function(void* userData, OselTimerCallback callback) {
  OselPosixTimer* record = new (std::nothrow) OselPosixTimer{};
  if (record == nullptr) return nullptr;
  record->notification.sigev_notify = SIGEV_THREAD;
  record->notification.sigev_notify_function = timer_thread;
  record->notification.sigev_value.sival_ptr = record;
  record->notYetCreated = 1;
  record->userData = userData;
  record->callback = callback;
  return record;
}

int osel_start_timer_function(void* timer, uint32_t seconds, uint32_t nanoseconds, bool once) {
  OselPosixTimer* record = static_cast<OselPosixTimer*>(timer);
  if (record == nullptr || (seconds == 0 && nanoseconds == 0)) return 0;
  record->times.it_value = timespec{static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
  record->times.it_interval = once ? timespec{} : record->times.it_value;
  if (record->notYetCreated) {
    if (timer_create(CLOCK_REALTIME, &record->notification, &record->timer) != 0) return -1;
    record->notYetCreated = 0;
  }
  return timer_settime(record->timer, 0, &record->times, nullptr) == 0 ? 0 : -1;
}

int osel_stop_timer_function(void* timer) {
  OselPosixTimer* record = static_cast<OselPosixTimer*>(timer);
  if (record == nullptr) return -1;
  if (record->notYetCreated) return 0;  // never armed: nothing runs
  record->times = itimerspec{};
  return timer_settime(record->timer, 0, &record->times, nullptr) == 0 ? 0 : -1;
}

void osel_deregister_timer_function(void* timer) {
  OselPosixTimer* record = static_cast<OselPosixTimer*>(timer);
  if (record == nullptr) return;
  if (!record->notYetCreated) timer_delete(record->timer);
  delete record;
}
