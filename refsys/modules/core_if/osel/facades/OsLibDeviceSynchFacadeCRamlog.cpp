// The ramlog (system log, LOG_LOCAL0 at LOG_INFO) and the alert line.

#include "OsLibDeviceSynchFacadeC.h"

#include "oselappname.h"
#include "oselmutex.h"

#include "runSettings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <syslog.h>

namespace {

const char versionTag[] = "R1.0";
const char releaseTag[] = "1";

pthread_mutex_t firstCallMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
bool firstCall = true;

void logLine(int priority, char const* format, ...) __attribute__((format(printf, 2, 3)));

// The whole line, however long: the texts are cut where they are formatted.
void logLine(int priority, char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    syslog(priority, "%s", line.c_str());
    runsettings__copySyslogLine(line.c_str());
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
