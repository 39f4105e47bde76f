#include "ArLibClockHook.h"

#include <atomic>
#include <ctime>
#include <sys/time.h>

namespace {

void localDateTime(SysDateTimeRec* now)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    localtime_r(&tv.tv_sec, &local);
    now->year = static_cast<unsigned short>(local.tm_year + 1900);
    now->month = static_cast<unsigned char>(local.tm_mon + 1);
    now->day = static_cast<unsigned char>(local.tm_mday);
    now->hour = static_cast<unsigned char>(local.tm_hour);
    now->minute = static_cast<unsigned char>(local.tm_min);
    now->second = static_cast<unsigned char>(local.tm_sec);
    now->milliSec = static_cast<unsigned short>(tv.tv_usec / 1000);
}

std::atomic<ArLibGetDateTimeFn> getDateTimeHook{&localDateTime};

}  // namespace

void arLibSetGetDateTimeHook(ArLibGetDateTimeFn hook)
{
    getDateTimeHook.store(hook ? hook : &localDateTime);
}

void arLibGetDateTime(SysDateTimeRec* now)
{
    getDateTimeHook.load()(now);
}
