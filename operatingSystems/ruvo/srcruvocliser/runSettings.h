#pragma once
// Settings that let the programs run isolated (side by side under test).
// Each is read once from the environment; when absent the programs behave
// exactly as on the target. README.md lists them.

#include <cstdint>
#include <string>

// OSEL_ROOT prefixed to a fixed absolute product path ("/home/orbalin/...",
// "/run/...", "/home/ruvo/...", "/proc/device-tree/model", ...). Every fixed
// path a program opens itself is built here and nowhere else.
std::string runsettings__productPath(const char* absolutePath);

// OSEL_NO_RT=1: skip SCHED_FIFO calls and go on as if they had succeeded.
bool runsettings__noRealTime();

// OSEL_SYSLOG_FILE=path: every system-log line is also appended there;
// empty when not set.
const std::string& runsettings__syslogCopyFile();
// Appends one system-log line (a newline added when missing) to the
// OSEL_SYSLOG_FILE copy; nothing when the setting is absent.
void runsettings__copySyslogLine(const char* line);

// OSEL_NO_CLOCK_SET=1: setting the clock reports EPERM and changes nothing.
bool runsettings__noClockSet();

// OSEL_CURL_CAINFO=path: CA file for https transfers (a local server with
// its own certificate); empty when not set (the system's CA store).
const std::string& runsettings__curlCaInfo();

// OSEL_RUVOSTAT=path: the kernel status tool a crash request runs; "ruvostat"
// (found through PATH) when not set.
const std::string& runsettings__ruvostat();

// OSEL_CALLMGR_NAME=name: the call-manager program a crash request signals;
// "zorp" when not set.
const std::string& runsettings__callManagerName();

// OSEL_RUVO_MODE_BITS=number (decimal, or hexadecimal with 0x): the kernel
// server's mode bits in place of the built-in ones (for example 0x1500: the
// console client instead of the console server); builtIn when not set or
// not a number.
uint32_t runsettings__ruvoModeBits(uint32_t builtIn);

// OSEL_RUVO_LINK_DELAY_MS=n (1 to 5000): the kernel server draws the delay
// before a link's connect between n and 2n ms instead of 5000 to 37767 ms,
// so linked servers under test meet within a second; 0 when not set or out
// of range (the built-in delay).
uint32_t runsettings__ruvoLinkDelayMs();

// OSEL_SM_REPLY_WAIT_MS=n (1 to builtIn): the system manager's service
// requests wait n ms for their reply, so tests of a silent system manager
// that prove no wait go faster; builtIn when not set or out of range. Read
// at every request: a test program's cases each set their own.
uint32_t runsettings__smReplyWaitMs(uint32_t builtIn);

// OSEL_MASTER_TIME_WAIT_MS=n (1 to builtIn): a satellite's measurement of
// the master's time waits n ms for the master's answer; builtIn when not set
// or out of range. Read at every measurement.
uint32_t runsettings__masterTimeWaitMs(uint32_t builtIn);

// OSEL_DSPMON_PAUSE_MS=n (1 to builtIn): the DSP monitor's session pauses n
// ms after a message such as "Invalid entry" before the next screen;
// builtIn when not set or out of range. Read at every pause.
uint32_t runsettings__dspMonPauseMs(uint32_t builtIn);
