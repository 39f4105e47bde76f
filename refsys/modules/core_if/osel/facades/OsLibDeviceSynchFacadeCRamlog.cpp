// The ramlog (system log, LOG_LOCAL0 at LOG_INFO) and the alert line.

#include "OsLibDeviceSynchFacadeC.h"

#include "oselappname.h"
#include "oselmutex.h"

#include "runSettings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <syslog.h>

namespace {

const char versionTag[] = "R1.0";
const char releaseTag[] = "1";

pthread_mutex_t firstCallMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
bool firstCall = true;

void logLine(int priority, char const* format, ...) __attribute__((format(printf, 2, 3)));

void logLine(int priority, char const* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    syslog(priority, "%s", line);
    runsettings__copySyslogLine(line);
}

void ramlogLine(char const* format, char const* text)
{
    logLine(LOG_LOCAL0 | LOG_INFO, format, osLibApplicationName(), text);
}

void formatInto(char (&text)[256], char const* fmt, va_list arguments)
{
    vsnprintf(text, sizeof text, fmt, arguments);
}

}  // namespace

int OsLibDeviceSynchFacadeC::ramlogPrintf(char const* fmt, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, fmt);
    formatInto(text, fmt, arguments);
    va_end(arguments);
    return ramlogWrite(text);
}

int OsLibDeviceSynchFacadeC::ramlogWrite(char const* text)
{
    {
        OselMutexLock lock(&firstCallMutex);
        if (firstCall) {
            char const* name = osLibApplicationName();
            initialiseSyslogForRamlog(name);
            logLine(LOG_LOCAL0 | LOG_INFO, "[%s] %s = %d", name, "__GNUC__", __GNUC__);
            logLine(LOG_LOCAL0 | LOG_INFO, "[%s] %s = %ld", name, "__cplusplus", static_cast<long>(__cplusplus));
        }
    }
    ramlogLine("[%s] %s", text);
    return static_cast<int>(strlen(text));
}

void OsLibDeviceSynchFacadeC::ramlogAndsyslogAlertPrintf(char const* fmt, ...)
{
    char text[256];
    va_list arguments;
    va_start(arguments, fmt);
    formatInto(text, fmt, arguments);
    va_end(arguments);
    logLine(LOG_USER | LOG_ALERT, "[OrBAlin] %s", text);
    ramlogWrite(text);
}

void OsLibDeviceSynchFacadeC::initialiseSyslogForRamlog(char const* name)
{
    OselMutexLock lock(&firstCallMutex);
    openlog("", LOG_NDELAY, LOG_LOCAL0);
    logLine(LOG_LOCAL0 | LOG_INFO, "__RAMLOG_SESSION_START__ [%s]\n", name);
    logLine(LOG_LOCAL0 | LOG_INFO, "### APPLICATION RAMLOG (version: %s, release %s)\n", versionTag, releaseTag);
    firstCall = false;
}

void OsLibDeviceSynchFacadeC::initialiseSyslogForRuntime() {}

void OsLibDeviceSynchFacadeC::checkLogFileConfig(char const*, int) {}
