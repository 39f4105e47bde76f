#include "oseltime.h"

#include "oselramlog.h"
#include "oselstarttime.h"
#include "runSettings.h"

#include <cerrno>
#include <sys/sysinfo.h>
#include <sys/time.h>

uint64_t osel_getTimeInMilliseconds() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) return 0;
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_usec) / 1000;
}

uint64_t osel_getTimeInMicrosecondsSinceApplicationStart() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) return 0;
  const timeval start = oselstarttime__get();
  return static_cast<uint64_t>((now.tv_sec - start.tv_sec) * 1000000 + (now.tv_usec - start.tv_usec));
}

uint64_t osel_getMillisecondsSinceApplicationStart() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) return 0;
  const timeval start = oselstarttime__get();
  return static_cast<uint64_t>((now.tv_sec - start.tv_sec) * 1000 + (now.tv_usec - start.tv_usec) / 1000);
}

int32_t osel_getMsSinceMidnight() {
  timeval now{};
  struct tm local {};
  if (gettimeofday(&now, nullptr) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) return -1;
  return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 +
         static_cast<int32_t>(now.tv_usec / 1000);
}

long osel_getSecondsSinceBoot() {
  struct sysinfo info {};
  sysinfo(&info);
  return info.uptime;
}

int osel_setUtcTime(const time_t* seconds) {
  oselramlog__printf("***** osel_setUtcTime - Implementation changed!!! %5u:%s\n", static_cast<unsigned>(__LINE__),
                     __FILE_NAME__);
  oselramlog__printf("***** osel_setUtcTime - tv_sec = %li\n", static_cast<long>(*seconds));
  if (runsettings__noClockSet()) {
    errno = EPERM;
    return -1;
  }
  const timespec value{*seconds, 0};
  return clock_settime(CLOCK_REALTIME, &value);
}
